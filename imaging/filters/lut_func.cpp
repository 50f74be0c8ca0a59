// CLUTfunc: tone builders, appliers, histograms and 0..255-scale colour
// conversions.

#include "imaging/lut_func.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace wyl {

namespace {
std::atomic<void (*)()> g_waitBegin{nullptr};
std::atomic<void (*)()> g_waitEnd{nullptr};

// A curve value y in 0..1 to a table entry.
inline uint32_t Entry(double y) {
  const double v = y * 255 + 0.5;
  if (v < 0) return 0;
  if (v >= 255) return 255;
  return static_cast<uint32_t>(v);
}
inline uint32_t SplitEntry(double v) { return static_cast<uint32_t>(std::min(255.0, std::max(0.0, v)) + 0.5); }
inline uint8_t Low(uint32_t v) { return static_cast<uint8_t>(v & 0xFF); }
}  // namespace

void CLUTfunc::SetWaitCursorHooks(WaitCursorHooks hooks) {
  g_waitBegin.store(hooks.begin);
  g_waitEnd.store(hooks.end);
}

CLUTfunc::CLUTfunc(bool engineLevels)
    : m_pRed(new uint32_t[256]),
      m_pGreen(new uint32_t[256]),
      m_pBlue(new uint32_t[256]),
      m_pExtra(new uint32_t[256]()),
      m_bEngineLevels(engineLevels) {
  ResetIdentity();
}

CLUTfunc::~CLUTfunc() {
  delete[] m_pRed;
  delete[] m_pGreen;
  delete[] m_pBlue;
  delete[] m_pExtra;
}

void CLUTfunc::ResetIdentity() {
  for (uint32_t i = 0; i < 256; ++i) m_pRed[i] = m_pGreen[i] = m_pBlue[i] = i;
}

void CLUTfunc::ClearTables() {
  std::fill(m_pRed, m_pRed + 256, 0u);
  std::fill(m_pGreen, m_pGreen + 256, 0u);
  std::fill(m_pBlue, m_pBlue + 256, 0u);
  std::fill(m_pExtra, m_pExtra + 256, 0u);
}

void CLUTfunc::SetRedBytes(const uint8_t* bytes256) {
  if (bytes256) std::memcpy(m_pRed, bytes256, 256);
}

uint32_t CLUTfunc::MaxOf(const uint32_t* t) { return *std::max_element(t, t + 256); }

// ---------------------------------------------------------------------------
// Builders

void CLUTfunc::SetLevels(uint32_t* table, int inBlack, int inWhite, int outBlack, int outWhite, double gamma) {
  if (inBlack == 0 && inWhite == 255 && outBlack == 0 && outWhite == 255 && gamma == 1.0) return;
  for (int i = 0; i < 256; ++i) {
    double t = i - inBlack;
    if (inWhite != inBlack) t = t / (inWhite - inBlack);
    if (gamma != 0) t = t >= 0 ? std::pow(t, 1 / gamma) : -std::pow(-t, 1 / gamma);
    const double num = outBlack + (outWhite - outBlack) * t;
    table[i] = Entry(m_bEngineLevels ? num * 0.00392156862745098 : num / 255);
  }
}

void CLUTfunc::SetLevelsRed(int a, int b, int c, int d, double g) { SetLevels(m_pRed, a, b, c, d, g); }
void CLUTfunc::SetLevelsGreen(int a, int b, int c, int d, double g) { SetLevels(m_pGreen, a, b, c, d, g); }
void CLUTfunc::SetLevelsBlue(int a, int b, int c, int d, double g) { SetLevels(m_pBlue, a, b, c, d, g); }

void CLUTfunc::SetBrightnessContrast(int brightness, int contrast) {
  const float B = brightness / 255.0f, C = contrast / 127.0f;
  for (int i = 0; i < 256; ++i) {
    const float x = i / 255.0f;
    const float e = B < 0 ? x * (1 + B) : B * (1 - x) + x;
    float g;
    if (C < 0) g = 1 + C;
    else g = C > 0.9f ? 10.0f : 1 / (1 - C);
    float m = e > 0.5f ? 1 - e : e;
    m = std::max(0.0f, m);
    float r = static_cast<float>(0.5 * std::pow(2.0 * m, static_cast<double>(g)));
    if (e > 0.5f) r = 1 - r;
    m_pRed[i] = Entry(r);
  }
}

void CLUTfunc::SetGammaCurves(double red, double green, double blue) {
  const double g[3] = {red, green, blue};
  uint32_t* t[3] = {m_pRed, m_pGreen, m_pBlue};
  for (int k = 0; k < 3; ++k) {
    if (!(g[k] > 0)) continue;  // gammas must be positive
    for (int i = 0; i < 256; ++i) {
      const double x = i / 255.0;
      t[k][i] = Entry(g[k] > 1 ? 1 - std::pow(1 - x, g[k]) : std::pow(x, 1 / g[k]));
    }
  }
}

void CLUTfunc::BendTables(double amount) {
  if (amount == 0) return;
  uint32_t* tables[3] = {m_pRed, m_pGreen, m_pBlue};
  for (uint32_t* t : tables)
    for (int i = 0; i < 256; ++i) {
      const int v = static_cast<int>(std::min<uint32_t>(t[i], 255));
      double w, nv;
      if (amount > 0) {
        const int h = (255 - v) * (255 - v) / 255;
        const int c1 = 255 - h;
        if (amount <= 2) {
          w = std::clamp(amount / 2, 0.0, 1.0);
          nv = v * (1 - w) + c1 * w;
        } else {
          const int c2 = 255 - h * h / 255;
          w = std::clamp((amount - 2) / 2, 0.0, 1.0);
          nv = c1 * (1 - w) + c2 * w;
        }
      } else {
        const int c1 = v * v / 255;
        if (amount >= -2) {
          w = std::clamp(-amount / 2, 0.0, 1.0);
          nv = v * (1 - w) + c1 * w;
        } else {
          const int c2 = c1 * c1 / 255;
          w = std::clamp(-(amount + 2) / 2, 0.0, 1.0);
          nv = c1 * (1 - w) + c2 * w;
        }
      }
      t[i] = static_cast<uint32_t>(std::clamp(nv, 0.0, 255.0));
    }
}

void CLUTfunc::SetSplitTone(int shadowHue, int shadowAmount, int midHue, int midAmount, int highHue, int highAmount) {
  uint8_t S[3], S2[3], H[3], H2[3], M[3];
  HSVToRGB(shadowHue, 255, shadowAmount, S[0], S[1], S[2]);
  HSVToRGB(shadowHue + 180, 255, shadowAmount, S2[0], S2[1], S2[2]);
  HSVToRGB(highHue, highAmount, 255, H[0], H[1], H[2]);
  HSVToRGB(highHue + 180, highAmount, 255, H2[0], H2[1], H2[2]);
  HSVToRGB(midHue, midAmount, midAmount / 2 + 128, M[0], M[1], M[2]);
  uint32_t* tables[3] = {m_pRed, m_pGreen, m_pBlue};
  for (int k = 0; k < 3; ++k) {
    const int inLow = S2[k] / 2, inHigh = 255 + (H2[k] - 255) / 2;
    const int outLow = S[k] / 2, outHigh = 255 + (H[k] - 255) / 2;
    // A midtone component of 255 has ln(1) = 0 below the fraction: no gamma.
    const double gamma = M[k] >= 255 ? 1.0 : 1 + (std::log(0.5) / std::log(M[k] / 255.0) - 1) / 2;
    for (int i = 0; i < 256; ++i) {
      double v;
      if (inLow == inHigh) v = i > inLow ? outHigh : outLow;
      else if (outLow == outHigh) v = outLow;
      else {
        const double t = std::clamp(static_cast<double>(i - inLow) / (inHigh - inLow), 0.0, 1.0);
        v = outLow + std::pow(t, 1 / gamma) * (outHigh - outLow);
      }
      tables[k][i] = SplitEntry(v);
    }
  }
}

// ---------------------------------------------------------------------------
// Appliers

void CLUTfunc::ApplyRGB(uint8_t* buf, int width, int height) const {
  if (!buf || width <= 0 || height <= 0) return;
  const size_t n = static_cast<size_t>(width) * height;
  for (size_t i = 0; i < n; ++i, buf += 3) {
    buf[0] = Low(m_pRed[buf[0]]);
    buf[1] = Low(m_pGreen[buf[1]]);
    buf[2] = Low(m_pBlue[buf[2]]);
  }
}

void CLUTfunc::ApplyBGRA(uint8_t* buf, int width, int height) const {
  if (!buf || width <= 0 || height <= 0) return;
  const size_t n = static_cast<size_t>(width) * height;
  for (size_t i = 0; i < n; ++i, buf += 4) {
    buf[0] = Low(m_pBlue[buf[0]]);
    buf[1] = Low(m_pGreen[buf[1]]);
    buf[2] = Low(m_pRed[buf[2]]);
  }
}

void CLUTfunc::ApplyRGBA(uint8_t* buf, int width, int height) const {
  if (!buf || width <= 0 || height <= 0) return;
  const size_t n = static_cast<size_t>(width) * height;
  for (size_t i = 0; i < n; ++i, buf += 4) {
    buf[0] = Low(m_pRed[buf[0]]);
    buf[1] = Low(m_pGreen[buf[1]]);
    buf[2] = Low(m_pBlue[buf[2]]);
  }
}

void CLUTfunc::ApplyMasterRGB(uint8_t* buf, int width, int height) const {
  if (!buf || width <= 0 || height <= 0) return;
  const size_t n = static_cast<size_t>(width) * height;
  for (size_t i = 0; i < n; ++i, buf += 3)
    for (int k = 0; k < 3; ++k) buf[k] = Low(m_pRed[buf[k]]);
}

void CLUTfunc::ApplyMasterBGRA(uint8_t* buf, int width, int height) const {
  if (!buf || width <= 0 || height <= 0) return;
  const size_t n = static_cast<size_t>(width) * height;
  for (size_t i = 0; i < n; ++i, buf += 4)
    for (int k = 0; k < 3; ++k) buf[k] = Low(m_pRed[buf[k]]);
}

void CLUTfunc::ApplyBlueRGB(uint8_t* buf, int width, int height) const {
  if (!buf || width <= 0 || height <= 0) return;
  const size_t n = static_cast<size_t>(width) * height;
  for (size_t i = 0; i < n; ++i, buf += 3) buf[2] = Low(m_pBlue[buf[2]]);
}

// ---------------------------------------------------------------------------
// Histograms

void CLUTfunc::ComputeHistogram(const uint8_t* buf, int width, int height, int bytesPerPixel, int step) {
  ClearTables();
  if (!buf || width <= 0 || height <= 0 || bytesPerPixel < 3) return;
  step = std::max(step, 1);
  for (int y = 0; y < height; y += step)
    for (int x = 0; x < width; x += step) {
      const uint8_t* p = buf + (static_cast<size_t>(y) * width + x) * bytesPerPixel;
      ++m_pRed[p[2]];
      ++m_pGreen[p[1]];
      ++m_pBlue[p[0]];
      ++m_pExtra[std::max({p[0], p[1], p[2]})];
    }
}

void CLUTfunc::ComputeHistogramRGB(const uint8_t* buf, int width, int height) {
  ClearTables();
  if (!buf || width <= 0 || height <= 0) return;
  for (int y = 0; y < height; y += 4)
    for (int x = 0; x < width; x += 4) {
      const uint8_t* p = buf + (static_cast<size_t>(y) * width + x) * 3;
      ++m_pRed[p[0]];
      ++m_pGreen[p[1]];
      ++m_pBlue[p[2]];
      ++m_pExtra[std::max({p[0], p[1], p[2]})];
      ++m_pExtra[(p[0] + p[1] + p[2]) / 3];
    }
}

void CLUTfunc::ComputeHistogramBGRA(const uint8_t* buf, int width, int height) {
  ClearTables();
  if (!buf || width <= 0 || height <= 0) return;
  for (int y = 0; y < height; y += 4)
    for (int x = 0; x < width; x += 4) {
      const uint8_t* p = buf + (static_cast<size_t>(y) * width + x) * 4;
      ++m_pRed[p[2]];
      ++m_pGreen[p[1]];
      ++m_pBlue[p[0]];
      ++m_pExtra[std::max({p[0], p[1], p[2]})];
      ++m_pExtra[std::min(255, (p[0] + p[1] + p[2]) / 3)];
    }
}

void CLUTfunc::ComputeLuminanceHistogram(const uint8_t* buf, int width, int height, int bytesPerPixel) {
  std::fill(m_pRed, m_pRed + 256, 0u);
  if (!buf || width <= 0 || height <= 0 || bytesPerPixel < 3) return;
  const size_t n = static_cast<size_t>(width) * height;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* p = buf + i * bytesPerPixel;
    const int l = static_cast<int>(0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]);
    ++m_pRed[std::min(l, 255)];
  }
}

std::pair<int, int> CLUTfunc::FindBlackWhitePoints(const uint32_t* table, uint32_t divisor, uint32_t largest) {
  const uint32_t threshold = divisor ? largest / divisor : largest;
  int black = 0, white = 255;
  for (int i = 0; i < 256; ++i)
    if (table[i] > threshold) {
      black = i;
      break;
    }
  for (int i = 255; i >= 0; --i)
    if (table[i] > threshold) {
      white = i;
      break;
    }
  if (black == white) return {124, 132};
  return {black, white};
}

std::pair<int, int> CLUTfunc::AutoLevels(const uint8_t* buf, int width, int height, int bytesPerPixel) {
  if (auto b = g_waitBegin.load()) b();
  ComputeLuminanceHistogram(buf, width, height, bytesPerPixel);
  const auto r = FindBlackWhitePoints(m_pRed, 60, GetMaxRed());
  if (auto e = g_waitEnd.load()) e();
  return r;
}

// ---------------------------------------------------------------------------
// Direct pixel operations

void CLUTfunc::AdjustHueSaturation(uint8_t* buf, const uint8_t* mask, int width, int height, int bpp, int hue,
                                   int lightness, int saturation, bool adaptive, bool blueFirst) {
  if (!buf || width <= 0 || height <= 0 || bpp < 3) return;
  int hueT[256], litT[256], satT[256];
  const int Hs = hue * 255 / 360;
  const int Lc = std::clamp(lightness * 127 / 100, -255, 255);
  const int Sc = std::clamp(saturation * 255 / 100, -255, 255);
  for (int j = 0; j < 256; ++j) {
    int h = j + Hs;
    if (h < 0) h += 255;
    if (h > 255) h -= 255;
    hueT[j] = h;
    litT[j] = Lc >= 0 ? j + (255 - j) * Lc / 255 : (Lc + 255) * j / 255;
    satT[j] = std::clamp((Sc + 255) * j / 255, 0, 255);
  }
  const int adaptiveHue = (hue + 180) * 255 / 360;
  // The mask's byte 3 is its alpha: only four-byte pixels have one.
  const bool useMask = blueFirst && mask && bpp >= 4;
  const size_t n = static_cast<size_t>(width) * height;
  for (size_t i = 0; i < n; ++i) {
    uint8_t* p = buf + i * bpp;
    const int r = blueFirst ? p[2] : p[0], g = p[1], b = blueFirst ? p[0] : p[2];
    int hi, li, si;
    if (adaptive) {
      hi = std::clamp(adaptiveHue, 0, 255);
      li = (r + g + b) / 3;
      si = 128;
    } else {
      int h, l, s;
      RGBToHSL(r, g, b, h, l, s);
      hi = hueT[std::clamp(h, 0, 255)];
      li = l;
      si = s;
    }
    int R, G, B;
    HSLToRGB(hi, litT[std::clamp(li, 0, 255)], satT[std::clamp(si, 0, 255)], R, G, B);
    if (!blueFirst) {
      p[0] = static_cast<uint8_t>(R);
      p[1] = static_cast<uint8_t>(G);
      p[2] = static_cast<uint8_t>(B);
    } else if (useMask) {
      const int m = mask[i * bpp + 3];
      p[2] = static_cast<uint8_t>((m * R + (255 - m) * p[2]) >> 8);
      p[1] = static_cast<uint8_t>((m * G + (255 - m) * p[1]) >> 8);
      p[0] = static_cast<uint8_t>((m * B + (255 - m) * p[0]) >> 8);
    } else {
      p[2] = static_cast<uint8_t>(R);
      p[1] = static_cast<uint8_t>(G);
      p[0] = static_cast<uint8_t>(B);
    }
  }
}

void CLUTfunc::AdjustSaturation(uint8_t* buf, int width, int height, int amount, int bpp) {
  if (!buf || width <= 0 || height <= 0 || bpp < 3) return;
  const int d = 510 - 2 * amount;
  if (d == 0) return;
  const size_t n = static_cast<size_t>(width) * height;
  for (size_t i = 0; i < n; ++i) {
    uint8_t* p = buf + i * bpp;
    const int c[3] = {p[0], p[1], p[2]};
    for (int k = 0; k < 3; ++k) {
      const int others = c[(k + 1) % 3] + c[(k + 2) % 3];
      p[k] = static_cast<uint8_t>(std::clamp((510 * c[k] - amount * others) / d, 0, 255));
    }
  }
}

void CLUTfunc::Greyscale(uint8_t* buf, int width, int height) {
  if (!buf || width <= 0 || height <= 0) return;
  const size_t n = static_cast<size_t>(width) * height;
  for (size_t i = 0; i < n; ++i, buf += 3) {
    const int g = std::min(255, static_cast<int>(0.3 * buf[0] + 0.59 * buf[1] + 0.11 * buf[2] + 0.001));
    buf[0] = buf[1] = buf[2] = static_cast<uint8_t>(g);
  }
}

// ---------------------------------------------------------------------------
// Colour conversions

void CLUTfunc::HSVToRGB(int hue, int s, int v, uint8_t& r, uint8_t& g, uint8_t& b) {
  if (s == 0) {
    r = g = b = static_cast<uint8_t>(v);
    return;
  }
  hue %= 360;
  const int sector = hue / 60, f = hue % 60;
  const int p = (255 - s) * v / 255;
  const int q = (255 - f * s / 60) * v / 255;
  const int t = (255 - (60 - f) * s / 60) * v / 255;
  int R, G, B;
  switch (sector) {
    case 0: R = v; G = t; B = p; break;
    case 1: R = q; G = v; B = p; break;
    case 2: R = p; G = v; B = t; break;
    case 3: R = p; G = q; B = v; break;
    case 4: R = t; G = p; B = v; break;
    case 5: R = v; G = p; B = q; break;
    default: return;
  }
  r = static_cast<uint8_t>(R);
  g = static_cast<uint8_t>(G);
  b = static_cast<uint8_t>(B);
}

void CLUTfunc::RGBToHSL(int r, int g, int b, int& h, int& l, int& s) {
  const int mx = std::max({r, g, b}), mn = std::min({r, g, b});
  l = (mx + mn) / 2;
  if (mx == mn) {
    h = s = 0;
    return;
  }
  const double d = mx - mn;
  s = (mx + mn) / 2.0 < 128 ? static_cast<int>(d * 255 / (mx + mn)) : static_cast<int>(d * 255 / (511 - mx - mn));
  double hh;
  if (r == mx) hh = 42.5 * ((g - b) / d);
  else if (g == mx) hh = 42.5 * ((b - r) / d + 2);
  else hh = 42.5 * ((r - g) / d + 4);
  if (hh < 0) hh += 255;
  if (hh > 255) hh -= 255;
  h = static_cast<int>(hh);
}

int CLUTfunc::HueToChannel(double m1, double m2, double h) {
  if (h > 255) h -= 255;
  if (h < 0) h += 255;
  double v;
  if (h < 42.5) v = m1 + (m2 - m1) * h / 42.5;
  else if (h < 127.5) v = m2;
  else if (h < 170) v = m1 + (m2 - m1) * (170 - h) / 42.5;
  else v = m1;
  return static_cast<int>(std::clamp(255 * v, 0.0, 255.0));
}

void CLUTfunc::HSLToRGB(int h, int l, int s, int& r, int& g, int& b) {
  if (s == 0) {
    r = g = b = l;
    return;
  }
  const double L = l, S = s;
  const double m2 = l < 128 ? L * (255 + S) / 65025 : (L + S - L * S / 255) / 255;
  const double m1 = L / 127.5 - m2;
  r = HueToChannel(m1, m2, h + 85.0);
  g = HueToChannel(m1, m2, h);
  b = HueToChannel(m1, m2, h - 85.0);
}

Colorref CLUTfunc::HSVToColor(double h, double s, double v) {
  double r, g, b;
  if (s == 0) {
    r = g = b = v;
  } else {
    double e = 6 * h;
    if (e >= 6) e = 0;
    const int sector = static_cast<int>(e);
    const double f = e - sector, p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
    switch (sector) {
      case 0: r = v; g = t; b = p; break;
      case 1: r = q; g = v; b = p; break;
      case 2: r = p; g = v; b = t; break;
      case 3: r = p; g = q; b = v; break;
      case 4: r = t; g = p; b = v; break;
      default: r = v; g = p; b = q; break;
    }
  }
  return static_cast<Colorref>(static_cast<uint32_t>(255 * r) | static_cast<uint32_t>(255 * g) << 8 |
                               static_cast<uint32_t>(255 * b) << 16);
}

void CLUTfunc::ColorToHSV(Colorref c, double& h, double& s, double& v) {
  const double r = (c & 255) / 255.0, g = ((c >> 8) & 255) / 255.0, b = ((c >> 16) & 255) / 255.0;
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
  v = mx;
  s = mx == 0 ? 0 : d / mx;
  if (s == 0) {
    h = 0;
    return;
  }
  if (r == mx) h = (g - b) / d;
  else if (g == mx) h = (b - r) / d + 2;
  else h = (r - g) / d + 4;
  h /= 6;
  if (h < 0) h += 1;
  if (h > 1) h -= 1;
}

int CLUTfunc::Interpolate(int a, int b, int c, int d) {
  if (d == 0) return a;
  const float fd = static_cast<float>(d);
  return static_cast<int>((fd - c) / fd * b + c / fd * a);
}

}  // namespace wyl
