#include "engine/algo/perlin_noise.h"

#include <cmath>
#include <utility>

#include "platform/core/crt_rand.h"

namespace wyl::engine {

namespace {

double Draw() { return static_cast<double>(wyl::crt_rand() % 512 - 256) / 256; }

inline double SCurve(double t) { return t * t * (3 - 2 * t); }
inline double Lerp(double t, double a, double b) { return a + t * (b - a); }

}  // namespace

void CPerlinNoise::Init() {
  for (int i = 0; i < kB; ++i) {
    p[i] = i;
    g1[i] = Draw();
    for (double& v : g2[i]) v = Draw();
    double l = std::sqrt(g2[i][0] * g2[i][0] + g2[i][1] * g2[i][1]);
    if (l > 0) g2[i][0] /= l, g2[i][1] /= l;
    for (double& v : g3[i]) v = Draw();
    l = std::sqrt(g3[i][0] * g3[i][0] + g3[i][1] * g3[i][1] + g3[i][2] * g3[i][2]);
    if (l > 0) g3[i][0] /= l, g3[i][1] /= l, g3[i][2] /= l;
  }
  for (int i = kB - 1; i >= 0; --i) std::swap(p[i], p[wyl::crt_rand() % kB]);
  for (int i = 0; i < kB + 2; ++i) {
    p[kB + i] = p[i];
    g1[kB + i] = g1[i];
    g2[kB + i][0] = g2[i][0], g2[kB + i][1] = g2[i][1];
    g3[kB + i][0] = g3[i][0], g3[kB + i][1] = g3[i][1], g3[kB + i][2] = g3[i][2];
  }
}

#define WYL_NOISE_SETUP(v, b0, b1, r0, r1) \
  const double t##v = v + kN;               \
  const int b0 = static_cast<int>(t##v) & kBM; \
  const int b1 = (b0 + 1) & kBM;            \
  const double r0 = t##v - static_cast<int>(t##v); \
  const double r1 = r0 - 1;

double CPerlinNoise::Noise2(double x, double y) const {
  WYL_NOISE_SETUP(x, bx0, bx1, rx0, rx1)
  WYL_NOISE_SETUP(y, by0, by1, ry0, ry1)
  const int i = p[bx0], j = p[bx1];
  const int b00 = p[i + by0], b10 = p[j + by0], b01 = p[i + by1], b11 = p[j + by1];
  const double sx = SCurve(rx0), sy = SCurve(ry0);
  const double a = Lerp(sx, rx0 * g2[b00][0] + ry0 * g2[b00][1], rx1 * g2[b10][0] + ry0 * g2[b10][1]);
  const double b = Lerp(sx, rx0 * g2[b01][0] + ry1 * g2[b01][1], rx1 * g2[b11][0] + ry1 * g2[b11][1]);
  return 1.5 * Lerp(sy, a, b);
}

double CPerlinNoise::Noise3(double x, double y, double z) const {
  WYL_NOISE_SETUP(x, bx0, bx1, rx0, rx1)
  WYL_NOISE_SETUP(y, by0, by1, ry0, ry1)
  WYL_NOISE_SETUP(z, bz0, bz1, rz0, rz1)
  const int i = p[bx0], j = p[bx1];
  const int b00 = p[i + by0], b10 = p[j + by0], b01 = p[i + by1], b11 = p[j + by1];
  const double t = SCurve(rx0), sy = SCurve(ry0), sz = SCurve(rz0);
  auto at = [&](int q, double a, double b, double c) { return a * g3[q][0] + b * g3[q][1] + c * g3[q][2]; };
  double a = Lerp(t, at(b00 + bz0, rx0, ry0, rz0), at(b10 + bz0, rx1, ry0, rz0));
  double b = Lerp(t, at(b01 + bz0, rx0, ry1, rz0), at(b11 + bz0, rx1, ry1, rz0));
  const double c = Lerp(sy, a, b);
  a = Lerp(t, at(b00 + bz1, rx0, ry0, rz1), at(b10 + bz1, rx1, ry0, rz1));
  b = Lerp(t, at(b01 + bz1, rx0, ry1, rz1), at(b11 + bz1, rx1, ry1, rz1));
  const double d = Lerp(sy, a, b);
  return 1.5 * Lerp(sz, c, d);
}

#undef WYL_NOISE_SETUP

}  // namespace wyl::engine
