// CMyTrace: traces a black-and-white picture into paths of points with point
// codes (fractions of the picture, so they paint at any size) and paints them:
// textured strips faded in and out and rotated along each segment into an
// 8-bit coverage buffer, sketchy lines with the sketch line brush, or plain
// lines through a path sink that the window layer draws.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/geometry.h"

namespace wyl {

class CTraceLib;

// One traced path point: x and y as fractions of the traced picture, and a
// point code: 6 move to, 2/3 line to (3 closes), 4/5 first of three Bezier
// points (5 closes), 0/1/7 kept but not drawn.
struct CTracePoint {
  double x = 0;
  double y = 0;
  uint8_t code = 0;
};

// What DrawPath draws through; the window layer implements it over a device
// context with a 1-pixel red pen.
class TracePathSink {
 public:
  virtual ~TracePathSink() = default;
  virtual void MoveTo(Point p) = 0;
  virtual void LineTo(Point p) = 0;
  virtual void PolyBezierTo(const Point pts[3]) = 0;
};

// The sketchy line brush the sketch renderer draws with. It lives with the
// stroke engine above this library, which installs a factory at start-up.
class TraceSketchBrush {
 public:
  virtual ~TraceSketchBrush() = default;
  virtual void SetCanvasSize(int width, int height) = 0;
  virtual uint8_t* GetCanvas() = 0;
  virtual void BeginStroke(Point p) = 0;
  virtual void StrokeTo(Point p) = 0;
};
using TraceSketchBrushFactory = std::function<std::unique_ptr<TraceSketchBrush>()>;

class CMyTrace {
 public:
  static void SetSketchBrushFactory(TraceSketchBrushFactory factory);

  static constexpr const char* kMissingLibraryText =
      "The file tracelib.dll doesn't exist on the system.\nCan't execute this function";
  static constexpr const char* kLoadTroubleText = "There was a trouble loading the Plug-In";

  CMyTrace();
  virtual ~CMyTrace();
  CMyTrace(const CMyTrace&) = delete;
  CMyTrace& operator=(const CMyTrace&) = delete;

  // The tracing library is built in (an adapter over potrace): loading binds
  // it and cannot fail for a missing file. The path argument is kept for the
  // callers that name one.
  bool LoadLibrary(const std::string& path);
  bool LoadDefaultLibrary();
  void EnsureLibrary();
  void UnloadLibrary();
  bool IsLoaded() const { return m_pLibrary != nullptr; }
  // Where a message box would appear (the application installs the dark box).
  static void SetMessageHook(std::function<void(const std::string&)> hook);

  bool CallSetBitmap(const uint8_t* rgb, int width, int height, int option);
  int CallGetDataCount() const;
  int CallGetData(int index, double* x, double* y) const;
  bool TraceBitmap(const uint8_t* rgb, int width, int height);
  bool SetBitmapFromBGRA(const uint8_t* bgra, int width, int height, int option);

  void AddPoint(double x, double y, uint8_t code) { m_Points.push_back({x, y, code}); }
  void ClearPoints() { m_Points.clear(); }
  bool HasPoints() const { return !m_Points.empty(); }
  const std::vector<CTracePoint>& GetPoints() const { return m_Points; }

  void DrawPoints(TracePathSink& sink, int left, int top, int width, int height) const;
  static void DrawPath(TracePathSink& sink, const Point* pts, const uint8_t* codes, int count);
  void PaintStrokes(uint8_t* coverage, int width, int height, const uint8_t* strip, int stripLength,
                    int stripWidth, bool centre, double taper);
  void PaintSampleStroke(uint8_t* coverage, int width, int height, const uint8_t* strip, int stripLength,
                         int stripWidth, bool centre, double taper);
  void RenderPaths(uint8_t* coverage, int width, int height, const Point* pts, const uint8_t* codes, int count,
                   const uint8_t* strip, int stripLength, int stripWidth, bool centre, double taper);
  // Without a brush the installed factory makes one; nothing happens when
  // there is neither.
  void PaintHarmony(uint8_t* picture, int width, int height, TraceSketchBrush* brush = nullptr);
  void RenderPathsHarmony(uint8_t* picture, int width, int height, const Point* pts, const uint8_t* codes, int count,
                          TraceSketchBrush* brush = nullptr);

  // One textured piece from (x0, y0) to (x1, y1); returns the new running
  // offset along the strip, or -1 when nothing could be painted.
  int PaintSegment(uint8_t* coverage, int width, int height, Point p0, Point p1, int offset, const uint8_t* strip,
                   int stripLength, int stripWidth, bool centre, int& phase, double taper);
  static std::vector<Point> FlattenBezier(const Point* pts, int count);
  static void SubdivideBezier(const int64_t x[4], const int64_t y[4], int depth, std::vector<Point>& out);
  static bool IsFlat(const int64_t x[4], const int64_t y[4]);

  double GetPreviousAngle() const { return m_dPreviousAngle; }

 private:
  std::vector<Point> ScaledPoints(int width, int height, std::vector<uint8_t>& codes) const;

  std::unique_ptr<CTraceLib> m_pLibrary;
  std::vector<CTracePoint> m_Points;
  double m_dPreviousAngle = 0;
  int m_bFirstUse = 1;
};

}  // namespace wyl
