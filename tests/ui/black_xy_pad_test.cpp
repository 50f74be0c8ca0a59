// The two-value pad picture: light colour, colour map, sphere shading and
// the drawn pad with its crosshair.
#include <gtest/gtest.h>

#include "platform/gui/dc.h"
#include "tests/support/golden.h"
#include "tests/ui/ui_test_host.h"
#include "ui/black_xy_slider_inline.h"

using namespace wyl;
using namespace wyl::ui;

namespace {
void PanelStops(CBlackXYSliderInline& p) {
  p.AddStop(0, 255, RGB(255, 0, 0));
  p.AddStop(255, 255, RGB(0, 0, 255));
  p.AddStop(127, 0, RGB(0, 255, 0));
  p.m_bAutoLightColor = 1;
}
Colorref At(const Bitmap& b, int x, int y) { return b.GetColor(x, y); }
}  // namespace

TEST(BlackXYPad, DefaultsAndStops) {
  CBlackXYSliderInline p;
  EXPECT_EQ(p.GetX(), 128);
  EXPECT_EQ(p.GetY(), 128);
  EXPECT_EQ(p.m_crLight, RGB(151, 70, 70));
  for (int k = 0; k < 11; ++k) p.AddStop(unsigned(k), 0, RGB(1, 2, 3));
  EXPECT_EQ(p.GetStopCount(), 10);  // the eleventh is ignored
}

TEST(BlackXYPad, PositionIsHeldInItsRange) {
  CBlackXYSliderInline p;
  p.m_nMinX = 10, p.m_nMaxX = 100;
  p.SetPosition(-5, 400);
  EXPECT_EQ(p.GetX(), 10);
  EXPECT_EQ(p.GetY(), 255);
  p.SetPosition(50, 3);
  EXPECT_EQ(p.GetX(), 50);
  EXPECT_EQ(p.GetY(), 3);
}

TEST(BlackXYPad, AutomaticLightColourFollowsThePosition) {
  CBlackXYSliderInline p;
  PanelStops(p);
  p.SetPosition(0, 255);
  EXPECT_EQ(p.m_crLight, RGB(255, 0, 0));
  p.SetPosition(127, 0);
  EXPECT_EQ(p.m_crLight, RGB(0, 255, 0));
  p.SetPosition(128, 128);
  // Distances 180, 128 and 179: (1 - d / 255) x 255 truncated (75 falls
  // just short in floating point).
  EXPECT_EQ(p.m_crLight, RGB(74, 127, 76));
}

TEST(BlackXYPad, ColourMapMixesTheStops) {
  CBlackXYSliderInline p;
  PanelStops(p);
  p.SetSize(112, 112);
  p.SetPosition(128, 128);
  // (0, 0): distances 255, 360 and 127; largest 360, sum 742.
  EXPECT_EQ(p.GetMapColor(0, 0), RGB(52, 97, 20));
  CBlackXYSliderInline bare;
  bare.SetSize(112, 112);
  bare.SetPosition(128, 128);
  EXPECT_EQ(bare.GetMapColor(0, 0), RGB(16, 17, 20));
}

TEST(BlackXYPad, SphereCentreIsLitFromAlmostStraightAhead) {
  CBlackXYSliderInline p;
  p.SetSize(112, 112);  // a 100 x 100 picture, centre (50, 50), radius 40
  p.SetPosition(128, 128);
  const Bitmap& b = p.GetPicture();
  ASSERT_EQ(b.Width(), 100);
  ASSERT_EQ(b.Height(), 100);
  EXPECT_EQ(At(b, 50, 50), RGB(255, 237, 240));
  // Outside the sphere: base colour, the checker's 0.95 and 1.05.
  const Colorref corner = At(b, 0, 0);
  EXPECT_TRUE(corner == RGB(15, 16, 19) || corner == RGB(16, 17, 21)) << std::hex << corner;
  EXPECT_NE(At(b, 0, 0), At(b, 10, 0));
  // Light from the upper left: the upper left of the sphere is brighter.
  p.SetPosition(0, 0);
  EXPECT_GT(GetGValue(At(p.GetPicture(), 30, 30)), GetGValue(At(p.GetPicture(), 70, 70)));
}

TEST(BlackXYPad, NothingIsRenderedWithoutThePicture) {
  CBlackXYSliderInline p;
  p.m_bShowPicture = 0;
  p.SetSize(112, 112);
  p.SetPosition(10, 10);
  EXPECT_TRUE(p.GetPicture().IsEmpty());
  EXPECT_EQ(p.GetX(), 10);
}

TEST(BlackXYPad, DrawsFrameKnobAndLooks) {
  Bitmap out(260, 130);
  Dc dc(out);
  dc.FillSolidRect(Rect(0, 0, 260, 130), RGB(37, 37, 38));
  CBlackXYSliderInline sphere;
  PanelStops(sphere);
  sphere.SetSize(120, 120);
  sphere.SetPosition(80, 60);
  sphere.Draw(dc, 5, 5, 120, 120);
  CBlackXYSliderInline flat;
  PanelStops(flat);
  flat.m_bSphere = 0;
  flat.SetSize(120, 120);
  flat.SetPosition(64, 192);
  flat.Draw(dc, 135, 5, 120, 120);
  EXPECT_EQ(out.GetColor(5, 5), RGB(0, 0, 0));
  EXPECT_EQ(out.GetColor(7, 7), RGB(37, 37, 38));
  // Crosshair: inner 114 wide from 138; fx = 64 / 255 * 114 + 138 = 166, fy = 192 / 255 * 114 + 8 = 93.
  EXPECT_EQ(out.GetColor(166, 20), RGB(136, 35, 35));
  EXPECT_EQ(out.GetColor(145, 93), RGB(136, 35, 35));
  EXPECT_EQ(out.GetColor(166, 93), RGB(214, 112, 112));
  EXPECT_EQ(out.GetColor(162, 89), RGB(0, 0, 0));
  EXPECT_TRUE(test::MatchesGolden(out, "black_xy_pad"));
}
