// Deriche's fourth-order recursive Gaussian (causal plus anticausal filter,
// each started from its steady state for the edge value) and the integer
// kernel that takes over for radii of at most 1, with the row and column
// copies both use.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "imaging/gaussian_rec_blur.h"
#include "platform/core/parallel.h"
#include "platform/core/safe_assert.h"

namespace wyl {

namespace {

bool ColumnCopyable(int channels) { return channels == 1 || channels == 3 || channels == 4; }

}  // namespace

// ---------------------------------------------------------------------------
// Line copies

void CGaussianRecBlur::GetRow(const uint8_t* img, int width, int height, int channels,
                              uint8_t* line, int x0, int y, int count) {
  if (!img || !line || count < 0 || x0 < 0 || channels < 1) return;
  if (static_cast<int64_t>(x0) + count > width || y < 0 || y >= height) return;
  std::memcpy(line, img + (static_cast<int64_t>(y) * width + x0) * channels,
              static_cast<size_t>(count) * channels);
}

void CGaussianRecBlur::SetRow(uint8_t* img, int width, int height, int channels,
                              const uint8_t* line, int x0, int y, int count) {
  if (!img || !line || count < 0 || x0 < 0 || channels < 1) return;
  if (static_cast<int64_t>(x0) + count > width || y < 0 || y >= height) return;
  std::memcpy(img + (static_cast<int64_t>(y) * width + x0) * channels, line,
              static_cast<size_t>(count) * channels);
}

void CGaussianRecBlur::GetColumn(const uint8_t* img, int width, int height, int channels,
                                 uint8_t* line, int x, int y0, int count) {
  if (!img || !line || count < 0 || !ColumnCopyable(channels)) return;
  if (x < 0 || x >= width || y0 < 0 || static_cast<int64_t>(y0) + count > height) return;
  const int64_t stride = static_cast<int64_t>(width) * channels;
  const uint8_t* s = img + static_cast<int64_t>(y0) * stride + static_cast<int64_t>(x) * channels;
  for (int i = 0; i < count; ++i, s += stride)
    for (int c = 0; c < channels; ++c) line[i * channels + c] = s[c];
}

void CGaussianRecBlur::SetColumn(uint8_t* img, int width, int height, int channels,
                                 const uint8_t* line, int x, int y0, int count) {
  if (!img || !line || count < 0 || !ColumnCopyable(channels)) return;
  if (x < 0 || x >= width || y0 < 0 || static_cast<int64_t>(y0) + count > height) return;
  const int64_t stride = static_cast<int64_t>(width) * channels;
  uint8_t* d = img + static_cast<int64_t>(y0) * stride + static_cast<int64_t>(x) * channels;
  for (int i = 0; i < count; ++i, d += stride)
    for (int c = 0; c < channels; ++c) d[c] = line[i * channels + c];
}

// ---------------------------------------------------------------------------
// Integer kernel

double CGaussianRecBlur::KernelSigma(double radius) {
  // The Gaussian falls to 1/255 of its peak at x = |r| + 1.
  double x = std::fabs(radius) + 1.0;
  return std::sqrt(-x * x / (2.0 * std::log(1.0 / 255.0)));
}

void CGaussianRecBlur::MakeKernel(double sigma, IntKernel& k) {
  FreeKernel(k);
  double a = (sigma + sigma) * sigma;
  int h = static_cast<int>(std::ceil(std::sqrt(-a * std::log(1.0 / 255.0))));
  if (h < 0) h = 0;
  k.h = h;
  k.w = new int[2 * h + 1];
  k.P = new int[2 * h + 2];
  k.w[h] = 255;
  for (int i = 1; i <= h; ++i) {
    int kk = i * i;
    int v = static_cast<int>(255.0 * std::exp(static_cast<double>(-kk) / a));
    k.w[h - i] = v;
    k.w[h + i] = v;
  }
  k.P[0] = 0;  // P[-h]
  for (int j = 0; j < 2 * h + 1; ++j) k.P[j + 1] = k.P[j] + k.w[j];
  k.D = k.P[2 * h + 1];
}

void CGaussianRecBlur::FreeKernel(IntKernel& k) {
  delete[] k.w;
  delete[] k.P;
  k.w = nullptr;
  k.P = nullptr;
  k.h = 0;
  k.D = 0;
}

void CGaussianRecBlur::ConvolveLine(const IntKernel& k, const int* padded, int n, uint8_t* out,
                                    int channels) {
  const int h = k.h;
  const int* w = k.w + h;  // w[-h..h]
  for (int i = 0; i < n; ++i) {
    const int* x = padded + i + h;  // x[0] is sample i
    int sum = k.D / 2 + w[0] * x[0];
    for (int t = 1; t <= h; ++t) sum += w[t] * (x[-t] + x[t]);
    int v = sum / k.D;
    out[static_cast<int64_t>(i) * channels] = static_cast<uint8_t>(std::min(v, 255));
  }
}

void CGaussianRecBlur::ConvolveLineRuns(const IntKernel& k, const int* padded, const int* runs,
                                        int n, uint8_t* out, int channels) {
  const int h = k.h;
  const int* P = k.P + h;  // P[-h..h+1]
  for (int i = 0; i < n; ++i) {
    int sum = 0;
    int s = -h;
    int pos = i;  // padded position of window offset -h
    while (s <= h) {
      int e = std::min(s + runs[pos], h + 1);
      sum += padded[pos] * (P[e] - P[s]);
      pos += e - s;
      s = e;
    }
    int v = (k.D / 2 + sum) / k.D;
    out[static_cast<int64_t>(i) * channels] = static_cast<uint8_t>(std::min(v, 255));
  }
}

namespace {

// Filters every channel of one line (n pixels in `in`) into `out`.
void KernelLine(const CGaussianRecBlur::IntKernel& k, const uint8_t* in, uint8_t* out, int n,
                int channels, std::vector<int>& padded, std::vector<int>& runs) {
  const int h = k.h;
  const int total = n + 2 * h;
  padded.resize(total);
  runs.resize(total);
  for (int c = 0; c < channels; ++c) {
    const int first = in[c];
    const int last = in[static_cast<int64_t>(n - 1) * channels + c];
    for (int i = 0; i < h; ++i) padded[i] = first;
    int equal = 0;
    for (int i = 0; i < n; ++i) {
      padded[h + i] = in[static_cast<int64_t>(i) * channels + c];
      if (i > 0 && padded[h + i] == padded[h + i - 1]) ++equal;
    }
    for (int i = 0; i < h; ++i) padded[h + n + i] = last;
    const int E = 1 + equal;
    if (E > (3 * n) / 4) {
      runs[total - 1] = 1;
      for (int i = total - 2; i >= 0; --i)
        runs[i] = padded[i] == padded[i + 1] ? runs[i + 1] + 1 : 1;
      CGaussianRecBlur::ConvolveLineRuns(k, padded.data(), runs.data(), n, out + c, channels);
    } else {
      CGaussianRecBlur::ConvolveLine(k, padded.data(), n, out + c, channels);
    }
  }
}

}  // namespace

void CGaussianRecBlur::BlurKernel8(uint8_t* img, int width, int height, double rx, double ry,
                                   int channels) {
  if (!img || width < 1 || height < 1) return;
  WYL_SAFE_ASSERT_RECOVER(ColumnCopyable(channels)) { return; }
  const size_t len = static_cast<size_t>(channels) * std::max(width, height);
  std::vector<uint8_t> in(len), out(len);
  std::vector<int> padded, runs;
  IntKernel k;
  double used = -1.0;  // |r| + 1 of the kernel built, or -1 when none
  if (ry > 0) {
    MakeKernel(KernelSigma(ry), k);
    used = std::fabs(ry) + 1.0;
    for (int x = 0; x < width; ++x) {
      GetColumn(img, width, height, channels, in.data(), x, 0, height);
      KernelLine(k, in.data(), out.data(), height, channels, padded, runs);
      SetColumn(img, width, height, channels, out.data(), x, 0, height);
    }
  }
  if (rx > 0) {
    if (std::fabs(rx) + 1.0 != used) MakeKernel(KernelSigma(rx), k);
    for (int y = 0; y < height; ++y) {
      GetRow(img, width, height, channels, in.data(), 0, y, width);
      KernelLine(k, in.data(), out.data(), width, channels, padded, runs);
      SetRow(img, width, height, channels, out.data(), 0, y, width);
    }
  }
  FreeKernel(k);
}

// ---------------------------------------------------------------------------
// Deriche

void CGaussianRecBlur::DericheCoefficients(double radius, DericheCoefs& c) {
  const double sigma = KernelSigma(radius);
  const double N = std::sqrt(6.28318530717958) * sigma;
  const double A0 = 1.6803 / N, A1 = 3.735 / N, C0 = -0.6803 / N, C1 = -0.2598 / N;
  const double B0 = 1.783 / sigma, B1 = 1.723 / sigma, W0 = 0.6318 / sigma, W1 = 1.997 / sigma;
  const double cW0 = std::cos(W0), sW0 = std::sin(W0), cW1 = std::cos(W1), sW1 = std::sin(W1);
  double* n = c.n;
  double* d = c.d;
  double* m = c.m;
  n[0] = A0 + C0;
  n[1] = std::exp(-B1) * (C1 * sW1 - (2 * A0 + C0) * cW1) +
         std::exp(-B0) * (A1 * sW0 - (2 * C0 + A0) * cW0);
  n[2] = 2 * std::exp(-(B0 + B1)) * ((A0 + C0) * cW1 * cW0 - A1 * cW1 * sW0 - C1 * cW0 * sW1) +
         C0 * std::exp(-2 * B0) + A0 * std::exp(-2 * B1);
  n[3] = std::exp(-(B1 + 2 * B0)) * (C1 * sW1 - C0 * cW1) +
         std::exp(-(B0 + 2 * B1)) * (A1 * sW0 - A0 * cW0);
  n[4] = 0;
  d[0] = 0;
  d[1] = -2 * std::exp(-B1) * cW1 - 2 * std::exp(-B0) * cW0;
  d[2] = 4 * cW1 * cW0 * std::exp(-(B0 + B1)) + std::exp(-2 * B1) + std::exp(-2 * B0);
  d[3] = -2 * cW0 * std::exp(-(B0 + 2 * B1)) - 2 * cW1 * std::exp(-(B1 + 2 * B0));
  d[4] = std::exp(-2 * (B0 + B1));
  m[0] = 0;
  for (int k = 1; k <= 3; ++k) m[k] = n[k] - d[k] * n[0];
  m[4] = -d[4] * n[0];
  const double S = 1 + d[1] + d[2] + d[3] + d[4];
  c.V = (n[0] + n[1] + n[2] + n[3]) / S;
  c.Q = (m[1] + m[2] + m[3] + m[4]) / S;
}

void CGaussianRecBlur::StoreSum8(const double* causal, const double* anticausal, uint8_t* out,
                                 int length, int channels) {
  const int64_t total = static_cast<int64_t>(length) * channels;
  for (int64_t i = 0; i < total; ++i) {
    double v = causal[i] + anticausal[i];
    out[i] = !(v > 0.0) ? 0 : (v >= 255.0 ? 255 : static_cast<uint8_t>(static_cast<int>(v)));
  }
}

namespace {

// Causal and anticausal recursions over every channel of one line of n
// pixels, the signal continued by its edge values on both sides.
void DericheLine(const CGaussianRecBlur::DericheCoefs& c, const uint8_t* in, double* yp,
                 double* ym, int n, int channels) {
  const double* nk = c.n;
  const double* mk = c.m;
  const double* dk = c.d;
  double edgeP[5], edgeM[5];
  for (int k = 0; k < 5; ++k) {
    edgeP[k] = nk[k] - c.V * dk[k];
    edgeM[k] = mk[k] - c.Q * dk[k];
  }
  for (int ch = 0; ch < channels; ++ch) {
    auto X = [&](int i) { return static_cast<double>(in[static_cast<int64_t>(i) * channels + ch]); };
    auto YP = [&](int i) -> double& { return yp[static_cast<int64_t>(i) * channels + ch]; };
    auto YM = [&](int i) -> double& { return ym[static_cast<int64_t>(i) * channels + ch]; };
    const double F = X(0), L = X(n - 1);
    for (int i = 0; i < n; ++i) {
      double sum = 0;
      const int kmax = std::min(i, 4);
      for (int k = 0; k <= kmax; ++k) sum += X(i - k) * nk[k] - YP(i - k) * dk[k];
      for (int k = kmax + 1; k <= 4; ++k) sum += edgeP[k] * F;
      YP(i) = sum;
    }
    for (int i = n - 1; i >= 0; --i) {
      const int j = n - 1 - i;
      double sum = 0;
      const int kmax = std::min(j, 4);
      for (int k = 0; k <= kmax; ++k) sum += X(i + k) * mk[k] - YM(i + k) * dk[k];
      for (int k = kmax + 1; k <= 4; ++k) sum += edgeM[k] * L;
      YM(i) = sum;
    }
  }
}

}  // namespace

void CGaussianRecBlur::BlurDeriche(uint8_t* img, int width, int height, double rx, double ry,
                                   int channels) {
  if (!img || width < 1 || height < 1) return;
  // The edge terms and the column copies handle 1, 3 or 4 bytes a pixel.
  WYL_SAFE_ASSERT_RECOVER(ColumnCopyable(channels)) { return; }
  if (rx <= 1 || ry <= 1) {
    BlurKernel8(img, width, height, rx, ry, channels);
    return;
  }
  // Every column, then every row, is filtered on its own: chunks of lines run
  // on the pool with their own line buffers and give the serial bytes.
  const bool parallel = g_bParallelBlur != 0 && width >= 64 && height >= 64;
  auto pass = [&](const DericheCoefs& c, int lines, int length, bool columns) {
    auto run = [&](int64_t lo, int64_t hi) {
      const size_t vals = static_cast<size_t>(length) * channels;
      std::vector<double> yp(vals), ym(vals);
      std::vector<uint8_t> in(vals), out(vals);
      for (int64_t i = lo; i < hi; ++i) {
        const int k = static_cast<int>(i);
        std::fill(yp.begin(), yp.end(), 0.0);
        std::fill(ym.begin(), ym.end(), 0.0);
        if (columns) GetColumn(img, width, height, channels, in.data(), k, 0, height);
        else GetRow(img, width, height, channels, in.data(), 0, k, width);
        DericheLine(c, in.data(), yp.data(), ym.data(), length, channels);
        StoreSum8(yp.data(), ym.data(), out.data(), length, channels);
        if (columns) SetColumn(img, width, height, channels, out.data(), k, 0, height);
        else SetRow(img, width, height, channels, out.data(), 0, k, width);
      }
    };
    if (parallel) parallel_for_chunks(0, lines, run, 16);
    else run(0, lines);
  };
  DericheCoefs c;
  DericheCoefficients(ry, c);
  pass(c, width, height, true);
  if (std::fabs(rx) + 1 != std::fabs(ry) + 1) DericheCoefficients(rx, c);
  pass(c, height, width, false);
}

}  // namespace wyl
