// The eight-pixel AVX2 path of the paint-layer row bodies: four gathered
// texels a pixel, the packed 4-bit bilinear sample, stroke type 2, mask
// multiplier, opacity, the colour mix (plain or colorize), thickness and
// composite, in 32-bit integer lanes with the scalar stages' exact integer
// arithmetic. The byte maps (transparency, height) take each lane's final
// alpha in scalar code.
#include <immintrin.h>

#include <algorithm>

#include "document/wyl_doc.h"

namespace wyl {

namespace {

__attribute__((target("avx2"))) inline __m256i Clamp255(__m256i v) {
  return _mm256_min_epi32(_mm256_max_epi32(v, _mm256_setzero_si256()), _mm256_set1_epi32(255));
}

// (x * (255 - w) + c * w) >> 8, low 8 bits.
__attribute__((target("avx2"))) inline __m256i MixChannel(__m256i x, __m256i c, __m256i w, __m256i wInv) {
  const __m256i v = _mm256_add_epi32(_mm256_mullo_epi32(x, wInv), _mm256_mullo_epi32(c, w));
  return _mm256_and_si256(_mm256_srai_epi32(v, 8), _mm256_set1_epi32(0xFF));
}

// (a * colour + (256 - a) * old) >> 8.
__attribute__((target("avx2"))) inline __m256i Over(__m256i a, __m256i c, __m256i o) {
  const __m256i inv = _mm256_sub_epi32(_mm256_set1_epi32(256), a);
  return _mm256_srli_epi32(_mm256_add_epi32(_mm256_mullo_epi32(a, c), _mm256_mullo_epi32(inv, o)), 8);
}

// Packed two-lane 4-bit bilinear blend of four texel words, >> 8, masked.
__attribute__((target("avx2"))) inline __m256i Bilinear(__m256i w00, __m256i w10, __m256i w01, __m256i w11,
                                                        __m256i a, __m256i b, __m256i c, __m256i d) {
  __m256i s = _mm256_mullo_epi32(a, w00);
  s = _mm256_add_epi32(s, _mm256_mullo_epi32(b, w10));
  s = _mm256_add_epi32(s, _mm256_mullo_epi32(c, w01));
  s = _mm256_add_epi32(s, _mm256_mullo_epi32(d, w11));
  return _mm256_and_si256(_mm256_srli_epi32(s, 8), _mm256_set1_epi32(0x00FF00FF));
}

}  // namespace

__attribute__((target("avx2"))) int32_t CWYLDoc::StampLayerRunAvx2(const PaintLayerStampState& st, int32_t y,
                                                                    int32_t x0, int32_t count, int64_t tx,
                                                                    int64_t ty) {
  const int32_t blocks = count / 8;
  if (blocks <= 0) return 0;
  const StampGeometry& g = st.geo;
  const StampParams& p = st.p;
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  // Inside the footprint the tip coordinates lie in [0, (side - 1) x 65536),
  // which 32-bit lanes hold for tips below 32768 pixels a side.
  const __m256i stepX = _mm256_mullo_epi32(lane, _mm256_set1_epi32(static_cast<int32_t>(g.dxu)));
  const __m256i stepY = _mm256_mullo_epi32(lane, _mm256_set1_epi32(static_cast<int32_t>(g.dyu)));
  const __m256i tw = _mm256_set1_epi32(g.tw);
  const __m256i m8 = _mm256_set1_epi32(0x00FF00FF);
  const __m256i ff = _mm256_set1_epi32(0xFF);
  const __m256i sixteen = _mm256_set1_epi32(16);
  const __m256i fifteen = _mm256_set1_epi32(15);
  const int* tip = reinterpret_cast<const int*>(g.tip);
  const bool type2 = p.strokeType == 2;
  const bool opacity = p.opacity < 255;
  const __m256i vOpacity = _mm256_set1_epi32(p.opacity);
  // The mix of the tinted family: constant weight (type 3 never comes here).
  const int w = st.mix ? p.mixAmount : 0;
  const bool mix = w > 0;
  const bool plain = p.mixMode != 0;
  const __m256i vw = _mm256_set1_epi32(w), vwInv = _mm256_set1_epi32(255 - w);
  const __m256i colB = _mm256_set1_epi32(p.colour & 0xFF), colG = _mm256_set1_epi32((p.colour >> 8) & 0xFF),
                colR = _mm256_set1_epi32((p.colour >> 16) & 0xFF);
  // Colorize: the colour's chroma terms of the YCbCr-to-RGB step, per stamp.
  const __m256i kB = _mm256_set1_epi32((359 * st.colourCr - 45952) >> 8);
  const __m256i kG = _mm256_set1_epi32(((183 * st.colourCr - 23424) >> 8) + ((88 * st.colourCb - 11264) >> 8));
  const __m256i kR = _mm256_set1_epi32((454 * st.colourCb - 58112) >> 8);
  const __m256i vInc = _mm256_set1_epi32(st.thicknessIncrement);
  const __m256i twenty = _mm256_set1_epi32(20);
  const size_t rowBase = static_cast<size_t>(y) * g.targetW;
  const bool byteMaps = st.transparency || st.height;
  alignas(32) int32_t alphas[8];
  for (int32_t blk = 0; blk < blocks; ++blk) {
    const int64_t k = static_cast<int64_t>(blk) * 8;
    const __m256i vx = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int32_t>(tx + k * g.dxu)), stepX);
    const __m256i vy = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int32_t>(ty + k * g.dyu)), stepY);
    const __m256i idx = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(vy, 16), tw), _mm256_srai_epi32(vx, 16));
    const __m256i fx = _mm256_and_si256(_mm256_srai_epi32(vx, 12), fifteen);
    const __m256i fy = _mm256_and_si256(_mm256_srai_epi32(vy, 12), fifteen);
    const __m256i gx = _mm256_sub_epi32(sixteen, fx), gy = _mm256_sub_epi32(sixteen, fy);
    const __m256i w00 = _mm256_mullo_epi32(gx, gy), w10 = _mm256_mullo_epi32(fx, gy);
    const __m256i w01 = _mm256_mullo_epi32(gx, fy), w11 = _mm256_mullo_epi32(fx, fy);
    const __m256i t00 = _mm256_i32gather_epi32(tip, idx, 4);
    const __m256i t10 = _mm256_i32gather_epi32(tip + 1, idx, 4);
    const __m256i t01 = _mm256_i32gather_epi32(tip + g.tw, idx, 4);
    const __m256i t11 = _mm256_i32gather_epi32(tip + g.tw + 1, idx, 4);
    const __m256i br = Bilinear(w00, w10, w01, w11, _mm256_and_si256(t00, m8), _mm256_and_si256(t10, m8), _mm256_and_si256(t01, m8),
                             _mm256_and_si256(t11, m8));
    const __m256i ga = Bilinear(w00, w10, w01, w11, _mm256_and_si256(_mm256_srli_epi32(t00, 8), m8),
                             _mm256_and_si256(_mm256_srli_epi32(t10, 8), m8),
                             _mm256_and_si256(_mm256_srli_epi32(t01, 8), m8),
                             _mm256_and_si256(_mm256_srli_epi32(t11, 8), m8));
    __m256i b = _mm256_and_si256(br, ff);
    __m256i r = _mm256_srli_epi32(br, 16);
    __m256i gr = _mm256_and_si256(ga, ff);
    const __m256i a1 = _mm256_srli_epi32(ga, 16);
    __m256i a = type2 ? _mm256_srli_epi32(a1, 1) : a1;
    const size_t i0 = rowBase + static_cast<size_t>(x0) + static_cast<size_t>(k);
    if (p.maskMultiplier) {
      const __m256i mm = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p.maskMultiplier + i0)));
      a = _mm256_srli_epi32(_mm256_mullo_epi32(a, mm), 8);
    }
    if (opacity) a = _mm256_srai_epi32(_mm256_mullo_epi32(vOpacity, a), 8);
    if (mix) {
      __m256i cb = colB, cg = colG, cr = colR;
      if (!plain) {
        const __m256i luma = _mm256_srai_epi32(
            _mm256_add_epi32(_mm256_add_epi32(_mm256_mullo_epi32(b, _mm256_set1_epi32(77)),
                                              _mm256_mullo_epi32(gr, _mm256_set1_epi32(150))),
                             _mm256_mullo_epi32(r, _mm256_set1_epi32(29))),
            8);
        cb = Clamp255(_mm256_add_epi32(luma, kB));
        cg = Clamp255(_mm256_sub_epi32(luma, kG));
        cr = Clamp255(_mm256_add_epi32(luma, kR));
      }
      b = MixChannel(b, cb, vw, vwInv);
      gr = MixChannel(gr, cg, vw, vwInv);
      r = MixChannel(r, cr, vw, vwInv);
    }
    uint32_t* dst = st.layer + i0;
    const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst));
    __m256i thick = _mm256_srli_epi32(old, 24);
    const __m256i raised = _mm256_min_epi32(_mm256_add_epi32(thick, vInc), _mm256_set1_epi32(255));
    thick = _mm256_blendv_epi8(thick, raised, _mm256_cmpgt_epi32(a1, twenty));
    if (byteMaps) {
      _mm256_store_si256(reinterpret_cast<__m256i*>(alphas), a);
      for (int j = 0; j < 8; ++j) {
        const int aj = alphas[j];
        const size_t i = i0 + j;
        if (st.transparency) {
          const int v = st.transparency[i];
          st.transparency[i] = static_cast<uint8_t>(std::min(255, aj + v - aj * v / 256));
        }
        if (st.height) {
          const int h = st.height[i];
          const int add = st.heightLevelMode ? std::max(0, st.heightCeiling - h) * st.heightRate * aj / 25500
                                             : aj * st.heightGain / 255;
          st.height[i] = static_cast<uint8_t>(std::min(255, h + add));
        }
      }
    }
    const __m256i nb = Over(a, b, _mm256_and_si256(old, ff));
    const __m256i ng = Over(a, gr, _mm256_and_si256(_mm256_srli_epi32(old, 8), ff));
    const __m256i nr = Over(a, r, _mm256_and_si256(_mm256_srli_epi32(old, 16), ff));
    const __m256i out = _mm256_or_si256(_mm256_or_si256(nb, _mm256_slli_epi32(ng, 8)),
                                        _mm256_or_si256(_mm256_slli_epi32(nr, 16), _mm256_slli_epi32(thick, 24)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), out);
  }
  return blocks * 8;
}

}  // namespace wyl
