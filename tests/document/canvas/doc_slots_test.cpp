// The image-slot table: refused slot numbers and sizes, freeing, the 2x2
// reduction and the zoom loupe.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "document/wyl_doc.h"
#include "tests/document/doc_test_access.h"
#include "tests/document/stroke_fixture.h"

namespace wyl {
namespace {

TEST(DocSlots, RefusesBadSlotNumbersAndSizes) {
  auto doc = std::make_unique<CWYLDoc>();
  for (int n : {-1, 2560, 100000}) {
    EXPECT_FALSE(doc->Canvas().AllocImageSlot(n, 4, 4)) << n;
    EXPECT_TRUE(doc->Canvas().IsImageSlotEmpty(n));
    doc->Canvas().FreeImageSlot(n);        // no-op
    doc->Canvas().ClearImageSlot(n);       // no-op
    doc->Canvas().DownsampleImageSlot(n, 1110);
    EXPECT_EQ(doc->Canvas().GetImageSlot(n), nullptr);
  }
  EXPECT_FALSE(doc->Canvas().AllocImageSlot(5, 0, 4));
  EXPECT_FALSE(doc->Canvas().AllocImageSlot(5, 4, -1));
  EXPECT_FALSE(doc->Canvas().AllocImageSlot(5, 1 << 20, 1 << 20));
  EXPECT_TRUE(doc->Canvas().IsImageSlotEmpty(5));
  // Stamps from an out-of-range tip slot do nothing.
  ASSERT_TRUE(doc->Canvas().PrepareStrokeSlots(16, 16));
  StampParams p;
  std::vector<int32_t> err(256, 7);
  doc->Canvas().StampBrush({9999, 8, 8, 2, 2, 1, 0}, err.data(), p);
  doc->Canvas().StampBrushTinted({-5, 8, 8, 2, 2, 1, 0}, p);
  EXPECT_EQ(err[0], 7);
  EXPECT_EQ(doc->Canvas().ScoreStrokeFine(4000, 8, 8, 2, 2, 1, 0, 0, err.data(), 1100), 0);
  EXPECT_EQ(doc->Canvas().AnalyzeBrushTip(2560, 0), nullptr);
}

TEST(DocSlots, FreeKeepsSize) {
  auto doc = std::make_unique<CWYLDoc>();
  ASSERT_TRUE(doc->Canvas().AllocImageSlot(7, 12, 5));
  doc->Canvas().FreeImageSlot(7);
  EXPECT_TRUE(doc->Canvas().IsImageSlotEmpty(7));
  EXPECT_EQ(doc->Canvas().GetImageSlot(7)->width, 12);
  EXPECT_EQ(doc->Canvas().GetImageSlot(7)->height, 5);
}

TEST(DocSlots, DownsampleCases) {
  auto doc = std::make_unique<CWYLDoc>();
  ASSERT_TRUE(doc->Canvas().AllocImageSlot(1110, 4, 4));
  uint32_t* s = doc->Canvas().GetImageSlot(1110)->pixels();
  for (int i = 0; i < 16; ++i) s[i] = 0xFF000000u | (i * 10) | ((i * 3) << 8) | ((255 - i) << 16);
  ASSERT_TRUE(doc->Canvas().AllocImageSlot(1000, 2, 2));
  doc->Canvas().DownsampleImageSlot(1000, 1110);
  const uint32_t* d = doc->Canvas().GetImageSlot(1000)->pixels();
  auto avg = [&](int a, int b, int c, int e, int sh) {
    return ((((s[a] >> sh) & 255) + ((s[b] >> sh) & 255) + ((s[c] >> sh) & 255) + ((s[e] >> sh) & 255)) / 4);
  };
  EXPECT_EQ(d[0] & 255, static_cast<uint32_t>(avg(0, 1, 4, 5, 0)));
  EXPECT_EQ((d[3] >> 8) & 255, static_cast<uint32_t>(avg(10, 11, 14, 15, 8)));
  EXPECT_EQ((d[1] >> 16) & 255, static_cast<uint32_t>(avg(2, 3, 6, 7, 16)));
  EXPECT_EQ(d[2] >> 24, 0u);
  // Equal sizes copy byte for byte, alpha included.
  ASSERT_TRUE(doc->Canvas().AllocImageSlot(900, 4, 4));
  doc->Canvas().DownsampleImageSlot(900, 1110);
  EXPECT_EQ(0, memcmp(doc->Canvas().GetImageSlot(900)->pixels(), s, 64));
  // Into a larger slot: unchanged.
  ASSERT_TRUE(doc->Canvas().AllocImageSlot(901, 8, 8));
  doc->Canvas().ClearImageSlot(901);
  doc->Canvas().DownsampleImageSlot(901, 1110);
  EXPECT_EQ(doc->Canvas().GetImageSlot(901)->pixels()[0], 0u);
  // Step 3 averages only the top-left 2x2 of each 3x3 block.
  ASSERT_TRUE(doc->Canvas().AllocImageSlot(902, 6, 6));
  uint32_t* t = doc->Canvas().GetImageSlot(902)->pixels();
  for (int i = 0; i < 36; ++i) t[i] = 200;
  t[2] = t[8] = t[12] = t[13] = t[14] = 0;  // third row and column of block 0
  ASSERT_TRUE(doc->Canvas().AllocImageSlot(903, 2, 2));
  doc->Canvas().DownsampleImageSlot(903, 902);
  EXPECT_EQ(doc->Canvas().GetImageSlot(903)->pixels()[0], 200u);
  // Odd source sides never read outside the source.
  ASSERT_TRUE(doc->Canvas().AllocImageSlot(904, 5, 5));
  doc->Canvas().ClearImageSlot(904);
  ASSERT_TRUE(doc->Canvas().AllocImageSlot(905, 2, 2));
  doc->Canvas().DownsampleImageSlot(905, 904);
  EXPECT_EQ(doc->Canvas().GetImageSlot(905)->pixels()[3], 0u);
}

// The reduction in the order of the rule: block rows top to bottom, a
// running count of written pixels, a stop at the first pixel past the count
// or the destination's end.
std::vector<uint32_t> ReducedInOrder(const uint32_t* sp, int32_t sw, int32_t sh, int32_t dw, int32_t dh,
                                     std::vector<uint32_t> d) {
  const int step = static_cast<int>(static_cast<double>(sw) / dw + 0.5);
  const int64_t limit = static_cast<int64_t>(dw) * dh - 1;
  int64_t written = 0;
  for (int32_t y = 0; y < sh; y += step) {
    const uint32_t* r0 = sp + static_cast<size_t>(y) * sw;
    const uint32_t* r1 = sp + static_cast<size_t>(std::min(y + 1, sh - 1)) * sw;
    int64_t pos = static_cast<int64_t>(y / step) * dw;
    for (int32_t x = 0; x < sw; x += step, ++pos) {
      if (written > limit || pos > limit) return d;
      const int32_t x1 = std::min(x + 1, sw - 1);
      uint32_t out = 0;
      for (int sh8 = 0; sh8 < 24; sh8 += 8)
        out |= ((((r0[x] >> sh8) & 255) + ((r0[x1] >> sh8) & 255) + ((r1[x] >> sh8) & 255) +
                 ((r1[x1] >> sh8) & 255)) / 4) << sh8;
      d[static_cast<size_t>(pos)] = out;
      ++written;
    }
  }
  return d;
}

// Large and odd sides, steps 2 to 4, and sides whose blocks run past the
// destination's rows (the count rule cuts the last rows): the rows laid side
// by side give the reduction of the rule pixel for pixel.
TEST(DocSlots, DownsampleOfLargeAndOddSidesFollowsTheCountRule) {
  struct Case {
    int32_t sw, sh, dw, dh;
  };
  for (const Case c : {Case{1600, 1064, 800, 532}, Case{1601, 1065, 800, 532}, Case{999, 777, 333, 259},
                       Case{1000, 1003, 250, 250}, Case{31, 17, 10, 5}, Case{640, 3, 320, 1}}) {
    auto doc = std::make_unique<CWYLDoc>();
    ASSERT_TRUE(doc->Canvas().AllocImageSlot(1110, c.sw, c.sh));
    ASSERT_TRUE(doc->Canvas().AllocImageSlot(1000, c.dw, c.dh));
    uint32_t* s = doc->Canvas().GetImageSlot(1110)->pixels();
    uint32_t v = 12345;
    for (size_t i = 0; i < static_cast<size_t>(c.sw) * c.sh; ++i) s[i] = v = v * 1103515245u + 12345u;
    uint32_t* d = doc->Canvas().GetImageSlot(1000)->pixels();
    std::fill(d, d + static_cast<size_t>(c.dw) * c.dh, 0xDEADBEEFu);
    const std::vector<uint32_t> want =
        ReducedInOrder(s, c.sw, c.sh, c.dw, c.dh, std::vector<uint32_t>(d, d + static_cast<size_t>(c.dw) * c.dh));
    doc->Canvas().DownsampleImageSlot(1000, 1110);
    EXPECT_TRUE(std::equal(want.begin(), want.end(), d)) << c.sw << "x" << c.sh << " -> " << c.dw << "x" << c.dh;
  }
}

TEST(DocSlots, LoupeOutsideAndTexture) {
  auto doc = std::make_unique<CWYLDoc>();
  ASSERT_TRUE(doc->Canvas().AllocImageSlot(1000, 50, 50));
  ASSERT_TRUE(doc->Canvas().AllocImageSlot(1110, 100, 100));
  test::FillSlot(*doc, 1110, 0x00808080);
  doc->Canvas().UpdateZoomLoupe(1000, 1110, true);
  EXPECT_EQ(doc->Canvas().ZoomLoupe().GetData(), nullptr);  // not paused: nothing
  doc->App().m_bPaused = 1;
  doc->Canvas().SetLoupeX(0);
  doc->Canvas().SetLoupeY(0);
  doc->Canvas().UpdateZoomLoupe(1000, 1110, true);
  const uint8_t* b = doc->Canvas().ZoomLoupe().GetData();
  ASSERT_NE(b, nullptr);
  // Loupe row 0 (memory row 199) column 0 is outside the picture.
  const uint8_t* topLeft = b + 199 * 200 * 4;
  EXPECT_EQ(topLeft[0], 64);
  EXPECT_EQ(topLeft[1], 65);
  EXPECT_EQ(topLeft[2], 66);
  const uint8_t* inside = b + (199 - 150) * 200 * 4 + 150 * 4;
  EXPECT_EQ(inside[0], 0x80);
  // A brighter texel lightens the pixel.
  CISImageEx tex;
  ASSERT_EQ(tex.Create(4, 4, 24), 0u);
  memset(tex.GetPixels(), 200, 4 * 4 * 3);
  DocTestAccess::CanvasTexture(doc->PaintRun()) = &tex;
  DocTestAccess::CanvasLevel(doc->PaintRun()) = 180;
  doc->Canvas().SetLoupeX(0.01);
  doc->Canvas().SetLoupeY(0.01);  // x0 = y0 = -99: remainders -3 outside
  doc->Canvas().UpdateZoomLoupe(1000, 1110, true);
  b = doc->Canvas().ZoomLoupe().GetData();
  inside = b + (199 - 150) * 200 * 4 + 150 * 4;
  EXPECT_EQ(inside[0], 0x80 + 20);
  topLeft = b + 199 * 200 * 4;
  EXPECT_EQ(topLeft[0], 64);  // negative remainders: not textured
}

}  // namespace
}  // namespace wyl
