// The eight-lane AVX2 forms of the scorers' lattice sums (the tip's own
// colours, and the colour a blended stroke lays): eight lattice columns a
// step with gathered tip, reference and error-map reads; the integer sums
// are the scalar ones. Compiled for AVX2 only in these functions; callers
// check the AVX2 switch first.
#include <immintrin.h>

#include <algorithm>
#include <cstdlib>

#include "painting/stroke_score.h"

namespace wyl {

namespace {

// Adds eight 32-bit lanes into four 64-bit ones (the scalar sum is 64-bit).
__attribute__((target("avx2"))) inline __m256i Widen(__m256i acc, __m256i v) {
  acc = _mm256_add_epi64(acc, _mm256_cvtepi32_epi64(_mm256_castsi256_si128(v)));
  return _mm256_add_epi64(acc, _mm256_cvtepi32_epi64(_mm256_extracti128_si256(v, 1)));
}

__attribute__((target("avx2"))) inline int64_t HorizontalSum(__m256i s) {
  alignas(32) int64_t q[4];
  _mm256_store_si256(reinterpret_cast<__m256i*>(q), s);
  return q[0] + q[1] + q[2] + q[3];
}

// |dR| + |dG| + |dB| of eight pixel pairs (alpha bytes ignored).
__attribute__((target("avx2"))) inline __m256i ColourDistance(__m256i t, __m256i r) {
  const __m256i rgb = _mm256_set1_epi32(0x00FFFFFF);
  t = _mm256_and_si256(t, rgb);
  r = _mm256_and_si256(r, rgb);
  const __m256i ad = _mm256_sub_epi8(_mm256_max_epu8(t, r), _mm256_min_epu8(t, r));
  const __m256i pairs = _mm256_maddubs_epi16(ad, _mm256_set1_epi8(1));
  return _mm256_madd_epi16(pairs, _mm256_set1_epi16(1));
}

// The constants of one lattice sum's eight-lane steps.
struct LatticeLanes {
  __m256i stepX, stepY, col, tw, opaque;
  int32_t colStep;
  const int* tip;
  const int* ref;
  const int32_t* D;
};

// The tip, reference and (WithError) error-map lanes of eight lattice
// columns, the first at tip position (tx, ty) over reference pixel p0. A
// partial step reads only the lanes marked live; the others gather no tip
// pixel, so their tip alpha is 0 and they count for nothing, as in the
// scalar loop that never reaches them.
template <bool Full, bool WithError>
__attribute__((target("avx2"))) inline void LatticeLoads(const LatticeLanes& c, int64_t tx, int64_t ty, size_t p0,
                                                        __m256i live, __m256i& t, __m256i& r, __m256i& d) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i vx = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int32_t>(tx)), c.stepX);
  const __m256i vy = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int32_t>(ty)), c.stepY);
  const __m256i ti = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(vy, 16), c.tw), _mm256_srai_epi32(vx, 16));
  d = zero;
  if (Full) {
    t = _mm256_i32gather_epi32(c.tip, ti, 4);
    if (c.colStep == 1) {
      r = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c.ref + p0));
      if (WithError) d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c.D + p0));
    } else {
      r = _mm256_i32gather_epi32(c.ref + p0, c.col, 4);
      if (WithError) d = _mm256_i32gather_epi32(c.D + p0, c.col, 4);
    }
  } else {
    t = _mm256_mask_i32gather_epi32(zero, c.tip, ti, live, 4);
    if (c.colStep == 1) {
      r = _mm256_maskload_epi32(c.ref + p0, live);
      if (WithError) d = _mm256_maskload_epi32(c.D + p0, live);
    } else {
      r = _mm256_mask_i32gather_epi32(zero, c.ref + p0, c.col, live, 4);
      if (WithError) d = _mm256_mask_i32gather_epi32(zero, c.D + p0, c.col, live, 4);
    }
  }
}

// The same for eight lattice points anywhere: tip pixel ti[l] over
// reference (and error-map) pixel p[l].
template <bool WithError>
__attribute__((target("avx2"))) inline void GatheredLoads(const LatticeLanes& c, const int32_t* ti, const int32_t* p,
                                                         __m256i& t, __m256i& r, __m256i& d) {
  const __m256i tv = _mm256_load_si256(reinterpret_cast<const __m256i*>(ti));
  const __m256i pv = _mm256_load_si256(reinterpret_cast<const __m256i*>(p));
  t = _mm256_i32gather_epi32(c.tip, tv, 4);
  r = _mm256_i32gather_epi32(c.ref, pv, 4);
  d = WithError ? _mm256_i32gather_epi32(c.D, pv, 4) : _mm256_setzero_si256();
}

// Reference pixels of a lattice whose indices 32-bit lanes hold.
inline bool LanesHoldIndices(const ScoreBox& b, const ScoreLattice& l) {
  return static_cast<int64_t>(b.bottom + 1) * l.W < (int64_t(1) << 31) &&
         static_cast<int64_t>(l.tw) * l.th < (int64_t(1) << 31);
}

// Walks the lattice eight columns a step and hands every step's lanes to
// k.Lanes(tip, ref, error) and every point taken alone to k.One(tip, ref,
// error); the error lanes are read only when K::kWithError. On the fine
// lattice the last one to seven columns of a row go in one masked step. On
// the coarse lattices the columns a row leaves over (often all of a short
// row) are gathered eight at a time across rows. The kernels' sums are
// integer, so they do not depend on the order of the points.
template <class K>
__attribute__((target("avx2"))) inline void WalkLatticeAvx2(const ScoreBox& b, const ScoreLattice& l, K& k) {
  constexpr bool E = K::kWithError;
  const int64_t sx = b.V * l.colStep, sy = b.U * l.colStep;
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  // Inside the footprint both tip coordinates lie in [0, side x 65536), so
  // 32-bit lanes hold them; eight steps ahead stay inside the interval
  // (lanes of a masked step beyond it are never read).
  LatticeLanes c;
  c.stepX = _mm256_mullo_epi32(lane, _mm256_set1_epi32(static_cast<int32_t>(sx)));
  c.stepY = _mm256_mullo_epi32(lane, _mm256_set1_epi32(static_cast<int32_t>(sy)));
  c.col = _mm256_mullo_epi32(lane, _mm256_set1_epi32(l.colStep));
  c.tw = _mm256_set1_epi32(l.tw);
  c.opaque = _mm256_set1_epi32(200);
  c.colStep = l.colStep;
  c.tip = reinterpret_cast<const int*>(l.tip);
  c.ref = reinterpret_cast<const int*>(l.ref);
  c.D = l.D;
  __m256i t, r, d;
  // Spread columns left over by the rows, eight gathered at a time.
  alignas(32) int32_t pendingTip[8], pendingRef[8];
  int pending = 0;
  const bool pool = l.colStep != 1 && LanesHoldIndices(b, l);
  ScoreLatticeRows rows(b, l);
  for (int32_t py = b.top; l.inclusive ? py <= b.bottom : py < b.bottom; py += l.rowStep, rows.Next()) {
    int64_t k0, k1, tx, ty;
    if (!rows.Row(k0, k1, tx, ty)) continue;
    const size_t rowBase = static_cast<size_t>(py) * l.W + b.left;
    int64_t kk = k0;
    for (; kk + 7 <= k1; kk += 8, tx += 8 * sx, ty += 8 * sy) {
      LatticeLoads<true, E>(c, tx, ty, rowBase + static_cast<size_t>(kk * l.colStep), lane, t, r, d);
      k.Lanes(c, t, r, d);
    }
    if (kk > k1) continue;
    if (l.colStep == 1) {
      const __m256i live = _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int32_t>(k1 - kk + 1)), lane);
      LatticeLoads<false, E>(c, tx, ty, rowBase + static_cast<size_t>(kk), live, t, r, d);
      k.Lanes(c, t, r, d);
      continue;
    }
    if (pool) {
      for (; kk <= k1; ++kk, tx += sx, ty += sy) {
        pendingTip[pending] = static_cast<int32_t>((ty >> 16) * l.tw + (tx >> 16));
        pendingRef[pending] = static_cast<int32_t>(rowBase + static_cast<size_t>(kk * l.colStep));
        if (++pending == 8) {
          GatheredLoads<E>(c, pendingTip, pendingRef, t, r, d);
          k.Lanes(c, t, r, d);
          pending = 0;
        }
      }
      continue;
    }
    for (; kk <= k1; ++kk, tx += sx, ty += sy) {
      const size_t p = rowBase + static_cast<size_t>(kk * l.colStep);
      k.One(l.tip[static_cast<size_t>(ty >> 16) * l.tw + static_cast<size_t>(tx >> 16)], l.ref[p], E ? l.D[p] : 0);
    }
  }
  for (int i = 0; i < pending; ++i) k.One(l.tip[pendingTip[i]], l.ref[pendingRef[i]], E ? l.D[pendingRef[i]] : 0);
}

// The opaque tip pixels of eight lanes.
__attribute__((target("avx2"))) inline __m256i Opaque(const LatticeLanes& c, __m256i t) {
  return _mm256_cmpgt_epi32(_mm256_srli_epi32(t, 24), c.opaque);
}

// The score: error minus the tip's colour distance, over opaque tip pixels.
struct ScoreSum {
  static constexpr bool kWithError = true;
  __m256i acc;
  int64_t tail = 0;
  __attribute__((target("avx2"))) ScoreSum() : acc(_mm256_setzero_si256()) {}
  __attribute__((target("avx2"))) void Lanes(const LatticeLanes& c, __m256i t, __m256i r, __m256i d) {
    acc = Widen(acc, _mm256_and_si256(_mm256_sub_epi32(d, ColourDistance(t, r)), Opaque(c, t)));
  }
  void One(uint32_t t, uint32_t r, int32_t d) { tail += ScorePixelTerm(t, r, d); }
  __attribute__((target("avx2"))) int64_t Total() const { return HorizontalSum(acc) + tail; }
};

inline int Channel(uint32_t v, int shift) { return static_cast<int>((v >> shift) & 0xFF); }

// The reference colour summed per channel, and counted, under the opaque
// tip pixels. The byte sums of a 64-bit lane (two pixels of one channel
// each) come out of one sum of absolute differences from zero.
struct MeanSum {
  static constexpr bool kWithError = false;
  __m256i red, green, blue, count;
  int64_t sr = 0, sg = 0, sb = 0, n = 0;
  __attribute__((target("avx2"))) MeanSum()
      : red(_mm256_setzero_si256()), green(red), blue(red), count(red) {}
  __attribute__((target("avx2"))) void Lanes(const LatticeLanes& c, __m256i t, __m256i r, __m256i) {
    const __m256i on = Opaque(c, t);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i v = _mm256_and_si256(r, on);
    red = _mm256_add_epi64(red, _mm256_sad_epu8(_mm256_and_si256(v, _mm256_set1_epi32(0x00FF0000)), zero));
    green = _mm256_add_epi64(green, _mm256_sad_epu8(_mm256_and_si256(v, _mm256_set1_epi32(0x0000FF00)), zero));
    blue = _mm256_add_epi64(blue, _mm256_sad_epu8(_mm256_and_si256(v, _mm256_set1_epi32(0x000000FF)), zero));
    count = _mm256_add_epi64(count, _mm256_sad_epu8(_mm256_and_si256(on, _mm256_set1_epi32(1)), zero));
  }
  void One(uint32_t t, uint32_t r, int32_t) {
    if ((t >> 24) < 201) return;
    sr += Channel(r, 16);
    sg += Channel(r, 8);
    sb += Channel(r, 0);
    ++n;
  }
  __attribute__((target("avx2"))) void Finish() {
    sr += HorizontalSum(red);
    sg += HorizontalSum(green);
    sb += HorizontalSum(blue);
    n += HorizontalSum(count);
  }
};

// The score with every tip channel mixed toward the mean colour m by w
// ((t (255 - w) + m w) >> 8, which stays below 65536, in 16-bit lanes).
struct LaidSum {
  static constexpr bool kWithError = true;
  __m256i acc, keep, toward;
  int64_t tail = 0;
  int w, mr, mg, mb;
  __attribute__((target("avx2"))) LaidSum(int weight, uint32_t m)
      : acc(_mm256_setzero_si256()),
        keep(_mm256_set1_epi16(static_cast<int16_t>(255 - weight))),
        w(weight),
        mr(Channel(m, 16) * weight),
        mg(Channel(m, 8) * weight),
        mb(Channel(m, 0) * weight) {
    // 16-bit lanes of a pixel: blue, green, red, alpha (mixed toward 0).
    toward = _mm256_set1_epi64x(static_cast<int64_t>(mb) | static_cast<int64_t>(mg) << 16 |
                                static_cast<int64_t>(mr) << 32);
  }
  __attribute__((target("avx2"))) void Lanes(const LatticeLanes& c, __m256i t, __m256i r, __m256i d) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lo = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(t, zero), keep), toward), 8);
    const __m256i hi = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(t, zero), keep), toward), 8);
    const __m256i mixed = _mm256_packus_epi16(lo, hi);
    acc = Widen(acc, _mm256_and_si256(_mm256_sub_epi32(d, ColourDistance(mixed, r)), Opaque(c, t)));
  }
  void One(uint32_t t, uint32_t r, int32_t d) {
    if ((t >> 24) < 201) return;
    const int tr = (Channel(t, 16) * (255 - w) + mr) >> 8;
    const int tg = (Channel(t, 8) * (255 - w) + mg) >> 8;
    const int tb = (Channel(t, 0) * (255 - w) + mb) >> 8;
    const int dist = std::abs(tr - Channel(r, 16)) + std::abs(tg - Channel(r, 8)) + std::abs(tb - Channel(r, 0));
    tail += static_cast<int64_t>(d) - dist;
  }
  __attribute__((target("avx2"))) int64_t Total() const { return HorizontalSum(acc) + tail; }
};

}  // namespace

__attribute__((target("avx2"))) int64_t SumScoreLatticeAvx2(const ScoreBox& b, const ScoreLattice& l) {
  ScoreSum k;
  WalkLatticeAvx2(b, l, k);
  return k.Total();
}

__attribute__((target("avx2"))) int64_t SumScoreLatticeLaidAvx2(const ScoreBox& b, const ScoreLattice& l,
                                                               int32_t mix, uint32_t* mean) {
  if (mix <= 0) return SumScoreLatticeAvx2(b, l);
  const int w = std::min(mix, 255);
  uint32_t m = mean ? *mean : 0;
  if (!(m & 0x01000000u)) {
    MeanSum ms;
    WalkLatticeAvx2(b, l, ms);
    ms.Finish();
    if (ms.n == 0) return 0;
    m = 0x01000000u | static_cast<uint32_t>(ms.sr / ms.n) << 16 | static_cast<uint32_t>(ms.sg / ms.n) << 8 |
        static_cast<uint32_t>(ms.sb / ms.n);
    if (mean) *mean = m;
  }
  LaidSum k(w, m);
  WalkLatticeAvx2(b, l, k);
  return k.Total();
}

}  // namespace wyl

namespace wyl {

namespace {

// Truncation toward zero of eight floats, with values outside the int32
// range (and NaN) mapped to -1 so that every bounds test refuses them.
__attribute__((target("avx2"))) inline __m256i TruncChecked(__m256 v) {
  const __m256 lim = _mm256_set1_ps(2147483520.0f);
  const __m256 ok = _mm256_and_ps(_mm256_cmp_ps(v, lim, _CMP_LT_OQ),
                                  _mm256_cmp_ps(v, _mm256_set1_ps(-2147483520.0f), _CMP_GT_OQ));
  return _mm256_blendv_epi8(_mm256_set1_epi32(-1), _mm256_cvttps_epi32(v), _mm256_castps_si256(ok));
}

// 0 <= v < hi per lane.
__attribute__((target("avx2"))) inline __m256i InRange(__m256i v, int32_t hi) {
  return _mm256_andnot_si256(_mm256_cmpgt_epi32(_mm256_setzero_si256(), v),
                             _mm256_cmpgt_epi32(_mm256_set1_epi32(hi), v));
}

}  // namespace

__attribute__((target("avx2"))) int64_t SumSweepPointAvx2(const SweepPointSample& s) {
  int64_t sum = 0;
  int32_t j = 0;
  if (s.count >= 8) {
    const __m256 px = _mm256_set1_ps(s.px), py = _mm256_set1_ps(s.py);
    const __m256 nx = _mm256_set1_ps(s.nx), ny = _mm256_set1_ps(s.ny);
    const __m256 scale = _mm256_set1_ps(s.scale), centre = _mm256_set1_ps(s.centre);
    const __m256 x0 = _mm256_set1_ps(s.tipX0), y0 = _mm256_set1_ps(s.tipY0);
    const __m256 sn = _mm256_set1_ps(s.sinA), cs = _mm256_set1_ps(s.cosA);
    const __m256 half = _mm256_set1_ps(0.5f);
    const __m256i W = _mm256_set1_epi32(s.W), tw = _mm256_set1_epi32(s.tw);
    const __m256i opaque = _mm256_set1_epi32(200);
    const int* tip = reinterpret_cast<const int*>(s.tip);
    const int* ref = reinterpret_cast<const int*>(s.ref);
    __m256i acc = _mm256_setzero_si256();
    for (; j + 8 <= s.count; j += 8) {
      const __m256 u = _mm256_loadu_ps(s.offsets + j);
      // The scalar evaluation order, without fused multiply-adds.
      const __m256i rx = TruncChecked(_mm256_add_ps(px, _mm256_mul_ps(u, nx)));
      const __m256i ry = TruncChecked(_mm256_add_ps(py, _mm256_mul_ps(u, ny)));
      const __m256 q = _mm256_add_ps(_mm256_div_ps(u, scale), centre);
      const __m256 tx = _mm256_sub_ps(x0, _mm256_mul_ps(q, sn));
      const __m256 ty = _mm256_sub_ps(y0, _mm256_mul_ps(q, cs));
      const __m256i ix = TruncChecked(_mm256_add_ps(tx, half));
      const __m256i iy = TruncChecked(_mm256_add_ps(ty, half));
      const __m256i in = _mm256_and_si256(_mm256_and_si256(InRange(rx, s.W), InRange(ry, s.H)),
                                          _mm256_and_si256(InRange(ix, s.tw), InRange(iy, s.th)));
      if (_mm256_testz_si256(in, in)) continue;
      const __m256i ti = _mm256_and_si256(_mm256_add_epi32(_mm256_mullo_epi32(iy, tw), ix), in);
      const __m256i pi = _mm256_and_si256(_mm256_add_epi32(_mm256_mullo_epi32(ry, W), rx), in);
      const __m256i t = _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), tip, ti, in, 4);
      const __m256i r = _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), ref, pi, in, 4);
      const __m256i d = _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), s.M, pi, in, 4);
      const __m256i on = _mm256_and_si256(in, _mm256_cmpgt_epi32(_mm256_srli_epi32(t, 24), opaque));
      acc = Widen(acc, _mm256_and_si256(_mm256_sub_epi32(d, ColourDistance(t, r)), on));
    }
    sum = HorizontalSum(acc);
  }
  if (j < s.count) {
    SweepPointSample rest = s;
    rest.offsets = s.offsets + j;
    rest.count = s.count - j;
    sum += SumSweepPoint(rest);
  }
  return sum;
}

}  // namespace wyl
