// Text drawn into buffers: placement, measuring, faces, depths, bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "imglib/errors.h"
#include "imglib/text.h"

namespace wyl::img {
namespace {

struct Box {
  int32_t left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  bool Empty() const { return right < 0; }
};

// The box of pixels whose first byte passes `threshold`.
Box LitBox(const std::vector<uint8_t>& px, int32_t w, int32_t h, int32_t bpp, int threshold = 40) {
  Box b;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      if (px[(size_t(y) * w + x) * bpp] > threshold) {
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x);
        b.top = std::min(b.top, y);
        b.bottom = std::max(b.bottom, y);
      }
  return b;
}

TextFont Font(int px, int weight = 400, const char* face = "default") {
  TextFont f;
  f.face = face;
  f.height = -px;
  f.weight = weight;
  return f;
}

TEST(Text, CentredLineLandsInTheMiddleOfItsRectangleAndNowhereElse) {
  const int32_t w = 200, h = 80;
  std::vector<uint8_t> px(size_t(w) * h * 3, 0);
  const TextRect rect{20, 10, 180, 70};
  ASSERT_TRUE(DrawSmoothTextOnRGB2(px.data(), w, h, w * 3, "Wylvora", Font(24), 2, rect,
                                   kTextCenter | kTextVCenter | kTextSingleLine, 0, 0xFFFFFF));
  const Box b = LitBox(px, w, h, 3);
  ASSERT_FALSE(b.Empty());
  EXPECT_GE(b.left, rect.left);
  EXPECT_LT(b.right, rect.right);
  EXPECT_GE(b.top, rect.top);
  EXPECT_LT(b.bottom, rect.bottom);
  // Centred within a few pixels (glyph side bearings and the descent).
  EXPECT_NEAR((b.left + b.right) / 2.0, (rect.left + rect.right) / 2.0, 3.0);
  EXPECT_NEAR((b.top + b.bottom) / 2.0, (rect.top + rect.bottom) / 2.0, 6.0);
  // Anti-aliased: edge pixels between black and white exist.
  EXPECT_TRUE(std::any_of(px.begin(), px.end(), [](uint8_t v) { return v > 20 && v < 230; }));
}

TEST(Text, ColourIsRedFirstAndOpacityScalesCoverage) {
  const int32_t w = 120, h = 40;
  std::vector<uint8_t> full(size_t(w) * h * 3, 0), half = full;
  const TextRect rect{0, 0, w, h};
  SetTextTransparency(1.0);
  ASSERT_TRUE(DrawSmoothTextOnRGB2(full.data(), w, h, w * 3, "MMM", Font(30), 2, rect, kTextSingleLine, 0,
                                   0x0000FF));  // red as 0x00BBGGRR
  SetTextTransparency(0.5);
  ASSERT_TRUE(DrawSmoothTextOnRGB2(half.data(), w, h, w * 3, "MMM", Font(30), 2, rect, kTextSingleLine, 0,
                                   0x0000FF));
  SetTextTransparency(1.0);
  uint8_t maxR = 0, maxG = 0, maxHalf = 0;
  for (size_t i = 0; i < full.size(); i += 3) {
    maxR = std::max(maxR, full[i]);
    maxG = std::max({maxG, full[i + 1], full[i + 2]});
    maxHalf = std::max(maxHalf, half[i]);
  }
  EXPECT_EQ(maxR, 255);
  EXPECT_EQ(maxG, 0);
  EXPECT_NEAR(maxHalf, 128, 2);
}

TEST(Text, MeasuresGrowWithTextWeightAndSize) {
  const TextRect big{0, 0, 100000, 100000};
  int32_t w1 = 0, h1 = 0, w2 = 0, h2 = 0, wb = 0, hb = 0, ws = 0, hs = 0;
  ASSERT_TRUE(GetTextLineSize2("paint", Font(20), big, kTextSingleLine, 0, &w1, &h1));
  ASSERT_TRUE(GetTextLineSize2("paint paint", Font(20), big, kTextSingleLine, 0, &w2, &h2));
  ASSERT_TRUE(GetTextLineSize2("paint", Font(20, 700), big, kTextSingleLine, 0, &wb, &hb));
  ASSERT_TRUE(GetTextLineSize2("paint", Font(40), big, kTextSingleLine, 0, &ws, &hs));
  EXPECT_GT(w1, 0);
  EXPECT_GT(w2, 2 * w1);
  EXPECT_EQ(h1, h2);
  EXPECT_GT(wb, w1);
  EXPECT_NEAR(ws, 2 * w1, 3);
  EXPECT_GE(h1, 20);       // a line is at least the em high
  EXPECT_LT(h1, 20 * 2);
  int32_t we = -1, he = -1;
  ASSERT_TRUE(GetTextLineSize2("", Font(20), big, kTextSingleLine, 0, &we, &he));
  EXPECT_EQ(we, 0);
  EXPECT_EQ(he, 0);
}

TEST(Text, WordBreakAndLineBreaksMakeSeveralLines) {
  int32_t w1 = 0, h1 = 0, w2 = 0, h2 = 0, w3 = 0, h3 = 0;
  const TextRect wide{0, 0, 100000, 100000}, narrow{0, 0, 90, 100000};
  ASSERT_TRUE(GetTextLineSize2("brush stroke canvas", Font(16), wide, kTextWordBreak, 0, &w1, &h1));
  ASSERT_TRUE(GetTextLineSize2("brush stroke canvas", Font(16), narrow, kTextWordBreak, 0, &w2, &h2));
  ASSERT_TRUE(GetTextLineSize2("brush\nstroke", Font(16), wide, 0, 0, &w3, &h3));
  EXPECT_GE(h2, 2 * h1);
  EXPECT_LE(w2, 90);
  EXPECT_EQ(h3, 2 * h1);
  // A single-line format ignores the break.
  int32_t w4 = 0, h4 = 0;
  ASSERT_TRUE(GetTextLineSize2("brush\nstroke", Font(16), wide, kTextSingleLine, 0, &w4, &h4));
  EXPECT_EQ(h4, h1);
}

TEST(Text, SystemFacesResolveToTheirStandIns) {
  TextFont arial = Font(12, 400, "Arial"), def = Font(12, 400, "default");
  const std::string a = ResolveFontFile(arial), d = ResolveFontFile(def);
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(d.empty());
  EXPECT_NE(a.find("Liberation"), std::string::npos) << a;
  EXPECT_NE(d.find("DejaVu"), std::string::npos) << d;
}

TEST(Text, PaletteAndBitBuffersTakeTheIndexOnly) {
  const int32_t w = 64, h = 24;
  std::vector<uint8_t> idx(size_t(w) * h, 3);
  ASSERT_TRUE(DrawTextOn8Bit(idx.data(), w, h, w, "Ab", "Arial", 18, TextRect{2, 0, w, h}, 0,
                             kTextDrawSmooth | kTextDrawClip, 7));
  EXPECT_TRUE(std::all_of(idx.begin(), idx.end(), [](uint8_t v) { return v == 3 || v == 7; }));
  EXPECT_TRUE(std::count(idx.begin(), idx.end(), 7) > 20);

  const int32_t stride = (w + 7) / 8;
  std::vector<uint8_t> bits(size_t(stride) * h, 0);
  ASSERT_TRUE(DrawTextOn1Bit(bits.data(), w, h, stride, "Ab", "Arial", 18, TextRect{2, 0, w, h}, 0, 0, 1));
  EXPECT_TRUE(std::any_of(bits.begin(), bits.end(), [](uint8_t v) { return v != 0; }));

  std::vector<uint8_t> rgba(size_t(w) * h * 4, 0);
  ASSERT_TRUE(DrawTextOnRGBA(rgba.data(), w, h, w * 4, "Ab", "Arial", 18, TextRect{2, 0, w, h}, 0,
                             kTextDrawSmooth, 0xFFFFFF));
  for (size_t i = 3; i < rgba.size(); i += 4) ASSERT_EQ(rgba[i], 0) << "alpha is left alone";
  EXPECT_FALSE(LitBox(rgba, w, h, 4).Empty());
}

TEST(Text, MaskHasTheMeasuredSize) {
  TextMask m;
  ASSERT_TRUE(RenderTextMask("Signature", Font(32), kTextSingleLine | kTextCenter, 0, m));
  int32_t w = 0, h = 0;
  ASSERT_TRUE(GetTextLineSize2("Signature", Font(32), TextRect{0, 0, 100000, 100000}, kTextSingleLine, 0, &w,
                               &h));
  EXPECT_EQ(m.width, w);
  EXPECT_EQ(m.height, h);
  ASSERT_EQ(m.coverage.size(), size_t(w) * h);
  EXPECT_EQ(*std::max_element(m.coverage.begin(), m.coverage.end()), 255);
  TextMask empty;
  ASSERT_TRUE(RenderTextMask("", Font(32), kTextSingleLine, 0, empty));
  EXPECT_EQ(empty.width, 0);
  EXPECT_TRUE(empty.coverage.empty());
}

TEST(Text, BadArgumentsChangeNothing) {
  const int32_t w = 32, h = 16;
  std::vector<uint8_t> px(size_t(w) * h * 3, 9);
  const auto before = px;
  EXPECT_FALSE(DrawSmoothTextOnRGB2(nullptr, w, h, w * 3, "x", Font(12), 2, TextRect{0, 0, w, h}, 0, 0, 0));
  EXPECT_FALSE(DrawSmoothTextOnRGB2(px.data(), w, h, w * 3 - 1, "x", Font(12), 2, TextRect{0, 0, w, h}, 0, 0,
                                    0));
  EXPECT_EQ(GetLastError(), kErrBadParam);
  EXPECT_FALSE(DrawTextOnRGB(px.data(), w, h, w * 3, "x", "Arial", 0, TextRect{0, 0, w, h}, 0, 0, 0));
  EXPECT_FALSE(DrawSmoothTextOnRGB2(px.data(), w, h, w * 3, std::string(1 << 17, 'x'), Font(12), 2,
                                    TextRect{0, 0, w, h}, 0, 0, 0));
  // A rectangle wholly outside the buffer draws nothing and succeeds.
  EXPECT_TRUE(DrawSmoothTextOnRGB2(px.data(), w, h, w * 3, "x", Font(12), 2, TextRect{100, 100, 200, 200}, 0, 0,
                                   0));
  EXPECT_EQ(px, before);
  // A hostile size is bounded: it measures without allocating a huge mask.
  TextFont huge = Font(12);
  huge.height = -2000000000;
  int32_t mw = 0, mh = 0;
  EXPECT_TRUE(GetTextLineSize2("W", huge, TextRect{0, 0, 100000, 100000}, kTextSingleLine, 0, &mw, &mh));
  EXPECT_LE(mh, 4096 * 2);
}

}  // namespace
}  // namespace wyl::img
