// The parameter panel's rows without a window: defining rows of every type,
// clamping, the knob positions of the non-linear sliders, value texts,
// switches that enable rows, linked sliders, the editors' replies, the drag,
// pad and wheel arithmetic, keyboard entry and the image list's names.
#include <gtest/gtest.h>

#include <cmath>

#include "painting/multi_control_model.h"
#include "painting/panel_row_math.h"

using wyl::MultiControlModel;
using wyl::Point;
using wyl::Rect;

TEST(MultiControlModel, NewPanelAndNeutralAnswers) {
  MultiControlModel m;
  EXPECT_EQ(m.GetRowCount(), 1);
  EXPECT_EQ(m.GetRowText(0), "Default");
  EXPECT_EQ(m.GetValue(0), 50);
  EXPECT_EQ(m.GetRowType(30), 100);
  EXPECT_EQ(m.GetValue(30), 0);
  EXPECT_EQ(m.GetRowText(-1), "");
  EXPECT_EQ(m.GetRowTypeCode(40), 0);
  m.SetRowCount(30);  // ignored
  EXPECT_EQ(m.GetRowCount(), 1);
  m.ClearRows();
  EXPECT_EQ(m.GetRowCount(), 0);
  m.SetRow(30, "x", 1, 0, 2, 0, 0);  // ignored
  EXPECT_EQ(m.GetRowText(30), "");
}

// Every row type: what SetRow stores and the value text it shows.
TEST(MultiControlModel, RowTypesStoreTheirWorkedNumbers) {
  struct Case {
    int type;
    double value, min, max, second;
    double wantValue, wantMin, wantMax, wantSecond;
    const char* text;
  } cases[] = {
      {0, 5, 3, 3, 0, 3, 2.9, 3, 0, "3.000"},          // equal bounds: min = max - 0.1
      {0, 37.6, 0, 100, 0, 37.6, 0, 100, 0, "37"},      // %d from a maximum of 100
      {0, 1.5, 0, 5, 1, 1.5, 0, 5, 1, "1"},             // second value 1: integer text
      {0, 0.25, 0, 1, 0, 0.25, 0, 1, 0, "0.250"},       // range 1: three decimals
      {0, 2.5, 0, 5, 0, 2.5, 0, 5, 0, "2.50"},
      {0, 9, 0, 5, 0, 5, 0, 5, 0, "5.00"},              // clamped
      {11, 25, 0, 100, 0, 25, 0, 100, 50, "25.00"},     // knob sqrt(.25) * 100
      {13, 0, 4, 7, 0, 1, 0, 10, 5, "1.00"},            // range forced 0..10, 0 stored as 1
      {13, 10, 0, 10, 0, 10, 0, 10, 0, "10.00"},
      {14, 1.0 / 11, 0, 1, 0, 1.0 / 11, 0, 1, 0.5, "0.091"},
      {1, 1, 0, 1, 3, 1, 0, 1, 3, ""},
      {2, 1, 0, 1, 0, 1, 0, 1, 0, ""},
      {3, 2, 0, 3, 0, 2, 0, 3, 0, ""},
      {4, 255, 0, 16777215, 0, 255, 0, 16777215, 0, ""},
      {5, 1, 0, 5, 10, 0, 0, 1, 10, ""},                // value 0, range 0..1, the code kept
      {12, 2, 0, 3, 0, 0, 0, 3, 0, ""},                 // button bars start unpressed
      {15, 0.3, 0, 1, 0.7, 0.3, 0, 1, 0.7, ""},
      {16, 500, 3, 255, 0, 255, 3, 255, 0, ""},
      {19, 0, 0, 12, 0, 0, 0, 12, 0, ""},
      {24, 1, 0, 2, 52, 1, 0, 2, 52, ""},
  };
  for (const Case& c : cases) {
    MultiControlModel m;
    m.SetRow(0, "Row", c.value, c.min, c.max, c.type, c.second);
    m.SetRowCount(1);
    SCOPED_TRACE(testing::Message() << "type " << c.type << " value " << c.value);
    EXPECT_NEAR(m.GetValue(0), c.wantValue, 1e-9);
    EXPECT_NEAR(m.Row(0)->min, c.wantMin, 1e-9);
    EXPECT_NEAR(m.Row(0)->max, c.wantMax, 1e-9);
    EXPECT_NEAR(m.GetDefaultValue(0), c.wantSecond, 1e-6);
    EXPECT_EQ(m.FormatValueText(0), c.text);
  }
}

TEST(MultiControlModel, KnobsMoveLinearlyAndDeriveTheValue) {
  struct {
    int type;
    double min, max, knob, want;
  } cases[] = {
      {11, 0, 100, 50, 25}, {11, 0, 100, 100, 100}, {13, 0, 10, 0, 10}, {13, 0, 10, 5, 1},
      {13, 0, 10, 10, 0.1}, {14, 0, 1, 5, 1},       {14, 0, 1, 0.5, 0.0909090909}, {14, 0, 1, 0, 0},
  };
  for (auto c : cases) {
    MultiControlModel m;
    m.SetRow(0, "k", c.min, c.min, c.max, c.type, 0);
    m.SetKnobPosition(0, c.knob);
    EXPECT_NEAR(m.GetValue(0), c.want, 1e-6) << c.type << " at " << c.knob;
    EXPECT_NEAR(m.GetDefaultValue(0), std::clamp(c.knob, c.min, c.max), 1e-12);
    // Setting the derived value finds the knob again.
    m.SetValue(0, m.GetValue(0));
    EXPECT_NEAR(m.GetDefaultValue(0), std::clamp(c.knob, c.min, c.max), 1e-6) << c.type;
  }
  // A plain row takes the clamped position as its value.
  MultiControlModel m;
  m.SetRow(0, "p", 5, 0, 10, 0, 0);
  m.SetKnobPosition(0, 12);
  EXPECT_EQ(m.GetValue(0), 10);
}

TEST(MultiControlModel, SwitchesEnableTheirRows) {
  auto make = [](int type, double value, double second) {
    MultiControlModel m;
    m.ClearRows();
    m.SetRow(0, "switch", value, 0, 1, type, second);
    for (int i = 1; i < 5; ++i) m.SetRow(i, "r", 1, 0, 2, 0, 0);
    m.SetRowCount(5);
    return m;
  };
  auto enabled = [](const MultiControlModel& m) {
    std::string s;
    for (int i = 1; i < 5; ++i) s += m.IsRowEditable(i) ? '1' : '0';
    return s;
  };
  EXPECT_EQ(enabled(make(6, 0, 0)), "0000");   // off with 0: all below disabled
  EXPECT_EQ(enabled(make(6, 0, -1)), "1111");  // inverted
  EXPECT_EQ(enabled(make(6, 1, 0)), "1111");
  EXPECT_EQ(enabled(make(1, 0, 3)), "1011");   // row 3 (1-based) alone
  EXPECT_EQ(enabled(make(1, 0, -3)), "1111");
  EXPECT_EQ(enabled(make(1, 0, 1)), "1111");   // names its own row: controls nothing
  EXPECT_EQ(enabled(make(18, 0, 4)), "0001");  // rows 2..4 (1-based)
  EXPECT_EQ(enabled(make(18, 1, -4)), "0001");
  auto m = make(1, 0, 3);
  m.ToggleSwitch(0);
  EXPECT_EQ(m.GetValue(0), 1);
  EXPECT_EQ(enabled(m), "1111");
  // A disabled code reports its type and is not editable.
  m.SetRow(1, "d", 1, 0, 3, 153, 0);
  EXPECT_EQ(m.GetRowType(1), 3);
  EXPECT_EQ(m.GetRowTypeCode(1), 153);
  EXPECT_FALSE(m.IsRowEditable(1));
  m.m_bActive = 0;
  EXPECT_FALSE(m.IsRowEditable(2));
}

TEST(MultiControlModel, LinkedSlidersCopyToPlainRowsOnly) {
  MultiControlModel m;
  m.ClearRows();
  for (int i = 0; i < 30; ++i) m.SetRow(i, "r", 0, 0, 10, 0, 0);
  m.SetRow(26, "o", 0, 0, 10, 3, 0);
  m.SetRow(28, "d", 0, 0, 10, 150, 0);
  m.SetRow(27, "lead", 0, 0, 10, 0, 3000);
  m.SetValue(27, 7);
  EXPECT_EQ(m.GetValue(28), 0);  // raw code 150 is not 0
  EXPECT_EQ(m.GetValue(29), 7);
  EXPECT_EQ(m.GetValue(26), 0);
}

TEST(MultiControlModel, EditorRepliesAreClamped) {
  MultiControlModel m;
  m.ClearRows();
  m.SetRow(0, "n", 10, 3, 255, 16, 0);
  m.SetRow(1, "t", 0, 0, 0, 7, 0);
  m.SetRow(2, "A|B|C", 0, 1, 2, 8, 0);
  m.SetRow(3, "Arial", 0, 0, 100, 9, 0);
  m.SetRowCount(4);
  struct {
    const char* text;
    double want;
  } ints[] = {{"500", 255}, {"abc", 3}, {"7.9", 7}, {"  -4", 3}, {"+12x", 12}};
  for (auto c : ints) {
    m.ApplyEditedText(0, c.text);
    EXPECT_EQ(m.GetValue(0), c.want) << c.text;
  }
  m.ApplyEditedText(1, "line\nbreak");
  EXPECT_EQ(m.GetRowText(1), "line\nbreak");
  m.ApplyChosenItem(2, -1, {});
  EXPECT_EQ(m.GetValue(2), 1);  // raised to the minimum
  m.ApplyChosenItem(2, 9, {});
  EXPECT_EQ(m.GetValue(2), 2);  // lowered to the maximum
  m.ApplyChosenItem(3, 5, {"Default", "Sans", "Serif"});
  EXPECT_EQ(m.GetValue(3), 2);
  EXPECT_EQ(m.GetRowText(3), "Serif");
  EXPECT_TRUE(m.ApplyLiveText(1, "live"));
  EXPECT_FALSE(m.ApplyLiveText(1, "live"));
  EXPECT_TRUE(m.ApplyLiveText(0, "20"));
  EXPECT_FALSE(m.ApplyLiveText(0, "20"));
}

TEST(MultiControlModel, DragPadAndClickArithmetic) {
  MultiControlModel m;
  m.ClearRows();
  m.SetRow(0, "big", 0, 0, 1000, 0, 0);
  m.SetRow(1, "mid", 0, 0, 100, 0, 0);
  m.SetRow(2, "pad", 2.3, 0, 10, 15, 5.5);
  m.SetRow(3, "A|B", 0, 0, 3, 12, 0);
  m.SetRow(4, "a|b|c", 0, 0, 2, 3, 0);
  m.SetRow(5, "x|y|z", 0, 0, 2, 24, 0);
  m.SetRowCount(6);
  m.Row(0)->rect = Rect(0, 0, 100, 15);
  m.Row(1)->rect = Rect(0, 0, 100, 15);
  double start = 0.37;
  EXPECT_EQ(m.SliderDragCandidate(0, &start, 1), 10);  // 0.37 + 1000 / 101, truncated
  EXPECT_EQ(start, 0);
  start = 0.37;
  EXPECT_DOUBLE_EQ(m.SliderDragCandidate(1, &start, 1), 1.3);  // one decimal
  EXPECT_DOUBLE_EQ(start, 0.3);

  m.Row(2)->rect = Rect(0, 0, 120, 120);
  m.ApplyPad(2, Point(60, 10), false);
  EXPECT_DOUBLE_EQ(m.GetValue(2), 5);
  EXPECT_DOUBLE_EQ(m.GetDefaultValue(2), 0);
  m.SetValue(2, 2.3);
  m.ApplyPad(2, Point(35, 500), true);  // Control: only the fraction moves
  EXPECT_NEAR(m.GetValue(2), 2.25, 1e-9);
  EXPECT_NEAR(m.GetDefaultValue(2), 0.999, 1e-9);

  m.Row(3)->rect = Rect(0, 0, 90, 20);
  EXPECT_EQ(m.ButtonAt(3, Point(65, 5)), 3);
  EXPECT_EQ(wyl::panel::LabelItem("A|B", 2), "B");  // the last item repeats
  m.Row(4)->rect = Rect(0, 10, 100, 61);
  EXPECT_EQ(m.OptionAt(4, Point(5, 30)), 1);
  m.Row(5)->rect = Rect(0, 0, 90, 12);
  EXPECT_EQ(m.SegmentAt(5, Point(89, 3)), 2);

  m.m_nSelected = 3;
  m.Row(3)->value = 2;
  int button = 0;
  EXPECT_EQ(m.TakeClickedButton(&button), 3);
  EXPECT_EQ(button, 2);
  EXPECT_EQ(m.m_nSelected, -1);
  EXPECT_EQ(m.TakeClickedButton(&button), -1);
  EXPECT_EQ(button, -1);
}

TEST(MultiControlModel, WheelStepsAHundredthOfTheRange) {
  MultiControlModel m;
  m.SetRow(0, "s", 50, 0, 200, 0, 0);
  EXPECT_TRUE(m.WheelSlider(0, -120));
  EXPECT_EQ(m.GetValue(0), 52);
  EXPECT_TRUE(m.WheelSlider(0, 120));
  EXPECT_EQ(m.GetValue(0), 50);
  m.SetValue(0, 0);
  EXPECT_FALSE(m.WheelSlider(0, 120));  // held at the minimum
  EXPECT_FALSE(m.WheelSlider(0, 0));
}

TEST(MultiControlModel, KeyboardEntry) {
  MultiControlModel m;
  m.SetRow(0, "s", 20, 0, 100, 0, 0);
  m.m_nSelected = 0;
  m.StartTyping(0);
  EXPECT_EQ(m.m_strTyped, "20");
  EXPECT_FALSE(m.TypeKey(0, '5'));
  EXPECT_EQ(m.m_strTyped, "5");
  EXPECT_EQ(m.GetValue(0), 5);
  for (char c : std::string("123456")) m.TypeKey(0, c);
  EXPECT_EQ(m.m_strTyped, "512345");  // a seventh character is ignored
  EXPECT_EQ(m.GetValue(0), 100);      // clamped
  m.TypeKey(MultiControlModel::kKeyBackspace, 0);
  EXPECT_EQ(m.m_strTyped, "51234");
  EXPECT_TRUE(m.TypeKey(MultiControlModel::kKeyEscape, 0));
  EXPECT_EQ(m.GetValue(0), 20);
  EXPECT_EQ(m.m_nTypingRow, -1);
  m.StartTyping(0);
  m.TypeKey(0, '4');
  m.TypeKey(0, 'x');  // no effect
  EXPECT_TRUE(m.TypeKey(MultiControlModel::kKeyEnter, 0));
  EXPECT_EQ(m.GetValue(0), 4);
}

TEST(MultiControlModel, NotificationWordAndThumbnailNames) {
  EXPECT_EQ(wyl::panel::NotifyPosition(-1), 0xFFFF);
  EXPECT_EQ(wyl::panel::NotifyPosition(70000.7), 70000 & 0xFFFF);
  MultiControlModel m;
  m.m_strTextureFolder = "Textures";
  m.m_strThumbnailFolder = "/t";
  EXPECT_EQ(m.GetThumbnailPath("/d/a b/rock.jpg"), "/t/TMB_Textures_rock.jpg.tmb");
  m.m_strTextureFolder = " My Tex/Sub ";
  EXPECT_EQ(m.GetThumbnailPath("rock.jpg"), "/t/TMB_My_Tex_Sub_rock.jpg.tmb");
  m.m_strThumbnailFolder.clear();
  EXPECT_EQ(m.GetThumbnailPath("/d/rock.jpg"), "rock.jpg.tmb");
}

TEST(MultiControlModel, ListScrollKeepsTheChosenFileInView) {
  MultiControlModel m;
  for (int i = 0; i < 10; ++i) m.m_arrFiles.push_back("f" + std::to_string(i) + ".jpg");
  m.SetRow(0, "x", 0, 0, 0, 0, 4);  // a plain row holding 4 lines for the helpers
  m.SetLabel(0, "F8.JPG");
  m.SelectListedFile(0);
  EXPECT_EQ(m.GetValue(0), 8);
  EXPECT_EQ(m.m_nFirstVisible, 6);
  m.m_nFirstVisible = 9;
  m.ClampListScroll(0);
  EXPECT_EQ(m.m_nFirstVisible, 6);
  m.m_nFirstVisible = -3;
  m.ClampListScroll(0);
  EXPECT_EQ(m.m_nFirstVisible, 0);
}

TEST(PanelRowMath, HueStripStartsRedAndIsBlended) {
  const auto s = wyl::panel::BuildHueStrip(360);
  ASSERT_EQ(s.size(), 360u * 3);
  // Hue 0: red full (m2), green and blue at m1, each blended 0.6 x + grey.
  EXPECT_GT(s[0], s[1]);
  EXPECT_GT(s[0], s[2]);
  for (uint8_t v : s) EXPECT_GE(v, 52);
}
