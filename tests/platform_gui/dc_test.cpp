// Drawing rules of the Dc on a memory bitmap, fonts and their metrics.
#include <gtest/gtest.h>

#include "platform/gui/bitmap.h"
#include "platform/gui/dc.h"
#include "platform/gui/font.h"
#include "platform/gui/graphics.h"
#include "platform/gui/metrics.h"

namespace wyl {
namespace {

TEST(Dc, ThinLinesLeaveOutTheirEndPoint) {
  struct Case {
    Point a, b;
    std::vector<Point> on, off;
  };
  const Case cases[] = {
      {{2, 2}, {6, 2}, {{2, 2}, {5, 2}}, {{6, 2}}},
      {{3, 1}, {3, 5}, {{3, 1}, {3, 4}}, {{3, 5}}},
      {{1, 1}, {5, 5}, {{1, 1}, {4, 4}}, {{5, 5}}},
      {{6, 6}, {2, 2}, {{6, 6}, {3, 3}}, {{2, 2}}},
  };
  for (const Case& c : cases) {
    Bitmap b(8, 8);
    b.Fill(0xFF000000u);
    {
      Dc dc(b);
      dc.SelectPen(Pen(PenStyle::Solid, 1, RGB(255, 255, 255)));
      dc.Line(c.a, c.b);
    }
    for (Point p : c.on) EXPECT_EQ(b.GetPixel(p.x, p.y), 0xFFFFFFFFu) << p.x << "," << p.y;
    for (Point p : c.off) EXPECT_EQ(b.GetPixel(p.x, p.y), 0xFF000000u) << p.x << "," << p.y;
  }
}

TEST(Dc, XorDrawnTwiceRestoresThePixels) {
  Bitmap b(10, 10);
  b.Fill(0xFF336699u);
  {
    Dc dc(b);
    dc.SetRop(Rop::XorPen);
    dc.SelectPen(Pen(PenStyle::Solid, 1, RGB(255, 255, 255)));
    dc.Line(Point(0, 5), Point(10, 5));
  }
  EXPECT_EQ(b.GetPixel(3, 5), 0xFFCC9966u);  // inverted, still opaque
  {
    Dc dc(b);
    dc.SetRop(Rop::XorPen);
    dc.SelectPen(Pen(PenStyle::Solid, 1, RGB(255, 255, 255)));
    dc.Line(Point(0, 5), Point(10, 5));
  }
  EXPECT_EQ(b.GetPixel(3, 5), 0xFF336699u);
}

TEST(Dc, RectanglesFramesAndMemoryDc) {
  Bitmap b(20, 20);
  b.Fill(0xFF000000u);
  {
    Dc dc(b);
    dc.Draw3dRect(Rect(2, 2, 10, 10), RGB(255, 0, 0), RGB(0, 0, 255));
    MemoryDc mem(dc, Rect(12, 12, 18, 18));
    mem->FillSolidRect(Rect(12, 12, 18, 18), RGB(0, 255, 0));
  }
  EXPECT_EQ(b.GetColor(2, 2), RGB(255, 0, 0));
  EXPECT_EQ(b.GetColor(8, 2), RGB(255, 0, 0));
  EXPECT_EQ(b.GetColor(9, 2), RGB(0, 0, 255));  // top-right corner belongs to the right edge
  EXPECT_EQ(b.GetColor(2, 9), RGB(0, 0, 255));
  EXPECT_EQ(b.GetColor(5, 5), RGB(0, 0, 0));
  EXPECT_EQ(b.GetColor(12, 12), RGB(0, 255, 0));
  EXPECT_EQ(b.GetColor(17, 17), RGB(0, 255, 0));
  EXPECT_EQ(b.GetColor(18, 18), RGB(0, 0, 0));
}

TEST(Dc, DrawTextMeasuresWithCalcRect) {
  Bitmap b(200, 50);
  Dc dc(b);
  dc.SelectFont(Font{"Tahoma", -11});
  Rect r(10, 10, 10, 10);
  int h = dc.DrawText("Brush size", r, dt::kCalcRect | dt::kSingleLine);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.Width(), dc.GetTextExtent("Brush size").cx);
  EXPECT_EQ(h, r.Height());
  EXPECT_GT(r.Width(), 30);
  // Word breaking in a narrow rectangle gives more lines.
  Rect narrow(0, 0, 40, 0);
  int h2 = dc.DrawText("Brush size and stroke length", narrow, dt::kCalcRect | dt::kWordBreak);
  EXPECT_GT(h2, h);
}

TEST(Font, SystemFacesMapToInstalledFamilies) {
  EXPECT_EQ(MapFontFace("Arial"), "Liberation Sans");
  EXPECT_EQ(MapFontFace("TAHOMA"), "DejaVu Sans");
  EXPECT_EQ(MapFontFace("MS Sans Serif"), "DejaVu Sans");
  EXPECT_EQ(MapFontFace("No Such Face 123"), "DejaVu Sans");
  // Height conventions: negative is the character height, positive the cell.
  EXPECT_EQ((Font{"Arial", -13}).PixelSize(), 13);
  EXPECT_LT((Font{"Arial", 13}).PixelSize(), 13);
  EXPECT_EQ(Font::FromPoints("Tahoma", 8).height, -11);
  // The dialog base units of the reference dialog font (a fixed result, so
  // that layouts measure the same on every machine).
  Size base = Metrics::DialogBaseUnits(Font::FromPoints("MS Sans Serif", 8));
  EXPECT_GE(base.cx, 5);
  EXPECT_LE(base.cx, 8);
  EXPECT_GE(base.cy, 12);
  EXPECT_LE(base.cy, 15);
}

TEST(Graphics, AntialiasedFillBlendsAlpha) {
  Bitmap b(10, 10);
  b.Fill(0xFF000000u);
  {
    Dc dc(b);
    Graphics g(dc);
    g.FillRectangle(Argb(128, 255, 255, 255), RectF(0, 0, 10, 10));
  }
  uint32_t p = b.GetPixel(5, 5);
  EXPECT_NEAR(int((p >> 16) & 255), 128, 2);
  EXPECT_EQ(p >> 24, 255u);
}

}  // namespace
}  // namespace wyl

namespace wyl {
namespace {

TEST(Dc, StretchingNearestKeepsPixelsSmoothBlendsThem) {
  const uint32_t src[2] = {0xFF000000u, 0xFFFFFFFFu};  // one row: black, white
  struct Case {
    StretchMode mode;
    bool exact;
  };
  for (Case c : {Case{StretchMode::Nearest, true}, Case{StretchMode::Smooth, false}}) {
    Bitmap b(8, 1);
    {
      Dc dc(b);
      dc.DrawTopDownRows(reinterpret_cast<const uint8_t*>(src), 2, 1, 8, Rect(0, 0, 8, 1), Rect(0, 0, 2, 1), c.mode);
    }
    EXPECT_EQ(b.GetPixel(0, 0), 0xFF000000u);
    EXPECT_EQ(b.GetPixel(7, 0), 0xFFFFFFFFu);
    uint32_t mid = b.GetPixel(3, 0) & 0xFF;
    if (c.exact) EXPECT_EQ(mid, 0u);
    else EXPECT_GT(mid, 0u);
  }
}

TEST(Dc, RowsWithAlphaBlendOnlyWhenAsked) {
  const uint32_t half = 0x80FFFFFFu;  // white at half opacity
  for (bool alpha : {false, true}) {
    Bitmap b(1, 1);
    b.Fill(0xFF000000u);
    {
      Dc dc(b);
      dc.DrawBottomUpRows(reinterpret_cast<const uint8_t*>(&half), 1, 1, 4, Rect(0, 0, 1, 1), Rect(0, 0, 1, 1),
                          StretchMode::Nearest, alpha);
    }
    uint32_t red = (b.GetPixel(0, 0) >> 16) & 0xFF;
    if (alpha) EXPECT_NEAR(int(red), 128, 2);
    else EXPECT_EQ(red, 255u);  // without alpha the pixel is copied opaque
  }
}

}  // namespace
}  // namespace wyl
