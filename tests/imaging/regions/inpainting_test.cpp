// Exemplar inpainting: untouched images, single-pixel holes, the search
// rectangle, the border front, ties, the stop flag and flat holes.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "imaging/inpainting.h"

namespace wyl {
namespace {

// A texture of period 4 in both directions, alpha 255.
std::vector<uint8_t> Texture(int w, int h) {
  std::vector<uint8_t> v(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &v[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = static_cast<uint8_t>((x % 4) * 60);
      p[1] = static_cast<uint8_t>((y % 4) * 50);
      p[2] = static_cast<uint8_t>(((x + y) % 4) * 40);
      p[3] = 255;
    }
  return v;
}

TEST(Inpainting, NothingToFillChangesNothing) {
  auto img = Texture(12, 10);
  img[3] = 190;  // at the threshold: known
  auto before = img;
  CInpainting in;
  in.Init(img.data(), 12, 10, Rect());
  std::vector<int64_t> calls;
  InpaintingCallbacks cb;
  cb.setProgressRange = [&](int64_t lo, int64_t hi) { calls.insert(calls.end(), {lo, hi}); };
  cb.setProgressPos = [&](int64_t p) { calls.push_back(p); };
  EXPECT_TRUE(in.Run(cb));
  EXPECT_EQ(img, before);
  EXPECT_EQ(calls, (std::vector<int64_t>{0, 0, 0, 0}));
}

TEST(Inpainting, SinglePixelHoleTakesTheBestMatchingPatch) {
  const int w = 16, h = 16;
  auto img = Texture(w, h);
  auto truth = img;
  uint8_t* hole = &img[(7 * w + 9) * 4];
  hole[0] = hole[1] = hole[2] = 0;
  hole[3] = 0;
  CInpainting in;
  in.Init(img.data(), w, h, Rect());
  int redraws = 0;
  InpaintingCallbacks cb;
  cb.redraw = [&] { ++redraws; };
  in.Run(cb);
  EXPECT_EQ(redraws, 1);
  EXPECT_EQ(img, truth) << "the periodic texture has exact matches";
}

TEST(Inpainting, SearchRectangleIsNormalised) {
  auto img = Texture(20, 10);
  struct Case {
    Rect in, out;
  } cases[] = {
      {Rect(), Rect(0, 0, 20, 10)},                    // empty: the whole image
      {Rect(2, 10, 8, 4), Rect(2, 0, 8, 6)},           // rows from the other end
      {Rect(8, 4, 2, 10), Rect(2, 0, 8, 6)},           // inverted
      {Rect(-5, 30, 50, -2), Rect(0, 0, 20, 10)},      // clamped
  };
  for (const Case& c : cases) {
    CInpainting in;
    in.Init(img.data(), 20, 10, c.in);
    EXPECT_EQ(in.GetSearchRect(), c.out);
  }
}

TEST(Inpainting, BorderPixelsAreOnTheFrontFromTheStart) {
  auto img = Texture(10, 10);
  for (int x = 0; x < 10; ++x) img[x * 4 + 3] = 0;  // the whole first row unknown
  for (int x = 3; x < 6; ++x) img[(10 + x) * 4 + 3] = 0;
  CInpainting in;
  in.Init(img.data(), 10, 10, Rect());
  in.ComputeGrey();
  in.InitMask();
  EXPECT_EQ(in.CountUnknown(), 13);
  in.Run();
  for (size_t i = 3; i < img.size(); i += 4) ASSERT_EQ(img[i], 255);
}

TEST(Inpainting, EqualSumsTakeTheFirstSourceInScanOrder) {
  // Every source patch matches a hole in a flat image equally: the first
  // source centre (1, 1) is used.
  std::vector<uint8_t> img(8 * 8 * 4, 100);
  for (size_t i = 3; i < img.size(); i += 4) img[i] = 255;
  img[(5 * 8 + 5) * 4 + 3] = 0;
  CInpainting in;
  in.Init(img.data(), 8, 8, Rect());
  in.ComputeGrey();
  in.InitMask();
  in.BuildSourceMap();
  int sx = -1, sy = -1;
  in.FindBestPatch(5, 5, sx, sy);
  EXPECT_EQ(sx, 1);
  EXPECT_EQ(sy, 1);
}

TEST(Inpainting, FlatHoleIsFilledInsteadOfLoopingForever) {
  // Every data term of a hole in a flat area is 0, so no front pixel has a
  // positive priority.
  const int w = 30, h = 24;
  std::vector<uint8_t> img(w * h * 4);
  for (size_t i = 0; i < img.size(); i += 4) {
    img[i] = 40;
    img[i + 1] = 90;
    img[i + 2] = 160;
    img[i + 3] = 255;
  }
  for (int y = 8; y < 16; ++y)
    for (int x = 10; x < 20; ++x) {
      uint8_t* p = &img[(y * w + x) * 4];
      p[0] = p[1] = p[2] = 0;
      p[3] = 10;
    }
  CInpainting in;
  in.Init(img.data(), w, h, Rect());
  EXPECT_TRUE(in.Run());
  for (size_t i = 0; i < img.size(); i += 4) {
    ASSERT_EQ(img[i], 40);
    ASSERT_EQ(img[i + 1], 90);
    ASSERT_EQ(img[i + 2], 160);
    ASSERT_EQ(img[i + 3], 255);
  }
}

TEST(Inpainting, StopFlagSetDuringTheRunEndsIt) {
  const int w = 24, h = 24;
  auto img = Texture(w, h);
  for (int y = 6; y < 18; ++y)
    for (int x = 6; x < 18; ++x) img[(y * w + x) * 4 + 3] = 0;
  std::atomic<int> stop{0};
  CInpainting in;
  in.Init(img.data(), w, h, Rect());
  in.SetStopFlag(&stop);
  int patches = 0;
  InpaintingCallbacks cb;
  cb.pumpMessages = [&] {
    if (patches == 3) stop = 1;  // a message handler presses Stop
  };
  cb.redraw = [&] { ++patches; };
  in.Run(cb);
  EXPECT_EQ(patches, 4) << "the patch under way when Stop came is finished";
  int left = 0;
  for (size_t i = 3; i < img.size(); i += 4) left += img[i] < 190;
  EXPECT_GT(left, 0);
}

}  // namespace
}  // namespace wyl
