// The knob panel's colour rules, logarithmic mapping, sizes, Properties
// clamps and the value changes of a press, without a window.
#include <gtest/gtest.h>

#include <cmath>

#include "painting/knob_panel.h"
#include "painting/knob_panel_look.h"

using namespace wyl;

namespace {

TEST(KnobLook, ColourRules) {
  EXPECT_EQ(BlendColors(RGB(200, 100, 0), RGB(0, 0, 0), 0.5), RGB(100, 50, 0));
  EXPECT_EQ(BlendColors(RGB(255, 255, 255), RGB(255, 255, 255), 1.5), RGB(255, 255, 255));  // capped
  // Grey 90: (80 * 90 + 6475) >> 8 = 53, blue (7200 + 6650) >> 8 = 54.
  EXPECT_EQ(DisabledColor(RGB(90, 90, 90)), RGB(53, 53, 54));
  EXPECT_EQ(BypassTint(RGB(0, 0, 0)), RGB(60, 77, 124));
  EXPECT_EQ(LightenColor(RGB(0, 100, 255), 50), RGB(50, 130, 255));
}

TEST(KnobLook, LogMappingAndSizes) {
  EXPECT_DOUBLE_EQ(LogPosition(0), 0.0);
  EXPECT_NEAR(LogPosition(1), 1.0, 1e-12);
  EXPECT_NEAR(LogValue(0.5), 0.9 / 9.9, 1e-12);
  EXPECT_EQ(LogValue(-3), 0.0);
  EXPECT_EQ(LogValue(4), 1.0);
  CKnobItem level;
  level.m_nType = static_cast<int32_t>(KnobType::Level);
  level.m_fMin = 1, level.m_fMax = 7;
  EXPECT_EQ(LevelWidth(level, 18), 180);
  level.m_fMax = 1e30f;  // a hostile range still gives a size
  EXPECT_EQ(LevelWidth(level, 18), 180);
  CKnobItem divider;
  divider.m_nType = static_cast<int32_t>(KnobType::Divider);
  EXPECT_FALSE(SetKnobSize(divider, 22));
}

TEST(KnobLook, CaptionsOfTheDialAndTheSelector) {
  CKnobItem dial;
  dial.m_nType = static_cast<int32_t>(KnobType::GlobMod);
  dial.m_sShortLabel = "Modulate %";
  dial.m_fMin = 0, dial.m_fMax = 100, dial.m_fValue = 30;
  EXPECT_EQ(GlobModCaption(dial), "Modulate  30 %");
  EXPECT_EQ(SelectorOption("Non-Stop|Pause After|Stop After", 1), "Pause After");
}

TEST(KnobLook, PropertiesClamps) {
  CKnobItem text;
  text.m_nType = static_cast<int32_t>(KnobType::Text);
  text.m_fMin = 1, text.m_fMax = 3, text.m_fValue = 1.239f;
  KnobTextProps t = ReadTextProps(text);
  EXPECT_FLOAT_EQ(t.multiplier, 1.23f);
  const struct { float in, out; } cases[] = {{0.5f, 1.0f}, {2.519f, 2.51f}, {9.0f, 3.0f}, {NAN, 1.0f}};
  for (auto c : cases) {
    t.multiplier = c.in;
    ApplyTextProps(text, t);
    EXPECT_FLOAT_EQ(text.m_fValue, c.out) << c.in;
  }
  CKnobItem slider;
  KnobRangeProps r = ReadRangeProps(slider);
  r.minimum = 10, r.maximum = 5;  // refused: nothing changes
  EXPECT_FALSE(ApplyRangeProps(slider, r));
  EXPECT_EQ(slider.m_fMax, 255.0f);
  r.minimum = 0, r.maximum = 100, r.label = "Edge";
  EXPECT_TRUE(ApplyRangeProps(slider, r));
  EXPECT_EQ(slider.m_fMax, 100.0f);
  EXPECT_EQ(slider.m_sShortLabel, "Edge");
}

// A panel with one element laid out as drawing would leave it.
struct PressFixture : ::testing::Test {
  CKnobPanel panel;
  CKnobItem* Add(KnobType type, double min, double max, int x, int y) {
    const int id = panel.AddParam("Long", "Short", "K" + std::to_string(panel.NextId()), min, max,
                                  static_cast<int>(type), x, y, 0);
    CKnobItem* it = panel.FindById(id);
    SetKnobSize(*it, 22);
    it->m_rcActive = Rect(x + 6, y + 24, x + it->m_nWidth - 6, y + 40);
    return it;
  }
};

TEST_F(PressFixture, LevelCellsKnobAnglesAndBypassedElements) {
  CKnobItem* level = Add(KnobType::Level, 1, 5, 0, 0);
  const int L = level->m_rcActive.left, cell = level->m_rcActive.Width() / 5;
  EXPECT_EQ(panel.SetValueFromPoint(level->m_nId, L + 2 * cell + 3, 30, 22, 1), 1);
  EXPECT_EQ(level->m_fValue, 3.0f);
  panel.SetValueFromPoint(level->m_nId, L, 30, 22, 1);
  EXPECT_EQ(level->m_fValue, 1.0f);
  // In the band nothing changes.
  EXPECT_EQ(panel.SetValueFromPoint(level->m_nId, L + 40, 10, 22, 1), 0);

  CKnobItem* knob = Add(KnobType::Knob, 0, 320, 200, 0);
  const int cx = 200 + knob->m_nWidth / 2, cy = 22 + knob->m_nWidth / 2;
  knob->m_fValue = 100;
  panel.SetValueFromPoint(knob->m_nId, cx - 30, cy, 22, 1);  // straight left: 90 degrees
  EXPECT_NEAR(knob->m_fValue, 70.0, 1e-3);
  panel.SetValueFromPoint(knob->m_nId, cx, cy - 30, 22, 0);  // the top: 180 degrees
  EXPECT_NEAR(knob->m_fValue, 160.0, 1e-3);

  knob->m_bBypassed = 1;
  EXPECT_EQ(panel.SetValueFromPoint(knob->m_nId, cx + 30, cy, 22, 1), 0);
  EXPECT_NEAR(knob->m_fValue, 160.0, 1e-3);
}

TEST_F(PressFixture, LogSliderBypassAndChooserActions) {
  CKnobItem* log = Add(KnobType::SliderLog, 0, 1, 0, 0);
  const int L = log->m_rcActive.left, W = log->m_rcActive.Width();
  panel.SetValueFromPoint(log->m_nId, L + W / 2, 30, 22, 1);
  EXPECT_NEAR(log->m_fValue, 0.9 / 9.9, 1e-4);  // the middle of the bar is the log midpoint
  // A bypass press switches its target off and on again, once per press.
  CKnobItem* target = Add(KnobType::Slider, 0, 255, 0, 100);
  CKnobItem* bypass = Add(KnobType::Bypass, 0, 1, 300, 100);
  bypass->m_sLink = target->m_sKey;
  bypass->m_fValue = 0;
  panel.SetValueFromPoint(bypass->m_nId, bypass->m_rcActive.left + 2, 130, 22, 1);
  EXPECT_EQ(target->m_bBypassed, 1);
  panel.SetValueFromPoint(bypass->m_nId, bypass->m_rcActive.left + 2, 130, 22, 0);  // a drag
  EXPECT_EQ(target->m_bBypassed, 1);
  panel.SetValueFromPoint(bypass->m_nId, bypass->m_rcActive.left + 2, 130, 22, 1);
  EXPECT_EQ(target->m_bBypassed, 0);
  // Button-like elements only mark what the release opens.
  CKnobItem* effect = Add(KnobType::Effect, 0, 255, 0, 200);
  panel.OnLButtonDown(Point(effect->m_rcActive.left + 3, 230), 0, 0, 22, 1);
  EXPECT_EQ(panel.m_nPendingAction, 8);
  EXPECT_EQ(panel.m_bButtonHeld, 1);
  EXPECT_EQ(panel.OnLButtonUp(Point(effect->m_rcActive.left + 3, 230), 1), 1);  // no editors: nothing opens
  EXPECT_EQ(panel.m_bButtonHeld, 0);
  EXPECT_EQ(panel.m_nPendingAction, -1);
}

TEST_F(PressFixture, PressInTheBandSelectsAndMovesNeverLeftOfZero) {
  CKnobItem* s = Add(KnobType::Slider, 0, 255, 50, 50);
  EXPECT_EQ(panel.OnLButtonDown(Point(60, 55), 0, 0, 22, 1), 1);
  EXPECT_EQ(panel.m_nSelectedId, s->m_nId);
  EXPECT_EQ(panel.OnMouseMove(Point(-100, 75), 0, 0, 22, 1), 1);
  EXPECT_EQ(s->m_nX, 0);
  EXPECT_EQ(s->m_nY, 70);
  EXPECT_EQ(panel.OnLButtonUp(Point(-100, 75), 1), 1);
  // A press on nothing clears the selection.
  panel.OnLButtonDown(Point(600, 600), 0, 0, 22, 1);
  EXPECT_EQ(panel.m_nSelectedId, -1);
  EXPECT_EQ(panel.OnLButtonUp(Point(600, 600), 1), 0);
}

}  // namespace
