// Radial lens correction (identity at amount 0, the worked radii, the
// pincushion scale, the overlay grid) and the fixed-point panorama view
// (tables, the centre column, zoom and turn limits, wide panoramas).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "imaging/lens_correction.h"
#include "imaging/pano360_view.h"

namespace wyl {
namespace {

std::vector<uint8_t> Rgb(int w, int h) {
  std::vector<uint8_t> v(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &v[(static_cast<size_t>(y) * w + x) * 3];
      p[0] = static_cast<uint8_t>(20 + (x * 7) % 200);
      p[1] = static_cast<uint8_t>(20 + (y * 5) % 200);
      p[2] = static_cast<uint8_t>(30 + ((x + y) * 3) % 200);
    }
  return v;
}

TEST(LensCorrection, AmountZeroReturnsThePictureForEveryTypeAndQuality) {
  const auto in = Rgb(33, 21);
  for (int type : {0, 1})
    for (int quality : {1, 2}) {
      LensCorrection lc;
      lc.m_nCorrectionType = type;
      lc.m_nQuality = quality;
      std::vector<uint8_t> out(in.size(), 1);
      lc.ApplyCorrection(in.data(), out.data(), 33, 21);
      EXPECT_EQ(out, in) << type << " " << quality;
    }
}

TEST(LensCorrection, BarrelMovesSamplesByTheRadialFactor) {
  LensCorrection lc;
  lc.m_nAmount = 100;  // k = 0.1
  // 599 x 199: centre (299, 99), unit radius 100.
  double x, y;
  lc.SamplePoint(599, 199, 299 + 50, 99, &x, &y);  // r = 0.5
  EXPECT_NEAR(x - 299, 53.75, 1e-9);                // 0.5375 R
  EXPECT_NEAR(y, 99.0, 1e-12);
  lc.SamplePoint(599, 199, 299 + 200, 99, &x, &y);  // r = 2
  EXPECT_NEAR(x - 299, 140.0, 1e-9);                // 1.4 R
  // The centre of an odd-sized picture samples itself, scaled by 1 + k.
  lc.SamplePoint(599, 199, 299, 99, &x, &y);
  EXPECT_DOUBLE_EQ(x, 299.0);
  EXPECT_DOUBLE_EQ(y, 99.0);
}

TEST(LensCorrection, PincushionPullsTheCornersInsideThePicture) {
  const int W = 120, H = 80;
  auto in = Rgb(W, H);
  for (int quality : {1, 2}) {
    LensCorrection lc;
    lc.m_nAmount = 100;
    lc.m_nCorrectionType = 1;
    lc.m_nQuality = quality;
    std::vector<uint8_t> out(in.size());
    lc.ApplyCorrection(in.data(), out.data(), W, H);
    // Without the scale the corners would sample outside and turn black.
    int black = 0;
    for (size_t i = 0; i < out.size(); i += 3) black += out[i] == 0 && out[i + 1] == 0 && out[i + 2] == 0;
    EXPECT_EQ(black, 0) << quality;
    double x, y;
    lc.SamplePoint(W, H, 0, 0, &x, &y);
    EXPECT_GE(x, 0.0);
    EXPECT_GE(y, 0.0);
  }
  // Barrel with the same amount samples its corners inside the picture.
  LensCorrection barrel;
  barrel.m_nAmount = 100;
  double x, y;
  barrel.SamplePoint(W, H, 0, 0, &x, &y);
  EXPECT_GT(x, 0.0);
}

TEST(LensCorrection, OverlayGridEveryTwentiethAndNoneOnTinyPictures) {
  std::vector<uint8_t> img(40 * 40 * 3, 200);
  LensCorrection::DrawOverlayGrid(img.data(), 40, 40);
  EXPECT_EQ(img[0], 127);                    // first row and column
  EXPECT_EQ(img[(1 * 40 + 1) * 3], 200);     // between lines
  EXPECT_EQ(img[(1 * 40 + 2) * 3], 127);     // column 2 = 40 / 20
  std::vector<uint8_t> tiny(10 * 40 * 3, 200);
  LensCorrection::DrawOverlayGrid(tiny.data(), 10, 40);
  EXPECT_EQ(tiny[(1 * 10 + 0) * 3], 200);  // no column lines for a 10-pixel width
  EXPECT_EQ(tiny[(2 * 10 + 5) * 3], 127);  // rows still get theirs (40 / 20 = 2)
  std::vector<uint8_t> speck(5 * 5 * 3, 200);
  LensCorrection::DrawOverlayGrid(speck.data(), 5, 5);
  EXPECT_EQ(speck, std::vector<uint8_t>(5 * 5 * 3, 200));
}

TEST(Pano360View, TablesEndAtTheirFixedValues) {
  CPano360View v;
  EXPECT_EQ(v.AtanTable()[0], 0);
  EXPECT_EQ(v.AtanTable()[1024], 411774);
  EXPECT_EQ(v.AtanTable()[2048], 411774);
  EXPECT_EQ(v.SqrtTable()[0], 524288);
  EXPECT_EQ(v.SqrtTable()[2048], 741455);
  EXPECT_EQ(v.FixedAtan2(5, 0), 823549);
  EXPECT_EQ(v.FixedAtan2(-5, 0), -823549);
  EXPECT_EQ(v.FixedHypot(0, 0), 0);
  EXPECT_NEAR(double(v.FixedHypot(300, 400)) / 256.0, 500.0, 1.0);
}

// A panorama whose pixels tell their column (bytes 0 and 1) and row (byte 2).
std::vector<uint8_t> IndexedPanorama(int W, int H) {
  std::vector<uint8_t> p(static_cast<size_t>(W) * H * 4);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      uint8_t* q = &p[(static_cast<size_t>(y) * W + x) * 4];
      q[0] = static_cast<uint8_t>(x & 255);
      q[1] = static_cast<uint8_t>(x >> 8);
      q[2] = static_cast<uint8_t>(y);
      q[3] = 255;
    }
  return p;
}

int ColumnAt(const std::vector<uint8_t>& view, int w, int x, int y) {
  const uint8_t* q = &view[(static_cast<size_t>(y) * w + x) * 4];
  return q[0] | (q[1] << 8);
}

TEST(Pano360View, AFreshViewShowsThePanoramasCentreLevel) {
  const int W = 720, H = 200, w = 64, h = 48;
  const auto pano = IndexedPanorama(W, H);
  std::vector<uint8_t> view(static_cast<size_t>(w) * h * 4);
  CPano360View v;
  v.SetPanorama(pano.data(), W, H);
  v.SetView(view.data(), w, h);
  EXPECT_DOUBLE_EQ(v.m_dHfov, 110.0);
  v.ExtractView(CPano360View::kModeNearest);
  EXPECT_EQ(ColumnAt(view, w, w / 2, h / 2), W / 2);
  EXPECT_EQ(view[(static_cast<size_t>(h / 2) * w + w / 2) * 4 + 2], H / 2);
  // The view spans about 110 of 360 degrees: its edges sit near W/2 -+ 110.
  EXPECT_NEAR(ColumnAt(view, w, 0, h / 2), W / 2 - 110, 4);
  // Bilinear mode fills the alpha byte with 128; its weights sum to
  // 255 x 255 against a shift of 16, so full white comes out as 253.
  std::vector<uint8_t> white(static_cast<size_t>(W) * H * 4, 255);
  v.SetPanorama(white.data(), W, H);
  v.ExtractView(CPano360View::kModeBilinear);
  EXPECT_EQ(view[0], 253);
  EXPECT_EQ(view[3], 128);
}

TEST(Pano360View, ZoomAndTurnStayWithinTheirLimits) {
  CPano360View v;
  for (int i = 0; i < 12; ++i) v.Wheel(120);
  EXPECT_NEAR(v.m_dHfov, 110.0 / std::pow(1.02, 12), 1e-9);
  EXPECT_NEAR(v.m_dHfov, 86.7, 0.05);
  for (int i = 0; i < 200; ++i) v.Wheel(120);
  EXPECT_DOUBLE_EQ(v.m_dHfov, 10.5);
  for (int i = 0; i < 300; ++i) v.Wheel(-120);
  EXPECT_DOUBLE_EQ(v.m_dHfov, 165.0);
  for (int i = 0; i < 30; ++i) {
    v.TurnBy(400, 400);
    EXPECT_LE(v.m_dYaw, 180.0);
    EXPECT_GE(v.m_dYaw, -180.0);
    EXPECT_LE(v.m_dPitch, 90.0);
  }
  v.m_dYaw = 0;
  v.TurnBy(400, 0);
  EXPECT_DOUBLE_EQ(v.m_dYaw, 20.0);
}

TEST(Pano360View, WidePanoramasMapLargeLongitudesWithoutOverflow) {
  // A wide view keeps the fixed-point angle steps small (the view's focal
  // distance sets them).
  const int W = 16384, H = 32, w = 1024, h = 2;
  const auto pano = IndexedPanorama(W, H);
  std::vector<uint8_t> view(static_cast<size_t>(w) * h * 4);
  CPano360View v;
  v.SetPanorama(pano.data(), W, H);
  v.SetView(view.data(), w, h);
  for (double yaw : {-170.0, -90.0, 100.0, 170.0}) {
    v.m_dYaw = yaw;
    v.ExtractView(CPano360View::kModeNearest);
    const double expected = W / 2 + yaw / 360.0 * W;
    EXPECT_NEAR(ColumnAt(view, w, w / 2, h / 2), expected, 0.01 * W) << yaw;
  }
}

}  // namespace
}  // namespace wyl
