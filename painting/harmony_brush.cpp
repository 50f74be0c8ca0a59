// CHarmonyBrush: point history, the random joins to nearby points and the
// anti-aliased line drawing.

#include "painting/harmony_brush.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

#include "imaging/quick_bitmap.h"  // CheckedImageBytes
#include "platform/core/crt_rand.h"

namespace wyl {

void CHarmonyBrushBase::BeginStroke(int x, int y) {
  m_LastPoint = {x, y};
  m_bDrawing = 1;
}

void CHarmonyBrushBase::Reset() {
  m_Points.clear();
  m_nNewest = 0;
}

int CHarmonyBrushBase::AddPoint(int x, int y, uint8_t* canvas, int width, int height, int bpp) {
  if (!m_bDrawing) return 0;
  m_Points.push_back({x, y});
  m_nNewest = static_cast<int>(m_Points.size()) - 1;
  m_dOpacity = m_nStrength * 0.3;
  const HarmonyPoint n = m_Points[m_nNewest];
  for (size_t i = 0; i < m_Points.size(); ++i) {
    const HarmonyPoint p = m_Points[i];
    const int dx = p.x - n.x, dy = p.y - n.y;
    const int64_t D = static_cast<int64_t>(dx) * dx + static_cast<int64_t>(dy) * dy;
    if (D >= 8000) continue;
    const double u = crt_rand() / 32767.0;
    if (u > D / 4000.0) {
      DrawLine(static_cast<int>(n.x + 0.2 * dx), static_cast<int>(n.y + 0.2 * dy), static_cast<int>(p.x - 0.2 * dx),
               static_cast<int>(p.y - 0.2 * dy), canvas, width, height, bpp);
    }
  }
  m_nNewest = static_cast<int>(m_Points.size());
  m_LastPoint = {x, y};
  return 1;
}

void CHarmonyBrushBase::Blend(int x, int y, double coverage, uint8_t* canvas, int width, int height, int bpp) const {
  if (!canvas || x < 0 || y < 0 || x >= width || y >= height) return;
  uint8_t* p = canvas + (static_cast<size_t>(y) * width + x) * bpp;
  const double a = coverage * m_dOpacity;
  *p = static_cast<uint8_t>(static_cast<int>(m_nLineValue * a + *p * (1 - a)));
}

void CHarmonyBrushBase::DrawLine(int x0, int y0, int x1, int y1, uint8_t* canvas, int width, int height,
                                 int bpp) const {
  const bool xMajor = std::abs(x1 - x0) > std::abs(y1 - y0);
  if (!xMajor) {
    std::swap(x0, y0);
    std::swap(x1, y1);
  }
  if (x1 < x0) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  const int len = x1 - x0;
  if (len == 0) return;
  const double gradient = static_cast<double>(y1 - y0) / len;
  for (int x = x0; x <= x1; ++x) {
    const double y = y0 + gradient * (x - x0);
    // Below the canvas's first row the floor keeps the coverages in 0..1.
    const double fy = std::floor(y);
    const double frac = y - fy;
    const double gap = (x == x0 || x == x1) ? 0.5 : 1.0;
    const int iy = static_cast<int>(fy);
    if (xMajor) {
      Blend(x, iy, (1 - frac) * gap, canvas, width, height, bpp);
      Blend(x, iy + 1, frac * gap, canvas, width, height, bpp);
    } else {
      Blend(iy, x, (1 - frac) * gap, canvas, width, height, bpp);
      Blend(iy + 1, x, frac * gap, canvas, width, height, bpp);
    }
  }
}

void CHarmonyBrush::Create(int width, int height) {
  m_nWidth = width;
  m_nHeight = height;
  m_Canvas.assign(width > 0 && height > 0 ? CheckedImageBytes(width, height, 1) : 0, 0);
  m_Core.Reset();
}

void CHarmonyBrush::AddPoint(HarmonyPoint p) {
  m_LastPoint = p;
  m_Core.AddPoint(p.x, p.y, GetBuffer(), m_nWidth, m_nHeight, 1);
}

void RegisterHarmonyBrushForTracer() {
  CMyTrace::SetSketchBrushFactory([] { return std::make_unique<HarmonyTraceBrush>(); });
}

}  // namespace wyl
