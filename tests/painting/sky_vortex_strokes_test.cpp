// Sky vortex strokes: nothing without sky seeds, strokes confined to the sky,
// the fixed seed and seed 0 as 7, the softening radius, on small fixtures
// and a real photograph.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "imaging/is_image_ex.h"
#include "painting/sky_vortex_strokes.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

SkyVortexParams Defaults() {
  SkyVortexParams p;
  p.m_nSkyStrength = 34; p.m_nSkyBand = 9; p.m_nSkyPalette = 30; p.m_nSkyGold = 7;
  p.m_nSkyLen = 130; p.m_nSkyWidth = 110; p.m_nSkyCoverage = 320; p.m_nSkyHalo = 0;
  p.m_nSkySoften = 2; p.m_nSkyPalMode = 0; p.m_nSkyPalHue = 220; p.m_nSkyFill = 0;
  p.m_nSkyLightBias = 68; p.m_nSkyPaleShare = 28; p.m_nSkyPaleLift = 0;
  return p;
}

struct Scene {
  int w = 160, h = 120, mw = 32, mh = 24;
  std::vector<uint8_t> pic, mask;
  CSwirlField field;
  Scene() : pic(size_t(w) * h * 3), mask(size_t(mw) * mh, 0) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint8_t* p = &pic[(size_t(y) * w + x) * 3];
        p[0] = uint8_t(70 + x / 4); p[1] = 120; p[2] = uint8_t(200 - y / 3);
      }
    for (int y = 0; y < mh / 2; ++y)
      for (int x = 0; x < mw; ++x) mask[y * mw + x] = 255;  // the top half is sky
    SwirlParams sp;
    sp.vortexCount = 3;
    sp.seed = 5;
    field.Build(mw, mh, sp, mask.data(), nullptr, mask.data());
  }
};

TEST(SkyVortexStrokes, NoSkySeedsPaintsNothing) {
  Scene s;
  std::vector<uint8_t> none(s.mask.size(), 100);  // W = 0.39 nowhere above 0.55
  SkyVortexParams p = Defaults();
  p.m_nSkyFill = 100;
  p.m_nSkyHalo = 100;
  auto pic = s.pic;
  PaintSkyVortexStrokes(pic.data(), s.w, s.h, 3, 0, s.field, none.data(), s.mw, s.mh, p, 1);
  EXPECT_EQ(pic, s.pic);
  p.m_nSkyStrength = 0;
  PaintSkyVortexStrokes(pic.data(), s.w, s.h, 3, 0, s.field, s.mask.data(), s.mw, s.mh, p, 1);
  EXPECT_EQ(pic, s.pic);
}

TEST(SkyVortexStrokes, StrokesStayInTheSkyAndRepeat) {
  Scene s;
  SkyVortexParams p = Defaults();
  p.m_nSkySoften = 0;
  auto a = s.pic, b = s.pic, z = s.pic, seven = s.pic;
  PaintSkyVortexStrokes(a.data(), s.w, s.h, 3, 0, s.field, s.mask.data(), s.mw, s.mh, p, 42);
  PaintSkyVortexStrokes(b.data(), s.w, s.h, 3, 0, s.field, s.mask.data(), s.mw, s.mh, p, 42);
  EXPECT_EQ(a, b);
  PaintSkyVortexStrokes(z.data(), s.w, s.h, 3, 0, s.field, s.mask.data(), s.mw, s.mh, p, 0);
  PaintSkyVortexStrokes(seven.data(), s.w, s.h, 3, 0, s.field, s.mask.data(), s.mw, s.mh, p, 7);
  EXPECT_EQ(z, seven);
  size_t top = 0;
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x) {
      const size_t i = (size_t(y) * s.w + x) * 3;
      const bool changed = a[i] != s.pic[i] || a[i + 1] != s.pic[i + 1] || a[i + 2] != s.pic[i + 2];
      if (y >= s.h * 3 / 4) {
        ASSERT_FALSE(changed) << x << "," << y;  // far below the sky
      }
      if (y < s.h / 3) top += changed;
    }
  EXPECT_GT(top, size_t(s.w) * s.h / 3 / 4);
  // The 32-bit form with red at byte 2 paints the same colours.
  std::vector<uint8_t> bgra(size_t(s.w) * s.h * 4);
  for (size_t i = 0; i < size_t(s.w) * s.h; ++i) {
    bgra[i * 4] = s.pic[i * 3 + 2]; bgra[i * 4 + 1] = s.pic[i * 3 + 1];
    bgra[i * 4 + 2] = s.pic[i * 3]; bgra[i * 4 + 3] = 9;
  }
  PaintSkyVortexStrokes(bgra.data(), s.w, s.h, 4, 2, s.field, s.mask.data(), s.mw, s.mh, p, 42);
  for (size_t i = 0; i < size_t(s.w) * s.h; ++i) {
    ASSERT_EQ(bgra[i * 4 + 2], a[i * 3]);
    ASSERT_EQ(bgra[i * 4], a[i * 3 + 2]);
    ASSERT_EQ(bgra[i * 4 + 3], 9);
  }
}

TEST(SkyVortexStrokes, FillSoftenAndRealPhoto) {
  Scene s;
  SkyVortexParams p = Defaults();
  p.m_nSkyStrength = 1;  // almost no stroke paint
  p.m_nSkyFill = 100;
  p.m_nSkySoften = 0;
  auto a = s.pic;
  PaintSkyVortexStrokes(a.data(), s.w, s.h, 3, 0, s.field, s.mask.data(), s.mw, s.mh, p, 3);
  // The flood moves the sky towards one shade: the sky's spread shrinks.
  EXPECT_LT(std::abs(int(a[(10 * s.w + 10) * 3]) - int(a[(10 * s.w + 150) * 3])),
            std::abs(int(s.pic[(10 * s.w + 10) * 3]) - int(s.pic[(10 * s.w + 150) * 3])));

  CISImageEx img;
  ASSERT_EQ(img.LoadFile(test::TestDataFile("photos/rocket.jpg")), 0u);
  const int w = int(img.m_nWidth), h = int(img.m_nHeight);
  std::vector<uint8_t> pic(img.GetPixels(), img.GetPixels() + size_t(w) * h * 3);
  const auto orig = pic;
  std::vector<uint8_t> mask(64 * 64, 0);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 64; ++x) mask[y * 64 + x] = 255;
  CSwirlField f;
  SwirlParams sp;
  sp.vortexCount = 5;
  f.Build(64, 64, sp, mask.data(), nullptr, mask.data());
  PaintSkyVortexStrokes(pic.data(), w, h, 3, 0, f, mask.data(), 64, 64, Defaults(), 11);
  EXPECT_NE(pic, orig);
  EXPECT_EQ(0, memcmp(pic.data() + size_t(w) * (h - 1) * 3, orig.data() + size_t(w) * (h - 1) * 3, size_t(w) * 3));
}

}  // namespace
}  // namespace wyl
