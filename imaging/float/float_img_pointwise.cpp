// CFloatImg: element-by-element arithmetic, mathematical functions,
// clamping, equalisation, channel sums, colour spaces, linear sampling, and
// the value statistics, thresholds and noise.

#include <algorithm>
#include <cmath>
#include <vector>

#include "imaging/float_img.h"
#include "platform/core/crt_rand.h"

namespace wyl {

namespace float_img {
double Modulo(double a, double b) { return a - b * std::floor(a / b); }

float SnapToMultiple(float x, float y, int direction) {
  if (y <= 0) return x;
  const double d = Modulo(x, y);
  if (d == 0) return x;
  const double backward = x - d, forward = backward + y;
  if (direction < 0) return static_cast<float>(backward);
  if (direction > 0) return static_cast<float>(forward);
  if (2 * d > y) return static_cast<float>(forward);
  if (2 * d == y && x >= 0) return static_cast<float>(forward);
  return static_cast<float>(backward);
}

double Hypot(double a, double b) {
  const double A = std::fabs(a), B = std::fabs(b);
  if (A > B) {
    const double r = B / A;
    return A * std::sqrt(1.0 + r * r);
  }
  if (B == 0) return 0.0;
  const double r = A / B;
  return B * std::sqrt(1.0 + r * r);
}
}  // namespace float_img

namespace {
inline double R() { return crt_rand() / 32767.0; }
}  // namespace

double GaussianRandom() {
  double x1, x2, w;
  do {
    x2 = 2 * R() - 1;
    x1 = 2 * R() - 1;
    w = x1 * x1 + x2 * x2;
  } while (w <= 0 || w >= 1);
  return x1 * std::sqrt(-2 * std::log(w) / w);
}

template <class F>
CFloatImg& CFloatImg::ForEach(F f) {
  float* p = m_pData;
  const size_t n = IsEmpty() ? 0 : Size();
  for (size_t i = 0; i < n; ++i) p[i] = f(p[i]);
  return *this;
}

// ---------------------------------------------------------------------------
// Arithmetic

CFloatImg& CFloatImg::AddScalar(float a) { return ForEach([a](float v) { return v + a; }); }
CFloatImg& CFloatImg::SubScalar(float a) { return ForEach([a](float v) { return v - a; }); }
CFloatImg& CFloatImg::MulScalar(float a) { return ForEach([a](float v) { return v * a; }); }
CFloatImg& CFloatImg::Increment() { return AddScalar(1.0f); }

namespace {
// The repeating operand: B's elements in index order, starting again at
// B's first element when B is shorter.
template <class Op>
void Repeating(CFloatImg& img, const CFloatImg& bIn, Op op) {
  if (img.IsEmpty() || bIn.IsEmpty()) return;
  CFloatImg copy;
  const CFloatImg* b = &bIn;
  if (img.IsOverlapped(bIn)) {
    copy = CFloatImg(bIn, false);
    b = &copy;
  }
  float* p = img.Data();
  const size_t n = img.Size(), m = b->Size();
  const float* q = b->Data();
  for (size_t i = 0, j = 0; i < n; ++i) {
    p[i] = op(p[i], q[j]);
    if (++j == m) j = 0;
  }
}
}  // namespace

CFloatImg& CFloatImg::AddImage(const CFloatImg& b) {
  Repeating(*this, b, [](float v, float w) { return v + w; });
  return *this;
}
CFloatImg& CFloatImg::MaxImage(const CFloatImg& b) {
  Repeating(*this, b, [](float v, float w) { return float_img::Max(v, w); });
  return *this;
}
CFloatImg& CFloatImg::MinImage(const CFloatImg& b) {
  Repeating(*this, b, [](float v, float w) { return float_img::Min(v, w); });
  return *this;
}
CFloatImg& CFloatImg::PowImage(const CFloatImg& b) {
  Repeating(*this, b, [](float v, float w) { return static_cast<float>(std::pow(static_cast<double>(v), static_cast<double>(w))); });
  return *this;
}
CFloatImg& CFloatImg::AddSameSize(const CFloatImg& b) {
  if (!IsEmpty() && !b.IsEmpty() && b.Size() == Size()) AddImage(b);
  return *this;
}
CFloatImg& CFloatImg::MulSameSize(const CFloatImg& b) {
  if (!IsEmpty() && !b.IsEmpty() && b.Size() == Size())
    Repeating(*this, b, [](float v, float w) { return v * w; });
  return *this;
}
CFloatImg CFloatImg::Sum(const CFloatImg& b) const {
  CFloatImg r(*this, false);
  r.AddImage(b);
  return r;
}

// ---------------------------------------------------------------------------
// Mathematical functions

CFloatImg& CFloatImg::Sqr() { return ForEach([](float v) { return v * v; }); }
CFloatImg& CFloatImg::Sqrt() { return ForEach([](float v) { return std::sqrt(v); }); }
CFloatImg& CFloatImg::Pow(double p) {
  if (p == 0) return Fill(1.0f);
  if (p == 0.5) return Sqrt();
  if (p == 1) return *this;
  if (p == 2) return ForEach([](float v) { return v * v; });
  if (p == 3) return ForEach([](float v) { return v * v * v; });
  if (p == 4) return ForEach([](float v) { return v * v * v * v; });
  return ForEach([p](float v) { return static_cast<float>(std::pow(static_cast<double>(v), p)); });
}
CFloatImg& CFloatImg::Exp() { return ForEach([](float v) { return std::exp(v); }); }
CFloatImg& CFloatImg::Log() { return ForEach([](float v) { return std::log(v); }); }
CFloatImg& CFloatImg::Log10() { return ForEach([](float v) { return std::log10(v); }); }
CFloatImg& CFloatImg::Sin() { return ForEach([](float v) { return std::sin(v); }); }
CFloatImg& CFloatImg::Cos() { return ForEach([](float v) { return std::cos(v); }); }
CFloatImg& CFloatImg::Abs() { return ForEach([](float v) { return std::fabs(v); }); }
CFloatImg& CFloatImg::OneMinus() { return ForEach([](float v) { return 1.0f - v; }); }
CFloatImg& CFloatImg::Invert255() { return ForEach([](float v) { return 255.0f - v; }); }
CFloatImg& CFloatImg::InvertMax() {
  if (IsEmpty()) return *this;
  const float M = *MaxElement();
  return ForEach([M](float v) { return M - v; });
}

// ---------------------------------------------------------------------------
// Extremes and clamping

float* CFloatImg::MaxElement() const {
  if (IsEmpty()) return nullptr;
  float dummy;
  return MinMax(dummy);
}
float* CFloatImg::MinElement() const {
  if (IsEmpty()) return nullptr;
  float dummy;
  return MaxMin(dummy);
}

CFloatImg& CFloatImg::Cut(float a, float b) {
  if (IsEmpty()) return *this;
  const float lo = std::min(a, b), hi = std::max(a, b);
  if (EngineBehaviour()) return ForEach([lo, hi](float v) { return !(v >= lo) ? lo : (v > hi ? hi : v); });
  return ForEach([lo, hi](float v) { return v < lo ? lo : (v > hi ? hi : v); });
}

CFloatImg& CFloatImg::CutPercent(float a, float b) {
  if (IsEmpty()) return *this;
  float m;
  const float M = *MinMax(m);
  return Cut((M - m) * a / 100 + m, (M - m) * b / 100 + m);
}

CFloatImg& CFloatImg::Equalize(unsigned levels, float lo, float hi) {
  if (IsEmpty() || levels == 0) return *this;
  if (lo == 0 && hi == 0) {
    float m;
    const float M = *MinMax(m);
    lo = m;
    hi = M;
  }
  if (!(hi > lo)) return *this;
  std::vector<float> hist(levels, 0.0f);
  const size_t n = Size();
  for (size_t i = 0; i < n; ++i) {
    const float v = m_pData[i];
    if (v >= lo && v <= hi)
      hist[v == hi ? levels - 1 : static_cast<unsigned>((v - lo) * levels / (hi - lo))] += 1;
  }
  for (unsigned k = 1; k < levels; ++k) hist[k] += hist[k - 1];
  const float nf = static_cast<float>(n);
  for (size_t i = 0; i < n; ++i) {
    const float v = m_pData[i];
    const float kf = std::trunc((v - lo) * (levels - 1) / (hi - lo));
    if (kf >= 0 && kf < levels) m_pData[i] = (hi - lo) * hist[static_cast<unsigned>(kf)] / nf + lo;
  }
  return *this;
}

// ---------------------------------------------------------------------------
// Channels

CFloatImg& CFloatImg::ChannelSum() {
  if (IsEmpty() || m_nSpectrum < 3) return *this;
  const size_t n = static_cast<size_t>(m_nWidth) * m_nHeight;
  float* p0 = PixelPtr(0, 0, 0, 0);
  float* p1 = PixelPtr(0, 0, 0, 1);
  float* p2 = PixelPtr(0, 0, 0, 2);
  for (size_t i = 0; i < n; ++i) p0[i] = p1[i] = p2[i] = p0[i] + p1[i] + p2[i];
  return *this;
}

CFloatImg& CFloatImg::ChannelAverage() {
  if (IsEmpty() || m_nSpectrum < 3) return *this;
  const size_t n = static_cast<size_t>(m_nWidth) * m_nHeight;
  float* p0 = PixelPtr(0, 0, 0, 0);
  float* p1 = PixelPtr(0, 0, 0, 1);
  float* p2 = PixelPtr(0, 0, 0, 2);
  for (size_t i = 0; i < n; ++i) p0[i] = p1[i] = p2[i] = (p0[i] + p1[i] + p2[i]) / 3;
  return *this;
}

CFloatImg& CFloatImg::PointwiseNorm() {
  if (IsEmpty() || m_nSpectrum < 3) return *this;
  return Sqr().ChannelSum().Sqrt();
}

// ---------------------------------------------------------------------------
// Colour spaces

namespace {
template <class F>
void PerPixel3(CFloatImg& img, F f) {
  if (img.IsEmpty() || img.Spectrum() != 3) return;
  const size_t n = static_cast<size_t>(img.Width()) * img.Height() * img.Depth();
  float* p0 = img.Data();
  float* p1 = p0 + n;
  float* p2 = p1 + n;
  for (size_t i = 0; i < n; ++i) f(p0[i], p1[i], p2[i]);
}
inline float Clamp01_255(float v) { return std::min(std::max(v, 0.0f), 255.0f); }

void RGBToHS(float r8, float g8, float b8, bool hsv, float& H, float& S, float& third) {
  const float R = Clamp01_255(r8) / 255, G = Clamp01_255(g8) / 255, B = Clamp01_255(b8) / 255;
  const float m = std::min(std::min(R, G), B), M = std::max(std::max(R, G), B);
  const float L = (m + M) / 2;
  third = hsv ? M : L;
  if (M == m) {
    H = S = 0;
    return;
  }
  float f;
  int i;
  if (R == m) {
    f = G - B;
    i = 3;
  } else if (G == m) {
    f = B - R;
    i = 5;
  } else {
    f = R - G;
    i = 1;
  }
  float h = i - f / (M - m);
  if (h >= 6) h -= 6;
  H = 60 * h;
  if (hsv) S = (M - m) / M;
  else S = 2 * L <= 1 ? (M - m) / (M + m) : (M - m) / (2 - M - m);
}
}  // namespace

CFloatImg& CFloatImg::RGBtoHSL() {
  PerPixel3(*this, [](float& a, float& b, float& c) {
    float H, S, L;
    RGBToHS(a, b, c, false, H, S, L);
    a = H;
    b = S;
    c = L;
  });
  return *this;
}

CFloatImg& CFloatImg::RGBtoHSV() {
  PerPixel3(*this, [](float& a, float& b, float& c) {
    float H, S, V;
    RGBToHS(a, b, c, true, H, S, V);
    a = H;
    b = S;
    c = V;
  });
  return *this;
}

CFloatImg& CFloatImg::HSLtoRGB() {
  PerPixel3(*this, [](float& a, float& b, float& c) {
    const float H = a, S = b, L = c;
    const float third = 1.0f / 3, twoThirds = 2.0f / 3;
    const float h = H / 360;
    const float q = 2 * L < 1 ? L * (1 + S) : L + S - L * S;
    const float p = 2 * L - q;
    float t[3] = {h + third, h, h - third};
    float out[3];
    for (int k = 0; k < 3; ++k) {
      if (t[k] < 0) t[k] += 1;
      else if (t[k] > 1) t[k] -= 1;
      float v;
      if (6 * t[k] < 1) v = p + (q - p) * 6 * t[k];
      else if (2 * t[k] < 1) v = q;
      else if (3 * t[k] < 2) v = p + (q - p) * 6 * (twoThirds - t[k]);
      else v = p;
      out[k] = std::min(std::max(255 * v, 0.0f), 255.0f);
    }
    a = out[0];
    b = out[1];
    c = out[2];
  });
  return *this;
}

CFloatImg& CFloatImg::HSVtoRGB() {
  PerPixel3(*this, [](float& a, float& b, float& c) {
    const float H = a, S = b, V = c;
    float R, G, B;
    if (H == 0 && S == 0) {
      R = G = B = V;
    } else {
      const float h = H / 60;
      const int i = static_cast<int>(std::floor(h));
      const float f = (i & 1) ? h - i : 1 - h + i;
      const float m = V * (1 - S), n = V * (1 - S * f);
      switch (i) {
        case 0: case 6: R = V; G = n; B = m; break;
        case 1: R = n; G = V; B = m; break;
        case 2: R = m; G = V; B = n; break;
        case 3: R = m; G = n; B = V; break;
        case 4: R = n; G = m; B = V; break;
        case 5: R = V; G = m; B = n; break;
        default: R = G = B = 0; break;
      }
    }
    a = Clamp01_255(255 * R);
    b = Clamp01_255(255 * G);
    c = Clamp01_255(255 * B);
  });
  return *this;
}

CFloatImg& CFloatImg::RGBtoYCbCr() {
  PerPixel3(*this, [](float& a, float& b, float& c) {
    const float R = a, G = b, B = c;
    a = Clamp01_255((66 * R + 129 * G + 25 * B + 128) / 256 + 16);
    b = Clamp01_255((-38 * R - 74 * G + 112 * B + 128) / 256 + 128);
    c = Clamp01_255((112 * R - 94 * G - 18 * B + 128) / 256 + 128);
  });
  return *this;
}

CFloatImg& CFloatImg::YCbCrtoRGB() {
  PerPixel3(*this, [](float& a, float& b, float& c) {
    const float Y = 298 * (a - 16), Cb = b - 128, Cr = c - 128;
    a = Clamp01_255((Y + 409 * Cr + 128) / 256);
    b = Clamp01_255((Y - 100 * Cb - 208 * Cr + 128) / 256);
    c = Clamp01_255((Y + 516 * Cb + 128) / 256);
  });
  return *this;
}

CFloatImg& CFloatImg::ToLuma() {
  RGBtoYCbCr();
  PerPixel3(*this, [](float& a, float& b, float& c) { b = c = a; });
  return *this;
}

// ---------------------------------------------------------------------------
// Linear sampling

namespace {
inline void Split(float f, unsigned dim, unsigned& i, unsigned& n, float& d) {
  f = f < 0 ? 0 : (f > dim - 1 ? static_cast<float>(dim - 1) : f);
  i = static_cast<unsigned>(f);
  d = f - i;
  n = d > 0 ? std::min(i + 1, dim - 1) : i;
}
}  // namespace

float CFloatImg::LinearAtXY(float fx, float fy, unsigned z, unsigned c) const {
  if (IsEmpty()) return 0.0f;
  unsigned x, nx, y, ny;
  float dx, dy;
  Split(fx, m_nWidth, x, nx, dx);
  Split(fy, m_nHeight, y, ny, dy);
  const float Icc = (*this)(x, y, z, c), Inc = (*this)(nx, y, z, c), Icn = (*this)(x, ny, z, c),
              Inn = (*this)(nx, ny, z, c);
  return Icc + dx * (Inc - Icc) + dy * (Icn - Icc) + dx * dy * (Icc + Inn - Icn - Inc);
}

float CFloatImg::LinearAtXYZ(float fx, float fy, float fz, unsigned c) const {
  if (IsEmpty()) return 0.0f;
  unsigned z, nz;
  float dz;
  Split(fz, m_nDepth, z, nz, dz);
  const float a = LinearAtXY(fx, fy, z, c), b = LinearAtXY(fx, fy, nz, c);
  return a + dz * (b - a);
}

float CFloatImg::LinearAtXYZC(float fx, float fy, float fz, float fc) const {
  if (IsEmpty()) return 0.0f;
  unsigned c, nc;
  float dc;
  Split(fc, m_nSpectrum, c, nc, dc);
  const float a = LinearAtXYZ(fx, fy, fz, c), b = LinearAtXYZ(fx, fy, fz, nc);
  return a + dc * (b - a);
}

// ---------------------------------------------------------------------------
// Statistics

float* CFloatImg::MinMax(float& minimum) const {
  float* res = m_pData;
  float mx = m_pData[0], mn = m_pData[0];
  for (size_t i = Size(); i-- > 0;) {
    const float v = m_pData[i];
    if (v > mx) {
      mx = v;
      res = m_pData + i;
    }
    if (v < mn) mn = v;
  }
  minimum = mn;
  return res;
}

float* CFloatImg::MaxMin(float& maximum) const {
  float* res = m_pData;
  float mx = m_pData[0], mn = m_pData[0];
  for (size_t i = Size(); i-- > 0;) {
    const float v = m_pData[i];
    if (v < mn) {
      mn = v;
      res = m_pData + i;
    }
    if (v > mx) mx = v;
  }
  maximum = mx;
  return res;
}

CFloatImg& CFloatImg::Normalize(float a, float b) {
  if (IsEmpty()) return *this;
  float m;
  const float M = *MinMax(m);
  if (m == M) return Fill(a);
  const float lo = std::min(a, b), hi = std::max(a, b);
  if (m == lo && M == hi) return *this;
  if (EngineBehaviour()) {
    const float inv = 1.0f / (M - m);
    return ForEach([=](float v) { return (v - m) * inv * (hi - lo) + lo; });
  }
  return ForEach([=](float v) { return (v - m) / (M - m) * (hi - lo) + lo; });
}

CFloatImg CFloatImg::GetHistogram(unsigned levels, float lo, float hi) const {
  CFloatImg res;
  if (IsEmpty() || levels == 0) {
    res.Clear();
    return res;
  }
  res.AssignFill(levels, 1, 1, 1, 0.0f);
  if (res.IsEmpty()) return res;
  if (lo >= hi && lo == 0) {
    float M;
    lo = *MaxMin(M);
    hi = M;
  }
  const size_t n = Size();
  if (hi > lo) {
    const float lv = static_cast<float>(levels);
    for (size_t i = 0; i < n; ++i) {
      const float v = m_pData[i];
      if (v >= lo && v <= hi) res.m_pData[v == hi ? levels - 1 : static_cast<unsigned>((v - lo) * lv / (hi - lo))] += 1;
    }
  } else {
    res.m_pData[0] = static_cast<float>(n);
  }
  return res;
}

CFloatImg& CFloatImg::Threshold(float t, bool soft, bool strict) {
  if (strict) {
    if (soft) return ForEach([t](float v) { return v > t ? v - t : (v < -t ? v + t : 0.0f); });
    return ForEach([t](float v) { return v > t ? 1.0f : 0.0f; });
  }
  if (soft) return ForEach([t](float v) { return v >= t ? v - t : (v <= -t ? v + t : 0.0f); });
  return ForEach([t](float v) { return v >= t ? 1.0f : 0.0f; });
}

CFloatImg& CFloatImg::MaskEqual(float x) { return ForEach([x](float v) { return v == x ? 1.0f : 0.0f; }); }
CFloatImg& CFloatImg::MaskNotEqual(float x) { return ForEach([x](float v) { return v != x ? 1.0f : 0.0f; }); }
CFloatImg& CFloatImg::MaskAtLeast(float x) { return ForEach([x](float v) { return v >= x ? 1.0f : 0.0f; }); }
CFloatImg& CFloatImg::MaskAtMost(float x) { return ForEach([x](float v) { return v <= x ? 1.0f : 0.0f; }); }

CFloatImg& CFloatImg::Noise(double sigmaD, unsigned type) {
  float sigma = static_cast<float>(sigmaD);
  if (IsEmpty() || (sigma == 0 && type != 3)) return *this;
  float m = 0, M = 0;
  if (sigma < 0 || type == 2) m = *MaxMin(M);
  if (sigma < 0) sigma = (M - m) * -sigma / 100;
  auto lim01 = [](float v) { return v < 0 ? 0.0f : (v > 1 ? 1.0f : v); };
  const size_t n = Size();
  float* p = m_pData;
  switch (type) {
    case 0:
      for (size_t i = n; i-- > 0;) p[i] = lim01(static_cast<float>(p[i] + sigma * GaussianRandom()));
      break;
    case 1:
      for (size_t i = n; i-- > 0;) p[i] = lim01(static_cast<float>(p[i] + sigma * (1 - 2 * R())));
      break;
    case 2: {
      if (m == M) {
        m = 0;
        M = 1;
      }
      const float pct = std::fabs(sigma);
      for (size_t i = n; i-- > 0;)
        if (100 * R() < pct) p[i] = R() < 0.5 ? M : m;
      break;
    }
    case 3:
      for (size_t i = n; i-- > 0;) {
        const double z = p[i];
        unsigned k;
        if (z <= 1e-10) {
          k = 0;
        } else if (z > 100) {
          const double v = std::trunc(z + std::sqrt(z) * GaussianRandom());
          k = v <= 0 ? 0u : (v >= 4294967295.0 ? 4294967295u : static_cast<unsigned>(v));
        } else {
          const double limit = std::exp(-z);
          double s = 1;
          unsigned cnt = 0;
          do {
            s *= R();
            ++cnt;
          } while (s >= limit);
          k = cnt - 1;
        }
        p[i] = static_cast<float>(k);
      }
      break;
    case 4: {
      const float sqrt2 = static_cast<float>(std::sqrt(2.0));
      for (size_t i = n; i-- > 0;) {
        const float h = p[i] / sqrt2;
        const float a = static_cast<float>(h + sigma * GaussianRandom());
        const float b = static_cast<float>(h + sigma * GaussianRandom());
        p[i] = lim01(std::sqrt(a * a + b * b));
      }
      break;
    }
    default:
      break;
  }
  return *this;
}

}  // namespace wyl
