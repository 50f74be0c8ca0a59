// Young-van Vliet recursive Gaussian blur (third-order filter run forward and
// then backward along every row, then every column), serial and parallel.
//
// Lines are filtered in blocks: a block gathers several rows (or columns) into
// an interleaved scratch array so that the recursion runs across many lines
// at once. Each line's arithmetic is the same whatever the block, so the
// serial and the parallel paths give identical results.
#include "imaging/gaussian_rec_blur.h"

#include <immintrin.h>
#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/parallel.h"

namespace wyl {

int g_bParallelBlur = 1;
int g_bVectorBlur = 2;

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
// its lines while it runs, and nothing is allocated per line. Every user
// writes before it reads, so the memory is not cleared. Large scratch is
// mapped with its pages made at once (one call instead of a fault per page,
// which is much of a short blur's cost when every thread makes its own).
double* Scratch(size_t count, int which) {
  struct Lines {
    double* p = nullptr;
    size_t bytes = 0;
    bool mapped = false;
    void Free() {
      if (mapped) munmap(p, bytes);
      else delete[] p;
      p = nullptr;
      bytes = 0;
    }
    ~Lines() { Free(); }
  };
  thread_local Lines lines[2];
  Lines& l = lines[which];
  const size_t bytes = count * sizeof(double);
  if (l.bytes < bytes) {
    l.Free();
    constexpr size_t kMapAbove = size_t(1) << 20;
    void* m = bytes >= kMapAbove ? mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0)
                                 : MAP_FAILED;
    l.mapped = m != MAP_FAILED;
    l.p = l.mapped ? static_cast<double*>(m) : new double[count];
    l.bytes = bytes;
  }
  return l.p;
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

// Store8 on four lanes, up to the packing into bytes: values above 255 give
// 255 here (min returns its second operand, v, for NaN); NaN and values up
// to 0 truncate to 0 or to the out-of-range integer 0x80000000, both of
// which the unsigned saturating packs that follow turn into 0.
__attribute__((target("avx2"))) inline __m128i ToBytes32(__m256d v) {
  return _mm256_cvttpd_epi32(_mm256_min_pd(_mm256_set1_pd(255.0), v));
}

// Four bytes of p as four lanes.
__attribute__((target("avx2"))) inline __m256d Lane(const uint8_t* p) {
  int bits;
  std::memcpy(&bits, p, 4);
  return _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(bits)));
}

// One row of a block of NB bytes: p itself, or (nb < NB bytes at the
// matrix's right edge) a zero-padded copy in tmp.
template <int NB>
inline const uint8_t* PaddedRow(const uint8_t* p, int nb, uint8_t* tmp) {
  if (nb >= NB) return p;
  std::memset(tmp, 0, NB);
  std::memcpy(tmp, p, static_cast<size_t>(nb));
  return tmp;
}

// One row of a block of V vectors of four lanes (4V bytes).
template <int V>
inline const uint8_t* RowBytes(const uint8_t* p, int nb, uint8_t* tmp) {
  return PaddedRow<4 * V>(p, nb, tmp);
}

// V vectors of four lanes into the bytes of a row of a block.
template <int V>
__attribute__((target("avx2"))) inline void StoreLanes(uint8_t* p, int nb, const __m256d* o) {
  static_assert(V % 2 == 0, "vectors are stored in pairs");
  constexpr int NB = 4 * V;
  alignas(16) uint8_t tmp[NB];
  uint8_t* d = nb < NB ? tmp : p;
  int v = 0;
#pragma GCC unroll 4
  for (; v + 4 <= V; v += 4) {
    const __m128i lo = _mm_packus_epi32(ToBytes32(o[v]), ToBytes32(o[v + 1]));
    const __m128i hi = _mm_packus_epi32(ToBytes32(o[v + 2]), ToBytes32(o[v + 3]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * v), _mm_packus_epi16(lo, hi));
  }
  if (v < V) {
    const __m128i a = _mm_packus_epi32(ToBytes32(o[v]), ToBytes32(o[v + 1]));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(d + 4 * v), _mm_packus_epi16(a, a));
  }
  if (nb < NB) std::memcpy(p, tmp, static_cast<size_t>(nb));
}

// Rows ahead of the one filtered whose bytes are fetched early.
constexpr int kPrefetchRows = 16;

// The column pass over a block of up to 4V byte columns [x0, x0 + nb) of a
// matrix of `height` rows of rowBytes bytes: each byte column is one line
// (the colour channels of a pixel are independent columns here), V vectors
// of four a row, read and written in memory order. w is scratch of
// height x V vectors. A block narrower than 4V bytes (the matrix's right
// edge) goes through zero-padded copies of its rows.
template <int V>
__attribute__((target("avx2"))) void ColumnBlock(uint8_t* buf, size_t rowBytes, int height,
                                                 size_t x0, int nb, const YvvCoefs& k,
                                                 __m256d* w) {
  const YvvLanes c = Broadcast(k);
  auto at = [&](int j) { return buf + static_cast<size_t>(j) * rowBytes + x0; };
  alignas(16) uint8_t tmp[4 * V];
  // Forward. The step's chain runs through y1 (w of the row above), kept in
  // registers; w of two and three rows above are read back from w.
  __m256d y1[V];
  const uint8_t* p = RowBytes<V>(at(0), nb, tmp);
#pragma GCC unroll 16
  for (int v = 0; v < V; ++v) {
    const __m256d x = Lane(p + 4 * v);
    w[v] = y1[v] = StepLanes(c, x, x, x, x);
  }
  p = RowBytes<V>(at(1), nb, tmp);
#pragma GCC unroll 16
  for (int v = 0; v < V; ++v) w[V + v] = y1[v] = StepLanes(c, Lane(p + 4 * v), w[v], w[v], w[v]);
  p = RowBytes<V>(at(2), nb, tmp);
#pragma GCC unroll 16
  for (int v = 0; v < V; ++v) w[2 * V + v] = y1[v] = StepLanes(c, Lane(p + 4 * v), w[V + v], w[v], w[v]);
  for (int j = 3; j < height; ++j) {
    if (j + kPrefetchRows < height) _mm_prefetch(reinterpret_cast<const char*>(at(j + kPrefetchRows)), _MM_HINT_T0);
    p = RowBytes<V>(at(j), nb, tmp);
    __m256d* wj = w + static_cast<size_t>(j) * V;
    const __m256d* w2 = wj - 2 * V;
    const __m256d* w3 = wj - 3 * V;
#pragma GCC unroll 16
    for (int v = 0; v < V; ++v) wj[v] = y1[v] = StepLanes(c, Lane(p + 4 * v), y1[v], w2[v], w3[v]);
  }
  // Backward, over w: o[j] replaces w[j] once used; o of the row below stays
  // in registers.
  const int n = height;
  __m256d* wl = w + static_cast<size_t>(n - 1) * V;
#pragma GCC unroll 16
  for (int v = 0; v < V; ++v) wl[v] = y1[v] = StepLanes(c, wl[v], wl[v], wl[v], wl[v]);
  StoreLanes<V>(at(n - 1), nb, wl);
  __m256d* wm = wl - V;  // row n - 2
#pragma GCC unroll 16
  for (int v = 0; v < V; ++v) wm[v] = y1[v] = StepLanes(c, wm[v], y1[v], wl[v], wl[v]);
  StoreLanes<V>(at(n - 2), nb, wm);
  __m256d* wk = wm - V;  // row n - 3
#pragma GCC unroll 16
  for (int v = 0; v < V; ++v) wk[v] = y1[v] = StepLanes(c, wk[v], y1[v], wl[v], wl[v]);
  StoreLanes<V>(at(n - 3), nb, wk);
  for (int j = n - 4; j >= 0; --j) {
    if (j >= kPrefetchRows) _mm_prefetch(reinterpret_cast<const char*>(at(j - kPrefetchRows)), _MM_HINT_T0);
    __m256d* oj = w + static_cast<size_t>(j) * V;
    const __m256d* o2 = oj + 2 * V;
    const __m256d* o3 = oj + 3 * V;
#pragma GCC unroll 16
    for (int v = 0; v < V; ++v) oj[v] = y1[v] = StepLanes(c, oj[v], y1[v], o2[v], o3[v]);
    StoreLanes<V>(at(j), nb, oj);
  }
}

// The column pass of ColumnBlock cut into stretches of rows, so that
// several blocks side by side can take turns over the same rows while those
// rows' pages and cache lines are at hand. ColumnForward runs rows [j0, j1)
// of the forward recursion, all rows above j0 done; ColumnBackward runs rows
// [j0, j1) of the backward one from j1 - 1 down, all rows from j1 on done.
// Each row gets exactly the steps ColumnBlock gives it.
template <int V>
__attribute__((target("avx2"))) void ColumnForward(const uint8_t* buf, size_t rowBytes, size_t x0,
                                                   int nb, const YvvLanes& c, __m256d* w, int j0,
                                                   int j1) {
  auto at = [&](int j) { return buf + static_cast<size_t>(j) * rowBytes + x0; };
  alignas(16) uint8_t tmp[4 * V];
  __m256d y1[V];
  int j = j0;
  for (; j < std::min(j1, 3); ++j) {
    const uint8_t* p = RowBytes<V>(at(j), nb, tmp);
    __m256d* wj = w + static_cast<size_t>(j) * V;
#pragma GCC unroll 16
    for (int v = 0; v < V; ++v) {
      const __m256d x = Lane(p + 4 * v);
      if (j == 0) wj[v] = y1[v] = StepLanes(c, x, x, x, x);
      else if (j == 1) wj[v] = y1[v] = StepLanes(c, x, w[v], w[v], w[v]);
      else wj[v] = y1[v] = StepLanes(c, x, w[V + v], w[v], w[v]);
    }
  }
  if (j >= j1) return;
  if (j == j0) {
#pragma GCC unroll 16
    for (int v = 0; v < V; ++v) y1[v] = w[static_cast<size_t>(j - 1) * V + v];
  }
  for (; j < j1; ++j) {
    const uint8_t* p = RowBytes<V>(at(j), nb, tmp);
    __m256d* wj = w + static_cast<size_t>(j) * V;
    const __m256d* w2 = wj - 2 * V;
    const __m256d* w3 = wj - 3 * V;
#pragma GCC unroll 16
    for (int v = 0; v < V; ++v) wj[v] = y1[v] = StepLanes(c, Lane(p + 4 * v), y1[v], w2[v], w3[v]);
  }
}

template <int V>
__attribute__((target("avx2"))) void ColumnBackward(uint8_t* buf, size_t rowBytes, int n, size_t x0,
                                                    int nb, const YvvLanes& c, __m256d* w, int j0,
                                                    int j1) {
  auto at = [&](int j) { return buf + static_cast<size_t>(j) * rowBytes + x0; };
  __m256d y1[V];
  __m256d* wl = w + static_cast<size_t>(n - 1) * V;
  int j = j1 - 1;
  for (; j >= std::max(j0, n - 3); --j) {
    __m256d* oj = w + static_cast<size_t>(j) * V;
#pragma GCC unroll 16
    for (int v = 0; v < V; ++v) {
      if (j == n - 1) oj[v] = y1[v] = StepLanes(c, oj[v], oj[v], oj[v], oj[v]);
      else if (j == n - 2) oj[v] = y1[v] = StepLanes(c, oj[v], wl[v], wl[v], wl[v]);
      else oj[v] = y1[v] = StepLanes(c, oj[v], oj[V + v], wl[v], wl[v]);
    }
    StoreLanes<V>(at(j), nb, oj);
  }
  if (j < j0) return;
  if (j == j1 - 1) {
#pragma GCC unroll 16
    for (int v = 0; v < V; ++v) y1[v] = w[static_cast<size_t>(j + 1) * V + v];
  }
  for (; j >= j0; --j) {
    __m256d* oj = w + static_cast<size_t>(j) * V;
    const __m256d* o2 = oj + 2 * V;
    const __m256d* o3 = oj + 3 * V;
#pragma GCC unroll 16
    for (int v = 0; v < V; ++v) oj[v] = y1[v] = StepLanes(c, oj[v], y1[v], o2[v], o3[v]);
    StoreLanes<V>(at(j), nb, oj);
  }
}

// Blocks of the image's column pass that take turns over the same rows, and
// the rows of one turn: the pages of a turn's rows stay in the first-level
// address translation cache, and a group's 64 bytes of a row (a cache
// line's worth) are fetched once for both its blocks.
constexpr int kGroupBlocks = 2;
constexpr int kTurnRows = 64;

// The column pass over the byte columns [x0, x0 + nb) of the matrix, nb up
// to kGroupBlocks x 4V, as blocks of 4V bytes taking turns. w: scratch of
// kGroupBlocks x height x V vectors.
template <int V>
void ColumnGroup(uint8_t* buf, size_t rowBytes, int height, size_t x0, int nb, const YvvCoefs& k,
                 __m256d* w) {
  const YvvLanes c = Broadcast(k);
  constexpr int BB = 4 * V;
  const int blocks = (nb + BB - 1) / BB;
  const size_t perBlock = static_cast<size_t>(height) * V;
  auto width = [&](int b) { return std::min(BB, nb - b * BB); };
  for (int j0 = 0; j0 < height; j0 += kTurnRows) {
    const int j1 = std::min(height, j0 + kTurnRows);
    for (int b = 0; b < blocks; ++b)
      ColumnForward<V>(buf, rowBytes, x0 + static_cast<size_t>(b) * BB, width(b), c, w + b * perBlock, j0, j1);
  }
  for (int j1 = height; j1 > 0; j1 -= kTurnRows) {
    const int j0 = std::max(0, j1 - kTurnRows);
    for (int b = 0; b < blocks; ++b)
      ColumnBackward<V>(buf, rowBytes, height, x0 + static_cast<size_t>(b) * BB, width(b), c, w + b * perBlock, j0,
                        j1);
  }
}

// ---- The row pass as a column pass: a band of 16 rows is turned into a
// matrix with one row of 16 x planes bytes per pixel, plane p holding the
// band's 16 rows of one channel (colour) or of one half of a 32-row band
// (grey); the column pass runs down that matrix and the result goes back
// into the band. Every row's line is then filtered exactly as in the column
// pass, one lane each.

// Two 16 x 16 byte blocks, one in each half of the vectors, transposed in
// place: byte c of a[r] goes to byte r of a[c], in each half.
__attribute__((target("avx2"))) inline void Transpose16(__m256i* a) {
  __m256i b[16], t[16];
#pragma GCC unroll 16
  for (int i = 0; i < 8; ++i) {
    b[2 * i] = _mm256_unpacklo_epi8(a[2 * i], a[2 * i + 1]);
    b[2 * i + 1] = _mm256_unpackhi_epi8(a[2 * i], a[2 * i + 1]);
  }
  // b[2i] holds columns 0-7 of rows 2i, 2i+1 as pairs; b[2i+1] columns 8-15.
#pragma GCC unroll 4
  for (int g = 0; g < 4; ++g) {  // rows 4g .. 4g+3
    const __m256i* s = b + 4 * g;
    __m256i* d = t + 4 * g;
    d[0] = _mm256_unpacklo_epi16(s[0], s[2]);  // columns 0-3
    d[1] = _mm256_unpackhi_epi16(s[0], s[2]);  // 4-7
    d[2] = _mm256_unpacklo_epi16(s[1], s[3]);  // 8-11
    d[3] = _mm256_unpackhi_epi16(s[1], s[3]);  // 12-15
  }
  // t[4g + q] holds columns 4q .. 4q+3 of rows 4g .. 4g+3, four bytes a column.
#pragma GCC unroll 2
  for (int h = 0; h < 2; ++h) {  // rows 8h .. 8h+7
#pragma GCC unroll 4
    for (int q = 0; q < 4; ++q) {
      b[8 * h + 2 * q] = _mm256_unpacklo_epi32(t[8 * h + q], t[8 * h + 4 + q]);      // columns 4q, 4q+1
      b[8 * h + 2 * q + 1] = _mm256_unpackhi_epi32(t[8 * h + q], t[8 * h + 4 + q]);  // 4q+2, 4q+3
    }
  }
  // b[8h + m] holds columns 2m, 2m+1 of rows 8h .. 8h+7, eight bytes a column.
#pragma GCC unroll 8
  for (int m = 0; m < 8; ++m) {
    a[2 * m] = _mm256_unpacklo_epi64(b[m], b[8 + m]);
    a[2 * m + 1] = _mm256_unpackhi_epi64(b[m], b[8 + m]);
  }
}

// Shuffle masks between 16 pixels of Step bytes (Step 16-byte chunks) and
// their channel planes of 16 bytes, the same in both halves of a vector;
// bytes of no channel come out 0.
struct PlaneMasks {
  alignas(32) uint8_t split[3][4][32];  // [channel][chunk]
  alignas(32) uint8_t join[4][3][32];   // [chunk][channel]
};

template <int Step>
const PlaneMasks& Masks() {
  static const PlaneMasks m = [] {
    PlaneMasks t{};
    for (int ch = 0; ch < 3; ++ch)
      for (int q = 0; q < 4; ++q)
        for (int i = 0; i < 32; ++i) {
          const int s = Step * (i % 16) + ch;
          t.split[ch][q][i] = static_cast<uint8_t>(s / 16 == q ? s % 16 : 0x80);
        }
    for (int q = 0; q < 4; ++q)
      for (int ch = 0; ch < 3; ++ch)
        for (int i = 0; i < 32; ++i) {
          const int o = 16 * q + i % 16;
          t.join[q][ch][i] = static_cast<uint8_t>(o % Step == ch ? o / Step : 0x80);
        }
    return t;
  }();
  return m;
}

__attribute__((target("avx2"))) inline __m256i Mask(const uint8_t* m) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(m));
}

// Planes of one band: 3 for colour, 2 (halves of 32 rows) for grey.
template <int Step>
constexpr int BandPlanes() {
  return Step == 1 ? 2 : 3;
}
template <int Step>
constexpr int BandRows() {
  return Step == 1 ? 32 : 16;
}

// Rows [y0, y0 + rows) (rows up to BandRows) into M: M[x * 16P + p * 16 + r]
// is row r's channel p of pixel x (colour), or row 16p + r's pixel x (grey);
// missing rows give 0. The band goes 32 pixels at a time, pixels 0-15 of
// them in the low halves of the vectors and 16-31 in the high ones.
template <int Step>
__attribute__((target("avx2"))) void BandToMatrix(const uint8_t* buf, int width, int y0, int rows,
                                                  uint8_t* M) {
  constexpr int P = BandPlanes<Step>();
  constexpr int R = BandRows<Step>();
  const PlaneMasks& mk = Masks<Step>();
  const size_t rowBytes = static_cast<size_t>(width) * Step;
  for (int x0 = 0; x0 < width; x0 += 32) {
    const int n = std::min(32, width - x0);
    __m256i pl[P][16];
    for (int r = 0; r < R; ++r) {
      __m256i in[Step];
      if (r < rows) {
        const uint8_t* src = buf + (static_cast<size_t>(y0) + r) * rowBytes + static_cast<size_t>(x0) * Step;
        alignas(32) uint8_t tmp[32 * Step];
        if (n < 32) {
          std::memset(tmp, 0, sizeof tmp);
          std::memcpy(tmp, src, static_cast<size_t>(n) * Step);
          src = tmp;
        }
#pragma GCC unroll 4
        for (int q = 0; q < Step; ++q)
          in[q] = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(src + 16 * (Step + q)),
                                      reinterpret_cast<const __m128i*>(src + 16 * q));
      } else {
#pragma GCC unroll 4
        for (int q = 0; q < Step; ++q) in[q] = _mm256_setzero_si256();
      }
      if constexpr (Step == 1) {
        pl[r / 16][r % 16] = in[0];
      } else {
#pragma GCC unroll 3
        for (int ch = 0; ch < 3; ++ch) {
          __m256i acc = _mm256_shuffle_epi8(in[0], Mask(mk.split[ch][0]));
#pragma GCC unroll 4
          for (int q = 1; q < Step; ++q) acc = _mm256_or_si256(acc, _mm256_shuffle_epi8(in[q], Mask(mk.split[ch][q])));
          pl[ch][r] = acc;
        }
      }
    }
#pragma GCC unroll 3
    for (int p = 0; p < P; ++p) Transpose16(pl[p]);
    for (int x = 0; x < std::min(n, 16); ++x)
#pragma GCC unroll 3
      for (int p = 0; p < P; ++p)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(M + (static_cast<size_t>(x0) + x) * 16 * P + 16 * p),
                         _mm256_castsi256_si128(pl[p][x]));
    for (int x = 16; x < n; ++x)
#pragma GCC unroll 3
      for (int p = 0; p < P; ++p)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(M + (static_cast<size_t>(x0) + x) * 16 * P + 16 * p),
                         _mm256_extracti128_si256(pl[p][x - 16], 1));
  }
}

// The inverse of BandToMatrix for the band's rows; a colour pixel's bytes
// beyond the third come back 0.
template <int Step>
__attribute__((target("avx2"))) void MatrixToBand(const uint8_t* M, int width, int y0, int rows,
                                                  uint8_t* buf) {
  constexpr int P = BandPlanes<Step>();
  constexpr int R = BandRows<Step>();
  const PlaneMasks& mk = Masks<Step>();
  const size_t rowBytes = static_cast<size_t>(width) * Step;
  for (int x0 = 0; x0 < width; x0 += 32) {
    const int n = std::min(32, width - x0);
    __m256i pl[P][16];
    for (int x = 0; x < 16; ++x)
#pragma GCC unroll 3
      for (int p = 0; p < P; ++p) {
        const uint8_t* lo = M + (static_cast<size_t>(x0) + x) * 16 * P + 16 * p;
        const __m128i l = x < n ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(lo)) : _mm_setzero_si128();
        const __m128i h = x + 16 < n ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(lo + 16 * 16 * P))
                                     : _mm_setzero_si128();
        pl[p][x] = _mm256_set_m128i(h, l);
      }
#pragma GCC unroll 3
    for (int p = 0; p < P; ++p) Transpose16(pl[p]);
    for (int r = 0; r < std::min(rows, R); ++r) {
      alignas(32) uint8_t tmp[32 * Step];
      uint8_t* dst = buf + (static_cast<size_t>(y0) + r) * rowBytes + static_cast<size_t>(x0) * Step;
      uint8_t* d = n < 32 ? tmp : dst;
      if constexpr (Step == 1) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), pl[r / 16][r % 16]);
      } else {
#pragma GCC unroll 4
        for (int q = 0; q < Step; ++q) {
          __m256i acc = _mm256_shuffle_epi8(pl[0][r], Mask(mk.join[q][0]));
#pragma GCC unroll 3
          for (int ch = 1; ch < 3; ++ch) acc = _mm256_or_si256(acc, _mm256_shuffle_epi8(pl[ch][r], Mask(mk.join[q][ch])));
          _mm256_storeu2_m128i(reinterpret_cast<__m128i*>(d + 16 * (Step + q)), reinterpret_cast<__m128i*>(d + 16 * q), acc);
        }
      }
      if (n < 32) std::memcpy(dst, tmp, static_cast<size_t>(n) * Step);
    }
  }
}

// ---- The AVX-512 forms: the same steps on eight lanes a vector, each lane
// its own line's recursion with every product and sum of the scalar step in
// its order, so every lane again gives the scalar line's value to the last
// bit. Half the instructions of the four-lane forms for the same lines; the
// band transposes are shared.

// As for AVX2, the processor's answer includes the system's saving of the
// wider registers.
bool WideVectorPathAvailable() {
  static const bool avx512 = __builtin_cpu_supports("avx512f");
  return avx512;
}

struct YvvLanes8 {
  __m512d B, b1, b2, b3;
};

__attribute__((target("avx512f"))) inline YvvLanes8 Broadcast8(const YvvCoefs& c) {
  return {_mm512_set1_pd(c.B), _mm512_set1_pd(c.b1), _mm512_set1_pd(c.b2), _mm512_set1_pd(c.b3)};
}

// b3*y3 + ((B*x + b1*y1) + b2*y2), as IirStep.
__attribute__((target("avx512f"))) inline __m512d StepLanes8(const YvvLanes8& c, __m512d x, __m512d y1,
                                                            __m512d y2, __m512d y3) {
  const __m512d inner = _mm512_add_pd(_mm512_add_pd(_mm512_mul_pd(c.B, x), _mm512_mul_pd(c.b1, y1)),
                                      _mm512_mul_pd(c.b2, y2));
  return _mm512_add_pd(_mm512_mul_pd(c.b3, y3), inner);
}

// The masked forms below select every lane, so they are the plain
// instructions; GCC 12 warns about the undefined source that the plain
// intrinsics pass.
constexpr __mmask8 kAllLanes8 = 0xFF;
constexpr __mmask16 kAllLanes16 = 0xFFFF;

// Eight bytes of p as eight lanes.
__attribute__((target("avx512f"))) inline __m512d Lane8(const uint8_t* p) {
  return _mm512_maskz_cvtepi32_pd(kAllLanes8,
                                  _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
}

// Store8 on eight lanes, up to the narrowing into bytes: NaN and values up to
// 0 give 0 (max returns its second operand, 0, for NaN), values above 255
// give 255, the rest truncate.
__attribute__((target("avx512f"))) inline __m256i ToInts8(__m512d v) {
  const __m512d low = _mm512_maskz_max_pd(kAllLanes8, v, _mm512_setzero_pd());
  return _mm512_maskz_cvttpd_epi32(kAllLanes8, _mm512_maskz_min_pd(kAllLanes8, low, _mm512_set1_pd(255.0)));
}

// V vectors of eight lanes into the bytes of a row of a block of 8V bytes.
template <int V>
__attribute__((target("avx512f"))) inline void StoreLanes8(uint8_t* p, int nb, const __m512d* o) {
  static_assert(V % 2 == 0, "vectors are stored in pairs");
  constexpr int NB = 8 * V;
  alignas(16) uint8_t tmp[NB];
  uint8_t* d = nb < NB ? tmp : p;
#pragma GCC unroll 8
  for (int v = 0; v < V; v += 2) {
    const __m512i ints =
        _mm512_maskz_inserti64x4(kAllLanes8, _mm512_castsi256_si512(ToInts8(o[v])), ToInts8(o[v + 1]), 1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 8 * v), _mm512_maskz_cvtepi32_epi8(kAllLanes16, ints));
  }
  if (nb < NB) std::memcpy(p, tmp, static_cast<size_t>(nb));
}

// One row j of the backward recursion on eight lanes: o3 becomes row j's o
// from its forward value and the o of the three rows below it (o1 the
// nearest, o3 the farthest, whose place it takes); the bytes go to row j of
// out. The o stay in registers, so the forward values are only read.
template <int V>
__attribute__((target("avx512f"), always_inline)) inline void BackRow8(const YvvLanes8& c, const __m512d* w,
                                                                     uint8_t* out, size_t outBytes, size_t x0,
                                                                     int nb, int j, __m512d* o3,
                                                                     const __m512d* o1, const __m512d* o2) {
  uint8_t* p = out + static_cast<size_t>(j) * outBytes + x0;
  if (j >= kPrefetchRows) {
    _mm_prefetch(reinterpret_cast<const char*>(p - kPrefetchRows * outBytes), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(p - kPrefetchRows * outBytes + nb - 1), _MM_HINT_T0);
  }
  const __m512d* wj = w + static_cast<size_t>(j) * V;
#pragma GCC unroll 16
  for (int v = 0; v < V; ++v) o3[v] = StepLanes8(c, wj[v], o1[v], o2[v], o3[v]);
  StoreLanes8<V>(p, nb, o3);
}

// ColumnBlock on eight lanes a vector: the column pass over a block of up to
// 8V byte columns [x0, x0 + nb) of a matrix of `height` rows, read from
// `in` (rows of inBytes) and written to `out` (rows of outBytes; it may be
// `in`), both in memory order; w is scratch of height x V vectors. A block
// narrower than 8V bytes goes through zero-padded copies of its rows.
template <int V>
__attribute__((target("avx512f"))) void ColumnBlock8(const uint8_t* in, size_t inBytes, uint8_t* out,
                                                     size_t outBytes, int height, size_t x0, int nb,
                                                     const YvvCoefs& k, __m512d* w) {
  const YvvLanes8 c = Broadcast8(k);
  auto at = [&](int j) { return in + static_cast<size_t>(j) * inBytes + x0; };
  auto to = [&](int j) { return out + static_cast<size_t>(j) * outBytes + x0; };
  // A block's bytes of a row may lie on two cache lines: both are fetched.
  auto fetch = [&](const uint8_t* p) {
    _mm_prefetch(reinterpret_cast<const char*>(p), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(p + nb - 1), _MM_HINT_T0);
  };
  alignas(16) uint8_t tmp[8 * V];
  // Forward; the chain's y1 stays in registers.
  __m512d y1[V];
  const uint8_t* p = PaddedRow<8 * V>(at(0), nb, tmp);
#pragma GCC unroll 16
  for (int v = 0; v < V; ++v) {
    const __m512d x = Lane8(p + 8 * v);
    w[v] = y1[v] = StepLanes8(c, x, x, x, x);
  }
  p = PaddedRow<8 * V>(at(1), nb, tmp);
#pragma GCC unroll 16
  for (int v = 0; v < V; ++v) w[V + v] = y1[v] = StepLanes8(c, Lane8(p + 8 * v), w[v], w[v], w[v]);
  p = PaddedRow<8 * V>(at(2), nb, tmp);
#pragma GCC unroll 16
  for (int v = 0; v < V; ++v) w[2 * V + v] = y1[v] = StepLanes8(c, Lane8(p + 8 * v), w[V + v], w[v], w[v]);
  for (int j = 3; j < height; ++j) {
    if (j + kPrefetchRows < height) fetch(at(j + kPrefetchRows));
    p = PaddedRow<8 * V>(at(j), nb, tmp);
    __m512d* wj = w + static_cast<size_t>(j) * V;
    const __m512d* w2 = wj - 2 * V;
    const __m512d* w3 = wj - 3 * V;
#pragma GCC unroll 16
    for (int v = 0; v < V; ++v) wj[v] = y1[v] = StepLanes8(c, Lane8(p + 8 * v), y1[v], w2[v], w3[v]);
  }
  // Backward: w is only read; o of the three rows below stay in A, B and C,
  // whose roles turn with every row.
  const int n = height;
  __m512d A[V], Bo[V], Co[V];
  const __m512d* wl = w + static_cast<size_t>(n - 1) * V;
#pragma GCC unroll 16
  for (int v = 0; v < V; ++v) A[v] = StepLanes8(c, wl[v], wl[v], wl[v], wl[v]);
  StoreLanes8<V>(to(n - 1), nb, A);
  const __m512d* wm = wl - V;
#pragma GCC unroll 16
  for (int v = 0; v < V; ++v) Bo[v] = StepLanes8(c, wm[v], A[v], A[v], A[v]);
  StoreLanes8<V>(to(n - 2), nb, Bo);
  const __m512d* wk = wm - V;
#pragma GCC unroll 16
  for (int v = 0; v < V; ++v) Co[v] = StepLanes8(c, wk[v], Bo[v], A[v], A[v]);
  StoreLanes8<V>(to(n - 3), nb, Co);
  int j = n - 4;
  for (; j >= 2; j -= 3) {
    BackRow8<V>(c, w, out, outBytes, x0, nb, j, A, Co, Bo);
    BackRow8<V>(c, w, out, outBytes, x0, nb, j - 1, Bo, A, Co);
    BackRow8<V>(c, w, out, outBytes, x0, nb, j - 2, Co, Bo, A);
  }
  if (j >= 0) BackRow8<V>(c, w, out, outBytes, x0, nb, j, A, Co, Bo);
  if (j >= 1) BackRow8<V>(c, w, out, outBytes, x0, nb, j - 1, Bo, A, Co);
}

// Scratch vectors of the calling thread for the vector passes, aligned for
// either width; count in vectors of four lanes.
__m256d* VectorScratch(size_t count) {
  double* d = Scratch(count * 4 + 8, 0);
  const uintptr_t a = (reinterpret_cast<uintptr_t>(d) + 63) & ~static_cast<uintptr_t>(63);
  return reinterpret_cast<__m256d*>(a);
}

// Vectors a row of the column pass runs at once in a band's matrix: all 48
// bytes of a colour band in one sweep, all 32 of a grey one.
template <int Step>
constexpr int BandVectors() {
  return Step == 1 ? 8 : 12;
}

// The row pass of one band: from src into its matrix, down the matrix's
// columns, back into dst (which may be src).
template <int Step>
void RowBand(const uint8_t* src, uint8_t* dst, int width, int y0, int rows, const YvvCoefs& k,
             uint8_t* M, __m256d* w) {
  constexpr int bytes = 16 * BandPlanes<Step>();
  constexpr int V = BandVectors<Step>();
  BandToMatrix<Step>(src, width, y0, rows, M);
  for (int x0 = 0; x0 < bytes; x0 += 4 * V) ColumnBlock<V>(M, bytes, width, static_cast<size_t>(x0), 4 * V, k, w);
  MatrixToBand<Step>(M, width, y0, rows, dst);
}

// RowBand on eight lanes a vector: a matrix row (48 bytes of colour, 32 of
// grey) is one sweep of 6 or 4 vectors.
template <int Step>
void RowBand8(const uint8_t* src, uint8_t* dst, int width, int y0, int rows, const YvvCoefs& k,
              uint8_t* M, __m512d* w) {
  constexpr int bytes = 16 * BandPlanes<Step>();
  BandToMatrix<Step>(src, width, y0, rows, M);
  ColumnBlock8<bytes / 8>(M, bytes, M, bytes, width, 0, bytes, k, w);
  MatrixToBand<Step>(M, width, y0, rows, dst);
}

// Vectors a row of one block of the image's column pass runs at once (32
// bytes): enough lines side by side to keep the multipliers busy, few enough
// that the chains stay in registers.
constexpr int kColumnVectors = 8;

// Vectors a row of one block of the image's column pass runs at once on
// eight lanes: a block of 64 bytes, a cache line's worth, in one sweep.
constexpr int kColumnVectors8 = 8;
// Blocks of the image's column pass whose bytes are gathered together.
constexpr int kStripBlocks8 = 2;

// The eight-lane column pass over the byte columns [x0, x0 + nb) of dst, nb
// up to kStripBlocks8 x 64: the strip's bytes of every row are first
// gathered into S (height rows of kStripBlocks8 x 64 bytes) by a loop whose
// loads do not wait on one another, so that many rows a row's length apart
// are fetched at once, where the recursion's long chains would fetch one or
// two at a time; the blocks then run from S back into dst. w: scratch of
// height x kColumnVectors8 vectors.
void ColumnStrip8(uint8_t* dst, size_t rowBytes, int height, size_t x0, size_t nb, const YvvCoefs& k,
                  uint8_t* S, __m512d* w) {
  constexpr size_t B = 8 * kColumnVectors8, SB = kStripBlocks8 * B;
  const uint8_t* from = dst + x0;
  if (nb == SB) {
    for (int j = 0; j < height; ++j) std::memcpy(S + j * SB, from + j * rowBytes, SB);
  } else {
    for (int j = 0; j < height; ++j) std::memcpy(S + j * SB, from + j * rowBytes, nb);
  }
  for (size_t b = 0; b * B < nb; ++b)
    ColumnBlock8<kColumnVectors8>(S, SB, dst + x0, rowBytes, height, b * B, static_cast<int>(std::min(B, nb - b * B)),
                                  k, w);
}

// Both passes of an 8-bit blur: the rows, band by band from src through the
// band's matrix into dst, then the byte columns of the whole of dst, in
// groups of blocks of 32 bytes (four lanes) or in gathered strips of 128
// (eight). True when taken; false leaves the image to the scalar path.
bool YvvVector8(const uint8_t* src, uint8_t* dst, int width, int height, const YvvCoefs& k, int step,
                bool parallel) {
  if (g_bVectorBlur <= 0 || !VectorPathAvailable()) return false;
  if (step != 1 && step != 3 && step != 4) return false;
  const bool wide = g_bVectorBlur >= 2 && WideVectorPathAvailable();
  auto each = [&](int64_t n, const std::function<void(int64_t, int64_t)>& body) {
    if (parallel) wyl::parallel_for_chunks(0, n, body, 1);
    else body(0, n);
  };
  const int bandRows = step == 1 ? BandRows<1>() : BandRows<3>();
  const int bandBytes = 16 * (step == 1 ? BandPlanes<1>() : BandPlanes<3>());
  const int bandVectors = step == 1 ? BandVectors<1>() : BandVectors<3>();
  const int bands = (height + bandRows - 1) / bandRows;
  constexpr int V = kColumnVectors;
  // Both passes take the forward values from one scratch of the larger
  // size, so that a thread's scratch is made (and its pages touched) once.
  // Either width needs as many bytes a row: 4 x bandVectors doubles a pixel
  // in the row pass, 4 x kGroupBlocks x V = 8 x kColumnVectors8 a row in the
  // column pass.
  // On eight lanes the column pass also keeps its gathered strip there, in
  // 4 x kStripBlocks8 more vectors a row.
  static_assert(kGroupBlocks * kColumnVectors == 2 * kColumnVectors8, "both widths share the scratch");
  const size_t scratch = std::max(static_cast<size_t>(width) * bandVectors,
                                  static_cast<size_t>(kGroupBlocks) * height * V +
                                      (wide ? static_cast<size_t>(height) * 2 * kStripBlocks8 : 0));
  each(bands, [&](int64_t lo, int64_t hi) {
    __m256d* w = VectorScratch(scratch);
    auto* w8 = reinterpret_cast<__m512d*>(w);
    auto* M = reinterpret_cast<uint8_t*>(Scratch((static_cast<size_t>(width) * bandBytes + 7) / 8, 1));
    for (int64_t b = lo; b < hi; ++b) {
      const int y0 = static_cast<int>(b) * bandRows;
      const int rows = std::min(bandRows, height - y0);
      if (wide) {
        if (step == 1) RowBand8<1>(src, dst, width, y0, rows, k, M, w8);
        else if (step == 3) RowBand8<3>(src, dst, width, y0, rows, k, M, w8);
        else RowBand8<4>(src, dst, width, y0, rows, k, M, w8);
      } else {
        if (step == 1) RowBand<1>(src, dst, width, y0, rows, k, M, w);
        else if (step == 3) RowBand<3>(src, dst, width, y0, rows, k, M, w);
        else RowBand<4>(src, dst, width, y0, rows, k, M, w);
      }
    }
  });
  const size_t rowBytes = static_cast<size_t>(width) * step;
  if (wide) {
    constexpr size_t SB = kStripBlocks8 * 8 * kColumnVectors8;
    const int64_t strips = static_cast<int64_t>((rowBytes + SB - 1) / SB);
    each(strips, [&](int64_t lo, int64_t hi) {
      auto* w = reinterpret_cast<__m512d*>(VectorScratch(scratch));
      auto* S = reinterpret_cast<uint8_t*>(w + static_cast<size_t>(height) * kColumnVectors8);
      for (int64_t b = lo; b < hi; ++b) {
        const size_t x0 = static_cast<size_t>(b) * SB;
        ColumnStrip8(dst, rowBytes, height, x0, std::min(SB, rowBytes - x0), k, S, w);
      }
    });
    return true;
  }
  // The columns in groups of blocks of 32 bytes a row.
  constexpr size_t G = static_cast<size_t>(kGroupBlocks) * 4 * V;
  const int64_t groups = static_cast<int64_t>((rowBytes + G - 1) / G);
  each(groups, [&](int64_t lo, int64_t hi) {
    __m256d* w = VectorScratch(scratch);
    for (int64_t g = lo; g < hi; ++g) {
      const size_t x0 = static_cast<size_t>(g) * G;
      ColumnGroup<V>(dst, rowBytes, height, x0, static_cast<int>(std::min(G, rowBytes - x0)), k, w);
    }
  });
  return true;
}

bool YvvGuards(int width, int height, double d) {
  // NaN fails the size test too. The vertical pass needs three samples, as
  // the horizontal one does.
  return d >= 0.62 && width >= 3 && height >= 3;
}

// Horizontal then vertical pass, from src into buf (src may be buf; where
// the guards refuse, buf receives src unchanged). zeroRowTail: the row pass
// zeroes the samples beyond the filtered ones.
template <class T, class Store>
void Yvv(const T* src, T* buf, int width, int height, double d, int step, int chans, bool zeroRowTail,
         bool parallel, Store store) {
  if (!buf || !src) return;
  if (!YvvGuards(width, height, d)) {
    if (src != buf && width > 0 && height > 0)
      std::memcpy(buf, src, static_cast<size_t>(width) * height * step * sizeof(T));
    return;
  }
  YvvCoefs c = YvvCoefficients(d);
  if constexpr (std::is_same_v<T, uint8_t>) {
    if ((step == 1 && chans == 1) || (chans == 3 && zeroRowTail)) {
      if (YvvVector8(src, buf, width, height, c, step, parallel)) return;
    }
  }
  if (src != buf) std::memcpy(buf, src, static_cast<size_t>(width) * height * step * sizeof(T));
  Pass<T> rows{buf, height, width, static_cast<ptrdiff_t>(width) * step, step, chans,
               zeroRowTail ? step - chans : 0};
  RunPass(rows, c, parallel, store);
  Pass<T> cols{buf, width, height, step, static_cast<ptrdiff_t>(width) * step, chans, 0};
  RunPass(cols, c, parallel, store);
}

bool TakesParallelPath(int width, int height) {
  return g_bParallelBlur != 0 && width >= 64 && height >= 64;
}

// The colour form from src into dst. A step below 3 would read into the next
// pixel: it is refused like the guards, dst receiving src unchanged.
void Colour8(const uint8_t* src, uint8_t* dst, int width, int height, double d, int step, bool parallel) {
  if (step < 3) {
    if (src && dst && src != dst && width > 0 && height > 0 && step > 0)
      std::memcpy(dst, src, static_cast<size_t>(width) * height * step);
    return;
  }
  Yvv<uint8_t>(src, dst, width, height, d, step, 3, true, parallel, Store8{});
}

}  // namespace

void CGaussianRecBlur::BlurGray8(uint8_t* buf, int width, int height, double d) {
  if (TakesParallelPath(width, height)) return BlurGray8Parallel(buf, width, height, d);
  Yvv<uint8_t>(buf, buf, width, height, d, 1, 1, false, false, Store8{});
}

void CGaussianRecBlur::BlurGray8Parallel(uint8_t* buf, int width, int height, double d) {
  Yvv<uint8_t>(buf, buf, width, height, d, 1, 1, false, true, Store8{});
}

void CGaussianRecBlur::BlurGray16(uint16_t* buf, int width, int height, double d) {
  if (TakesParallelPath(width, height)) return BlurGray16Parallel(buf, width, height, d);
  Yvv<uint16_t>(buf, buf, width, height, d, 1, 1, false, false, Store16{});
}

void CGaussianRecBlur::BlurGray16Parallel(uint16_t* buf, int width, int height, double d) {
  Yvv<uint16_t>(buf, buf, width, height, d, 1, 1, false, true, Store16{});
}

void CGaussianRecBlur::BlurColor8(uint8_t* buf, int width, int height, double d, int step) {
  BlurColor8(buf, buf, width, height, d, step);
}

void CGaussianRecBlur::BlurColor8(const uint8_t* src, uint8_t* dst, int width, int height, double d,
                                  int step) {
  Colour8(src, dst, width, height, d, step, TakesParallelPath(width, height));
}

void CGaussianRecBlur::BlurColor8Parallel(uint8_t* buf, int width, int height, double d,
                                          int step) {
  Colour8(buf, buf, width, height, d, step, true);
}

void CGaussianRecBlur::BlurColor16(uint16_t* buf, int width, int height, double d, int step) {
  if (step < 3) return;
  Yvv<uint16_t>(buf, buf, width, height, d, step, 3, true, false, Store16{});
}

void CGaussianRecBlur::BlurFloat(float* buf, int width, int height, double d, int step) {
  if (step < 3) return;
  Yvv<float>(buf, buf, width, height, d, step, 3, false, false, StoreF{});
}

}  // namespace wyl
