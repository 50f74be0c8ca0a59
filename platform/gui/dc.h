// Dc: the drawing context every paint handler receives. The same calls draw on
// a window (during its paint) or on a Bitmap (a memory Dc). It keeps the
// classic drawing state: a selected pen, brush and font, a text colour, a
// background colour and mode, a raster operation and a current position.
// Lines and rectangles follow the classic pixel rules: a line leaves out its
// end point, a rectangle covers left..right-1 and top..bottom-1.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/colorref.h"
#include "platform/core/geometry.h"
#include "platform/gui/font.h"
#include "platform/gui/gui_defs.h"

namespace wyl {

class Bitmap;
class Window;

enum class PenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Null };

struct Pen {
  PenStyle style = PenStyle::Solid;
  int width = 1;
  Colorref color = RGB(0, 0, 0);
  Pen() = default;
  Pen(PenStyle s, int w, Colorref c) : style(s), width(w), color(c) {}
  static Pen Null() { return Pen(PenStyle::Null, 0, 0); }
};

enum class HatchStyle { Horizontal, Vertical, ForwardDiagonal, BackwardDiagonal, Cross, DiagonalCross };

struct Brush {
  enum class Kind { Solid, Hatch, Null };
  Kind kind = Kind::Solid;
  Colorref color = RGB(255, 255, 255);
  HatchStyle hatch = HatchStyle::Cross;
  Brush() = default;
  explicit Brush(Colorref c) : kind(Kind::Solid), color(c) {}
  static Brush Solid(Colorref c) { return Brush(c); }
  static Brush Hatched(HatchStyle h, Colorref c) {
    Brush b(c);
    b.kind = Kind::Hatch;
    b.hatch = h;
    return b;
  }
  static Brush Null() {
    Brush b;
    b.kind = Kind::Null;
    return b;
  }
};

enum class BkMode { Transparent = 1, Opaque = 2 };
// Raster operations of lines, rectangles and fills.
enum class Rop { CopyPen, XorPen, NotXorPen, Not };
enum class StretchMode { Smooth, Nearest };

class Dc {
 public:
  // A memory Dc drawing into `target` until it is destroyed.
  explicit Dc(Bitmap& target);
  ~Dc();
  Dc(const Dc&) = delete;
  Dc& operator=(const Dc&) = delete;

  // ---- State --------------------------------------------------------------
  Pen SelectPen(const Pen& pen);        // returns the previous pen
  Brush SelectBrush(const Brush& brush);
  Font SelectFont(const Font& font);
  const Pen& GetPen() const;
  const Brush& GetBrush() const;
  const Font& GetFont() const;
  Colorref SetTextColor(Colorref c);
  Colorref GetTextColor() const;
  Colorref SetBkColor(Colorref c);
  Colorref GetBkColor() const;
  BkMode SetBkMode(BkMode m);
  Rop SetRop(Rop r);
  Point SetViewportOrg(Point p);  // moves the origin of every following call
  Point GetViewportOrg() const;
  // Save returns a level; Restore(level) goes back to it, Restore(-1) one step.
  int Save();
  void Restore(int level = -1);

  // ---- Clipping (in logical coordinates) ------------------------------------
  void IntersectClipRect(const Rect& r);
  void ExcludeClipRect(const Rect& r);
  void SetClipRect(const Rect& r);  // replaces the clip (within the paint area)
  void ResetClip();
  Rect GetClipBox() const;          // bounding box of what may be drawn

  // ---- Fills and frames -----------------------------------------------------
  void FillSolidRect(const Rect& r, Colorref c);
  void FillRect(const Rect& r, const Brush& b);
  void FrameRect(const Rect& r, Colorref c);  // one pixel inside r
  void Draw3dRect(const Rect& r, Colorref top_left, Colorref bottom_right);
  void InvertRect(const Rect& r);
  // A dotted focus frame (drawn with XOR, so drawing it twice removes it).
  void DrawFocusRect(const Rect& r);

  // ---- Shapes with the selected pen and brush ---------------------------------
  Point MoveTo(Point p);  // returns the previous position
  void LineTo(Point p);
  void Line(Point a, Point b) { MoveTo(a); LineTo(b); }
  void Polyline(const std::vector<Point>& pts);
  void Polygon(const std::vector<Point>& pts);
  void Rectangle(const Rect& r);
  void RoundRect(const Rect& r, int ellipse_width, int ellipse_height);
  void Ellipse(const Rect& r);
  // Counter-clockwise arc of the ellipse in r from the radial through `start`
  // to the radial through `end`.
  void Arc(const Rect& r, Point start, Point end);
  void Pie(const Rect& r, Point start, Point end);
  void SetPixel(Point p, Colorref c);
  Colorref GetPixel(Point p) const;  // CLR_INVALID (0xFFFFFFFF) outside a memory Dc

  // ---- Text with the selected font ----------------------------------------------
  void TextOut(int x, int y, std::string_view text);
  // Draws text in r by dt:: flags; with dt::kCalcRect it only measures and
  // sets r's right and bottom. Returns the height of the text.
  int DrawText(std::string_view text, Rect& r, unsigned flags);
  int DrawText(std::string_view text, const Rect& r, unsigned flags) {
    Rect t = r;
    return DrawText(text, t, flags);
  }
  Size GetTextExtent(std::string_view text) const;
  TextMetrics GetTextMetrics() const;

  // ---- Pixels and bitmaps ------------------------------------------------------
  // Copies the whole bitmap (or src) to dst; `alpha` blends by the bitmap's
  // alpha, otherwise pixels are copied opaque.
  void DrawBitmap(const Bitmap& bmp, Point dst, bool alpha = false);
  void StretchBitmap(const Bitmap& bmp, const Rect& dst, const Rect& src,
                     StretchMode mode = StretchMode::Smooth, bool alpha = false);
  // The program's bottom-up 32-bit BGRA rows, drawn 1:1 or stretched. `stride`
  // is the byte distance between rows. `alpha` false treats every pixel as opaque.
  void DrawBottomUpRows(const uint8_t* rows, int width, int height, int stride,
                        const Rect& dst, const Rect& src, StretchMode mode = StretchMode::Smooth,
                        bool alpha = false);
  // Top-down 32-bit BGRA rows, same rules.
  void DrawTopDownRows(const uint8_t* rows, int width, int height, int stride,
                       const Rect& dst, const Rect& src, StretchMode mode = StretchMode::Smooth,
                       bool alpha = false);
  // Copies a part of another Dc that draws on a Bitmap (a memory Dc) here.
  void BitBlt(const Rect& dst, const Dc& src, Point src_origin);

  struct Impl;
  explicit Dc(std::unique_ptr<Impl> impl);  // used inside the layer

 private:
  friend struct LayerAccess;  // the layer's own sources reach the painter through it
  Impl* impl() const { return impl_.get(); }
  std::unique_ptr<Impl> impl_;
};

// A memory Dc with its own Bitmap, sized like a target rectangle: paint into
// it, then Flush() (or let the destructor) copy it to the target Dc. The
// double buffer of flicker-free painting.
class MemoryDc {
 public:
  MemoryDc(Dc& target, const Rect& area);
  ~MemoryDc();
  Dc& dc() { return *dc_; }
  Dc* operator->() { return dc_.get(); }
  void Flush();
  void Discard() { flushed_ = true; }

 private:
  Dc& target_;
  Rect area_;
  std::unique_ptr<Bitmap> bmp_;
  std::unique_ptr<Dc> dc_;
  bool flushed_ = false;
};

constexpr Colorref CLR_INVALID = 0xFFFFFFFF;

}  // namespace wyl
