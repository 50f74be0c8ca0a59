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

// The four-lane operations the passes are written with (the eight-lane ones,
// Lanes8, have the same names): kLanes byte columns a vector.
struct Lanes4 {
  using Vec = __m256d;
  static constexpr int kLanes = 4;
  // The vector registers the instruction set has.
  static constexpr int kRegisters = 16;
  struct Coefs {
    __m256d B, b1, b2, b3;
  };

  __attribute__((target("avx2"))) static Coefs Broadcast(const YvvCoefs& c) {
    return {_mm256_set1_pd(c.B), _mm256_set1_pd(c.b1), _mm256_set1_pd(c.b2), _mm256_set1_pd(c.b3)};
  }

  // b3*y3 + ((B*x + b1*y1) + b2*y2), as IirStep.
  __attribute__((target("avx2"))) static __m256d Step(const Coefs& c, __m256d x, __m256d y1, __m256d y2,
                                                      __m256d y3) {
    const __m256d inner = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(c.B, x), _mm256_mul_pd(c.b1, y1)),
                                        _mm256_mul_pd(c.b2, y2));
    return _mm256_add_pd(_mm256_mul_pd(c.b3, y3), inner);
  }

  // Four bytes of p as four lanes.
  __attribute__((target("avx2"))) static __m256d Load(const uint8_t* p) {
    int bits;
    std::memcpy(&bits, p, 4);
    return _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(bits)));
  }

  // Store8 on four lanes, up to the packing into bytes: values above 255
  // give 255 here (min returns its second operand, v, for NaN); NaN and
  // values up to 0 truncate to 0 or to the out-of-range integer 0x80000000,
  // both of which the unsigned saturating packs that follow turn into 0.
  __attribute__((target("avx2"))) static __m128i ToBytes32(__m256d v) {
    return _mm256_cvttpd_epi32(_mm256_min_pd(_mm256_set1_pd(255.0), v));
  }

  // V vectors into the bytes of a row of a block of 4V bytes, nb of them
  // kept (the rest are the zero padding of a block at the right edge).
  template <int V>
  __attribute__((target("avx2"))) static void Store(uint8_t* p, int nb, const __m256d* o) {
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
};

// One row of a block of NB bytes: p itself, or (nb < NB bytes at the
// matrix's right edge) a zero-padded copy in tmp.
template <int NB>
inline const uint8_t* PaddedRow(const uint8_t* p, int nb, uint8_t* tmp) {
  if (nb >= NB) return p;
  std::memset(tmp, 0, NB);
  std::memcpy(tmp, p, static_cast<size_t>(nb));
  return tmp;
}

// Rows ahead of the one filtered whose bytes are fetched early.
constexpr int kPrefetchRows = 16;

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

// The masked forms below select every lane, so they are the plain
// instructions; GCC 12 warns about the undefined source that the plain
// intrinsics pass.
constexpr __mmask8 kAllLanes8 = 0xFF;
constexpr __mmask16 kAllLanes16 = 0xFFFF;

// The eight-lane operations, named as in Lanes4.
struct Lanes8 {
  using Vec = __m512d;
  static constexpr int kLanes = 8;
  static constexpr int kRegisters = 32;
  struct Coefs {
    __m512d B, b1, b2, b3;
  };

  __attribute__((target("avx512f"))) static Coefs Broadcast(const YvvCoefs& c) {
    return {_mm512_set1_pd(c.B), _mm512_set1_pd(c.b1), _mm512_set1_pd(c.b2), _mm512_set1_pd(c.b3)};
  }

  // b3*y3 + ((B*x + b1*y1) + b2*y2), as IirStep.
  __attribute__((target("avx512f"))) static __m512d Step(const Coefs& c, __m512d x, __m512d y1, __m512d y2,
                                                         __m512d y3) {
    const __m512d inner = _mm512_add_pd(_mm512_add_pd(_mm512_mul_pd(c.B, x), _mm512_mul_pd(c.b1, y1)),
                                        _mm512_mul_pd(c.b2, y2));
    return _mm512_add_pd(_mm512_mul_pd(c.b3, y3), inner);
  }

  // Eight bytes of p as eight lanes.
  __attribute__((target("avx512f"))) static __m512d Load(const uint8_t* p) {
    return _mm512_maskz_cvtepi32_pd(kAllLanes8,
                                    _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
  }

  // Store8 on eight lanes, up to the narrowing into bytes: NaN and values up
  // to 0 give 0 (max returns its second operand, 0, for NaN), values above
  // 255 give 255, the rest truncate.
  __attribute__((target("avx512f"))) static __m256i ToInts(__m512d v) {
    const __m512d low = _mm512_maskz_max_pd(kAllLanes8, v, _mm512_setzero_pd());
    return _mm512_maskz_cvttpd_epi32(kAllLanes8, _mm512_maskz_min_pd(kAllLanes8, low, _mm512_set1_pd(255.0)));
  }

  // V vectors into the bytes of a row of a block of 8V bytes, nb of them
  // kept.
  template <int V>
  __attribute__((target("avx512f"))) static void Store(uint8_t* p, int nb, const __m512d* o) {
    static_assert(V % 2 == 0, "vectors are stored in pairs");
    constexpr int NB = 8 * V;
    alignas(16) uint8_t tmp[NB];
    uint8_t* d = nb < NB ? tmp : p;
#pragma GCC unroll 8
    for (int v = 0; v < V; v += 2) {
      const __m512i ints =
          _mm512_maskz_inserti64x4(kAllLanes8, _mm512_castsi256_si512(ToInts(o[v])), ToInts(o[v + 1]), 1);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 8 * v), _mm512_maskz_cvtepi32_epi8(kAllLanes16, ints));
    }
    if (nb < NB) std::memcpy(p, tmp, static_cast<size_t>(nb));
  }
};

// Vectors a row of one block of the image's column pass runs at once:
// enough lines side by side to keep the multipliers busy, few enough that
// the chains stay in registers (32 bytes on four lanes, 64, a cache line's
// worth, on eight).
constexpr int kColumnVectors = 8;
// Bytes of a row of one gathered strip of the image's column pass: four
// blocks on four lanes, two on eight.
constexpr size_t kStripBytes = 128;

// ---- The passes, written once over the lane type and compiled once for
// each instruction set (a function's instruction set is fixed where it is
// written, not where a template is instantiated): each namespace holds the
// forms of one set, instantiated with that set's lane type only.
namespace avx2 {
#define WYL_LANES_TARGET __attribute__((target("avx2")))
#include "imaging/filters/gaussian_rec_blur_lanes.inc"
#undef WYL_LANES_TARGET
}  // namespace avx2

namespace avx512 {
#define WYL_LANES_TARGET __attribute__((target("avx512f")))
#include "imaging/filters/gaussian_rec_blur_lanes.inc"
#undef WYL_LANES_TARGET
}  // namespace avx512

// Scratch doubles of the calling thread for the vector passes, aligned for
// vectors of either width.
double* VectorScratch(size_t count) {
  double* d = Scratch(count + 8, 0);
  const uintptr_t a = (reinterpret_cast<uintptr_t>(d) + 63) & ~static_cast<uintptr_t>(63);
  return reinterpret_cast<double*>(a);
}

// The row pass of one band on the widest lanes allowed.
template <int Step>
void RowBandOn(bool wide, const uint8_t* src, uint8_t* dst, int width, int y0, int rows, const YvvCoefs& k,
               uint8_t* M, double* w) {
  if (wide) avx512::RowBand<Lanes8, Step>(src, dst, width, y0, rows, k, M, reinterpret_cast<__m512d*>(w));
  else avx2::RowBand<Lanes4, Step>(src, dst, width, y0, rows, k, M, reinterpret_cast<__m256d*>(w));
}

// Both passes of an 8-bit blur: the rows, band by band from src through the
// band's matrix into dst, then the byte columns of the whole of dst in
// gathered strips of kStripBytes, a strip's blocks of kColumnVectors vectors
// (32 bytes on four lanes, 64 on eight) one after another. True when taken;
// false leaves the image to the scalar path.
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
  const int bands = (height + bandRows - 1) / bandRows;
  const int lanes = wide ? Lanes8::kLanes : Lanes4::kLanes;
  // Both passes take the forward values from one scratch of the larger
  // size, so that a thread's scratch is made (and its pages touched) once:
  // the row pass a double for every byte of a matrix row, bandBytes a pixel;
  // the column pass a double for every byte of a block row, and the
  // gathered strip behind them. Counted in doubles.
  const size_t forwardColumn = static_cast<size_t>(lanes) * kColumnVectors * height;
  const size_t scratch = std::max(static_cast<size_t>(width) * bandBytes,
                                  forwardColumn + static_cast<size_t>(height) * kStripBytes / sizeof(double));
  each(bands, [&](int64_t lo, int64_t hi) {
    double* w = VectorScratch(scratch);
    auto* M = reinterpret_cast<uint8_t*>(Scratch((static_cast<size_t>(width) * bandBytes + 7) / 8, 1));
    for (int64_t b = lo; b < hi; ++b) {
      const int y0 = static_cast<int>(b) * bandRows;
      const int rows = std::min(bandRows, height - y0);
      if (step == 1) RowBandOn<1>(wide, src, dst, width, y0, rows, k, M, w);
      else if (step == 3) RowBandOn<3>(wide, src, dst, width, y0, rows, k, M, w);
      else RowBandOn<4>(wide, src, dst, width, y0, rows, k, M, w);
    }
  });
  const size_t rowBytes = static_cast<size_t>(width) * step;
  const int64_t strips = static_cast<int64_t>((rowBytes + kStripBytes - 1) / kStripBytes);
  each(strips, [&](int64_t lo, int64_t hi) {
    double* w = VectorScratch(scratch);
    auto* S = reinterpret_cast<uint8_t*>(w + forwardColumn);
    for (int64_t b = lo; b < hi; ++b) {
      const size_t x0 = static_cast<size_t>(b) * kStripBytes, nb = std::min(kStripBytes, rowBytes - x0);
      if (wide)
        avx512::ColumnStrip<Lanes8, kColumnVectors>(dst, rowBytes, height, x0, nb, k, S,
                                                    reinterpret_cast<__m512d*>(w));
      else
        avx2::ColumnStrip<Lanes4, kColumnVectors>(dst, rowBytes, height, x0, nb, k, S,
                                                  reinterpret_cast<__m256d*>(w));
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
