// Young-van Vliet recursive Gaussian blur (third-order filter run forward and
// then backward along every row, then every column), serial and parallel.
//
// Lines are filtered in blocks: a block gathers several rows (or columns) into
// an interleaved scratch array so that the recursion runs across many lines
// at once. Each line's arithmetic is the same whatever the block, so the
// serial and the parallel paths give identical results.
#include "imaging/gaussian_rec_blur.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/core/parallel.h"

namespace wyl {

int g_bParallelBlur = 1;

namespace {

struct YvvCoefs {
  double B, b1, b2, b3;
};

// Young and van Vliet's coefficients for sigma = d/2, evaluated in the order
// written: the truncating stores make the last bit visible.
YvvCoefs YvvCoefficients(double d) {
  double s = d * 0.5;
  double q;
  if (s < 2.5)
    q = 3.97156 - 4.14554 * std::sqrt(1.0 - 0.26891 * s);
  else
    q = 0.98711 * s - 0.9633;
  double q2 = q * q;
  double q3 = q2 * q;
  double b0 = (1.4281 * q2 + (2.44413 * q + 1.57825)) + 0.422205 * q3;
  double b1 = (2.85619 * q2 + 2.44413 * q) + 1.26661 * q3;
  double b2 = -1.4281 * q2 - 1.26661 * q3;
  double b3 = 0.422205 * q3;
  double r = 1.0 / b0;
  YvvCoefs c;
  c.B = 1.0 - ((b2 + b1) + b3) * r;
  c.b1 = b1 * r;
  c.b2 = b2 * r;
  c.b3 = b3 * r;
  return c;
}

inline double Step(const YvvCoefs& c, double x, double y1, double y2, double y3) {
  return CGaussianRecBlur::IirStep(c.B, c.b1, c.b2, c.b3, x, y1, y2, y3);
}

// Filters L interleaved lines of n >= 3 samples: sample j of lane l is at
// x[j*L + l]. The forward result goes to w, the backward result over x. L is
// a constant so that the lanes run as vectors.
template <int L>
void FilterLanes(double* __restrict x, double* __restrict w, int n, const YvvCoefs& c) {
  for (int l = 0; l < L; ++l) w[l] = Step(c, x[l], x[l], x[l], x[l]);
  for (int l = 0; l < L; ++l) w[L + l] = Step(c, x[L + l], w[l], w[l], w[l]);
  for (int l = 0; l < L; ++l) w[2 * L + l] = Step(c, x[2 * L + l], w[L + l], w[l], w[l]);
  for (int j = 3; j < n; ++j) {
    double* __restrict wj = w + static_cast<ptrdiff_t>(j) * L;
    const double* w1 = wj - L;
    const double* w2 = wj - 2 * L;
    const double* w3 = wj - 3 * L;
    const double* xj = x + static_cast<ptrdiff_t>(j) * L;
    for (int l = 0; l < L; ++l) wj[l] = Step(c, xj[l], w1[l], w2[l], w3[l]);
  }
  double* o = x;
  const ptrdiff_t e1 = static_cast<ptrdiff_t>(n - 1) * L;
  const ptrdiff_t e2 = static_cast<ptrdiff_t>(n - 2) * L;
  const ptrdiff_t e3 = static_cast<ptrdiff_t>(n - 3) * L;
  for (int l = 0; l < L; ++l) o[e1 + l] = Step(c, w[e1 + l], w[e1 + l], w[e1 + l], w[e1 + l]);
  for (int l = 0; l < L; ++l) o[e2 + l] = Step(c, w[e2 + l], o[e1 + l], o[e1 + l], o[e1 + l]);
  for (int l = 0; l < L; ++l) o[e3 + l] = Step(c, w[e3 + l], o[e2 + l], o[e1 + l], o[e1 + l]);
  for (int j = n - 4; j >= 0; --j) {
    double* __restrict oj = o + static_cast<ptrdiff_t>(j) * L;
    const double* o1 = oj + L;
    const double* o2 = oj + 2 * L;
    const double* o3 = oj + 3 * L;
    const double* wj = w + static_cast<ptrdiff_t>(j) * L;
    for (int l = 0; l < L; ++l) oj[l] = Step(c, wj[l], o1[l], o2[l], o3[l]);
  }
}

// Stores: 8-bit and 16-bit values are truncated toward zero and clamped to
// the sample's range (an unclamped store would wrap 256 to 0 and -1 to 255).
struct Store8 {
  void operator()(uint8_t& dst, double v) const {
    dst = !(v > 0.0) ? 0 : (v >= 255.0 ? 255 : static_cast<uint8_t>(static_cast<int>(v)));
  }
};
struct Store16 {
  void operator()(uint16_t& dst, double v) const {
    dst = !(v > 0.0) ? 0 : (v >= 65535.0 ? 65535 : static_cast<uint16_t>(static_cast<int>(v)));
  }
};
struct StoreF {
  void operator()(float& dst, double v) const { dst = static_cast<float>(v); }
};

// The geometry of one pass: line i starts at base + i*lineStride, sample j
// of it at + j*sampleStride, channel c at + c.
template <class T>
struct Pass {
  T* buf;
  int nLines;
  int n;                 // samples per line
  ptrdiff_t lineStride;  // in samples
  ptrdiff_t sampleStride;
  int chans;             // channels filtered (1 or 3)
  int zeroTail;          // samples after the filtered ones set to 0 (0 = untouched)
};

// Lines per block: enough lanes for the recursion to run across lines, few
// enough that the scratch stays in the cache.
constexpr int kLanesPerBlock = 24;

template <class T>
int LinesPerBlock(const Pass<T>& p) {
  return std::max(1, kLanesPerBlock / p.chans);
}

template <int CH, class T, class Store>
void FilterBlockCh(const Pass<T>& p, const YvvCoefs& c, int first, int count, double* x,
                   double* w, Store store) {
  // Every block runs kLanesPerBlock lanes; those a short last block leaves
  // free hold zeros, which stay zeros through the filter.
  constexpr int L = kLanesPerBlock;
  const int used = count * CH;
  const ptrdiff_t ls = p.lineStride, ss = p.sampleStride;
  const T* base = p.buf + static_cast<ptrdiff_t>(first) * ls;
  for (int j = 0; j < p.n; ++j) {
    double* xj = x + static_cast<ptrdiff_t>(j) * L;
    const T* s = base + j * ss;
    for (int li = 0; li < count; ++li)
      for (int ch = 0; ch < CH; ++ch) xj[li * CH + ch] = static_cast<double>(s[li * ls + ch]);
    for (int l = used; l < L; ++l) xj[l] = 0.0;
  }
  FilterLanes<L>(x, w, p.n, c);
  T* obase = p.buf + static_cast<ptrdiff_t>(first) * ls;
  for (int j = 0; j < p.n; ++j) {
    const double* oj = x + static_cast<ptrdiff_t>(j) * L;
    T* d = obase + j * ss;
    for (int li = 0; li < count; ++li) {
      T* dl = d + li * ls;
      for (int ch = 0; ch < CH; ++ch) store(dl[ch], oj[li * CH + ch]);
      for (int k = 0; k < p.zeroTail; ++k) dl[CH + k] = T(0);
    }
  }
}

template <class T, class Store>
void FilterBlock(const Pass<T>& p, const YvvCoefs& c, int first, int count, double* x,
                 double* w, Store store) {
  if (p.chans == 1) FilterBlockCh<1>(p, c, first, count, x, w, store);
  else FilterBlockCh<3>(p, c, first, count, x, w, store);
}

// Scratch lines of the calling thread, kept between calls: each task owns
// its lines while it runs, and nothing is allocated per line.
double* Scratch(size_t count, int which) {
  thread_local std::vector<double> lines[2];
  if (lines[which].size() < count) lines[which].resize(count);
  return lines[which].data();
}

template <class T, class Store>
void RunPass(const Pass<T>& p, const YvvCoefs& c, bool parallel, Store store) {
  const int per = LinesPerBlock(p);
  const int blocks = (p.nLines + per - 1) / per;
  const size_t scratch = static_cast<size_t>(p.n) * kLanesPerBlock;
  auto run = [&](int64_t lo, int64_t hi) {
    double* x = Scratch(scratch, 0);
    double* w = Scratch(scratch, 1);
    for (int64_t b = lo; b < hi; ++b) {
      const int first = static_cast<int>(b) * per;
      FilterBlock(p, c, first, std::min(per, p.nLines - first), x, w, store);
    }
  };
  if (!parallel) {
    run(0, blocks);
    return;
  }
  wyl::parallel_for_chunks(0, blocks, run, 1);
}

bool YvvGuards(int width, int height, double d) {
  // NaN fails the size test too. The vertical pass needs three samples, as
  // the horizontal one does.
  return d >= 0.62 && width >= 3 && height >= 3;
}

// Horizontal then vertical pass. rowTail: samples beyond the three filtered
// ones that the row pass zeroes; colTail the same for the column pass.
template <class T, class Store>
void Yvv(T* buf, int width, int height, double d, int step, int chans, bool zeroRowTail,
         bool parallel, Store store) {
  if (!buf || !YvvGuards(width, height, d)) return;
  YvvCoefs c = YvvCoefficients(d);
  Pass<T> rows{buf, height, width, static_cast<ptrdiff_t>(width) * step, step, chans,
               zeroRowTail ? step - chans : 0};
  RunPass(rows, c, parallel, store);
  Pass<T> cols{buf, width, height, step, static_cast<ptrdiff_t>(width) * step, chans, 0};
  RunPass(cols, c, parallel, store);
}

bool TakesParallelPath(int width, int height) {
  return g_bParallelBlur != 0 && width >= 64 && height >= 64;
}

}  // namespace

void CGaussianRecBlur::BlurGray8(uint8_t* buf, int width, int height, double d) {
  if (TakesParallelPath(width, height)) return BlurGray8Parallel(buf, width, height, d);
  Yvv(buf, width, height, d, 1, 1, false, false, Store8{});
}

void CGaussianRecBlur::BlurGray8Parallel(uint8_t* buf, int width, int height, double d) {
  Yvv(buf, width, height, d, 1, 1, false, true, Store8{});
}

void CGaussianRecBlur::BlurGray16(uint16_t* buf, int width, int height, double d) {
  if (TakesParallelPath(width, height)) return BlurGray16Parallel(buf, width, height, d);
  Yvv(buf, width, height, d, 1, 1, false, false, Store16{});
}

void CGaussianRecBlur::BlurGray16Parallel(uint16_t* buf, int width, int height, double d) {
  Yvv(buf, width, height, d, 1, 1, false, true, Store16{});
}

void CGaussianRecBlur::BlurColor8(uint8_t* buf, int width, int height, double d, int step) {
  if (TakesParallelPath(width, height)) return BlurColor8Parallel(buf, width, height, d, step);
  if (step < 3) return;  // a smaller step would read into the next pixel
  Yvv(buf, width, height, d, step, 3, true, false, Store8{});
}

void CGaussianRecBlur::BlurColor8Parallel(uint8_t* buf, int width, int height, double d,
                                          int step) {
  if (step < 3) return;
  Yvv(buf, width, height, d, step, 3, true, true, Store8{});
}

void CGaussianRecBlur::BlurColor16(uint16_t* buf, int width, int height, double d, int step) {
  if (step < 3) return;
  Yvv(buf, width, height, d, step, 3, true, false, Store16{});
}

void CGaussianRecBlur::BlurFloat(float* buf, int width, int height, double d, int step) {
  if (step < 3) return;
  Yvv(buf, width, height, d, step, 3, false, false, StoreF{});
}

}  // namespace wyl
