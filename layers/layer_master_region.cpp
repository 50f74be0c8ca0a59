// On-canvas placement of a layer's rectangle: handle points, hit tests with
// the grown rectangle and handle squares, drag maths (smallest side 0.05,
// corner drags keep the aspect at the press) and the cursor kinds.
#include <cmath>

#include "layers/layer_master.h"

namespace wyl {

namespace {
constexpr double kMinSide = 0.05;
}

CLayer* CLayerMaster::RegionLayer() const {
  if (m_nRegionLayerId == -1) return nullptr;
  CLayer* l = FindLayerById(m_nRegionLayerId);
  return l && !l->m_bWholeFrame ? l : nullptr;
}

bool CLayerMaster::DrawRegionHandles(int ox, int oy, int w, int h) {
  for (auto& p : m_Handles) p[0] = p[1] = 0;
  CLayer* l = RegionLayer();
  if (!l) return false;
  m_nViewX = ox;
  m_nViewY = oy;
  m_nViewW = w;
  m_nViewH = h;
  auto toInt = [](double v) { return static_cast<int>(std::fmax(-1e8, std::fmin(1e8, std::trunc(v)))); };
  const int X0 = toInt(w * l->m_x0 + ox), X1 = toInt(w * l->m_x1 + ox);
  const int Y0 = toInt(h * l->m_y0 + oy), Y1 = toInt(h * l->m_y1 + oy);
  const int Xm = X0 + (X1 - X0) / 2, Ym = Y0 + (Y1 - Y0) / 2;
  const int pts[8][2] = {{X0, Y0}, {X1, Y0}, {X1, Y1}, {X0, Y1}, {Xm, Y0}, {X1, Ym}, {Xm, Y1}, {X0, Ym}};
  for (int i = 0; i < 8; ++i) {
    m_Handles[i][0] = pts[i][0];
    m_Handles[i][1] = pts[i][1];
  }
  return true;
}

namespace {
bool InRect(int px, int py, int l, int t, int r, int b) { return px >= l && px < r && py >= t && py < b; }
}  // namespace

bool CLayerMaster::RegionMouseDown(int px, int py) {
  m_nHitHandle = -1;
  CLayer* l = RegionLayer();
  if (!l) return false;
  if (InRect(px, py, m_Handles[0][0] - 5, m_Handles[0][1] - 5, m_Handles[2][0] + 5, m_Handles[2][1] + 5)) {
    m_bDragging = 1;
    m_dAspect = l->m_y1 - l->m_y0 > 0 && l->m_x1 != l->m_x0 ? (l->m_y1 - l->m_y0) / (l->m_x1 - l->m_x0) : 1;
    for (int i = 0; i < 8; ++i) {
      if (InRect(px, py, m_Handles[i][0] - 4, m_Handles[i][1] - 4, m_Handles[i][0] + 4, m_Handles[i][1] + 4)) {
        m_nHitHandle = i;
        m_nDragDX = px - m_Handles[i][0];
        m_nDragDY = py - m_Handles[i][1];
      }
    }
    if (m_nHitHandle < 0) {
      m_nHitHandle = 8;
      m_nDragDX = px - m_Handles[0][0];
      m_nDragDY = py - m_Handles[0][1];
    }
  }
  return m_nHitHandle >= 0;
}

int CLayerMaster::RegionMouseMove(int px, int py) {
  if (!m_bDragging) {
    if (m_nRegionLayerId < 0) return 0;
    m_nHitHandle = -1;
    if (InRect(px, py, m_Handles[0][0] - 5, m_Handles[0][1] - 5, m_Handles[2][0] + 5, m_Handles[2][1] + 5))
      m_nHitHandle = 8;
    for (int i = 0; i < 8; ++i)
      if (InRect(px, py, m_Handles[i][0] - 4, m_Handles[i][1] - 4, m_Handles[i][0] + 4, m_Handles[i][1] + 4))
        m_nHitHandle = i;
    return 0;
  }
  CLayer* l = RegionLayer();
  if (m_nHitHandle < 0 || !l || m_nViewW <= 0 || m_nViewH <= 0) return 0;
  const double u = static_cast<double>(px - m_nDragDX - m_nViewX) / m_nViewW;
  const double v = static_cast<double>(py - m_nDragDY - m_nViewY) / m_nViewH;
  double &x0 = l->m_x0, &y0 = l->m_y0, &x1 = l->m_x1, &y1 = l->m_y1;
  switch (m_nHitHandle) {
    case 0:
      x0 = x1 - u < kMinSide ? x1 - kMinSide : u;
      y0 = y1 - (x1 - x0) * m_dAspect;
      break;
    case 1:
      x1 = u - x0 < kMinSide ? x0 + kMinSide : u;
      y0 = y1 - (x1 - x0) * m_dAspect;
      break;
    case 2:
      x1 = u - x0 < kMinSide ? x0 + kMinSide : u;
      y1 = y0 + (x1 - x0) * m_dAspect;
      break;
    case 3:
      x0 = x1 - u < kMinSide ? x1 - kMinSide : u;
      y1 = y0 + (x1 - x0) * m_dAspect;
      break;
    case 4: y0 = y1 - v < kMinSide ? y1 - kMinSide : v; break;
    case 5: x1 = u - x0 < kMinSide ? x0 + kMinSide : u; break;
    case 6: y1 = v - y0 < kMinSide ? y0 + kMinSide : v; break;
    case 7: x0 = x1 - u < kMinSide ? x1 - kMinSide : u; break;
    default: {
      const double w = x1 - x0, h = y1 - y0;
      x0 = u;
      y0 = v;
      x1 = u + w;
      y1 = v + h;
      break;
    }
  }
  return 1;
}

int CLayerMaster::RegionMouseUp() {
  const int was = m_bDragging;
  m_bDragging = 0;
  return was;
}

int CLayerMaster::GetRegionCursor() const {
  switch (m_nHitHandle) {
    case 0: case 2: return 1;
    case 1: case 3: return 2;
    case 4: case 6: return 3;
    case 5: case 7: return 4;
    case 8: return m_bDragging ? 5 : 0;
    default: return 0;
  }
}

}  // namespace wyl
