#include "templates/brush_sweep.h"

#include <algorithm>
#include <cmath>

namespace wyl {

namespace {
constexpr float kPi = 3.14159265358979f;
}

int AnalyzeBrushAxis(const uint8_t* tile, int w, int h, float angle, int minSpan, CBrushAxisProfile& out) {
  const float c = std::cos(angle), s = std::sin(angle);
  const int R = int(std::sqrt(float(w) * float(w) + float(h) * float(h)) / 2.0f) + 2;
  const int N = 2 * R + 1;
  out.m_nProfileHalf = R;
  out.m_nProfileCount = N;
  out.m_nFirstInked = out.m_nLastInked = -1;
  out.m_fNaturalLength = 0;
  out.m_fFirstOffset = 0;
  out.m_fHalfWidth = 0;
  out.m_centerLine.assign(size_t(N), 0.0f);
  if (!tile || w <= 0 || h <= 0) return 0;
  std::vector<float> ink(size_t(N), 0.0f), moment(size_t(N), 0.0f);
  float crossMin = 1e9f, crossMax = -1e9f;
  const float cx = float(w) / 2.0f, cy = float(h) / 2.0f;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int v = tile[size_t(y) * size_t(w) + size_t(x)];
      if (v <= 8) continue;
      const float dx = float(x) - cx, dy = float(y) - cy;
      const float along = dx * c - dy * s;
      const float across = -(dx * s + dy * c);
      const int i = R + int(along + 0.5f);
      if (i < 0 || i >= N) continue;
      ink[size_t(i)] += float(v);
      moment[size_t(i)] += float(v) * across;
      crossMin = std::min(crossMin, across);
      crossMax = std::max(crossMax, across);
    }
  }
  int first = -1, last = -1;
  for (int i = 0; i < N; ++i) {
    if (ink[size_t(i)] > 510.0f) {
      if (first < 0) first = i;
      last = i;
    }
  }
  if (first < 0) return 0;
  out.m_nFirstInked = first;
  out.m_nLastInked = last;
  out.m_fNaturalLength = float(last - first + 1);
  out.m_fFirstOffset = float(first - R);
  if (last - first < std::max(minSpan, 0)) return 0;
  std::vector<float> line(size_t(N), 0.0f);
  for (int i = first; i <= last; ++i) line[size_t(i)] = ink[size_t(i)] > 0 ? moment[size_t(i)] / ink[size_t(i)] : 0.0f;
  for (int i = 0; i < first; ++i) line[size_t(i)] = line[size_t(first)];
  for (int i = last + 1; i < N; ++i) line[size_t(i)] = line[size_t(last)];
  out.m_centerLine = line;
  for (int i = 2; i <= N - 3; ++i) {
    out.m_centerLine[size_t(i)] =
        (line[size_t(i - 2)] + line[size_t(i - 1)] + line[size_t(i)] + line[size_t(i + 1)] + line[size_t(i + 2)]) / 5.0f;
  }
  float sum = 0;
  for (int i = first; i <= last; ++i) sum += out.m_centerLine[size_t(i)];
  const float mean = sum / out.m_fNaturalLength;
  out.m_fHalfWidth = std::max(mean - crossMin, crossMax - mean) + 2.0f;
  return 1;
}

void CBrushAxisProfile::SweepAlongPath(const uint8_t* tile, int tileW, int tileH, const SweepPoint* pts, int count,
                                       float spacing, float scale, float capFraction, float maxStretch, float angle,
                                       uint8_t* mask, int maskW, int maskH) const {
  int n = count;
  if (!tile || !pts || !mask || n < 2 || scale <= 0 || m_fNaturalLength <= 0 || m_centerLine.empty()) return;
  const float span = m_fNaturalLength;
  float u = float(n - 1) * spacing / (span * scale);
  if (u > maxStretch) {
    n = std::min(n, int(span * scale * maxStretch / spacing) + 1);
    u = maxStretch;
    if (n < 2) return;
  }
  // Arc-length table: path length -> axis position along the tile.
  const int P = int(float(n - 1) * spacing);
  std::vector<float> table(size_t(P) + 2, span);
  const float m = std::clamp(capFraction, 0.02f, 0.45f);
  const float A = 1.0f - 2.0f * m;
  const float k = (std::max(0.4f, u) - 1.0f) / std::max(A / 2.0f, 0.05f) + 1.0f;
  float acc = 0;
  size_t next = 0;
  for (float pos = 0; pos <= span && next < table.size(); pos += 0.5f) {
    const float C = pos / span;
    const float D = (C < m || C > 1.0f - m) ? 0.0f : (1.0f - std::cos((C - m) * 2.0f * kPi / A)) / 2.0f;
    acc += ((k - 1.0f) * D + 1.0f) * scale * 0.5f;
    while (next < table.size() && acc >= float(next)) table[next++] = pos;
  }
  // Normals.
  std::vector<SweepPoint> normal(static_cast<size_t>(n));
  for (int j = 0; j < n; ++j) {
    const SweepPoint& a = pts[std::min(j + 1, n - 1)];
    const SweepPoint& b = pts[std::max(j - 1, 0)];
    const float dx = a.x - b.x, dy = a.y - b.y;
    float len = std::sqrt(dx * dx + dy * dy);
    if (len < 1e-5f) len = 1.0f;
    normal[size_t(j)] = {-dy / len, dx / len};
  }
  const float H = m_fHalfWidth * scale;
  const float ca = std::cos(angle), sa = std::sin(angle);
  const int R = m_nProfileHalf, N = m_nProfileCount;
  struct V {
    float x, y, t, q;
  };
  auto triangle = [&](const V& v0, const V& v1, const V& v2) {
    const float area = (v2.y - v0.y) * (v1.x - v0.x) - (v1.y - v0.y) * (v2.x - v0.x);
    if (std::fabs(area) < 1e-6f) return;
    const float denom = (v1.y - v2.y) * (v0.x - v2.x) + (v2.x - v1.x) * (v0.y - v2.y);
    if (denom == 0.0f) return;
    const int x0 = std::max(int(std::min({v0.x, v1.x, v2.x})), 0);
    const int x1 = std::min(int(std::max({v0.x, v1.x, v2.x})) + 1, maskW - 1);
    const int y0 = std::max(int(std::min({v0.y, v1.y, v2.y})), 0);
    const int y1 = std::min(int(std::max({v0.y, v1.y, v2.y})) + 1, maskH - 1);
    for (int py = y0; py <= y1; ++py) {
      for (int px = x0; px <= x1; ++px) {
        const float sx = float(px) + 0.5f, sy = float(py) + 0.5f;
        const float w0 = ((v1.y - v2.y) * (sx - v2.x) + (v2.x - v1.x) * (sy - v2.y)) / denom;
        const float w1 = ((v2.y - v0.y) * (sx - v2.x) + (v0.x - v2.x) * (sy - v2.y)) / denom;
        const float w2 = 1.0f - w0 - w1;
        if (w0 < -0.001f || w1 < -0.001f || w2 < -0.001f) continue;
        const float t = w0 * v0.t + w1 * v1.t + w2 * v2.t;
        const float q = w0 * v0.q + w1 * v1.q + w2 * v2.q;
        const int U = std::clamp(int(t), 0, P + 1);
        const float along = m_fFirstOffset + table[size_t(U)];
        const int pi = std::clamp(int(along + 0.5f) + R, 0, N - 1);
        const float across = q / scale + m_centerLine[size_t(pi)];
        const float X = float(tileW) / 2.0f + along * ca - across * sa;
        const float Y = float(tileH) / 2.0f - along * sa - across * ca;
        const int rx = int(X + 0.5f), ry = int(Y + 0.5f);
        if (rx < 0 || ry < 0 || rx >= tileW || ry >= tileH) continue;
        const float fx = X - 0.5f, fy = Y - 0.5f;
        const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
        const float ax = fx - float(ix), ay = fy - float(iy);
        auto at = [&](int xx, int yy) {
          xx = std::clamp(xx, 0, tileW - 1);
          yy = std::clamp(yy, 0, tileH - 1);
          return float(tile[size_t(yy) * size_t(tileW) + size_t(xx)]);
        };
        const float top = at(ix, iy) * (1 - ax) + at(ix + 1, iy) * ax;
        const float bottom = at(ix, iy + 1) * (1 - ax) + at(ix + 1, iy + 1) * ax;
        const int value = std::clamp(int(top * (1 - ay) + bottom * ay + 0.5f), 0, 255);
        uint8_t& dst = mask[size_t(py) * size_t(maskW) + size_t(px)];
        if (value > dst) dst = uint8_t(value);
      }
    }
  };
  for (int j = 1; j < n; ++j) {
    const SweepPoint& a = pts[j - 1];
    const SweepPoint& b = pts[j];
    const SweepPoint& na = normal[size_t(j - 1)];
    const SweepPoint& nb = normal[size_t(j)];
    const float ta = float(j - 1) * spacing, tb = float(j) * spacing;
    const V c0{a.x + H * na.x, a.y + H * na.y, ta, H};
    const V c1{b.x + H * nb.x, b.y + H * nb.y, tb, H};
    const V c2{b.x - H * nb.x, b.y - H * nb.y, tb, -H};
    const V c3{a.x - H * na.x, a.y - H * na.y, ta, -H};
    triangle(c0, c1, c2);
    triangle(c0, c2, c3);
  }
}

std::vector<SweepPoint> BuildPreviewCurve(float length, float* step) {
  std::vector<SweepPoint> curve(kPreviewCurvePoints);
  const float st = length / 2048.0f;
  if (step) *step = st;
  for (int i = 1; i < kPreviewCurvePoints; ++i) {
    const float heading = 0.42f * std::sin((float(i) - 0.5f) * st * 2.0f * kPi / length);
    curve[size_t(i)] = {curve[size_t(i - 1)].x + std::cos(heading) * st, curve[size_t(i - 1)].y + std::sin(heading) * st};
  }
  return curve;
}

SweepPoint PointAtDistance(const std::vector<SweepPoint>& curve, float step, float distance) {
  const int count = int(curve.size());
  if (count == 0) return {};
  if (count == 1 || step <= 0) return curve[0];
  float t = distance / step;
  int k = int(t);
  if (k < 0) {
    k = 0;
    t = 0;
  } else if (k > count - 2) {
    k = count - 2;
    t = float(count - 1);
  }
  const SweepPoint& a = curve[size_t(k)];
  const SweepPoint& b = curve[size_t(k + 1)];
  const float f = t - float(k);
  return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
}

int DrawSweepPreview(const uint8_t* tile, int tileW, int tileH, float angle, const SweepPreviewSettings& settings,
                     uint8_t* rgb, int W, int H, uint32_t ink, uint32_t background, SweepPreviewStats* stats) {
  if (stats) *stats = {};
  if (!rgb || W < 8 || H < 8) return 1;
  const uint8_t bg[3] = {uint8_t(background >> 16), uint8_t(background >> 8), uint8_t(background)};
  const int inkc[3] = {int((ink >> 16) & 255), int((ink >> 8) & 255), int(ink & 255)};
  for (size_t i = 0; i < size_t(W) * size_t(H); ++i) {
    rgb[i * 3] = bg[0];
    rgb[i * 3 + 1] = bg[1];
    rgb[i * 3 + 2] = bg[2];
  }
  if (!tile || tileW < 4 || tileH < 4) return 1;
  CBrushAxisProfile prof;
  if (!AnalyzeBrushAxis(tile, tileW, tileH, angle, settings.minSpan, prof)) {
    if (prof.m_nFirstInked < 0) return 1;
    if (stats) {
      stats->naturalLength = prof.m_fNaturalLength;
      stats->inkedSpan = prof.m_nLastInked - prof.m_nFirstInked;
    }
    return 2;
  }
  float L = float(settings.maxLength) / 100.0f;
  if (L < 1.0f) L = 1.8f;
  const float cap = float(settings.capFraction) / 100.0f;
  const float g = float(settings.chainGap) / 100.0f;
  const int links = std::clamp(settings.chain + 1, 1, 3);
  const float l = L * 0.995f;
  const float T = std::max(0.2f, float(links - 1) * g + float(links) * l);
  float step = 0;
  const std::vector<SweepPoint> curve = BuildPreviewCurve(T, &step);
  const float span = prof.m_fNaturalLength;
  const float ratio = prof.m_fHalfWidth / span;
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (const SweepPoint& p : curve) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  minX -= ratio;
  minY -= ratio;
  maxX += ratio;
  maxY += ratio;
  const float bw = std::max(maxX - minX, 0.01f), bh = std::max(maxY - minY, 0.01f);
  const float scale = std::min(float(W - 12) / bw, float(H - 12) / bh);
  if (scale <= 0.01f) return 1;
  const float offX = (float(W - 12) - scale * bw) / 2.0f + 6.0f - scale * minX;
  const float offY = (float(H - 12) - scale * bh) / 2.0f + 6.0f - scale * minY;
  const float sigma = scale / span;
  const float sd = 2.0f / scale;
  std::vector<uint8_t> mask(size_t(W) * size_t(H));
  std::vector<SweepPoint> pts;
  int drawn = 0;
  for (int j = 0; j < links; ++j) {
    const float start = std::max(0.0f, float(j) * (l + g));
    const float end = std::min(T, float(j) * (l + g) + l);
    if (end - start < 2.0f * sd) continue;
    const int n = int((end - start) / sd) + 1;
    if (n < 2) continue;
    pts.resize(size_t(n));
    for (int k = 0; k < n; ++k) {
      const SweepPoint p = PointAtDistance(curve, step, start + float(k) * sd);
      pts[size_t(k)] = {p.x * scale + offX, p.y * scale + offY};
    }
    std::fill(mask.begin(), mask.end(), uint8_t(0));
    prof.SweepAlongPath(tile, tileW, tileH, pts.data(), n, 2.0f, sigma, cap, L, angle, mask.data(), W, H);
    for (size_t i = 0; i < mask.size(); ++i) {
      const int v = mask[i];
      if (v <= 0) continue;
      for (int ch = 0; ch < 3; ++ch) {
        const int b = rgb[i * 3 + size_t(ch)];
        rgb[i * 3 + size_t(ch)] = uint8_t(b + v * (inkc[ch] - b) / 255);
      }
    }
    ++drawn;
  }
  if (stats) {
    stats->naturalLength = prof.m_fNaturalLength;
    stats->halfWidth = prof.m_fHalfWidth;
    stats->inkedSpan = prof.m_nLastInked - prof.m_nFirstInked;
    stats->linksDrawn = drawn;
  }
  return 0;
}

}  // namespace wyl
