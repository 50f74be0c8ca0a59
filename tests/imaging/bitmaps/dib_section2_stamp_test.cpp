// The brush stamp: clipping, the + 1 of its mixes, the mask kinds and the
// composite, colour sources, blend modes and the tone table.
#include <gtest/gtest.h>

#include <cstring>

#include "imaging/dib_section2.h"
#include "platform/core/crt_rand.h"

namespace wyl {
namespace {

uint8_t* Px(CDIBSection2& d, int x, int y) { return d.GetBits() + (size_t(y) * d.GetWidth() + x) * 4; }

void Flat(CDIBSection2& d, int w, int h, Colorref c, int a) {
  d.Recreate(w, h);
  d.Fill(c, a);
}

// The stamp's arguments with the paint window's defaults, named for the tests.
struct Stamp {
  int x = 0, y = 0, opacity = 255, blend = 0, source = 0, ox = 0, oy = 0, write_back = 0;
  const CDIBSection2* pattern = nullptr;
  int amount = 0, pattern_mode = 0;
  Colorref first = 0, second = RGB(255, 0, 0);
  int override_colour = 0, centre = 0, alpha_param = 255, alpha_mode = 0;
  CDIBSection2* out = nullptr;
  int kind = 0;
  const CDIBSection2* backdrop = nullptr;
  void On(CDIBSection2& t, CDIBSection2& s, const CDIBSection2& tip) const {
    t.StampBrush(&s, &tip, x, y, opacity, blend, source, ox, oy, write_back, pattern, amount, pattern_mode, first,
                 second, override_colour, centre, alpha_param, alpha_mode, out, kind, backdrop);
  }
};

TEST(DIBSection2Stamp, OpacityZeroWritesThePictureBack) {
  CDIBSection2 t, s, tip;
  Flat(t, 4, 4, RGB(0, 0, 0), 255);
  Flat(s, 4, 4, RGB(10, 20, 30), 255);
  Flat(tip, 2, 2, RGB(200, 200, 200), 255);
  Stamp st;
  st.opacity = 0;
  st.On(t, s, tip);
  EXPECT_EQ(Px(t, 0, 0)[2], 10);
  EXPECT_EQ(Px(t, 1, 1)[0], 30);
  EXPECT_EQ(Px(t, 2, 2)[2], 0);  // outside the tip
}

TEST(DIBSection2Stamp, MixesAlwaysAddOne) {
  CDIBSection2 t, s, tip;
  Flat(t, 2, 2, RGB(0, 0, 0), 255);
  Flat(s, 2, 2, RGB(0, 0, 0), 255);
  Flat(tip, 2, 2, RGB(0, 0, 0), 255);
  Stamp st;
  st.opacity = 128;
  st.On(t, s, tip);
  EXPECT_EQ(Px(t, 0, 0)[0], 1);
  // Half alpha from the tip mixes 0 into 0 and still gives 1.
  Flat(t, 2, 2, RGB(0, 0, 0), 255);
  Flat(tip, 2, 2, RGB(0, 0, 0), 128);
  st.opacity = 255;
  st.On(t, s, tip);
  EXPECT_EQ(Px(t, 1, 1)[2], 1);
}

TEST(DIBSection2Stamp, MaskKindsWriteOnlyTheAlpha) {
  for (int blend : {0, 1, 3, 100}) {
    SCOPED_TRACE(blend);
    CDIBSection2 t, s, tip;
    Flat(t, 3, 3, RGB(40, 50, 60), 128);
    Flat(s, 3, 3, RGB(40, 50, 60), 128);
    Flat(tip, 3, 3, RGB(9, 9, 9), 255);
    Stamp st;
    st.blend = blend;
    st.kind = 1;
    st.On(t, s, tip);
    EXPECT_EQ(Px(t, 1, 1)[3], 0);
    EXPECT_EQ(Px(t, 1, 1)[2], 40);
    st.kind = 2;
    st.On(t, s, tip);
    EXPECT_EQ(Px(t, 1, 1)[3], 255);
    EXPECT_EQ(Px(t, 1, 1)[0], 60);
  }
}

TEST(DIBSection2Stamp, MaskViewCompositeMarksTransparencyInRed) {
  CDIBSection2 t, s, tip, out, back;
  Flat(t, 2, 2, RGB(0, 0, 0), 255);
  Flat(s, 2, 2, RGB(0, 0, 0), 255);
  Flat(tip, 2, 2, RGB(0, 0, 0), 255);
  Flat(out, 2, 2, RGB(1, 1, 1), 255);
  Flat(back, 2, 2, RGB(100, 100, 100), 255);
  Stamp st;
  st.kind = 11;  // black into the alpha: fully transparent
  st.out = &out;
  st.backdrop = &back;
  st.On(t, s, tip);
  const int mixed = ((100 * 255 + 0) >> 8) + 1;  // the backdrop with weight 0, plus 1
  EXPECT_EQ(Px(out, 0, 0)[0], (mixed * 128) >> 8);
  EXPECT_EQ(Px(out, 0, 0)[1], (mixed * 128) >> 8);
  EXPECT_EQ(Px(out, 0, 0)[2], (mixed * 128 + 127 * 255) >> 8);
  EXPECT_EQ(Px(out, 0, 0)[3], 255);  // the output's alpha is not written
}

TEST(DIBSection2Stamp, TipIsClippedAtTheEdges) {
  CDIBSection2 t, s, tip;
  Flat(t, 4, 4, RGB(0, 0, 0), 255);
  Flat(s, 4, 4, RGB(0, 0, 0), 255);
  Flat(tip, 3, 3, RGB(255, 255, 255), 255);
  Stamp st;
  st.x = -2;
  st.y = -1;
  st.On(t, s, tip);
  EXPECT_EQ(Px(t, 0, 0)[0], 255);
  EXPECT_EQ(Px(t, 0, 1)[0], 255);
  EXPECT_EQ(Px(t, 1, 0)[0], 0);
  EXPECT_EQ(Px(t, 0, 2)[0], 0);
  CDIBSection2 before;
  before.CopyFrom(&t);
  st.x = 4;
  st.y = 0;
  st.On(t, s, tip);  // starts at W: nothing
  st.x = 0;
  st.y = 4;
  st.On(t, s, tip);
  EXPECT_EQ(0, std::memcmp(t.GetBits(), before.GetBits(), 4 * 4 * 4));
  // A source of another size: nothing.
  CDIBSection2 other;
  Flat(other, 3, 4, RGB(0, 0, 0), 255);
  st.y = 0;
  t.StampBrush(&other, &tip, 0, 0, 255, 0, 0, 0, 0, 0, nullptr, 0, 0, 0, 0, 0, 0, 255, 0, nullptr, 0, nullptr);
  EXPECT_EQ(0, std::memcmp(t.GetBits(), before.GetBits(), 4 * 4 * 4));
}

TEST(DIBSection2Stamp, ZoomBlurAveragesThePositionsInside) {
  CDIBSection2 t, s, tip;
  Flat(t, 40, 40, RGB(9, 9, 9), 255);
  Flat(s, 40, 40, RGB(0, 0, 0), 255);
  Px(s, 39, 20)[0] = 200;
  Flat(tip, 1, 1, RGB(0, 0, 0), 255);
  Stamp st;
  st.source = 34;
  st.ox = 0;            // zoom centre at column 0, on the pixel's row
  st.oy = 40 - 1 - 20;
  st.x = 39;
  st.y = 20;
  st.On(t, s, tip);
  // Only the first of the fifteen positions lies inside: divided by 1, not 15.
  EXPECT_EQ(Px(t, 39, 20)[0], 200);
  st.x = 20;  // here the positions walk towards the edge over black pixels
  st.On(t, s, tip);
  EXPECT_EQ(Px(t, 20, 20)[0], 0);
}

TEST(DIBSection2Stamp, BlendModeThresholds) {
  struct Case {
    int blend, n, o, expect;
  };
  const Case cases[] = {
      {8, 128, 100, 255 - 2 * 155 * 127 / 255},  // 128 takes the screen half
      {8, 129, 100, 2 * 129 * 100 / 255},
      {7, 127, 100, 2 * 127 * 100 / 255},        // 127 multiplies
      {7, 128, 100, 255 - 2 * 155 * 127 / 255},  // 128 screens
      {1, 200, 100, 200 * 100 / 255},
      {2, 50, 100, 50},
      {3, 100, 100, 255 - 155 * 155 / 255},
      {5, 30, 100, 30},
      {6, 30, 100, 100},
      {0, 30, 100, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blend);
    CDIBSection2 t, s, tip;
    Flat(t, 1, 1, RGB(0, 0, 0), 255);
    Flat(s, 1, 1, RGB(uint8_t(c.o), uint8_t(c.o), uint8_t(c.o)), 255);
    Flat(tip, 1, 1, RGB(uint8_t(c.n), uint8_t(c.n), uint8_t(c.n)), 255);
    Stamp st;
    st.blend = c.blend;
    st.On(t, s, tip);
    EXPECT_EQ(Px(t, 0, 0)[1], c.expect);
  }
}

TEST(DIBSection2Stamp, DetailPreservingModeWeighsByTheDistance) {
  // A flat picture: weight 0 everywhere, the new colour (times 255 >> 8).
  CDIBSection2 t, s, tip;
  Flat(t, 5, 5, RGB(0, 0, 0), 255);
  Flat(s, 5, 5, RGB(50, 50, 50), 255);
  Flat(tip, 5, 5, RGB(200, 200, 200), 255);
  Stamp st;
  st.blend = 100;
  st.On(t, s, tip);
  EXPECT_EQ(Px(t, 0, 0)[0], (255 * 200) >> 8);
  // One corner pixel differs: blue up by 128 gives Y + 38, U - 21, V + 64:
  // d = 38 / 4 + 2 * (21 + 64) = 179, weight 255.
  Px(s, 0, 0)[0] = 178;
  Flat(t, 5, 5, RGB(0, 0, 0), 255);
  st.On(t, s, tip);
  EXPECT_EQ(Px(t, 0, 0)[0], (255 * 178) >> 8);
  EXPECT_EQ(Px(t, 0, 0)[1], (255 * 50) >> 8);
}

TEST(DIBSection2Stamp, ToneTableSources) {
  std::memset(StampToneTable, 0, sizeof StampToneTable);
  CDIBSection2 t, s, tip;
  Flat(t, 2, 2, RGB(9, 9, 9), 255);
  Flat(s, 2, 2, RGB(120, 130, 140), 255);
  Flat(tip, 2, 2, RGB(0, 0, 0), 255);
  Stamp st;
  st.source = 12;
  st.On(t, s, tip);  // no table built yet: black
  EXPECT_EQ(Px(t, 0, 0)[2], 0);
  BuildBrightnessContrastTable(0, 0);  // the identity curve
  for (int i = 0; i < 256; ++i) EXPECT_EQ(StampToneTable[i], i);
  st.On(t, s, tip);
  EXPECT_EQ(Px(t, 0, 0)[2], 120);
  EXPECT_EQ(BrightnessContrastCurve(1.0f, 0.0f, 0.2f), 1.0f);
  crt_srand(5);
  BuildRandomToneTable();
  crt_srand(5);
  crt_rand();
  EXPECT_EQ(StampToneTable[0], int(crt_rand() / 32767.0 * 255 + 0.5));
  std::memset(StampToneTable, 0, sizeof StampToneTable);
}

TEST(DIBSection2Stamp, ColourTransformsAndSources) {
  CDIBSection2 s;
  Flat(s, 1, 1, RGB(200, 100, 50), 255);
  const uint8_t* p = s.GetBits();
  EXPECT_EQ(StampColorTransform(&s, p, 1, 1, 0, 0, 14, 0) & 255, uint32_t(0.59 * 100 + 0.11 * 50 + 0.3 * 200));
  const uint32_t sat = StampColorTransform(&s, p, 1, 1, 0, 0, 15, 0);
  EXPECT_EQ(sat >> 16, uint32_t((510 * 200 - 50 * 150) / 410));
  EXPECT_EQ(sat & 255, 25u);  // (25500 - 15000) / 410
  Flat(s, 1, 1, RGB(200, 30, 40), 255);
  EXPECT_EQ(StampColorTransform(&s, s.GetBits(), 1, 1, 0, 0, 17, 0) >> 16, uint32_t(0.59 * 30 + 0.11 * 40 + 0.3 * 200));
  Flat(s, 1, 1, RGB(100, 100, 100), 255);
  EXPECT_EQ(StampColorTransform(&s, s.GetBits(), 1, 1, 0, 0, 15, 0), 0x646464u);  // greys stay

  // Source 6 paints the first colour; the override replaces it and darkens by the tip.
  CDIBSection2 t, tip;
  Flat(t, 1, 1, 0, 255);
  Flat(tip, 1, 1, RGB(155, 155, 155), 255);
  Stamp st;
  st.source = 6;
  st.first = RGB(10, 20, 30);
  st.On(t, s, tip);
  EXPECT_EQ(Px(t, 0, 0)[2], 10);
  st.override_colour = 1;
  st.On(t, s, tip);
  EXPECT_EQ(Px(t, 0, 0)[2], 155);  // 255 - (255 - 155)
  EXPECT_EQ(Px(t, 0, 0)[1], 0);
  // Source 29 rotates the picture's channels.
  Flat(s, 1, 1, RGB(1, 2, 3), 255);
  st = Stamp();
  st.source = 29;
  st.On(t, s, tip);
  EXPECT_EQ(Px(t, 0, 0)[0], 2);
  EXPECT_EQ(Px(t, 0, 0)[1], 1);
  EXPECT_EQ(Px(t, 0, 0)[2], 3);
}

TEST(DIBSection2Stamp, CloneAndPatterns) {
  CDIBSection2 t, s, tip, q;
  Flat(t, 4, 4, 0, 255);
  Flat(s, 4, 4, 0, 255);
  for (int i = 0; i < 16; ++i) s.GetBits()[i * 4] = uint8_t(i * 10);
  Flat(tip, 2, 2, RGB(255, 255, 255), 255);
  Stamp st;
  st.source = 1;
  st.ox = 2;
  st.oy = 1;
  st.write_back = 1;
  st.On(t, s, tip);
  EXPECT_EQ(Px(t, 0, 0)[0], (1 * 4 + 2) * 10);  // S at (2, 1)
  EXPECT_EQ(Px(s, 0, 0)[0], (1 * 4 + 2) * 10);  // written back
  // Default source with a 1 x 1 pattern repeating under the tip, mixed half.
  Flat(q, 1, 1, RGB(0, 0, 200), 255);
  st = Stamp();
  st.pattern = &q;
  st.amount = 128;
  Flat(t, 4, 4, 0, 255);
  st.On(t, s, tip);
  EXPECT_EQ(Px(t, 1, 1)[0], (255 * 127 + 128 * 200) >> 8);
  // Source 7 shows the picture where the shifted pattern ends.
  st.source = 7;
  st.On(t, s, tip);
  EXPECT_EQ(Px(t, 0, 0)[0], 200);
  EXPECT_EQ(Px(t, 1, 0)[0], Px(s, 1, 0)[0]);
  // Sources without a colour of their own paint the tip's colour.
  st = Stamp();
  st.source = 35;
  Flat(t, 4, 4, 0, 255);
  st.On(t, s, tip);
  EXPECT_EQ(Px(t, 0, 0)[2], 255);
}

}  // namespace
}  // namespace wyl
