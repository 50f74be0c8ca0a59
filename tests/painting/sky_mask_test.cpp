// Sky detection: the box downscale, the flat-area mask and the sky grown from
// the top edge, on small fixtures for each rule and on a real photograph.
#include <gtest/gtest.h>

#include <vector>

#include "imaging/is_image_ex.h"
#include "painting/sky_mask.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

std::vector<uint8_t> Picture(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> p(size_t(w) * h * 3);
  for (size_t i = 0; i < p.size(); i += 3) {
    p[i] = r;
    p[i + 1] = g;
    p[i + 2] = b;
  }
  return p;
}
void Paint(std::vector<uint8_t>& p, int w, int x0, int y0, int x1, int y1, uint8_t r, uint8_t g,
           uint8_t b) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      uint8_t* q = &p[(size_t(y) * w + x) * 3];
      q[0] = r; q[1] = g; q[2] = b;
    }
}

TEST(SkyMask, DownscaleAveragesBoxes) {
  // 4 x 2 picture to 2 x 1: each cell averages a 2 x 2 box; red at byte 2
  // reads the picture as blue-green-red.
  std::vector<uint8_t> p = Picture(4, 2, 0, 0, 0);
  Paint(p, 4, 0, 0, 1, 1, 255, 255, 255);
  std::vector<uint8_t> lum;
  DownscaleRgbForSky(p.data(), 4, 2, 3, 0, 2, 1, lum);
  ASSERT_EQ(lum.size(), 2u);
  EXPECT_EQ(lum[0], 255 / 4);  // (255*256 >> 8) = 255, one of four
  EXPECT_EQ(lum[1], 0);
  std::vector<uint8_t> red = Picture(2, 2, 200, 0, 0);
  DownscaleRgbForSky(red.data(), 2, 2, 3, 0, 1, 1, lum);
  EXPECT_EQ(lum[0], (200 * 77) >> 8);
  DownscaleRgbForSky(red.data(), 2, 2, 3, 2, 1, 1, lum);
  EXPECT_EQ(lum[0], (200 * 28) >> 8);
  // Enlarging: every cell still gets a box of one pixel.
  DownscaleRgbForSky(red.data(), 2, 2, 3, 0, 5, 3, lum);
  EXPECT_EQ(lum[14], (200 * 77) >> 8);
  DownscaleRgbForSky(nullptr, 2, 2, 3, 0, 5, 3, lum);
  EXPECT_EQ(lum.size(), 15u);
  EXPECT_EQ(lum[0], 0);
}

TEST(SkyMask, FlatAreaMask) {
  const int w = 12, h = 10;
  std::vector<uint8_t> lum(w * h, 100);
  for (int y = 0; y < h; ++y)
    for (int x = 6; x < w; ++x) lum[y * w + x] = 200;  // a hard edge at x = 6
  std::vector<uint8_t> flat;
  DetectSkyMask(lum.data(), w, h, 10, 0, flat);
  EXPECT_EQ(flat[5 * w + 5], 0);
  EXPECT_EQ(flat[5 * w + 6], 0);
  EXPECT_EQ(flat[5 * w + 2], 255);
  EXPECT_EQ(flat[0 * w + 6], 255);  // the border has gradient 0
  DetectSkyMask(lum.data(), w, h, 0, 0, flat);
  for (uint8_t v : flat) ASSERT_EQ(v, 0);
  DetectSkyMask(lum.data(), w, h, 10, 2, flat);
  EXPECT_EQ(flat[5 * w + 3], 0);  // the blur spreads the edge
  DetectSkyMask(lum.data(), 2, h, 10, 0, flat);
  for (uint8_t v : flat) ASSERT_EQ(v, 255);  // too small: all flat
}

TEST(SkyMask, GrowsFromTheTopThroughCloseColours) {
  const int w = 48, h = 32, mw = 24, mh = 16;
  auto p = Picture(w, h, 60, 110, 220);
  std::vector<uint8_t> sky;
  EXPECT_EQ(RefineSkyMask(p.data(), w, h, 3, 0, nullptr, mw, mh, 40, 0, sky, 1, 1, 46, 10), 100);
  for (uint8_t v : sky) ASSERT_EQ(v, 255);

  // Green ground below row 20 and a white cloud in the sky.
  Paint(p, w, 0, 20, w, h, 40, 140, 30);
  Paint(p, w, 10, 6, 20, 12, 235, 235, 240);
  EXPECT_EQ(RefineSkyMask(p.data(), w, h, 3, 0, nullptr, mw, mh, 40, 0, sky, 1, 1, 46, 10),
            100 * (mw * 10) / (mw * mh));
  EXPECT_EQ(sky[4 * mw + 7], 255);  // the cloud joins with the grey exception
  EXPECT_EQ(sky[12 * mw + 3], 0);
  EXPECT_EQ(RefineSkyMask(p.data(), w, h, 3, 0, nullptr, mw, mh, 40, 0, sky, 0, 0, 46, 10),
            100 * (mw * 10 - 5 * 3) / (mw * mh));
  EXPECT_EQ(sky[4 * mw + 7], 0);  // without it the cloud stays out

  // Feathering softens the edge but not the share.
  const int share = RefineSkyMask(p.data(), w, h, 3, 0, nullptr, mw, mh, 40, 2, sky, 1, 1, 46, 10);
  EXPECT_EQ(share, 100 * (mw * 10) / (mw * mh));
  EXPECT_GT(sky[9 * mw + 3], 0);
  EXPECT_LT(sky[9 * mw + 3], 255);
  EXPECT_GT(sky[10 * mw + 3], 0);
}

TEST(SkyMask, TopRowSeedsWhateverTheirColourAndNoSamplesNoSky) {
  const int w = 20, h = 20;
  auto p = Picture(w, h, 60, 110, 220);
  Paint(p, w, 0, 0, 3, 1, 255, 0, 0);  // a red corner on the top row
  std::vector<uint8_t> sky;
  RefineSkyMask(p.data(), w, h, 3, 0, nullptr, w, h, 60, 0, sky, 0, 0, 46, 10);
  EXPECT_EQ(sky[0], 255);
  EXPECT_EQ(sky[1 * w + 0], 255);  // below it the blue matches

  std::vector<uint8_t> flat(w * h, 255);
  for (int y = 0; y < h / 12 + 1; ++y)
    for (int x = 0; x < w; ++x) flat[y * w + x] = 0;
  EXPECT_EQ(RefineSkyMask(p.data(), w, h, 3, 0, flat.data(), w, h, 20, 0, sky, 1, 1, 46, 10), 0);
  for (uint8_t v : sky) ASSERT_EQ(v, 0);
  EXPECT_EQ(RefineSkyMask(p.data(), w, h, 3, 0, nullptr, 3, 3, 20, 0, sky, 1, 1, 46, 10), 0);
  EXPECT_EQ(RefineSkyMask(nullptr, w, h, 3, 0, nullptr, w, h, 20, 0, sky, 1, 1, 46, 10), 0);
}

TEST(SkyMask, RealPhotoGrowsFromItsSky) {
  CISImageEx img;
  ASSERT_EQ(img.LoadFile(test::TestDataFile("photos/rocket.jpg")), 0u);
  ASSERT_EQ(img.m_nBits, 24u);
  const int W = int(img.m_nWidth), H = int(img.m_nHeight);
  const int mw = 128, mh = std::max(4, 128 * H / W);
  std::vector<uint8_t> lum, flat, sky;
  DownscaleRgbForSky(img.GetPixels(), W, H, 3, 0, mw, mh, lum);
  DetectSkyMask(lum.data(), mw, mh, 12, 1, flat);
  const int share = RefineSkyMask(img.GetPixels(), W, H, 3, 0, flat.data(), mw, mh, 95, 3, sky,
                                  1, 1, 46, 10);
  EXPECT_GE(share, 0);
  EXPECT_LE(share, 100);
  // Every sky cell before feathering was flat; after 3 passes the mask can
  // only spread 3 cells, so the bottom row far from the top stays mostly clear.
  int bottom = 0;
  for (int x = 0; x < mw; ++x) bottom += sky[size_t(mh - 1) * mw + x] > 128;
  EXPECT_LT(bottom, mw);
}

}  // namespace
}  // namespace wyl
