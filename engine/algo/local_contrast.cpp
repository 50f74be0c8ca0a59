// Every filter is a constant number of one-pole recursive sweeps: a sweep
// carries p and replaces it by (k p + v) / (k + 1) at each next position.
#include "engine/algo/local_contrast.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace wyl::engine {
namespace {

enum class Sweep { kPlain, kMax, kMin };

template <Sweep S>
inline void Step(float* v, std::ptrdiff_t from, std::ptrdiff_t to, float k) {
  const float c = (k * v[from] + v[to]) / (k + 1.0f);
  if constexpr (S == Sweep::kPlain)
    v[to] = c;
  else if constexpr (S == Sweep::kMax)
    v[to] = c > v[to] ? c : v[to];
  else
    v[to] = c < v[to] ? c : v[to];
}

// Forward then backward sweep along every row, then along every column.
template <Sweep S>
void FourSweeps(CPlanarBitmap& map, float k) {
  const int w = map.GetWidth(), h = map.GetHeight();
  float* d = map.GetData();
  if (w > 1)
    for (int y = 0; y < h; ++y) {
      float* r = d + static_cast<size_t>(y) * w;
      for (int x = 1; x < w; ++x) Step<S>(r, x - 1, x, k);
      for (int x = w - 2; x >= 0; --x) Step<S>(r, x + 1, x, k);
    }
  if (h > 1)
    for (int x = 0; x < w; ++x) {
      float* c = d + x;
      for (int y = 1; y < h; ++y) Step<S>(c, std::ptrdiff_t(y - 1) * w, std::ptrdiff_t(y) * w, k);
      for (int y = h - 2; y >= 0; --y) Step<S>(c, std::ptrdiff_t(y + 1) * w, std::ptrdiff_t(y) * w, k);
    }
}

}  // namespace

CLocalContrast::CLocalContrast() : m_dLnHalf(std::log(0.5)) {}

void CLocalContrast::SetImage(const uint8_t* bgra, int width, int height) {
  // Bad input leaves no image behind, so a later Process does nothing
  // rather than working on the previous picture.
  if (!bgra || width <= 0 || height <= 0)
    m_image.Free();
  else
    m_image.FromBitmap32(bgra, width, height);
  ReleaseMaps();
  m_bEnvelopesChanged = m_bRecoveryChanged = m_bEdgesChanged = 1;
}

// A NaN compares unequal to everything, but it is never taken as a change.
static bool Differs(float a, float b) { return !std::isnan(a) && a != b; }

void CLocalContrast::SetMode(int mode) {
  if (mode != m_nMode) {
    m_nMode = mode;
    m_bEnvelopesChanged = 1;
  }
}
void CLocalContrast::SetChannelSmoothing(float s) {
  if (Differs(s, m_fChannelSmoothing)) {
    m_fChannelSmoothing = s;
    m_bEnvelopesChanged = 1;
  }
}
void CLocalContrast::SetRadius(float r) {
  if (Differs(r, m_fRadius)) {
    m_fRadius = r;
    m_bEnvelopesChanged = 1;
    m_bRecoveryChanged = 1;
  }
}
void CLocalContrast::SetStrength(float s) {
  if (Differs(s, m_fStrength)) {
    m_fStrength = s;
    m_bEnvelopesChanged = 1;
  }
}
void CLocalContrast::SetHaloRadius(float h) {
  if (Differs(h, m_fHaloRadius)) {
    m_fHaloRadius = h;
    m_bEnvelopesChanged = 1;
    m_bEdgesChanged = 1;
    if (h == 0.0f) m_edges.Free();
  }
}
void CLocalContrast::SetRecovery(float shadow, float highlight) {
  if (Differs(shadow, m_fShadowRecovery) || Differs(highlight, m_fHighlightRecovery)) {
    m_fShadowRecovery = shadow;
    m_fHighlightRecovery = highlight;
    m_bRecoveryChanged = 1;
  }
}

void CLocalContrast::ReleaseMaps() {
  for (CPlanarBitmap* m : {&m_intensity, &m_chanMin, &m_chanMax, &m_lower, &m_upper, &m_smoothed, &m_edges})
    m->Free();
}

void CLocalContrast::WriteResult(uint8_t* bgra, int width, int height) const {
  m_image.ToBitmap32(bgra, width, height);
}

void CLocalContrast::Smooth(CPlanarBitmap& map, float r) {
  if (!map.IsEmpty()) FourSweeps<Sweep::kPlain>(map, r / 4.0f);
}
void CLocalContrast::MaxEnvelopeUniform(CPlanarBitmap& map, float r) {
  if (map.IsEmpty()) return;
  for (int it = 0; it < 2; ++it) FourSweeps<Sweep::kMax>(map, r / 4.0f);
}
void CLocalContrast::MinEnvelopeUniform(CPlanarBitmap& map, float r) {
  if (map.IsEmpty()) return;
  for (int it = 0; it < 2; ++it) FourSweeps<Sweep::kMin>(map, r / 4.0f);
}

template <bool kMax>
void CLocalContrast::EdgeAwareEnvelope(CPlanarBitmap& map, float r) const {
  const int w = map.GetWidth(), h = map.GetHeight();
  float* d = map.GetData();
  const float* e = m_edges.GetData();
  const float base = 0.05f * r;
  constexpr Sweep S = kMax ? Sweep::kMax : Sweep::kMin;
  // The forward and the backward sweep of a line are interleaved, each
  // reading the values as the other left them; the rate at a step follows
  // the edge weight of the position being updated.
  auto line = [&](float* v, const float* wt, int n, std::ptrdiff_t stride) {
    for (int s = 1; s < n; ++s) {
      const std::ptrdiff_t a = std::ptrdiff_t(s) * stride, b = std::ptrdiff_t(n - 1 - s) * stride;
      Step<S>(v, a - stride, a, base * wt[a]);
      Step<S>(v, b + stride, b, base * wt[b]);
    }
  };
  for (int it = 0; it < 8; ++it) {
    for (int y = 0; y < h; ++y) line(d + size_t(y) * w, e + size_t(y) * w, w, 1);
    for (int x = 0; x < w; ++x) line(d + x, e + x, h, w);
  }
}

void CLocalContrast::MaxEnvelope(CPlanarBitmap& map, float r) const {
  if (map.IsEmpty()) return;
  if (m_edges.IsEmpty() || m_edges.GetWidth() != map.GetWidth() || m_edges.GetHeight() != map.GetHeight()) {
    MaxEnvelopeUniform(map, r);
    return;
  }
  EdgeAwareEnvelope<true>(map, r);
}

void CLocalContrast::MinEnvelope(CPlanarBitmap& map, float r) const {
  if (map.IsEmpty()) return;
  if (m_edges.IsEmpty() || m_edges.GetWidth() != map.GetWidth() || m_edges.GetHeight() != map.GetHeight()) {
    MinEnvelopeUniform(map, r);
    return;
  }
  EdgeAwareEnvelope<false>(map, r);
}

void CLocalContrast::EnsureIntensity() {
  if (m_intensity.IsEmpty()) m_intensity.Luminance(m_image);
}

// |F - B| of a forward and a backward plain sweep with rate 0.1 per row.
void CLocalContrast::RowEdges(CPlanarBitmap& out) const {
  const int w = m_intensity.GetWidth(), h = m_intensity.GetHeight();
  out.Create(w, h, 1);
  std::vector<float> f(w), b(w);
  const float k = 0.1f;
  for (int y = 0; y < h; ++y) {
    const float* v = m_intensity.GetData() + size_t(y) * w;
    f[0] = v[0];
    for (int x = 1; x < w; ++x) f[x] = (k * f[x - 1] + v[x]) / (k + 1.0f);
    b[w - 1] = v[w - 1];
    for (int x = w - 2; x >= 0; --x) b[x] = (k * b[x + 1] + v[x]) / (k + 1.0f);
    float* o = out.GetData() + size_t(y) * w;
    for (int x = 0; x < w; ++x) o[x] = std::fabs(f[x] - b[x]);
  }
}

void CLocalContrast::ColumnEdges(CPlanarBitmap& out) const {
  const int w = m_intensity.GetWidth(), h = m_intensity.GetHeight();
  out.Create(w, h, 1);
  std::vector<float> f(h), b(h);
  const float k = 0.1f;
  const float* d = m_intensity.GetData();
  for (int x = 0; x < w; ++x) {
    f[0] = d[x];
    for (int y = 1; y < h; ++y) f[y] = (k * f[y - 1] + d[size_t(y) * w + x]) / (k + 1.0f);
    b[h - 1] = d[size_t(h - 1) * w + x];
    for (int y = h - 2; y >= 0; --y) b[y] = (k * b[y + 1] + d[size_t(y) * w + x]) / (k + 1.0f);
    for (int y = 0; y < h; ++y) out.GetData()[size_t(y) * w + x] = std::fabs(f[y] - b[y]);
  }
}

void CLocalContrast::UpdateEdgeMap() {
  const float hr = m_fHaloRadius;
  if (!(hr > 0.0f)) return;
  if (!m_edges.IsEmpty() && !m_bEdgesChanged) return;
  m_bEdgesChanged = 0;
  EnsureIntensity();
  CPlanarBitmap rows, cols;
  RowEdges(rows);
  ColumnEdges(cols);
  m_edges.Create(m_intensity.GetWidth(), m_intensity.GetHeight(), 1);
  const int n = m_edges.GetCount();
  for (int i = 0; i < n; ++i) {
    float wgt = 1.0f - hr * (rows.GetData()[i] + cols.GetData()[i]);
    m_edges.GetData()[i] = std::clamp(wgt, 0.001f, 1.0f);
  }
}

void CLocalContrast::EnvelopesFromIntensity(float r) {
  EnsureIntensity();
  m_lower.CopyFrom(m_intensity);
  MinEnvelope(m_lower, r);
  m_upper.CopyFrom(m_intensity);
  MaxEnvelope(m_upper, r);
}

void CLocalContrast::EnvelopesFromChannels(float r) {
  const float s = m_fChannelSmoothing;
  m_chanMin.ExtractChannel(m_image, 0);
  m_chanMin.MinWithChannel(m_image, 1);
  m_chanMin.MinWithChannel(m_image, 2);
  if (s > 0.0f) Smooth(m_chanMin, s);
  m_lower.CopyFrom(m_chanMin);
  MinEnvelope(m_lower, r);
  m_chanMin.Free();
  m_chanMax.ExtractChannel(m_image, 0);
  m_chanMax.MaxWithChannel(m_image, 1);
  m_chanMax.MaxWithChannel(m_image, 2);
  if (s > 0.0f) Smooth(m_chanMax, s);
  m_upper.CopyFrom(m_chanMax);
  MaxEnvelope(m_upper, r);
  m_chanMax.Free();
}

// A range narrower than m = 1 - strength is widened to m, keeping its
// relative place inside [0, 1].
void CLocalContrast::WidenRange() {
  const float m = 1.0f - m_fStrength;
  const int n = m_lower.GetCount();
  float* lo = m_lower.GetData();
  float* up = m_upper.GetData();
  for (int i = 0; i < n; ++i) {
    const float d = up[i] - lo[i];
    if (d < m && 1.0f - d > 0.0f) {
      lo[i] = lo[i] - (m - d) * lo[i] / (1.0f - d);
      up[i] = lo[i] + m;
    }
  }
}

void CLocalContrast::Normalize() {
  const int n = m_lower.GetCount();
  float* px = m_image.GetData();
  for (int i = 0; i < n; ++i, px += 3) {
    const float lo = m_lower.GetData()[i];
    const float d = m_upper.GetData()[i] - lo;
    if (d > 0.000001f)
      for (int c = 0; c < 3; ++c) px[c] = (px[c] - lo) / d;
  }
}

void CLocalContrast::NormalizeWithRecovery() {
  EnsureIntensity();
  if (m_smoothed.IsEmpty() || m_bRecoveryChanged) {
    m_smoothed.CopyFrom(m_intensity);
    Smooth(m_smoothed, m_fRadius);
    m_bRecoveryChanged = 0;
  }
  // A shadow recovery beyond 0.5 would take the logarithm of a negative number.
  const double shadow = std::min<double>(m_fShadowRecovery, 0.5);
  const double highlight = m_fHighlightRecovery >= 0.5f ? 0.49 : m_fHighlightRecovery;
  const double eLow = m_dLnHalf / std::log(0.5 - shadow);
  const double eHigh = m_dLnHalf / std::log(0.5 + highlight);
  const int n = m_lower.GetCount();
  float* px = m_image.GetData();
  for (int i = 0; i < n; ++i, px += 3) {
    const float lo = m_lower.GetData()[i];
    const float d = m_upper.GetData()[i] - lo;
    float b;
    if (d > 0.000001f) {
      for (int c = 0; c < 3; ++c) px[c] = (px[c] - lo) / d;
      b = (m_smoothed.GetData()[i] - lo) / d;
    } else {
      b = m_smoothed.GetData()[i];
    }
    if (b > 0.0f && b < 1.0f) {
      double e = m_dLnHalf / std::log(static_cast<double>(b));
      e = std::clamp(e, std::min(eLow, eHigh), std::max(eLow, eHigh));
      for (int c = 0; c < 3; ++c)
        if (px[c] > 0.0f) px[c] = static_cast<float>(std::exp(e * std::log(static_cast<double>(px[c]))));
    }
  }
}

void CLocalContrast::Process() {
  if (m_image.IsEmpty()) return;
  UpdateEdgeMap();
  if (m_bEnvelopesChanged || m_lower.IsEmpty() || m_upper.IsEmpty()) {
    m_bEnvelopesChanged = 0;
    const float r = m_fRadius * 0.5f;
    if (m_nMode == 0)
      EnvelopesFromIntensity(r);
    else
      EnvelopesFromChannels(r);
    if (m_fStrength < 1.0f) WidenRange();
  }
  if (m_fShadowRecovery <= 0.0f && m_fHighlightRecovery <= 0.0f)
    Normalize();
  else
    NormalizeWithRecovery();
}

}  // namespace wyl::engine
