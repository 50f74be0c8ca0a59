// The built-in pencil outline: the compass response, the pencil value and
// both variants on small fixtures.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <vector>

#include "imaging/is_image_ex.h"
#include "painting/pencil_outline.h"

namespace wyl {
namespace {

void MakeImage(CISImageEx& img, int w, int h, const std::function<uint8_t(int, int)>& grey) {
  ASSERT_EQ(img.CreateFromSize(w, h, 24), 0u);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) std::memset(img.GetPixels() + (static_cast<size_t>(y) * w + x) * 3, grey(x, y), 3);
}

TEST(PencilOutline, CompassResponseOfFlatRampAndDarkCentre) {
  const uint8_t flat[9] = {90, 90, 90, 90, 90, 90, 90, 90, 90};
  EXPECT_EQ(CompassLineResponse(flat), 0);
  // Columns rising by 10 to the right: 6 b = 60, doubled.
  const uint8_t ramp[9] = {90, 90, 90, 100, 100, 100, 110, 110, 110};
  EXPECT_EQ(CompassLineResponse(ramp), 120);
  // A centre darker by 10 than all neighbours adds 2 x 10 to every mask.
  const uint8_t pit[9] = {100, 100, 100, 100, 90, 100, 100, 100, 100};
  EXPECT_EQ(CompassLineResponse(pit), 40);
  const uint8_t hard[9] = {0, 0, 0, 0, 0, 0, 255, 255, 255};
  EXPECT_EQ(CompassLineResponse(hard), 255);
}

TEST(PencilOutline, PencilValueThresholdsAndDarkestByStrength) {
  for (int s = 1; s <= 5; ++s) {
    EXPECT_EQ(PencilValue(53, s), 255) << s;
    EXPECT_LT(PencilValue(54, s), 255) << s;
  }
  const int darkest[5] = {153, 89, 25, 0, 0};
  for (int s = 1; s <= 5; ++s) {
    EXPECT_EQ(PencilValue(170, s), darkest[s - 1]) << s;
    EXPECT_EQ(PencilValue(255, s), darkest[s - 1]) << s;
  }
}

TEST(PencilOutline, FlatImageKeptExceptStrengthFiveBrightens) {
  for (int s : {0, 1, 3, 5}) {
    CISImageEx img;
    MakeImage(img, 40, 30, [](int, int) { return 100; });
    ApplyBuiltinOutline(img, s, 0);
    for (size_t i = 0; i < 40 * 30 * 3; ++i) ASSERT_EQ(img.GetPixels()[i], s == 5 ? 150 : 100) << s;
  }
  CISImageEx bright;
  MakeImage(bright, 20, 20, [](int, int) { return 200; });
  ApplyBuiltinOutline(bright, 5, 0);
  EXPECT_EQ(bright.GetPixels()[0], 255);
}

TEST(PencilOutline, StepDrawsBandCentredOnStepFlatAreasKept) {
  const int W = 80, H = 20;
  CISImageEx img;
  MakeImage(img, W, H, [](int x, int) { return x < 40 ? 40 : 220; });
  ApplyBuiltinOutline(img, 4, 0);
  const uint8_t* p = img.GetPixels() + static_cast<size_t>(10) * W * 3;
  EXPECT_EQ(p[3 * 5], 40);
  EXPECT_EQ(p[3 * 75], 220);
  // Both sides of the step are darkened.
  EXPECT_LT(p[3 * 39], 40);
  EXPECT_LT(p[3 * 41], 220);
}

TEST(PencilOutline, ResolutionKeepsSizeAndMeasuresAtReducedScale) {
  const int W = 120, H = 60;
  CISImageEx img;
  MakeImage(img, W, H, [](int x, int) { return x < 60 ? 30 : 230; });
  ApplyBuiltinOutline(img, 4, 2);
  ASSERT_EQ(img.m_nWidth, static_cast<uint32_t>(W));
  ASSERT_EQ(img.m_nHeight, static_cast<uint32_t>(H));
  const uint8_t* row = img.GetPixels() + static_cast<size_t>(30) * W * 3;
  EXPECT_LT(row[3 * 61], 200);
  EXPECT_NEAR(row[3 * 5], 30, 2);
  EXPECT_NEAR(row[3 * 115], 230, 2);
}

TEST(PencilOutline, PackedVariantCapsChannelsAndClearsTopByte) {
  const int W = 60, H = 16;
  std::vector<uint32_t> px(W * H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) px[y * W + x] = 0xAB000000u | (x < 30 ? 0x203040u : 0xE0D0C0u);
  std::vector<uint32_t> before = px;
  ApplyBuiltinOutlinePacked(px.data(), W, H, 0);
  EXPECT_EQ(px, before);
  ApplyBuiltinOutlinePacked(px.data(), W, H, 5);
  for (uint32_t v : px) ASSERT_EQ(v >> 24, 0u);
  EXPECT_EQ(px[8 * W + 2], 0x203040u);  // no brightening in the packed form
  EXPECT_LT((px[8 * W + 30] >> 16) & 0xFF, 0xE0u);
}

TEST(PencilOutline, StopEndsEarlyLeavingImageAtItsSize) {
  CISImageEx img;
  MakeImage(img, 64, 64, [](int x, int y) { return (x / 8 + y / 8) % 2 ? 30 : 220; });
  std::atomic<int> polls{0};
  ApplyBuiltinOutline(img, 3, 2, [&] { return ++polls > 2; });
  EXPECT_EQ(img.m_nWidth, 64u);
  EXPECT_EQ(img.m_nHeight, 64u);
  EXPECT_EQ(polls.load(), 3);
}

}  // namespace
}  // namespace wyl
