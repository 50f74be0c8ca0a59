// Vortex placement with a 32-bit xorshift, the analytic field, and its
// bilinear sampling.
#include "painting/swirl_field.h"

#include "painting/brush_engine_params.h"

#include <algorithm>
#include <cmath>

namespace wyl {

SwirlParams SwirlParamsFromKnobs(const CSwirlParams& knobs) {
  SwirlParams sp;
  sp.vortexCount = knobs.count;
  sp.radiusFraction = knobs.radius;
  sp.scatter = knobs.jitter;
  sp.seed = static_cast<uint32_t>(knobs.seed);
  sp.spiral = knobs.spiral;
  sp.calmCentre = knobs.core;
  sp.compactFalloff = knobs.compactFalloff;
  sp.spinMode = knobs.spin;
  sp.driftAngle = knobs.driftAngle;
  sp.driftStrength = knobs.driftStrength;
  sp.residual = knobs.residual;
  sp.anchorToLights = knobs.anchorToLights;
  sp.anchoredCount = knobs.anchoredCount;
  return sp;
}

namespace {

struct XorShift32 {
  uint32_t s;
  float Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return static_cast<float>(s & 0xFFFFFF) * (1.0f / 16777216.0f);
  }
};

constexpr float kTwoPi = 6.2831855f;

}  // namespace

void CSwirlField::Build(int32_t width, int32_t height, const SwirlParams& params,
                        const uint8_t* placementMask, const uint8_t* guide, const uint8_t* skyWeight) {
  m_nWidth = width;
  m_nHeight = height;
  m_params = params;
  m_vortices.clear();
  m_angleMap.clear();
  m_mask.clear();
  m_sky.clear();
  // Maps of the swirl step are at most 2048 a side; a size from elsewhere
  // beyond kMaxSide builds nothing rather than a giant allocation.
  if (width < 2 || height < 2 || width > kMaxSide || height > kMaxSide) return;
  const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
  if (skyWeight) m_sky.assign(skyWeight, skyWeight + n);
  if (placementMask) m_mask.assign(placementMask, placementMask + n);
  PlaceVortices(placementMask, guide);
  m_angleMap.assign(n, 0);
  for (int32_t i = 0; i < height; ++i) {
    for (int32_t j = 0; j < width; ++j) {
      float ux, uy;
      EvaluateAt(j + 0.5f, i + 0.5f, ux, uy);
      float th = std::atan2(-uy, ux);
      if (th < 0) th += kTwoPi;
      int b = static_cast<int>(th / kTwoPi * 256.0f + 0.5f);
      if (b >= 256) b = 0;
      m_angleMap[static_cast<size_t>(i) * width + j] = static_cast<uint8_t>(b);
    }
  }
}

void CSwirlField::PlaceVortices(const uint8_t* mask, const uint8_t* guide) {
  const int32_t w = m_nWidth, h = m_nHeight;
  const float R = std::max(4.0f, static_cast<float>(std::max(w, h)) * m_params.radiusFraction);
  XorShift32 rng{m_params.seed == 0 ? 1u : m_params.seed};
  m_vortices.clear();
  int anchored = 0;
  if (m_params.anchorToLights != 0 && guide && m_params.anchoredCount > 0) {
    std::vector<uint8_t> taken(static_cast<size_t>(w) * h, 0);
    const int e = static_cast<int>(R * 0.75f);
    for (int k = 0; k < m_params.anchoredCount; ++k) {
      int best = -1, bx = -1, by = -1;
      for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
          const size_t i = static_cast<size_t>(y) * w + x;
          if (taken[i] || (mask && mask[i] < 128)) continue;
          if (guide[i] > best) {
            best = guide[i];
            bx = x;
            by = y;
          }
        }
      if (best < 0) break;
      m_vortices.push_back({static_cast<float>(bx), static_cast<float>(by), R, 0, 1});
      ++anchored;
      for (int32_t cy = std::max(0, by - e); cy <= std::min(h - 1, by + e); ++cy)
        for (int32_t cx = std::max(0, bx - e); cx <= std::min(w - 1, bx + e); ++cx)
          if ((cx - bx) * (cx - bx) + (cy - by) * (cy - by) <= e * e)
            taken[static_cast<size_t>(cy) * w + cx] = 1;
    }
  }
  const int T = m_params.vortexCount > 0
                    ? m_params.vortexCount
                    : std::max(1, static_cast<int>((h / R) * (w / R) + 0.5f));
  const int N = T - anchored;
  if (N > 0) {
    const int C = std::max(1, static_cast<int>(std::sqrt(static_cast<float>(w) / h * N) + 0.5f));
    const int Q = std::max(1, (N + C - 1) / C);
    const float cw = static_cast<float>(w) / C, ch = static_cast<float>(h) / Q;
    for (int r = 0; r < Q && static_cast<int>(m_vortices.size()) < T; ++r)
      for (int k = 0; k < C && static_cast<int>(m_vortices.size()) < T; ++k) {
        for (int t = 0; t < 8; ++t) {
          const float u1 = rng.Next();
          const float u2 = rng.Next();
          const float x = (k + 0.5f) * cw + (2 * u1 - 1) * cw * 0.5f * m_params.scatter;
          const float y = (r + 0.5f) * ch + (2 * u2 - 1) * ch * 0.5f * m_params.scatter;
          if (mask) {
            const int ix = static_cast<int>(x), iy = static_cast<int>(y);
            if (ix < 0 || iy < 0 || ix >= w || iy >= h || mask[static_cast<size_t>(iy) * w + ix] < 128)
              continue;
          }
          const float u3 = rng.Next();
          m_vortices.push_back({x, y, R * (0.75f + 0.5f * u3), 0, 0});
          break;
        }
      }
  }
  const float g = std::max(R, 1.0f);
  for (SwirlVortex& v : m_vortices) {
    if (m_params.spinMode == 1) v.spin = 1;
    else if (m_params.spinMode == 2) v.spin = -1;
    else v.spin = ((static_cast<int>(v.y / g) + static_cast<int>(v.x / g)) & 1) ? 1 : -1;
  }
}

void CSwirlField::EvaluateAt(float x, float y, float& ux, float& uy) const {
  const float c = m_params.spiral * 0.7853982f;
  const float cc = std::cos(c), sc = std::sin(c);
  float A = 0, B = 0;
  for (const SwirlVortex& v : m_vortices) {
    const float dx = x - v.x, dy = y - v.y;
    const float r = std::sqrt(dx * dx + dy * dy);
    if (r < 0.0001f) continue;
    const float rho = v.radius > 0.001f ? v.radius : 1.0f;
    const float t = r / rho;
    float w = m_params.compactFalloff == 1 ? std::exp(-1.5f * t * t) : 1.0f / (t * t + 1.0f);
    const float rc = rho * m_params.calmCentre;
    if (rc > 0.001f && r < rc) {
      const float s = r / rc;
      w *= s * s * (3 - 2 * s);
    }
    const float rx = dx / r, ry = dy / r;
    const float sg = static_cast<float>(v.spin);
    A += w * (-ry * sg * cc + rx * sc);
    B += w * (rx * sg * cc + ry * sc);
  }
  const float k = SkyWeightAt(x, y);
  const float a = m_params.driftAngle * 3.14159265f / 180.0f;
  const float vx = m_params.driftStrength * std::cos(a) + k * A;
  const float vy = k * B - m_params.driftStrength * std::sin(a);
  const float m = std::sqrt(vx * vx + vy * vy);
  if (m < 0.000001f) {
    ux = 1;
    uy = 0;
  } else {
    ux = vx / m;
    uy = vy / m;
  }
}

float CSwirlField::SkyWeightAt(float x, float y) const {
  if (m_sky.empty() || m_nWidth < 1 || m_nHeight < 1) return 1.0f;
  const float f = std::clamp(m_params.residual, 0.0f, 1.0f);
  const int cx = std::min(std::max(static_cast<int>(x), 0), m_nWidth - 1);
  const int cy = std::min(std::max(static_cast<int>(y), 0), m_nHeight - 1);
  return m_sky[static_cast<size_t>(cy) * m_nWidth + cx] / 255.0f * (1 - f) + f;
}

bool CSwirlField::GetVectorAt(float x, float y, float& vx, float& vy) const {
  if (m_angleMap.empty() || m_nWidth < 2 || m_nHeight < 2) return false;
  const float fx = x - 0.5f, fy = y - 0.5f;
  const float x0 = std::floor(fx), y0 = std::floor(fy);
  const float tx = fx - x0, ty = fy - y0;
  const int ix = static_cast<int>(x0), iy = static_cast<int>(y0);
  const int cxs[2] = {std::clamp(ix, 0, m_nWidth - 1), std::clamp(ix + 1, 0, m_nWidth - 1)};
  const int cys[2] = {std::clamp(iy, 0, m_nHeight - 1), std::clamp(iy + 1, 0, m_nHeight - 1)};
  const float wts[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
  float C = 0, S = 0;
  for (int k = 0; k < 4; ++k) {
    const uint8_t b = m_angleMap[static_cast<size_t>(cys[k >> 1]) * m_nWidth + cxs[k & 1]];
    const float phi = b * 0.00390625f * 6.2831855f;
    C += wts[k] * std::cos(phi);
    S += wts[k] * std::sin(phi);
  }
  const float r = std::sqrt(C * C + S * S);
  if (r < 0.000001f) {
    vx = 1;
    vy = 0;
    return false;
  }
  vx = C / r;
  vy = -S / r;
  return true;
}

bool CSwirlField::IsInMask(float u, float v) const {
  if (m_mask.empty()) return true;
  if (m_nWidth < 1 || m_nHeight < 1) return false;
  const int cx = std::min(std::max(static_cast<int>(m_nWidth * u), 0), m_nWidth - 1);
  const int cy = std::min(std::max(static_cast<int>(m_nHeight * v), 0), m_nHeight - 1);
  return m_mask[static_cast<size_t>(cy) * m_nWidth + cx] >= 128;
}

}  // namespace wyl
