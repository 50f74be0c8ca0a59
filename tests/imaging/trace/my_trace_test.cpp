// CMyTrace with the built-in tracing library: traced records, strip painting
// (fades, restarts, the sample ellipse), Bezier flattening and the sketch
// renderer's calls.

#include "imaging/my_trace.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <vector>

#include "imaging/trace_lib.h"

namespace wyl {
namespace {

std::vector<uint8_t> SquarePicture(int w, int h, int x0, int y0, int x1, int y1) {
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3, 255);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      for (int k = 0; k < 3; ++k) rgb[(static_cast<size_t>(y) * w + x) * 3 + k] = 0;
  return rgb;
}

std::vector<uint8_t> InkStrip(int length, int width) { return std::vector<uint8_t>(static_cast<size_t>(length) * width * 3, 0); }

TEST(TraceLib, TracesABlackSquareIntoAClosedFigure) {
  CTraceLib lib;
  const auto rgb = SquarePicture(60, 40, 10, 5, 50, 25);
  lib.SetBitmap(rgb.data(), 60, 40, 0, 1, 2.0);
  ASSERT_GT(lib.GetDataCount(), 3);
  double x, y;
  EXPECT_EQ(lib.GetData(0, &x, &y), 6);
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  for (int i = 0; i < lib.GetDataCount(); ++i) {
    const int code = lib.GetData(i, &x, &y);
    EXPECT_TRUE(code == 2 || code == 3 || code == 4 || code == 5 || code == 6) << code;
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  EXPECT_NEAR(minX, 10, 1);
  EXPECT_NEAR(maxX, 50, 1);
  EXPECT_NEAR(minY, 5, 1);  // y from the top
  EXPECT_NEAR(maxY, 25, 1);
  EXPECT_EQ(lib.GetData(lib.GetDataCount(), &x, &y), 0);
  lib.CleanUp();
  EXPECT_EQ(lib.GetDataCount(), 0);
  const std::vector<uint8_t> white(30 * 30 * 3, 255);
  lib.SetBitmap(white.data(), 30, 30, 0, 0, 2.0);
  EXPECT_EQ(lib.GetDataCount(), 0);
}

TEST(MyTrace, WithoutALibraryTracingFailsAndKeepsThePoints) {
  CMyTrace t;
  t.AddPoint(0.5, 0.5, 6);
  const auto rgb = SquarePicture(20, 20, 5, 5, 15, 15);
  EXPECT_FALSE(t.TraceBitmap(rgb.data(), 20, 20));
  EXPECT_EQ(t.GetPoints().size(), 1u);
  EXPECT_EQ(t.CallGetDataCount(), 0);
  t.EnsureLibrary();
  EXPECT_TRUE(t.IsLoaded());
  EXPECT_TRUE(t.TraceBitmap(rgb.data(), 20, 20));
  ASSERT_TRUE(t.HasPoints());
  for (const CTracePoint& p : t.GetPoints()) {
    EXPECT_GE(p.x, 0.2);
    EXPECT_LE(p.x, 0.8);
  }
  // The inverted 32-bit form traces white-on-black drawings.
  std::vector<uint8_t> bgra(20 * 20 * 4, 0);
  EXPECT_TRUE(t.SetBitmapFromBGRA(bgra.data(), 20, 20, 0));
  t.UnloadLibrary();
  EXPECT_FALSE(t.SetBitmapFromBGRA(bgra.data(), 20, 20, 0));
}

TEST(MyTrace, ShortSegmentPaintsLengthTwoPlusFade) {
  CMyTrace t;
  std::vector<uint8_t> cov(40 * 20, 0);
  const auto strip = InkStrip(100, 1);
  int phase = 0;
  const int end = t.PaintSegment(cov.data(), 40, 20, Point(10, 10), Point(11, 10), 0, strip.data(), 100, 1, true, phase, 1.0);
  EXPECT_EQ(end, 2);
  int painted = 0, full = 0;
  for (uint8_t v : cov) {
    painted += v > 0;
    full += v > 250;
  }
  // L = 2 + 6 columns fading over 3 at both ends; weight 0 leaves no ink.
  EXPECT_EQ(painted, 7);
  EXPECT_EQ(full, 3);
  EXPECT_EQ(cov[9 * 40 + 9], 0);  // the piece is centred half its width up and left
  EXPECT_EQ(cov[9 * 40 + 10], 85);
  EXPECT_EQ(cov[9 * 40 + 12], 255);
  EXPECT_EQ(phase, 0);
}

TEST(MyTrace, WhiteStripLeavesNoInkInTheStrokesBox) {
  // Straight and slanted segments through a strip that is white except for
  // its middle row: only that row's line is inked, its box stays clean.
  for (const Point end : {Point(40, 20), Point(35, 34)}) {
    CMyTrace t;
    std::vector<uint8_t> cov(60 * 60, 0);
    std::vector<uint8_t> strip(static_cast<size_t>(50) * 9 * 3, 255);
    for (int k = 0; k < 50; ++k)
      for (int c = 0; c < 3; ++c) strip[(static_cast<size_t>(4) * 50 + k) * 3 + c] = 0;
    int phase = 0;
    ASSERT_GT(t.PaintSegment(cov.data(), 60, 60, Point(10, 20), end, 0, strip.data(), 50, 9, true, phase, 0), 0);
    int inked = 0, faint = 0;
    for (uint8_t v : cov) {
      inked += v > 0;
      faint += v > 0 && v < 8;
    }
    EXPECT_GT(inked, 20) << end.x;
    EXPECT_LT(inked, 150) << "a line about three pixels wide, not the whole box";
    EXPECT_LT(faint, inked / 2) << end.x;
    // A blank strip inks nothing.
    std::fill(strip.begin(), strip.end(), 255);
    std::fill(cov.begin(), cov.end(), 0);
    t.PaintSegment(cov.data(), 60, 60, Point(10, 20), end, 0, strip.data(), 50, 9, true, phase, 0);
    EXPECT_EQ(std::count(cov.begin(), cov.end(), 0), static_cast<long>(cov.size())) << end.x;
  }
}

TEST(MyTrace, TurnsAndUsedUpStripsRestartInTheNextChannel) {
  CMyTrace t;
  std::vector<uint8_t> cov(100 * 100, 0);
  const auto strip = InkStrip(10, 2);
  int phase = 0;
  int off = t.PaintSegment(cov.data(), 100, 100, Point(10, 10), Point(15, 10), 0, strip.data(), 10, 2, true, phase, 0);
  EXPECT_EQ(off, 5);
  off = t.PaintSegment(cov.data(), 100, 100, Point(15, 10), Point(20, 10), off, strip.data(), 10, 2, true, phase, 0);
  EXPECT_EQ(off, 10);  // a straight run continues along the strip
  EXPECT_EQ(phase, 0);
  off = t.PaintSegment(cov.data(), 100, 100, Point(20, 10), Point(20, 15), off, strip.data(), 10, 2, true, phase, 0);
  EXPECT_EQ(off, 5);  // a 90 degree turn restarts at the strip's beginning
  EXPECT_EQ(phase, 1);
  off = t.PaintSegment(cov.data(), 100, 100, Point(20, 15), Point(20, 21), 11, strip.data(), 10, 2, true, phase, 0);
  EXPECT_EQ(off, 6);  // beyond the strip's length
  EXPECT_EQ(phase, 2);
}

TEST(MyTrace, SampleStrokeIsTheInscribedEllipse) {
  CMyTrace t;
  std::vector<uint8_t> cov(100 * 100, 0);
  const auto strip = InkStrip(200, 1);
  t.PaintSampleStroke(cov.data(), 100, 100, strip.data(), 200, 1, true, 0);
  int minX = 100, maxX = -1, minY = 100, maxY = -1;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x)
      if (cov[y * 100 + x] > 128) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
  EXPECT_NEAR(minX, 15, 2);
  EXPECT_NEAR(maxX, 85, 2);
  EXPECT_NEAR(minY, 15, 2);
  EXPECT_NEAR(maxY, 85, 2);
  EXPECT_EQ(cov[50 * 100 + 50], 0);  // hollow
}

TEST(MyTrace, BezierFlattening) {
  const Point line[4] = {Point(0, 0), Point(3, 0), Point(6, 0), Point(9, 0)};
  const auto flat = CMyTrace::FlattenBezier(line, 4);
  ASSERT_EQ(flat.size(), 2u);
  EXPECT_EQ(flat[1], Point(9, 0));
  const Point curve[7] = {Point(0, 0), Point(0, 40), Point(40, 40), Point(40, 0), Point(40, -40), Point(80, -40), Point(80, 0)};
  const auto poly = CMyTrace::FlattenBezier(curve, 7);
  EXPECT_GT(poly.size(), 6u);
  EXPECT_EQ(poly.front(), Point(0, 0));
  EXPECT_EQ(poly.back(), Point(80, 0));
  EXPECT_TRUE(CMyTrace::FlattenBezier(curve, 6).empty());
  const int64_t sx[4] = {0, 16, 32, 48}, sy[4] = {0, 0, 0, 0};
  EXPECT_TRUE(CMyTrace::IsFlat(sx, sy));
  const int64_t bx[4] = {0, 0, 48, 48}, by[4] = {0, 400, 400, 0};
  EXPECT_FALSE(CMyTrace::IsFlat(bx, by));
}

class RecordingBrush : public TraceSketchBrush {
 public:
  void SetCanvasSize(int w, int h) override { canvas.assign(static_cast<size_t>(w) * h, 0); }
  uint8_t* GetCanvas() override { return canvas.data(); }
  void BeginStroke(Point p) override { calls.push_back("B" + std::to_string(p.x) + "," + std::to_string(p.y)); }
  void StrokeTo(Point p) override {
    calls.push_back("S" + std::to_string(p.x) + "," + std::to_string(p.y));
    canvas[static_cast<size_t>(p.y) * 10 + p.x] = 200;
  }
  std::vector<uint8_t> canvas;
  std::vector<std::string> calls;
};

TEST(MyTrace, SketchRendererFeedsTheBrushAndCopiesTheCanvasBack) {
  CMyTrace t;
  t.AddPoint(0.1, 0.1, 6);
  t.AddPoint(0.5, 0.1, 2);
  t.AddPoint(0.5, 0.5, 3);
  t.AddPoint(0.9, 0.9, 0);  // kept but not drawn
  std::vector<uint8_t> pic(10 * 10, 7);
  RecordingBrush brush;
  t.PaintHarmony(pic.data(), 10, 10, &brush);
  EXPECT_EQ(brush.calls, (std::vector<std::string>{"B1,1", "S5,1", "S5,5"}));
  EXPECT_EQ(pic[1 * 10 + 5], 200);
  EXPECT_EQ(pic[0], 7);  // the picture went into the canvas first
  CMyTrace none;
  std::vector<uint8_t> untouched(100, 3);
  none.AddPoint(0.5, 0.5, 6);
  CMyTrace::SetSketchBrushFactory(nullptr);
  none.PaintHarmony(untouched.data(), 10, 10);
  EXPECT_EQ(untouched, std::vector<uint8_t>(100, 3));
}

class PathLog : public TracePathSink {
 public:
  void MoveTo(Point p) override { log += "M" + std::to_string(p.x) + "," + std::to_string(p.y) + " "; }
  void LineTo(Point p) override { log += "L" + std::to_string(p.x) + "," + std::to_string(p.y) + " "; }
  void PolyBezierTo(const Point pts[3]) override { log += "C" + std::to_string(pts[2].x) + " "; }
  std::string log;
};

TEST(MyTrace, DrawPointsScalesIntoTheRectangle) {
  CMyTrace t;
  t.AddPoint(0, 0, 6);
  t.AddPoint(0.5, 1, 2);
  t.AddPoint(0.1, 0.1, 4);
  t.AddPoint(0.2, 0.2, 4);
  t.AddPoint(1, 1, 5);
  PathLog sink;
  t.DrawPoints(sink, 10, 20, 100, 50);
  EXPECT_EQ(sink.log, "M10,20 L60,70 C110 ");
}

}  // namespace
}  // namespace wyl
