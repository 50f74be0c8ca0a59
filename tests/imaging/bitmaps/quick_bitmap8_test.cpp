// CQuickBitmap8: buffer reuse, loaders and writers, the point operations'
// worked numbers, the content box and resizing.

#include "imaging/quick_bitmap8.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace wyl {
namespace {

std::vector<int> Bytes(const CQuickBitmap8& b) {
  return std::vector<int>(b.GetData(), b.GetData() + b.GetWidth() * b.GetHeight());
}

CQuickBitmap8 Row(std::vector<uint8_t> v) {
  CQuickBitmap8 b;
  b.SetFromBytes(v.data(), static_cast<int>(v.size()), 1);
  return b;
}

TEST(QuickBitmap8, CreateReusesAndZeroes) {
  CQuickBitmap8 b;
  b.Create(4, 3);
  uint8_t* p = b.GetData();
  b.FillWhite();
  b.Create(4, 3);
  EXPECT_EQ(b.GetData(), p);
  EXPECT_EQ(Bytes(b), std::vector<int>(12, 0));
  b.Create(0, 3);
  EXPECT_FALSE(b.IsValid());
  auto* buf = static_cast<uint8_t*>(std::malloc(4));
  b.Attach(buf, 0, 4);  // not taken
  EXPECT_EQ(b.GetData(), nullptr);
  b.Attach(buf, 2, 2);
  EXPECT_EQ(b.GetData(), buf);
  EXPECT_THROW(b.Attach(nullptr, 2, 2), std::bad_alloc);
  EXPECT_THROW(b.Create(1 << 30, 1 << 30), std::bad_alloc);
  EXPECT_FALSE(b.IsValid());
}

TEST(QuickBitmap8, PointOperationsWorkedNumbers) {
  struct Case {
    const char* name;
    void (*op)(CQuickBitmap8&);
    std::vector<uint8_t> in;
    std::vector<int> out;
  };
  const Case cases[] = {
      {"normalize", [](CQuickBitmap8& b) { b.Normalize(); }, {10, 20, 30}, {0, 127, 255}},
      {"normalize zero", [](CQuickBitmap8& b) { b.Normalize(); }, {0, 0, 0}, {0, 0, 0}},
      {"normalize 255", [](CQuickBitmap8& b) { b.Normalize(); }, {255, 255}, {255, 255}},
      {"normalize constant", [](CQuickBitmap8& b) { b.Normalize(); }, {100, 100}, {100, 100}},
      {"clip", [](CQuickBitmap8& b) { b.ClipLevels(50, 200); }, {40, 120, 200}, {0, 120, 255}},
      {"ease2", [](CQuickBitmap8& b) { b.EaseOut2(); }, {128, 255, 0}, {191, 255, 0}},
      {"ease3", [](CQuickBitmap8& b) { b.EaseOut3(); }, {128}, {223}},
      {"invert", [](CQuickBitmap8& b) { b.Invert(); }, {0, 200}, {255, 55}},
      {"threshold", [](CQuickBitmap8& b) { b.Threshold(100); }, {100, 101}, {0, 255}},
  };
  for (const Case& c : cases) {
    CQuickBitmap8 b = Row(c.in);
    c.op(b);
    EXPECT_EQ(Bytes(b), c.out) << c.name;
  }
  // The vector min/max path agrees with the bytes beyond the last full block.
  std::vector<uint8_t> v(37, 60);
  v[36] = 90;
  v[3] = 30;
  CQuickBitmap8 b = Row(v);
  b.Normalize();
  EXPECT_EQ(b.GetData()[3], 0);
  EXPECT_EQ(b.GetData()[36], 255);
  EXPECT_EQ(b.GetData()[0], 127);
}

TEST(QuickBitmap8, SaturatingArithmetic) {
  CQuickBitmap8 a = Row({200, 10}), o = Row({100, 20});
  a.AddSaturate(&o);
  EXPECT_EQ(Bytes(a), (std::vector<int>{255, 30}));
  a.SubtractSaturate(&o);
  EXPECT_EQ(Bytes(a), (std::vector<int>{155, 10}));
  CQuickBitmap8 other = Row({1, 2, 3});
  a.AddSaturate(&other);  // size differs
  a.AddSaturate(nullptr);
  EXPECT_EQ(Bytes(a), (std::vector<int>{155, 10}));
}

TEST(QuickBitmap8, ShapedValues) {
  CQuickBitmap8 b = Row({0, 127, 128, 255});
  EXPECT_FLOAT_EQ(b.ShapedValueAt(1, 0, 0), 0.0f);
  EXPECT_FLOAT_EQ(b.ShapedValueAt(1, 3, 0), 0.0f);
  EXPECT_NEAR(b.ShapedValueAt(1, 1, 0), 0.996f, 0.0005f);
  EXPECT_NEAR(b.ShapedValueAt(1, 2, 0), 0.996f, 0.0005f);
  EXPECT_FLOAT_EQ(b.ShapedValueAt(3, 3, 0), 1.0f);
  EXPECT_FLOAT_EQ(b.ShapedValueAt(2, 3, 0), 1.0f);
  EXPECT_FLOAT_EQ(b.ShapedValueAt(0, 99, -5), 1.0f);  // clamped to (3, 0)
  EXPECT_NEAR(b.ShapedValueAt(3, 1, 0), (127 / 255.0) / ((1 - 2 * 127 / 255.0) * (-2.0 / 3) + 1), 1e-5);
  CQuickBitmap8 empty;
  EXPECT_EQ(empty.ShapedValueAt(1, 0, 0), 0.0f);
}

TEST(QuickBitmap8, ContentBoxAndCentre) {
  CQuickBitmap8 b;
  b.Create(10, 10);
  b.GetData()[3 * 10 + 2] = 200;
  EXPECT_EQ(b.GetContentCenter(), Point(0, 0));  // a single byte
  b.GetData()[7 * 10 + 5] = 200;
  EXPECT_EQ(b.GetContentCenter(), Point(3, 5));
  int x0, y0, x1, y1;
  b.CropToContent(100, x0, y0, x1, y1);
  EXPECT_EQ(b.GetWidth(), 4);
  EXPECT_EQ(b.GetHeight(), 5);
  EXPECT_EQ(x0, 2);
  EXPECT_EQ(y1, 8);
  EXPECT_EQ(b.GetData()[0], 200);
  EXPECT_EQ(b.GetData()[4 * 4 + 3], 200);
  // Nothing above the threshold: the image stays.
  b.CropToContent(250, x0, y0, x1, y1);
  EXPECT_EQ(b.GetWidth(), 4);
  EXPECT_EQ(y0, 5);
}

TEST(QuickBitmap8, LoadersAndWriters) {
  const uint8_t bgra[8] = {10, 20, 30, 40, 50, 60, 70, 80};
  CQuickBitmap8 b;
  b.SetFromBGRAGray(bgra, 2, 1);
  EXPECT_EQ(Bytes(b), (std::vector<int>{20, 60}));
  b.SetFromAlpha(bgra, 2, 1);
  EXPECT_EQ(Bytes(b), (std::vector<int>{40, 80}));
  b.LoadChannel(bgra, 2, 1, 1);
  EXPECT_EQ(Bytes(b), (std::vector<int>{20, 60}));
  const uint8_t rgb[6] = {3, 6, 9, 30, 60, 90};  // two rows of one pixel
  b.SetFromRGBGrayFlipped(rgb, 1, 2);
  EXPECT_EQ(Bytes(b), (std::vector<int>{60, 6}));
  uint8_t out[8] = {};
  b.CopyToAlphaFlipped(out, 1, 2);
  EXPECT_EQ(out[3], 6);
  EXPECT_EQ(out[7], 60);
  b.CopyToGray32(out, 1, 2);
  EXPECT_EQ(out[0], 60);
  EXPECT_EQ(out[3], 6);  // alpha stays
  uint8_t out3[6] = {};
  b.CopyToRGBGrayFlipped(out3, 1, 2);
  EXPECT_EQ(out3[0], 6);
  b.CopyToRGBGray(out3, 2, 2);  // size differs: nothing
  EXPECT_EQ(out3[0], 6);
  EXPECT_TRUE(b.HasValue(60));
  EXPECT_FALSE(b.HasValue(61));
  EXPECT_TRUE(b.HasValueBelow(7));
  EXPECT_FALSE(b.HasValueBelow(6));
}

TEST(QuickBitmap8, Resizing) {
  CQuickBitmap8 b = Row({0, 255});
  uint8_t* p = b.GetData();
  b.Resize(2, 1);
  EXPECT_EQ(b.GetData(), p);
  b.Resize(4, 1);
  EXPECT_EQ(Bytes(b), (std::vector<int>{0, 127, 255, 255}));
  CQuickBitmap8 c;
  c.ResizeFrom(b, 4, 1);
  EXPECT_EQ(Bytes(c), Bytes(b));
  c.ResizeFrom(b, 4, 3);
  EXPECT_EQ(c.GetHeight(), 3);
  EXPECT_EQ(c.GetData()[9], 127);
}

}  // namespace
}  // namespace wyl
