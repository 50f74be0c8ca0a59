// GraphPainter: the drawing surface the graph canvas and the nodes draw on,
// in device pixels. The engine's window library implements it on the window
// layer's drawing context (on a window or an off-screen image); the logic
// libraries only see this interface, so graphs draw in headless tests too.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/colorref.h"
#include "platform/core/geometry.h"

namespace wyl {
class CQuickBitmap;
}

namespace wyl::engine {

enum class PenStyle { kNone, kSolid, kDash, kDot };

struct Pen {
  PenStyle style = PenStyle::kSolid;
  Colorref color = 0;
  double width = 1.0;
};

struct Brush {
  bool none = true;
  Colorref color = 0;
};
inline Brush SolidBrush(Colorref c) { return Brush{false, c}; }
inline constexpr Brush kNoBrush{};
inline Pen SolidPen(Colorref c, double w) { return Pen{PenStyle::kSolid, c, w}; }
inline Pen DotPen(Colorref c) { return Pen{PenStyle::kDot, c, 1.0}; }
inline constexpr Pen kNoPen{PenStyle::kNone, 0, 0};

struct Font {
  int height = 11;  // pixels
  bool bold = false;
  bool italic = false;
  std::string face;  // empty: the canvas's own face
  Font() = default;
  Font(int h, bool b, bool i = false, std::string f = {}) : height(h), bold(b), italic(i), face(std::move(f)) {}
};

// Text placement flags, as the canvas uses them.
enum TextFlags : unsigned {
  kTextLeft = 0,
  kTextCenter = 1u << 0,
  kTextRight = 1u << 1,
  kTextVCenter = 1u << 2,
  kTextSingleLine = 1u << 3,
  kTextWordBreak = 1u << 4,
  kTextEndEllipsis = 1u << 5,
};

class GraphPainter {
 public:
  virtual ~GraphPainter() = default;

  virtual int Width() const = 0;
  virtual int Height() const = 0;

  virtual void FillRect(const Rect& r, Colorref c) = 0;
  // A rounded rectangle; corner is the diameter of the corner ellipse.
  virtual void RoundRect(const Rect& r, double corner, const Brush& b, const Pen& p) = 0;
  virtual void Ellipse(const Rect& r, const Brush& b, const Pen& p) = 0;
  virtual void Line(Point a, Point b, const Pen& p) = 0;
  virtual void Polyline(const std::vector<Point>& pts, const Pen& p) = 0;
  virtual void Polygon(const std::vector<Point>& pts, const Brush& b, const Pen& p) = 0;
  virtual void Text(const Rect& r, const std::string& text, Colorref c, const Font& f, unsigned flags) = 0;
  virtual int TextWidth(const std::string& text, const Font& f) = 0;
  // The image stretched into r; with a tint each drawn channel gets the
  // tint's channel added, limited to 255.
  virtual void DrawImage(const CQuickBitmap& img, const Rect& r, bool tinted = false, Colorref tint = 0) = 0;

  // A new off-screen surface of the size, for supersampled drawing.
  virtual std::unique_ptr<GraphPainter> CreateOffscreen(int width, int height) = 0;
  // Draws `src` reduced (smoothly) or copied into r.
  virtual void DrawFrom(GraphPainter& src, const Rect& r) = 0;
};

}  // namespace wyl::engine
