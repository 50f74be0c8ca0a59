// Field sampling, direction lookup and the two-pass walk of the tracer.
#include "painting/stroke_path_tracer.h"

#include <algorithm>
#include <cmath>

#include "painting/brush_flow_field.h"

namespace wyl {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

bool CStrokePathTracer::SampleCells(float x, float y, Cells& c) const {
  const CBrushFlowField* f = m_pField;
  const int fw = f->GetWidth(), fh = f->GetHeight();
  if (m_nWidth <= 0 || m_nHeight <= 0 || fw <= 0 || fh <= 0) return false;
  const double fx = static_cast<double>(x) / m_nWidth * fw - 0.5;
  const double fy = static_cast<double>(y) / m_nHeight * fh - 0.5;
  const double flx = std::floor(fx), fly = std::floor(fy);
  const int ix = static_cast<int>(flx), iy = static_cast<int>(fly);
  if (ix < -1 || iy < -1 || ix > fw - 1 || iy > fh - 1) return false;
  const double tx = fx - flx, ty = fy - fly;
  const int c0 = std::max(ix, 0), c1 = std::min(std::max(ix + 1, 0), fw - 1);
  const int r0 = std::clamp(iy, 0, fh - 1), r1 = std::clamp(iy + 1, 0, fh - 1);
  c.idx[0] = r0 * fw + c0;
  c.idx[1] = r0 * fw + c1;
  c.idx[2] = r1 * fw + c0;
  c.idx[3] = r1 * fw + c1;
  c.w[0] = (1 - tx) * (1 - ty);
  c.w[1] = tx * (1 - ty);
  c.w[2] = (1 - tx) * ty;
  c.w[3] = tx * ty;
  return true;
}

double CStrokePathTracer::GetStrength(float x, float y) const {
  if (!m_pField || !m_pField->HasAngleMap() || !m_pField->HasStrengthMap()) return 1.0;
  Cells c;
  if (!SampleCells(x, y, c)) return 0.0;
  const uint8_t* s = m_pField->GetStrengthMap();
  double sum = 0;
  for (int k = 0; k < 4; ++k) sum += c.w[k] * (s[c.idx[k]] / 255.0);
  return sum;
}

void CStrokePathTracer::GetColor(float x, float y, float out[3]) const {
  out[0] = out[1] = out[2] = 0;
  if (!m_pImage || m_nImageWidth <= 0 || m_nImageHeight <= 0) return;
  const int px = std::clamp(static_cast<int>(x), 0, m_nImageWidth - 1);
  const int py = std::clamp(static_cast<int>(y), 0, m_nImageHeight - 1);
  const uint8_t* p = m_pImage + (static_cast<size_t>(py) * m_nImageWidth + px) * m_nBytesPerPixel;
  out[0] = p[0];
  out[1] = p[1];
  out[2] = p[2];
}

int CStrokePathTracer::GetDirection(float x, float y, float prefX, float prefY, float& dx, float& dy) const {
  if (!m_pField || !m_pField->HasAngleMap()) return 0;
  Cells c;
  if (!SampleCells(x, y, c)) return 0;
  const uint8_t* a = m_pField->GetAngleMap();
  const uint8_t* s = m_pField->GetStrengthMap();
  double C = 0, S = 0, W = 0;
  for (int k = 0; k < 4; ++k) {
    const double phi = a[c.idx[k]] / 256.0 * 4 * kPi;
    const double sw = (m_bIgnoreStrength || !s) ? 1.0 : s[c.idx[k]] / 255.0;
    C += std::cos(phi) * c.w[k] * sw;
    S += std::sin(phi) * c.w[k] * sw;
    W += c.w[k] * sw;
  }
  double th;
  if (m_bIgnoreStrength) {
    if (C * C + S * S <= 1e-12) return 0;
    th = std::atan2(S, C) / 2;
  } else if (W * 255 >= m_nStrengthThreshold && C * C + S * S > 1e-12) {
    th = std::atan2(S, C) / 2;
  } else if (!m_pField->GetSmoothedAngleAt(static_cast<int32_t>(x), static_cast<int32_t>(y), m_nWidth,
                                           m_nHeight, th)) {
    return 0;
  }
  dx = static_cast<float>(std::cos(th));
  dy = static_cast<float>(-std::sin(th));
  if (dx * prefX + dy * prefY < 0) {
    dx = -dx;
    dy = -dy;
  }
  return 1;
}

void CStrokePathTracer::Walk(float x, float y, float dx, float dy, float limit, bool useField,
                             std::vector<PathPoint>& out) const {
  if (!(limit > 0)) return;
  float ref[3];
  GetColor(x, y, ref);
  float travelled = 0;
  const float cl = std::cos(m_fTurnLimit), sl = std::sin(m_fTurnLimit);
  while (travelled < limit) {
    float nx = dx, ny = dy;
    if (useField) {
      if (!GetDirection(x, y, dx, dy, nx, ny)) break;
      const float dot = std::clamp(nx * dx + ny * dy, -1.0f, 1.0f);
      const float a = std::acos(dot);
      if (a > m_fTurnLimit) {
        if (!m_bSmooth) break;
        const float sg = dx * ny - dy * nx >= 0 ? 1.0f : -1.0f;
        const float rx = cl * dx - sg * sl * dy;
        const float ry = sg * sl * dx + cl * dy;
        nx = rx;
        ny = ry;
      }
    }
    const float px = x + nx * m_fStep, py = y + ny * m_fStep;
    if (px < 1 || py < 1 || px > m_nWidth - 2 || py > m_nHeight - 2) break;
    if (m_pImage) {
      float col[3];
      GetColor(px, py, col);
      const float d0 = col[0] - ref[0], d1 = col[1] - ref[1], d2 = col[2] - ref[2];
      if (std::sqrt(d0 * d0 + d1 * d1 + d2 * d2) > m_fColorLimit) break;
      if (m_bSmooth)
        for (int k = 0; k < 3; ++k) ref[k] += (col[k] - ref[k]) * 0.25f;
    }
    out.push_back({px, py});
    x = px;
    y = py;
    dx = nx;
    dy = ny;
    travelled += m_fStep;
  }
}

int CStrokePathTracer::Trace(float x, float y, float length, std::vector<PathPoint>& path, float prefX,
                             float prefY, int* failFlag) const {
  path.clear();
  if (failFlag) *failFlag = 0;
  if (!m_pField || m_nWidth < 4 || m_nHeight < 4) return 0;
  const bool pref = prefX != 0 || prefY != 0;
  if (!m_bIgnoreStrength && m_nStrengthThreshold > 6 &&
      GetStrength(x, y) * 255 < m_nStrengthThreshold - 6)
    return 0;
  float d0x, d0y;
  if (!GetDirection(x, y, pref ? prefX : 1.0f, pref ? prefY : 0.0f, d0x, d0y)) {
    if (failFlag) *failFlag = 1;
    return 0;
  }
  std::vector<PathPoint> first, second;
  if (pref) {
    Walk(x, y, d0x, d0y, length, true, first);
  } else {
    Walk(x, y, d0x, d0y, length / 2, true, first);
    Walk(x, y, -d0x, -d0y, length / 2, true, second);
  }
  path.reserve(first.size() + second.size() + 1);
  for (auto it = second.rbegin(); it != second.rend(); ++it) path.push_back(*it);
  path.push_back({x, y});
  path.insert(path.end(), first.begin(), first.end());
  if (path.size() < 3) {
    path.clear();
    return 0;
  }
  for (int sweep = 0; sweep < 2; ++sweep)
    for (size_t i = 1; i + 1 < path.size(); ++i) {
      path[i].x = (path[i - 1].x + path[i].x + path[i + 1].x) / 3;
      path[i].y = (path[i - 1].y + path[i].y + path[i + 1].y) / 3;
    }
  return static_cast<int>(path.size());
}

int CStrokePathTracer::TraceStraight(float x, float y, float dirX, float dirY, float length,
                                     std::vector<PathPoint>& path) const {
  path.clear();
  if (m_nWidth < 4 || m_nHeight < 4) return 0;
  const float len = std::sqrt(dirX * dirX + dirY * dirY);
  if (len < 1e-6f) return 0;
  dirX /= len;
  dirY /= len;
  std::vector<PathPoint> fwd, back;
  Walk(x, y, dirX, dirY, length / 2, false, fwd);
  Walk(x, y, -dirX, -dirY, length / 2, false, back);
  path.reserve(fwd.size() + back.size() + 1);
  for (auto it = back.rbegin(); it != back.rend(); ++it) path.push_back(*it);
  path.push_back({x, y});
  path.insert(path.end(), fwd.begin(), fwd.end());
  if (path.size() < 3) {
    path.clear();
    return 0;
  }
  return static_cast<int>(path.size());
}

}  // namespace wyl
