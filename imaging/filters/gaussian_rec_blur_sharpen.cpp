// Unsharp masks over the recursive blurs, the 3 x 3 sharpen and alpha
// premultiplication of CGaussianRecBlur.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "imaging/gaussian_rec_blur.h"

namespace wyl {

namespace {

// The sharpening rule: keep o when |2 diff| < threshold, else o + diff*amount.
inline double Sharpened(double o, double b, double amount, int threshold, double weight) {
  double diff = o - b;
  if (std::fabs(2.0 * diff) < threshold) return o;
  return o + diff * amount * weight;
}

inline uint8_t Clamp8(double v) {
  return !(v > 0.0) ? 0 : (v >= 255.0 ? 255 : static_cast<uint8_t>(static_cast<int>(v)));
}
inline uint16_t Clamp16(double v) {
  return !(v > 0.0) ? 0 : (v >= 65535.0 ? 65535 : static_cast<uint16_t>(static_cast<int>(v)));
}

int64_t Samples(int width, int height, int step) {
  if (width <= 0 || height <= 0 || step <= 0) return 0;
  return static_cast<int64_t>(width) * height * step;
}

// Weight per whole degree of hue: piecewise linear through the fixed points;
// it falls from red to green, rises to blue, falls to 300 degrees and rises
// back to red.
std::array<uint8_t, 361> BuildHueWeights() {
  struct Pt {
    int deg, val;
  };
  static const Pt pts[] = {{0, 255},   {1, 255},   {30, 217},  {60, 180},  {90, 147},
                           {116, 128}, {125, 128}, {150, 149}, {180, 187}, {210, 226},
                           {238, 255}, {244, 255}, {270, 202}, {300, 128}, {303, 128},
                           {330, 174}, {360, 253}};
  std::array<uint8_t, 361> t{};
  for (size_t i = 0; i + 1 < std::size(pts); ++i) {
    const Pt a = pts[i], b = pts[i + 1];
    for (int dgr = a.deg; dgr <= b.deg; ++dgr) {
      double f = static_cast<double>(dgr - a.deg) / (b.deg - a.deg);
      t[dgr] = static_cast<uint8_t>(std::lround(a.val + (b.val - a.val) * f));
    }
  }
  return t;
}

template <class T, class Clamp>
void HueWeighted(T* buf, const T* orig, int64_t pixels, int step, double amount, int threshold,
                 double toByte, Clamp clamp) {
  const uint8_t* table = CGaussianRecBlur::HueWeightTable();
  for (int64_t i = 0; i < pixels; ++i) {
    T* px = buf + i * step;
    const T* o = orig + i * step;
    float hue, light, sat;
    CGaussianRecBlur::RgbToHsl(static_cast<float>(px[0] / toByte),
                               static_cast<float>(px[1] / toByte),
                               static_cast<float>(px[2] / toByte), hue, light, sat);
    int deg = std::clamp(static_cast<int>(hue), 0, 360);
    double weight = (table[deg] / 255.0) * (sat / 360.0);
    for (int c = 0; c < 3; ++c) px[c] = clamp(Sharpened(o[c], px[c], amount, threshold, weight));
  }
}

}  // namespace

const uint8_t* CGaussianRecBlur::HueWeightTable() {
  static const std::array<uint8_t, 361> table = BuildHueWeights();
  return table.data();
}

void CGaussianRecBlur::RgbToHsl(float R, float G, float B, float& hue, float& light,
                                float& sat) {
  const float mx = std::max({R, G, B});
  const float mn = std::min({R, G, B});
  light = ((mx + mn) * 360.0f + 255.0f) / 510.0f;
  if (mx == mn) {
    sat = 0.0f;
    hue = 240.0f;  // the hue used for grey
    return;
  }
  if (light <= 180.0f)
    sat = ((mx - mn) * 360.0f + (mx + mn) / 2.0f) / (mx + mn);
  else
    sat = ((mx - mn) * 360.0f + (510.0f - mx - mn) / 2.0f) / (510.0f - mx - mn);
  const float delta = mx - mn;
  const float Rd = ((mx - R) * 60.0f + delta / 2.0f) / delta;
  const float Gd = ((mx - G) * 60.0f + delta / 2.0f) / delta;
  const float Bd = ((mx - B) * 60.0f + delta / 2.0f) / delta;
  if (R == mx)
    hue = Bd - Gd;
  else if (G == mx)
    hue = 120.0f + Rd - Bd;
  else
    hue = 240.0f + Gd - Rd;
  if (hue < 0.0f) hue += 360.0f;
  if (hue > 360.0f) hue -= 360.0f;
}

void CGaussianRecBlur::UnsharpMask(uint8_t* buf, int width, int height, double d, double amount,
                                   int threshold, int step) {
  const int64_t n = Samples(width, height, step);
  if (!buf || n == 0 || step < 3) return;
  std::vector<uint8_t> orig(buf, buf + n);
  BlurColor8(buf, width, height, d, step);
  const int64_t pixels = n / step;
  for (int64_t i = 0; i < pixels; ++i) {
    uint8_t* px = buf + i * step;
    const uint8_t* o = orig.data() + i * step;
    for (int c = 0; c < 3; ++c) px[c] = Clamp8(Sharpened(o[c], px[c], amount, threshold, 1.0));
  }
}

void CGaussianRecBlur::UnsharpMaskDeriche(const uint8_t* src, uint8_t* dst, int width,
                                          int height, double radius, double amount,
                                          int threshold, int channels) {
  const int64_t n = Samples(width, height, channels);
  if (!src || !dst || src == dst || n == 0) return;
  std::memcpy(dst, src, static_cast<size_t>(n));
  BlurDeriche(dst, width, height, radius, radius, channels);
  const int64_t row = static_cast<int64_t>(width) * channels;
  for (int y = 0; y < height; ++y) {
    const uint8_t* o = src + y * row;
    uint8_t* b = dst + y * row;
    for (int64_t i = 0; i < row; ++i) b[i] = Clamp8(Sharpened(o[i], b[i], amount, threshold, 1.0));
  }
}

void CGaussianRecBlur::UnsharpMask16(uint16_t* buf, int width, int height, double d,
                                     double amount, int threshold, int step) {
  const int64_t n = Samples(width, height, step);
  if (!buf || n == 0 || step < 3) return;
  std::vector<uint16_t> orig(buf, buf + n);
  BlurColor16(buf, width, height, d, step);
  const int64_t pixels = n / step;
  for (int64_t i = 0; i < pixels; ++i) {
    uint16_t* px = buf + i * step;
    const uint16_t* o = orig.data() + i * step;
    for (int c = 0; c < 3; ++c) px[c] = Clamp16(Sharpened(o[c], px[c], amount, threshold, 1.0));
  }
}

void CGaussianRecBlur::UnsharpMaskFloat(float* buf, int width, int height, double d,
                                        double amount, double threshold, int step) {
  const int64_t n = Samples(width, height, step);
  if (!buf || n == 0 || step < 3) return;
  std::vector<float> orig(buf, buf + n);
  BlurFloat(buf, width, height, d, step);
  const int64_t pixels = n / step;
  for (int64_t i = 0; i < pixels; ++i) {
    float* px = buf + i * step;
    const float* o = orig.data() + i * step;
    for (int c = 0; c < 3; ++c) {
      double diff = static_cast<double>(o[c]) - px[c];
      px[c] = threshold > std::fabs(2.0 * diff) ? o[c] : static_cast<float>(o[c] + diff * amount);
    }
  }
}

void CGaussianRecBlur::UnsharpMaskHue8(uint8_t* buf, int width, int height, double d,
                                       double amount, int threshold, int step) {
  const int64_t n = Samples(width, height, step);
  if (!buf || n == 0 || step < 3) return;
  std::vector<uint8_t> orig(buf, buf + n);
  BlurColor8(buf, width, height, d, step);
  HueWeighted(buf, orig.data(), n / step, step, amount, threshold, 1.0, Clamp8);
}

void CGaussianRecBlur::UnsharpMaskHue16(uint16_t* buf, int width, int height, double d,
                                        double amount, int threshold, int step) {
  const int64_t n = Samples(width, height, step);
  if (!buf || n == 0 || step < 3) return;
  std::vector<uint16_t> orig(buf, buf + n);
  BlurColor16(buf, width, height, d, step);
  HueWeighted(buf, orig.data(), n / step, step, amount, threshold, 256.0, Clamp16);
}

// ---------------------------------------------------------------------------
// 3 x 3 sharpen: v = (T1[c] - sum of T2 over the eight neighbours + 4) >> 3,
// which is c + k (c - mean of the neighbours) with k = p / (100 - p).

namespace {

template <int C, int Copy>
void SharpenRow(const int* T1, int width, const uint8_t* src, uint8_t* out, const int* above,
                const int* at, const int* below) {
  constexpr int S = C + Copy;  // bytes a pixel
  std::memcpy(out, src, S);
  std::memcpy(out + (width - 1) * S, src + (width - 1) * S, S);
  for (int x = 1; x < width - 1; ++x) {
    for (int c = 0; c < C; ++c) {
      const int l = (x - 1) * S + c, m = x * S + c, r = (x + 1) * S + c;
      int nb = above[l] + above[m] + above[r] + at[l] + at[r] + below[l] + below[m] + below[r];
      int v = (T1[src[m]] - nb + 4) >> 3;
      out[m] = static_cast<uint8_t>(std::clamp(v, 0, 255));
    }
    if (Copy) out[x * S + C] = src[x * S + C];
  }
}

}  // namespace

void CGaussianRecBlur::SharpenRow1(const int* T1, int width, const uint8_t* src, uint8_t* out,
                                   const int* above, const int* at, const int* below) {
  SharpenRow<1, 0>(T1, width, src, out, above, at, below);
}
void CGaussianRecBlur::SharpenRow3(const int* T1, int width, const uint8_t* src, uint8_t* out,
                                   const int* above, const int* at, const int* below) {
  SharpenRow<3, 0>(T1, width, src, out, above, at, below);
}
void CGaussianRecBlur::SharpenRow4(const int* T1, int width, const uint8_t* src, uint8_t* out,
                                   const int* above, const int* at, const int* below) {
  SharpenRow<3, 1>(T1, width, src, out, above, at, below);
}

void CGaussianRecBlur::Sharpen3x3(uint8_t* img, int width, int height, int channels, int p) {
  // The row walk needs a row above and below and a pixel on each side.
  if (!img || width < 3 || height < 3) return;
  if (channels != 1 && channels != 3 && channels != 4) return;
  int T1[256], T2[256];
  const unsigned D = static_cast<unsigned>(std::max(1, 100 - p));
  for (int i = 0; i < 256; ++i) {
    T1[i] = static_cast<int>((800u * static_cast<unsigned>(i)) / D);
    T2[i] = (T1[i] - 8 * i + 4) >> 3;
  }
  const int64_t row = static_cast<int64_t>(width) * channels;
  std::vector<uint8_t> out(static_cast<size_t>(row * height));
  // T2 of the rows above, at and below the current one.
  std::vector<int> ring[3];
  auto t2row = [&](int y, std::vector<int>& dst) {
    dst.resize(static_cast<size_t>(row));
    const uint8_t* s = img + y * row;
    for (int64_t i = 0; i < row; ++i) dst[i] = T2[s[i]];
  };
  t2row(0, ring[0]);
  t2row(1, ring[1]);
  std::memcpy(out.data(), img, static_cast<size_t>(row));
  for (int y = 1; y < height - 1; ++y) {
    t2row(y + 1, ring[2]);
    const uint8_t* src = img + y * row;
    uint8_t* o = out.data() + y * row;
    if (channels == 1)
      SharpenRow1(T1, width, src, o, ring[0].data(), ring[1].data(), ring[2].data());
    else if (channels == 3)
      SharpenRow3(T1, width, src, o, ring[0].data(), ring[1].data(), ring[2].data());
    else
      SharpenRow4(T1, width, src, o, ring[0].data(), ring[1].data(), ring[2].data());
    std::swap(ring[0], ring[1]);
    std::swap(ring[1], ring[2]);
  }
  std::memcpy(out.data() + (height - 1) * row, img + (height - 1) * row, static_cast<size_t>(row));
  std::memcpy(img, out.data(), out.size());
}

void CGaussianRecBlur::PremultiplyAlpha(uint8_t* px, int64_t count, int bpp) {
  if (!px || bpp < 2) return;
  for (int64_t i = 0; i < count; ++i) {
    uint8_t* p = px + i * bpp;
    const double x = p[bpp - 1] * 0.00392156862745098;
    for (int c = 0; c < bpp - 1; ++c) p[c] = static_cast<uint8_t>(static_cast<int>(p[c] * x + 0.5));
  }
}

void CGaussianRecBlur::UnpremultiplyAlpha(uint8_t* px, int64_t count, int bpp) {
  if (!px || bpp < 2) return;
  for (int64_t i = 0; i < count; ++i) {
    uint8_t* p = px + i * bpp;
    const int a = p[bpp - 1];
    if (a == 0 || a == 255) continue;
    const double x = 255.0 / a;
    for (int c = 0; c < bpp - 1; ++c)
      p[c] = static_cast<uint8_t>(std::min(255, static_cast<int>(p[c] * x + 0.5)));
  }
}

}  // namespace wyl
