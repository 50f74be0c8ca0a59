// Thin paint at small features: the relief is pulled toward its local mean
// where the picture holds small, contrasty structures, and left alone on
// calm ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "painting/relief_at_features.h"

namespace wyl {
namespace {

// Half the run's working size, so the feature scales are half theirs too.
constexpr int32_t kW = 400, kH = 300;

// A light grey picture with one small dark feature, a "mouth" 48 x 6 pixels
// round (100, 150); the right half is calm.
std::vector<uint32_t> Picture() {
  std::vector<uint32_t> p(static_cast<size_t>(kW) * kH, 0xFFC8C8C8u);
  for (int32_t y = 147; y < 153; ++y)
    for (int32_t x = 76; x < 124; ++x) p[static_cast<size_t>(y) * kW + x] = 0xFF302020u;
  return p;
}

// Slabs of paint at their own levels, 2 x the picture's size: the relief a
// run of short strokes leaves.
std::vector<uint8_t> Slabs() {
  std::vector<uint8_t> h(static_cast<size_t>(4) * kW * kH);
  uint32_t s = 12345u;
  std::vector<uint8_t> level(64 * 64);
  for (uint8_t& v : level) {
    s = s * 1664525u + 1013904223u;
    v = static_cast<uint8_t>(48 + (s >> 24) % 160);
  }
  for (int32_t y = 0; y < 2 * kH; ++y)
    for (int32_t x = 0; x < 2 * kW; ++x) h[static_cast<size_t>(y) * 2 * kW + x] = level[(y / 7 % 64) * 64 + x / 9 % 64];
  return h;
}

// How far the heights of a box stray from one another (mean absolute step
// between neighbours across x).
double Roughness(const std::vector<uint8_t>& h, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  double sum = 0;
  int n = 0;
  for (int32_t y = y0; y < y1; ++y)
    for (int32_t x = x0; x < x1; ++x) {
      sum += std::abs(int{h[static_cast<size_t>(y) * 2 * kW + x + 1]} - int{h[static_cast<size_t>(y) * 2 * kW + x]});
      ++n;
    }
  return sum / n;
}

TEST(ReliefAtFeatures, WeighsSmallContrastyStructuresAndNotCalmGround) {
  const std::vector<uint32_t> picture = Picture();
  const std::vector<uint8_t> w = SmallFeatureWeights(picture.data(), kW, kH);
  ASSERT_EQ(w.size(), static_cast<size_t>(kW) * kH);
  EXPECT_GT(w[150 * kW + 100], 200) << "the mouth";
  EXPECT_GT(w[142 * kW + 100], 100) << "just beside it, the face round the feature";
  EXPECT_LT(w[120 * kW + 100], w[142 * kW + 100]) << "less the farther from it";
  EXPECT_EQ(w[150 * kW + 320], 0) << "calm ground";
  EXPECT_EQ(w[20 * kW + 20], 0) << "calm ground";
  EXPECT_TRUE(SmallFeatureWeights(nullptr, kW, kH).empty());
}

TEST(ReliefAtFeatures, FlattensTheReliefAtTheFeatureInProportionAndLeavesCalmGround) {
  const std::vector<uint32_t> picture = Picture();
  const std::vector<uint8_t> before = Slabs();
  struct Case {
    int32_t keep;
    double most, least;  // the roughness left at the feature, as a share of before
  };
  for (const Case& c : {Case{30, 0.5, 0.0}, Case{70, 0.85, 0.55}}) {
    SCOPED_TRACE(c.keep);
    std::vector<uint8_t> h = before;
    FlattenReliefAtFeatures(h.data(), 2 * kW, 2 * kH, picture.data(), kW, kH, c.keep);
    const double at = Roughness(h, 170, 290, 230, 310) / Roughness(before, 170, 290, 230, 310);
    EXPECT_LT(at, c.most);
    EXPECT_GE(at, c.least);
    // The calm right half is left exactly as it was.
    for (int32_t y = 0; y < 2 * kH; ++y)
      for (int32_t x = 600; x < 2 * kW - 1; ++x)
        ASSERT_EQ(h[static_cast<size_t>(y) * 2 * kW + x], before[static_cast<size_t>(y) * 2 * kW + x]) << x << "," << y;
  }
}

TEST(ReliefAtFeatures, KeepingAllTheReliefOrNoPictureChangesNothing) {
  const std::vector<uint32_t> picture = Picture();
  const std::vector<uint8_t> before = Slabs();
  for (int32_t keep : {100, 150}) {
    std::vector<uint8_t> h = before;
    FlattenReliefAtFeatures(h.data(), 2 * kW, 2 * kH, picture.data(), kW, kH, keep);
    EXPECT_EQ(h, before) << keep;
  }
  std::vector<uint8_t> h = before;
  FlattenReliefAtFeatures(h.data(), 2 * kW, 2 * kH, nullptr, kW, kH, 30);
  EXPECT_EQ(h, before);
  // The same call gives the same heights again.
  std::vector<uint8_t> a = before, b = before;
  FlattenReliefAtFeatures(a.data(), 2 * kW, 2 * kH, picture.data(), kW, kH, 40);
  FlattenReliefAtFeatures(b.data(), 2 * kW, 2 * kH, picture.data(), kW, kH, 40);
  EXPECT_EQ(a, b);
}

// A found face keeps only part of the relief, in proportion to how far a
// place lies inside it; the painting outside the face keeps all of it.
TEST(ReliefAtFeatures, FlattensTheReliefInsideAFaceAndLeavesTheRest) {
  // A face over the left half, fading out over its last 40 picture pixels.
  std::vector<float> faces(static_cast<size_t>(kW) * kH, 0.f);
  for (int32_t y = 0; y < kH; ++y)
    for (int32_t x = 0; x < 200; ++x) faces[static_cast<size_t>(y) * kW + x] = std::min(1.f, (200 - x) / 40.f);
  const std::vector<uint8_t> before = Slabs();
  std::vector<uint8_t> h = before;
  FlattenReliefInFaces(h.data(), 2 * kW, 2 * kH, faces.data(), kW, kH, 30);
  const double inside = Roughness(h, 40, 40, 240, 560) / Roughness(before, 40, 40, 240, 560);
  EXPECT_LT(inside, 0.5);
  EXPECT_GT(Roughness(h, 40, 40, 240, 560), 0.0) << "a part of the relief is kept";
  const double rim = Roughness(h, 340, 40, 380, 560) / Roughness(before, 340, 40, 380, 560);
  EXPECT_GT(rim, inside) << "less flattened where the face fades out";
  for (int32_t y = 0; y < 2 * kH; ++y)
    for (int32_t x = 400; x < 2 * kW; ++x)
      ASSERT_EQ(h[static_cast<size_t>(y) * 2 * kW + x], before[static_cast<size_t>(y) * 2 * kW + x]) << x << "," << y;
  // Keeping all of it, or without faces, nothing changes.
  for (const float* f : std::initializer_list<const float*>{faces.data(), nullptr}) {
    std::vector<uint8_t> g = before;
    FlattenReliefInFaces(g.data(), 2 * kW, 2 * kH, f, kW, kH, f ? 100 : 30);
    EXPECT_EQ(g, before);
  }
}

}  // namespace
}  // namespace wyl
