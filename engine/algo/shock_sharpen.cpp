#include "engine/algo/shock_sharpen.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "platform/core/parallel.h"

namespace wyl::engine {

namespace {

inline float MinMod(float a, float b) { return a * b <= 0 ? 0.0f : (a > 0 ? (a < b ? a : b) : (a < b ? b : a)); }
inline float Sign(float a) { return a < 0 ? -1.0f : (a == 0 ? 0.0f : 1.0f); }

}  // namespace

void ShockSharpenBGRA(uint8_t* bgra, int w, int h, float amplitude, float edge) {
  if (!bgra || w <= 0 || h <= 0) return;
  const size_t n = static_cast<size_t>(w) * h;
  // Three planes of the colour bytes, as the float image holds them.
  std::vector<float> planes(n * 3);
  float lo = 255, hi = 0;
  for (size_t i = 0; i < n; ++i)
    for (int c = 0; c < 3; ++c) {
      const float v = bgra[i * 4 + c];
      planes[c * n + i] = v;
      lo = std::min(lo, v), hi = std::max(hi, v);
    }
  auto I = [&](int c, int x, int y) {
    return planes[c * n + static_cast<size_t>(std::clamp(y, 0, h - 1)) * w + std::clamp(x, 0, w - 1)];
  };
  std::vector<float> vel(n * 3);
  float vmax = 0;
  std::mutex lock;
  wyl::parallel_for_chunks(0, h, [&](int64_t y0, int64_t y1) {
    float local = 0;
    for (int y = static_cast<int>(y0); y < y1; ++y)
      for (int x = 0; x < w; ++x) {
        // Structure tensor: squared one-sided differences, summed over the channels.
        float t0 = 0, t1 = 0, t2 = 0;
        for (int c = 0; c < 3; ++c) {
          const float Icc = I(c, x, y), fx = I(c, x + 1, y) - Icc, bx = Icc - I(c, x - 1, y);
          const float fy = I(c, x, y + 1) - Icc, by = Icc - I(c, x, y - 1);
          t0 += (fx * fx + bx * bx) / 2;
          t1 += (fx + bx) * (fy + by) / 4;
          t2 += (fy * fy + by * by) / 2;
        }
        // Eigenvalues and the unit eigenvector of the larger one, by the
        // float image's own closed form (its rounding decides near-zero signs).
        const double ta = t0, tb = t1, tc = t1, td = t2;
        const double e = ta + td, f = e * e - 4 * (ta * td - tc * tb), r = std::sqrt(f);
        const float l1 = static_cast<float>((e + r) / 2), l2 = static_cast<float>((e - r) / 2);
        const double angle = std::atan2((e + r) / 2 - ta, tb);
        const float u = static_cast<float>(std::cos(angle)), v = static_cast<float>(std::sin(angle));
        const float a =
            static_cast<float>(1 - std::pow(static_cast<double>(1 + std::max(l1, 0.0f) + std::max(l2, 0.0f)),
                                            -static_cast<double>(edge) / 2));
        for (int c = 0; c < 3; ++c) {
          const float Icc = I(c, x, y), Ipc = I(c, x - 1, y), Inc = I(c, x + 1, y), Icp = I(c, x, y - 1),
                      Icn = I(c, x, y + 1);
          const float ixx = Inc + Ipc - 2 * Icc, iyy = Icn + Icp - 2 * Icc;
          const float ixy = (I(c, x + 1, y + 1) + I(c, x - 1, y - 1) - I(c, x + 1, y - 1) - I(c, x - 1, y + 1)) / 4;
          const float t = u * u * ixx + v * v * iyy + 2 * u * v * ixy;
          const float g = u * MinMod(Inc - Icc, Icc - Ipc) + v * MinMod(Icn - Icc, Icc - Icp);
          const float vv = -a * Sign(t) * std::fabs(g);
          vel[c * n + static_cast<size_t>(y) * w + x] = vv;
          local = std::max(local, std::fabs(vv));
        }
      }
    std::lock_guard<std::mutex> guard(lock);
    vmax = std::max(vmax, local);
  }, 16);
  if (!(vmax > 0)) return;
  const float k = amplitude / vmax;
  for (size_t i = 0; i < n; ++i)
    for (int c = 0; c < 3; ++c) {
      const float v = std::clamp(planes[c * n + i] + vel[c * n + i] * k, lo, hi);
      bgra[i * 4 + c] = static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
    }
}

}  // namespace wyl::engine
