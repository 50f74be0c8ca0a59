// Photo CD packs: the base image's Photo YCC samples become RGB with the
// format's published constants (luma 1.3584, chroma 2.2179 and 1.8215 about
// 156 and 137, green from 0.194 and 0.509 of the two), and the pack's
// orientation turns the picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "imglib/codecs.h"
#include "imglib/errors.h"
#include "imglib/io.h"

namespace wyl::img {
namespace {

constexpr size_t kSector = 2048, kBase = 96 * kSector, kW = 768, kH = 512;

// A pack whose base image holds luma y everywhere and chroma c1, c2, except
// the top-left 2 x 2 block, whose luma is y2.
std::vector<uint8_t> Pack(uint8_t y, uint8_t c1, uint8_t c2, uint8_t y2, uint8_t orientation) {
  std::vector<uint8_t> b(kBase + kW * kH * 3 / 2, 0);
  std::memcpy(b.data() + kSector, "PCD_IPI", 7);
  b[0x0E02] = orientation;
  for (size_t pair = 0; pair < kH / 2; ++pair) {
    uint8_t* rows = b.data() + kBase + pair * kW * 3;
    std::memset(rows, y, 2 * kW);
    std::memset(rows + 2 * kW, c1, kW / 2);
    std::memset(rows + 2 * kW + kW / 2, c2, kW / 2);
  }
  uint8_t* first = b.data() + kBase;
  first[0] = first[1] = first[kW] = first[kW + 1] = y2;
  return b;
}

uint8_t Expect(double v) { return uint8_t(std::clamp(v + 0.5, 0.0, 255.0)); }

TEST(PhotoCD, YccToRgbUsesThePublishedConstants) {
  const uint8_t Y = 120, C1 = 180, C2 = 110;
  auto file = Pack(Y, C1, C2, Y, 0);
  auto src = OpenMemorySource(file.data(), file.size());
  uint32_t w = 0, h = 0;
  uint8_t* px = ReadPCD(*src, w, h, 3);
  ASSERT_NE(px, nullptr);
  ASSERT_EQ(w, kW);
  ASSERT_EQ(h, kH);
  const double L = 1.3584 * Y, c1 = 2.2179 * (C1 - 156.0), c2 = 1.8215 * (C2 - 137.0);
  const uint8_t* p = px + (100 * kW + 300) * 3;
  EXPECT_EQ(p[0], Expect(L + c2));
  EXPECT_EQ(p[1], Expect(L - 0.194 * c1 - 0.509 * c2));
  EXPECT_EQ(p[2], Expect(L + c1));
  FreeBlock(px);
  // Neutral chroma is grey.
  file = Pack(100, 156, 137, 100, 0);
  src = OpenMemorySource(file.data(), file.size());
  px = ReadPCD(*src, w, h, 3);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(px[0], Expect(135.84));
  EXPECT_EQ(px[0], px[1]);
  EXPECT_EQ(px[1], px[2]);
  FreeBlock(px);
}

TEST(PhotoCD, OrientationTurnsThePicture) {
  // The bright block lies at the stored top left; orientation 2 shows the
  // pack upside down, orientation 1 a quarter turn.
  auto file = Pack(10, 156, 137, 200, 2);
  auto src = OpenMemorySource(file.data(), file.size());
  uint32_t w = 0, h = 0;
  uint8_t* px = ReadPCD(*src, w, h, 3);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(w, kW);
  EXPECT_EQ(px[((kH - 1) * kW + kW - 1) * 3], Expect(1.3584 * 200));
  EXPECT_EQ(px[0], Expect(1.3584 * 10));
  FreeBlock(px);
  file = Pack(10, 156, 137, 200, 1);
  src = OpenMemorySource(file.data(), file.size());
  px = ReadPCD(*src, w, h, 3);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(w, kH);
  EXPECT_EQ(h, kW);
  int bright = 0;
  for (size_t corner : {size_t(0), size_t(w - 1), size_t(h - 1) * w, size_t(h - 1) * w + w - 1})
    bright += px[corner * 3] > 200;
  EXPECT_EQ(bright, 1);
  FreeBlock(px);
}

}  // namespace
}  // namespace wyl::img
