#include "engine/nodes/graph_bodies.h"

#include <algorithm>

#include "engine/core/graph_painter.h"

namespace wyl::engine {

void DrawTwoInputBody(CGraphNode& node, GraphPainter& dc, int ox, int oy, int selected, float zoom,
                      const std::string& first, const std::string& second) {
  const bool sel = selected == node.GetId();
  const Colorref fill = sel ? CGraphNode::LightenColor(node.m_crBody) : node.m_crBody;
  const Rect r = node.GetCanvasRect(ox, oy, zoom);
  dc.RoundRect(r, 12 * zoom, SolidBrush(fill), SolidPen(0x202020, 2.5 * zoom));
  const int mid = (r.top + r.bottom) / 2;
  dc.Line({r.left, mid}, {r.right, mid}, SolidPen(0x000000, 1));
  const Font f{std::max(1, static_cast<int>(10 * zoom)), false};
  const std::string labels[2] = {first, second};
  const int widths[2] = {50, 60};
  for (int pin = 1; pin <= 2; ++pin) {
    const Point p = node.GetInputPinPoint(pin);
    const int y = static_cast<int>((p.y + oy) * zoom);
    const int x0 = r.left + static_cast<int>(8 * zoom);
    const Rect box{x0, y - static_cast<int>(8 * zoom), r.left + static_cast<int>(widths[pin - 1] * zoom),
                   y + static_cast<int>(8 * zoom)};
    dc.Text(box, labels[pin - 1], 0x202020, f, kTextLeft | kTextVCenter | kTextSingleLine);
  }
  if (sel) node.DrawSelectionFrame(dc, ox, oy, 0xFFFFFF, zoom);
  node.DrawPins(dc, ox, oy, zoom);
  node.DrawStatusBadge(dc, ox, oy, zoom);
}

void DrawPictureInBox(CGraphNode& node, GraphPainter& dc, int ox, int oy, float zoom, const CQuickBitmap& picture,
                      int inset) {
  if (!picture.IsValid()) return;
  Rect r = node.GetCanvasRect(ox, oy, zoom);
  const int d = static_cast<int>(inset * zoom);
  r.left += d, r.top += d, r.right -= d, r.bottom -= d;
  if (r.right > r.left && r.bottom > r.top) dc.DrawImage(picture, r);
}

void DrawThumbnailBelowCaption(CGraphNode& node, GraphPainter& dc, int ox, int oy, float zoom,
                               const CQuickBitmap& picture) {
  if (!picture.IsValid() || zoom <= 1) return;
  const Rect r = node.GetCanvasRect(ox, oy, zoom);
  const int w = static_cast<int>(picture.GetWidth() * zoom), h = static_cast<int>(picture.GetHeight() * zoom);
  const int strip = static_cast<int>(18 * zoom);
  const int left = (r.left + r.right) / 2 - w / 2;
  const int top = r.top + strip + (r.bottom - r.top - strip) / 2 - h / 2;
  dc.DrawImage(picture, Rect{left, top, left + w, top + h});
}

}  // namespace wyl::engine
