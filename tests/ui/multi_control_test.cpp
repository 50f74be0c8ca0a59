// The parameter panel window: every row type edited by mouse and by keys
// with the notifications it posts, the in-place editors and their replies,
// the wheel and its flash, scrolling, and golden renderings of the rows in
// their states.
#include <gtest/gtest.h>

#include "platform/gui/application.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/support/golden.h"
#include "tests/ui/ui_test_host.h"
#include "ui/inplace_editors.h"
#include "ui/multi_control.h"

using namespace wyl;
using namespace wyl::ui;
using wyl::uitest::Host;

namespace {

constexpr int kX = 10, kY = 10;

struct MultiControlPanel : ::testing::Test {
  Host host{{280, 520}};
  CMultiControl p;
  void Make(int h = 500) {
    ASSERT_TRUE(p.Create(Rect(kX, kY, kX + 260, kY + h), &host));
    ASSERT_TRUE(guitest::ShowAndWait(host));
    Layout();
  }
  void Layout() { p.RedrawWindow(); }
  Point At(int row, int dx, int dy) const {
    const Rect r = p.GetRowRect(row);
    return Point(kX + r.left + dx, kY + r.top + dy);
  }
  void Click(Point pt, unsigned keys = 0) {
    guitest::MouseClick(host, pt, MouseButton::Left, keys);
    uitest::Pump();
  }
  std::vector<int> Codes() const { return host.ScrollCodes(); }
};

// One row of each editable kind, with a value change made by the mouse.
TEST_F(MultiControlPanel, EveryRowTypeEditsByMouse) {
  struct Case {
    const char* name;
    int type;
    const char* label;
    double value, min, max, second;
    int dx, dy;  // click offset in the row rectangle (dx < 0: from the right)
    double want;
    std::vector<int> codes;
  } cases[] = {
      {"check", 1, "Check", 0, 0, 1, 0, 5, 5, 1, {8}},
      {"switch all", 6, "All", 1, 0, 1, 0, 5, 5, 0, {8}},
      {"options", 3, "a|b|c", 0, 0, 2, 0, 5, 40, 2, {8}},
      {"option list", 3, "a|b|c", 2, 0, 2, 10, 5, 20, 1, {8}},
      {"segments", 24, "x|y|z", 0, 0, 2, 0, -3, 5, 2, {8}},
      {"buttons", 12, "A|B|C", 0, 0, 3, 0, 120, 5, 2, {8}},
      {"step up", 8, "a|b|c", 0, 0, 2, 1, -20, 5, 1, {5, 8}},
      {"step down", 8, "a|b|c", 2, 0, 2, 1, -45, 5, 1, {5, 8}},
      {"pad", 15, "Pad", 0, 0, 10, 0, 10, 10, 0, {5, 8}},
      {"header", 2, "Head", 0, 0, 1, 0, 5, 5, 0, {8}},
  };
  Make();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    p.ClearRows();
    p.SetRow(0, c.label, c.value, c.min, c.max, c.type, c.second);
    p.SetRow(1, "after", 5, 0, 10, 0, 0);
    p.SetRowCount(2);
    Layout();
    const Rect r = p.GetRowRect(0);
    ASSERT_FALSE(r.IsRectEmpty());
    host.Clear();
    Click(At(0, c.dx < 0 ? r.Width() + c.dx : c.dx, c.dy));
    EXPECT_DOUBLE_EQ(p.GetValue(0), c.want);
    EXPECT_EQ(Codes(), c.codes);
    ASSERT_NE(host.Last(), nullptr);
    EXPECT_EQ(host.Last()->sender, &p);
  }
}

TEST_F(MultiControlPanel, SliderDragPostsChangesThenOneEnd) {
  Make();
  p.ClearRows();
  p.SetRow(0, "Size", 0, 0, 1000, 0, 0);
  p.SetRowCount(1);
  Layout();
  const Rect r = p.GetRowRect(0);
  const Point start = At(0, 20, 5);
  guitest::MousePress(host, start);
  guitest::MouseMove(host, Point(start.x + 1, start.y), MK_LBUTTON);
  guitest::MouseMove(host, Point(start.x + 1, start.y), MK_LBUTTON);  // no change: no report
  guitest::MouseMove(host, Point(start.x + 50, start.y), MK_LBUTTON);
  guitest::MouseRelease(host, Point(start.x + 50, start.y));
  uitest::Pump();
  const double step = 1000.0 / (r.Width() + 1);
  EXPECT_EQ(p.GetValue(0), std::trunc(50 * step));
  EXPECT_EQ(Codes(), (std::vector<int>{5, 5, 8}));
  EXPECT_EQ(host.notes[1].code_or_pos, int(std::trunc(50 * step)));
  EXPECT_EQ(host.Last()->code_or_pos, int(std::trunc(50 * step)));  // the release reports the pressed row
}

TEST_F(MultiControlPanel, CollapsedPadOpensOnReleaseAndClosesOnTheNext) {
  Make();
  p.ClearRows();
  p.SetRow(0, "Light", 0.5, 0, 1, 22, 0.5);
  p.SetRowCount(1);
  Layout();
  Click(At(0, 5, 5));
  EXPECT_EQ(p.GetRowTypeCode(0), 15);
  EXPECT_TRUE(Codes().empty());  // the opening release reports nothing
  Layout();
  const Rect pad = p.GetRowRect(0);
  EXPECT_EQ(pad.Height(), pad.Width());
  Click(At(0, 10, 10));
  EXPECT_EQ(p.GetRowTypeCode(0), 22);
  EXPECT_DOUBLE_EQ(p.GetValue(0), 0);
  EXPECT_DOUBLE_EQ(p.GetDefaultValue(0), 0);
  EXPECT_EQ(Codes(), (std::vector<int>{5, 8}));
}

TEST_F(MultiControlPanel, KeyboardEntryOnASelectedSlider) {
  Make();
  p.ClearRows();
  p.SetRow(0, "Amount", 20, 0, 100, 0, 0);
  p.SetRowCount(1);
  Layout();
  Click(At(0, 30, 5));  // selects (and nudges nothing: a click without a move)
  host.Clear();
  guitest::KeyClick(p, '5');
  EXPECT_EQ(p.Rows().m_nTypingRow, 0);
  EXPECT_EQ(p.GetValue(0), 5);
  EXPECT_TRUE(test::WindowMatchesGolden(p, "multi_control_typing"));
  guitest::KeyClick(p, vk::kEscape);
  uitest::Pump();
  EXPECT_EQ(p.GetValue(0), 20);
  EXPECT_EQ(Codes(), (std::vector<int>{8}));
  guitest::KeyClick(p, '7');
  guitest::KeyClick(p, vk::kReturn);
  uitest::Pump();
  EXPECT_EQ(p.GetValue(0), 7);
  // A click on the value text starts typing too; a click while typing only ends it.
  Click(At(0, p.GetRowRect(0).Width() - 10, -10));
  EXPECT_EQ(p.Rows().m_nTypingRow, 0);
  host.Clear();
  Click(At(0, 5, 5));
  EXPECT_EQ(p.Rows().m_nTypingRow, -1);
  EXPECT_EQ(Codes(), (std::vector<int>{8}));
}

TEST_F(MultiControlPanel, WheelStepsFlashAndEndOnce) {
  Make();
  p.ClearRows();
  p.SetRow(0, "Amount", 50, 0, 100, 0, 0);
  p.SetRowCount(1);
  p.m_bWheelNotify = 1;
  Layout();
  const Point screen = host.ClientToScreen(At(0, 20, 5));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(CMultiControl::RouteMouseWheel(&p, 0, -120, screen));
  uitest::Pump();
  EXPECT_EQ(p.GetValue(0), 53);
  EXPECT_EQ(p.GetFlashRow(), 0);
  EXPECT_EQ(Codes(), (std::vector<int>{5, 5, 5}));
  for (int i = 0; i < 10; ++i) p.FlashTick();
  EXPECT_EQ(p.GetFlashRow(), 0);
  p.FlashTick();
  uitest::Pump();
  EXPECT_EQ(p.GetFlashRow(), -1);
  EXPECT_EQ(Codes(), (std::vector<int>{5, 5, 5, 8}));
  EXPECT_FALSE(CMultiControl::RouteMouseWheel(&p, 0, -120, host.ClientToScreen(Point(5, 5))));
  EXPECT_FALSE(CMultiControl::RouteMouseWheel(nullptr, 0, -120, screen));
}

TEST_F(MultiControlPanel, InPlaceEditorsReplyAndClamp) {
  Make();
  p.ClearRows();
  p.SetRow(0, "Count", 10, 3, 255, 16, 0);
  p.SetRow(1, "hello", 0, 0, 0, 7, 10);
  p.SetRow(2, "one|two|three", 0, 0, 2, 8, 0);
  p.SetRowCount(3);
  Layout();
  Click(At(0, 20, 5));
  ASSERT_NE(p.GetEditEditor(), nullptr);
  p.GetEditEditor()->SetWindowText("500");
  uitest::Pump();
  host.Clear();
  p.SetFocus();  // focus leaves the editor: it replies
  uitest::PumpUntil([&] { return p.GetEditEditor() == nullptr; });
  EXPECT_EQ(p.GetValue(0), 255);
  EXPECT_EQ(Codes(), (std::vector<int>{8}));

  Click(At(1, 20, 5));
  ASSERT_NE(p.GetEditEditor(), nullptr);
  EXPECT_EQ(p.GetEditEditor()->GetWindowText(), "hello");
  p.GetEditEditor()->SetWindowText("world");
  guitest::KeyClick(*p.GetEditEditor(), vk::kReturn);
  uitest::PumpUntil([&] { return p.GetEditEditor() == nullptr; });
  EXPECT_EQ(p.GetRowText(1), "world");

  Click(At(1, 20, 5));
  ASSERT_NE(p.GetEditEditor(), nullptr);
  p.GetEditEditor()->SetWindowText("lost");
  guitest::KeyClick(*p.GetEditEditor(), vk::kEscape);
  uitest::PumpUntil([&] { return p.GetEditEditor() == nullptr; });
  EXPECT_EQ(p.GetRowText(1), "world");  // Escape sends nothing

  Click(At(2, 20, 5));
  ASSERT_NE(p.GetComboEditor(), nullptr);
  EXPECT_EQ(p.GetComboEditor()->GetCount(), 3);
  p.GetComboEditor()->SetCurSel(2);
  host.Clear();
  p.SetFocus();
  uitest::PumpUntil([&] { return p.GetComboEditor() == nullptr; });
  EXPECT_EQ(p.GetValue(2), 2);
  EXPECT_EQ(Codes(), (std::vector<int>{8}));
}

TEST_F(MultiControlPanel, NumericEditTurnsBadTextIntoTheMinimum) {
  Make();
  p.ClearRows();
  p.SetRow(0, "Count", 10, 0, 255, 16, 0);
  p.SetRowCount(1);
  Layout();
  Click(At(0, 20, 5));
  CInplaceEdit* e = p.GetEditEditor();
  ASSERT_NE(e, nullptr);
  struct {
    const char* text;
    const char* want;
  } cases[] = {{"-", "0"}, {"00", "0"}, {"7", "7"}, {"12a", "0"}};
  for (auto c : cases) {
    e->SetWindowText(c.text);
    uitest::Pump();
    EXPECT_EQ(e->GetWindowText(), c.want) << c.text;
  }
}

TEST_F(MultiControlPanel, SwatchAndFileRowsUseTheirPickers) {
  Make();
  p.ClearRows();
  p.SetRow(0, "Colour", double(RGB(10, 20, 30)), 0, 16777215, 4, double(RGB(255, 255, 255)));
  p.SetRow(1, "/a/b/file.png", 0, 0, 1, 5, 0);
  p.SetRowCount(2);
  Colorref seenCurrent = 0, seenDefault = 0;
  p.m_fnPickColour = [&](Colorref cur, Colorref def, Colorref* out) {
    seenCurrent = cur, seenDefault = def;
    *out = RGB(1, 2, 3);
    return true;
  };
  int kinds = -1;
  p.m_fnChooseFile = [&](int kind, std::string* path) {
    kinds = kind;
    *path = "/x/chosen.jpg";
    return true;
  };
  Layout();
  const Rect sw = p.GetRowRect(0);
  Click(At(0, sw.Width() - 20, 5));
  uitest::PumpUntil([&] { return !host.notes.empty(); });
  EXPECT_EQ(seenCurrent, RGB(10, 20, 30));
  EXPECT_EQ(seenDefault, RGB(255, 255, 255));
  EXPECT_EQ(p.GetValue(0), double(RGB(1, 2, 3)));
  EXPECT_EQ(Codes(), (std::vector<int>{8}));
  host.Clear();
  Click(At(1, p.GetRowRect(1).Width() - 5, 5));
  EXPECT_EQ(kinds, 0);
  EXPECT_EQ(p.GetRowText(1), "/x/chosen.jpg");
  EXPECT_EQ(p.GetValue(1), 1);
  EXPECT_EQ(Codes(), (std::vector<int>{8}));
}

TEST_F(MultiControlPanel, ScrollsAndClampsWhenRowsShrink) {
  Make(200);
  p.ClearRows();
  for (int i = 0; i < 12; ++i) p.SetRow(i, "Row " + std::to_string(i), i * 8, 0, 100, 0, 0);
  p.SetRowCount(12);
  Layout();
  ASSERT_LT(p.GetOverflow(), 0);
  const Point over = host.ClientToScreen(Point(kX + 255, kY + 100));
  for (int i = 0; i < 40; ++i) CMultiControl::RouteMouseWheel(&p, 0, -120, over);
  Layout();
  EXPECT_EQ(p.GetScrollOffset(), p.GetOverflow());
  EXPECT_TRUE(test::WindowMatchesGolden(p, "multi_control_scrolled"));
  p.SetRowCount(2);
  Layout();
  Layout();
  EXPECT_EQ(p.GetScrollOffset(), 0);
}

// Every row type at rest, and the same rows disabled.
TEST_F(MultiControlPanel, RowsLook) {
  Make(640);
  host.SetSize(280, 660);
  auto fill = [&] {
    p.ClearRows();
    int i = 0;
    p.SetRow(i++, "Section", 1, 0, 1, 2, 0);
    p.SetRow(i++, "Strength", 35, 0, 100, 0, 0);
    p.SetRow(i++, "Balance", -0.4, -1, 1, 0, 0);
    p.SetRow(i++, "Thin", 0.6, 0, 1, 0, 10);
    p.SetRow(i++, "Hue", 40, 0, 360, 0, 20);
    p.SetRow(i++, "Square law", 25, 0, 100, 11, 0);
    p.SetRow(i++, "Log", 0.2, 0, 1, 14, 0);
    p.SetRow(i++, "Use details", 1, 0, 1, 1, 9);
    p.SetRow(i++, "Round|Flat|Fan", 1, 0, 2, 3, 0);
    p.SetRow(i++, "Tint", double(RGB(200, 120, 40)), 0, 16777215, 4, 0);
    p.SetRow(i++, "/pictures/canvas.png", 0, 0, 1, 5, 0);
    p.SetRow(i++, "A text", 0, 0, 0, 7, 10);
    p.SetRow(i++, "Small|Medium|Large", 1, 0, 2, 8, 1);
    p.SetRow(i++, "Notes are|drawn on lines", 0, 0, 0, 10, 0);
    p.SetRow(i++, "Apply|Reset*|More~", 0, 0, 3, 12, 0);
    p.SetRow(i++, "Strokes", 120, 3, 255, 16, 0);
    p.SetRow(i++, "Light", 0.25, 0, 1, 22, 0.75);
    p.SetRow(i++, "One|Two|Three", 2, 0, 2, 24, 0);
    p.SetRowCount(i);
  };
  fill();
  Layout();
  EXPECT_TRUE(test::WindowMatchesGolden(p, "multi_control_rows"));
  p.SetActive(0);
  Layout();
  EXPECT_TRUE(test::WindowMatchesGolden(p, "multi_control_rows_disabled"));
  p.SetActive(1);
  p.ClearRows();
  p.SetRow(0, "Pad", 0.3, 0, 1, 15, 0.6);
  p.SetRow(1, "Colour pad", 0.5, 0, 1, 21, 0.5);
  p.SetRowCount(2);
  Layout();
  EXPECT_TRUE(test::WindowMatchesGolden(p, "multi_control_pads"));
}

}  // namespace
