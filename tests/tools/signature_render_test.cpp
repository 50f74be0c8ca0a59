// Signature rendering: the integer curve flattener's segments, flatness and
// rounding; the pen and brush renderers' sizes, margins and ink.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "imaging/is_image_ex.h"
#include "tools/signature_render.h"

namespace wyl {
namespace {

int Inked(const CISImageEx& im, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += im.GetPixels()[static_cast<size_t>(y) * im.GetRowBytes() + 3 * x] > 100;
  return n;
}

TEST(SignatureFlatten, CurvesBecomeSegmentsWithinAPixel) {
  std::vector<Point> out;
  const Point straight[4] = {{0, 0}, {10, 0}, {20, 0}, {30, 0}};
  ASSERT_TRUE(FlattenBezier(straight, 4, out));
  EXPECT_EQ(out, (std::vector<Point>{{0, 0}, {30, 0}}));
  const Point five[5] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}};
  EXPECT_FALSE(FlattenBezier(five, 5, out));
  EXPECT_TRUE(out.empty());
  // A loop back to its start with both control points straight above: flat (s = 0).
  const Point vertical[4] = {{5, 5}, {5, 20}, {5, 30}, {5, 5}};
  ASSERT_TRUE(FlattenBezier(vertical, 4, out));
  EXPECT_EQ(out.size(), 2u);
  // With a control point off the vertical it is split.
  const Point off[4] = {{5, 5}, {9, 20}, {5, 30}, {5, 5}};
  ASSERT_TRUE(FlattenBezier(off, 4, out));
  EXPECT_GT(out.size(), 2u);
  // A control point beyond the end in the major direction is split too.
  const Point beyond[4] = {{0, 0}, {40, 0}, {50, 0}, {30, 0}};
  ASSERT_TRUE(FlattenBezier(beyond, 4, out));
  EXPECT_GT(out.size(), 2u);
  // A real arc: every segment end lies within about a pixel of the curve.
  const Point arc[4] = {{0, 0}, {0, 100}, {100, 100}, {100, 0}};
  ASSERT_TRUE(FlattenBezier(arc, 4, out));
  EXPECT_GT(out.size(), 8u);
  EXPECT_LE(out.size(), 257u);
  EXPECT_EQ(out.front(), Point(0, 0));
  EXPECT_EQ(out.back(), Point(100, 0));
  for (const Point& p : out) EXPECT_LE(p.y, 76);  // the arc's top is 75
}

TEST(SignatureToPixel, TruncatesAndGivesZeroOutside) {
  CSignatureStrokes s;
  s.AddPoint(0.5, 0.25, kSigMove);
  EXPECT_EQ(SignatureToPixel(s, 0, 99, 10, 1, 2), Point(50, 4));
  EXPECT_EQ(SignatureToPixel(s, 3, 99, 10, 1, 2), Point(0, 0));
}

TEST(SignatureRender, PenSizesFollowTheShapeAndStrokesLandInsideTheMargins) {
  CSignatureStrokes s;
  s.AddPoint(0.0, 0.5, kSigMove);
  s.AddPoint(1.0, 0.5, kSigLine);
  struct Case {
    double ratio;
    int w, h;
  } cases[] = {{1.0, 100, 100}, {0.25, 200, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ratio);
    s.SetAspect(c.ratio);
    CISImageEx im;
    ASSERT_TRUE(RenderSignatureWithPen(s, im, 200, 100, 0));
    EXPECT_EQ(static_cast<int>(im.m_nWidth), c.w);
    EXPECT_EQ(static_cast<int>(im.m_nHeight), c.h);
    EXPECT_EQ(im.m_nBits, 24u);
    // The line across the middle, the margins (a tenth on each side) dark.
    EXPECT_GT(Inked(im, c.w / 5, c.h / 2 - 1, c.w - c.w / 5, c.h / 2 + 1), c.w / 2);
    EXPECT_EQ(Inked(im, 0, 0, c.w / 20, c.h), 0);
    EXPECT_EQ(Inked(im, 0, 0, c.w, c.h / 4), 0);
  }
  // A size below one pixel renders nothing and leaves the image alone.
  s.SetAspect(0.001);
  CISImageEx kept;
  ASSERT_EQ(kept.Create(3, 3, 24), 0u);
  EXPECT_FALSE(RenderSignatureWithPen(s, kept, 200, 100, 1));
  EXPECT_EQ(kept.m_nWidth, 3u);
  // An empty drawing: an all-black image with the pen, nothing with a brush.
  CSignatureStrokes empty;
  CISImageEx im;
  ASSERT_TRUE(RenderSignatureWithPen(empty, im, 40, 40, 3));
  EXPECT_EQ(Inked(im, 0, 0, 40, 40), 0);
  const uint8_t brush[3 * 4 * 2] = {};
  EXPECT_FALSE(RenderSignatureWithBrush(empty, im, 40, 40, brush, 4, 2));
}

TEST(SignatureRender, CurvesAndTheBrushInk) {
  CSignatureStrokes s;
  s.AddPoint(0.0, 1.0, kSigMove);
  s.AddPoint(0.0, 0.0, kSigCurve);
  s.AddPoint(1.0, 0.0, kSigContinuation);
  s.AddPoint(1.0, 1.0, kSigContinuation);
  s.SetAspect(0.5);
  CISImageEx pen;
  ASSERT_TRUE(RenderSignatureWithPen(s, pen, 160, 160, 3));
  EXPECT_EQ(static_cast<int>(pen.m_nHeight), 80);
  EXPECT_GT(Inked(pen, 0, 0, 160, 80), 100);
  // The arc's top is inked, the area under it is not.
  EXPECT_GT(Inked(pen, 70, 15, 90, 30), 0);
  EXPECT_EQ(Inked(pen, 60, 45, 100, 60), 0);
  // A brush strip (a dark line along white, as brush images are) paints the same arc.
  std::vector<uint8_t> brush(3 * 16 * 6, 255);
  std::fill(brush.begin() + 3 * 16 * 2, brush.begin() + 3 * 16 * 4, 0);
  CISImageEx painted;
  ASSERT_TRUE(RenderSignatureWithBrush(s, painted, 160, 160, brush.data(), 16, 6));
  EXPECT_EQ(static_cast<int>(painted.m_nWidth), 160);
  EXPECT_GT(Inked(painted, 0, 0, 160, 80), 50);
}

}  // namespace
}  // namespace wyl
