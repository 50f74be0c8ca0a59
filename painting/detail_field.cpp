// The detail field engine: multi-scale coherent edges, prominence, texture
// suppression, smoothing along the edge flow, mid-tone weighting, dilation.
#include "painting/detail_field.h"

#include <algorithm>
#include <cmath>
#include <immintrin.h>

#include <atomic>
#include <cstring>
#include <functional>

#include "painting/avx2_switch.h"
#include "platform/core/parallel.h"

namespace wyl {

namespace {

// Eight floats; the compiler maps it onto the machine's vector registers
// (two SSE halves, or one AVX register inside the AVX2 functions below).
#pragma GCC diagnostic ignored "-Wpsabi"
typedef float Float8 __attribute__((vector_size(32)));

[[gnu::always_inline]] inline Float8 Load8(const float* p) {
  Float8 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
[[gnu::always_inline]] inline void Store8(float* p, Float8 v) { std::memcpy(p, &v, sizeof v); }

// Columns per strip of the vertical passes: the window of rows a strip
// reads stays in the cache.
constexpr int kStrip = 256;

// One row of the horizontal pass: out[x] = sum over i = -r..r, in that
// order, of kk[i] row[clamp(x + i)]. Interior outputs are formed 32 at a
// time in four independent sums (each output still adds its taps in order).
[[gnu::always_inline]] inline void BlurRowH(const float* row, float* out, int w, int r, const float* kk) {
  const int in0 = r, in1 = w - 1 - r;  // outputs whose taps all lie inside
  auto edge = [&](int x) {
    float acc = 0;
    for (int i = -r; i <= r; ++i) acc += kk[i] * row[std::clamp(x + i, 0, w - 1)];
    out[x] = acc;
  };
  int x = 0;
  for (; x < std::min(in0, w); ++x) edge(x);
  for (; x + 31 <= in1; x += 32) {
    Float8 a0 = {0, 0, 0, 0, 0, 0, 0, 0}, a1 = a0, a2 = a0, a3 = a0;
    const float* src = row + x;
    for (int i = -r; i <= r; ++i) {
      const float k = kk[i];
      a0 += k * Load8(src + i);
      a1 += k * Load8(src + i + 8);
      a2 += k * Load8(src + i + 16);
      a3 += k * Load8(src + i + 24);
    }
    Store8(out + x, a0);
    Store8(out + x + 8, a1);
    Store8(out + x + 16, a2);
    Store8(out + x + 24, a3);
  }
  for (; x + 7 <= in1; x += 8) {
    Float8 acc = {0, 0, 0, 0, 0, 0, 0, 0};
    const float* src = row + x;
    for (int i = -r; i <= r; ++i) acc += kk[i] * Load8(src + i);
    Store8(out + x, acc);
  }
  for (; x < w; ++x) edge(x);
}

// One output row of a vertical strip: acc[x] = sum over i = -r..r, in that
// order, of kk[i] rows[clamp(y + i)][x0 + x]; 32 columns at a time in four
// running sums held in registers.
[[gnu::always_inline]] inline void BlurRowV(const float* tmp, int w, int h, int y, int x0, int n, int r,
                                            const float* kk, float* acc) {
  const auto row = [&](int i) { return tmp + static_cast<size_t>(std::clamp(y + i, 0, h - 1)) * w + x0; };
  int x = 0;
  for (; x + 32 <= n; x += 32) {
    Float8 a0 = {0, 0, 0, 0, 0, 0, 0, 0}, a1 = a0, a2 = a0, a3 = a0;
    for (int i = -r; i <= r; ++i) {
      const float* src = row(i) + x;
      const float k = kk[i];
      a0 += k * Load8(src);
      a1 += k * Load8(src + 8);
      a2 += k * Load8(src + 16);
      a3 += k * Load8(src + 24);
    }
    Store8(acc + x, a0);
    Store8(acc + x + 8, a1);
    Store8(acc + x + 16, a2);
    Store8(acc + x + 24, a3);
  }
  for (; x + 8 <= n; x += 8) {
    Float8 a = {0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = -r; i <= r; ++i) a += kk[i] * Load8(row(i) + x);
    Store8(acc + x, a);
  }
  for (; x < n; ++x) {
    float a = 0;
    for (int i = -r; i <= r; ++i) a += kk[i] * row(i)[x];
    acc[x] = a;
  }
}

void BlurRowHBase(const float* row, float* out, int w, int r, const float* kk) { BlurRowH(row, out, w, r, kk); }
__attribute__((target("avx2"))) void BlurRowHAvx2(const float* row, float* out, int w, int r, const float* kk) {
  BlurRowH(row, out, w, r, kk);
}
void BlurRowVBase(const float* tmp, int w, int h, int y, int x0, int n, int r, const float* kk, float* acc) {
  BlurRowV(tmp, w, h, y, x0, n, r, kk, acc);
}
__attribute__((target("avx2"))) void BlurRowVAvx2(const float* tmp, int w, int h, int y, int x0, int n, int r,
                                                  const float* kk, float* acc) {
  BlurRowV(tmp, w, h, y, x0, n, r, kk, acc);
}

}  // namespace

// Every output value is the sum k[0] v[-r] + k[1] v[-r + 1] + ... taken in
// that order from 0, exactly as the direct form computes it; outputs are
// formed eight side by side (AVX2 where the switch allows it), and rows (or
// column strips) run in parallel.
void GaussianBlurPlane(float* p, int w, int h, float sigma, const StopCheck& stop) {
  if (!p || sigma <= 0.05f || w <= 0 || h <= 0) return;
  const int r = std::max(1, static_cast<int>(std::ceil(3.0f * sigma)));
  std::vector<float> k(2 * r + 1);
  double sum = 0;
  for (int i = -r; i <= r; ++i) sum += k[i + r] = std::exp(-float(i * i) / (2 * sigma * sigma));
  for (float& v : k) v = static_cast<float>(v / sum);
  const float* kk = k.data() + r;  // kk[i] for i in -r..r
  const bool avx2 = StrokeAvx2Enabled();
  const auto rowH = avx2 ? BlurRowHAvx2 : BlurRowHBase;
  const auto rowV = avx2 ? BlurRowVAvx2 : BlurRowVBase;
  std::vector<float> tmp(static_cast<size_t>(w) * h);
  std::atomic<bool> stopped{false};
  const auto stopNow = [&] {
    if (stopped.load(std::memory_order_relaxed)) return true;
    if (StopRequested(stop)) stopped.store(true, std::memory_order_relaxed);
    return stopped.load(std::memory_order_relaxed);
  };
  // Horizontal: taps outside the row read its edge pixel.
  parallel_for_chunks(0, h, [&](int64_t y0, int64_t y1) {
    for (int64_t y = y0; y < y1; ++y) {
      if (stopNow()) return;
      rowH(p + static_cast<size_t>(y) * w, tmp.data() + static_cast<size_t>(y) * w, w, r, kk);
    }
  }, 8);
  if (stopped.load()) return;
  // Vertical: taps outside the column read its edge pixel (a whole row).
  const int strips = (w + kStrip - 1) / kStrip;
  const int blocks = (h + 63) / 64;
  parallel_for_chunks(0, static_cast<int64_t>(strips) * blocks, [&](int64_t c0, int64_t c1) {
    std::vector<float> acc(kStrip);
    for (int64_t c = c0; c < c1; ++c) {
      // Task c: strip c % strips, rows of block c / strips (64 rows a block).
      const int strip = static_cast<int>(c % strips);
      const int yb = static_cast<int>(c / strips) * 64;
      const int x0 = strip * kStrip, n = std::min(kStrip, w - x0);
      for (int y = yb; y < std::min(h, yb + 64); ++y) {
        if (stopNow()) return;
        rowV(tmp.data(), w, h, y, x0, n, r, kk, acc.data());
        std::copy(acc.begin(), acc.begin() + n, p + static_cast<size_t>(y) * w + x0);
      }
    }
  }, 1);
}

void MaxFilterPlane(float* p, int w, int h, int r, const StopCheck& stop) {
  if (!p || r <= 0 || w <= 0 || h <= 0) return;
  std::vector<float> tmp(static_cast<size_t>(w) * h);
  std::atomic<bool> stopped{false};
  const auto stopNow = [&] {
    if (!stopped.load(std::memory_order_relaxed) && StopRequested(stop)) stopped.store(true);
    return stopped.load(std::memory_order_relaxed);
  };
  parallel_for_chunks(0, h, [&](int64_t y0, int64_t y1) {
    for (int64_t y = y0; y < y1; ++y) {
      if (stopNow()) return;
      const float* row = p + static_cast<size_t>(y) * w;
      float* out = tmp.data() + static_cast<size_t>(y) * w;
      for (int x = 0; x < w; ++x) {
        float m = row[std::max(0, x - r)];
        for (int i = std::max(0, x - r); i <= std::min(w - 1, x + r); ++i) m = std::max(m, row[i]);
        out[x] = m;
      }
    }
  }, 8);
  if (stopped.load()) return;
  parallel_for_chunks(0, h, [&](int64_t y0, int64_t y1) {
    for (int64_t y = y0; y < y1; ++y) {
      if (stopNow()) return;
      float* out = p + static_cast<size_t>(y) * w;
      const int j0 = std::max<int>(0, static_cast<int>(y) - r), j1 = std::min<int>(h - 1, static_cast<int>(y) + r);
      std::copy(tmp.begin() + static_cast<size_t>(j0) * w, tmp.begin() + static_cast<size_t>(j0 + 1) * w, out);
      for (int j = j0 + 1; j <= j1; ++j) {
        const float* src = tmp.data() + static_cast<size_t>(j) * w;
        for (int x = 0; x < w; ++x) out[x] = std::max(out[x], src[x]);
      }
    }
  }, 8);
}

namespace {
// Calls f(i) for every pixel index, rows in parallel (each pixel on its own).
template <class F>
void ForPixels(int W, int H, F&& f) {
  parallel_for_chunks(0, H, [&](int64_t y0, int64_t y1) {
    for (size_t i = static_cast<size_t>(y0) * W; i < static_cast<size_t>(y1) * W; ++i) f(i);
  }, 8);
}

float Lin(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
[[gnu::always_inline]] inline float Sample(const float* m, int w, int h, float x, float y) {
  x = std::clamp(x, 0.0f, w - 1.001f);
  y = std::clamp(y, 0.0f, h - 1.001f);
  const int c = static_cast<int>(x), r = static_cast<int>(y);
  const float fx = x - c, fy = y - r;
  const size_t i = static_cast<size_t>(r) * w + c;
  return (m[i] * (1 - fx) + m[i + 1] * fx) * (1 - fy) + (m[i + w] * (1 - fx) + m[i + w + 1] * fx) * fy;
}
}  // namespace

namespace {

// The flow smoothing of one pixel: the mean of D along the edge (walks that
// follow the tangent field) less the penalty for a higher mean across it.
[[gnu::always_inline]] inline float FlowSmoothPixel(const float* D, const float* sn, const float* cs, int W, int H,
                                                    int S, float penalty, int x, int y) {
  const size_t i = static_cast<size_t>(y) * W + x;
  float sum = D[i];
  int count = 1;
  for (int sg = -1; sg <= 1; sg += 2) {
    float qx = float(x), qy = float(y);
    float vx = -sg * sn[i], vy = sg * cs[i];
    for (int m = 0; m < S; ++m) {
      const int cx = std::clamp(static_cast<int>(qx + 0.5f), 0, W - 1);
      const int cy = std::clamp(static_cast<int>(qy + 0.5f), 0, H - 1);
      const size_t ci = static_cast<size_t>(cy) * W + cx;
      float tx = -sn[ci], ty = cs[ci];
      if (tx * vx + ty * vy < 0) {
        tx = -tx;
        ty = -ty;
      }
      qx += tx;
      qy += ty;
      if (qx < 0 || qy < 0 || qx > W - 1 || qy > H - 1) break;
      sum += Sample(D, W, H, qx, qy);
      ++count;
      vx = tx;
      vy = ty;
    }
  }
  const float along = sum / count;
  sum = D[i];
  count = 1;
  const float nx = cs[i], ny = sn[i];
  for (int sg = -1; sg <= 1; sg += 2)
    for (int m = 1; m <= S; ++m) {
      const float qx = x + sg * m * nx, qy = y + sg * m * ny;
      if (qx < 0 || qy < 0 || qx > W - 1 || qy > H - 1) break;
      sum += Sample(D, W, H, qx, qy);
      ++count;
    }
  const float across = sum / count;
  return std::clamp(along - penalty * std::max(across - along, 0.0f), 0.0f, 1.0f);
}

// Bilinear samples of eight positions (the scalar Sample, lane by lane);
// lanes outside `on` read cell 0.
__attribute__((target("avx2"))) inline __m256 Sample8(const float* m, int w, int h, __m256 x, __m256 y, __m256i on) {
  x = _mm256_min_ps(_mm256_max_ps(x, _mm256_setzero_ps()), _mm256_set1_ps(w - 1.001f));
  y = _mm256_min_ps(_mm256_max_ps(y, _mm256_setzero_ps()), _mm256_set1_ps(h - 1.001f));
  const __m256i c = _mm256_cvttps_epi32(x), r = _mm256_cvttps_epi32(y);
  const __m256 fx = _mm256_sub_ps(x, _mm256_cvtepi32_ps(c)), fy = _mm256_sub_ps(y, _mm256_cvtepi32_ps(r));
  const __m256i i = _mm256_and_si256(on, _mm256_add_epi32(_mm256_mullo_epi32(r, _mm256_set1_epi32(w)), c));
  const __m256 m00 = _mm256_i32gather_ps(m, i, 4), m10 = _mm256_i32gather_ps(m + 1, i, 4);
  const __m256 m01 = _mm256_i32gather_ps(m + w, i, 4), m11 = _mm256_i32gather_ps(m + w + 1, i, 4);
  const __m256 one = _mm256_set1_ps(1.0f);
  const __m256 gx = _mm256_sub_ps(one, fx), gy = _mm256_sub_ps(one, fy);
  const __m256 top = _mm256_add_ps(_mm256_mul_ps(m00, gx), _mm256_mul_ps(m10, fx));
  const __m256 bot = _mm256_add_ps(_mm256_mul_ps(m01, gx), _mm256_mul_ps(m11, fx));
  return _mm256_add_ps(_mm256_mul_ps(top, gy), _mm256_mul_ps(bot, fy));
}

// Lanes where 0 <= qx <= W - 1 and 0 <= qy <= H - 1.
__attribute__((target("avx2"))) inline __m256i InsidePlane(__m256 qx, __m256 qy, int W, int H) {
  const __m256 zero = _mm256_setzero_ps();
  const __m256 in = _mm256_and_ps(
      _mm256_and_ps(_mm256_cmp_ps(qx, zero, _CMP_GE_OQ), _mm256_cmp_ps(qy, zero, _CMP_GE_OQ)),
      _mm256_and_ps(_mm256_cmp_ps(qx, _mm256_set1_ps(float(W - 1)), _CMP_LE_OQ),
                    _mm256_cmp_ps(qy, _mm256_set1_ps(float(H - 1)), _CMP_LE_OQ)));
  return _mm256_castps_si256(in);
}

// Eight pixels x .. x + 7 of row y at once, each lane walking on its own
// (a lane that leaves the picture stops as the scalar walk does).
__attribute__((target("avx2"))) void FlowSmoothRowAvx2(const float* D, const float* sn, const float* cs, int W,
                                                       int H, int S, float penalty, int y, float* out) {
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256 half = _mm256_set1_ps(0.5f);
  const __m256i wMax = _mm256_set1_epi32(W - 1), hMax = _mm256_set1_epi32(H - 1), zeroI = _mm256_setzero_si256();
  const __m256 signBit = _mm256_set1_ps(-0.0f);
  const __m256i all = _mm256_set1_epi32(-1);
  int x = 0;
  for (; x + 8 <= W; x += 8) {
    const size_t i0 = static_cast<size_t>(y) * W + x;
    const __m256 d0 = _mm256_loadu_ps(D + i0);
    const __m256 s0 = _mm256_loadu_ps(sn + i0), c0 = _mm256_loadu_ps(cs + i0);
    const __m256 px = _mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(x), lane));
    const __m256 py = _mm256_set1_ps(float(y));
    __m256 sum = d0;
    __m256i count = _mm256_set1_epi32(1);
    for (int sg = -1; sg <= 1; sg += 2) {
      __m256 qx = px, qy = py;
      __m256 vx = _mm256_mul_ps(_mm256_set1_ps(float(-sg)), s0), vy = _mm256_mul_ps(_mm256_set1_ps(float(sg)), c0);
      __m256i on = all;
      for (int m = 0; m < S; ++m) {
        const __m256i cx = _mm256_min_epi32(_mm256_max_epi32(_mm256_cvttps_epi32(_mm256_add_ps(qx, half)), zeroI), wMax);
        const __m256i cy = _mm256_min_epi32(_mm256_max_epi32(_mm256_cvttps_epi32(_mm256_add_ps(qy, half)), zeroI), hMax);
        const __m256i ci = _mm256_and_si256(on, _mm256_add_epi32(_mm256_mullo_epi32(cy, _mm256_set1_epi32(W)), cx));
        __m256 tx = _mm256_xor_ps(_mm256_i32gather_ps(sn, ci, 4), signBit);
        __m256 ty = _mm256_i32gather_ps(cs, ci, 4);
        const __m256 dot = _mm256_add_ps(_mm256_mul_ps(tx, vx), _mm256_mul_ps(ty, vy));
        const __m256 flip = _mm256_and_ps(_mm256_cmp_ps(dot, _mm256_setzero_ps(), _CMP_LT_OQ), signBit);
        tx = _mm256_xor_ps(tx, flip);
        ty = _mm256_xor_ps(ty, flip);
        const __m256 nqx = _mm256_add_ps(qx, tx), nqy = _mm256_add_ps(qy, ty);
        on = _mm256_and_si256(on, InsidePlane(nqx, nqy, W, H));
        if (_mm256_testz_si256(on, on)) break;
        const __m256 onf = _mm256_castsi256_ps(on);
        sum = _mm256_add_ps(sum, _mm256_and_ps(onf, Sample8(D, W, H, nqx, nqy, on)));
        count = _mm256_sub_epi32(count, on);
        qx = _mm256_blendv_ps(qx, nqx, onf);
        qy = _mm256_blendv_ps(qy, nqy, onf);
        vx = _mm256_blendv_ps(vx, tx, onf);
        vy = _mm256_blendv_ps(vy, ty, onf);
      }
    }
    const __m256 along = _mm256_div_ps(sum, _mm256_cvtepi32_ps(count));
    sum = d0;
    count = _mm256_set1_epi32(1);
    for (int sg = -1; sg <= 1; sg += 2) {
      __m256i on = all;
      for (int m = 1; m <= S; ++m) {
        const __m256 k = _mm256_set1_ps(float(sg * m));
        const __m256 qx = _mm256_add_ps(px, _mm256_mul_ps(k, c0)), qy = _mm256_add_ps(py, _mm256_mul_ps(k, s0));
        on = _mm256_and_si256(on, InsidePlane(qx, qy, W, H));
        if (_mm256_testz_si256(on, on)) break;
        sum = _mm256_add_ps(sum, _mm256_and_ps(_mm256_castsi256_ps(on), Sample8(D, W, H, qx, qy, on)));
        count = _mm256_sub_epi32(count, on);
      }
    }
    const __m256 across = _mm256_div_ps(sum, _mm256_cvtepi32_ps(count));
    const __m256 excess = _mm256_max_ps(_mm256_sub_ps(across, along), _mm256_setzero_ps());
    __m256 v = _mm256_sub_ps(along, _mm256_mul_ps(_mm256_set1_ps(penalty), excess));
    v = _mm256_min_ps(_mm256_max_ps(v, _mm256_setzero_ps()), _mm256_set1_ps(1.0f));
    _mm256_storeu_ps(out + i0, v);
  }
  for (; x < W; ++x) out[static_cast<size_t>(y) * W + x] = FlowSmoothPixel(D, sn, cs, W, H, S, penalty, x, y);
}

}  // namespace

void SmoothAlongFlow(const float* D, const float* sn, const float* cs, int W, int H, int steps, float penalty,
                     float* out, const StopCheck& stop) {
  if (!D || !sn || !cs || !out || W <= 0 || H <= 0) return;
  const bool avx2 = StrokeAvx2Enabled();
  std::atomic<bool> stopped{false};
  parallel_for_chunks(0, H, [&](int64_t y0, int64_t y1) {
    for (int64_t y = y0; y < y1; ++y) {
      if (stopped.load(std::memory_order_relaxed)) return;
      if (StopRequested(stop)) {
        stopped.store(true);
        return;
      }
      if (avx2) {
        FlowSmoothRowAvx2(D, sn, cs, W, H, steps, penalty, static_cast<int>(y), out);
      } else {
        for (int x = 0; x < W; ++x)
          out[static_cast<size_t>(y) * W + x] = FlowSmoothPixel(D, sn, cs, W, H, steps, penalty, x, static_cast<int>(y));
      }
    }
  }, 4);
}

bool ComputeDetailField(const uint32_t* px, int W, int H, const DetailFieldParams& P,
                        DetailFieldResult& res, const StopCheck& stop) {
  if (!px || W < 16 || H < 16) return false;
  std::atomic<bool> stopped{false};  // polled from the parallel passes too
  const auto stopNow = [&] {
    if (!stopped.load(std::memory_order_relaxed) && StopRequested(stop)) stopped.store(true);
    return stopped.load(std::memory_order_relaxed);
  };
  const StopCheck latch = [&] { return stopNow(); };
  // Per-pixel passes: rows in parallel, each pixel on its own.
  const auto forRows = [&](const std::function<void(int y)>& row) {
    parallel_for_chunks(0, H, [&](int64_t y0, int64_t y1) {
      for (int64_t y = y0; y < y1; ++y) row(static_cast<int>(y));
    }, 8);
  };
  const size_t N = static_cast<size_t>(W) * H;
  const float u = std::max(static_cast<float>(std::max(W, H)) / 900.0f, 0.35f);
  auto blurred = [&](const std::vector<float>& src, float sigma) {
    std::vector<float> c = src;
    GaussianBlurPlane(c.data(), W, H, sigma, latch);
    return c;
  };

  std::vector<float> L(N);
  ForPixels(W, H, [&](size_t i) {
    const float r = Lin(((px[i] >> 16) & 0xFF) / 255.0f), g = Lin(((px[i] >> 8) & 0xFF) / 255.0f),
                b = Lin((px[i] & 0xFF) / 255.0f);
    const float Y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    const float f = Y > 0.008856f ? std::cbrt(Y) : 7.787f * Y + 0.13793103f;
    L[i] = 116.0f * f - 16.0f;
  });
  const std::vector<float> B = blurred(L, u * P.preSmoothing);
  if (stopNow()) return false;
  L.clear();
  L.shrink_to_fit();

  const int n = std::clamp(P.scaleCount, 1, 6), nt = std::clamp(P.textureScales, 1, n), mid = n / 2;
  std::vector<float> T(N, 0.0f);
  std::vector<std::vector<float>> E(n);
  std::vector<float> midXX, midXY, midYY;
  for (int s = 0; s < n; ++s) {
    const float sigma = std::pow(P.scaleRatio, float(s)) * P.baseScale * u;
    const float weight = std::pow(sigma, P.scaleExponent);
    const std::vector<float> A = blurred(B, sigma);
    if (stopNow()) return false;
    std::vector<float> jxx(N), jxy(N), jyy(N);
    forRows([&](int y) {
      for (int x = 0; x < W; ++x) {
        auto a = [&](int xx, int yy) {
          return A[static_cast<size_t>(std::clamp(yy, 0, H - 1)) * W + std::clamp(xx, 0, W - 1)];
        };
        const float gx = (a(x + 1, y) - a(x - 1, y)) / 2, gy = (a(x, y + 1) - a(x, y - 1)) / 2;
        const size_t i = static_cast<size_t>(y) * W + x;
        jxx[i] = gx * gx;
        jxy[i] = gx * gy;
        jyy[i] = gy * gy;
      }
    });
    const float si = sigma * P.integrationFactor;
    GaussianBlurPlane(jxx.data(), W, H, si, latch);
    GaussianBlurPlane(jxy.data(), W, H, si, latch);
    GaussianBlurPlane(jyy.data(), W, H, si, latch);
    if (stopNow()) return false;
    E[s].resize(N);
    ForPixels(W, H, [&](size_t i) {
      const float tr = jxx[i] + jyy[i];
      const float d = std::sqrt(std::max(0.0f, (jxx[i] - jyy[i]) * (jxx[i] - jyy[i]) + 4 * jxy[i] * jxy[i]));
      const float l1 = (tr + d) / 2, l2 = (tr - d) / 2;
      const float c = tr > 0.000001f ? (l1 - l2) / (l1 + l2 + 0.000001f) : 0.0f;
      const float c2 = c * c, e = std::sqrt(std::max(l1, 0.0f));
      E[s][i] = std::clamp(e * weight * c2 / P.edgeNormaliser, 0.0f, 1.0f);
      if (s < nt) T[i] = std::max(T[i], std::clamp((1 - c2) * e / P.textureNormaliser, 0.0f, 1.0f));
    });
    if (s == mid) {
      midXX = std::move(jxx);
      midXY = std::move(jxy);
      midYY = std::move(jyy);
    }
  }

  // The k-th largest edge value over the scales.
  const int k = std::clamp(P.pickIndex, 1, n);
  std::vector<float> D(N);
  ForPixels(W, H, [&](size_t i) {
    float v[6];
    for (int s = 0; s < n; ++s) v[s] = E[s][i];
    std::nth_element(v, v + (k - 1), v + n, std::greater<float>());
    D[i] = v[k - 1];
  });
  if (P.prominenceWeight > 0.001f) {
    const std::vector<float> M = blurred(D, u * P.neighbourhoodSpread);
    if (stopNow()) return false;
    for (size_t i = 0; i < N; ++i)
      D[i] = std::max(D[i], P.prominenceWeight *
                                std::clamp(D[i] / (M[i] + 0.02f) / P.prominenceRatio, 0.0f, 1.0f) *
                                std::clamp(D[i] / P.prominenceFloor, 0.0f, 1.0f));
  }
  if (P.fineWeight > 0.001f && n > 1) {
    std::vector<float> F(N);
    for (size_t i = 0; i < N; ++i) F[i] = (1 - E[n - 1][i]) * E[0][i];
    const std::vector<float> F1 = blurred(F, u * P.neighbourhoodSpread);
    const std::vector<float> F2 = blurred(F, u * P.fineSpreadRatio * P.neighbourhoodSpread);
    if (stopNow()) return false;
    for (size_t i = 0; i < N; ++i) {
      const float q = std::clamp((F1[i] / (F2[i] + 0.01f) - 1) / std::max(P.fineContrast - 1, 0.1f), 0.0f, 1.0f);
      D[i] = std::max(D[i], P.fineWeight * q * std::clamp(F[i] / P.fineFloor, 0.0f, 1.0f));
    }
  }
  E.clear();
  if (P.textureSuppression > 0.001f)
    for (size_t i = 0; i < N; ++i) D[i] *= std::clamp(1 - T[i] * P.textureSuppression, 0.0f, 1.0f);

  if (P.flowSteps > 0) {
    // The direction's sine and cosine once per pixel (the same values the
    // walks would compute at each visit).
    std::vector<float> sn(N), cs(N), out(N);
    forRows([&](int y) {
      for (size_t i = static_cast<size_t>(y) * W; i < static_cast<size_t>(y + 1) * W; ++i) {
        const float th = std::atan2(2 * midXY[i], midXX[i] - midYY[i]) / 2;
        sn[i] = std::sin(th);
        cs[i] = std::cos(th);
      }
    });
    const int S = std::max(1, static_cast<int>(P.flowSteps * u + 0.5f));
    SmoothAlongFlow(D.data(), sn.data(), cs.data(), W, H, S, P.flowPenalty, out.data(), latch);
    if (stopNow()) return false;
    D = std::move(out);
  }
  if (P.midToneWeight > 0.001f) {
    const std::vector<float> G = blurred(B, 8 * u);
    if (stopNow()) return false;
    for (size_t i = 0; i < N; ++i) {
      const float g = std::clamp(G[i] / 100.0f, 0.0f, 1.0f);
      D[i] *= (1 - P.midToneWeight) + P.midToneWeight * std::clamp(4 * g * (1 - g), 0.0f, 1.0f);
    }
  }
  if (P.dilation > 0.5f) {
    MaxFilterPlane(D.data(), W, H, static_cast<int>(P.dilation * u + 0.5f), latch);
    GaussianBlurPlane(D.data(), W, H, u * P.dilation * 0.6f, latch);
    if (stopNow()) return false;
  }
  res.width = W;
  res.height = H;
  res.map.resize(N);
  ForPixels(W, H, [&](size_t i) {
    const float d = std::pow(std::clamp(D[i], 0.0f, 1.0f), P.outputGamma);
    res.map[i] = static_cast<uint8_t>(std::clamp(static_cast<int>(std::clamp(d, 0.0f, 1.0f) * 255 + 0.5f), 0, 255));
  });
  return true;
}

}  // namespace wyl
