// The windowless roller strip: heights, the toggle's texts and clicks, drag
// values, disabled rows, and its look drawn into a host's bitmap.
#include <gtest/gtest.h>

#include "platform/gui/bitmap.h"
#include "platform/gui/dc.h"
#include "tests/support/golden.h"
#include "ui/multi_roller_inline.h"

using namespace wyl;
using namespace wyl::ui;

namespace {

void HostRows(CMultiRollerInline& s) {
  s.SetRow(0, "Overlay", 128, 0, 255, 0);
  s.SetRow(1, "Dark Strokes Strength", 128, 0, 255, 0);
  s.SetRow(2, "Light Strokes Strength", 128, 0, 255, 0);
  s.SetRow(3, "Vortrel Strength", 128, 0, 255, 0);
  s.SetRow(4, "Control Set|Normal|Portrait", 0, 0, 1, 1);
  s.SetRowCount(5);
}

Rect DrawInto(CMultiRollerInline& s, Bitmap& b) {
  Dc dc(b);
  dc.FillSolidRect(Rect(0, 0, b.Width(), b.Height()), RGB(20, 20, 20));
  return s.Draw(nullptr, dc, 2, 2, 160, 0);
}

}  // namespace

TEST(MultiRollerInline, HeightsTogglesDragsAndLook) {
  CMultiRollerInline s;
  EXPECT_EQ(s.GetValue(0), 50);
  EXPECT_EQ(s.GetValue(12), 0);
  HostRows(s);
  EXPECT_EQ(s.ComputeHeight(), 147);
  s.SetRowCount(10);  // ignored
  EXPECT_EQ(s.GetRowCount(), 5);
  Bitmap normal(164, 152);
  Rect strip = DrawInto(s, normal);
  EXPECT_EQ(strip.Height(), 147);
  EXPECT_EQ(s.GetHitRect(0).Width(), 150);
  // Drag 30 to the right from 128.
  const Rect r1 = s.GetHitRect(1);
  const Point a(r1.left + 40, r1.top + 5);
  EXPECT_EQ(s.OnLButtonDown(a), 0);
  EXPECT_TRUE(s.IsDragging());
  EXPECT_EQ(s.OnMouseMove({a.x + 30, a.y}), 1);
  EXPECT_EQ(s.GetValue(1), 128 + int(256.0f / 151.0f * 30));
  EXPECT_EQ(s.GetValue(1), 178);
  EXPECT_EQ(s.OnMouseMove({a.x, a.y}), 0);  // back at the start: nothing written
  EXPECT_EQ(s.GetValue(1), 178);
  EXPECT_EQ(s.OnMouseMove({a.x + 3000, a.y}), 1);
  EXPECT_EQ(s.GetValue(1), 255);
  Bitmap dragged(164, 152);
  DrawInto(s, dragged);
  EXPECT_EQ(s.OnLButtonUp(), 1);
  EXPECT_FALSE(s.IsDragging());
  EXPECT_EQ(s.OnMouseMove({a.x + 10, a.y}), 0);
  // The toggle flips on a click.
  const Rect t = s.GetHitRect(4);
  EXPECT_EQ(s.OnLButtonDown({t.left + 5, t.top + 5}), 1);
  EXPECT_EQ(s.GetValue(4), 1);
  s.OnLButtonUp();
  // A disabled row ignores presses and draws grey; a hidden row takes no space.
  s.EnableRow(2, false);
  Bitmap disabled(164, 152);
  DrawInto(s, disabled);
  const Rect r2 = s.GetHitRect(2);
  EXPECT_EQ(s.OnLButtonDown({r2.left + 5, r2.top + 5}), 0);
  EXPECT_FALSE(s.IsDragging());
  s.HideRow(3, true);
  EXPECT_EQ(s.ComputeHeight(), 117);
  Bitmap hidden(164, 152);
  DrawInto(s, hidden);
  EXPECT_TRUE(s.GetHitRect(3).IsRectEmpty());
  Bitmap all(164 * 4, 152);
  {
    Dc dc(all);
    dc.DrawBitmap(normal, Point(0, 0));
    dc.DrawBitmap(dragged, Point(164, 0));
    dc.DrawBitmap(disabled, Point(328, 0));
    dc.DrawBitmap(hidden, Point(492, 0));
  }
  EXPECT_TRUE(test::MatchesGolden(all, "multi_roller_inline"));
}
