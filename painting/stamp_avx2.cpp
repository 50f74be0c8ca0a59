// The AVX2 row runs of the working-canvas stamp and of footprint sampling:
// the scalar stages' integer arithmetic on eight pixels at a time, the last
// block of a run masked.
#include "painting/stamp_avx2.h"

#include <algorithm>

#pragma GCC diagnostic ignored "-Wpsabi"

namespace wyl {

using namespace stamp8;

__attribute__((target("avx2"))) void StampCanvasRowAvx2(const CanvasStampRun& run, size_t rowBase, int32_t x0,
                                                        int32_t count, int64_t tx, int64_t ty) {
  const StampGeometry& g = *run.geo;
  const StampParams& p = *run.p;
  const __m256i ff = _mm256_set1_epi32(0xFF);
  const bool type2 = p.strokeType == 2;
  const bool opacity = p.opacity < 255;
  const __m256i vOpacity = _mm256_set1_epi32(p.opacity);
  const bool mix = p.mixAmount > 0;
  const Mix m = MakeMix(p.colour, p.mixAmount, run.plain, run.cb, run.cr);
  // The per-channel jitter (the hue jitter takes the scalar path).
  const bool jitter = p.jitterBlue || p.jitterRed || p.jitterGreen;
  const __m256i jb = _mm256_set1_epi32(p.jitterBlue), jg = _mm256_set1_epi32(p.jitterGreen),
                jr = _mm256_set1_epi32(p.jitterRed), zero = _mm256_setzero_si256();
  const __m256i rgb = _mm256_set1_epi32(0x00FFFFFF);
  alignas(32) int32_t alphas[8];
  for (int32_t done = 0; done < count; done += 8) {
    const int32_t left = count - done;
    const __m256i valid = ValidLanes(left);
    const __m256i s = Sample8(g, PositionsAt(g, tx + done * g.dxu, ty + done * g.dyu), valid);
    __m256i b = _mm256_and_si256(s, ff), gr = _mm256_and_si256(_mm256_srli_epi32(s, 8), ff),
            r = _mm256_and_si256(_mm256_srli_epi32(s, 16), ff);
    __m256i a = _mm256_srli_epi32(s, 24);
    if (type2) a = _mm256_srli_epi32(a, 1);
    if (opacity) a = _mm256_srai_epi32(_mm256_mullo_epi32(vOpacity, a), 8);
    if (mix) ApplyMix(b, gr, r, m);
    if (jitter) {
      b = _mm256_min_epi32(_mm256_max_epi32(_mm256_add_epi32(b, jb), zero), ff);
      gr = _mm256_min_epi32(_mm256_max_epi32(_mm256_add_epi32(gr, jg), zero), ff);
      r = _mm256_min_epi32(_mm256_max_epi32(_mm256_add_epi32(r, jr), zero), ff);
    }
    const size_t i0 = rowBase + static_cast<size_t>(x0) + static_cast<size_t>(done);
    int* dst = reinterpret_cast<int*>(run.canvas + i0);
    const __m256i old = left >= 8 ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst))
                                  : _mm256_maskload_epi32(dst, valid);
    const __m256i nb = Over(a, b, _mm256_and_si256(old, ff));
    const __m256i ng = Over(a, gr, _mm256_and_si256(_mm256_srli_epi32(old, 8), ff));
    const __m256i nr = Over(a, r, _mm256_and_si256(_mm256_srli_epi32(old, 16), ff));
    // The canvas pixel's alpha byte becomes 0.
    const __m256i out = _mm256_or_si256(nb, _mm256_or_si256(_mm256_slli_epi32(ng, 8), _mm256_slli_epi32(nr, 16)));
    if (left >= 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), out);
    else _mm256_maskstore_epi32(dst, valid, out);
    if (run.errorMap) {
      const int* rp = reinterpret_cast<const int*>(run.ref + i0);
      const __m256i q = _mm256_and_si256(left >= 8 ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rp))
                                                   : _mm256_maskload_epi32(rp, valid),
                                         rgb);
      const __m256i ad = _mm256_sub_epi8(_mm256_max_epu8(out, q), _mm256_min_epu8(out, q));
      const __m256i dist = _mm256_madd_epi16(_mm256_maddubs_epi16(ad, _mm256_set1_epi8(1)), _mm256_set1_epi16(1));
      int* ep = run.errorMap + i0;
      if (left >= 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(ep), dist);
      else _mm256_maskstore_epi32(ep, valid, dist);
    }
    if (run.coverage) {
      _mm256_store_si256(reinterpret_cast<__m256i*>(alphas), a);
      for (int j = 0; j < std::min(left, 8); ++j) {
        uint8_t& c = run.coverage[i0 + j];
        c = static_cast<uint8_t>(std::min(255, c + std::min(alphas[j], 255)));
      }
    }
  }
}

__attribute__((target("avx2"))) void FootprintSumRowAvx2(const StampGeometry& g, const uint32_t* row, int32_t x0,
                                                         int32_t count, int64_t tx, int64_t ty, uint64_t sums[4]) {
  const __m256i ff = _mm256_set1_epi32(0xFF);
  // Per lane a row holds at most a few thousand products of 255 x 255.
  __m256i sb = _mm256_setzero_si256(), sg = sb, sr = sb, sw = sb;
  for (int32_t done = 0; done < count; done += 8) {
    const int32_t left = count - done;
    const __m256i valid = ValidLanes(left);
    const __m256i s = Sample8(g, PositionsAt(g, tx + done * g.dxu, ty + done * g.dyu), valid);
    const __m256i w = _mm256_and_si256(_mm256_srli_epi32(s, 24), valid);
    const int* src = reinterpret_cast<const int*>(row + x0 + done);
    const __m256i q = left >= 8 ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src))
                                : _mm256_maskload_epi32(src, valid);
    sb = _mm256_add_epi32(sb, _mm256_mullo_epi32(w, _mm256_and_si256(q, ff)));
    sg = _mm256_add_epi32(sg, _mm256_mullo_epi32(w, _mm256_and_si256(_mm256_srli_epi32(q, 8), ff)));
    sr = _mm256_add_epi32(sr, _mm256_mullo_epi32(w, _mm256_and_si256(_mm256_srli_epi32(q, 16), ff)));
    sw = _mm256_add_epi32(sw, w);
  }
  alignas(32) uint32_t lanes[4][8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(lanes[0]), sb);
  _mm256_store_si256(reinterpret_cast<__m256i*>(lanes[1]), sg);
  _mm256_store_si256(reinterpret_cast<__m256i*>(lanes[2]), sr);
  _mm256_store_si256(reinterpret_cast<__m256i*>(lanes[3]), sw);
  for (int k = 0; k < 4; ++k)
    for (int j = 0; j < 8; ++j) sums[k] += lanes[k][j];
}

}  // namespace wyl
