#include "templates/packs/help_crop.h"

#include <algorithm>

namespace wyl {

Rect HelpCrop::ImageRect(Size client, int dpi) const {
  if (!HasImage()) return {};
  const int m = std::max(8, 10 * dpi / 96);
  const int aw = client.cx - 2 * m, ah = client.cy - 2 * m;
  const double k = std::min((aw > 0 ? aw : 1) / static_cast<double>(imageWidth),
                            (ah > 0 ? ah : 1) / static_cast<double>(imageHeight));
  const int w = std::max(1, static_cast<int>(imageWidth * k)), h = std::max(1, static_cast<int>(imageHeight * k));
  const int left = (client.cx - w) / 2, top = (client.cy - h) / 2;
  return {left, top, left + w, top + h};
}

Rect HelpCrop::CropClientRect(const Rect& r) const {
  if (r.IsRectEmpty()) return {};
  const int w = r.Width(), h = r.Height();
  return {r.left + static_cast<int>(w * x0 + 0.5), r.top + static_cast<int>(h * y0 + 0.5),
          std::min(r.right, r.left + static_cast<int>(w * x1 + 0.5)),
          std::min(r.bottom, r.top + static_cast<int>(h * y1 + 0.5))};
}

bool HelpCrop::CropRectPixels(Rect* out) const {
  *out = {};
  if (!HasImage()) return false;
  const int w = imageWidth, h = imageHeight;
  const int left = std::clamp(static_cast<int>(w * x0 + 0.5), 0, w - 1);
  const int top = std::clamp(static_cast<int>(h * y0 + 0.5), 0, h - 1);
  const int right = std::max(left + 1, std::min(w, static_cast<int>(w * x1 + 0.5)));
  const int bottom = std::max(top + 1, std::min(h, static_cast<int>(h * y1 + 0.5)));
  *out = {left, top, right, bottom};
  return true;
}

int HelpCrop::HitTest(const Rect& image, Point p) const {
  if (!enabled || !HasImage()) return kNone;
  const Rect c = CropClientRect(image);
  const int mx = (c.left + c.right) / 2, my = (c.top + c.bottom) / 2;
  const struct {
    int x, y, handle;
  } points[] = {{c.left, c.top, kTopLeft},      {mx, c.top, kTop},          {c.right, c.top, kTopRight},
                {c.right, my, kRight},          {c.right, c.bottom, kBottomRight}, {mx, c.bottom, kBottom},
                {c.left, c.bottom, kBottomLeft}, {c.left, my, kLeft}};
  for (const auto& q : points)
    if (p.x >= q.x - 7 && p.x < q.x + 8 && p.y >= q.y - 7 && p.y < q.y + 8) return q.handle;
  if (p.x >= c.left && p.x < c.right && p.y >= c.top && p.y < c.bottom) return kMove;
  return kNone;
}

void HelpCrop::BeginDrag(int handle, Point p) {
  drag = handle;
  if (handle == kNone) return;
  dragStart = p;
  saved[0] = x0, saved[1] = y0, saved[2] = x1, saved[3] = y1;
}

void HelpCrop::DragTo(const Rect& image, Point p) {
  const int W = image.Width(), H = image.Height();
  if (drag == kNone || W <= 0 || H <= 0) return;
  x0 = saved[0], y0 = saved[1], x1 = saved[2], y1 = saved[3];
  const double dx = static_cast<double>(p.x - dragStart.x) / W, dy = static_cast<double>(p.y - dragStart.y) / H;
  if (drag == kMove) {
    const double w = saved[2] - saved[0], h = saved[3] - saved[1];
    x0 = std::max(0.0, saved[0] + dx);
    y0 = std::max(0.0, saved[1] + dy);
    if (x0 + w > 1) x0 = 1 - w;
    if (y0 + h > 1) y0 = 1 - h;
    x1 = x0 + w;
    y1 = y0 + h;
    return;
  }
  const double mw = std::max(0.03, 12.0 / W), mh = std::max(0.03, 12.0 / H);
  if (drag == kLeft || drag == kTopLeft || drag == kBottomLeft) x0 = std::max(0.0, std::min(saved[2] - mw, saved[0] + dx));
  if (drag == kRight || drag == kTopRight || drag == kBottomRight) x1 = std::min(1.0, std::max(saved[0] + mw, saved[2] + dx));
  if (drag == kTop || drag == kTopLeft || drag == kTopRight) y0 = std::max(0.0, std::min(saved[3] - mh, saved[1] + dy));
  if (drag == kBottom || drag == kBottomRight || drag == kBottomLeft) y1 = std::min(1.0, std::max(saved[1] + mh, saved[3] + dy));
}

}  // namespace wyl
