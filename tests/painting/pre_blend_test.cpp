// Pre-blend: the triple box blur, the orientation grid, the mask with its
// border band and edge protection, uniform pictures, busy areas, free angles,
// determinism and a real photograph.
#include <gtest/gtest.h>

#include <vector>

#include "imaging/is_image_ex.h"
#include "painting/pre_blend.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

CPreBlendParams Defaults() {
  CPreBlendParams p;
  p.strength = 50; p.length = 30; p.edge = 26; p.cover = 250; p.structure = 6;
  p.busyThreshold = 0; p.freeAngles = 0;
  return p;
}

TEST(PreBlend, TripleBoxBlurAndGrid) {
  std::vector<uint8_t> p(20 * 10, 0);
  p[5 * 20 + 10] = 255;
  auto q = p;
  TripleBoxBlur8(q.data(), 20, 10, 0);
  EXPECT_EQ(q, p);
  TripleBoxBlur8(q.data(), 20, 2, 1);  // a side of 2: nothing
  EXPECT_EQ(q, p);
  TripleBoxBlur8(q.data(), 20, 10, 1);
  EXPECT_GT(q[5 * 20 + 10], 0);
  EXPECT_LT(q[5 * 20 + 10], 255);
  EXPECT_GT(q[5 * 20 + 12], 0);
  // Vertical stripes: the gradient is along x, the angle is vertical (pi/2).
  std::vector<uint8_t> s(64 * 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) s[y * 64 + x] = uint8_t(x * 4);
  std::vector<float> a;
  BuildOrientationGrid(s.data(), 64, 64, 16, 16, 2, a);
  ASSERT_EQ(a.size(), 256u);
  EXPECT_NEAR(a[8 * 16 + 8], 1.5707963f, 1e-5);
}

TEST(PreBlend, UniformPictureKeepsItsColourAndMaskSkipsTheBorder) {
  const int w = 80, h = 60;
  std::vector<uint8_t> img(size_t(w) * h * 3);
  for (size_t i = 0; i < img.size(); i += 3) { img[i] = 10; img[i + 1] = 200; img[i + 2] = 90; }
  const auto before = img;
  std::vector<uint8_t> mask;
  ApplyPreBlend(img.data(), w, h, 3, 0, Defaults(), 7, &mask);
  EXPECT_EQ(img, before);
  ASSERT_EQ(mask.size(), size_t(w) * h);
  EXPECT_EQ(mask[30 * w + 40], 255);
  EXPECT_LT(mask[0], mask[30 * w + 40]);  // the border band (e = 2), softened by the blur
}

std::vector<uint8_t> Textured(int w, int h, uint32_t seed) {
  std::vector<uint8_t> img(size_t(w) * h * 3);
  uint32_t s = seed;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      s ^= s << 13; s ^= s >> 17; s ^= s << 5;
      const int base = x < w / 2 ? 60 : 200;  // a hard edge in the middle
      uint8_t* p = &img[(size_t(y) * w + x) * 3];
      p[0] = uint8_t(base + (s & 15)); p[1] = uint8_t(base + ((s >> 4) & 15)); p[2] = uint8_t(base);
    }
  return img;
}

TEST(PreBlend, EdgesAreProtectedAndSeedsRepeat) {
  const int w = 120, h = 90;
  auto a = Textured(w, h, 99), b = a, c = a;
  const auto orig = a;
  std::vector<uint8_t> mask;
  CPreBlendParams p = Defaults();
  p.strength = 100;
  ApplyPreBlend(a.data(), w, h, 3, 0, p, 11, &mask);
  ApplyPreBlend(b.data(), w, h, 3, 0, p, 11, nullptr);
  EXPECT_EQ(a, b);
  // The edge is protected: only the softening of the mask reaches it.
  EXPECT_LE(mask[45 * w + w / 2], 8);
  EXPECT_LE(mask[45 * w + w / 2 - 1], 8);
  EXPECT_GT(mask[45 * w + 20], 128);
  // Pixels on the edge keep their colour but for that faint weight, and no
  // stroke carries the dark side's colour across; flat texture is blended.
  for (int y = 0; y < h; ++y) {
    ASSERT_GE(a[(size_t(y) * w + w / 2) * 3], 190);     // bright side stays bright
    ASSERT_LE(a[(size_t(y) * w + w / 2 - 1) * 3], 80);  // dark side stays dark
  }
  size_t changed = 0;
  for (size_t i = 0; i < a.size(); ++i) changed += a[i] != orig[i];
  EXPECT_GT(changed, a.size() / 10);
  ApplyPreBlend(c.data(), w, h, 3, 0, p, 12, nullptr);
  EXPECT_NE(c, a);  // another seed moves the strokes
  // Free angles and busy areas run too.
  auto d = orig;
  p.freeAngles = 1;
  p.busyThreshold = 40;
  ApplyPreBlend(d.data(), w, h, 3, 0, p, 11, &mask);
  EXPECT_NE(d, orig);
}

TEST(PreBlend, SmallAndDisabled) {
  std::vector<uint8_t> img(15 * 40 * 3, 50);
  const auto before = img;
  ApplyPreBlend(img.data(), 15, 40, 3, 0, Defaults(), 1, nullptr);
  EXPECT_EQ(img, before);
  CPreBlendParams p = Defaults();
  p.strength = 0;
  std::vector<uint8_t> mask;
  auto t = Textured(40, 40, 5);
  const auto t0 = t;
  ApplyPreBlend(t.data(), 40, 40, 3, 0, p, 1, &mask);
  EXPECT_EQ(t, t0);
  EXPECT_TRUE(mask.empty());
  // 16 x 16: the mask only lives inside the 12 x 12 interior before its blur.
  auto s = Textured(16, 16, 3);
  ApplyPreBlend(s.data(), 16, 16, 3, 0, Defaults(), 1, &mask);
  ASSERT_EQ(mask.size(), 256u);
}

TEST(PreBlend, RealPhoto) {
  CISImageEx img;
  ASSERT_EQ(img.LoadFile(test::TestDataFile("photos/coffee.png")), 0u);
  const int w = int(img.m_nWidth), h = int(img.m_nHeight);
  std::vector<uint8_t> a(img.GetPixels(), img.GetPixels() + size_t(w) * h * 3);
  const auto orig = a;
  std::vector<uint8_t> mask;
  ApplyPreBlend(a.data(), w, h, 3, 0, Defaults(), 2463534242u, &mask);
  size_t changed = 0, inMask = 0;
  for (size_t i = 0; i < size_t(w) * h; ++i) {
    inMask += mask[i] != 0;
    if (mask[i] == 0) {
      ASSERT_EQ(a[i * 3], orig[i * 3]);  // nothing outside the mask changes
    } else {
      changed += a[i * 3] != orig[i * 3];
    }
  }
  EXPECT_GT(inMask, size_t(w) * h / 20);
  EXPECT_GT(changed, 0u);
}

}  // namespace
}  // namespace wyl
