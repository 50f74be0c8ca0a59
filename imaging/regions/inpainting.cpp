// Exemplar inpainting: the fill front, its priorities, the exhaustive patch
// search in the search rectangle and the patch copy.
#include "imaging/inpainting.h"

#include <algorithm>
#include <cmath>

namespace wyl {

namespace {
int Wrap(int v, int n) {
  int r = v % n;
  return r < 0 ? r + n : r;
}
}  // namespace

void CInpainting::Init(uint8_t* buffer, int width, int height, const Rect& search) {
  m_pBuffer = buffer;
  m_nWidth = buffer && width > 0 && height > 0 ? width : 0;
  m_nHeight = m_nWidth ? height : 0;
  const size_t n = static_cast<size_t>(m_nWidth) * m_nHeight;
  m_packed.assign(n, 0);
  for (auto& p : m_plane) p.assign(n, 0.0);
  m_state.assign(n, 0);
  m_confidence.assign(n, 0.0);
  m_priority.assign(n, 0.0);
  m_grey.assign(n, 0.0);
  m_source.assign(n, 0);
  // Rows of the rectangle count from the other end of the buffer.
  Rect r = search;
  r.top = m_nHeight - r.top;
  r.bottom = m_nHeight - r.bottom;
  r.NormalizeRect();
  r.left = std::clamp(r.left, 0, m_nWidth);
  r.right = std::clamp(r.right, 0, m_nWidth);
  r.top = std::clamp(r.top, 0, m_nHeight);
  r.bottom = std::clamp(r.bottom, 0, m_nHeight);
  r.NormalizeRect();
  if (r.IsRectEmpty()) r = Rect(0, 0, m_nWidth, m_nHeight);
  m_search = r;
  for (int y = 0; y < m_nHeight; ++y)
    for (int x = 0; x < m_nWidth; ++x) {
      const uint8_t* p = m_pBuffer + 4 * Idx(x, y);
      m_packed[Idx(x, y)] = GetPackedColor(x, y);
      m_plane[0][Idx(x, y)] = p[2];
      m_plane[1][Idx(x, y)] = p[1];
      m_plane[2][Idx(x, y)] = p[0];
    }
  m_nFirstRow = m_nHeight;
  m_nLastRow = 0;
  m_nFirstCol = m_nWidth;
  m_nLastCol = 0;
  m_nLastSx = m_nLastSy = 0;
}

int CInpainting::GetAlpha(int x, int y) const {
  if (!m_nWidth) return 255;
  return m_pBuffer[4 * Idx(Wrap(x, m_nWidth), Wrap(y, m_nHeight)) + 3];
}

uint32_t CInpainting::GetPackedColor(int x, int y) const {
  if (!m_nWidth) return 0;
  const uint8_t* p = m_pBuffer + 4 * Idx(Wrap(x, m_nWidth), Wrap(y, m_nHeight));
  return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
}

void CInpainting::SetPixel(int x, int y, uint32_t packed, int alpha) {
  if (!m_nWidth) return;
  uint8_t* p = m_pBuffer + 4 * Idx(Wrap(x, m_nWidth), Wrap(y, m_nHeight));
  p[0] = static_cast<uint8_t>(packed >> 16);
  p[1] = static_cast<uint8_t>(packed >> 8);
  p[2] = static_cast<uint8_t>(packed);
  p[3] = static_cast<uint8_t>(alpha);
}

void CInpainting::ComputeGrey() {
  for (int y = 0; y < m_nHeight; ++y)
    for (int x = 0; x < m_nWidth; ++x) {
      const uint8_t* p = m_pBuffer + 4 * Idx(x, y);
      m_grey[Idx(x, y)] = (9765 * p[0] + 19267 * p[1] + 3735 * p[2]) / 32767;
    }
}

bool CInpainting::IsFront(int x, int y) const {
  if (x == 0 || y == 0 || x == m_nWidth - 1 || y == m_nHeight - 1) return true;
  return m_state[Idx(x - 1, y)] == 0 || m_state[Idx(x + 1, y)] == 0 ||
         m_state[Idx(x, y - 1)] == 0 || m_state[Idx(x, y + 1)] == 0;
}

void CInpainting::InitMask() {
  for (int y = 0; y < m_nHeight; ++y)
    for (int x = 0; x < m_nWidth; ++x) {
      const size_t i = Idx(x, y);
      if (GetAlpha(x, y) < m_nAlphaThreshold) {
        m_state[i] = -1;
        m_confidence[i] = 0.0;
        m_nFirstRow = std::min(m_nFirstRow, y);
        m_nLastRow = std::max(m_nLastRow, y);
        m_nFirstCol = std::min(m_nFirstCol, x);
        m_nLastCol = std::max(m_nLastCol, x);
      } else {
        m_state[i] = 0;
        m_confidence[i] = 1.0;
      }
    }
  // Every state is known before the front is marked.
  for (int y = m_nFirstRow; y <= m_nLastRow; ++y)
    for (int x = m_nFirstCol; x <= m_nLastCol; ++x)
      if (m_state[Idx(x, y)] == -1 && IsFront(x, y)) m_state[Idx(x, y)] = -2;
}

void CInpainting::BuildSourceMap() {
  for (int y = 0; y < m_nHeight; ++y)
    for (int x = 0; x < m_nWidth; ++x) {
      uint8_t ok = 0;
      if (x > 0 && y > 0 && x < m_nWidth - 1 && y < m_nHeight - 1) {
        ok = 1;
        for (int oy = -1; oy <= 1 && ok; ++oy)
          for (int ox = -1; ox <= 1; ++ox)
            if (m_state[Idx(x + ox, y + oy)] != 0) {
              ok = 0;
              break;
            }
      }
      m_source[Idx(x, y)] = ok;
    }
}

double CInpainting::ConfidenceTerm(int x, int y) const {
  double s = 0;
  for (int oy = -1; oy <= 1; ++oy)
    for (int ox = -1; ox <= 1; ++ox)
      if (Inside(x + ox, y + oy)) s += m_confidence[Idx(x + ox, y + oy)];
  return s / 9.0;
}

void CInpainting::Gradient(int x, int y, double& gx, double& gy) const {
  auto g = [&](int xx, int yy) { return m_grey[Idx(xx, yy)]; };
  if (m_nWidth < 2) gx = 0;
  else if (x == 0) gx = g(1, y) - g(0, y);
  else if (x == m_nWidth - 1) gx = g(m_nWidth - 1, y) - g(m_nWidth - 2, y);
  else gx = (g(x + 1, y) - g(x - 1, y)) * 0.5;
  if (m_nHeight < 2) gy = 0;
  else if (y == 0) gy = g(x, 1) - g(x, 0);
  else if (y == m_nHeight - 1) gy = g(x, m_nHeight - 1) - g(x, m_nHeight - 2);
  else gy = (g(x, y + 1) - g(x, y - 1)) * 0.5;
}

void CInpainting::FrontDirection(int x, int y, double& nx, double& ny) const {
  int px[2], py[2], found = 0;
  for (int oy = -1; oy <= 1 && found < 2; ++oy)
    for (int ox = -1; ox <= 1 && found < 2; ++ox) {
      if (!ox && !oy) continue;
      if (Inside(x + ox, y + oy) && m_state[Idx(x + ox, y + oy)] == -2) {
        px[found] = x + ox;
        py[found] = y + oy;
        ++found;
      }
    }
  if (found < 2) {
    nx = 0.6;
    ny = 0.8;
    return;
  }
  const double dx = px[1] - px[0], dy = py[1] - py[0];
  const double L = std::sqrt(dx * dx + dy * dy);
  nx = dy / L;
  ny = dx / L;
}

double CInpainting::DataTerm(int x, int y) const {
  double bgx = 0, bgy = 0, best = 0;
  for (int oy = -1; oy <= 1; ++oy)
    for (int ox = -1; ox <= 1; ++ox) {
      const int xx = x + ox, yy = y + oy;
      if (!Inside(xx, yy) || m_state[Idx(xx, yy)] != 0) continue;
      if (xx == 0 || yy == 0 || xx == m_nWidth - 1 || yy == m_nHeight - 1) continue;
      if (m_state[Idx(xx - 1, yy)] || m_state[Idx(xx + 1, yy)] || m_state[Idx(xx, yy - 1)] ||
          m_state[Idx(xx, yy + 1)])
        continue;
      double gx, gy;
      Gradient(xx, yy, gx, gy);
      const double m = gx * gx + gy * gy;
      if (m > best) {
        best = m;
        bgx = gx;
        bgy = gy;
      }
    }
  double nx, ny;
  FrontDirection(x, y, nx, ny);
  return std::fabs(bgy * nx - bgx * ny) / 255.0;
}

int64_t CInpainting::CountUnknown() const {
  int64_t n = 0;
  for (int y = m_nFirstRow; y <= m_nLastRow; ++y)
    for (int x = m_nFirstCol; x <= m_nLastCol; ++x) n += m_state[Idx(x, y)] < 0;
  return n;
}

bool CInpainting::HasUnknown() const {
  for (int y = m_nFirstRow; y <= m_nLastRow; ++y)
    for (int x = m_nFirstCol; x <= m_nLastCol; ++x)
      if (m_state[Idx(x, y)] < 0) return true;
  return false;
}

void CInpainting::FindBestPatch(int x, int y, int& sx, int& sy) {
  int best = 99999999;
  for (int cy = m_search.top; cy < m_search.bottom; ++cy)
    for (int cx = m_search.left; cx < m_search.right; ++cx) {
      if (!m_source[Idx(cx, cy)]) continue;
      int sum = 0;
      for (int oy = -1; oy <= 1 && sum < best; ++oy)
        for (int ox = -1; ox <= 1; ++ox) {
          const int tx = x + ox, ty = y + oy;
          if (!Inside(tx, ty) || m_state[Idx(tx, ty)] != 0) continue;
          const size_t t = Idx(tx, ty), s = Idx(cx + ox, cy + oy);
          double d = 0;
          for (int c = 0; c < 3; ++c) {
            const double e = m_plane[c][t] - m_plane[c][s];
            d += e * e;
          }
          // Sums only grow: a candidate already past the best cannot win.
          sum = static_cast<int>(std::min(sum + d, 2147483647.0));
        }
      if (sum < best) {
        best = sum;
        m_nLastSx = cx;
        m_nLastSy = cy;
      }
    }
  sx = m_nLastSx;
  sy = m_nLastSy;
}

void CInpainting::CopyPatch(int x, int y, int sx, int sy, double c) {
  for (int oy = -1; oy <= 1; ++oy)
    for (int ox = -1; ox <= 1; ++ox) {
      const int tx = x + ox, ty = y + oy, qx = sx + ox, qy = sy + oy;
      if (!Inside(tx, ty) || m_state[Idx(tx, ty)] >= 0 || !Inside(qx, qy)) continue;
      const size_t t = Idx(tx, ty), s = Idx(qx, qy);
      SetPixel(tx, ty, m_packed[s], 255);
      m_packed[t] = m_packed[s];
      for (int k = 0; k < 3; ++k) m_plane[k][t] = m_plane[k][s];
      m_grey[t] = (19267 * m_plane[1][t] + 3735 * m_plane[0][t] + 9765 * m_plane[2][t]) / 32767;
      m_confidence[t] = c;
    }
}

void CInpainting::UpdateMaskAround(int x, int y) {
  const int x0 = std::max(0, x - 3), x1 = std::min(m_nWidth - 1, x + 3);
  const int y0 = std::max(0, y - 3), y1 = std::min(m_nHeight - 1, y + 3);
  for (int yy = y0; yy <= y1; ++yy)
    for (int xx = x0; xx <= x1; ++xx)
      m_state[Idx(xx, yy)] = GetAlpha(xx, yy) < m_nAlphaThreshold ? -1 : 0;
  for (int yy = y0; yy <= y1; ++yy)
    for (int xx = x0; xx <= x1; ++xx)
      if (m_state[Idx(xx, yy)] == -1 && IsFront(xx, yy)) m_state[Idx(xx, yy)] = -2;
}

void CInpainting::UpdatePrioritiesAround(int x, int y) {
  const int x0 = std::max(0, x - 4), x1 = std::min(m_nWidth - 1, x + 4);
  const int y0 = std::max(0, y - 4), y1 = std::min(m_nHeight - 1, y + 4);
  for (int yy = y0; yy <= y1; ++yy)
    for (int xx = x0; xx <= x1; ++xx)
      if (m_state[Idx(xx, yy)] == -2) m_priority[Idx(xx, yy)] = Priority(xx, yy);
}

bool CInpainting::ChooseTarget(int& bx, int& by) const {
  double best = 0;
  bool found = false, anyFront = false, anyUnknown = false;
  int fx = 0, fy = 0, ux = 0, uy = 0;
  for (int y = m_nFirstRow; y <= m_nLastRow; ++y)
    for (int x = m_nFirstCol; x <= m_nLastCol; ++x) {
      const int s = m_state[Idx(x, y)];
      if (s < 0 && !anyUnknown) {
        anyUnknown = true;
        ux = x;
        uy = y;
      }
      if (s != -2) continue;
      if (!anyFront) {
        anyFront = true;
        fx = x;
        fy = y;
      }
      if (m_priority[Idx(x, y)] > best) {
        best = m_priority[Idx(x, y)];
        bx = x;
        by = y;
        found = true;
      }
    }
  if (found) return true;
  // A flat hole gives every front pixel priority 0: without a choice the
  // loop would make no progress, so the first front pixel is taken.
  if (anyFront) {
    bx = fx;
    by = fy;
    return true;
  }
  if (anyUnknown) {
    bx = ux;
    by = uy;
    return true;
  }
  return false;
}

bool CInpainting::Run(const InpaintingCallbacks& cb) {
  if (!m_pBuffer || !m_nWidth) {
    if (cb.setProgressRange) cb.setProgressRange(0, 0);
    if (cb.setProgressPos) cb.setProgressPos(0);
    return true;
  }
  ComputeGrey();
  InitMask();
  BuildSourceMap();
  std::fill(m_priority.begin(), m_priority.end(), 0.0);
  for (int y = m_nFirstRow; y <= m_nLastRow; ++y)
    for (int x = m_nFirstCol; x <= m_nLastCol; ++x)
      if (m_state[Idx(x, y)] == -2) m_priority[Idx(x, y)] = Priority(x, y);
  const int64_t total = CountUnknown();
  if (cb.setProgressRange) cb.setProgressRange(0, total);
  if (cb.setProgressPos) cb.setProgressPos(0);
  while (HasUnknown()) {
    if (m_pStop) {
      if (m_pStop->load() != 0) break;
      if (cb.pumpMessages) cb.pumpMessages();
    }
    int x = 0, y = 0;
    if (!ChooseTarget(x, y)) break;
    int sx, sy;
    FindBestPatch(x, y, sx, sy);
    const double c = ConfidenceTerm(x, y);
    CopyPatch(x, y, sx, sy, c);
    UpdateMaskAround(x, y);
    UpdatePrioritiesAround(x, y);
    if (cb.redraw) cb.redraw();
    if (cb.setProgressPos) cb.setProgressPos(total - CountUnknown());
  }
  if (cb.setProgressPos) cb.setProgressPos(0);
  return true;
}

}  // namespace wyl
