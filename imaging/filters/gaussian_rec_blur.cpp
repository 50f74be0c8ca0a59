// Young-van Vliet recursive Gaussian blur (third-order filter run forward and
// then backward along every row, then every column), serial and parallel.
//
// Lines are filtered in blocks: a block gathers several rows (or columns) into
// an interleaved scratch array so that the recursion runs across many lines
// at once. Each line's arithmetic is the same whatever the block, so the
// serial and the parallel paths give identical results.
#include "imaging/gaussian_rec_blur.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

#include "platform/core/parallel.h"

namespace wyl {

int g_bParallelBlur = 1;
int g_bVectorBlur = 1;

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

// ---- The AVX2 forms of the 8-bit blurs: the same steps on four lanes at
// once, each lane its own line's recursion, with every product and sum of
// the scalar step in its order (no fused multiply-add), so every lane gives
// the scalar line's value to the last bit.

bool VectorPathAvailable() {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2;
}

struct YvvLanes {
  __m256d B, b1, b2, b3;
};

__attribute__((target("avx2"))) inline YvvLanes Broadcast(const YvvCoefs& c) {
  return {_mm256_set1_pd(c.B), _mm256_set1_pd(c.b1), _mm256_set1_pd(c.b2), _mm256_set1_pd(c.b3)};
}

// b3*y3 + ((B*x + b1*y1) + b2*y2), as IirStep.
__attribute__((target("avx2"))) inline __m256d StepLanes(const YvvLanes& c, __m256d x, __m256d y1, __m256d y2,
                                                        __m256d y3) {
  const __m256d inner = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(c.B, x), _mm256_mul_pd(c.b1, y1)),
                                      _mm256_mul_pd(c.b2, y2));
  return _mm256_add_pd(_mm256_mul_pd(c.b3, y3), inner);
}

// Store8 on four lanes: NaN and values up to 0 give 0 (max returns its
// second operand for NaN), 255 and above 255, the rest truncate.
__attribute__((target("avx2"))) inline __m128i ToBytes32(__m256d v) {
  v = _mm256_min_pd(_mm256_max_pd(v, _mm256_setzero_pd()), _mm256_set1_pd(255.0));
  return _mm256_cvttpd_epi32(v);
}

// Four bytes from p as four lanes.
__attribute__((target("avx2"))) inline __m256d FourBytes(uint32_t v) {
  return _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(static_cast<int>(v))));
}

__attribute__((target("avx2"))) inline uint32_t PackBytes(__m256d v) {
  const __m128i i = ToBytes32(v);
  return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packus_epi32(i, i), i)));
}

// The row pass of R rows of a colour image of Step bytes a pixel (3 or 4):
// one pixel's three colour bytes are three lanes of a vector (the fourth
// lane runs along unused), the R rows R independent recursions. w is
// scratch of width x R vectors. Step 4 zeroes the fourth byte of each pixel.
template <int Step, int R>
__attribute__((target("avx2"))) void RowsColor8(uint8_t* buf, int width, int firstRow, const YvvCoefs& k,
                                                __m256d* w) {
  const YvvLanes c = Broadcast(k);
  uint8_t* row[R];
  for (int r = 0; r < R; ++r) row[r] = buf + (static_cast<size_t>(firstRow) + r) * width * Step;
  // A pixel's bytes; the last pixel of a Step 3 row is read byte by byte so
  // that nothing past the image is read.
  auto pixel = [](const uint8_t* p, bool last) {
    uint32_t v;
    if (Step == 4 || !last) {
      std::memcpy(&v, p, 4);
    } else {
      v = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16;
    }
    return v;
  };
  __m256d y1[R], y2[R], y3[R];
  for (int r = 0; r < R; ++r) {
    const __m256d x = FourBytes(pixel(row[r], width == 1));
    const __m256d v = StepLanes(c, x, x, x, x);
    w[r] = v;
    y1[r] = y2[r] = y3[r] = v;
  }
  for (int j = 1; j < width; ++j) {
    const bool last = j == width - 1;
    __m256d* wj = w + static_cast<size_t>(j) * R;
    for (int r = 0; r < R; ++r) {
      const __m256d x = FourBytes(pixel(row[r] + static_cast<size_t>(j) * Step, last));
      const __m256d v = StepLanes(c, x, y1[r], y2[r], y3[r]);
      wj[r] = v;
      y3[r] = y2[r];
      y2[r] = y1[r];
      y1[r] = v;
    }
  }
  // Backward, written as it goes: a Step 3 pixel is stored as four bytes
  // whose last is the first byte of the pixel after it, already final.
  uint32_t next[R];
  {
    const __m256d* wl = w + static_cast<size_t>(width - 1) * R;
    for (int r = 0; r < R; ++r) {
      const __m256d v = StepLanes(c, wl[r], wl[r], wl[r], wl[r]);
      y1[r] = y2[r] = y3[r] = v;
      const uint32_t px = PackBytes(v) & 0xFFFFFFu;
      uint8_t* d = row[r] + static_cast<size_t>(width - 1) * Step;
      if (Step == 4) {
        std::memcpy(d, &px, 4);
      } else {
        d[0] = static_cast<uint8_t>(px);
        d[1] = static_cast<uint8_t>(px >> 8);
        d[2] = static_cast<uint8_t>(px >> 16);
      }
      next[r] = px;
    }
  }
  for (int j = width - 2; j >= 0; --j) {
    const __m256d* wj = w + static_cast<size_t>(j) * R;
    for (int r = 0; r < R; ++r) {
      const __m256d v = StepLanes(c, wj[r], y1[r], y2[r], y3[r]);
      y3[r] = y2[r];
      y2[r] = y1[r];
      y1[r] = v;
      uint32_t px = PackBytes(v) & 0xFFFFFFu;
      const uint32_t out = Step == 4 ? px : px | (next[r] & 0xFFu) << 24;
      std::memcpy(row[r] + static_cast<size_t>(j) * Step, &out, 4);
      next[r] = px;
    }
  }
}

// The column pass over a block of up to 32 byte columns [x0, x0 + nb) of a
// matrix of `height` rows of rowBytes bytes: each byte column is one line
// (the colour channels of a pixel are independent columns here), eight
// vectors of four a row, read and written in memory order. w is scratch of
// height x 8 vectors.
// One row of a column block: 32 bytes (nb of them at the matrix's right
// edge, through a zero-padded copy) as eight vectors of four lanes.
__attribute__((target("avx2"))) inline void LoadBlockRow(const uint8_t* p, int nb, __m256d* x) {
  alignas(16) uint8_t tmp[32] = {};
  if (nb < 32) {
    std::memcpy(tmp, p, static_cast<size_t>(nb));
    p = tmp;
  }
  const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
  x[0] = _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(lo));
  x[1] = _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_srli_si128(lo, 4)));
  x[2] = _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_srli_si128(lo, 8)));
  x[3] = _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_srli_si128(lo, 12)));
  x[4] = _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(hi));
  x[5] = _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_srli_si128(hi, 4)));
  x[6] = _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_srli_si128(hi, 8)));
  x[7] = _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_srli_si128(hi, 12)));
}

__attribute__((target("avx2"))) inline void StoreBlockRow(uint8_t* p, int nb, const __m256d* o) {
  const __m128i lo = _mm_packus_epi16(_mm_packus_epi32(ToBytes32(o[0]), ToBytes32(o[1])),
                                      _mm_packus_epi32(ToBytes32(o[2]), ToBytes32(o[3])));
  const __m128i hi = _mm_packus_epi16(_mm_packus_epi32(ToBytes32(o[4]), ToBytes32(o[5])),
                                      _mm_packus_epi32(ToBytes32(o[6]), ToBytes32(o[7])));
  if (nb < 32) {
    alignas(16) uint8_t tmp[32];
    _mm_store_si128(reinterpret_cast<__m128i*>(tmp), lo);
    _mm_store_si128(reinterpret_cast<__m128i*>(tmp + 16), hi);
    std::memcpy(p, tmp, static_cast<size_t>(nb));
  } else {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), lo);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 16), hi);
  }
}

// The column pass over a block of up to 32 byte columns [x0, x0 + nb) of a
// matrix of `height` rows of rowBytes bytes: each byte column is one line
// (the colour channels of a pixel are independent columns here), eight
// vectors of four a row, read and written in memory order. w is scratch of
// height x 8 vectors.
__attribute__((target("avx2"))) void ColumnBlock8(uint8_t* buf, size_t rowBytes, int height, size_t x0, int nb,
                                                  const YvvCoefs& k, __m256d* w) {
  constexpr int V = 8;
  const YvvLanes c = Broadcast(k);
  auto at = [&](int j) { return buf + static_cast<size_t>(j) * rowBytes + x0; };
  __m256d x[V];
  LoadBlockRow(at(0), nb, x);
  for (int v = 0; v < V; ++v) w[v] = StepLanes(c, x[v], x[v], x[v], x[v]);
  for (int j = 1; j < height; ++j) {
    LoadBlockRow(at(j), nb, x);
    __m256d* wj = w + static_cast<size_t>(j) * V;
    const __m256d* w1 = wj - V;
    const __m256d* w2 = j >= 2 ? wj - 2 * V : w1;
    const __m256d* w3 = j >= 3 ? wj - 3 * V : w2;
    for (int v = 0; v < V; ++v) wj[v] = StepLanes(c, x[v], w1[v], w2[v], w3[v]);
  }
  // Backward: o of the three rows below, in a ring of three rows of vectors.
  __m256d ring[3][V];
  const __m256d* wl = w + static_cast<size_t>(height - 1) * V;
  for (int v = 0; v < V; ++v) ring[0][v] = StepLanes(c, wl[v], wl[v], wl[v], wl[v]);
  StoreBlockRow(at(height - 1), nb, ring[0]);
  for (int v = 0; v < V; ++v) ring[1][v] = ring[2][v] = ring[0][v];
  int i1 = 0, i2 = 1, i3 = 2;  // ring rows of o[j + 1], o[j + 2], o[j + 3]
  for (int j = height - 2; j >= 0; --j) {
    const __m256d* wj = w + static_cast<size_t>(j) * V;
    __m256d* o = ring[i3];  // o[j + 3] is no longer needed
    for (int v = 0; v < V; ++v) o[v] = StepLanes(c, wj[v], ring[i1][v], ring[i2][v], ring[i3][v]);
    StoreBlockRow(at(j), nb, o);
    const int t = i3;
    i3 = i2;
    i2 = i1;
    i1 = t;
  }
}

// Scratch vectors of the calling thread for the vector passes, aligned.
__m256d* VectorScratch(size_t count) {
  double* d = Scratch(count * 4 + 4, 0);
  const uintptr_t a = (reinterpret_cast<uintptr_t>(d) + 31) & ~static_cast<uintptr_t>(31);
  return reinterpret_cast<__m256d*>(a);
}

// Both passes of an 8-bit blur: the rows (a colour image of Step 3 or 4 in
// vectors of one pixel, a grey one through the lane blocks), then the byte
// columns of the whole matrix. True when taken; false leaves the image to
// the scalar path.
bool YvvVector8(uint8_t* buf, int width, int height, const YvvCoefs& k, int step, bool parallel) {
  if (!g_bVectorBlur || !VectorPathAvailable()) return false;
  if (step != 1 && step != 3 && step != 4) return false;
  auto each = [&](int64_t n, const std::function<void(int64_t, int64_t)>& body) {
    if (parallel) wyl::parallel_for_chunks(0, n, body, 1);
    else body(0, n);
  };
  if (step == 1) {
    Pass<uint8_t> rows{buf, height, width, static_cast<ptrdiff_t>(width), 1, 1, 0};
    RunPass(rows, k, parallel, Store8{});
  } else {
    constexpr int R = 8;
    const int groups = height / R, rest = height % R;
    each(groups + rest, [&](int64_t lo, int64_t hi) {
      __m256d* w = VectorScratch(static_cast<size_t>(width) * R);
      for (int64_t g = lo; g < hi; ++g) {
        if (g < groups) {
          if (step == 3) RowsColor8<3, R>(buf, width, static_cast<int>(g) * R, k, w);
          else RowsColor8<4, R>(buf, width, static_cast<int>(g) * R, k, w);
        } else {
          const int y = groups * R + static_cast<int>(g - groups);
          if (step == 3) RowsColor8<3, 1>(buf, width, y, k, w);
          else RowsColor8<4, 1>(buf, width, y, k, w);
        }
      }
    });
  }
  const size_t rowBytes = static_cast<size_t>(width) * step;
  const int64_t blocks = static_cast<int64_t>((rowBytes + 31) / 32);
  each(blocks, [&](int64_t lo, int64_t hi) {
    __m256d* w = VectorScratch(static_cast<size_t>(height) * 8);
    for (int64_t b = lo; b < hi; ++b) {
      const size_t x0 = static_cast<size_t>(b) * 32;
      ColumnBlock8(buf, rowBytes, height, x0, static_cast<int>(std::min<size_t>(32, rowBytes - x0)), k, w);
    }
  });
  return true;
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
  if constexpr (std::is_same_v<T, uint8_t>) {
    if ((step == 1 && chans == 1) || (chans == 3 && zeroRowTail)) {
      if (YvvVector8(buf, width, height, c, step, parallel)) return;
    }
  }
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
