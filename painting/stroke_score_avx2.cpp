// The eight-lane AVX2 forms of the scorers' lattice sums (the tip's own
// colours, and the colour a blended stroke lays): the integer sums are the
// scalar ones. On the fine lattice (one column a step) eight columns of a
// row are read at a time: a gather of tip pixels and plain loads of the
// reference and the error map. On the spread lattices every point lies on a
// cache line of its own and an eight-lane gather waits for all of its lines
// at once; there single loads, which keep many lines under way, collect the
// opaque points into contiguous lanes first, and the sums run over those.
// Compiled for AVX2 only in these functions; callers check the AVX2 switch
// first.
#include <immintrin.h>

#include <algorithm>
#include <vector>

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

// The opaque tip pixels of eight lanes.
__attribute__((target("avx2"))) inline __m256i Opaque(__m256i t) {
  return _mm256_cmpgt_epi32(_mm256_srli_epi32(t, 24), _mm256_set1_epi32(200));
}

// The sums, eight points a step: Lanes(tip, on, ref, error) with the lanes
// that count marked in `on` (opaque tip pixels); lanes outside hold 0.

// The score: error minus the tip's colour distance.
struct ScoreSum {
  __m256i acc;
  __attribute__((target("avx2"))) ScoreSum() : acc(_mm256_setzero_si256()) {}
  __attribute__((target("avx2"))) void Lanes(__m256i t, __m256i on, __m256i r, __m256i d) {
    acc = Widen(acc, _mm256_and_si256(_mm256_sub_epi32(d, ColourDistance(t, r)), on));
  }
  __attribute__((target("avx2"))) int64_t Total() const { return HorizontalSum(acc); }
};

inline int Channel(uint32_t v, int shift) { return static_cast<int>((v >> shift) & 0xFF); }

// The reference colour summed per channel, and counted. The byte sums of a
// 64-bit lane (two pixels of one channel each) come out of one sum of
// absolute differences from zero.
struct MeanSum {
  __m256i red, green, blue, count;
  __attribute__((target("avx2"))) MeanSum() : red(_mm256_setzero_si256()), green(red), blue(red), count(red) {}
  __attribute__((target("avx2"))) void Lanes(__m256i, __m256i on, __m256i r, __m256i) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i v = _mm256_and_si256(r, on);
    red = _mm256_add_epi64(red, _mm256_sad_epu8(_mm256_and_si256(v, _mm256_set1_epi32(0x00FF0000)), zero));
    green = _mm256_add_epi64(green, _mm256_sad_epu8(_mm256_and_si256(v, _mm256_set1_epi32(0x0000FF00)), zero));
    blue = _mm256_add_epi64(blue, _mm256_sad_epu8(_mm256_and_si256(v, _mm256_set1_epi32(0x000000FF)), zero));
    count = _mm256_add_epi64(count, _mm256_sad_epu8(_mm256_and_si256(on, _mm256_set1_epi32(1)), zero));
  }
  // The mean colour with bit 24 set, as the scalar form gives it; 0 when
  // no point counted.
  __attribute__((target("avx2"))) uint32_t Mean() const {
    const int64_t n = HorizontalSum(count);
    if (n == 0) return 0;
    return 0x01000000u | static_cast<uint32_t>(HorizontalSum(red) / n) << 16 |
           static_cast<uint32_t>(HorizontalSum(green) / n) << 8 | static_cast<uint32_t>(HorizontalSum(blue) / n);
  }
};

// The score with every tip channel mixed toward the mean colour m by w:
// (t (255 - w) + m w) >> 8, which stays below 65536, in 16-bit lanes.
struct LaidSum {
  __m256i acc, keep, toward;
  __attribute__((target("avx2"))) LaidSum(int w, uint32_t m)
      : acc(_mm256_setzero_si256()),
        keep(_mm256_set1_epi16(static_cast<int16_t>(255 - w))),
        // 16-bit lanes of a pixel: blue, green, red, alpha (mixed toward 0).
        toward(_mm256_set1_epi64x(static_cast<int64_t>(Channel(m, 0) * w) |
                                  static_cast<int64_t>(Channel(m, 8) * w) << 16 |
                                  static_cast<int64_t>(Channel(m, 16) * w) << 32)) {}
  __attribute__((target("avx2"))) void Lanes(__m256i t, __m256i on, __m256i r, __m256i d) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lo =
        _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(t, zero), keep), toward), 8);
    const __m256i hi =
        _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(t, zero), keep), toward), 8);
    const __m256i mixed = _mm256_packus_epi16(lo, hi);
    acc = Widen(acc, _mm256_and_si256(_mm256_sub_epi32(d, ColourDistance(mixed, r)), on));
  }
  __attribute__((target("avx2"))) int64_t Total() const { return HorizontalSum(acc); }
};

// The tip pixels of eight lattice columns, the first at tip position (tx,
// ty).
__attribute__((target("avx2"))) inline __m256i TipIndex(int64_t tx, int64_t ty, __m256i stepX, __m256i stepY,
                                                       __m256i tw) {
  const __m256i vx = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int32_t>(tx)), stepX);
  const __m256i vy = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int32_t>(ty)), stepY);
  return _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(vy, 16), tw), _mm256_srai_epi32(vx, 16));
}

// The fine lattice, eight columns a step, the last one to seven of a row in
// one masked step (its other lanes gather no tip pixel, so their alpha is 0
// and they count for nothing, as in the scalar loop that never reaches
// them). Inside the footprint both tip coordinates lie in [0, side x
// 65536), so 32-bit lanes hold them; eight steps ahead stay inside the
// interval (lanes of a masked step beyond it are never read).
template <bool WithError, class K>
__attribute__((target("avx2"))) void WalkFineLattice(const ScoreBox& b, const ScoreLattice& l, K& k) {
  const int64_t sx = b.V, sy = b.U;
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i stepX = _mm256_mullo_epi32(lane, _mm256_set1_epi32(static_cast<int32_t>(sx)));
  const __m256i stepY = _mm256_mullo_epi32(lane, _mm256_set1_epi32(static_cast<int32_t>(sy)));
  const __m256i tw = _mm256_set1_epi32(l.tw);
  const int* tip = reinterpret_cast<const int*>(l.tip);
  const int* ref = reinterpret_cast<const int*>(l.ref);
  const __m256i zero = _mm256_setzero_si256();
  ScoreLatticeRows rows(b, l);
  const int32_t last = b.LastRow(l.inclusive);
  for (int32_t py = b.top; py <= last; py += l.rowStep, rows.Next()) {
    int64_t k0, k1, tx, ty;
    if (!rows.Row(k0, k1, tx, ty)) continue;
    const size_t rowBase = static_cast<size_t>(py) * l.W + b.left;
    int64_t c = k0;
    for (; c + 7 <= k1; c += 8, tx += 8 * sx, ty += 8 * sy) {
      const size_t p = rowBase + static_cast<size_t>(c);
      const __m256i t = _mm256_i32gather_epi32(tip, TipIndex(tx, ty, stepX, stepY, tw), 4);
      const __m256i r = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(ref + p));
      const __m256i d = WithError ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(l.D + p)) : zero;
      k.Lanes(t, Opaque(t), r, d);
    }
    if (c > k1) continue;
    const size_t p = rowBase + static_cast<size_t>(c);
    const __m256i live = _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int32_t>(k1 - c + 1)), lane);
    const __m256i t = _mm256_mask_i32gather_epi32(zero, tip, TipIndex(tx, ty, stepX, stepY, tw), live, 4);
    const __m256i r = _mm256_maskload_epi32(ref + p, live);
    const __m256i d = WithError ? _mm256_maskload_epi32(l.D + p, live) : zero;
    k.Lanes(t, Opaque(t), r, d);
  }
}

// The opaque points of a spread lattice, collected one by one into
// contiguous tip, reference and error-map lanes, so that the sums run over
// them eight at a time with plain loads (and a second sum reads them from
// here instead of from the picture again). A lattice of more points than
// the buffer holds is handed over in parts, a whole number of rows each.
struct OpaquePoints {
  static constexpr size_t kMost = size_t(1) << 16;
  std::vector<uint32_t> tip, ref;
  std::vector<int32_t> err;
  size_t n = 0;
  // Collects the lattice's points and calls flush() with them whenever the
  // next row might not fit, and at the end (when any). The number of calls.
  template <class F>
  int Walk(const ScoreBox& b, const ScoreLattice& l, F&& flush) {
    n = 0;
    const int64_t span = static_cast<int64_t>(b.right) - b.left;
    const int64_t height = static_cast<int64_t>(b.bottom) - b.top;
    if (span < 0 || height < 0) return 0;
    const size_t row = static_cast<size_t>(span / l.colStep + 1);
    const size_t cap = std::min(static_cast<size_t>(height / l.rowStep + 1) * row, std::max(kMost, row));
    if (tip.size() < cap) {
      tip.resize(cap);
      ref.resize(cap);
      err.resize(cap);
    }
    const int64_t sx = b.V * l.colStep, sy = b.U * l.colStep;
    uint32_t* T = tip.data();
    uint32_t* R = ref.data();
    int32_t* E = err.data();
    size_t count = 0;
    int calls = 0;
    ScoreLatticeRows rows(b, l);
    const int32_t last = b.LastRow(l.inclusive);
    for (int32_t py = b.top; py <= last; py += l.rowStep, rows.Next()) {
      int64_t k0, k1, tx, ty;
      if (!rows.Row(k0, k1, tx, ty)) continue;
      if (count + static_cast<size_t>(k1 - k0 + 1) > cap) {
        n = count;
        flush();
        ++calls;
        count = 0;
      }
      const size_t rowBase = static_cast<size_t>(py) * l.W + b.left;
      // The lines of the row after next, taken as this row's columns: rows
      // lie a picture row or more apart, beyond the hardware's reach.
      const int64_t ahead = static_cast<int64_t>(py) + 2 * l.rowStep;
      if (ahead <= b.bottom) {
        const size_t base = static_cast<size_t>(ahead) * l.W + b.left;
        const size_t first = base + static_cast<size_t>(k0 * l.colStep), last = base + static_cast<size_t>(k1 * l.colStep);
        for (size_t q = first; q < last + 16; q += 16) {
          const size_t at = std::min(q, last);
          _mm_prefetch(reinterpret_cast<const char*>(l.ref + at), _MM_HINT_T0);
          _mm_prefetch(reinterpret_cast<const char*>(l.D + at), _MM_HINT_T0);
        }
      }
      for (int64_t c = k0; c <= k1; ++c, tx += sx, ty += sy) {
        const uint32_t t = l.tip[static_cast<size_t>(ty >> 16) * l.tw + static_cast<size_t>(tx >> 16)];
        if ((t >> 24) < 201) continue;
        const size_t p = rowBase + static_cast<size_t>(c * l.colStep);
        T[count] = t;
        R[count] = l.ref[p];
        E[count] = l.D[p];
        ++count;
      }
    }
    n = count;
    if (count > 0) {
      flush();
      ++calls;
    }
    return calls;
  }
  // Hands the points to k.Lanes eight at a time, the last one to seven in
  // a masked step.
  template <class K>
  __attribute__((target("avx2"))) void Each(K& k) const {
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i all = _mm256_set1_epi32(-1);
    const int* T = reinterpret_cast<const int*>(tip.data());
    const int* R = reinterpret_cast<const int*>(ref.data());
    const int* E = err.data();
    size_t i = 0;
    for (; i + 8 <= n; i += 8)
      k.Lanes(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(T + i)), all,
              _mm256_loadu_si256(reinterpret_cast<const __m256i*>(R + i)),
              _mm256_loadu_si256(reinterpret_cast<const __m256i*>(E + i)));
    if (i == n) return;
    const __m256i live = _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int32_t>(n - i)), lane);
    k.Lanes(_mm256_maskload_epi32(T + i, live), live, _mm256_maskload_epi32(R + i, live),
            _mm256_maskload_epi32(E + i, live));
  }
};

OpaquePoints& ThreadPoints() {
  thread_local OpaquePoints points;
  return points;
}

}  // namespace

__attribute__((target("avx2"))) int64_t SumScoreLatticeAvx2(const ScoreBox& b, const ScoreLattice& l) {
  ScoreSum k;
  if (l.colStep == 1) {
    WalkFineLattice<true>(b, l, k);
  } else {
    OpaquePoints& points = ThreadPoints();
    points.Walk(b, l, [&] { points.Each(k); });
  }
  return k.Total();
}

__attribute__((target("avx2"))) int64_t SumScoreLatticeLaidAvx2(const ScoreBox& b, const ScoreLattice& l,
                                                               int32_t mix, uint32_t* mean) {
  if (mix <= 0) return SumScoreLatticeAvx2(b, l);
  const int w = std::min(mix, 255);
  uint32_t m = mean ? *mean : 0;
  const bool measure = !(m & 0x01000000u);
  if (l.colStep == 1) {
    if (measure) {
      MeanSum ms;
      WalkFineLattice<false>(b, l, ms);
      m = ms.Mean();
      if (m == 0) return 0;
      if (mean) *mean = m;
    }
    LaidSum k(w, m);
    WalkFineLattice<true>(b, l, k);
    return k.Total();
  }
  OpaquePoints& points = ThreadPoints();
  if (!measure) {
    LaidSum k(w, m);
    points.Walk(b, l, [&] { points.Each(k); });
    return k.Total();
  }
  MeanSum ms;
  const int parts = points.Walk(b, l, [&] { points.Each(ms); });
  m = ms.Mean();
  if (m == 0) return 0;
  if (mean) *mean = m;
  LaidSum k(w, m);
  // In one part the points are still at hand; else they are collected again.
  if (parts == 1) points.Each(k);
  else points.Walk(b, l, [&] { points.Each(k); });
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
