// The small colour controls: the swatch with its spectrum, the hue shift
// rollers and the canvas indicator.
#include <gtest/gtest.h>

#include "tests/support/golden.h"
#include "tests/ui/ui_test_host.h"
#include "ui/color_controls.h"

using namespace wyl;
using namespace wyl::ui;
using wyl::uitest::Host;

namespace {
// The brightest and the darkest grey level (channel average) in a rectangle.
std::pair<int, int> Extremes(const Bitmap& b, const Rect& r) {
  int lo = 255, hi = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      const Colorref c = b.GetColor(x, y);
      const int g = (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3;
      lo = std::min(lo, g), hi = std::max(hi, g);
    }
  return {lo, hi};
}
}  // namespace

TEST(ColorFormulas, PastelAndSpectrum) {
  EXPECT_EQ(RollerPastel(210), RGB(100, 177, 255));
  EXPECT_EQ(SpectrumHls(0, 0.5), RGB(255, 0, 0));
  EXPECT_EQ(SpectrumHls(120, 0.5), RGB(0, 255, 0));
  EXPECT_EQ(SpectrumHls(200, 1.0), RGB(255, 255, 255));
  EXPECT_EQ(SpectrumHls(200, 0.0), RGB(0, 0, 0));
}

TEST(ColorSelect, SpectrumDragPicksWhatIsPainted) {
  Host host({200, 40});
  CColorSelect s;
  ASSERT_TRUE(s.CreateAt(Rect(10, 10, 170, 30), &host));  // 160 x 20
  s.SetColor(RGB(200, 40, 40));
  ASSERT_TRUE(guitest::ShowAndWait(host));
  const Bitmap look = s.Render();
  EXPECT_EQ(s.GetSwatchRect(), Rect(0, 1, 20, 19));
  EXPECT_EQ(look.GetColor(10, 10), RGB(200, 40, 40));
  // The light half: pure hues at the top, near white at the bottom.
  const Colorref top = look.GetColor(60, 2), bottom = look.GetColor(60, 17);
  EXPECT_GE(std::max({GetRValue(top), GetGValue(top), GetBValue(top)}), 250);
  EXPECT_LE(std::min({GetRValue(top), GetGValue(top), GetBValue(top)}), 30);
  EXPECT_EQ(bottom, RGB(255, 255, 255));
  guitest::MousePress(host, {10 + 80, 10 + 10});
  EXPECT_EQ(s.GetColor(), look.GetColor(80, 10));
  guitest::MouseMove(host, {195, 38}, MK_LBUTTON);  // beyond the edges: the border pixels
  EXPECT_EQ(s.GetColor(), look.GetColor(157, 17));
  guitest::MouseRelease(host, {195, 38});
  uitest::Pump();
  EXPECT_EQ(host.ScrollCodes(), (std::vector<int>{SB_THUMBTRACK, SB_ENDSCROLL}));
  s.m_bLightHalf = 0;
  EXPECT_EQ(s.SpectrumColor(60, 17), RGB(255, 255, 255));
  EXPECT_LE(GetRValue(s.SpectrumColor(60, 1)) + GetGValue(s.SpectrumColor(60, 1)) + GetBValue(s.SpectrumColor(60, 1)), 60);
}

TEST(ColorSelect, SwatchOnlyOpensTheDialogAndAlwaysNotifies) {
  Host host({100, 40});
  CColorSelect s;
  s.m_bSwatchOnly = 1;
  ASSERT_TRUE(s.CreateAt(Rect(10, 10, 50, 30), &host));
  ASSERT_TRUE(guitest::ShowAndWait(host));
  int asked = 0;
  bool ok = false;
  CColorSelect::SetColorDialog([&](Window*, Colorref* c) {
    ++asked;
    *c = RGB(1, 2, 3);
    return ok;
  });
  guitest::MouseClick(host, {45, 25});
  uitest::Pump();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(s.GetColor(), RGB(255, 255, 255));  // cancelled
  EXPECT_EQ(host.ScrollCodes(), std::vector<int>{SB_ENDSCROLL});
  ok = true;
  guitest::MouseClick(host, {15, 15});
  uitest::Pump();
  EXPECT_EQ(s.GetColor(), RGB(1, 2, 3));
  CColorSelect::SetColorDialog(nullptr);
  s.SetActive(false);
  host.Clear();
  guitest::MousePress(host, {20, 20});
  uitest::Pump();
  EXPECT_TRUE(host.ScrollCodes().empty());  // an inactive swatch ignores the press
  guitest::MouseRelease(host, {20, 20});
}

TEST(ColorShift, FoldsTheAngleAndTurnsByDragging) {
  Host host({100, 420});
  CColorShift c;
  ASSERT_TRUE(c.CreateAt(Rect(10, 10, 70, 70), &host));
  ASSERT_TRUE(guitest::ShowAndWait(host));
  c.SetHues(10, 350);
  EXPECT_EQ(c.GetShift(), -20);
  c.SetHues(0, 180);
  EXPECT_EQ(c.GetShift(), 180);
  c.Render();  // the rollers exist after the first paint
  guitest::MousePress(host, {15, 20});
  guitest::MouseMove(host, {15, 20 + 370}, MK_LBUTTON);
  EXPECT_EQ(c.GetLeftHue(), 10);
  guitest::MouseRelease(host, {15, 20 + 370});
  uitest::Pump();
  ASSERT_NE(host.Last(), nullptr);
  EXPECT_EQ(host.Last()->id_or_code, SB_ENDSCROLL);
  EXPECT_EQ(host.Last()->code_or_pos, 10);  // the left hue rides along
  c.Reset();
  c.SetShift(-30);
  EXPECT_EQ(c.GetLeftHue(), 240);
  c.SetShift(40);
  EXPECT_EQ(c.GetRightHue(), 280);
  c.SetEnabled(false);
  host.Clear();
  guitest::MouseClick(host, {15, 20});
  uitest::Pump();
  EXPECT_TRUE(host.notes.empty());
}

TEST(ColorStatic, TextFollowsTheFillAndClicksNotify) {
  Host host({200, 40});
  Window placeholder;
  placeholder.Create(&host, Rect(10, 10, 150, 28), 1400);
  CColorStatic s;
  ASSERT_TRUE(s.SubclassOver(&host, &placeholder));
  EXPECT_EQ(s.GetDlgCtrlID(), 1400);
  ASSERT_TRUE(guitest::ShowAndWait(host));
  const Rect text(1, 1, 123, 17);  // inside its frame
  s.m_bColorMode = 1;
  s.m_nBrush = 3;
  s.m_crFill = RGB(0, 0, 0);
  EXPECT_GE(Extremes(s.Render(), text).second, 250);  // white text on black
  s.m_crFill = RGB(255, 255, 255);
  const auto [lo, hi] = Extremes(s.Render(), text);
  EXPECT_LE(lo, 214);  // RGB(212,212,212) text on white
  EXPECT_GE(lo, 205);
  guitest::MousePress(host, {20, 15});
  uitest::Pump();
  EXPECT_EQ(s.Render().GetColor(132, 2), RGB(17, 119, 187));
  guitest::MouseRelease(host, {20, 15});
  uitest::Pump();
  EXPECT_EQ(s.m_bPressed, 0);
  ASSERT_NE(host.Last(), nullptr);
  EXPECT_EQ(host.Last()->id_or_code, SB_ENDSCROLL);
  EXPECT_EQ(host.Last()->code_or_pos, 1);
  s.SetEnabled(false);
  host.Clear();
  guitest::MouseClick(host, {20, 15});
  uitest::Pump();
  EXPECT_TRUE(host.notes.empty());
  Bitmap pic(60, 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) pic.SetPixel(x, y, 0xFF000000u | uint32_t(x * 4) << 16 | uint32_t(y * 6) << 8 | 120u);
  s.SetBrushImage(pic);
  EXPECT_EQ(s.GetBrushImage().Width(), 30);
  EXPECT_EQ(s.GetBrushImage().Height(), 16);
  EXPECT_EQ(s.GetBrushImage().GetPixel(0, 0), pic.GetPixel(15, 12));
}

TEST(ColorControls, Looks) {
  Host host({200, 130});
  CColorSelect sel, swatch;
  swatch.m_bSwatchOnly = 1;
  ASSERT_TRUE(sel.CreateAt(Rect(0, 0, 190, 20), &host));
  ASSERT_TRUE(swatch.CreateAt(Rect(0, 0, 30, 20), &host));
  sel.SetColor(RGB(214, 112, 112));
  swatch.SetColor(RGB(14, 99, 156));
  CColorShift shift;
  ASSERT_TRUE(shift.CreateAt(Rect(0, 0, 60, 60), &host));
  shift.SetHues(210, 250);
  CColorStatic def, colour, brush;
  ASSERT_TRUE(def.CreateAt(Rect(0, 0, 140, 18), &host, 1));
  ASSERT_TRUE(colour.CreateAt(Rect(0, 0, 140, 18), &host, 2));
  ASSERT_TRUE(brush.CreateAt(Rect(0, 0, 140, 18), &host, 3));
  colour.m_bColorMode = 1;
  colour.m_crFill = RGB(120, 60, 30);
  brush.m_nBrush = 12;
  Bitmap pic(30, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 30; ++x) pic.SetPixel(x, y, 0xFF000000u | uint32_t(150 + x * 3) << 16 | uint32_t(120 + y * 5) << 8 | 90u);
  brush.SetBrushImage(pic);
  ASSERT_TRUE(guitest::ShowAndWait(host));
  std::vector<Bitmap> looks{sel.Render(), swatch.Render(), shift.Render(), def.Render(), colour.Render(), brush.Render()};
  shift.SetEnabled(false);
  sel.SetActive(false);
  def.SetEnabled(false);
  looks.push_back(sel.Render());
  looks.push_back(shift.Render());
  looks.push_back(def.Render());
  EXPECT_TRUE(test::MatchesGolden(uitest::Strip(looks, true), "color_controls"));
}
