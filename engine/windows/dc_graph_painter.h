// DcGraphPainter: the graph drawing surface on the window layer. It draws
// with a Dc into a Bitmap it owns or into a caller's 32-bit top-down buffer
// (the exported drawing functions' target).
#pragma once

#include <memory>

#include "engine/core/graph_painter.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/dc.h"

namespace wyl::engine {

class DcGraphPainter : public GraphPainter {
 public:
  // An own bitmap of the size (transparent black).
  DcGraphPainter(int width, int height);
  // A copy of a caller's top-down BGRA pixels, to draw over and copy back.
  DcGraphPainter(const uint8_t* bits, int width, int height, int stride);
  ~DcGraphPainter() override;

  int Width() const override { return m_bmp.Width(); }
  int Height() const override { return m_bmp.Height(); }
  void FillRect(const Rect& r, Colorref c) override;
  void RoundRect(const Rect& r, double corner, const Brush& b, const Pen& p) override;
  void Ellipse(const Rect& r, const Brush& b, const Pen& p) override;
  void Line(Point a, Point b, const Pen& p) override;
  void Polyline(const std::vector<Point>& pts, const Pen& p) override;
  void Polygon(const std::vector<Point>& pts, const Brush& b, const Pen& p) override;
  void Text(const Rect& r, const std::string& text, Colorref c, const Font& f, unsigned flags) override;
  int TextWidth(const std::string& text, const Font& f) override;
  void DrawImage(const CQuickBitmap& img, const Rect& r, bool tinted, Colorref tint) override;
  std::unique_ptr<GraphPainter> CreateOffscreen(int width, int height) override;
  void DrawFrom(GraphPainter& src, const Rect& r) override;

  Bitmap& GetBitmap() { return m_bmp; }
  // Copies the picture into a caller's top-down BGRA buffer, clipped to it.
  void CopyToTopDown(uint8_t* bits, int width, int height, int stride) const;
  // The picture as a 32-bit image of the engine (bottom-up), alpha 255.
  void CopyToImage(CQuickBitmap& img) const;

 private:
  void Select(const Brush& b, const Pen& p);
  Bitmap m_bmp;
  std::unique_ptr<Dc> m_dc;
};

// The system's message font at a pixel height.
wyl::Font GraphFont(const Font& f);

}  // namespace wyl::engine
