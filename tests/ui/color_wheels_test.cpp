// The two colour wheels: conversions, markers, dragging and presets of the
// RGB wheel; position maths, dragging and the eyedropper of the
// hue/magnitude wheel.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/golden.h"
#include "tests/ui/ui_test_host.h"
#include "ui/color_wheels.h"

using namespace wyl;
using namespace wyl::ui;
using wyl::uitest::Host;

TEST(ColorWheelMaths, ConversionsBothWays) {
  EXPECT_EQ(WheelHsvToRgb(0, 255, 255), RGB(255, 0, 0));
  EXPECT_EQ(WheelHsvToRgb(120, 255, 255), RGB(0, 255, 0));
  EXPECT_EQ(WheelHsvToRgb(240, 255, 128), RGB(0, 0, 128));
  EXPECT_EQ(WheelHsvToRgb(30, 0, 200), RGB(200, 200, 200));
  int h, s, v;
  WheelRgbToHsv(RGB(255, 0, 0), &h, &s, &v);
  EXPECT_EQ(h, 0); EXPECT_EQ(s, 255); EXPECT_EQ(v, 255);
  WheelRgbToHsv(RGB(0, 0, 255), &h, &s, &v);
  EXPECT_EQ(h, 240);
  WheelRgbToHsv(RGB(255, 0, 1), &h, &s, &v);
  EXPECT_EQ(h, 359);
  WheelRgbToHsv(RGB(90, 90, 90), &h, &s, &v);
  EXPECT_EQ(h, 0); EXPECT_EQ(s, 0); EXPECT_EQ(v, 90);
  EXPECT_EQ(DiscHsvToRgb(0, 255, 255), RGB(255, 0, 0));
  EXPECT_EQ(DiscHsvToRgb(200, 0, 77), RGB(77, 77, 77));
  EXPECT_EQ(DiscHsvToRgb(180, 255, 255), RGB(0, 255, 255));
  DiscRgbToHsv(RGB(0, 255, 255), &h, &s, &v);
  EXPECT_EQ(h, 180); EXPECT_EQ(s, 255); EXPECT_EQ(v, 255);
  DiscRgbToHsv(RGB(128, 128, 128), &h, &s, &v);
  EXPECT_EQ(h, 0); EXPECT_EQ(s, 0);
}

namespace {
struct RgbWheelFixture : ::testing::Test {
  Host host{{220, 320}};
  Window placeholder;
  CColorWheelCtrl w;
  // One file per test: ctest runs the tests of this fixture side by side.
  std::filesystem::path file =
      std::filesystem::temp_directory_path() /
      ("wyl_mycolors_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".clr");
  void SetUp() override {
    std::filesystem::remove(file);
    placeholder.Create(&host, Rect(10, 10, 210, 310), 1200);
    w.m_strPresetFile = file;
    ASSERT_TRUE(w.CreateOverControl(&host, &placeholder));
    ASSERT_TRUE(guitest::ShowAndWait(host));
  }
  void TearDown() override { std::filesystem::remove(file); }
  Point P(Point p) const { return {10 + p.x, 10 + p.y}; }
};
}  // namespace

TEST_F(RgbWheelFixture, GeometryAndRedMarkers) {
  EXPECT_FALSE(placeholder.IsWindowVisible());
  // 200 pixels: a = 200 at twice the size, ring 175 to 148, halves 87 and 74.
  EXPECT_EQ(w.GetOuterRadius(), 87);
  EXPECT_EQ(w.GetInnerRadius(), 74);
  EXPECT_EQ(w.GetRingRadius(), 80);
  EXPECT_EQ(w.GetSquareSide(), 94);  // sqrt(148^2 / 2) = 104, less 10
  w.SetColor(RGB(255, 0, 0));
  const Point c = w.GetCentre();
  EXPECT_EQ(c, Point(100, 100));
  EXPECT_EQ(w.GetHueMarker(), Point(100 + 81, 100));  // at the right of the ring
  const Rect sq = w.GetSquareRect();
  EXPECT_EQ(w.GetValueMarker(), Point(sq.right, sq.top));  // top-right corner
  EXPECT_EQ(w.GetColor(), RGB(255, 0, 0));
  // Red lies at the right of the ring, hue 90 at the bottom.
  const Bitmap look = w.Render();
  EXPECT_EQ(look.GetColor(100 + 80, 100), RGB(255, 0, 0));
  EXPECT_GT(GetGValue(look.GetColor(100, 100 + 80)), 200);
  EXPECT_LT(GetBValue(look.GetColor(100, 100 + 80)), 40);
}

TEST_F(RgbWheelFixture, DraggingTellsOnlyAtTheEnd) {
  w.SetColor(RGB(255, 0, 0));
  guitest::MousePress(host, P({100, 100 + 80}));  // on the ring at the bottom
  guitest::MouseMove(host, P({100 - 80, 100}), MK_LBUTTON);
  uitest::Pump();
  EXPECT_EQ(w.GetHue(), 180);
  EXPECT_TRUE(host.ScrollCodes().empty());
  guitest::MouseRelease(host, P({100 - 80, 100}));
  uitest::Pump();
  EXPECT_EQ(host.ScrollCodes(), std::vector<int>{SB_ENDSCROLL});
  const Rect sq = w.GetSquareRect();
  host.Clear();
  guitest::MousePress(host, P({sq.left + 10, sq.top + 10}));
  guitest::MouseMove(host, P({sq.left, sq.bottom}), MK_LBUTTON);
  guitest::MouseRelease(host, P({sq.left, sq.bottom}));
  uitest::Pump();
  EXPECT_EQ(w.GetSaturation(), 0);
  EXPECT_EQ(w.GetValue(), 0);
  EXPECT_EQ(host.ScrollCodes(), std::vector<int>{SB_ENDSCROLL});
}

TEST_F(RgbWheelFixture, PresetsPickStoreAndSave) {
  const Rect strip = w.GetPresetStrip();
  const int slot = strip.Height();
  EXPECT_EQ(slot, 20);
  guitest::MouseClick(host, P({strip.left + 2 * slot + 5, strip.top + 5}));
  uitest::Pump();
  EXPECT_EQ(w.GetSelectedPreset(), 2);
  EXPECT_EQ(w.GetColor(), WheelHsvToRgb(w.GetHue(), w.GetSaturation(), w.GetValue()));
  int h, s, v;
  WheelRgbToHsv(RGB(189, 205, 159), &h, &s, &v);
  EXPECT_EQ(w.GetHue(), h);
  EXPECT_EQ(host.ScrollCodes(), std::vector<int>{SB_ENDSCROLL});
  // Editing with a slot selected changes the slot live.
  const Rect sq = w.GetSquareRect();
  guitest::MousePress(host, P({sq.left + 5, sq.top + 5}));
  guitest::MouseMove(host, P({sq.right, sq.top}), MK_LBUTTON);
  guitest::MouseRelease(host, P({sq.right, sq.top}));
  uitest::Pump();
  EXPECT_EQ(w.m_crPresets[2], w.GetColor());
  EXPECT_FALSE(std::filesystem::exists(file));  // only when the owner saves
  // A right click below the strip stores into the slot under its x.
  w.SetColor(RGB(10, 20, 200));
  guitest::MouseClick(host, P({strip.left + 7 * slot + 3, strip.bottom + 10}), MouseButton::Right);
  uitest::Pump();
  EXPECT_EQ(w.GetSelectedPreset(), 7);
  EXPECT_EQ(w.m_crPresets[7], w.GetColor());
  ASSERT_TRUE(w.SavePresets());
  EXPECT_EQ(std::filesystem::file_size(file), 40u);
  CColorWheelCtrl other;
  other.m_strPresetFile = file;
  ASSERT_TRUE(other.LoadPresets());
  EXPECT_EQ(other.m_crPresets, w.m_crPresets);
  EXPECT_TRUE(test::WindowMatchesGolden(w, "color_wheel"));
}

namespace {
struct DiscFixture : ::testing::Test {
  Host host{{260, 140}};
  Window placeholder;
  CColourWheelCtrl w;
  void SetUp() override {
    placeholder.Create(&host, Rect(10, 10, 250, 130), 1201);  // size 120
    w.SetGamma(2.0);
    w.SetTitle("Midtones");
    ASSERT_TRUE(w.CreateOverControl(&host, &placeholder));
    ASSERT_TRUE(guitest::ShowAndWait(host));
  }
  Point P(Point p) const { return {10 + p.x, 10 + p.y}; }
};
}  // namespace

TEST_F(DiscFixture, PositionMathsWithGamma) {
  EXPECT_EQ(w.GetSize(), 120);
  int h, m;
  w.PositionToValues({60, 4}, &h, &m);  // straight up at the rim
  EXPECT_EQ(h, 0);
  EXPECT_EQ(m, 255);
  w.PositionToValues({60 + 28, 60}, &h, &m);  // right, half way: 0.5^2
  EXPECT_EQ(h, 90);
  EXPECT_EQ(m, 63);
  EXPECT_EQ(w.MarkerPoint(90, 255), Point(116, 60));
  EXPECT_EQ(w.MarkerPoint(180, 64), Point(60, 88));
}

TEST_F(DiscFixture, DragPostsFourThenEight) {
  guitest::MousePress(host, P({60, 20}));
  EXPECT_EQ(w.GetHue(), 0);
  guitest::MouseMove(host, P({20, 60}), MK_LBUTTON);
  guitest::MouseMove(host, P({30, 60}), MK_LBUTTON);
  guitest::MouseRelease(host, P({30, 60}));
  uitest::Pump();
  EXPECT_EQ(w.GetHue(), 270);
  EXPECT_EQ(host.ScrollCodes(), (std::vector<int>{SB_THUMBPOSITION, SB_THUMBPOSITION, SB_ENDSCROLL}));
}

TEST_F(DiscFixture, EyedropperSetsTheOppositeHue) {
  const Rect b = w.GetEyedropperRect();
  ASSERT_FALSE(b.IsRectEmpty());
  guitest::MouseClick(host, P({b.left + 8, b.top + 8}));
  uitest::Pump();
  EXPECT_TRUE(w.IsPicking());
  w.FinishPick(RGB(128, 128, 128));  // a grey
  EXPECT_FALSE(w.IsPicking());
  EXPECT_EQ(w.GetHue(), 180);
  EXPECT_EQ(w.GetMagnitude(), 0);
  w.FinishPick(RGB(0, 255, 255));
  EXPECT_EQ(w.GetHue(), 0);
  EXPECT_EQ(w.GetMagnitude(), 255);
  uitest::Pump();
  EXPECT_EQ(host.ScrollCodes(), (std::vector<int>{SB_ENDSCROLL, SB_ENDSCROLL}));
}

TEST_F(DiscFixture, DisabledIgnoresTheMouseAndLooks) {
  w.SetHue(30);
  w.SetMagnitude(180);
  std::vector<Bitmap> looks{w.Render()};
  w.SetEnabled(false);
  guitest::MouseClick(host, P({60, 100}));
  uitest::Pump();
  EXPECT_EQ(w.GetHue(), 30);
  EXPECT_TRUE(host.ScrollCodes().empty());
  looks.push_back(w.Render());
  EXPECT_TRUE(test::MatchesGolden(uitest::Strip(looks, true), "colour_disc_wheel"));
}
