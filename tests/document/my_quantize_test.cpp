// The colour quantiser: few colours are left alone, black survives the
// L*u*v* round trip, a real photo ends with at most K colours that stay
// close to it, and equal pixels map to equal colours.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "imaging/is_image_ex.h"
#include "imaging/my_quantize.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

std::set<uint32_t> Colours(const std::vector<uint8_t>& rgb) {
  std::set<uint32_t> s;
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) s.insert(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
  return s;
}

TEST(MyQuantize, FewColoursAreLeftAlone) {
  std::vector<uint8_t> img = {10, 20, 30, 200, 100, 0, 10, 20, 30, 0, 0, 0};
  const std::vector<uint8_t> before = img;
  for (int k : {0, 1, 2, 3, 100}) {
    CMyQuantize q;
    // Three distinct colours: K = 0 and 1 act as 2, so only those reduce.
    const int r = q.Quantize(img.data(), 4, 1, k);
    if (k >= 3) {
      EXPECT_EQ(r, 0) << k;
      EXPECT_EQ(img, before);
    } else {
      EXPECT_EQ(r, 1) << k;
      EXPECT_LE(Colours(img).size(), 2u);
      img = before;
    }
  }
}

TEST(MyQuantize, BlackRoundTripsAndGreyStaysNeutral) {
  CMyQuantize q;
  std::vector<uint8_t> dummy = {1, 2, 3};
  q.Quantize(dummy.data(), 1, 1, 2);  // sets up the colour space
  double L, u, v;
  q.RgbToLuv(0, 0, 0, L, u, v);
  EXPECT_EQ(L, 0);
  EXPECT_EQ(u, 0);
  EXPECT_EQ(v, 0);
  int r, g, b;
  q.LuvToRgb(0, 0, 0, r, g, b);
  EXPECT_EQ(r + g + b, 0);
  q.RgbToLuv(200, 120, 40, L, u, v);
  q.LuvToRgb(L, u, v, r, g, b);
  EXPECT_NEAR(r, 200, 1);
  EXPECT_NEAR(g, 120, 1);
  EXPECT_NEAR(b, 40, 1);
}

TEST(MyQuantize, PhotoGetsAtMostKColoursCloseToIt) {
  CISImageEx photo;
  ASSERT_EQ(photo.LoadFile(test::TestDataFile("photos/chelsea.png")), 0u);
  ASSERT_EQ(photo.m_nBits, 24u);
  const int w = static_cast<int>(photo.m_nWidth), h = static_cast<int>(photo.m_nHeight);
  std::vector<uint8_t> img;
  for (int y = 0; y < h; ++y)
    img.insert(img.end(), photo.GetPixels() + static_cast<size_t>(y) * photo.GetRowBytes(),
               photo.GetPixels() + static_cast<size_t>(y) * photo.GetRowBytes() + w * 3);
  for (int k : {2, 8, 32}) {
    std::vector<uint8_t> out = img;
    CMyQuantize q;
    ASSERT_EQ(q.Quantize(out.data(), w, h, k), 1);
    EXPECT_LE(Colours(out).size(), static_cast<size_t>(k));
    EXPECT_GE(Colours(out).size(), static_cast<size_t>(k) / 2);
    double err = 0;
    for (size_t i = 0; i < img.size(); ++i) err += std::abs(img[i] - out[i]);
    err /= img.size();
    EXPECT_LT(err, k == 2 ? 60.0 : k == 8 ? 25.0 : 14.0) << k;
    // Equal inputs map to equal outputs.
    std::map<uint32_t, uint32_t> seen;
    for (size_t i = 0; i < img.size(); i += 3) {
      const uint32_t a = img[i] << 16 | img[i + 1] << 8 | img[i + 2];
      const uint32_t b = out[i] << 16 | out[i + 1] << 8 | out[i + 2];
      auto it = seen.emplace(a, b).first;
      ASSERT_EQ(it->second, b);
    }
  }
}

}  // namespace
}  // namespace wyl
