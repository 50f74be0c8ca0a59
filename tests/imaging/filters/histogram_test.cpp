// Histogram bins, the contrast-limit clip, mappings and the tiled
// equalisation (CLAHE).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "imaging/histogram.h"

namespace wyl {
namespace {

TEST(Histogram, CreateAndAddValue) {
  CHistogram one;
  one.Create(0, 0, 1);
  EXPECT_EQ(one.GetCount(), 1);
  one.Fill(0.25f);
  for (float x : {-1.0f, 0.0f, 0.5f, 7.0f}) EXPECT_EQ(one.MapValue(x), 0.25f);
  CHistogram neg;
  neg.Create(-4, 0, 1);
  EXPECT_EQ(neg.GetCount(), 1);

  CHistogram h;
  h.Create(500, 0, 255);
  h.Fill(0);
  EXPECT_EQ(h.GetLowUsed(), 500);
  h.AddValue(255.0f, 1);
  EXPECT_EQ(h.Bins()[499], 1.0f);
  h.AddValue(std::nextafter(255.0f, 0.0f), 1);
  EXPECT_EQ(h.Bins()[498], 1.0f);
  h.AddValue(256.0f, 1);  // outside: ignored
  h.AddValue(NAN, 1);
  h.AddValue(0.0f, 2);
  EXPECT_EQ(h.GetTotal(), 4.0f);
  EXPECT_EQ(h.GetLowUsed(), 0);
  EXPECT_EQ(h.GetHighUsed(), 499);
}

TEST(Histogram, ClipCases) {
  // 500 bins of 1, factor 1.5: limit 1, no excess, unchanged.
  CHistogram flat;
  flat.Create(500, 0, 255);
  flat.Fill(1);
  flat.ClipAndRedistribute(1.5f);
  for (int i = 0; i < 500; ++i) ASSERT_EQ(flat.Bins()[i], 1.0f);
  // All 500 counts in bin 0, factor 8.5 (clip 0): limit 8, excess 492,
  // step 0; bin 0 drops to 8 and bins 1 to 492 get one each.
  CHistogram peak;
  peak.Create(500, 0, 255);
  peak.Fill(0);
  peak.Bins()[0] = 500;
  peak.ClipAndRedistribute(8.5f);
  EXPECT_EQ(peak.Bins()[0], 8.0f);
  for (int i = 1; i <= 492; ++i) ASSERT_EQ(peak.Bins()[i], 1.0f) << i;
  for (int i = 493; i < 500; ++i) ASSERT_EQ(peak.Bins()[i], 0.0f) << i;
  EXPECT_EQ(peak.GetTotal(), 500.0f);
  // Fractional weights: the excess never goes below zero and the total
  // is kept up to the fraction left over.
  CHistogram frac;
  frac.Create(10, 0, 1);
  frac.Fill(0.3f);
  frac.Bins()[0] = 20.7f;
  const float before = frac.GetTotal();
  frac.ClipAndRedistribute(1.0f);
  EXPECT_LE(frac.GetTotal(), before + 1e-4f);
  for (int i = 1; i < 10; ++i) EXPECT_LE(frac.Bins()[i], 2.5f);
}

TEST(Histogram, MappingAndBlend) {
  CHistogram empty, map;
  empty.Create(500, 0, 255);
  empty.Fill(0);
  EXPECT_EQ(map.BuildMapping(empty, 0.25f, 1.0f), 0.0f);
  for (int i = 0; i < map.GetCount(); ++i) ASSERT_EQ(map.Bins()[i], 0.25f);

  CHistogram counts;
  counts.Create(500, 0, 255);
  counts.Fill(1);
  map.BuildMapping(counts, 0, 1);
  EXPECT_EQ(map.GetCount(), 501);
  EXPECT_EQ(map.Bins()[0], 0.0f);
  EXPECT_EQ(map.Bins()[500], 1.0f);
  // The read-out uses bins - 2 segments: the top of the range reads bin 499.
  EXPECT_FLOAT_EQ(map.MapValue(1.0f), map.Bins()[499]);
  EXPECT_FLOAT_EQ(map.MapValue(2.0f), map.Bins()[499]) << "clamped to the range";
  EXPECT_EQ(map.MapValue(-1.0f), 0.0f);

  CHistogram ramp;
  ramp.Create(4, 0, 2);
  ramp.Fill(9);
  ramp.BlendWithIdentity(0);
  EXPECT_EQ(ramp.Bins()[0], 0.0f);
  EXPECT_EQ(ramp.Bins()[1], 0.5f);
  EXPECT_EQ(ramp.Bins()[3], 1.5f);
  ramp.Fill(9);
  ramp.BlendWithIdentity(1);
  EXPECT_EQ(ramp.Bins()[2], 9.0f);
}

TEST(Histogram, Quantiles) {
  CHistogram h;
  h.Create(10, 0, 100);
  h.Fill(0);
  for (int i = 0; i < 10; ++i) h.Bins()[i] = 10;
  EXPECT_FLOAT_EQ(h.GetQuantile(0.5f), 40.0f);
  EXPECT_FLOAT_EQ(h.GetUpperQuantile(0.1f), 80.0f);
}

TEST(HistoEq, StretchesContrastAndKeepsBlackPixels) {
  const int w = 64, h = 48;
  std::vector<uint8_t> img(w * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c)
        img[(y * w + x) * 3 + c] = static_cast<uint8_t>(x < 8 ? 0 : 60 + (x + y) % 40);
  auto before = img;
  CHistoEq().Equalize(img.data(), w, h, 4, 1, 0.5f);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(img[(y * w + x) * 3], 0);
  // A narrow range is stretched: the picture's spread grows.
  int lo = 255, hi = 0, lo0 = 255, hi0 = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 8; x < w; ++x) {
      lo = std::min<int>(lo, img[(y * w + x) * 3]);
      hi = std::max<int>(hi, img[(y * w + x) * 3]);
      lo0 = std::min<int>(lo0, before[(y * w + x) * 3]);
      hi0 = std::max<int>(hi0, before[(y * w + x) * 3]);
    }
  EXPECT_GT(hi - lo, hi0 - lo0);
  // Blend 0 keeps the identity ramp: nearly unchanged.
  auto id = before;
  CHistoEq().Equalize(id.data(), w, h, 4, 0, 0.5f);
  for (size_t i = 0; i < id.size(); ++i) ASSERT_NEAR(id[i], before[i], 2) << i;
}

}  // namespace
}  // namespace wyl
