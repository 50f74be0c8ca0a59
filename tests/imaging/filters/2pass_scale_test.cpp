// The two-pass resampler: anchoring at the first sample, truncation against
// rounding, renormalised edges, cancellation, and parallel against serial.

#include "imaging/2pass_scale.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/parallel.h"

namespace wyl {
namespace {

TEST(TwoPassScale, EnlargingAByteRowIsAnchoredAtTheFirstSample) {
  const uint8_t src[2] = {0, 255};
  uint8_t dst[4] = {};
  C2PassScale<CBilinearFilter, CDataBYTE> s;
  ASSERT_EQ(s.Scale(src, 2, 1, dst, 4, 1), dst);
  // Centres 0, 0.5, 1, 1.5: 127.5 truncates; the last renormalises to sample 1.
  EXPECT_EQ(std::vector<uint8_t>(dst, dst + 4), (std::vector<uint8_t>{0, 127, 255, 255}));
}

TEST(TwoPassScale, RgbaRoundsWhereBytesTruncate) {
  RGBA32Pixel src[2] = {{{0, 0, 0, 0}}, {{255, 255, 255, 255}}};
  RGBA32Pixel dst[4];
  C2PassScale<CBilinearFilter, CDataRGBA_UBYTE> s;
  s.Scale(src, 2, 1, dst, 4, 1);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(dst[1].c[k], 128);
  EXPECT_EQ(dst[3].c[0], 255);

  RGB24Pixel src3[2] = {{{0, 0, 0}}, {{255, 255, 255}}};
  RGB24Pixel dst3[4];
  C2PassScale<CBilinearFilter, CDataRGB_UBYTE> s3;
  s3.Scale(src3, 2, 1, dst3, 4, 1);
  EXPECT_EQ(dst3[1].c[2], 127);
}

TEST(TwoPassScale, BoxShrinkAveragesTheWindow) {
  const uint8_t src[4] = {0, 100, 200, 255};
  uint8_t dst[2] = {};
  C2PassScale<CBoxFilter, CDataBYTE> s;
  s.Scale(src, 4, 1, dst, 2, 1);
  EXPECT_EQ(dst[0], 50);
  EXPECT_EQ(dst[1], 185);

  RGBA32Pixel src4[4], dst4[2];
  for (int i = 0; i < 4; ++i) src4[i] = {{src[i], src[i], src[i], src[i]}};
  C2PassScale<CBoxFilter, CDataRGBA_UBYTE> s4;
  s4.Scale(src4, 4, 1, dst4, 2, 1);
  EXPECT_EQ(dst4[0].c[0], 50);
  EXPECT_EQ(dst4[1].c[0], 185);
}

TEST(TwoPassScale, OnePixelFillsAllNine) {
  const uint8_t src[1] = {77};
  uint8_t dst[9] = {};
  C2PassScale<CBilinearFilter, CDataBYTE> s;
  s.Scale(src, 1, 1, dst, 3, 3);
  for (uint8_t v : dst) EXPECT_EQ(v, 77);
}

TEST(TwoPassScale, SameSizeIsAnExactCopyForEveryInstance) {
  const int w = 7, h = 5;
  std::vector<uint8_t> b(w * h);
  std::vector<RGB24Pixel> rgb(w * h);
  std::vector<RGBA32Pixel> rgba(w * h);
  std::vector<uint32_t> cref(w * h);
  for (int i = 0; i < w * h; ++i) {
    b[i] = static_cast<uint8_t>(i * 37);
    rgb[i] = {{static_cast<uint8_t>(i * 3), static_cast<uint8_t>(i * 5), static_cast<uint8_t>(i * 7)}};
    rgba[i] = {{static_cast<uint8_t>(i * 11), static_cast<uint8_t>(i * 13), static_cast<uint8_t>(i * 17),
                static_cast<uint8_t>(i * 19)}};
    cref[i] = 0xAB000000u | static_cast<uint32_t>(i * 0x010203);
  }
  std::vector<uint8_t> b2(w * h);
  C2PassScale<CBilinearFilter, CDataBYTE>().Scale(b.data(), w, h, b2.data(), w, h);
  EXPECT_EQ(b, b2);
  std::vector<RGB24Pixel> rgb2(w * h);
  C2PassScale<CBilinearFilter, CDataRGB_UBYTE>().Scale(rgb.data(), w, h, rgb2.data(), w, h);
  std::vector<RGBA32Pixel> rgba2(w * h), rgba3(w * h);
  C2PassScale<CBilinearFilter, CDataRGBA_UBYTE>().Scale(rgba.data(), w, h, rgba2.data(), w, h);
  C2PassScale<CBoxFilter, CDataRGBA_UBYTE>().Scale(rgba.data(), w, h, rgba3.data(), w, h);
  std::vector<uint32_t> cref2(w * h);
  C2PassScale<CBilinearFilter, CDataCOLORREF>().Scale(cref.data(), w, h, cref2.data(), w, h);
  for (int i = 0; i < w * h; ++i) {
    for (int k = 0; k < 3; ++k) EXPECT_EQ(rgb2[i].c[k], rgb[i].c[k]);
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(rgba2[i].c[k], rgba[i].c[k]);
      EXPECT_EQ(rgba3[i].c[k], rgba[i].c[k]);
    }
    EXPECT_EQ(cref2[i], cref[i] & 0x00FFFFFFu);
  }
}

TEST(TwoPassScale, ColorrefTopByteIsAlwaysZero) {
  std::vector<uint32_t> src = {0xFFFFFFFFu, 0xFF000000u, 0x80123456u, 0xFF00FF00u};
  std::vector<uint32_t> dst(9 * 3);
  C2PassScale<CBilinearFilter, CDataCOLORREF>().Scale(src.data(), 2, 2, dst.data(), 9, 3);
  for (uint32_t v : dst) EXPECT_EQ(v >> 24, 0u);
}

int g_calls = 0;
int CancelAtOnce(uint8_t) {
  ++g_calls;
  return 0;
}
int CancelInSecondPass(uint8_t progress) { return progress < 50 ? 1 : 0; }

TEST(TwoPassScale, CancellationReturnsNullAndLeavesDestinationUntouched) {
  const uint8_t src[4] = {1, 2, 3, 4};
  uint8_t dst[16];
  std::fill(dst, dst + 16, 99);
  g_calls = 0;
  C2PassScale<CBilinearFilter, CDataBYTE> s(&CancelAtOnce);
  EXPECT_EQ(s.Scale(src, 2, 2, dst, 4, 4), nullptr);
  EXPECT_TRUE(s.IsCancelled());
  EXPECT_EQ(g_calls, 1);
  for (uint8_t v : dst) EXPECT_EQ(v, 99);

  // Cancelled in the vertical pass with the height unchanged: the copy stays.
  uint8_t dst2[8];
  C2PassScale<CBilinearFilter, CDataBYTE> s2(&CancelInSecondPass);
  EXPECT_EQ(s2.Scale(src, 2, 2, dst2, 4, 2), nullptr);
  EXPECT_EQ(dst2[0], 1);
  EXPECT_EQ(dst2[4], 3);
}

TEST(TwoPassScale, ImpossibleSizeRaisesBadAlloc) {
  const uint8_t src[1] = {0};
  uint8_t dst[1];
  C2PassScale<CBilinearFilter, CDataBYTE> s;
  // The temporary is newWidth * srcHeight: the destination is never touched.
  EXPECT_THROW(s.Scale(src, 1, 0xFFFFFFFFu, dst, 0xFFFFFFFFu, 1), std::bad_alloc);
}

TEST(TwoPassScale, ParallelAndSerialGiveTheSameBytes) {
  const int w = 123, h = 97;
  std::vector<RGBA32Pixel> src(w * h);
  uint32_t x = 12345;
  for (auto& p : src)
    for (auto& c : p.c) {
      x = x * 1103515245u + 12345u;
      c = static_cast<uint8_t>(x >> 24);
    }
  for (auto [nw, nh] : {std::pair{301, 211}, std::pair{40, 33}, std::pair{123, 500}}) {
    std::vector<RGBA32Pixel> a(nw * nh), b(nw * nh);
    SetParallelThreadLimit(1);
    C2PassScale<CBilinearFilter, CDataRGBA_UBYTE>().Scale(src.data(), w, h, a.data(), nw, nh);
    SetParallelThreadLimit(0);
    C2PassScale<CBilinearFilter, CDataRGBA_UBYTE>().Scale(src.data(), w, h, b.data(), nw, nh);
    EXPECT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * 4)) << nw << "x" << nh;
    // The serial column walk of a resampler with a callback agrees too.
    std::vector<RGBA32Pixel> c(nw * nh);
    C2PassScale<CBilinearFilter, CDataRGBA_UBYTE>([](uint8_t) { return 1; })
        .Scale(src.data(), w, h, c.data(), nw, nh);
    EXPECT_EQ(0, std::memcmp(a.data(), c.data(), a.size() * 4)) << nw << "x" << nh;
  }
}

TEST(TwoPassScale, EngineArithmeticKeepsTheWorkedExamples) {
  const uint8_t src[4] = {0, 100, 200, 255};
  uint8_t dst[2] = {};
  C2PassScale<CBoxFilter, CDataBYTE, CEngineScaleArithmetic>().Scale(src, 4, 1, dst, 2, 1);
  EXPECT_EQ(dst[0], 50);
  EXPECT_EQ(dst[1], 185);
}

}  // namespace
}  // namespace wyl
