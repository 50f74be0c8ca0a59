// Builders of the stroke direction field from a photograph: gradient analysis
// (angle along the edge, strength = flatness) and the structure tensor (angle
// along the dominant orientation, strength = coherence).
#include <algorithm>
#include <cmath>
#include <vector>

#include "imaging/2pass_scale.h"
#include "imaging/gaussian_rec_blur.h"
#include "painting/brush_flow_field.h"

namespace wyl {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Sobel responses with neighbours outside replaced by the edge row/column.
template <class Get>
void Sobel(int32_t w, int32_t h, int32_t x, int32_t y, Get get, float& gx, float& gy) {
  const int32_t xl = std::max(0, x - 1), xr = std::min(w - 1, x + 1);
  const int32_t yu = std::max(0, y - 1), yd = std::min(h - 1, y + 1);
  const float a = get(xl, yu), b = get(x, yu), c = get(xr, yu);
  const float d = get(xl, y), f = get(xr, y);
  const float g = get(xl, yd), hh = get(x, yd), i = get(xr, yd);
  gx = (-a + c) + (-2 * d + 2 * f) + (-g + i);
  gy = (-a - 2 * b - c) + (g + 2 * hh + i);
}

std::vector<uint8_t> ResampleGrey(const uint8_t* grey, int32_t w, int32_t h, int32_t nw, int32_t nh) {
  std::vector<uint8_t> out(static_cast<size_t>(nw) * nh);
  C2PassScale<CBilinearFilter, CDataBYTE> scaler;
  scaler.Scale(grey, static_cast<unsigned>(w), static_cast<unsigned>(h), out.data(),
               static_cast<unsigned>(nw), static_cast<unsigned>(nh));
  return out;
}

}  // namespace

void FindMinMax(const float* values, int32_t w, int32_t h, float& mn, float& mx) {
  const size_t n = static_cast<size_t>(std::max(0, w)) * std::max(0, h);
  if (!values || n == 0) {
    mn = mx = 0;
    return;
  }
  mn = mx = values[0];
  for (size_t i = 1; i < n; ++i) {
    mn = std::min(mn, values[i]);
    mx = std::max(mx, values[i]);
  }
}

void NormalizeRange(float* values, int32_t w, int32_t h, float a, float b) {
  const float lo = std::min(a, b), hi = std::max(a, b);
  float mn, mx;
  FindMinMax(values, w, h, mn, mx);
  if (mx == mn) return;
  const size_t n = static_cast<size_t>(w) * h;
  for (size_t i = 0; i < n; ++i) values[i] = (values[i] - mx) / (mn - mx) * (hi - lo) + lo;
}

void CBrushFlowField::AnalyzeGradients(const uint8_t* buf, int32_t w, int32_t h, int32_t channels) {
  FreeSmoothedMaps();
  if (!buf || w <= 0 || h <= 0 || (channels != 1 && channels != 3)) {
    Clear();
    return;
  }
  const size_t n = static_cast<size_t>(w) * h;
  m_angles.assign(n, 0);
  m_strength.assign(n, 0);
  m_nWidth = w;
  m_nHeight = h;
  std::vector<float> value(n), mag(n);
  for (size_t p = 0; p < n; ++p) {
    const uint8_t* px = buf + p * channels;
    value[p] = channels == 1 ? px[0] / 255.0f : (px[0] / 255.0f + px[1] / 255.0f + px[2] / 255.0f) / 3;
  }
  auto get = [&](int32_t x, int32_t y) { return value[static_cast<size_t>(y) * w + x]; };
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      float gx, gy;
      Sobel(w, h, x, y, get, gx, gy);
      const size_t i = static_cast<size_t>(y) * w + x;
      mag[i] = std::sqrt(gx * gx + gy * gy);
      int A = m_nAngleOffset -
              static_cast<int>((std::atan2(-gy, gx) + kPi / 2) / (-kPi) * 180.0);
      for (int k = 0; k < 2 && A < 0; ++k) A += 360;
      A %= 360;
      int b = static_cast<int>(static_cast<float>(A) / 360.0f * 256.0f);
      m_angles[i] = static_cast<uint8_t>(b > 255 || b < 0 ? 0 : b);
    }
  NormalizeRange(mag.data(), w, h, 0, 1);
  for (size_t i = 0; i < n; ++i) m_strength[i] = static_cast<uint8_t>(static_cast<int>(mag[i] * 255));
}

void CBrushFlowField::ComputeFromImage(const uint8_t* grey, int32_t w, int32_t h, double regularization,
                                       int32_t size) {
  if (!grey || w <= 0 || h <= 0) return;
  const int32_t N = std::clamp(size, 50, kMaxCells);
  std::vector<uint8_t> buf = ResampleGrey(grey, w, h, N, N);
  if (regularization > 0) CGaussianRecBlur::BlurDeriche(buf.data(), N, N, regularization, regularization, 1);
  AnalyzeGradients(buf.data(), N, N, 1);
}

void CBrushFlowField::RecomputeStrength(const uint8_t* grey, int32_t w, int32_t h, double regularization) {
  if (m_nWidth == 0) return;
  CBrushFlowField tmp;
  tmp.ComputeFromImage(grey, w, h, regularization, m_nWidth);
  if (tmp.HasStrengthMap() && tmp.m_nWidth == m_nWidth && tmp.m_nHeight == m_nHeight)
    m_strength = tmp.m_strength;
}

void CBrushFlowField::ComputeStructureTensor(const uint8_t* grey, int32_t w, int32_t h,
                                             double regularization, int32_t size, int32_t radius) {
  if (!grey || w <= 0 || h <= 0) return;
  const int32_t e = std::clamp(size, 50, kMaxCells);
  int32_t W, H;
  if (w >= h) {
    W = e;
    H = std::max(50, static_cast<int32_t>(static_cast<double>(h) * e / w));
  } else {
    H = e;
    W = std::max(50, static_cast<int32_t>(static_cast<double>(e) * w / h));
  }
  const int32_t r = radius > 0 ? radius : std::max(2, e / 170);
  std::vector<uint8_t> buf = ResampleGrey(grey, w, h, W, H);
  if (regularization > 0) CGaussianRecBlur::BlurDeriche(buf.data(), W, H, regularization, regularization, 1);
  const size_t n = static_cast<size_t>(W) * H;
  std::vector<float> jxx(n), jxy(n), jyy(n);
  auto get = [&](int32_t x, int32_t y) { return static_cast<float>(buf[static_cast<size_t>(y) * W + x]); };
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x) {
      float gx, gy;
      Sobel(W, H, x, y, get, gx, gy);
      const size_t i = static_cast<size_t>(y) * W + x;
      jxx[i] = gx * gx;
      jxy[i] = gx * gy;
      jyy[i] = gy * gy;
    }
  for (int pass = 0; pass < 2; ++pass) {
    BoxPass2D(jxx.data(), W, H, r);
    BoxPass2D(jxy.data(), W, H, r);
    BoxPass2D(jyy.data(), W, H, r);
  }
  m_angles.assign(n, 0);
  m_strength.assign(n, 0);
  m_nWidth = W;
  m_nHeight = H;
  FreeSmoothedMaps();
  for (size_t i = 0; i < n; ++i) {
    const double v = 2.0 * jxy[i], d = static_cast<double>(jxx[i]) - jyy[i],
                 s = static_cast<double>(jxx[i]) + jyy[i];
    const double D = std::atan2(v, d);
    const double coh = s > 25 ? std::sqrt(v * v + d * d) / (s + 1e-9) : 0.0;
    int A = m_nAngleOffset - static_cast<int>((kPi / 2 - D / 2) / (-kPi) * 180.0);
    A = ((A % 360) + 360) % 360;
    const int b = static_cast<int>(A / 360.0 * 256.0);
    m_angles[i] = static_cast<uint8_t>(b > 255 ? 0 : b);
    m_strength[i] = static_cast<uint8_t>(std::min(255, static_cast<int>(coh * 255 + 0.5)));
  }
}

}  // namespace wyl
