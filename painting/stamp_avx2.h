// The eight-pixel AVX2 pieces of the stamp renderers: positions of eight
// consecutive stamped pixels, the gathered 4-bit bilinear tip sample, the
// colour mix, and the row runs of the working-canvas stamp and of footprint
// sampling. Lanes past the end of a run are masked: they read nothing and
// write nothing, so a whole run takes this path with the scalar results.
// The inline helpers are for AVX2 functions only (callers check the switch).
#pragma once

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "painting/stamp_params.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

namespace wyl::stamp8 {

// Lanes 0..7 of a block that starts `done` pixels into a run of `count`.
__attribute__((target("avx2"))) inline __m256i ValidLanes(int32_t remaining) {
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  return _mm256_cmpgt_epi32(_mm256_set1_epi32(remaining), lane);
}

// Tip positions of eight consecutive pixels from (tx, ty); inside the
// footprint they lie in [0, (side - 1) x 65536), which 32-bit lanes hold.
struct Positions {
  __m256i vx, vy;
};
__attribute__((target("avx2"))) inline Positions PositionsAt(const StampGeometry& g, int64_t tx, int64_t ty) {
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i sx = _mm256_mullo_epi32(lane, _mm256_set1_epi32(static_cast<int32_t>(g.dxu)));
  const __m256i sy = _mm256_mullo_epi32(lane, _mm256_set1_epi32(static_cast<int32_t>(g.dyu)));
  // Masked lanes may run past the footprint; they are clamped to texel 0.
  return {_mm256_add_epi32(_mm256_set1_epi32(static_cast<int32_t>(tx)), sx),
          _mm256_add_epi32(_mm256_set1_epi32(static_cast<int32_t>(ty)), sy)};
}

__attribute__((target("avx2"))) inline __m256i Bilinear(__m256i w00, __m256i w10, __m256i w01, __m256i w11,
                                                        __m256i a, __m256i b, __m256i c, __m256i d) {
  __m256i s = _mm256_mullo_epi32(a, w00);
  s = _mm256_add_epi32(s, _mm256_mullo_epi32(b, w10));
  s = _mm256_add_epi32(s, _mm256_mullo_epi32(c, w01));
  s = _mm256_add_epi32(s, _mm256_mullo_epi32(d, w11));
  return _mm256_and_si256(_mm256_srli_epi32(s, 8), _mm256_set1_epi32(0x00FF00FF));
}

// The packed 4-bit bilinear tip sample (StampGeometry::Sample) of eight
// positions; lanes outside `valid` read texel 0 and give garbage.
__attribute__((target("avx2"))) inline __m256i Sample8(const StampGeometry& g, Positions q, __m256i valid) {
  const __m256i m8 = _mm256_set1_epi32(0x00FF00FF);
  const __m256i fifteen = _mm256_set1_epi32(15), sixteen = _mm256_set1_epi32(16);
  const __m256i idx = _mm256_and_si256(
      valid, _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(q.vy, 16), _mm256_set1_epi32(g.tw)),
                              _mm256_srai_epi32(q.vx, 16)));
  const __m256i fx = _mm256_and_si256(_mm256_srai_epi32(q.vx, 12), fifteen);
  const __m256i fy = _mm256_and_si256(_mm256_srai_epi32(q.vy, 12), fifteen);
  const __m256i gx = _mm256_sub_epi32(sixteen, fx), gy = _mm256_sub_epi32(sixteen, fy);
  const __m256i w00 = _mm256_mullo_epi32(gx, gy), w10 = _mm256_mullo_epi32(fx, gy);
  const __m256i w01 = _mm256_mullo_epi32(gx, fy), w11 = _mm256_mullo_epi32(fx, fy);
  // Each texel pair side by side is one 64-bit gather element: pixels 0..3
  // and 4..7 of the upper pair, then of the lower pair, sorted back into
  // one vector per texel.
  const long long* upper = reinterpret_cast<const long long*>(g.tip);
  const long long* lower = reinterpret_cast<const long long*>(g.tip + g.tw);
  const __m128i lo = _mm256_castsi256_si128(idx), hi = _mm256_extracti128_si256(idx, 1);
  const __m256i order = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
  const __m256i u0 = _mm256_permutevar8x32_epi32(_mm256_i32gather_epi64(upper, lo, 4), order);
  const __m256i u1 = _mm256_permutevar8x32_epi32(_mm256_i32gather_epi64(upper, hi, 4), order);
  const __m256i l0 = _mm256_permutevar8x32_epi32(_mm256_i32gather_epi64(lower, lo, 4), order);
  const __m256i l1 = _mm256_permutevar8x32_epi32(_mm256_i32gather_epi64(lower, hi, 4), order);
  const __m256i t00 = _mm256_permute2x128_si256(u0, u1, 0x20), t10 = _mm256_permute2x128_si256(u0, u1, 0x31);
  const __m256i t01 = _mm256_permute2x128_si256(l0, l1, 0x20), t11 = _mm256_permute2x128_si256(l0, l1, 0x31);
  const __m256i br = Bilinear(w00, w10, w01, w11, _mm256_and_si256(t00, m8), _mm256_and_si256(t10, m8),
                              _mm256_and_si256(t01, m8), _mm256_and_si256(t11, m8));
  const __m256i ga = Bilinear(w00, w10, w01, w11, _mm256_and_si256(_mm256_srli_epi32(t00, 8), m8),
                              _mm256_and_si256(_mm256_srli_epi32(t10, 8), m8),
                              _mm256_and_si256(_mm256_srli_epi32(t01, 8), m8),
                              _mm256_and_si256(_mm256_srli_epi32(t11, 8), m8));
  return _mm256_or_si256(br, _mm256_slli_epi32(ga, 8));
}

__attribute__((target("avx2"))) inline __m256i Clamp255(__m256i v) {
  return _mm256_min_epi32(_mm256_max_epi32(v, _mm256_setzero_si256()), _mm256_set1_epi32(255));
}

// The colour mix of a stamp with constant weight w > 0 (plain, or colorize
// with the colour's chroma terms kB, kG, kR of the YCbCr-to-RGB step).
struct Mix {
  __m256i w, wInv, colB, colG, colR, kB, kG, kR;
  bool plain;
};
__attribute__((target("avx2"))) inline Mix MakeMix(uint32_t colour, int w, bool plain, int cb, int cr) {
  return {_mm256_set1_epi32(w),
          _mm256_set1_epi32(255 - w),
          _mm256_set1_epi32(colour & 0xFF),
          _mm256_set1_epi32((colour >> 8) & 0xFF),
          _mm256_set1_epi32((colour >> 16) & 0xFF),
          _mm256_set1_epi32((359 * cr - 45952) >> 8),
          _mm256_set1_epi32(((183 * cr - 23424) >> 8) + ((88 * cb - 11264) >> 8)),
          _mm256_set1_epi32((454 * cb - 58112) >> 8),
          plain};
}

// (x (255 - w) + c w) >> 8, low 8 bits.
__attribute__((target("avx2"))) inline __m256i MixChannel(__m256i x, __m256i c, const Mix& m) {
  const __m256i v = _mm256_add_epi32(_mm256_mullo_epi32(x, m.wInv), _mm256_mullo_epi32(c, m.w));
  return _mm256_and_si256(_mm256_srai_epi32(v, 8), _mm256_set1_epi32(0xFF));
}

__attribute__((target("avx2"))) inline void ApplyMix(__m256i& b, __m256i& g, __m256i& r, const Mix& m) {
  __m256i cb = m.colB, cg = m.colG, cr = m.colR;
  if (!m.plain) {
    const __m256i luma = _mm256_srai_epi32(
        _mm256_add_epi32(_mm256_add_epi32(_mm256_mullo_epi32(b, _mm256_set1_epi32(77)),
                                          _mm256_mullo_epi32(g, _mm256_set1_epi32(150))),
                         _mm256_mullo_epi32(r, _mm256_set1_epi32(29))),
        8);
    cb = Clamp255(_mm256_add_epi32(luma, m.kB));
    cg = Clamp255(_mm256_sub_epi32(luma, m.kG));
    cr = Clamp255(_mm256_add_epi32(luma, m.kR));
  }
  b = MixChannel(b, cb, m);
  g = MixChannel(g, cg, m);
  r = MixChannel(r, cr, m);
}

// (a colour + (256 - a) old) >> 8.
__attribute__((target("avx2"))) inline __m256i Over(__m256i a, __m256i c, __m256i o) {
  const __m256i inv = _mm256_sub_epi32(_mm256_set1_epi32(256), a);
  return _mm256_srli_epi32(_mm256_add_epi32(_mm256_mullo_epi32(a, c), _mm256_mullo_epi32(inv, o)), 8);
}

}  // namespace wyl::stamp8

#pragma GCC diagnostic pop

namespace wyl {

// One row run of the working-canvas stamp without value map, fade, hue
// jitter or gradient type: count pixels from column x0 of the row at
// rowBase, the first at tip position (tx, ty).
struct CanvasStampRun {
  const StampGeometry* geo = nullptr;
  const StampParams* p = nullptr;
  uint32_t* canvas = nullptr;
  const uint32_t* ref = nullptr;
  int32_t* errorMap = nullptr;  // may be null
  uint8_t* coverage = nullptr;  // may be null
  bool plain = true;
  int32_t cb = 0, cr = 0;       // colorize chroma of the colour
};
void StampCanvasRowAvx2(const CanvasStampRun& run, size_t rowBase, int32_t x0, int32_t count, int64_t tx,
                        int64_t ty);

// The alpha-weighted sums of a run over the source row: sums[0..3] gain
// blue, green and red times the sampled tip alpha, and the alpha.
void FootprintSumRowAvx2(const StampGeometry& geo, const uint32_t* row, int32_t x0, int32_t count, int64_t tx,
                         int64_t ty, uint64_t sums[4]);

}  // namespace wyl
