// CTurbulenceRGB: table generator, Perlin noise2, angle tables and the
// bilinear warp with its edge modes.

#include "imaging/turbulence_rgb.h"

#include <algorithm>
#include <cmath>

#include "platform/core/parallel.h"

namespace wyl {

CTurbulenceRGB::CTurbulenceRGB() { BuildTables(); }

void CTurbulenceRGB::SetSeed(int seed) {
  const uint32_t s = seed == 0 ? kDefaultSeed : static_cast<uint32_t>(seed);
  m_nState = m_nInitialSeed = s;
  BuildTables();
}

int CTurbulenceRGB::NextRandom() {
  uint32_t s = m_nState;
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  m_nState = s;
  return static_cast<int>(s & 0x7FFFFFFFu);
}

void CTurbulenceRGB::BuildTables() {
  auto u = [this] { return static_cast<float>((NextRandom() % 512) - 256) / 256; };
  for (int i = 0; i < B; ++i) {
    m_p[i] = i;
    m_g1[i] = u();
    m_g2[i][0] = u();
    m_g2[i][1] = u();
    // A gradient drawn as all zeros keeps length 0 instead of dividing by it.
    const float l2 = std::sqrt(m_g2[i][0] * m_g2[i][0] + m_g2[i][1] * m_g2[i][1]);
    if (l2 > 0) {
      m_g2[i][0] /= l2;
      m_g2[i][1] /= l2;
    }
    for (int k = 0; k < 3; ++k) m_g3[i][k] = u();
    const float l3 = std::sqrt(m_g3[i][0] * m_g3[i][0] + m_g3[i][1] * m_g3[i][1] + m_g3[i][2] * m_g3[i][2]);
    if (l3 > 0)
      for (int k = 0; k < 3; ++k) m_g3[i][k] /= l3;
  }
  for (int j = B - 1; j >= 0; --j) std::swap(m_p[j], m_p[NextRandom() % B]);
  for (int i = 0; i < B + 2; ++i) {
    m_p[B + i] = m_p[i];
    m_g1[B + i] = m_g1[i];
    m_g2[B + i][0] = m_g2[i][0];
    m_g2[B + i][1] = m_g2[i][1];
    for (int k = 0; k < 3; ++k) m_g3[B + i][k] = m_g3[i][k];
  }
}

float CTurbulenceRGB::Noise2(float x, float y) const {
  auto setup = [](float v, int& b0, int& b1, float& r0, float& r1) {
    const float t = v + 4096.0f;
    const int it = static_cast<int>(t);
    b0 = it & (B - 1);
    b1 = (b0 + 1) & (B - 1);
    r0 = t - static_cast<float>(it);
    r1 = r0 - 1.0f;
  };
  int bx0, bx1, by0, by1;
  float rx0, rx1, ry0, ry1;
  setup(x, bx0, bx1, rx0, rx1);
  setup(y, by0, by1, ry0, ry1);
  const int i = m_p[bx0], j = m_p[bx1];
  const int b00 = m_p[i + by0], b10 = m_p[j + by0], b01 = m_p[i + by1], b11 = m_p[j + by1];
  auto s = [](float t) { return t * t * (3.0f - 2.0f * t); };
  auto lerp = [](float t, float a, float b) { return a + t * (b - a); };
  auto at2 = [this](int k, float rx, float ry) { return rx * m_g2[k][0] + ry * m_g2[k][1]; };
  const float sx = s(rx0), sy = s(ry0);
  const float a = lerp(sx, at2(b00, rx0, ry0), at2(b10, rx1, ry0));
  const float b = lerp(sx, at2(b01, rx0, ry1), at2(b11, rx1, ry1));
  return 1.5f * lerp(sy, a, b);
}

void CTurbulenceRGB::BuildAngleTables() {
  for (int i = 0; i < 256; ++i) {
    const float theta = static_cast<float>(i * 6.283186 / 256 * m_fTurns);
    m_xStep[i] = -std::sin(theta) * m_fAmplitude;
    m_yStep[i] = std::cos(theta) * m_fAmplitude;
  }
}

int CTurbulenceRGB::AngleIndex(int x, int y) const {
  const float n = Noise2(x / m_fScale, y / m_fScale);
  const float v = (n + 1) * 127;
  if (!(v > 0)) return 0;
  return std::min(255, static_cast<int>(v));
}

void CTurbulenceRGB::Displace(int x, int y, float& fx, float& fy) const {
  const int k = AngleIndex(x, y);
  fx = x + m_xStep[k];
  fy = y + m_yStep[k];
}

bool CTurbulenceRGB::Resolve(int& x, int& y, int width, int height) const {
  if (x >= 0 && x < width && y >= 0 && y < height) return true;
  switch (m_nEdgeMode) {
    case 1:
    case 3:
      x = std::clamp(x, 0, width - 1);
      y = std::clamp(y, 0, height - 1);
      return true;
    case 2:
      x = ((x % width) + width) % width;
      y = ((y % height) + height) % height;
      return true;
    default:
      return false;
  }
}

int CTurbulenceRGB::SampleGray(const uint8_t* pic, int x, int y, int width, int height) const {
  if (!Resolve(x, y, width, height)) return 0;
  return pic[static_cast<size_t>(y) * width + x];
}

int CTurbulenceRGB::SampleRGB(const uint8_t* pic, int x, int y, int width, int height) const {
  if (!Resolve(x, y, width, height)) return 0;
  const uint8_t* p = pic + (static_cast<size_t>(y) * width + x) * 3;
  return p[0] + 256 * p[1] + 65536 * p[2];
}

void CTurbulenceRGB::WarpGray(const uint8_t* src, uint8_t* dst, int width, int height) {
  if (!src || !dst || src == dst || width <= 0 || height <= 0) return;
  BuildAngleTables();
  // Each output pixel depends only on its own displacement: rows in parallel
  // give the serial bytes.
  parallel_for(0, height, [&](int64_t row) {
    const int y = static_cast<int>(row);
    for (int x = 0; x < width; ++x) {
      float fx, fy;
      Displace(x, y, fx, fy);
      const float fx0 = std::floor(fx), fy0 = std::floor(fy);
      const int x0 = static_cast<int>(fx0), y0 = static_cast<int>(fy0);
      const float a = fx - fx0, b = fy - fy0;
      const float P = static_cast<float>(SampleGray(src, x0, y0, width, height));
      const float Q = static_cast<float>(SampleGray(src, x0 + 1, y0, width, height));
      const float R = static_cast<float>(SampleGray(src, x0, y0 + 1, width, height));
      const float S = static_cast<float>(SampleGray(src, x0 + 1, y0 + 1, width, height));
      const float v = (P * (1 - a) + Q * a) * (1 - b) + (R * (1 - a) + S * a) * b;
      dst[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(std::clamp(static_cast<int>(v), 0, 255));
    }
  });
}

void CTurbulenceRGB::WarpRGB(const uint8_t* src, uint8_t* dst, int width, int height) {
  if (!src || !dst || src == dst || width <= 0 || height <= 0) return;
  BuildAngleTables();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      float fx, fy;
      Displace(x, y, fx, fy);
      const float fx0 = std::floor(fx), fy0 = std::floor(fy);
      const int x0 = static_cast<int>(fx0), y0 = static_cast<int>(fy0);
      const float a = fx - fx0, b = fy - fy0;
      const int P = SampleRGB(src, x0, y0, width, height), Q = SampleRGB(src, x0 + 1, y0, width, height);
      const int R = SampleRGB(src, x0, y0 + 1, width, height), S = SampleRGB(src, x0 + 1, y0 + 1, width, height);
      uint8_t* d = dst + (static_cast<size_t>(y) * width + x) * 3;
      for (int k = 0; k < 3; ++k) {
        const float p = static_cast<float>((P >> (8 * k)) & 255), q = static_cast<float>((Q >> (8 * k)) & 255);
        const float r = static_cast<float>((R >> (8 * k)) & 255), s = static_cast<float>((S >> (8 * k)) & 255);
        const float v = (p * (1 - a) + q * a) * (1 - b) + (r * (1 - a) + s * a) * b;
        d[k] = static_cast<uint8_t>(std::clamp(static_cast<int>(v), 0, 255));
      }
    }
}

}  // namespace wyl
