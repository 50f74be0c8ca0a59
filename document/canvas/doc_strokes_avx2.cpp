// The eight-pixel AVX2 path of the paint-layer row bodies: the gathered
// 4-bit bilinear sample, stroke type 2, mask multiplier, opacity, the colour
// mix (plain or colorize), thickness and composite, in 32-bit integer lanes
// with the scalar stages' exact integer arithmetic; the last block of a run
// is masked. The byte maps (transparency, height) take each lane's final
// alpha in scalar code.
#include <algorithm>

#include "document/canvas/paint_height.h"
#include "document/wyl_doc.h"
#include "painting/stamp_avx2.h"

#pragma GCC diagnostic ignored "-Wpsabi"

namespace wyl {

using namespace stamp8;

__attribute__((target("avx2"))) int32_t CStrokeCanvas::StampLayerRunAvx2(const PaintLayerStampState& st, int32_t y,
                                                                    int32_t x0, int32_t count, int64_t tx,
                                                                    int64_t ty) {
  const StampGeometry& g = st.geo;
  const StampParams& p = st.p;
  const __m256i ff = _mm256_set1_epi32(0xFF);
  const bool type2 = p.strokeType == 2;
  const bool opacity = p.opacity < 255;
  const __m256i vOpacity = _mm256_set1_epi32(p.opacity);
  // The mix of the tinted family: constant weight (type 3 never comes here).
  const int w = st.mix ? p.mixAmount : 0;
  const bool mix = w > 0;
  const Mix m = MakeMix(p.colour, w, p.mixMode != 0, st.colourCb, st.colourCr);
  const __m256i vInc = _mm256_set1_epi32(st.thicknessIncrement);
  const __m256i twenty = _mm256_set1_epi32(20);
  const size_t rowBase = static_cast<size_t>(y) * g.targetW;
  const bool byteMaps = st.transparency || st.height;
  alignas(32) int32_t alphas[8];
  for (int32_t done = 0; done < count; done += 8) {
    const int32_t left = count - done;
    const __m256i valid = ValidLanes(left);
    const __m256i s = Sample8(g, PositionsAt(g, tx + done * g.dxu, ty + done * g.dyu), valid);
    __m256i b = _mm256_and_si256(s, ff), gr = _mm256_and_si256(_mm256_srli_epi32(s, 8), ff),
            r = _mm256_and_si256(_mm256_srli_epi32(s, 16), ff);
    const __m256i a1 = _mm256_srli_epi32(s, 24);
    __m256i a = type2 ? _mm256_srli_epi32(a1, 1) : a1;
    const size_t i0 = rowBase + static_cast<size_t>(x0) + static_cast<size_t>(done);
    if (p.maskMultiplier) {
      alignas(16) uint8_t bytes[8] = {};
      std::copy(p.maskMultiplier + i0, p.maskMultiplier + i0 + std::min(left, 8), bytes);
      const __m256i mm = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes)));
      a = _mm256_srli_epi32(_mm256_mullo_epi32(a, mm), 8);
    }
    if (opacity) a = _mm256_srai_epi32(_mm256_mullo_epi32(vOpacity, a), 8);
    if (mix) ApplyMix(b, gr, r, m);
    int* dst = reinterpret_cast<int*>(st.layer + i0);
    const __m256i old = left >= 8 ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst))
                                  : _mm256_maskload_epi32(dst, valid);
    __m256i thick = _mm256_srli_epi32(old, 24);
    const __m256i raised = _mm256_min_epi32(_mm256_add_epi32(thick, vInc), _mm256_set1_epi32(255));
    thick = _mm256_blendv_epi8(thick, raised, _mm256_cmpgt_epi32(a1, twenty));
    if (byteMaps) {
      _mm256_store_si256(reinterpret_cast<__m256i*>(alphas), a);
      for (int j = 0; j < std::min(left, 8); ++j) {
        const int aj = alphas[j];
        const size_t i = i0 + j;
        if (st.transparency) {
          const int v = st.transparency[i];
          st.transparency[i] = static_cast<uint8_t>(std::min(255, aj + v - aj * v / 256));
        }
        if (st.height) {
          st.height[i] =
              StampedHeight(st.heightLevelMode, st.height[i], aj, st.heightCeiling, st.heightRate, st.heightGain);
        }
      }
    }
    const __m256i nb = Over(a, b, _mm256_and_si256(old, ff));
    const __m256i ng = Over(a, gr, _mm256_and_si256(_mm256_srli_epi32(old, 8), ff));
    const __m256i nr = Over(a, r, _mm256_and_si256(_mm256_srli_epi32(old, 16), ff));
    const __m256i out = _mm256_or_si256(_mm256_or_si256(nb, _mm256_slli_epi32(ng, 8)),
                                        _mm256_or_si256(_mm256_slli_epi32(nr, 16), _mm256_slli_epi32(thick, 24)));
    if (left >= 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), out);
    else _mm256_maskstore_epi32(dst, valid, out);
  }
  return count;
}

}  // namespace wyl
