// Graphics: anti-aliased drawing with alpha colours over the same target as a
// Dc: lines, Bezier paths, filled paths, ellipses, rounded rectangles, text and
// images with an interpolation mode, with a state stack and transforms.
// A Graphics borrows the Dc's target while it lives; use one at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/colorref.h"
#include "platform/core/geometry.h"
#include "platform/gui/font.h"

namespace wyl {

class Bitmap;
class Dc;

// A colour with alpha: 0xAARRGGBB.
struct Argb {
  uint32_t value = 0xFF000000;
  constexpr Argb() = default;
  constexpr explicit Argb(uint32_t v) : value(v) {}
  constexpr Argb(int a, int r, int g, int b)
      : value((uint32_t(a & 255) << 24) | (uint32_t(r & 255) << 16) | (uint32_t(g & 255) << 8) |
              uint32_t(b & 255)) {}
  static constexpr Argb FromColorref(Colorref c, int alpha = 255) {
    return Argb(alpha, GetRValue(c), GetGValue(c), GetBValue(c));
  }
  constexpr int A() const { return int(value >> 24); }
  constexpr int R() const { return int((value >> 16) & 255); }
  constexpr int G() const { return int((value >> 8) & 255); }
  constexpr int B() const { return int(value & 255); }
};

struct PointF {
  float x = 0, y = 0;
};
struct RectF {
  float x = 0, y = 0, width = 0, height = 0;
  RectF() = default;
  RectF(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  explicit RectF(const Rect& r)
      : x(float(r.left)), y(float(r.top)), width(float(r.Width())), height(float(r.Height())) {}
};

enum class Interpolation { NearestNeighbor, Bilinear, HighQualityBicubic };
enum class LineCap { Flat, Round, Square };

class GraphicsPath {
 public:
  GraphicsPath();
  ~GraphicsPath();
  GraphicsPath(const GraphicsPath&);
  GraphicsPath& operator=(const GraphicsPath&);
  void MoveTo(PointF p);
  void LineTo(PointF p);
  void BezierTo(PointF c1, PointF c2, PointF end);
  void AddEllipse(const RectF& r);
  void AddRectangle(const RectF& r);
  void AddRoundedRect(const RectF& r, float radius);
  void AddArc(const RectF& r, float start_degrees, float sweep_degrees);
  void CloseFigure();
  RectF Bounds() const;

  struct Impl;

 private:
  friend struct LayerAccess;  // the layer's own sources reach the toolkit object through it
  Impl* impl() const { return impl_.get(); }
  std::unique_ptr<Impl> impl_;
};

class Graphics {
 public:
  explicit Graphics(Dc& dc);
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  void SetSmoothing(bool on);  // anti-aliasing, on by default
  void SetInterpolation(Interpolation mode);
  int Save();
  void Restore(int level = -1);
  void TranslateTransform(float dx, float dy);
  void ScaleTransform(float sx, float sy);
  void RotateTransform(float degrees);
  void ResetTransform();
  void SetClip(const RectF& r);
  void ResetClip();

  void DrawLine(Argb color, float width, PointF a, PointF b, LineCap cap = LineCap::Flat);
  void DrawLines(Argb color, float width, const std::vector<PointF>& pts, LineCap cap = LineCap::Flat);
  void DrawBezier(Argb color, float width, PointF p0, PointF c1, PointF c2, PointF p1);
  void DrawPath(Argb color, float width, const GraphicsPath& path);
  void FillPath(Argb color, const GraphicsPath& path);
  void FillPolygon(Argb color, const std::vector<PointF>& pts);
  void DrawEllipse(Argb color, float width, const RectF& r);
  void FillEllipse(Argb color, const RectF& r);
  void DrawRectangle(Argb color, float width, const RectF& r);
  void FillRectangle(Argb color, const RectF& r);
  void FillRoundedRect(Argb color, const RectF& r, float radius);
  // Linear gradient fill from `a` at the top to `b` at the bottom of r
  // (left to right when horizontal).
  void FillGradient(const RectF& r, Argb a, Argb b, bool horizontal = false);
  // Text in r with dt:: alignment flags.
  void DrawString(std::string_view text, const Font& font, Argb color, const RectF& r,
                  unsigned flags = 0);
  void DrawImage(const Bitmap& bmp, const RectF& dst);
  void DrawImage(const Bitmap& bmp, const RectF& dst, const RectF& src, float opacity = 1.0f);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace wyl
