// The hand-held brush's soft disc tip: sizes, the even squared radius, the
// opacity floor, and the soft trim.
#include <gtest/gtest.h>

#include "painting/general_brush.h"

namespace wyl {
namespace {

TEST(GeneralBrush, DiscCases) {
  CGeneralBrush b;
  b.SetDiameter(1);
  b.Build();
  ASSERT_EQ(b.GetSize(), 1);
  EXPECT_EQ(b.GetMaskValue(0, 0), 255);
  b.SetDiameter(2);  // r = 1, r^2 / 2 = 0: only the centre pixel
  b.Build();
  int set = 0;
  for (int j = 0; j < b.GetSize(); ++j)
    for (int i = 0; i < b.GetSize(); ++i) set += b.GetMaskValue(i, j) != 0;
  EXPECT_EQ(set, 1);
  EXPECT_EQ(b.GetMaskValue(1, 1), 255);
  b.SetDiameter(80);
  b.Build();
  ASSERT_EQ(b.GetSize(), 80);
  EXPECT_EQ(b.GetMaskValue(39, 39), 255);
  EXPECT_EQ(b.GetMaskValue(39, 0), 255);  // 39^2 = 1521 < 1600: inside
  EXPECT_EQ(b.GetMaskValue(79, 39), 0);   // 40^2 = 1600: outside
  EXPECT_EQ(b.GetMaskValue(-1, 0), 0);
  b.SetOpacity(5);  // the 10 % floor: 25
  b.Build();
  EXPECT_EQ(b.GetMaskValue(39, 39), 25);
}

TEST(GeneralBrush, SoftTipIsTrimmed) {
  CGeneralBrush b;
  b.SetDiameter(128);
  b.SetOpacity(50);
  b.SetSoftness(30);
  EXPECT_EQ(b.GetOuterSize(), 248);
  b.Build();
  EXPECT_LE(b.GetSize(), 248);
  EXPECT_GT(b.GetSize(), 128);
  EXPECT_GT(b.GetMaskValue(b.GetSize() / 2, b.GetSize() / 2), 100);
  EXPECT_EQ(b.GetInnerDiameter(), static_cast<int>((1 - 30 / 50.0 * 0.5) * 128));
  b.SetDiameter(1 << 30);  // refused: no mask
  b.Build();
  EXPECT_EQ(b.GetMask(), nullptr);
  EXPECT_EQ(b.GetMaskValue(0, 0), 0);
}

}  // namespace
}  // namespace wyl
