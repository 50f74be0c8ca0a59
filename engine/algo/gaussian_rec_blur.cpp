// Blurs of the engine on 8-bit interleaved buffers. Work buffers are
// allocated per call (per chunk of lines on the parallel path) and freed
// before the call returns.
#include "engine/algo/gaussian_rec_blur.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "platform/core/parallel.h"

namespace wyl::engine {
namespace {

constexpr double kLn255 = 5.541263545158426;  // -ln(1 / 255)
// Half-widths beyond this would only average whole lines; the bound keeps the
// kernel's sums inside 64-bit arithmetic and its buffers finite.
constexpr int kMaxKernelHalfWidth = 1 << 16;

bool ColumnChannelsOk(int channels) { return channels == 1 || channels == 3 || channels == 4; }

// Causal plus anticausal Deriche filter of one interleaved line of L samples
// and C channels; each result y+ + y- goes out as a byte (as AddToBytes
// makes it) to out + j x outStride, which must not be x: the anticausal
// steps read x four samples on. The channels are independent chains; walking
// them side by side in the inner loop lets their recursions overlap. yp
// holds the causal line (L x C); the anticausal values are needed only four
// samples on, so they go round a ring of kRingSamples x C.
constexpr int kRingSamples = 5;
void DericheLine(const CGaussianRecBlur::DericheCoeffs& c, const uint8_t* x, int L, int C,
                 double* yp, double* ring, uint8_t* out, size_t outStride) {
  const size_t sC = static_cast<size_t>(C);
  // Causal: samples before the start are x0, outputs there x0 * G+.
  for (int j = 0; j < L; ++j) {
    const size_t row = static_cast<size_t>(j) * sC;
    if (j >= 4) {
      for (size_t ch = 0; ch < sC; ++ch) {
        const size_t at = row + ch;
        double s = c.N[0] * x[at];
        s += c.N[1] * x[at - sC] - c.D[1] * yp[at - sC];
        s += c.N[2] * x[at - 2 * sC] - c.D[2] * yp[at - 2 * sC];
        s += c.N[3] * x[at - 3 * sC] - c.D[3] * yp[at - 3 * sC];
        s += c.N[4] * x[at - 4 * sC] - c.D[4] * yp[at - 4 * sC];
        yp[at] = s;
      }
    } else {
      for (size_t ch = 0; ch < sC; ++ch) {
        const size_t at = row + ch;
        const double x0 = x[ch];
        double s = c.N[0] * x[at];
        for (int i = 1; i <= 4; ++i) {
          if (i <= j)
            s += c.N[i] * x[at - i * sC] - c.D[i] * yp[at - i * sC];
          else
            s += (c.N[i] - c.Gp * c.D[i]) * x0;
        }
        yp[at] = s;
      }
    }
  }
  // Anticausal: samples beyond the end are xl, outputs there xl * G-.
  const size_t last = static_cast<size_t>(L - 1) * sC;
  auto ym = [&](int j) { return ring + static_cast<size_t>(j % kRingSamples) * sC; };
  for (int j = L - 1; j >= 0; --j) {
    const size_t row = static_cast<size_t>(j) * sC;
    double* y = ym(j);
    if (j + 4 <= L - 1) {
      const double* y1 = ym(j + 1);
      const double* y2 = ym(j + 2);
      const double* y3 = ym(j + 3);
      const double* y4 = ym(j + 4);
      for (size_t ch = 0; ch < sC; ++ch) {
        const size_t at = row + ch;
        double s = 0.0;
        s += c.M[1] * x[at + sC] - c.D[1] * y1[ch];
        s += c.M[2] * x[at + 2 * sC] - c.D[2] * y2[ch];
        s += c.M[3] * x[at + 3 * sC] - c.D[3] * y3[ch];
        s += c.M[4] * x[at + 4 * sC] - c.D[4] * y4[ch];
        y[ch] = s;
      }
    } else {
      for (size_t ch = 0; ch < sC; ++ch) {
        const size_t at = row + ch;
        const double xl = x[last + ch];
        double s = 0.0;
        for (int i = 1; i <= 4; ++i) {
          if (j + i <= L - 1)
            s += c.M[i] * x[at + i * sC] - c.D[i] * ym(j + i)[ch];
          else
            s += (c.M[i] - c.Gm * c.D[i]) * xl;
        }
        y[ch] = s;
      }
    }
    CGaussianRecBlur::AddToBytes(yp + row, y, C, out + static_cast<size_t>(j) * outStride);
  }
}

// Small-kernel convolution of one channel of a line (n samples at stride)
// in place; pad, runs and out are work buffers of the line's padded length.
void SmallKernelLine(const CGaussianRecBlur::IntKernel& k, uint8_t* line, int n, int stride,
                     std::vector<int32_t>& pad, std::vector<int32_t>& runs,
                     std::vector<int32_t>& out) {
  const int h = k.h;
  const int padded = n + 2 * h;
  pad.resize(padded);
  runs.resize(padded);
  out.resize(n);
  const int32_t first = line[0];
  const int32_t last = line[static_cast<size_t>(n - 1) * stride];
  for (int i = 0; i < h; ++i) pad[i] = first;
  for (int i = 0; i < n; ++i) pad[h + i] = line[static_cast<size_t>(i) * stride];
  for (int i = 0; i < h; ++i) pad[h + n + i] = last;
  runs[padded - 1] = 1;
  for (int p = padded - 2; p >= 0; --p) runs[p] = (pad[p] == pad[p + 1]) ? runs[p + 1] + 1 : 1;
  // Real samples equal to their right neighbour; the last one is compared
  // with the repeated end sample, so it always counts.
  int equal = 0;
  for (int i = 0; i < n; ++i)
    if (pad[h + i] == pad[h + i + 1]) ++equal;
  if (equal > (3 * n) / 4)
    CGaussianRecBlur::ConvolveRuns(k, pad.data(), runs.data(), n, out.data());
  else
    CGaussianRecBlur::ConvolveLine(k, pad.data(), n, out.data());
  for (int i = 0; i < n; ++i) line[static_cast<size_t>(i) * stride] = static_cast<uint8_t>(out[i]);
}

struct YvvCoeffs {
  double B, c1, c2, c3, S;
};

YvvCoeffs YoungVanVliet(double sigma) {
  const double q = sigma >= 2.5 ? 0.98711 * sigma - 0.96330
                                : 3.97156 - 4.14554 * std::sqrt(1.0 - 0.26891 * sigma);
  const double q2 = q * q, q3 = q2 * q;
  const double b0 = 1.57825 + 2.44413 * q + 1.4281 * q2 + 0.422205 * q3;
  const double b1 = 2.44413 * q + 2.85619 * q2 + 1.26661 * q3;
  const double b2 = -(1.4281 * q2 + 1.26661 * q3);
  const double b3 = 0.422205 * q3;
  YvvCoeffs c;
  c.B = 1.0 - (b1 + b2 + b3) / b0;
  c.c1 = b1 / b0;
  c.c2 = b2 / b0;
  c.c3 = b3 / b0;
  c.S = c.B + c.c1 + c.c2 + c.c3;
  return c;
}

// Forward then backward recursion over n >= 3 samples at stride, in place,
// for `lanes` independent lines starting at base + offsets[l]. The lanes
// share the loop so that their recursions overlap; each lane computes
// exactly what it would alone. Results are truncated toward zero and clamped
// to a byte, so an overshoot never wraps round.
void YvvLanes(const YvvCoeffs& c, uint8_t* base, const std::ptrdiff_t* offsets, int lanes, int n,
              std::ptrdiff_t stride, std::vector<double>& w) {
  const size_t L = static_cast<size_t>(lanes);
  w.resize(static_cast<size_t>(n) * L);
  const double B = c.B, c1 = c.c1, c2 = c.c2, c3 = c.c3;
  const double cs = c1 + c2 + c3, c23 = c2 + c3;
  double* W = w.data();
  // Rows are reached from base by a signed stride, then the lane's offset.
  auto x = [&](int i, size_t l) { return static_cast<double>((base + i * stride)[offsets[l]]); };
  for (size_t l = 0; l < L; ++l) {
    W[l] = c.S * x(0, l);
    W[L + l] = B * x(1, l) + cs * W[l];
    W[2 * L + l] = B * x(2, l) + c1 * W[L + l] + c23 * W[l];
  }
  for (int i = 3; i < n; ++i) {
    const uint8_t* row = base + i * stride;
    double* wi = W + static_cast<size_t>(i) * L;
    const double *w1 = wi - L, *w2 = wi - 2 * L, *w3 = wi - 3 * L;
    for (size_t l = 0; l < L; ++l) wi[l] = B * row[offsets[l]] + c1 * w1[l] + c2 * w2[l] + c3 * w3[l];
  }
  auto store = [&](uint8_t* row, size_t l, double v) {
    const double t = std::trunc(v);
    row[offsets[l]] = static_cast<uint8_t>(!(t > 0.0) ? 0.0 : (t > 255.0 ? 255.0 : t));
  };
  // Backward pass: o[i] needs w[i] and o[i + 1 .. i + 3]; the outputs go
  // back into w, whose forward value at i is read before it is replaced.
  {
    double* w1 = W + static_cast<size_t>(n - 1) * L;
    double* w2 = w1 - L;
    double* w3 = w2 - L;
    for (size_t l = 0; l < L; ++l) {
      w1[l] = c.S * w1[l];
      w2[l] = B * w2[l] + cs * w1[l];
      w3[l] = B * w3[l] + c1 * w2[l] + c23 * w1[l];
      store(base + (n - 1) * stride, l, w1[l]);
      store(base + (n - 2) * stride, l, w2[l]);
      store(base + (n - 3) * stride, l, w3[l]);
    }
  }
  for (int i = n - 4; i >= 0; --i) {
    uint8_t* row = base + i * stride;
    double* wi = W + static_cast<size_t>(i) * L;
    for (size_t l = 0; l < L; ++l) {
      wi[l] = B * wi[l] + c1 * wi[l + L] + c2 * wi[l + 2 * L] + c3 * wi[l + 3 * L];
      store(row, l, wi[l]);
    }
  }
}

struct StackTables {
  uint16_t mul[255];
  uint8_t shr[255];
  StackTables() {
    for (int r = 0; r < 255; ++r) {
      const uint64_t d = static_cast<uint64_t>(r + 1) * static_cast<uint64_t>(r + 1);
      int s = 0;
      while (((uint64_t{1} << (s + 1)) + d - 1) / d <= 512) ++s;
      shr[r] = static_cast<uint8_t>(s);
      mul[r] = static_cast<uint16_t>(((uint64_t{1} << s) + d - 1) / d);
    }
  }
};
const StackTables& Tables() {
  static const StackTables t;
  return t;
}

// Stack blur of one channel: n samples at stride, in place. Reads run ahead
// of writes.
void StackLine(uint8_t* x, int n, std::ptrdiff_t stride, int r, uint8_t* stack) {
  const StackTables& t = Tables();
  const uint32_t mul = t.mul[r];
  const int shr = t.shr[r];
  const int div = 2 * r + 1;
  auto at = [&](int i) -> uint8_t& { return x[i * stride]; };
  const uint32_t x0 = at(0);
  uint32_t sum = 0, sum_in = 0, sum_out = 0;
  for (int i = 0; i <= r; ++i) {
    stack[i] = static_cast<uint8_t>(x0);
    sum += x0 * static_cast<uint32_t>(i + 1);
  }
  sum_out = static_cast<uint32_t>(r + 1) * x0;
  for (int i = 1; i <= r; ++i) {
    const uint32_t v = at(std::min(i, n - 1));
    stack[r + i] = static_cast<uint8_t>(v);
    sum += v * static_cast<uint32_t>(r + 1 - i);
    sum_in += v;
  }
  int sp = r;
  int xp = std::min(r, n - 1);
  for (int i = 0; i < n; ++i) {
    at(i) = static_cast<uint8_t>((sum * mul) >> shr);
    sum -= sum_out;
    int start = sp + r + 1;
    if (start >= div) start -= div;
    sum_out -= stack[start];
    if (xp < n - 1) ++xp;
    const uint8_t v = at(xp);
    stack[start] = v;
    sum_in += v;
    sum += sum_in;
    if (++sp >= div) sp = 0;
    sum_out += stack[sp];
    sum_in -= stack[sp];
  }
}

}  // namespace

void CGaussianRecBlur::ForLines(int count, const std::function<void(int64_t, int64_t)>& body) const {
  if (count <= 0) return;
  if (m_bParallel)
    wyl::parallel_for_chunks(0, count, body, 8);
  else
    body(0, count);
}

double CGaussianRecBlur::RadiusToSigma(double r) {
  const double rp = std::fabs(r) + 1.0;
  return std::sqrt(rp * rp / (2.0 * kLn255));
}

CGaussianRecBlur::DericheCoeffs CGaussianRecBlur::DericheCoefficients(double sigma) {
  const double a0 = 1.6803, a1 = 3.735, c0 = -0.6803, c1 = -0.2598;
  const double w0 = 0.6318, w1 = 1.997, b0 = 1.783, b1 = 1.723;
  const double k = 1.0 / (std::sqrt(2.0 * M_PI) * sigma);
  const double A0 = a0 * k, A1 = a1 * k, C0 = c0 * k, C1 = c1 * k;
  const double W0 = w0 / sigma, W1 = w1 / sigma, B0 = b0 / sigma, B1 = b1 / sigma;
  const double cW0 = std::cos(W0), sW0 = std::sin(W0), cW1 = std::cos(W1), sW1 = std::sin(W1);
  DericheCoeffs c{};
  c.N[0] = A0 + C0;
  c.N[1] = std::exp(-B0) * (A1 * sW0 - (A0 + 2 * C0) * cW0) +
           std::exp(-B1) * (C1 * sW1 - (C0 + 2 * A0) * cW1);
  c.N[2] = 2 * std::exp(-(B0 + B1)) * ((A0 + C0) * cW1 * cW0 - A1 * cW1 * sW0 - C1 * cW0 * sW1) +
           C0 * std::exp(-2 * B0) + A0 * std::exp(-2 * B1);
  c.N[3] = std::exp(-(B0 + 2 * B1)) * (A1 * sW0 - A0 * cW0) +
           std::exp(-(2 * B0 + B1)) * (C1 * sW1 - C0 * cW1);
  c.N[4] = 0.0;
  c.D[0] = 0.0;
  c.D[1] = -2 * std::exp(-B1) * cW1 - 2 * std::exp(-B0) * cW0;
  c.D[2] = 4 * cW1 * cW0 * std::exp(-(B0 + B1)) + std::exp(-2 * B1) + std::exp(-2 * B0);
  c.D[3] = -2 * cW0 * std::exp(-(B0 + 2 * B1)) - 2 * cW1 * std::exp(-(2 * B0 + B1));
  c.D[4] = std::exp(-2 * (B0 + B1));
  c.M[0] = 0.0;
  for (int i = 1; i <= 4; ++i) c.M[i] = c.N[i] - c.N[0] * c.D[i];
  const double den = 1 + c.D[1] + c.D[2] + c.D[3] + c.D[4];
  c.Gp = (c.N[0] + c.N[1] + c.N[2] + c.N[3] + c.N[4]) / den;
  c.Gm = (c.M[1] + c.M[2] + c.M[3] + c.M[4]) / den;
  return c;
}

void CGaussianRecBlur::GetColumn(const uint8_t* data, int width, int height, int channels,
                                 int column, uint8_t* line, int first, int count) {
  if (!data || !line || !ColumnChannelsOk(channels)) return;
  if (count < 0) count = height - first;
  if (column < 0 || column >= width || first < 0 || count <= 0 ||
      static_cast<int64_t>(first) + count > height)
    return;
  const size_t stride = static_cast<size_t>(width) * channels;
  const uint8_t* p = data + static_cast<size_t>(first) * stride + static_cast<size_t>(column) * channels;
  for (int i = 0; i < count; ++i, p += stride, line += channels) std::memcpy(line, p, channels);
}

void CGaussianRecBlur::PutColumn(uint8_t* data, int width, int height, int channels, int column,
                                 const uint8_t* line, int first, int count) {
  if (!data || !line || !ColumnChannelsOk(channels)) return;
  if (count < 0) count = height - first;
  if (column < 0 || column >= width || first < 0 || count <= 0 ||
      static_cast<int64_t>(first) + count > height)
    return;
  const size_t stride = static_cast<size_t>(width) * channels;
  uint8_t* p = data + static_cast<size_t>(first) * stride + static_cast<size_t>(column) * channels;
  for (int i = 0; i < count; ++i, p += stride, line += channels) std::memcpy(p, line, channels);
}

void CGaussianRecBlur::AddToBytes(const double* yp, const double* ym, int count, uint8_t* out) {
  for (int i = 0; i < count; ++i) {
    const double v = yp[i] + ym[i];
    out[i] = static_cast<uint8_t>(!(v > 0.0) ? 0 : (v >= 255.0 ? 255 : static_cast<int>(v)));
  }
}

void CGaussianRecBlur::BlurDeriche(uint8_t* data, int width, int height, double rx, double ry,
                                   int channels) const {
  if (!(rx > 1.0 && ry > 1.0)) {
    BlurSmallKernel(data, width, height, rx, ry, channels);
    return;
  }
  if (!data || width <= 0 || height <= 0 || channels <= 0) return;
  const int C = channels;
  const int maxLen = std::max(width, height);
  if (ColumnChannelsOk(C)) {
    // Columns are filtered a block at a time: the block's pixels of one row
    // form one interleaved sample of kBlock x C channels, read and written in
    // memory order. Each channel still runs its own recursion.
    constexpr int kBlock = 16;
    const DericheCoeffs cy = DericheCoefficients(RadiusToSigma(ry));
    const int blocks = (width + kBlock - 1) / kBlock;
    const size_t stride = static_cast<size_t>(width) * C;
    // The results go straight back into the image: the block's input is in
    // line by then.
    ForLines(blocks, [&](int64_t lo, int64_t hi) {
      std::vector<double> yp(static_cast<size_t>(kBlock) * C * height);
      std::vector<double> ring(static_cast<size_t>(kRingSamples) * kBlock * C);
      std::vector<uint8_t> line(yp.size());
      for (int64_t b = lo; b < hi; ++b) {
        const int x0 = static_cast<int>(b) * kBlock;
        const int n = std::min(kBlock, width - x0);
        const size_t bytes = static_cast<size_t>(n) * C;
        for (int y = 0; y < height; ++y)
          std::memcpy(&line[y * bytes], data + y * stride + static_cast<size_t>(x0) * C, bytes);
        DericheLine(cy, line.data(), height, static_cast<int>(bytes), yp.data(), ring.data(),
                    data + static_cast<size_t>(x0) * C, stride);
      }
    });
  }
  const DericheCoeffs cx = DericheCoefficients(RadiusToSigma(rx));
  const size_t stride = static_cast<size_t>(width) * C;
  ForLines(height, [&](int64_t lo, int64_t hi) {
    std::vector<double> yp(static_cast<size_t>(C) * maxLen), ring(static_cast<size_t>(kRingSamples) * C);
    std::vector<uint8_t> line(stride);
    for (int64_t y = lo; y < hi; ++y) {
      uint8_t* row = data + static_cast<size_t>(y) * stride;
      std::memcpy(line.data(), row, stride);
      DericheLine(cx, line.data(), width, C, yp.data(), ring.data(), row, static_cast<size_t>(C));
    }
  });
}

CGaussianRecBlur::IntKernel CGaussianRecBlur::MakeIntKernel(double sigma) {
  IntKernel k;
  const double hw = std::sqrt(kLn255 * 2.0 * sigma * sigma);
  double hc = std::floor(hw);
  if (hc != hw) hc += 1.0;
  if (!(hc >= 1.0)) hc = 1.0;
  if (hc > kMaxKernelHalfWidth) hc = kMaxKernelHalfWidth;
  k.h = static_cast<int>(hc);
  k.taps.assign(2 * k.h + 1, 0);
  k.taps[k.h] = 255;
  for (int i = 1; i <= k.h; ++i) {
    const int32_t w = static_cast<int32_t>(255.0 * std::exp(-(double)i * i / (2.0 * sigma * sigma)));
    k.taps[k.h + i] = k.taps[k.h - i] = w;
  }
  k.prefix.assign(k.taps.size() + 1, 0);
  int64_t sum = 0;
  for (size_t i = 0; i < k.taps.size(); ++i) {
    sum += k.taps[i];
    k.prefix[i + 1] = static_cast<int32_t>(sum);
  }
  k.divisor = static_cast<int32_t>(sum);
  return k;
}

void CGaussianRecBlur::ConvolveLine(const IntKernel& k, const int32_t* padded, int n, int32_t* out) {
  const int taps = 2 * k.h + 1;
  const int64_t W = k.divisor;
  for (int i = 0; i < n; ++i) {
    int64_t s = 0;
    const int32_t* p = padded + i;
    for (int t = 0; t < taps; ++t) s += static_cast<int64_t>(k.taps[t]) * p[t];
    out[i] = static_cast<int32_t>(std::min<int64_t>((W / 2 + s) / W, 255));
  }
}

void CGaussianRecBlur::ConvolveRuns(const IntKernel& k, const int32_t* padded, const int32_t* runs,
                                    int n, int32_t* out) {
  const int taps = 2 * k.h + 1;
  const int64_t W = k.divisor;
  for (int i = 0; i < n; ++i) {
    int64_t s = 0;
    int p = i;
    const int end = i + taps;
    while (p < end) {
      const int len = std::min(runs[p], end - p);
      s += static_cast<int64_t>(padded[p]) * (k.prefix[p - i + len] - k.prefix[p - i]);
      p += len;
    }
    out[i] = static_cast<int32_t>(std::min<int64_t>((W / 2 + s) / W, 255));
  }
}

void CGaussianRecBlur::BlurSmallKernel(uint8_t* data, int width, int height, double rx, double ry,
                                       int channels) const {
  if (!data || width <= 0 || height <= 0 || channels <= 0) return;
  const int C = channels;
  IntKernel ky;
  if (ry > 0 && ColumnChannelsOk(C)) {
    ky = MakeIntKernel(RadiusToSigma(ry));
    // A block of adjacent columns is copied out row by row (memory order);
    // each channel of each column is then filtered as its own line.
    constexpr int kBlock = 16;
    const int blocks = (width + kBlock - 1) / kBlock;
    const size_t stride = static_cast<size_t>(width) * C;
    ForLines(blocks, [&](int64_t lo, int64_t hi) {
      std::vector<uint8_t> line(static_cast<size_t>(kBlock) * C * height);
      std::vector<int32_t> pad, runs, out;
      for (int64_t b = lo; b < hi; ++b) {
        const int x0 = static_cast<int>(b) * kBlock;
        const int n = std::min(kBlock, width - x0);
        const size_t bytes = static_cast<size_t>(n) * C;
        for (int y = 0; y < height; ++y)
          std::memcpy(&line[y * bytes], data + y * stride + static_cast<size_t>(x0) * C, bytes);
        for (size_t ch = 0; ch < bytes; ++ch)
          SmallKernelLine(ky, line.data() + ch, height, static_cast<int>(bytes), pad, runs, out);
        for (int y = 0; y < height; ++y)
          std::memcpy(data + y * stride + static_cast<size_t>(x0) * C, &line[y * bytes], bytes);
      }
    });
  }
  if (rx > 0) {
    const IntKernel kx = (ky.h > 0 && std::fabs(rx) + 1 == std::fabs(ry) + 1)
                             ? ky
                             : MakeIntKernel(RadiusToSigma(rx));
    const size_t stride = static_cast<size_t>(width) * C;
    ForLines(height, [&](int64_t lo, int64_t hi) {
      std::vector<int32_t> pad, runs, out;
      for (int64_t y = lo; y < hi; ++y) {
        uint8_t* row = data + static_cast<size_t>(y) * stride;
        for (int ch = 0; ch < C; ++ch) SmallKernelLine(kx, row + ch, width, C, pad, runs, out);
      }
    });
  }
}

void CGaussianRecBlur::BlurGray8(uint8_t* data, int width, int height, double size) const {
  BlurColorPlanes(data, width, height, size, 1, 1);
}

void CGaussianRecBlur::BlurColor8(uint8_t* data, int width, int height, double size, int step) const {
  if (step < 3) return;
  BlurColorPlanes(data, width, height, size, step, 3);
}

void CGaussianRecBlur::BlurColorPlanes(uint8_t* data, int width, int height, double size, int step,
                                       int planes) const {
  if (!data || !(size >= 0.62) || width < 3 || height <= 0) return;
  const YvvCoeffs c = YoungVanVliet(size * 0.5);
  const std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(width) * step;
  // Rows: the planes of a few rows run side by side.
  constexpr int kRows = 4;
  ForLines((height + kRows - 1) / kRows, [&](int64_t lo, int64_t hi) {
    std::vector<double> w;
    std::ptrdiff_t offsets[kRows * 3];
    for (int64_t b = lo; b < hi; ++b) {
      const int y0 = static_cast<int>(b) * kRows;
      const int n = std::min(kRows, height - y0);
      int lanes = 0;
      for (int r = 0; r < n; ++r)
        for (int ch = 0; ch < planes; ++ch) offsets[lanes++] = r * stride + ch;
      YvvLanes(c, data + y0 * stride, offsets, lanes, width, step, w);
    }
  });
  // Columns shorter than the recursion's three start samples are left alone.
  if (height < 3) return;
  // Columns: a block of adjacent columns (all planes) at once, in memory order.
  constexpr int kBlock = 16;
  const int blocks = (width + kBlock - 1) / kBlock;
  ForLines(blocks, [&](int64_t lo, int64_t hi) {
    std::vector<double> w;
    std::ptrdiff_t offsets[kBlock * 3];
    for (int64_t b = lo; b < hi; ++b) {
      const int x0 = static_cast<int>(b) * kBlock;
      const int n = std::min(kBlock, width - x0);
      int lanes = 0;
      for (int x = 0; x < n; ++x)
        for (int ch = 0; ch < planes; ++ch) offsets[lanes++] = static_cast<std::ptrdiff_t>(x) * step + ch;
      YvvLanes(c, data + static_cast<std::ptrdiff_t>(x0) * step, offsets, lanes, height, stride, w);
    }
  });
}

void CGaussianRecBlur::StackBlurGray8(uint8_t* data, int width, int height, unsigned rx,
                                      unsigned ry) const {
  StackBlurPlanes(data, width, height, rx, ry, 1, 1);
}

void CGaussianRecBlur::StackBlurColor(uint8_t* data, int width, int height, unsigned rx, unsigned ry,
                                      int step) const {
  if (step < 3) return;
  StackBlurPlanes(data, width, height, rx, ry, step, 3);
}

void CGaussianRecBlur::StackBlurBGRA(uint8_t* data, int width, int height, int rx, int ry) const {
  StackBlurPlanes(data, width, height, rx > 0 ? static_cast<unsigned>(rx) : 0u,
                  ry > 0 ? static_cast<unsigned>(ry) : 0u, 4, 3);
}

void CGaussianRecBlur::StackBlurPlanes(uint8_t* data, int width, int height, unsigned rx,
                                       unsigned ry, int step, int planes) const {
  if (!data || width <= 0 || height <= 0) return;
  const int r1 = static_cast<int>(std::min(rx, 254u));
  const int r2 = static_cast<int>(std::min(ry, 254u));
  const std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(width) * step;
  if (r1 > 0) {
    ForLines(height, [&](int64_t lo, int64_t hi) {
      uint8_t stack[2 * 254 + 1];
      for (int64_t y = lo; y < hi; ++y)
        for (int ch = 0; ch < planes; ++ch) StackLine(data + y * stride + ch, width, step, r1, stack);
    });
  }
  if (r2 > 0) {
    ForLines(width, [&](int64_t lo, int64_t hi) {
      uint8_t stack[2 * 254 + 1];
      for (int64_t x = lo; x < hi; ++x)
        for (int ch = 0; ch < planes; ++ch) StackLine(data + x * step + ch, height, stride, r2, stack);
    });
  }
}

void CGaussianRecBlur::UnsharpMaskDeriche(const uint8_t* source, uint8_t* destination, int width,
                                          int height, double radius, double amount, int threshold,
                                          int channels) const {
  if (!source || !destination || width <= 0 || height <= 0 || channels <= 0) return;
  const size_t count = static_cast<size_t>(width) * height * channels;
  // In place (source == destination) the source is kept aside first.
  std::vector<uint8_t> kept;
  if (source == destination) {
    kept.assign(source, source + count);
    source = kept.data();
  }
  std::memcpy(destination, source, count);
  BlurDeriche(destination, width, height, radius, radius, channels);
  const size_t rowBytes = static_cast<size_t>(width) * channels;
  ForLines(height, [&](int64_t lo, int64_t hi) {
    for (size_t i = lo * rowBytes, e = hi * rowBytes; i < e; ++i) {
      const int o = source[i];
      int d = o - destination[i];
      if (std::abs(2 * d) < threshold) d = 0;
      const double v = std::trunc(o + amount * d);
      destination[i] = static_cast<uint8_t>(!(v > 0.0) ? 0.0 : (v > 255.0 ? 255.0 : v));
    }
  });
}

namespace {

template <int C, int Colour>
void SharpenRow(const uint8_t* a, const uint8_t* r, const uint8_t* b, const int32_t* t1,
                const int32_t* t2, int width, uint8_t* out) {
  std::memcpy(out, r, C);
  std::memcpy(out + static_cast<size_t>(width - 1) * C, r + static_cast<size_t>(width - 1) * C, C);
  for (int x = 1; x < width - 1; ++x) {
    const size_t p = static_cast<size_t>(x) * C;
    for (int ch = 0; ch < Colour; ++ch) {
      const size_t l = p - C + ch, m = p + ch, n = p + C + ch;
      const int32_t nb = t2[a[l]] + t2[a[m]] + t2[a[n]] + t2[r[l]] + t2[r[n]] + t2[b[l]] + t2[b[m]] +
                         t2[b[n]];
      const int32_t v = (t1[r[m]] - nb + 4) >> 3;
      out[m] = static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
    }
    if (C > Colour) out[p + 3] = r[p + 3];
  }
}

}  // namespace

void CGaussianRecBlur::SharpenRowGray(const uint8_t* above, const uint8_t* row, const uint8_t* below,
                                      const int32_t* t1, const int32_t* t2, int width, uint8_t* out) {
  SharpenRow<1, 1>(above, row, below, t1, t2, width, out);
}
void CGaussianRecBlur::SharpenRowRGB(const uint8_t* above, const uint8_t* row, const uint8_t* below,
                                     const int32_t* t1, const int32_t* t2, int width, uint8_t* out) {
  SharpenRow<3, 3>(above, row, below, t1, t2, width, out);
}
void CGaussianRecBlur::SharpenRowRGBA(const uint8_t* above, const uint8_t* row, const uint8_t* below,
                                      const int32_t* t1, const int32_t* t2, int width, uint8_t* out) {
  SharpenRow<4, 3>(above, row, below, t1, t2, width, out);
}

void CGaussianRecBlur::Sharpen(uint8_t* data, int width, int height, int channels, int amount) const {
  if (!data || width < 3 || height < 3) return;
  if (channels != 1 && channels != 3 && channels != 4) return;
  int32_t t1[256], t2[256];
  const int32_t div = std::max(100 - amount, 1);
  for (int v = 0; v < 256; ++v) {
    t1[v] = (800 * v) / div;
    t2[v] = (t1[v] - 8 * v + 4) >> 3;
  }
  const size_t stride = static_cast<size_t>(width) * channels;
  auto rowFn = channels == 1 ? &SharpenRowGray : channels == 3 ? &SharpenRowRGB : &SharpenRowRGBA;
  // Rows are always read from the unsharpened image; the first and last rows stay.
  if (!m_bParallel) {
    // Serially a few row copies suffice: the row above and the current row
    // as they were, the row below is still untouched in the image.
    std::vector<uint8_t> above(data, data + stride), current(stride), out(stride);
    for (int y = 1; y < height - 1; ++y) {
      uint8_t* row = data + static_cast<size_t>(y) * stride;
      std::memcpy(current.data(), row, stride);
      rowFn(above.data(), current.data(), row + stride, t1, t2, width, out.data());
      std::memcpy(row, out.data(), stride);
      std::swap(above, current);
    }
    return;
  }
  // In parallel, neighbouring chunks would overwrite each other's source
  // rows, so the whole image is kept aside.
  const std::vector<uint8_t> src(data, data + stride * height);
  ForLines(height - 2, [&](int64_t lo, int64_t hi) {
    for (int64_t y = lo + 1; y < hi + 1; ++y) {
      const uint8_t* r = src.data() + y * stride;
      rowFn(r - stride, r, r + stride, t1, t2, width, data + y * stride);
    }
  });
}

}  // namespace wyl::engine
