// The detail field: its blur and max filter, a uniform picture, a straight
// line across a flat area, tone weighting, noise, and a real photograph.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <random>
#include <vector>

#include "imaging/is_image_ex.h"
#include "painting/avx2_switch.h"
#include "painting/detail_field.h"
#include "platform/core/parallel.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

// The direct separable Gaussian and max filter, tap by tap, as reference.
void DirectBlur(std::vector<float>& p, int w, int h, float sigma) {
  const int r = std::max(1, static_cast<int>(std::ceil(3.0f * sigma)));
  std::vector<float> k(2 * r + 1);
  double sum = 0;
  for (int i = -r; i <= r; ++i) sum += k[i + r] = std::exp(-float(i * i) / (2 * sigma * sigma));
  for (float& v : k) v = static_cast<float>(v / sum);
  std::vector<float> tmp(p.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float acc = 0;
      for (int i = -r; i <= r; ++i) acc += k[i + r] * p[static_cast<size_t>(y) * w + std::clamp(x + i, 0, w - 1)];
      tmp[static_cast<size_t>(y) * w + x] = acc;
    }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float acc = 0;
      for (int i = -r; i <= r; ++i) acc += k[i + r] * tmp[static_cast<size_t>(std::clamp(y + i, 0, h - 1)) * w + x];
      p[static_cast<size_t>(y) * w + x] = acc;
    }
}

void DirectMax(std::vector<float>& p, int w, int h, int r) {
  std::vector<float> tmp(p.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float m = p[static_cast<size_t>(y) * w + std::max(0, x - r)];
      for (int i = std::max(0, x - r); i <= std::min(w - 1, x + r); ++i) m = std::max(m, p[static_cast<size_t>(y) * w + i]);
      tmp[static_cast<size_t>(y) * w + x] = m;
    }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float m = tmp[static_cast<size_t>(std::max(0, y - r)) * w + x];
      for (int j = std::max(0, y - r); j <= std::min(h - 1, y + r); ++j) m = std::max(m, tmp[static_cast<size_t>(j) * w + x]);
      p[static_cast<size_t>(y) * w + x] = m;
    }
}

TEST(DetailField, FastBlurAndMaxFilterEqualTheDirectFormBitForBit) {
  std::mt19937 g(4);
  const struct { int w, h; float sigma; int r; } cases[] = {
      {300, 200, 0.8f, 3}, {301, 97, 5.3f, 9}, {17, 400, 12.0f, 30}, {600, 33, 24.0f, 2}, {5, 5, 3.0f, 7}};
  for (const auto& c : cases) {
    std::vector<float> src(static_cast<size_t>(c.w) * c.h);
    for (float& v : src) v = std::uniform_real_distribution<float>(-2, 100)(g);
    for (int mode : {0, 1, 2}) {  // one thread scalar, one thread AVX2, all threads AVX2
      SetStrokeAvx2Enabled(mode != 0);
      SetParallelThreadLimit(mode == 2 ? 0 : 1);
      std::vector<float> a = src, b = src;
      GaussianBlurPlane(a.data(), c.w, c.h, c.sigma);
      DirectBlur(b, c.w, c.h, c.sigma);
      ASSERT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * sizeof(float))) << c.w << "x" << c.h << " " << c.sigma;
      a = src;
      b = src;
      MaxFilterPlane(a.data(), c.w, c.h, c.r);
      DirectMax(b, c.w, c.h, c.r);
      ASSERT_EQ(a, b) << c.w << "x" << c.h << " " << c.r;
    }
  }
  // The whole field: all threads against one.
  std::vector<uint32_t> px(260 * 180);
  for (size_t i = 0; i < px.size(); ++i) px[i] = ((i % 260) / 13 + (i / 260) / 9) % 3 ? 0x00C08040u : 0x00203060u;
  DetailFieldParams params;
  DetailFieldResult one, all;
  SetParallelThreadLimit(1);
  SetStrokeAvx2Enabled(false);
  ASSERT_TRUE(ComputeDetailField(px.data(), 260, 180, params, one));
  SetParallelThreadLimit(0);
  SetStrokeAvx2Enabled(true);
  ASSERT_TRUE(ComputeDetailField(px.data(), 260, 180, params, all));
  EXPECT_EQ(one.map, all.map);
}

TEST(DetailField, FlowSmoothingVectorPathEqualsScalar) {
  std::mt19937 g(12);
  const struct { int w, h, steps; } cases[] = {{61, 45, 3}, {128, 90, 16}, {37, 200, 40}, {9, 9, 6}};
  for (const auto& c : cases) {
    const size_t n = static_cast<size_t>(c.w) * c.h;
    std::vector<float> D(n), sn(n), cs(n);
    for (size_t i = 0; i < n; ++i) {
      // A smooth field with a few sharp turns and a map with lines and zeros.
      const float th = (i % 7 == 0) ? std::uniform_real_distribution<float>(-1.6f, 1.6f)(g)
                                    : 0.02f * static_cast<float>(i % c.w) + 0.01f * static_cast<float>(i / c.w);
      sn[i] = std::sin(th);
      cs[i] = std::cos(th);
      D[i] = (i % 5 == 0) ? 0.0f : std::uniform_real_distribution<float>(0, 1)(g);
    }
    std::vector<float> a(n), b(n);
    SetStrokeAvx2Enabled(false);
    SmoothAlongFlow(D.data(), sn.data(), cs.data(), c.w, c.h, c.steps, 0.35f, a.data());
    SetStrokeAvx2Enabled(true);
    SmoothAlongFlow(D.data(), sn.data(), cs.data(), c.w, c.h, c.steps, 0.35f, b.data());
    ASSERT_EQ(0, std::memcmp(a.data(), b.data(), n * sizeof(float))) << c.w << "x" << c.h;
  }
}

TEST(DetailField, BlurAndMaxFilter) {
  std::vector<float> p(9 * 7, 0.0f);
  p[3 * 9 + 4] = 1.0f;
  auto q = p;
  GaussianBlurPlane(q.data(), 9, 7, 0.05f);
  EXPECT_EQ(q, p);
  GaussianBlurPlane(q.data(), 9, 7, 1.0f);
  double sum = 0;
  for (float v : q) sum += v;
  EXPECT_NEAR(sum, 1.0, 1e-5);  // far from the edges the weights sum to 1
  EXPECT_NEAR(q[3 * 9 + 4] / q[3 * 9 + 5], std::exp(0.5), 1e-4);
  q = p;
  MaxFilterPlane(q.data(), 9, 7, 2);
  EXPECT_EQ(q[1 * 9 + 2], 1.0f);
  EXPECT_EQ(q[0 * 9 + 4], 0.0f);
  EXPECT_EQ(q[3 * 9 + 7], 0.0f);
  MaxFilterPlane(q.data(), 9, 7, 0);
}

std::vector<uint32_t> Flat(int w, int h, uint32_t c) { return std::vector<uint32_t>(size_t(w) * h, c); }

TEST(DetailField, UniformPictureIsZeroAndTinyIsRefused) {
  DetailFieldParams p;
  DetailFieldResult r;
  auto px = Flat(64, 48, 0x808080);
  ASSERT_TRUE(ComputeDetailField(px.data(), 64, 48, p, r));
  EXPECT_EQ(r.width, 64);
  EXPECT_EQ(r.height, 48);
  for (uint8_t v : r.map) ASSERT_EQ(v, 0);
  DetailFieldResult untouched;
  untouched.width = 5;
  EXPECT_FALSE(ComputeDetailField(px.data(), 15, 48, p, untouched));
  EXPECT_FALSE(ComputeDetailField(nullptr, 64, 48, p, untouched));
  EXPECT_EQ(untouched.width, 5);
}

TEST(DetailField, LineAcrossAFlatAreaAndToneWeighting) {
  const int w = 160, h = 120;
  DetailFieldParams p;
  auto line = [&](uint32_t bg, uint32_t fg) {
    auto px = Flat(w, h, bg);
    for (int y = 0; y < h; ++y)
      for (int x = 78; x < 81; ++x) px[size_t(y) * w + x] = fg;
    DetailFieldResult r;
    EXPECT_TRUE(ComputeDetailField(px.data(), w, h, p, r));
    return r.map;
  };
  const auto mid = line(0x707070, 0x202020);
  EXPECT_GT(mid[60 * w + 79], 150);
  EXPECT_EQ(mid[60 * w + 10], 0);  // far from the line
  // The dilation (radius int(7 * 0.35 + 0.5) = 2) widens the line.
  EXPECT_GT(mid[60 * w + 83], 100);
  // Without dilation or gamma the same contrast in the dark ends lower.
  p.dilation = 0.0f;
  p.outputGamma = 1.0f;
  const auto midRaw = line(0x707070, 0x202020);
  const auto darkRaw = line(0x080808, 0x000000);
  int mx = 0, dx = 0;
  for (int x = 70; x < 90; ++x) {
    mx = std::max<int>(mx, midRaw[60 * w + x]);
    dx = std::max<int>(dx, darkRaw[60 * w + x]);
  }
  EXPECT_GT(mx, dx);
}

TEST(DetailField, NoiseStaysLowerThanALine) {
  const int w = 128, h = 128;
  std::vector<uint32_t> px(size_t(w) * h);
  uint32_t s = 2463534242u;
  for (auto& v : px) {
    s ^= s << 13; s ^= s >> 17; s ^= s << 5;
    const uint32_t g = 64 + (s & 127);
    v = g << 16 | g << 8 | g;
  }
  DetailFieldParams p;
  DetailFieldResult r;
  ASSERT_TRUE(ComputeDetailField(px.data(), w, h, p, r));
  double mean = 0;
  for (uint8_t v : r.map) mean += v;
  mean /= r.map.size();
  EXPECT_LT(mean, 128.0);
}

TEST(DetailField, RealPhoto) {
  CISImageEx img;
  ASSERT_EQ(img.LoadFile(test::TestDataFile("photos/chelsea.png")), 0u);
  const int w = int(img.m_nWidth), h = int(img.m_nHeight);
  std::vector<uint32_t> px(size_t(w) * h);
  for (size_t i = 0; i < px.size(); ++i) {
    const uint8_t* q = img.GetPixels() + i * 3;
    px[i] = uint32_t(q[0]) << 16 | uint32_t(q[1]) << 8 | q[2] | 0xAB000000u;  // top byte ignored
  }
  DetailFieldParams p;
  DetailFieldResult r;
  ASSERT_TRUE(ComputeDetailField(px.data(), w, h, p, r));
  ASSERT_EQ(r.map.size(), px.size());
  size_t high = 0, low = 0;
  for (uint8_t v : r.map) {
    high += v > 128;
    low += v < 32;
  }
  EXPECT_GT(high, px.size() / 100);
  EXPECT_GT(low, px.size() / 100);
}

}  // namespace
}  // namespace wyl
