// BezierArrow: the wires of the graph canvas. A wire runs from a source's
// output pin to an input pin as a cubic Bezier curve with a dot at its start
// and an arrow head at its end; the bridge form replaces the curve by two
// numbered circles joined by a dashed line.
#pragma once

#include <string>
#include <vector>

#include "engine/core/graph_painter.h"

namespace wyl::engine {

class BezierArrow {
 public:
  virtual ~BezierArrow() = default;

  struct Controls {
    int c1x, c1y, c2x, c2y;
  };
  // Control points of a wire: forward wires leave and arrive horizontally.
  static Controls AutoControls(int x0, int y0, int x1, int y1, bool down_end);

  void Draw(GraphPainter& dc, int x0, int y0, int x1, int y1, int c1x, int c1y, int c2x, int c2y, Colorref color,
            float zoom, float width, int style, bool head_only);
  void DrawAuto(GraphPainter& dc, int x0, int y0, int x1, int y1, Colorref color, float zoom, float width, int style,
                bool head_only, bool down_end);
  void DrawBridge(GraphPainter& dc, int x0, int y0, int x1, int y1, float zoom, float width, int style,
                  bool head_only, int id, bool down_end, bool wide_dash);
  static Colorref PaletteColor(int n, bool highlight);

  // The sampled curve and the arrow head of the last Draw (device pixels).
  const std::vector<Point>& Samples() const { return m_last; }
  const std::vector<Point>& Head() const { return m_head; }

  float HeadWidth = 10.0f;
  float HeadAngle = 0.7f;
  int Samples_ = 100;
  int Filled = 1;

 private:
  std::vector<Point> m_last;
  std::vector<Point> m_head;
};

}  // namespace wyl::engine
