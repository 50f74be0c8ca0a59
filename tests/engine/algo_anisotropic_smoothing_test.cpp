// Disc morphology against a direct disc scan, its worked shapes and channel
// selectors; the edge maps of the Edges and Normalized Gradient nodes.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/algo/anisotropic_smoothing.h"
#include "tests/engine/algo_test_images.h"

using wyl::engine::CAnisotropicSmoothing;
using wyl::engine::test::MakeTestPicture;

namespace {

// Direct scan of the disc of half-extents table[d + r], outside pixels ignored.
std::vector<uint8_t> Reference(const std::vector<uint8_t>& src, int w, int h, int r, int byte, int step,
                               bool dilate) {
  std::vector<int> t(2 * r + 1);
  CAnisotropicSmoothing::MakeDiscOffsets(t.data(), r, r);
  std::vector<uint8_t> out = src;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int best = dilate ? 0 : 255;
      for (int d = -r; d <= r; ++d) {
        const int c = x + d;
        if (c < 0 || c >= w) continue;
        for (int k = -t[d + r]; k <= t[d + r]; ++k) {
          const int rr = y + k;
          if (rr < 0 || rr >= h) continue;
          const int v = src[(size_t(rr) * w + c) * step + byte];
          best = dilate ? std::max(best, v) : std::min(best, v);
        }
      }
      out[(size_t(y) * w + x) * step + byte] = static_cast<uint8_t>(best);
    }
  return out;
}

}  // namespace

TEST(AnisotropicSmoothing, DiscOffsets) {
  int t[7];
  CAnisotropicSmoothing::MakeDiscOffsets(t, 3, 3);
  const int want[7] = {2, 3, 3, 3, 3, 3, 2};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(t[i], want[i]) << i;
  int u[3];
  CAnisotropicSmoothing::MakeDiscOffsets(u, 1, 1);
  EXPECT_EQ(u[1], 1);
  EXPECT_EQ(u[0], 1);  // floor(sqrt(0.75) + 0.5)
}

TEST(AnisotropicSmoothing, MorphologyMatchesDirectDiscScan) {
  const int w = 47, h = 31;
  const CAnisotropicSmoothing m;
  for (int step : {1, 3, 4})
    for (int r : {1, 2, 3, 7, 20})
      for (int selector : {1, 2, 3, 9, -4}) {
        const int byte = selector < 0 ? 0 : std::min(selector, 3) - 1;
        if (byte >= step) continue;
        const std::vector<uint8_t> src = MakeTestPicture(w, h, step, r + 100 * step);
        std::vector<uint8_t> a = src, b = src;
        m.DilateDisc(a.data(), w, h, r, selector, step);
        m.ErodeDisc(b.data(), w, h, r, selector, step);
        ASSERT_EQ(a, Reference(src, w, h, r, byte, step, true)) << step << " " << r << " " << selector;
        ASSERT_EQ(b, Reference(src, w, h, r, byte, step, false)) << step << " " << r << " " << selector;
      }
}

TEST(AnisotropicSmoothing, SingleWhitePixelAndWorkedCases) {
  const int w = 9, h = 9;
  std::vector<uint8_t> img(w * h * 4, 0);
  img[(4 * w + 4) * 4] = 255;
  CAnisotropicSmoothing().DilateDisc(img.data(), w, h, 3, 1, 4);
  // The white area is the disc of half-extents 2, 3, 3, 3, 3, 3, 2.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int d = std::abs(x - 4), k = std::abs(y - 4);
      const bool in = d <= 3 && k <= (d == 3 ? 2 : 3);
      ASSERT_EQ(img[(y * w + x) * 4], in ? 255 : 0) << x << "," << y;
      ASSERT_EQ(img[(y * w + x) * 4 + 1], 0);
    }
  // Erosion of an all-white image changes nothing; one black pixel grows the same disc.
  std::vector<uint8_t> white(w * h * 4, 255);
  CAnisotropicSmoothing().ErodeDisc(white.data(), w, h, 3, 1, 4);
  EXPECT_EQ(white, std::vector<uint8_t>(w * h * 4, 255));
  white[(4 * w + 4) * 4] = 0;
  CAnisotropicSmoothing().ErodeDisc(white.data(), w, h, 3, 1, 4);
  EXPECT_EQ(white[(1 * w + 4) * 4], 0);
  EXPECT_EQ(white[(2 * w + 1) * 4], 0);
  EXPECT_EQ(white[(1 * w + 1) * 4], 255);
  // Selector 0 reads the truncated mean and writes all three colour bytes.
  uint8_t line[1];
  const uint8_t px[4] = {10, 20, 31, 7};
  CAnisotropicSmoothing::GetChannelLine(px, 1, 0, 0, 1, line, 0, 4);
  EXPECT_EQ(line[0], 20);
  std::vector<uint8_t> one = {10, 20, 31, 7};
  CAnisotropicSmoothing().DilateDisc(one.data(), 1, 1, 2, 0, 4);
  EXPECT_EQ(one, (std::vector<uint8_t>{20, 20, 20, 7}));
  // A radius of 0 or less changes nothing.
  std::vector<uint8_t> pic = MakeTestPicture(12, 12, 4);
  const std::vector<uint8_t> pic0 = pic;
  CAnisotropicSmoothing().DilateDisc(pic.data(), 12, 12, 0, 1, 4);
  CAnisotropicSmoothing().ErodeDisc(pic.data(), 12, 12, -2, 1, 4);
  EXPECT_EQ(pic, pic0);
}

TEST(AnisotropicSmoothing, EdgeMapsAreGreyAndFollowTheEdge) {
  const int w = 40, h = 24;
  std::vector<uint8_t> img(w * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &img[(y * w + x) * 4];
      p[0] = p[1] = p[2] = x < w / 2 ? 20 : 230;
      p[3] = static_cast<uint8_t>(x + y);
    }
  const CAnisotropicSmoothing m;
  std::vector<uint8_t> g = img;
  m.GradientNormImage(g.data(), w, h, 0.5f, 1.0f, 0.0f, 100.0f);
  auto at = [&](const std::vector<uint8_t>& v, int x, int y) { return &v[(y * w + x) * 4]; };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      ASSERT_EQ(at(g, x, y)[0], at(g, x, y)[1]);
      ASSERT_EQ(at(g, x, y)[1], at(g, x, y)[2]);
      ASSERT_EQ(at(g, x, y)[3], at(img, x, y)[3]);
    }
  // Flat areas have (almost) no gradient: white after the inversion; the edge is dark.
  EXPECT_GE(at(g, 3, 12)[0], 250);
  EXPECT_GE(at(g, 36, 12)[0], 250);
  EXPECT_LT(at(g, 19, 12)[0], 128);
  EXPECT_LT(at(g, 20, 12)[0], 128);
  // Clipping at 50 % of the range saturates the edge to black over a wider band.
  std::vector<uint8_t> c = img;
  m.GradientNormImage(c.data(), w, h, 0.5f, 1.0f, 0.0f, 50.0f);
  EXPECT_EQ(at(c, 20, 12)[0], 0);
  EXPECT_LE(at(c, 17, 12)[0], at(g, 17, 12)[0]);

  std::vector<uint8_t> o = img;
  m.GradientOutline(o.data(), w, h, 1.0f, 20.0f);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      ASSERT_EQ(at(o, x, y)[0], at(o, x, y)[2]);
      ASSERT_EQ(at(o, x, y)[3], at(img, x, y)[3]);
    }
  EXPECT_NE(at(o, 20, 12)[0], at(o, 3, 12)[0]);
  EXPECT_EQ(at(o, 3, 12)[0], at(o, 36, 12)[0]);
}
