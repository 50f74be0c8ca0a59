// The wobbly-edge warp: noise tables, fractal noise, plane smoothing and the
// structure-guided displacement.
#include "painting/wobble_warp.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace wyl {

void SetWobbleStrength(int knob, WobbleWarpParams& p) {
  p.strength = std::clamp(knob, 0, 255) * 398 / 255 + 2;
}

void BuildGradientNoiseTable(GradientNoiseTable& t, uint32_t seed) {
  uint32_t s = seed ? seed : 0x92D68CA2u;
  auto step = [&s]() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  };
  for (int i = 0; i < 256; ++i) t.perm[i] = static_cast<uint8_t>(i);
  for (int i = 255; i >= 1; --i) {
    const uint32_t j = step() % static_cast<uint32_t>(i + 1);
    std::swap(t.perm[i], t.perm[j]);
  }
  for (int i = 0; i < 256; ++i) t.perm[256 + i] = t.perm[i];
  for (int i = 0; i < 256; ++i) {
    step();
    const float angle = static_cast<float>((s & 0xFFFFFFu) / 16777216.0) * 6.2831855f;
    t.gx[i] = std::cos(angle);
    t.gy[i] = std::sin(angle);
  }
}

float GradientNoise(const GradientNoiseTable& t, float px, float py) {
  const float Xf = std::floor(px), Yf = std::floor(py);
  const int X = static_cast<int>(Xf) & 255, Y = static_cast<int>(Yf) & 255;
  const float fx = px - Xf, fy = py - Yf;
  const int g00 = t.perm[t.perm[X] + Y], g10 = t.perm[t.perm[X + 1] + Y];
  const int g01 = t.perm[t.perm[X] + Y + 1], g11 = t.perm[t.perm[X + 1] + Y + 1];
  const float d00 = fx * t.gx[g00] + fy * t.gy[g00];
  const float d10 = (fx - 1) * t.gx[g10] + fy * t.gy[g10];
  const float d01 = fx * t.gx[g01] + (fy - 1) * t.gy[g01];
  const float d11 = (fx - 1) * t.gx[g11] + (fy - 1) * t.gy[g11];
  auto fade = [](float q) { return ((6 * q - 15) * q + 10) * q * q * q; };
  const float u = fade(fx), v = fade(fy);
  const float a = d00 + (d10 - d00) * u, b = d01 + (d11 - d01) * u;
  return a + (b - a) * v;
}

float FractalNoise(const GradientNoiseTable& t, float px, float py, int octaves) {
  float sum = 0, norm = 0, amp = 1, freq = 1;
  for (int k = 0; k < octaves; ++k) {
    sum += amp * GradientNoise(t, px * freq, py * freq);
    norm += amp;
    amp *= 0.5f;
    freq *= 2.0f;
  }
  return norm > 0 ? sum / norm : 0.0f;
}

namespace {
void SmoothLine(float* p, int n, size_t stride, int r, float* out) {
  double sum = 0;
  int lo = 0, hi = -1;
  for (int i = 0; i < n; ++i) {
    const int wl = std::max(i - r, 0), wh = std::min(i + r, n - 1);
    while (hi < wh) sum += p[static_cast<size_t>(++hi) * stride];
    while (lo < wl) sum -= p[static_cast<size_t>(lo++) * stride];
    out[i] = static_cast<float>(sum / (hi - lo + 1));
  }
  for (int i = 0; i < n; ++i) p[static_cast<size_t>(i) * stride] = out[i];
}
}  // namespace

void SmoothFloatPlane(float* plane, int w, int h, int r) {
  if (!plane || r <= 0 || w <= 2 || h <= 2) return;
  std::vector<float> tmp(static_cast<size_t>(std::max(w, h)));
  for (int pass = 0; pass < 2; ++pass) {
    for (int y = 0; y < h; ++y) SmoothLine(plane + static_cast<size_t>(y) * w, w, 1, r, tmp.data());
    for (int x = 0; x < w; ++x) SmoothLine(plane + x, h, static_cast<size_t>(w), r, tmp.data());
  }
}

void ApplyWobbleWarp(uint8_t* pic, int w, int h, int bpp, int off, const WobbleWarpParams& p,
                     const StopCheck& stop) {
  if (!pic || w <= 15 || h <= 15 || bpp <= 2 || p.strength <= 0 || off < 0 || off + 3 > bpp) return;
  const float A = static_cast<float>(p.strength) * std::max(w, h) / 1000.0f;
  if (A < 0.25f) return;
  const int octaves = std::clamp(p.octaves, 1, 5);
  const float q = std::clamp(p.isotropy / 100.0f, 0.0f, 1.0f);
  const float cw = std::clamp(p.coherenceWeight / 100.0f, 0.0f, 1.0f);
  const size_t n = static_cast<size_t>(w) * h;

  std::vector<float> luma(n);
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* px = pic + i * bpp + off;
    luma[i] = (77.0f * px[0] + 151.0f * px[1] + 28.0f * px[2]) / 256.0f;
  }
  const int G = std::clamp(p.gridSize, 64, 2048);
  int cols, rows;
  if (w >= h) {
    cols = G;
    rows = std::max(16, G * h / w);
  } else {
    rows = G;
    cols = std::max(16, G * w / h);
  }
  const int sx = std::max(1, w / cols), sy = std::max(1, h / rows);
  const size_t cells = static_cast<size_t>(cols) * rows;
  std::vector<float> txx(cells), txy(cells), tyy(cells);
  auto L = [&](int x, int y) { return luma[static_cast<size_t>(y) * w + x]; };
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < cols; ++i) {
      const int x = std::clamp(static_cast<int>(static_cast<float>(w) / cols * (i + 0.5f)), sx, w - 1 - sx);
      const int y = std::clamp(static_cast<int>(static_cast<float>(h) / rows * (j + 0.5f)), sy, h - 1 - sy);
      const float gx = (2 * L(x + sx, y) + L(x + sx, y - sy) + L(x + sx, y + sy)) -
                       (2 * L(x - sx, y) + L(x - sx, y - sy) + L(x - sx, y + sy));
      const float gy = (2 * L(x, y + sy) + L(x - sx, y + sy) + L(x + sx, y + sy)) -
                       (2 * L(x, y - sy) + L(x - sx, y - sy) + L(x + sx, y - sy));
      const size_t c = static_cast<size_t>(j) * cols + i;
      txx[c] = gx * gx;
      txy[c] = gx * gy;
      tyy[c] = gy * gy;
    }
  const int radius = std::clamp(std::clamp(p.smoothing, 2, 300) * cols / 1000, 1, std::max(1, cols / 3));
  SmoothFloatPlane(txx.data(), cols, rows, radius);
  SmoothFloatPlane(txy.data(), cols, rows, radius);
  SmoothFloatPlane(tyy.data(), cols, rows, radius);
  double mean = 0;
  for (size_t c = 0; c < cells; ++c) mean += txx[c] + tyy[c];
  const float eps = static_cast<float>(mean / cells * 0.25 + 0.000001);
  std::vector<float> fc(cells), fs(cells), fk(cells);
  for (size_t c = 0; c < cells; ++c) {
    const float d = txx[c] - tyy[c], e = 2 * txy[c], m = std::sqrt(d * d + e * e);
    fc[c] = d / (m + eps);
    fs[c] = e / (m + eps);
    fk[c] = std::clamp(m / (txx[c] + tyy[c] + eps), 0.0f, 1.0f);
  }

  const std::vector<uint8_t> copy(pic, pic + n * bpp);
  GradientNoiseTable t1, t2;
  BuildGradientNoiseTable(t1, static_cast<uint32_t>(p.seed));
  BuildGradientNoiseTable(t2, 12345u - static_cast<uint32_t>(p.seed) * 1640531535u);
  const float phi = 1.0f / static_cast<float>(std::max(8, std::max(w, h) * p.noiseScale / 1000));
  const float t = 1.0f - 2.0f * q;

  for (int y = 0; y < h; ++y) {
    if (StopRequested(stop)) {
      std::copy(copy.begin(), copy.end(), pic);
      return;
    }
    const float gyp = static_cast<float>(rows) * y / h - 0.5f;
    const float gyf = std::floor(gyp), fy = gyp - gyf;
    const int r0 = std::clamp(static_cast<int>(gyf), 0, rows - 1), r1 = std::clamp(static_cast<int>(gyf) + 1, 0, rows - 1);
    for (int x = 0; x < w; ++x) {
      const float gxp = static_cast<float>(cols) * x / w - 0.5f;
      const float gxf = std::floor(gxp), fx = gxp - gxf;
      const int c0 = std::clamp(static_cast<int>(gxf), 0, cols - 1), c1 = std::clamp(static_cast<int>(gxf) + 1, 0, cols - 1);
      auto bil = [&](const std::vector<float>& m) {
        const float a = m[static_cast<size_t>(r0) * cols + c0], b = m[static_cast<size_t>(r0) * cols + c1];
        const float c = m[static_cast<size_t>(r1) * cols + c0], d = m[static_cast<size_t>(r1) * cols + c1];
        return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
      };
      const float c2 = bil(fc), s2 = bil(fs), coh = bil(fk);
      const float nu = FractalNoise(t1, x * phi, y * phi, octaves);
      const float nv = FractalNoise(t2, x * phi, y * phi, octaves);
      const float C = c2 * t, B = s2 * t * 0.5f;
      const float a = (cw * coh + 1 - cw) * A;
      const float sxp = std::clamp(x - ((C + 1) * 0.5f * nu + B * nv) * a, 0.0f, float(w - 1));
      const float syp = std::clamp(y - ((1 - C) * 0.5f * nv + B * nu) * a, 0.0f, float(h - 1));
      const int x0 = static_cast<int>(sxp), x1 = std::min(x0 + 1, w - 1);
      const int y0 = static_cast<int>(syp), y1 = std::min(y0 + 1, h - 1);
      const float ax = sxp - x0, ay = syp - y0;
      uint8_t* dst = pic + (static_cast<size_t>(y) * w + x) * bpp + off;
      const uint8_t* p00 = copy.data() + (static_cast<size_t>(y0) * w + x0) * bpp + off;
      const uint8_t* p10 = copy.data() + (static_cast<size_t>(y0) * w + x1) * bpp + off;
      const uint8_t* p01 = copy.data() + (static_cast<size_t>(y1) * w + x0) * bpp + off;
      const uint8_t* p11 = copy.data() + (static_cast<size_t>(y1) * w + x1) * bpp + off;
      for (int k = 0; k < 3; ++k) {
        const float top = p00[k] + (p10[k] - p00[k]) * ax, bot = p01[k] + (p11[k] - p01[k]) * ax;
        dst[k] = static_cast<uint8_t>(std::clamp(static_cast<int>(top + (bot - top) * ay + 0.5f), 0, 255));
      }
    }
  }
}

}  // namespace wyl
