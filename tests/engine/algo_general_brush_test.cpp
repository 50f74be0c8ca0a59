// The mask brush: round dabs with their worked sizes and values, image
// brushes, and the byte resampler.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/algo/general_brush.h"

using wyl::engine::CGeneralBrush;

namespace {

int At(const CGeneralBrush& b, int dx, int dy) {
  const int r = b.GetSize() / 2;
  return b.GetMask()[(dy + r) * b.GetSize() + (dx + r)];
}

}  // namespace

TEST(GeneralBrush, DefaultDabIsAHardDisc) {
  CGeneralBrush b;
  EXPECT_EQ(b.GetMask(), nullptr);
  b.Build();
  ASSERT_EQ(b.GetSize(), 161);
  for (int y = -80; y <= 80; ++y)
    for (int x = -80; x <= 80; ++x) {
      const bool inside = std::sqrt(float(x * x + y * y)) < 80.0f;
      ASSERT_EQ(At(b, x, y), inside ? 255 : 0) << x << "," << y;
    }
}

TEST(GeneralBrush, SoftRimAndOpacity) {
  CGeneralBrush b;
  b.SetDiameter(100);
  b.SetSoftness(50);
  b.SetOpacity(100);
  b.Build();
  ASSERT_EQ(b.GetSize(), 201);
  EXPECT_EQ(At(b, 0, 0), 255);
  EXPECT_EQ(At(b, 49, 0), 255);
  EXPECT_EQ(At(b, 0, -30), 255);
  EXPECT_EQ(At(b, 75, 0), 127);  // t = 0.5: coverage 0.5
  EXPECT_EQ(At(b, 100, 0), 0);
  EXPECT_EQ(At(b, 71, 71), 0);
  for (int x = 1; x <= 100; ++x) ASSERT_LE(At(b, x, 0), At(b, x - 1, 0)) << x;

  b.SetOpacity(40);
  b.Build();
  EXPECT_EQ(At(b, 0, 0), 102);

  b.SetOpacity(100);
  b.SetSoftness(100);
  b.Build();
  EXPECT_EQ(At(b, 0, 0), 255);
  EXPECT_LT(At(b, 10, 0), 255);
  EXPECT_GT(At(b, 10, 0), At(b, 60, 0));
}

TEST(GeneralBrush, ImageBrushIsResampledAndStretched) {
  CGeneralBrush b;
  b.SetDiameter(16);
  b.GetBrushImage().Create(4, 4);
  uint8_t* img = b.GetBrushImage().GetData();
  for (int i = 0; i < 16; ++i) img[i] = static_cast<uint8_t>(50 + 10 * i);
  // Without the flag the round dab is built; Reset ignores the flag.
  b.Build();
  EXPECT_EQ(b.GetSize(), 33);
  b.SetImageFlag(1);
  b.Build();
  ASSERT_EQ(b.GetSize(), 16);
  int mn = 255, mx = 0;
  for (int i = 0; i < 256; ++i) {
    mn = std::min<int>(mn, b.GetMask()[i]);
    mx = std::max<int>(mx, b.GetMask()[i]);
  }
  EXPECT_EQ(mn, 0);
  EXPECT_EQ(mx, 255);
  EXPECT_EQ(b.GetMask()[0], 0);  // output 0 sits on source 0, the smallest value
  b.Reset();
  EXPECT_EQ(b.GetSize(), 33);
  // An empty brush image falls back to the round dab.
  CGeneralBrush e;
  e.SetImageFlag(1);
  e.SetDiameter(5);
  e.Build();
  EXPECT_EQ(e.GetSize(), 11);
}

TEST(GeneralBrush, BilinearByteResampler) {
  const uint8_t src[2] = {0, 255};
  uint8_t dst[4] = {9, 9, 9, 9};
  EXPECT_EQ(wyl::engine::ScaleBytesBilinear(src, 2, 1, dst, 4, 1), dst);
  EXPECT_EQ(dst[0], 0);
  EXPECT_EQ(dst[1], 127);
  EXPECT_EQ(dst[2], 255);
  EXPECT_EQ(dst[3], 255);
  // Equal sizes copy exactly.
  std::vector<uint8_t> a(35), b(35);
  for (int i = 0; i < 35; ++i) a[i] = static_cast<uint8_t>(i * 7);
  wyl::engine::ScaleBytesBilinear(a.data(), 7, 5, b.data(), 7, 5);
  EXPECT_EQ(a, b);
}
