// The engine's float image: conversions from and to 32-bit rows (row order
// reversed), and its element-wise operations.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/algo/planar_bitmap.h"

using wyl::engine::CPlanarBitmap;

TEST(PlanarBitmap, RoundTripKeepsEveryByteAndFlipsRows) {
  // 256 x 2 pixels: every byte value in each colour byte, alpha 7 and 107.
  const int w = 256, h = 2;
  std::vector<uint8_t> px(w * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &px[(y * w + x) * 4];
      p[0] = static_cast<uint8_t>(x);
      p[1] = static_cast<uint8_t>(255 - x);
      p[2] = static_cast<uint8_t>((x * 7) & 0xFF);
      p[3] = static_cast<uint8_t>(y * 100 + 7);
    }
  CPlanarBitmap f;
  f.FromBitmap32(px.data(), w, h);
  ASSERT_EQ(f.GetChannels(), 3);
  ASSERT_EQ(f.GetCount(), w * h * 3);
  // Row 0 of the float image is the last row of the buffer; R is byte 2.
  EXPECT_FLOAT_EQ(f.GetData()[0], px[(1 * w) * 4 + 2] / 255.0f);
  EXPECT_FLOAT_EQ(f.GetData()[5 * 3 + 2], px[(1 * w + 5) * 4 + 0] / 255.0f);
  std::vector<uint8_t> back(px.size(), 0);
  for (size_t i = 3; i < back.size(); i += 4) back[i] = px[i];
  f.ToBitmap32(back.data(), w, h);
  EXPECT_EQ(back, px);
}

TEST(PlanarBitmap, ToBitmap32ClampsAndChecksSize) {
  CPlanarBitmap f;
  f.Create(3, 1, 3);
  float* d = f.GetData();
  d[0] = -0.5f, d[1] = 1.5f, d[2] = NAN;
  d[3] = 0.5f, d[4] = 1.0f, d[5] = 0.0f;
  d[6] = 0.999f, d[7] = 0.0039f, d[8] = 0.004f;
  std::vector<uint8_t> out(12, 9);
  f.ToBitmap32(out.data(), 3, 1);
  const std::vector<uint8_t> want = {0, 255, 0, 9, 0, 255, 127, 9, 1, 0, 254, 9};
  EXPECT_EQ(out, want);
  std::vector<uint8_t> other(16, 9);
  f.ToBitmap32(other.data(), 2, 2);
  EXPECT_EQ(other, std::vector<uint8_t>(16, 9));
  // One channel fills all three colour bytes.
  CPlanarBitmap g;
  g.Create(1, 1, 1);
  g.GetData()[0] = 0.5f;
  std::vector<uint8_t> one(4, 3);
  g.ToBitmap32(one.data(), 1, 1);
  EXPECT_EQ(one, (std::vector<uint8_t>{127, 127, 127, 3}));
  // Two channels write nothing.
  CPlanarBitmap two;
  two.Create(1, 1, 2);
  std::vector<uint8_t> none(4, 3);
  two.ToBitmap32(none.data(), 1, 1);
  EXPECT_EQ(none, std::vector<uint8_t>(4, 3));
}

TEST(PlanarBitmap, CreateZeroesAndFreeKeepsChannels) {
  CPlanarBitmap f;
  EXPECT_TRUE(f.IsEmpty());
  EXPECT_EQ(f.GetChannels(), 3);
  f.Create(4, 2, 1);
  float* first = f.GetData();
  for (int i = 0; i < 8; ++i) first[i] = 5.0f;
  f.Create(4, 2, 1);
  EXPECT_EQ(f.GetData(), first);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(f.GetData()[i], 0.0f);
  f.Free();
  EXPECT_TRUE(f.IsEmpty());
  EXPECT_EQ(f.GetWidth(), 0);
  EXPECT_EQ(f.GetChannels(), 1);
}

TEST(PlanarBitmap, ElementWiseOperations) {
  CPlanarBitmap rgb;
  rgb.Create(2, 1, 3);
  const float v[6] = {0.2f, 0.5f, 0.9f, 1.0f, 0.0f, 0.25f};
  std::copy(v, v + 6, rgb.GetData());
  CPlanarBitmap lum;
  lum.Luminance(rgb);
  ASSERT_EQ(lum.GetChannels(), 1);
  EXPECT_FLOAT_EQ(lum.GetData()[0], 0.299f * 0.2f + 0.587f * 0.5f + 0.114f * 0.9f);
  CPlanarBitmap m;
  m.ExtractChannel(rgb, 0);
  m.MinWithChannel(rgb, 1);
  m.MinWithChannel(rgb, 2);
  EXPECT_FLOAT_EQ(m.GetData()[0], 0.2f);
  EXPECT_FLOAT_EQ(m.GetData()[1], 0.0f);
  m.ExtractChannel(rgb, 0);
  m.MaxWithChannel(rgb, 1);
  m.MaxWithChannel(rgb, 2);
  EXPECT_FLOAT_EQ(m.GetData()[0], 0.9f);
  EXPECT_FLOAT_EQ(m.GetData()[1], 1.0f);
  // Add needs equal size and channels.
  CPlanarBitmap a;
  a.CopyFrom(m);
  a.Add(m);
  EXPECT_FLOAT_EQ(a.GetData()[0], 1.8f);
  a.Add(rgb);
  EXPECT_FLOAT_EQ(a.GetData()[0], 1.8f);
  a.SubtractFrom(2.0f);
  EXPECT_FLOAT_EQ(a.GetData()[1], 0.0f);
  // Scale by 1 leaves NaN as it is; Clamp turns NaN into the upper bound.
  a.GetData()[0] = NAN;
  a.Scale(1.0f);
  EXPECT_TRUE(std::isnan(a.GetData()[0]));
  a.Scale(2.0f);
  EXPECT_TRUE(std::isnan(a.GetData()[0]));
  a.Clamp(0.0f, 0.5f);
  EXPECT_EQ(a.GetData()[0], 0.5f);
  // An empty source changes nothing.
  CPlanarBitmap empty;
  a.CopyFrom(empty);
  EXPECT_EQ(a.GetWidth(), 2);
}
