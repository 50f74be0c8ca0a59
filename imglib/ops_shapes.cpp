// Rectangle and ellipse fills with opacity on 1-, 3- and 4-byte pixels.
#include "imglib/ops_shapes.h"

#include <algorithm>

namespace wyl::img {

namespace {

bool Check(const uint8_t* px, int width, int height, int bytes_pp, int row) {
  return px && width > 0 && height > 0 && bytes_pp >= 1 && bytes_pp <= 4 && row >= width * bytes_pp;
}

// Blends one pixel toward the colour by `a` (0..1).
inline void Lay(uint8_t* p, int bytes_pp, uint32_t color, double a) {
  const uint8_t c[4] = {static_cast<uint8_t>(color >> 16), static_cast<uint8_t>(color >> 8),
                        static_cast<uint8_t>(color), static_cast<uint8_t>(color >> 24)};
  if (bytes_pp == 1) {
    const double grey = (c[0] + c[1] + c[2]) / 3.0;
    p[0] = static_cast<uint8_t>(p[0] + (grey - p[0]) * a + 0.5);
    return;
  }
  for (int k = 0; k < std::min(bytes_pp, 4); ++k) p[k] = static_cast<uint8_t>(p[k] + (c[k] - p[k]) * a + 0.5);
}

}  // namespace

bool FillTransparentRect(uint8_t* px, int width, int height, int bytes_pp, int row, int left, int top, int right,
                         int bottom, uint32_t color, double opacity) {
  if (!Check(px, width, height, bytes_pp, row)) return false;
  opacity = std::clamp(opacity, 0.0, 1.0);
  const int x0 = std::max(0, std::min(left, right)), x1 = std::min(width, std::max(left, right));
  const int y0 = std::max(0, std::min(top, bottom)), y1 = std::min(height, std::max(top, bottom));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) Lay(px + static_cast<size_t>(y) * row + static_cast<size_t>(x) * bytes_pp, bytes_pp, color, opacity);
  return true;
}

bool FillEllipse(uint8_t* px, int width, int height, int bytes_pp, int row, int cx, int cy, int rx, int ry,
                 uint32_t color, double opacity) {
  if (!Check(px, width, height, bytes_pp, row) || rx < 0 || ry < 0) return false;
  opacity = std::clamp(opacity, 0.0, 1.0);
  if (rx == 0 || ry == 0) return true;
  const int y0 = std::max(0, cy - ry - 1), y1 = std::min(height - 1, cy + ry + 1);
  const int x0 = std::max(0, cx - rx - 1), x1 = std::min(width - 1, cx + rx + 1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      int inside = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
          const double dx = (x + (sx + 0.5) / 4 - 0.5 - cx) / rx, dy = (y + (sy + 0.5) / 4 - 0.5 - cy) / ry;
          inside += dx * dx + dy * dy <= 1;
        }
      if (inside) Lay(px + static_cast<size_t>(y) * row + static_cast<size_t>(x) * bytes_pp, bytes_pp, color, opacity * inside / 16);
    }
  return true;
}

}  // namespace wyl::img
