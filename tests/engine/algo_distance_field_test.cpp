// Distance fields: one seed, ties, a signed field, and the refused cases.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/algo/distance_field.h"
#include "imaging/quick_bitmap.h"
#include "imaging/quick_bitmap8.h"

using wyl::CQuickBitmap;
using wyl::CQuickBitmap8;
using wyl::engine::CDistanceField;

namespace {

const uint8_t* Px(const CQuickBitmap& b, int x, int y) { return b.GetData() + (size_t(y) * b.GetWidth() + x) * 4; }

}  // namespace

TEST(DistanceField, SingleSeedInTheMiddle) {
  const int n = 101;
  CQuickBitmap8 mask;
  mask.Create(n, n);
  mask.Fill(255);
  mask.GetData()[50 * n + 50] = 0;
  CDistanceField df;
  df.SetSource(&mask, 255);
  df.Compute(0);
  EXPECT_EQ(df.GetSeedCount(), 1);
  EXPECT_FLOAT_EQ(df.GetMaximum(), std::sqrt(49.0f * 49 * 2));
  for (int y = 1; y < n - 1; ++y)
    for (int x = 1; x < n - 1; ++x) {
      ASSERT_EQ(df.GetSeed(x, y), (50u << 16) | 50u) << x << "," << y;
      ASSERT_EQ(df.GetSquaredDistance(x, y), float((x - 50) * (x - 50) + (y - 50) * (y - 50)));
    }
  CQuickBitmap out;
  out.Create(n, n);
  for (size_t i = 3; i < size_t(n) * n * 4; i += 4) out.GetData()[i] = 99;
  df.Render(&out, 0);
  EXPECT_EQ(Px(out, 50, 50)[0], 0);
  EXPECT_EQ(Px(out, 1, 1)[0], 255);
  EXPECT_EQ(Px(out, 99, 99)[1], 255);
  const float M = df.GetMaximum();
  EXPECT_EQ(Px(out, 60, 50)[2], int((1.0f / M) * 10.0f * 255.0f));
  // The border ring repeats its inner neighbours; alpha stays.
  EXPECT_EQ(Px(out, 0, 30)[0], Px(out, 1, 30)[0]);
  EXPECT_EQ(Px(out, n - 1, 30)[1], Px(out, n - 2, 30)[1]);
  EXPECT_EQ(Px(out, 30, 0)[2], Px(out, 30, 1)[2]);
  EXPECT_EQ(Px(out, 0, 0)[0], Px(out, 1, 1)[0]);
  EXPECT_EQ(Px(out, 7, n - 1)[0], Px(out, 7, n - 2)[0]);
  EXPECT_EQ(Px(out, 0, 0)[3], 99);
}

TEST(DistanceField, TiesKeepTheFirstCandidate) {
  CQuickBitmap8 mask;
  mask.Create(11, 11);
  mask.Fill(255);
  mask.GetData()[5 * 11 + 2] = 0;
  mask.GetData()[5 * 11 + 8] = 0;
  CDistanceField df;
  df.SetSource(&mask, 128);
  df.Compute(0);
  EXPECT_EQ(df.GetSeedCount(), 2);
  // (5, 5) lies 3 from both seeds: the seed it had from the forward pass stays.
  EXPECT_EQ(df.GetSeed(5, 5), (2u << 16) | 5u);
  EXPECT_EQ(df.GetSeed(6, 5), (8u << 16) | 5u);
  EXPECT_EQ(df.GetSquaredDistance(5, 5), 9.0f);
}

TEST(DistanceField, SignedFieldOfTwoHalves) {
  const int w = 400, h = 20;
  CQuickBitmap8 mask;
  mask.Create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) mask.GetData()[y * w + x] = x < w / 2 ? 0 : 255;
  CQuickBitmap out;
  out.Create(w, h);
  CDistanceField df;
  df.SetSource(&mask, 255);
  df.Compute(0);  // seeds: the dark half
  df.Render(&out, 1);
  EXPECT_EQ(Px(out, 5, 10)[0], 128);
  EXPECT_GT(Px(out, 350, 10)[0], Px(out, 250, 10)[0]);
  EXPECT_GT(Px(out, 250, 10)[0], 128);
  const uint8_t brightSide = Px(out, 300, 10)[0];
  df.Compute(1);  // seeds: the bright half
  df.Render(&out, 2);
  EXPECT_EQ(Px(out, 300, 10)[0], brightSide);
  EXPECT_LT(Px(out, 2, 10)[0], Px(out, 120, 10)[0]);
  EXPECT_LT(Px(out, 120, 10)[0], 128);
  // A dark pixel next to the bright half: its scaled distance (1 x 127 / 199)
  // truncates to 0, so it keeps 128.
  EXPECT_EQ(Px(out, 199, 10)[0], 128);
}

TEST(DistanceField, RefusedCasesChangeNothingOrClear) {
  CQuickBitmap8 mask;
  mask.Create(10, 10);
  mask.Fill(255);
  mask.GetData()[55] = 0;
  CDistanceField df;
  df.SetSource(&mask, 128);
  df.Compute(0);
  CQuickBitmap other;
  other.Create(9, 10);
  other.Fill(wyl::RGB(1, 2, 3), 4);
  df.Render(&other, 0);
  for (size_t i = 0; i < 9 * 10 * 4; i += 4) ASSERT_EQ(other.GetData()[i + 3], 4);
  EXPECT_EQ(other.GetData()[0], 3);
  // No seed: the image is cleared, alpha included; the maximum keeps its value.
  const float before = df.GetMaximum();
  mask.Fill(255);
  df.Compute(0);
  EXPECT_EQ(df.GetSeedCount(), 0);
  EXPECT_EQ(df.GetMaximum(), before);
  CQuickBitmap same;
  same.Create(10, 10);
  same.Fill(wyl::RGB(9, 9, 9), 200);
  df.Render(&same, 0);
  for (size_t i = 0; i < 400; ++i) ASSERT_EQ(same.GetData()[i], 0);
  // Smaller than 3 x 3: no inner pixels, no seeds.
  CQuickBitmap8 tiny;
  tiny.Create(2, 5);
  CDistanceField t;
  t.SetSource(&tiny, 128);
  t.Compute(0);
  EXPECT_EQ(t.GetSeedCount(), 0);
}
