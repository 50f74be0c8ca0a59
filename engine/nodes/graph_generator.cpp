// Pattern and noise generator nodes: the Generator's test bars, spectrum,
// checkerboards, channel copies, fills and vectorscope bars; the gradients;
// coloured noise; fractal noise; the two turbulences; Neural Pattern and
// Pixel Disperse.
#include "engine/nodes/graph_generator.h"

#include <algorithm>
#include <cmath>

#include "engine/algo/colored_noise.h"
#include "engine/nodes/graph_captions.h"
#include "engine/core/graph_painter.h"
#include "engine/nodes/graph_bodies.h"
#include "engine/nodes/node_types.h"
#include "platform/core/crt_rand.h"
#include "platform/core/parallel.h"

namespace wyl::engine {

namespace {

// Cells of `cell` pixels; the cell at memory row 0, column 0 takes colour b.
void Checker(CQuickBitmap& img, int cell, Colorref a, Colorref b) {
  const int w = img.GetWidth(), h = img.GetHeight();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = PixelAt(img, x, y);
      if (cell > 0) {
        const Colorref c = ((x / cell + y / cell) & 1) ? a : b;
        p[0] = static_cast<uint8_t>(c >> 16), p[1] = static_cast<uint8_t>(c >> 8), p[2] = static_cast<uint8_t>(c);
      }
      p[3] = 255;
    }
}

// Test bars (or, for the vectorscope, the nine bars at full height), in
// picture rows counted from the top.
void TestBars(CQuickBitmap& img, bool vectorscope) {
  const int W = img.GetWidth(), H = img.GetHeight();
  const int a = static_cast<int>(W * 0.1111111111111111), b = static_cast<int>(H * 0.5833),
            g = static_cast<int>(H * 0.1);
  static const Colorref kTop[9] = {RGB(102, 102, 102), RGB(192, 192, 192), RGB(192, 192, 0),
                                   RGB(0, 192, 192),   RGB(0, 192, 0),     RGB(192, 0, 192),
                                   RGB(192, 0, 0),     RGB(0, 0, 192),     RGB(102, 102, 102)};
  static const Colorref kScope[9] = {RGB(0, 0, 0),   RGB(192, 192, 192), RGB(192, 192, 0), RGB(0, 192, 192), RGB(0, 192, 0),
                                     RGB(192, 0, 192), RGB(192, 0, 0),   RGB(0, 0, 192),   RGB(0, 0, 0)};
  const float ramp = static_cast<float>(a > 0 ? 255.0 / (6.0 * a) : 0.0);
  for (int y = 0; y < H; ++y) {
    uint8_t* row = PixelAt(img, 0, H - 1 - y);
    for (int x = 0; x < W; ++x) {
      Colorref c = 0;
      if (a > 0 && x < 9 * a) {
        const int band = x / a;
        if (vectorscope || y < b) {
          c = (vectorscope ? kScope : kTop)[band];
        } else if (y < b + g) {
          c = band == 0 ? RGB(0, 255, 255) : band == 1 ? RGB(255, 255, 255) : band == 8 ? RGB(0, 0, 255) : RGB(192, 192, 192);
        } else if (y < b + 2 * g) {
          if (band == 0) {
            c = RGB(255, 255, 0);
          } else if (band == 8) {
            c = RGB(255, 0, 0);
          } else if (band >= 2) {
            const int v = static_cast<int>(std::min(255.0f, (x - 2 * a) * ramp));
            c = RGB(v, v, v);
          }
        } else {
          if (band == 0 || band == 8) {
            c = RGB(32, 32, 32);
          } else if (band == 2) {
            c = RGB(255, 255, 255);
          } else if (band >= 3) {
            const int d = x - 3 * a;
            bool white;
            if (d > 3 * a)
              white = d % 8 < 4;
            else if (d > 2 * a)
              white = d % 6 < 3;
            else if (d > a)
              white = d % 4 < 2;
            else
              white = d % 2 == 0;
            c = white ? RGB(255, 255, 255) : 0;
          }
        }
      }
      uint8_t* p = row + static_cast<size_t>(x) * 4;
      p[0] = static_cast<uint8_t>(c >> 16), p[1] = static_cast<uint8_t>(c >> 8), p[2] = static_cast<uint8_t>(c);
      p[3] = 255;
    }
  }
}

// Hue across, lightness up (0 at the bottom row, approaching 0.5 at the top).
void Spectrum(CQuickBitmap& img) {
  const int W = img.GetWidth(), H = img.GetHeight();
  for (int i = 0; i < H; ++i) {
    const double L = 0.5 * i / H;
    const double t2 = 2 * L, t1 = 2 * L - t2;
    auto f = [&](double c) {
      if (c > 360) c -= 360;
      if (c < 0) c += 360;
      if (c < 60) return t1 + (t2 - t1) * c / 60;
      if (c < 180) return t2;
      if (c < 240) return t1 + (t2 - t1) * (240 - c) / 60;
      return t1;
    };
    for (int j = 0; j < W; ++j) {
      const double hue = 360.0 * j / W;
      uint8_t* p = PixelAt(img, j, i);
      p[2] = static_cast<uint8_t>(f(hue + 120) * 255);
      p[1] = static_cast<uint8_t>(f(hue) * 255);
      p[0] = static_cast<uint8_t>(f(hue - 120) * 255);
      p[3] = 255;
    }
  }
}

}  // namespace

void SampleClamped(const CQuickBitmap& src, double x, double y, uint8_t* out) {
  const int w = src.GetWidth(), h = src.GetHeight();
  const double fx0 = std::floor(x), fy0 = std::floor(y);
  const double fx = std::isfinite(x) ? x - fx0 : 0, fy = std::isfinite(y) ? y - fy0 : 0;
  // Far-off points read the nearest edge, points that are not a number the first.
  const int x0 = std::isnan(fx0) ? 0 : static_cast<int>(std::clamp(fx0, -1.0, static_cast<double>(w)));
  const int y0 = std::isnan(fy0) ? 0 : static_cast<int>(std::clamp(fy0, -1.0, static_cast<double>(h)));
  const int xa = std::clamp(x0, 0, w - 1), xb = std::clamp(x0 + 1, 0, w - 1);
  const int ya = std::clamp(y0, 0, h - 1), yb = std::clamp(y0 + 1, 0, h - 1);
  const uint8_t *p00 = PixelAt(src, xa, ya), *p10 = PixelAt(src, xb, ya), *p01 = PixelAt(src, xa, yb),
                *p11 = PixelAt(src, xb, yb);
  for (int c = 0; c < 3; ++c)
    out[c] = static_cast<uint8_t>(((1 - fx) * p01[c] + fx * p11[c]) * fy + ((1 - fx) * p00[c] + fx * p10[c]) * (1 - fy));
}

int CGraphGenerator::Apply(const CQuickBitmap& in) {
  const int w = in.GetWidth(), h = in.GetHeight();
  const int mode = static_cast<int>(GetParam(0));
  const Colorref color = GetParamColor(2);
  switch (mode) {
    case 1: Checker(m_Output, w / 15, 0x000000, 0xFFFFFF); break;
    case 2: Checker(m_Output, w / 15, RGB(100, 100, 100), RGB(156, 156, 156)); break;
    case 5: case 6: case 7: case 8: case 9:
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          uint8_t* p = PixelAt(m_Output, x, y);
          int v;
          if (mode <= 6) {
            v = static_cast<int>(0.7152 * p[1] + 0.2126 * p[2] + 0.0722 * p[0]);
            if (mode == 6) v = 255 - v;
          } else {
            v = p[9 - mode];
          }
          p[0] = p[1] = p[2] = static_cast<uint8_t>(v);
        }
      break;
    case 10: case 11:
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          uint8_t* p = PixelAt(m_Output, x, y);
          p[0] = static_cast<uint8_t>(color >> 16), p[1] = static_cast<uint8_t>(color >> 8);
          p[2] = static_cast<uint8_t>(color), p[3] = mode == 10 ? 255 : 0;
        }
      break;
    case 0: case 12: TestBars(m_Output, mode == 12); break;
    case 3: Spectrum(m_Output); break;
    default: break;  // 4 Input Image
  }
  return 1;
}

void StoreThumbnail(CQuickBitmap& icon, const CQuickBitmap& out) {
  const double ratio = static_cast<double>(out.GetWidth()) / out.GetHeight();
  int tw = static_cast<int>(ratio * 40), th = 40;
  if (tw > 64) tw = 64, th = static_cast<int>(64 / ratio);
  CEffectNode::ResizeInto(icon, out, std::max(tw, 1), std::max(th, 1));
}

int CGraphGradient::Apply(const CQuickBitmap& in) {
  const int W = in.GetWidth(), H = in.GetHeight();
  const int mode = static_cast<int>(GetParam(0));
  // The angle within its declared 0..180 (records can hold any value).
  double A = ParamReal(GetParam(1), 0, 180), d = GetParam(2);
  Colorref c1 = GetParamColor(3), c2 = GetParamColor(4);
  if (IsParamOn(5)) std::swap(c1, c2);
  if (d == 0.5) d = 0.4999;
  bool mirror = false;
  if (mode == 0 && A > 90) A = 180 - A, d = 1 - d, mirror = true;
  const double th = A * 3.141592653589793 * 0.005555555555555556;
  const double t = std::tan(th);
  const double e = A == 90 ? W : std::fabs(W * t + (t >= 0 ? H : -H)) / std::sqrt(t * t + 1);
  const double R = std::max(W, H) / 2.0, k = 1 / (1 - 2 * d), cx = W / 2.0, cy = H / 2.0;
  const double b1[3] = {double((c1 >> 16) & 255), double((c1 >> 8) & 255), double(c1 & 255)};
  const double b2[3] = {double((c2 >> 16) & 255), double((c2 >> 8) & 255), double(c2 & 255)};
  for (int i = 0; i < H; ++i)
    for (int j = 0; j < W; ++j) {
      double F;
      if (mode == 0) {
        const int jj = mirror ? W - 1 - j : j;
        const double s = std::trunc(jj * std::sin(th) + i * std::cos(th));
        F = e != 0 ? (s / e - d) * k : 0;
      } else if (mode == 1) {
        F = (std::sqrt((j - cx) * (j - cx) + (i - cy) * (i - cy)) / R - d) * k;
      } else if (mode == 2) {
        const double u = std::trunc(std::fabs((j - cx) * std::cos(th) - (i - cy) * std::sin(th)));
        const double v = std::trunc(std::fabs((j - cx) * std::sin(th) + (i - cy) * std::cos(th)));
        F = (std::max(u, v) / R - d) * k;
      } else {
        const double dx = j - cx, dy = i - cy;
        double phi;
        if (dx == 0) {
          phi = dy > 0 ? 270 : 90;
        } else {
          phi = std::atan(dy / dx) * 57.29577951308232;
          if (dx > 0) phi += 180;
          while (phi < 0) phi += 360;
        }
        phi += A;
        while (phi > 360) phi -= 360;
        if (phi > 180) phi = 360 - phi;
        F = (phi / 180 - d) * k;
      }
      uint8_t* p = PixelAt(m_Output, j, i);
      for (int c = 0; c < 3; ++c) p[c] = ClampByte(F * b2[c] + (1 - F) * b1[c]);
    }
  StoreThumbnail(m_Icon, m_Output);
  return 1;
}

int CGraphGradient2::Apply(const CQuickBitmap& in) {
  const int W = in.GetWidth(), H = in.GetHeight();
  const int mode = static_cast<int>(GetParam(0));
  const double cx = GetParam(1) * 0.01 + 0.5, cy = GetParam(2) * 0.01 + 0.5;
  const double th = mode == 2 ? 0 : GetParam(3) * 3.14159265358 / 180;
  double l = GetParam(4) * 0.01;
  if (mode == 0 && l < 0.001) l = 0.001;
  const double v = GetParam(5);
  const bool neg = IsParamOn(6);
  const double C = (1 - cy) * H, D = cx * W;
  const double Fx = std::cos(th) * l * W, Fy = -std::sin(th) * l * H;
  const double G = std::sqrt(Fx * Fx + Fy * Fy);
  if (G == 0) {
    for (int i = 0; i < H; ++i)
      for (int j = 0; j < W; ++j) PixelAt(m_Output, j, i)[3] = neg ? 255 : 0;
    StoreThumbnail(m_Icon, m_Output);
    return 1;
  }
  const double ux = Fx / G, uy = Fy / G;
  for (int i = 0; i < H; ++i)
    for (int j = 0; j < W; ++j) {
      double K;
      if (mode == 2) {
        const double a = std::trunc(i - C) / (static_cast<double>(H) / W * G), b = std::trunc(j - D) / G;
        K = std::sqrt(a * a + b * b);
      } else {
        K = ((i - C) * uy + (j - D) * ux) / G;
        if (mode == 1) K = std::fabs(K);
      }
      K = std::clamp(K, 0.0, 1.0);
      if (v > 0) K = K * K * (2 * v) + (1 - 2 * v) * K;
      if (v < 0) K = (1 - (1 - K) * (1 - K)) * (-2 * v) + (1 + 2 * v) * K;
      K = std::clamp(K, 0.0, 1.0);
      if (neg) K = 1 - K;
      PixelAt(m_Output, j, i)[3] = ClampByte((1 - K) * 255);
    }
  StoreThumbnail(m_Icon, m_Output);
  for (size_t q = 0; m_Icon.IsValid() && q < static_cast<size_t>(m_Icon.GetWidth()) * m_Icon.GetHeight(); ++q) {
    uint8_t* p = m_Icon.GetData() + q * 4;
    p[0] = p[1] = p[2] = p[3];
  }
  return 1;
}

int CGraphNoise::Apply(const CQuickBitmap& in) {
  const int w = in.GetWidth(), h = in.GetHeight();
  const int type = ParamInt(GetParam(0), 0, 4);
  const int code = type == 4 ? 0 : type + 2;
  const int size = ParamInt(GetParam(1), 1, 1000), colour = ParamInt(GetParam(2), 0, 0xFFFFFF);
  if (code != m_nKeyCode || size != m_nKeySize || colour != m_nKeyColour || m_Buffer.empty() || m_nBufW != w ||
      m_nBufH != h) {
    m_Buffer.assign(static_cast<size_t>(w) * h * 3, 0);
    m_nBufW = w, m_nBufH = h;
    GenerateColoredNoise(m_Buffer.data(), w, h, w * 3, static_cast<uint32_t>(colour), size, code);
    m_nKeyCode = code, m_nKeySize = size, m_nKeyColour = colour;
  }
  for (int y = 0; y < h; ++y) {
    const uint8_t* s = &m_Buffer[static_cast<size_t>(h - 1 - y) * w * 3];
    uint8_t* o = PixelAt(m_Output, 0, y);
    for (int x = 0; x < w; ++x, s += 3, o += 4) o[0] = s[2], o[1] = s[1], o[2] = s[0], o[3] = 255;
  }
  return 1;
}

void CGraphFractalNoise::ResetParams() {
  static const double kDefaults[7] = {0, 100, 100, 50, 50, 100, 200};
  for (int i = 0; i < 7; ++i) SetParam(i, kDefaults[i]);
}

int CGraphFractalNoise::OnParamChanged(int index, int) {
  if (index == 7) ResetParams();
  return 1;
}

int CGraphFractalNoise::Apply(const CQuickBitmap& in) {
  const int w = in.GetWidth(), h = in.GetHeight();
  const int mode = static_cast<int>(GetParam(0));
  const double s = std::max(1.5, GetParam(1) * m_dZoom);
  const double b = GetParam(2) / 100;
  const float g = std::max(0.01f, static_cast<float>(1 - GetParam(3) / 100));
  const float a = static_cast<float>(GetParam(4) / 100);
  const double H = 2 - GetParam(5) / 100;
  const float L = std::max(0.25f, static_cast<float>(GetParam(6) / 100));
  float weight[5];
  float f = 1;
  for (int i = 0; i < 5; ++i) {
    weight[i] = std::pow(f, static_cast<float>(-H));
    f *= L;
  }
  std::vector<float> values(static_cast<size_t>(w) * h);
  const CPerlinNoise& noise = m_Noise;
  wyl::parallel_for_chunks(0, h, [&](int64_t y0, int64_t y1) {
    for (int64_t yy = y0; yy < y1 && !StopRequested(); ++yy)
      for (int xx = 0; xx < w; ++xx) {
        const float X = static_cast<float>(xx / s), Y = static_cast<float>(yy / s);
        double v;
        if (mode == 3) {
          const double t = std::fabs(noise.Noise2(X, Y));
          const double c = t * L;
          const double s1 = std::fabs(std::sin(std::sin(8 * c + 7 * X + 3 * Y)));
          const float wv = std::fabs(std::sin(static_cast<float>(40 * c)));
          const double e = 0.15 * wv + 0.85;
          const double o = 0.5 * std::pow(static_cast<float>(s1), 0.3f);
          const float q = static_cast<float>(0.5 * (s1 + 1));
          const double P1 = std::pow(q, 0.6f) * (0.6 * wv + 0.3), P2 = std::pow(q, 0.6f) * (0.2 * wv + 0.8);
          v = std::max(P1, P2) * e * o + 2 * o * (0.5 * P1 + 0.35 * P2) + 2 * o * (0.25 * P1 + 0.35 * P2);
        } else {
          double x = X + 371.0, y = Y + 529.0, sum = 0;
          for (int i = 0; i < 4; ++i) {
            double n;
            if (mode == 0)
              n = noise.Noise2(x, y);
            else if (mode == 1)
              n = 1 - std::fabs(noise.Noise2(x, y));
            else
              n = noise.Noise2(x + 10 * noise.Noise2(x + 0.5, y), y + 10 * noise.Noise2(x, y + 0.5));
            sum += n * weight[i];
            x *= L, y *= L;
          }
          v = sum;
        }
        values[static_cast<size_t>(yy) * w + xx] = static_cast<float>(v);
      }
  }, 16);
  if (Stopped()) return 0;
  float lo = 0, hi = 0;
  for (float v : values) lo = std::min(lo, v), hi = std::max(hi, v);
  if (hi == lo) hi = lo + 0.1f;
  const float gk = 1 / g - 2, ak = 1 / a - 2;
  for (size_t i = 0; i < values.size(); ++i) {
    const float u = (values[i] - lo) / (hi - lo);
    const float k = (1 - 2 * u) * gk;
    float r;
    if (u < 0.5f) {
      if (k == -1) {
        r = 1;
      } else {
        r = u / (k + 1);
        if (r >= 1) r = 0;
      }
    } else {
      r = k == 1 ? 0 : (k - u) / (k - 1);
    }
    const float d = (1 - r) * ak + 1;
    if (d != 0 && !std::isnan(d)) r = r / d;
    uint8_t* p = m_Output.GetData() + i * 4;
    p[0] = p[1] = p[2] = ClampByte(r * b * 255);
  }
  return 1;
}

void CGraphTurbulence::ResetParams() {
  SetParam(0, 35.625);
  SetParam(1, 34.375);
  SetParam(2, 100);
}

int CGraphTurbulence::OnParamChanged(int index, int) {
  if (index == 4) ResetParams();
  return 1;
}

int CGraphTurbulence::Apply(const CQuickBitmap& in) {
  const int w = in.GetWidth(), h = in.GetHeight();
  double s = GetParam(0) * 2 * m_dZoom, A = GetParam(1) * m_dZoom, T = GetParam(2) * 0.02;
  if (IsParamOn(3)) s *= 0.1, A *= 0.1, T *= 0.1;
  if (s < 0.1 || T == 0) return 1;
  if (T != m_dTableT || A != m_dTableA) {
    for (int k = 0; k < 256; ++k) {
      const double angle = k * 6.283185307179586 * 0.00390625 * T;
      m_Dx[k] = -std::sin(angle) * A;
      m_Dy[k] = std::cos(angle) * A;
    }
    m_dTableT = T, m_dTableA = A;
  }
  wyl::parallel_for_chunks(0, h, [&](int64_t y0, int64_t y1) {
    for (int i = static_cast<int>(y0); i < y1; ++i)
      for (int j = 0; j < w; ++j) {
        const double n = m_Noise.Noise2(j / s, i / s);
        const int l = std::clamp(static_cast<int>((n + 1) * 127), 0, 255);
        SampleClamped(in, j + m_Dx[l], i + m_Dy[l], PixelAt(m_Output, j, i));
      }
  }, 16);
  return 1;
}

int CGraphTurbulence2::Apply(const CQuickBitmap& in) {
  const int w = in.GetWidth(), h = in.GetHeight();
  const float E = static_cast<float>(GetParam(0) * 10 * m_dZoom);
  if (E < 0.1f) return 1;
  const float rho = static_cast<float>(std::max(GetParam(4), 0.01));
  const double z = GetParam(2) * 0.01 * 10 + 1;
  const double phi = GetParam(3) * 3.141592653589793 / 180;
  const double G = (IsParamOn(5) ? 500 : 100) * GetParam(1) / 100 * m_dZoom;
  const float cs = static_cast<float>(std::cos(phi)), sn = static_cast<float>(std::sin(phi));
  wyl::parallel_for_chunks(0, h, [&](int64_t y0, int64_t y1) {
    for (int i = static_cast<int>(y0); i < y1; ++i)
      for (int j = 0; j < w; ++j) {
        const float Q = (-j * sn + i * cs) / (rho * E), R = (j * cs + i * sn) / E;
        double dx, dy;
        if (z == 1) {
          dx = m_Noise.Noise3(R + 0.5, Q, 1) * G;
          dy = m_Noise.Noise3(R, Q + 0.5, 1) * G;
        } else {
          dx = std::fabs(m_Noise.Noise3(R + 0.5, Q, z)) * G;
          dy = std::fabs(m_Noise.Noise3(R, Q + 0.5, z)) * G;
        }
        SampleClamped(in, j + dx, i + dy, PixelAt(m_Output, j, i));
      }
  }, 16);
  return 1;
}

int CGraphFur::Apply(const CQuickBitmap& in) {
  const int w = in.GetWidth(), h = in.GetHeight();
  const size_t n = static_cast<size_t>(w) * h;
  static const std::vector<int> kRings[7] = {{1, 1, 1, 0, -3}, {1, 1, 1, 0, -1, -2}, {1, 0, -1}, {1, 0, 0, -1},
                                             {1, -1, 1, -1},   {2},                  {1, 1, 1, 0, -1}};
  const std::vector<int>& rings = kRings[ParamInt(GetParam(2), 0, 6)];
  const int threshold = ParamInt(GetParam(0), 0, 255);
  const int iterations = ParamInt(GetParam(1), 1, 20);
  const int angles = ParamInt(GetParam(3), 1, 18);
  const bool dither = IsParamOn(4);
  std::vector<int32_t> A(n), B(n);
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* p = in.GetData() + i * 4;
    const int grey = (p[0] + p[1] + p[2]) / 3;
    const int cell = dither ? static_cast<int>(wyl::crt_rand() * (1.0 / 32767) * 255) <= grey : grey > threshold;
    A[i] = B[i] = cell;
  }
  for (int pass = 0; pass < iterations; ++pass) {
    if (Stopped()) return 0;
    for (size_t q = 0; q < rings.size(); ++q) {
      const int weight = rings[q];
      if (weight == 0) continue;
      const double radius = static_cast<double>(2 << q);
      for (int k = 0; k < angles; ++k) {
        const double angle = k * 2 * 3.141592653589793 / angles;
        const int dx = static_cast<int>(std::cos(angle) * radius), dy = static_cast<int>(std::sin(angle) * radius);
        const int ox = ((dx % w) + w) % w, oy = ((dy % h) + h) % h;
        wyl::parallel_for_chunks(0, h, [&](int64_t y0, int64_t y1) {
          for (int64_t y = y0; y < y1; ++y) {
            const int32_t* arow = &A[static_cast<size_t>((y + oy) % h) * w];
            int32_t* brow = &B[static_cast<size_t>(y) * w];
            // Columns x + ox up to the right edge, then wrapped to the left.
            const int split = w - ox;
            for (int x = 0; x < split; ++x) brow[x] += weight * (arow[x + ox] > 0);
            for (int x = split; x < w; ++x) brow[x] += weight * (arow[x - split] > 0);
          }
        }, 32);
      }
    }
    std::swap(A, B);
  }
  int32_t lo = B[0], hi = B[0];
  for (int32_t v : B) lo = std::min(lo, v), hi = std::max(hi, v);
  for (size_t i = 0; i < n; ++i) {
    uint8_t* p = m_Output.GetData() + i * 4;
    const float v = hi == lo ? 0.0f : static_cast<float>(B[i] - lo) / static_cast<float>(hi - lo) * 255;
    p[0] = p[1] = p[2] = ClampByte(v);
  }
  return 1;
}

int CGraphDiffuse::Apply(const CQuickBitmap& in) {
  const int w = in.GetWidth(), h = in.GetHeight();
  const float r = static_cast<float>(GetParam(0) * m_dZoom);
  if (r != m_fTableR) {
    for (int k = 0; k < 256; ++k) {
      const float angle = k * 6.28318529f * 0.00390625f;
      m_Sx[k] = std::sin(angle) * r;
      m_Sy[k] = std::cos(angle) * r;
    }
    m_fTableR = r;
  }
  // The draws follow pixel order on the running thread, as the scatter is meant to.
  for (int i = 0; i < h; ++i)
    for (int j = 0; j < w; ++j) {
      const int k = std::clamp(static_cast<int>(wyl::crt_rand() * (1.0f / 32767) * 255), 0, 255);
      const float t = wyl::crt_rand() * (1.0f / 32767);
      SampleClamped(in, t * m_Sx[k] + j, t * m_Sy[k] + i, PixelAt(m_Output, j, i));
    }
  return 1;
}

void CGraphFractalNoise::Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) {
  DrawCaptioned(*this, dc, ox, oy, selected, zoom, "Noise", "Fractal Noise");
}
void CGraphFur::Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) {
  DrawCaptioned(*this, dc, ox, oy, selected, zoom, "Neural", nullptr);
}
void CGraphDiffuse::Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) {
  DrawCaptioned(*this, dc, ox, oy, selected, zoom, "Diffuse", nullptr);
}

void CGraphGenerator::Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) {
  const int mode = static_cast<int>(GetParam(0));
  if (mode == 10) {
    m_crBody = GetParamColor(2);
    DrawStandard(dc, ox, oy, selected, zoom);
  } else {
    m_crBody = 0x1E2977;
    DrawWithIcon(dc, ox, oy, selected, zoom);
  }
  DrawLabelTag(dc, GetParamLabelItem(0, mode), ox, oy, GetPaletteColor(mode), 0x000000, zoom);
}

void CGraphGradient::Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) {
  if (!m_Icon.IsValid()) {
    DrawWithIcon(dc, ox, oy, selected, zoom);
    return;
  }
  DrawStandard(dc, ox, oy, selected, zoom);
  DrawThumbnailBelowCaption(*this, dc, ox, oy, zoom, m_Icon);
}

void CGraphGradient2::Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) {
  if (!m_Icon.IsValid() || m_nErrorStatus != 0) {
    DrawWithIcon(dc, ox, oy, selected, zoom);
    return;
  }
  DrawStandard(dc, ox, oy, selected, zoom);
  DrawThumbnailBelowCaption(*this, dc, ox, oy, zoom, m_Icon);
}

static const NodeParamDecl kGeneratorParams[] = {
    {"Test Bars|CheckBoard Black/White|CheckBoard Gray|Spectrum|Input Image|Desaturated Input Image|Desaturated Negative|Input Red Channel|Input Green Channel|Input Blue Channel|Solid Color|Transparent Image|Vectorscope Calibration", 0, 0, 12, kKindSelector, 0},
    {"Color", 0, 0, 0, kKindSection, 0},
    {"Set Color", 0, 0, 16777215, kKindColor, 0},
};
const NodeTypeInfo kGeneratorType = {
    .type_id = 3,
    .class_name = "CGraphGenerator",
    .display_name = "Generator",
    .keyword = "generator",
    .search_words = "",
    .category = 1,
    .inputs = 0,
    .outputs = 1,
    .flags = kNodeStoredMark,
    .width = 100,
    .height = 50,
    .body_color = 0x1E2977,
    .caption_color = 0x828282,
    .params = kGeneratorParams,
    .create = &MakeNode<CGraphGenerator>,
};

static const NodeParamDecl kGradientParams[] = {
    {"Linear|Radial|Square|Cone", 0, 0, 3, kKindSelector, 0},
    {"Angle", 0, 0, 180, kKindSlider, 0},
    {"Non-Linearity", 0, 0, 0.5, kKindSlider, 0},
    {"Color 1", 16777215, 0, 16777215, kKindColor, 9868167},
    {"Color 2", 0, 0, 16777215, kKindColor, 9868167},
    {"Swap Colors", 0, 0, 1, kKindOnOff, 0},
};
const NodeTypeInfo kGradientType = {
    .type_id = 111,
    .class_name = "CGraphGradient",
    .display_name = "Gradient",
    .keyword = "gradient",
    .search_words = "",
    .category = 1,
    .inputs = 0,
    .outputs = 1,
    .flags = kNodeStoredMark,
    .width = 70,
    .height = 70,
    .body_color = 0x101010,
    .caption_color = 0x828282,
    .params = kGradientParams,
    .create = &MakeNode<CGraphGradient>,
};

static const NodeParamDecl kGradient2Params[] = {
    {"Linear|Bi-Linear|Radial", 1, 0, 2, kKindSelector, 0},
    {"Center X", 0, -50, 50, kKindSlider, 0},
    {"Center Y", 0, -50, 50, kKindSlider, 0},
    {"Angle", 0, 0, 360, kKindSlider, 0},
    {"Gradient Length", 50, 0, 100, kKindSlider, 0},
    {"Non-Linearity", 0, -1, 1, kKindSlider, 0},
    {"Negative", 0, 0, 1, kKindOnOff, 0},
    {"You need to zoom to 1:1 to see the correct scale of the gradient.", 0, 0, 1, kKindNote, 0},
};
const NodeTypeInfo kGradient2Type = {
    .type_id = 112,
    .class_name = "CGraphGradient2",
    .display_name = "Gradient Mask",
    .keyword = "GradientA",
    .search_words = "",
    .category = 1,
    .inputs = 1,
    .outputs = 1,
    .flags = kNodeStoredMark,
    .width = 90,
    .height = 70,
    .body_color = 0x000000,
    .caption_color = 0x828282,
    .params = kGradient2Params,
    .create = &MakeNode<CGraphGradient2>,
};

static const NodeParamDecl kNoiseParams[] = {
    {"Gaussian|Negative Exponential|Rayleigh|Uniform|Perlin", 0, 0, 4, kKindSelector, 0},
    {"Size", 20, 1, 100, kKindSlider, 0},
    {"Base Color", 16777215, 0, 16777215, kKindColor, 9868167},
};
const NodeTypeInfo kNoiseType = {
    .type_id = 53,
    .class_name = "CGraphNoise",
    .display_name = "Noise",
    .keyword = "Noise",
    .search_words = "",
    .category = 1,
    .inputs = 0,
    .outputs = 1,
    .flags = kNodeStoredMark,
    .width = 60,
    .height = 50,
    .body_color = 0x483D38,
    .caption_color = 0x828282,
    .params = kNoiseParams,
    .create = &MakeNode<CGraphNoise>,
};

static const NodeParamDecl kFractalNoiseParams[] = {
    {"Perlin|Absolute Perlin|Perlin+Perlin|Marble", 1, 0, 3, kKindSelector, 0},
    {"Scale", 100, 1, 200, kKindSlider, 0},
    {"Brightness", 100, 1, 200, kKindSlider, 0},
    {"Contrast", 50, 0, 100, kKindSlider, 0},
    {"Gray", 50, 0, 100, kKindSlider, 0},
    {"Sharpness", 100, 0, 200, kKindSlider, 0},
    {"Fractal Variant", 200, 0, 400, kKindSlider, 0},
    {"Reset", 0, 0, 1, kKindButton, 0},
};
const NodeTypeInfo kFractalNoiseType = {
    .type_id = 82,
    .class_name = "CGraphFractalNoise",
    .display_name = "Noise (Fractal)",
    .keyword = "fractal",
    .search_words = "",
    .category = 1,
    .inputs = 0,
    .outputs = 1,
    .flags = 0,
    .width = 60,
    .height = 50,
    .body_color = 0x000000,
    .caption_color = 0x828282,
    .params = kFractalNoiseParams,
    .create = &MakeNode<CGraphFractalNoise>,
};

static const NodeParamDecl kTurbulenceParams[] = {
    {"Scale", 35.625, 0, 100, kKindSlider, 0},
    {"Displacement Amount", 34.375, 0, 100, kKindSlider, 0},
    {"Turbulence", 100, 0, 200, kKindSlider, 0},
    {"Micro Adjustments", 0, 0, 1, kKindOnOff, 0},
    {"Reset", 0, 0, 1, kKindButton, 0},
};
const NodeTypeInfo kTurbulenceType = {
    .type_id = 66,
    .class_name = "CGraphTurbulence",
    .display_name = "Turbulence",
    .keyword = "turbulence",
    .search_words = "",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = kNodeStoredMark,
    .width = 80,
    .height = 50,
    .body_color = 0x483D38,
    .caption_color = 0x828282,
    .params = kTurbulenceParams,
    .create = &MakeNode<CGraphTurbulence>,
};

static const NodeParamDecl kTurbulence2Params[] = {
    {"Scale", 17.5, 0, 100, kKindSlider, 0},
    {"Amount", 46.25, 0, 100, kKindSlider, 0},
    {"Turbulence Seed", 18.125, 0, 100, kKindSlider, 0},
    {"Angle", 0, 0, 180, kKindSlider, 0},
    {"Ripples W / H Ratio", 1, 0, 1, kKindSlider, 0},
    {"Large Distortion", 0, 0, 1, kKindOnOff, 0},
};
const NodeTypeInfo kTurbulence2Type = {
    .type_id = 89,
    .class_name = "CGraphTurbulence2",
    .display_name = "Turbulence 2",
    .keyword = "turb2",
    .search_words = "",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = 0,
    .width = 80,
    .height = 50,
    .body_color = 0x483D38,
    .caption_color = 0x828282,
    .params = kTurbulence2Params,
    .create = &MakeNode<CGraphTurbulence2>,
};

static const NodeParamDecl kFurParams[] = {
    {"Threshold", 128, 0, 255, kKindSlider, 1},
    {"Iterations", 4, 1, 20, kKindSlider, 1},
    {"Zebra Spots|Leopard Spots|Cellular|Wood Print|Ripple|Thinning|Dry Brush", 0, 0, 6, kKindDropDown, 0},
    {"Angle Iterations", 9, 1, 18, kKindSlider, 1},
    {"Random Dither", 0, 0, 1, kKindOnOff, -1},
    {"You need to zoom to 1:1 to see the correct scale of the process.", 0, 0, 1, kKindNote, 0},
};
const NodeTypeInfo kFurType = {
    .type_id = 116,
    .class_name = "CGraphFur",
    .display_name = "Neural Pattern",
    .keyword = "neural",
    .search_words = "",
    .category = 1,
    .inputs = 1,
    .outputs = 1,
    .flags = 0,
    .width = 70,
    .height = 50,
    .body_color = 0x483D38,
    .caption_color = 0x828282,
    .params = kFurParams,
    .create = &MakeNode<CGraphFur>,
};

static const NodeParamDecl kDiffuseParams[] = {
    {"Radius", 12.5, 0, 100, kKindSlider, 0},
};
const NodeTypeInfo kDiffuseType = {
    .type_id = 65,
    .class_name = "CGraphDiffuse",
    .display_name = "Pixel Disperse",
    .keyword = "diffuse",
    .search_words = "",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = kNodeStoredMark,
    .width = 60,
    .height = 50,
    .body_color = 0x005C9A,
    .caption_color = 0xFFFFFF,
    .params = kDiffuseParams,
    .create = &MakeNode<CGraphDiffuse>,
};

}  // namespace wyl::engine
