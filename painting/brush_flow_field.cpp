// Life cycle, lookups, smoothing, editing, glyphs and the stored record of
// the stroke direction field.
#include "painting/brush_flow_field.h"

#include <algorithm>
#include <cmath>

#include "painting/swirl_field.h"
#include "platform/core/archive.h"
#include "platform/core/crt_rand.h"
#include "platform/core/parallel.h"

namespace wyl {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

// An angle brought to zero or above by whole turns, as the callers always
// did it; one that is many turns below zero (a far-off brush angle or offset
// from a damaged file) drops its whole turns in one step, so the loop ends.
// A non-finite angle gives 0.
double NonNegativeAngle(double a) {
  if (!std::isfinite(a)) return 0;
  if (a < -64 * kTwoPi) a = std::fmod(a, kTwoPi);
  while (a < 0) a += kTwoPi;
  return a;
}

// The terms SampleAt sums for a cell, by its bytes: the cosine and sine of
// the doubled angle phi = a / 256 x 2pi x 2 and the strength s / 255, each
// computed once by the very expression the sum used to evaluate per call.
struct FlowTerms {
  double cosPhi[256], sinPhi[256], strength[256];
  FlowTerms() {
    for (int b = 0; b < 256; ++b) {
      const double phi = b / 256.0 * kTwoPi * 2;
      cosPhi[b] = std::cos(phi);
      sinPhi[b] = std::sin(phi);
      strength[b] = b / 255.0;
    }
  }
};

const FlowTerms& Terms() {
  static const FlowTerms terms;
  return terms;
}
}  // namespace

void CBrushFlowField::Init(int32_t n, uint8_t angleByte) {
  FreeSmoothedMaps();
  if (n <= 0) {
    Clear();
    return;
  }
  n = std::min(n, kMaxCells);
  m_nWidth = m_nHeight = n;
  m_angles.assign(static_cast<size_t>(n) * n, angleByte);
  m_strength.assign(static_cast<size_t>(n) * n, 0);
}

void CBrushFlowField::Clear() {
  m_angles.clear();
  m_strength.clear();
  m_nWidth = m_nHeight = 0;
  FreeSmoothedMaps();
}

void CBrushFlowField::CopyFrom(const CBrushFlowField* src) {
  Clear();
  if (!src) return;
  const size_t n = static_cast<size_t>(src->m_nWidth) * src->m_nHeight;
  m_nWidth = src->m_nWidth;
  m_nHeight = src->m_nHeight;
  if (n > 0) {
    m_angles = src->m_angles.size() == n ? src->m_angles : std::vector<uint8_t>(n, 0);
    m_strength = src->m_strength.size() == n ? src->m_strength : std::vector<uint8_t>(n, 0);
  } else {
    m_nWidth = m_nHeight = 0;
  }
  m_fDefaultAngle = src->m_fDefaultAngle;
  m_nMode = src->m_nMode;
  m_nThreshold = src->m_nThreshold;
  m_nAngleOffset = src->m_nAngleOffset;
}

void CBrushFlowField::CopyAnglesFrom(const CBrushFlowField* src) {
  if (!src || m_angles.empty() || src->m_angles.empty() || src->m_nWidth != m_nWidth ||
      src->m_nHeight != m_nHeight)
    return;
  m_angles = src->m_angles;
}

bool CBrushFlowField::SameAngles(const CBrushFlowField* other) const {
  if (!other || other->m_nWidth != m_nWidth || other->m_nHeight != m_nHeight) return false;
  if (m_angles.empty() || m_nWidth * m_nHeight == 0) return true;
  return other->m_angles == m_angles;
}

bool CBrushFlowField::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    const bool has = !m_angles.empty() && m_nWidth > 0 && m_nHeight > 0;
    ar.WriteInt32(has ? m_nWidth : 0);
    ar.WriteInt32(has ? m_nHeight : 0);
    ar.WriteFloat(m_fDefaultAngle);
    ar.WriteInt32(m_nMode);
    ar.WriteInt32(m_nThreshold);
    ar.WriteInt32(m_nAngleOffset);
    if (has) {
      ar.WriteByte(255);
      for (uint8_t b : m_angles) ar.WriteByte(b);
    } else {
      ar.WriteByte(0);
    }
    if (has && m_strength.size() == m_angles.size()) {
      ar.WriteByte(255);
      for (uint8_t b : m_strength) ar.WriteByte(b);
    } else {
      ar.WriteByte(0);
    }
    return true;
  }
  Clear();
  const int32_t w = ar.ReadInt32();
  const int32_t h = ar.ReadInt32();
  m_fDefaultAngle = ar.ReadFloat();
  m_nMode = ar.ReadInt32();
  m_nThreshold = ar.ReadInt32();
  m_nAngleOffset = ar.ReadInt32();
  const bool sizeOk = w >= 0 && h >= 0 && w <= kMaxCells && h <= kMaxCells && ((w == 0) == (h == 0));
  const uint64_t n = sizeOk ? static_cast<uint64_t>(w) * static_cast<uint64_t>(h) : 0;
  std::vector<uint8_t> angles, strength;
  if (ar.ReadByte() == 255) {
    if (!sizeOk) return false;
    ar.RequireRemaining(n);
    angles = ar.ReadBytes(static_cast<size_t>(n));
  }
  if (ar.ReadByte() == 255) {
    if (!sizeOk) return false;
    ar.RequireRemaining(n);
    strength = ar.ReadBytes(static_cast<size_t>(n));
  }
  if (!sizeOk || (n > 0 && angles.empty())) return false;
  if (n == 0) return true;
  m_nWidth = w;
  m_nHeight = h;
  m_angles = std::move(angles);
  m_strength = std::move(strength);
  return true;
}

bool CBrushFlowField::CellOf(int32_t x, int32_t y, int32_t w, int32_t h, int32_t& cx, int32_t& cy) const {
  if (m_angles.empty() || w <= 0 || h <= 0) return false;
  cx = static_cast<int32_t>(static_cast<double>(x) / w * m_nWidth);
  cy = static_cast<int32_t>(static_cast<double>(y) / h * m_nHeight);
  return cx >= 0 && cy >= 0 && cx < m_nWidth && cy < m_nHeight;
}

double CBrushFlowField::GetAngleAt(int32_t x, int32_t y, int32_t w, int32_t h, double fallback,
                                   double offset) const {
  if (m_nMode == kVortexEngine && m_pSwirl && w > 0 && h > 0) {
    const float u = static_cast<float>(x) / static_cast<float>(w);
    const float v = static_cast<float>(y) / static_cast<float>(h);
    float vx, vy;
    if (m_pSwirl->IsInMask(u, v) &&
        m_pSwirl->GetVectorAt(u * m_pSwirl->GetWidth(), v * m_pSwirl->GetHeight(), vx, vy)) {
      return NonNegativeAngle(std::atan2(-vy, vx) + m_nAngleOffset * kPi / 180.0 - offset);
    }
  }
  int32_t cx, cy;
  if (CellOf(x, y, w, h, cx, cy)) {
    const size_t i = static_cast<size_t>(cy) * m_nWidth + cx;
    const int s = m_strength.empty() ? 0 : m_strength[i];
    if (s < m_nThreshold) {
      float a = static_cast<float>(m_angles[i] / 256.0 * 360.0 / 180.0 * kPi - offset);
      if (a < 0) a += static_cast<float>(kTwoPi);
      return a;
    }
  }
  if (m_nMode == kDefaultAngle) {
    double a = m_fDefaultAngle - offset;
    if (a < 0) a += kTwoPi;
    return a;
  }
  return fallback;
}

double CBrushFlowField::SampleAt(int32_t x, int32_t y, int32_t w, int32_t h, double fallback,
                                 double offset, int32_t minWeight,
                                 const CBrushFlowField* fallbackField) const {
  if (!m_angles.empty() && !m_strength.empty() && m_nWidth >= 2 && m_nHeight >= 2 && w > 0 && h > 0) {
    const double fx = static_cast<double>(x) / w * m_nWidth - 0.5;
    const double fy = static_cast<double>(y) / h * m_nHeight - 0.5;
    const double flx = std::floor(fx), fly = std::floor(fy);
    const int ix = static_cast<int>(flx), iy = static_cast<int>(fly);
    if (!(ix < -1 || iy < -1 || ix > m_nWidth - 1 || iy > m_nHeight - 1)) {
      const double tx = fx - flx, ty = fy - fly;
      const int cxs[2] = {std::clamp(ix, 0, m_nWidth - 1), std::clamp(ix + 1, 0, m_nWidth - 1)};
      const int cys[2] = {std::clamp(iy, 0, m_nHeight - 1), std::clamp(iy + 1, 0, m_nHeight - 1)};
      const double wts[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
      const FlowTerms& terms = Terms();
      double C = 0, S = 0, W = 0;
      for (int k = 0; k < 4; ++k) {
        const size_t i = static_cast<size_t>(cys[k >> 1]) * m_nWidth + cxs[k & 1];
        const uint8_t a = m_angles[i];
        const double s = terms.strength[m_strength[i]];
        C += terms.cosPhi[a] * wts[k] * s;
        S += terms.sinPhi[a] * wts[k] * s;
        W += wts[k] * s;
      }
      double a = 0;
      bool have = false;
      if (W * 255 >= minWeight && C * C + S * S > 1e-12) {
        a = std::atan2(S, C) / 2;
        have = true;
      } else {
        have = GetSmoothedAngleAt(x, y, w, h, a);
      }
      if (have) {
        return NonNegativeAngle(a - offset);
      }
    }
  }
  if (fallbackField) return fallbackField->GetAngleAt(x, y, w, h, fallback, offset);
  return fallback;
}

bool CBrushFlowField::GetSmoothedAngleAt(int32_t x, int32_t y, int32_t w, int32_t h, double& angle) const {
  if (!HasSmoothedMaps()) return false;
  int32_t cx, cy;
  if (!CellOf(x, y, w, h, cx, cy)) return false;
  const size_t i = static_cast<size_t>(cy) * m_nWidth + cx;
  if (m_coherence[i] <= 4) return false;
  angle = m_smoothed[i] / 256.0 * kTwoPi;
  return true;
}

double CBrushFlowField::GetRawAngleAt(int32_t x, int32_t y, int32_t w, int32_t h, double offset) const {
  int32_t cx, cy;
  if (!CellOf(x, y, w, h, cx, cy)) return offset;
  double a = m_angles[static_cast<size_t>(cy) * m_nWidth + cx] / 256.0 * 360.0 / 180.0 * kPi - offset;
  if (a < 0) a += kTwoPi;
  return a;
}

void BoxPassLine(float* data, int32_t count, int32_t stride, int32_t r, float* line) {
  if (count <= 0) return;
  if (r < 0) r = 0;
  float sum = 0;
  const int32_t first = std::min(r, count);
  for (int32_t i = 0; i < first; ++i) sum += data[static_cast<size_t>(i) * stride];
  for (int32_t i = 0; i < count; ++i) {
    if (i + r < count) sum += data[static_cast<size_t>(i + r) * stride];
    if (i - r - 1 >= 0) sum -= data[static_cast<size_t>(i - r - 1) * stride];
    const int32_t lo = std::max(0, i - r), hi = std::min(count - 1, i + r);
    line[i] = sum / static_cast<float>(hi - lo + 1);
  }
  for (int32_t i = 0; i < count; ++i) data[static_cast<size_t>(i) * stride] = line[i];
}

void BoxPass2D(float* plane, int32_t w, int32_t h, int32_t r) {
  if (w <= 0 || h <= 0) return;
  if (r < 0) r = 0;
  // The rows on every core, each on its own.
  parallel_for_chunks(0, h, [&](int64_t y0, int64_t y1) {
    std::vector<float> line(static_cast<size_t>(w));
    for (int64_t y = y0; y < y1; ++y) BoxPassLine(plane + static_cast<size_t>(y) * w, w, 1, r, line.data());
  }, 16);
  // The columns in blocks side by side, walked down the rows together so
  // that every read is of neighbouring values; each column's sums are the
  // ones BoxPassLine makes, in the same order.
  constexpr int32_t kBlock = 64;
  parallel_for_chunks(0, (w + kBlock - 1) / kBlock, [&](int64_t b0, int64_t b1) {
    std::vector<float> out(static_cast<size_t>(h) * kBlock);
    float sum[kBlock];
    for (int64_t b = b0; b < b1; ++b) {
      const int32_t x0 = static_cast<int32_t>(b) * kBlock, n = std::min(kBlock, w - x0);
      float* col = plane + x0;
      for (int32_t c = 0; c < n; ++c) sum[c] = 0;
      const int32_t first = std::min(r, h);
      for (int32_t i = 0; i < first; ++i)
        for (int32_t c = 0; c < n; ++c) sum[c] += col[static_cast<size_t>(i) * w + c];
      for (int32_t i = 0; i < h; ++i) {
        if (i + r < h)
          for (int32_t c = 0; c < n; ++c) sum[c] += col[static_cast<size_t>(i + r) * w + c];
        if (i - r - 1 >= 0)
          for (int32_t c = 0; c < n; ++c) sum[c] -= col[static_cast<size_t>(i - r - 1) * w + c];
        const float count = static_cast<float>(std::min(h - 1, i + r) - std::max(0, i - r) + 1);
        for (int32_t c = 0; c < n; ++c) out[static_cast<size_t>(i) * kBlock + c] = sum[c] / count;
      }
      for (int32_t i = 0; i < h; ++i)
        std::copy_n(out.data() + static_cast<size_t>(i) * kBlock, n, col + static_cast<size_t>(i) * w);
    }
  });
}

void CBrushFlowField::Smooth(int32_t radius, int32_t passes) {
  FreeSmoothedMaps();
  if (m_angles.empty() || m_strength.empty() || m_nWidth < 4 || m_nHeight < 4) return;
  const size_t n = static_cast<size_t>(m_nWidth) * m_nHeight;
  std::vector<float> C(n), S(n);
  // The angles are bytes: their doubled-angle cosines and sines come from
  // a table of all 256.
  double cosOf[256], sinOf[256];
  for (int a = 0; a < 256; ++a) {
    const double phi = a / 256.0 * kTwoPi * 2;
    cosOf[a] = std::cos(phi);
    sinOf[a] = std::sin(phi);
  }
  parallel_for_chunks(0, static_cast<int64_t>(n), [&](int64_t lo, int64_t hi) {
    for (int64_t i = lo; i < hi; ++i) {
      const float s = m_strength[static_cast<size_t>(i)] / 255.0f;
      C[static_cast<size_t>(i)] = static_cast<float>(cosOf[m_angles[static_cast<size_t>(i)]]) * s;
      S[static_cast<size_t>(i)] = static_cast<float>(sinOf[m_angles[static_cast<size_t>(i)]]) * s;
    }
  }, 4096);
  for (int32_t p = 0; p < passes; ++p) {
    BoxPass2D(C.data(), m_nWidth, m_nHeight, radius);
    BoxPass2D(S.data(), m_nWidth, m_nHeight, radius);
  }
  m_smoothed.resize(n);
  m_coherence.resize(n);
  parallel_for_chunks(0, static_cast<int64_t>(n), [&](int64_t lo, int64_t hi) {
    for (int64_t k = lo; k < hi; ++k) {
      const size_t i = static_cast<size_t>(k);
      m_coherence[i] = static_cast<uint8_t>(
          std::min(255, static_cast<int>(std::sqrt(C[i] * C[i] + S[i] * S[i]) * 255 + 0.5f)));
      double th = std::atan2(S[i], C[i]) / 2;
      if (th < 0) th += kTwoPi;
      m_smoothed[i] = static_cast<uint8_t>(static_cast<int>(th / kTwoPi * 256) & 0xFF);
    }
  }, 4096);
}

template <class Op>
void CBrushFlowField::ForEllipse(int32_t x, int32_t y, int32_t viewW, int32_t viewH, double size, Op op) {
  if (m_angles.empty() || viewW <= 0 || viewH <= 0) return;
  const double rx = size / viewW * m_nWidth / 2, ry = size / viewH * m_nHeight / 2;
  if (rx * rx == 0 || ry * ry == 0) return;
  const int32_t cx = static_cast<int32_t>(static_cast<double>(x) / viewW * m_nWidth);
  const int32_t cy = static_cast<int32_t>(static_cast<double>(y) / viewH * m_nHeight);
  const int32_t r0 = std::max(0, cy - static_cast<int32_t>(ry)),
                r1 = std::min(m_nHeight - 1, cy + static_cast<int32_t>(ry));
  const int32_t c0 = std::max(0, cx - static_cast<int32_t>(rx)),
                c1 = std::min(m_nWidth - 1, cx + static_cast<int32_t>(rx));
  for (int32_t i = r0; i <= r1; ++i)
    for (int32_t j = c0; j <= c1; ++j) {
      const double di = cy - i, dj = cx - j;
      if (di * di / (ry * ry) + dj * dj / (rx * rx) <= 1.0) op(static_cast<size_t>(i) * m_nWidth + j);
    }
}

template <class Op>
void CBrushFlowField::AlongStroke(int32_t x0, int32_t y0, int32_t x1, int32_t y1, double size, Op op) {
  const double L = std::sqrt(static_cast<double>(x1 - x0) * (x1 - x0) + static_cast<double>(y1 - y0) * (y1 - y0));
  if (L == 0) return;
  const double step = size * 0.5 / L;
  if (!(step > 0)) return;
  for (double t = 0; t <= 1; t += step)
    op(static_cast<int32_t>(x0 + t * (x1 - x0)), static_cast<int32_t>(y0 + t * (y1 - y0)));
}

static uint8_t AngleToByte(double angle) {
  const int v = static_cast<int>(angle * 180.0 / kPi / 360.0 * 256.0);
  return static_cast<uint8_t>(((v % 256) + 256) % 256);
}

void CBrushFlowField::SetAngleInEllipse(int32_t x, int32_t y, int32_t viewW, int32_t viewH,
                                        double angle, double size) {
  const uint8_t b = AngleToByte(angle);
  ForEllipse(x, y, viewW, viewH, size, [&](size_t i) { m_angles[i] = b; });
}

void CBrushFlowField::CopyAnglesInEllipse(int32_t x, int32_t y, int32_t viewW, int32_t viewH, double size,
                                          const CBrushFlowField* src) {
  if (!src || src->m_angles.empty() || src->m_nWidth != m_nWidth || src->m_nHeight != m_nHeight) return;
  ForEllipse(x, y, viewW, viewH, size, [&](size_t i) { m_angles[i] = src->m_angles[i]; });
}

void CBrushFlowField::RandomizeInEllipse(int32_t x, int32_t y, int32_t viewW, int32_t viewH, double size) {
  ForEllipse(x, y, viewW, viewH, size, [&](size_t i) {
    const float d = static_cast<float>(crt_rand() % 628) / 100.0f;
    const double deg = d * 180.0 / kPi;
    const int v = static_cast<int>(deg / 360.0 * 256.0);
    m_angles[i] = static_cast<uint8_t>(((v % 256) + 256) % 256);
  });
}

void CBrushFlowField::SetAngleAlongStroke(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t viewW,
                                          int32_t viewH, double angle, double size) {
  AlongStroke(x0, y0, x1, y1, size,
              [&](int32_t x, int32_t y) { SetAngleInEllipse(x, y, viewW, viewH, angle, size); });
}

void CBrushFlowField::CopyAnglesAlongStroke(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t viewW,
                                            int32_t viewH, const CBrushFlowField* src, double size) {
  AlongStroke(x0, y0, x1, y1, size,
              [&](int32_t x, int32_t y) { CopyAnglesInEllipse(x, y, viewW, viewH, size, src); });
}

void CBrushFlowField::RandomizeAlongStroke(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t viewW,
                                           int32_t viewH, double size) {
  AlongStroke(x0, y0, x1, y1, size,
              [&](int32_t x, int32_t y) { RandomizeInEllipse(x, y, viewW, viewH, size); });
}

void CBrushFlowField::DrawGlyphs(uint8_t* buf, int32_t w, int32_t h, int32_t spacing) const {
  if (!buf || h <= 0 || w <= 0 || spacing <= 0) return;
  for (int32_t y = 0; y < h; y += spacing)
    for (int32_t x = 0; x < w; x += spacing) {
      const double a = GetAngleAt(x, y, w, h, 100.0, 0.0);
      if (a >= 100) continue;
      const double L = spacing * 1.4;
      const int32_t ex = static_cast<int32_t>(x + std::cos(a) * L);
      const int32_t ey = static_cast<int32_t>(y - std::sin(a) * L);
      for (int32_t i = 0; i < 2 * spacing; ++i) {
        const int32_t px = static_cast<int32_t>((ex - x) * static_cast<double>(i) / (2 * spacing) + x);
        const int32_t py = static_cast<int32_t>((ey - y) * static_cast<double>(i) / (2 * spacing) + y);
        if (1 < px && px < w && 1 < py && py < h) buf[static_cast<size_t>(py) * w + px] = 0;
      }
    }
}

}  // namespace wyl
