// The 360 conversions: where the faces of a cross look in the panorama
// (longitude 0 at x = 0 is the front face), the bicubic sampling and its
// clamped edges, the filled empty cells, the face-size rules, the seam repair
// and the round trip.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "imaging/is_image_ex.h"
#include "painting/cube_map_projection.h"

namespace wyl {
namespace {

using Plane = CCubeMapProjection::Plane;

struct Rgb {
  int r, g, b;
};

void Make(CISImageEx& im, int w, int h, const std::function<Rgb(int x, int y)>& colour) {
  EXPECT_EQ(im.Create(uint32_t(w), uint32_t(h), 24), 0u);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Rgb c = colour(x, y);
      uint8_t* p = im.GetPixels() + (size_t(y) * w + x) * 3;
      p[0] = uint8_t(c.r), p[1] = uint8_t(c.g), p[2] = uint8_t(c.b);
    }
}

Rgb At(const CISImageEx& im, int x, int y) {
  const uint8_t* p = im.GetPixels() + (size_t(y) * im.m_nWidth + x) * 3;
  return {p[0], p[1], p[2]};
}

bool Near(Rgb a, Rgb b, int tol) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

// A panorama of W x W/2 in regions: the front (longitude near 0, at both
// ends of the rows) red, the back (the middle columns) blue, the right
// quarter green, the left quarter grey; the zenith cap yellow, the nadir cap
// magenta.
void Regions(CISImageEx& im, int W) {
  const int H = W / 2;
  Make(im, W, H, [=](int x, int y) -> Rgb {
    if (y < H / 8) return {230, 230, 30};
    if (y >= H - H / 8) return {220, 40, 220};
    if (x < W / 8 || x >= W - W / 8) return {220, 30, 30};
    if (x < 3 * W / 8) return {30, 200, 30};
    if (x < 5 * W / 8) return {30, 30, 220};
    return {128, 128, 128};
  });
}

TEST(CubeMapProjection, FacesLookWhereTheirLongitudeLies) {
  CISImageEx im;
  Regions(im, 512);
  ASSERT_TRUE(CCubeMapProjection().EquirectToCubeCross(im, 65));  // odd: 64-pixel faces
  ASSERT_EQ(im.m_nWidth, 256u);
  ASSERT_EQ(im.m_nHeight, 192u);
  const int F = 64, c = F / 2;
  struct Case {
    const char* face;
    int col, row;
    Rgb want;
  } cases[] = {
      {"front", 1, 1, {220, 30, 30}}, {"right", 2, 1, {30, 200, 30}},  {"back", 3, 1, {30, 30, 220}},
      {"left", 0, 1, {128, 128, 128}}, {"top", 1, 0, {230, 230, 30}}, {"bottom", 1, 2, {220, 40, 220}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.face);
    EXPECT_TRUE(Near(At(im, k.col * F + c, k.row * F + c), k.want, 4));
  }
  // The empty cells are filled from the face edges: nothing is left black.
  for (int cell : {0, 2, 3}) {
    for (int row : {0, 2}) {
      SCOPED_TRACE(cell * 10 + row);
      int black = 0;
      for (int y = row * F; y < (row + 1) * F; ++y)
        for (int x = cell * F; x < (cell + 1) * F; ++x) {
          const Rgb p = At(im, x, y);
          black += p.r + p.g + p.b == 0;
        }
      EXPECT_EQ(black, 0);
    }
  }
  // The fan of the top-left cell repeats the top face's left column.
  EXPECT_TRUE(Near(At(im, F - 1, F - 1), At(im, F, F - 1), 0));
}

TEST(CubeMapProjection, BackToAPanoramaPutsTheFrontAtXZero) {
  CISImageEx im;
  Regions(im, 512);
  CCubeMapProjection p;
  ASSERT_TRUE(p.EquirectToCubeCross(im, 128));
  ASSERT_TRUE(p.CubeCrossToEquirect(im, 400, false));
  ASSERT_EQ(im.m_nWidth, 400u);
  ASSERT_EQ(im.m_nHeight, 200u);
  EXPECT_TRUE(Near(At(im, 2, 100), {220, 30, 30}, 12));
  EXPECT_TRUE(Near(At(im, 397, 100), {220, 30, 30}, 12));
  EXPECT_TRUE(Near(At(im, 200, 100), {30, 30, 220}, 12));
  EXPECT_TRUE(Near(At(im, 100, 100), {30, 200, 30}, 12));
  EXPECT_TRUE(Near(At(im, 300, 100), {128, 128, 128}, 12));
  EXPECT_TRUE(Near(At(im, 150, 3), {230, 230, 30}, 12));
  EXPECT_TRUE(Near(At(im, 150, 197), {220, 40, 220}, 12));
}

TEST(CubeMapProjection, ASmoothPanoramaSurvivesTheRoundTrip) {
  // Latitude bands that change slowly (a sky gradient), away from the poles.
  const int W = 512;
  CISImageEx src;
  Make(src, W, W / 2, [](int, int y) -> Rgb { return {40 + y / 2, 90, 200 - y / 2}; });
  CISImageEx im;
  ASSERT_EQ(im.Copy(src), 0u);
  CCubeMapProjection p;
  ASSERT_TRUE(p.EquirectToCubeCross(im, 256));
  ASSERT_TRUE(p.CubeCrossToEquirect(im, W, true));
  double err = 0;
  int n = 0;
  for (int y = W / 8; y < W / 2 - W / 8; y += 3)
    for (int x = 0; x < W; x += 5) {
      const Rgb a = At(src, x, y), b = At(im, x, y);
      err += std::abs(a.r - b.r) + std::abs(a.b - b.b);
      ++n;
    }
  EXPECT_LT(err / n, 4.0);
}

TEST(CubeMapProjection, SamplingIsExactOnPixelsAndClampedAtTheEdges) {
  CISImageEx src;
  Make(src, 4, 4, [](int x, int y) -> Rgb { return {x == 3 ? 200 : 0, 10 * y, 7}; });
  CISImageEx dst;
  Make(dst, 2, 2, [](int, int) -> Rgb { return {1, 1, 1}; });
  const Plane s{src.GetPixels(), 4, 4}, d{dst.GetPixels(), 2, 2};
  CCubeMapProjection::SampleBicubic(s, 2, 1, d, 0, 0);
  EXPECT_TRUE(Near(At(dst, 0, 0), {0, 10, 7}, 0));
  // u = W reads the last column, never the first (no wrap at the seam).
  CCubeMapProjection::SampleBicubic(s, 4, 2, d, 1, 0);
  EXPECT_TRUE(Near(At(dst, 1, 0), {200, 20, 7}, 0));
  // The destination pixel is clamped into the picture.
  CCubeMapProjection::SampleBicubic(s, 0, 3, d, 9, -4);
  EXPECT_TRUE(Near(At(dst, 1, 0), {0, 30, 7}, 0));
  // A constant picture stays constant between pixels.
  CISImageEx flat;
  Make(flat, 8, 8, [](int, int) -> Rgb { return {90, 91, 92}; });
  CCubeMapProjection::SampleBicubic({flat.GetPixels(), 8, 8}, 3.37, 5.81, d, 0, 1);
  EXPECT_TRUE(Near(At(dst, 0, 1), {90, 91, 92}, 0));
}

TEST(CubeMapProjection, RepairCopiesTheInnerLinesOverTheEdges) {
  CISImageEx face;
  Make(face, 4, 3, [](int x, int y) -> Rgb { return {x, y, 10 * x + y}; });
  CCubeMapProjection::RepairFaceEdges({face.GetPixels(), 4, 3}, true, false, false, true);
  EXPECT_TRUE(Near(At(face, 1, 0), {1, 1, 11}, 0));   // top row from row 1
  EXPECT_TRUE(Near(At(face, 1, 2), {1, 2, 12}, 0));   // bottom untouched
  EXPECT_TRUE(Near(At(face, 3, 2), {2, 2, 22}, 0));   // right column from column 2
  EXPECT_TRUE(Near(At(face, 0, 2), {0, 2, 2}, 0));    // left untouched
}

TEST(CubeMapProjection, OddSizesAndRefusals) {
  // A cross whose sides are no multiple of 4 and 3: the faces are truncated.
  CISImageEx cross;
  Make(cross, 130, 98, [](int x, int y) -> Rgb { return {x % 256, y % 256, 50}; });
  CCubeMapProjection p;
  ASSERT_TRUE(p.CubeCrossToEquirect(cross, 201, false));
  EXPECT_EQ(cross.m_nWidth, 201u);
  EXPECT_EQ(cross.m_nHeight, 100u);
  // Refused: no picture, too small a face or output, not 24-bit; the image stays.
  CISImageEx none;
  EXPECT_FALSE(p.EquirectToCubeCross(none, 64));
  CISImageEx small;
  Make(small, 8, 4, [](int, int) -> Rgb { return {1, 2, 3}; });
  EXPECT_FALSE(p.EquirectToCubeCross(small, 1));
  EXPECT_FALSE(p.CubeCrossToEquirect(small, 1, false));
  EXPECT_EQ(small.m_nWidth, 8u);
  CISImageEx tiny;
  Make(tiny, 3, 2, [](int, int) -> Rgb { return {1, 2, 3}; });  // no face fits
  EXPECT_FALSE(p.CubeCrossToEquirect(tiny, 100, false));
  EXPECT_EQ(tiny.m_nWidth, 3u);
  CISImageEx grey;
  ASSERT_EQ(grey.Create(16, 8, 8), 0u);
  EXPECT_FALSE(p.EquirectToCubeCross(grey, 4));
  EXPECT_EQ(grey.m_nBits, 8u);
}

}  // namespace
}  // namespace wyl
