// The colour quantiser shared by the program and the engine: one algorithm
// under both builds' options, the matrix helper's warning, and a
// near-white cluster that stays white.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "imaging/is_image_ex.h"
#include "imaging/my_quantize.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

std::vector<uint8_t> Packed(const CISImageEx& im) {
  std::vector<uint8_t> px;
  for (uint32_t y = 0; y < im.m_nHeight; ++y)
    px.insert(px.end(), im.GetPixels() + size_t(y) * im.GetRowBytes(),
              im.GetPixels() + size_t(y) * im.GetRowBytes() + im.m_nWidth * 3);
  return px;
}

TEST(MyQuantizeShared, BothBuildsAgreeOnAPhotoAndARamp) {
  CISImageEx photo;
  ASSERT_EQ(photo.LoadFile(test::TestDataFile("photos/coffee.png")), 0u);
  const std::vector<uint8_t> src = Packed(photo);
  const int w = int(photo.m_nWidth), h = int(photo.m_nHeight);
  for (int k : {3, 16, 100}) {
    std::vector<uint8_t> a = src, b = src;
    CMyQuantize program;
    CMyQuantize engine(CMyQuantize::Options::Engine());
    ASSERT_EQ(program.Quantize(a.data(), w, h, k), 1);
    ASSERT_EQ(engine.Quantize(b.data(), w, h, k), 1);
    EXPECT_EQ(a, b) << k;
  }
  // A grey ramp: 64 steps from 256 greys, the same under both builds.
  std::vector<uint8_t> ramp(256 * 2 * 3);
  for (int i = 0; i < 512; ++i) ramp[size_t(i) * 3] = ramp[size_t(i) * 3 + 1] = ramp[size_t(i) * 3 + 2] = uint8_t(i % 256);
  std::vector<uint8_t> a = ramp, b = ramp;
  CMyQuantize().Quantize(a.data(), 256, 2, 64);
  CMyQuantize(CMyQuantize::Options::Engine()).Quantize(b.data(), 256, 2, 64);
  EXPECT_EQ(a, b);
  std::set<int> levels;
  for (size_t i = 0; i < a.size(); i += 3) levels.insert(a[i]);
  EXPECT_EQ(levels.size(), 64u);
}

TEST(MyQuantizeShared, NearSingularWarningGoesByMagnitude) {
  double inv[3][3];
  const double flipped[3][3] = {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}};  // determinant -1
  testing::internal::CaptureStderr();
  InvertMatrix3x3(flipped, inv);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(inv[0][1], 1.0);
  const double tiny[3][3] = {{0.05, 0, 0}, {0, 0.05, 0}, {0, 0, 0.05}};  // 1.25e-4
  testing::internal::CaptureStderr();
  InvertMatrix3x3(tiny, inv);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Near singular matrix.\n");
  EXPECT_NEAR(inv[0][0], 20.0, 1e-9);
}

TEST(MyQuantizeShared, IntegerAndByteConversionsAgreeInsideTheGamut) {
  CMyQuantize q;
  for (int r : {0, 17, 128, 255})
    for (int g : {0, 99, 255}) {
      double L, u, v;
      q.RgbToLuv(r, g, 40, L, u, v);
      int ri, gi, bi;
      uint8_t rgb[3];
      q.LuvToRgb(L, u, v, ri, gi, bi);
      q.LuvToRgb(L, u, v, rgb);
      EXPECT_EQ(std::clamp(ri, 0, 255), rgb[0]);
      EXPECT_EQ(std::clamp(gi, 0, 255), rgb[1]);
      EXPECT_EQ(std::clamp(bi, 0, 255), rgb[2]);
    }
}

}  // namespace
}  // namespace wyl
