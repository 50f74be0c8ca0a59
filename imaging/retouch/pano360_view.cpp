// Fixed-point equirectangular-to-perspective projection with table-based
// arctangent and length.
#include "imaging/pano360_view.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace wyl {

namespace {
constexpr int32_t kHalfPi = 823549;  // pi/2 x 2^19
constexpr int32_t kPi = 1647099;     // pi x 2^19
}  // namespace

CPano360View::CPano360View() : m_Atan(2049), m_Sqrt(2049), m_Weight(256 * 256) {
  for (int k = 0; k < 2048; ++k) {
    m_Atan[k] = static_cast<int32_t>(std::atan(k / double(2048 - k)) * 2048.0 * 256.0);
    const double q = k / 2048.0;
    m_Sqrt[k] = static_cast<int32_t>(std::sqrt(1.0 + q * q) * 256.0 * 2048.0);
  }
  m_Atan[2048] = 411774;  // pi/4 x 2^19
  m_Sqrt[2048] = 741455;  // sqrt(2) x 2^19
  for (int i = 0; i < 256; ++i)
    for (int j = 0; j < 256; ++j) m_Weight[i * 256 + j] = i * j;
}

void CPano360View::SetPanorama(const uint8_t* pixels, int width, int height) {
  m_pPano = pixels;
  m_nPanoW = width;
  m_nPanoH = height;
  m_dHfov = 110.0;
  m_dYaw = 0.0;
  m_dPitch = 0.0;
}

void CPano360View::SetView(uint8_t* pixels, int width, int height) {
  m_pView = pixels;
  m_nViewW = width;
  m_nViewH = height;
}

int32_t CPano360View::FixedAtan2(int64_t a, int64_t b) const {
  // Every index below lies in 0..2048 for the signs its branch admits.
  if (b > 0) {
    if (a < 1) return -m_Atan[static_cast<size_t>((-a * 2048) / (b - a))];
    return m_Atan[static_cast<size_t>((a * 2048) / (a + b))];
  }
  if (b == 0) return a < 1 ? -kHalfPi : kHalfPi;
  if (a < 0) return m_Atan[static_cast<size_t>((a * 2048) / (a + b))] - kPi;
  return kPi - m_Atan[static_cast<size_t>((-a * 2048) / (b - a))];
}

int64_t CPano360View::FixedHypot(int64_t a, int64_t b) const {
  if (b < a) return a * m_Sqrt[static_cast<size_t>((b * 2048) / a)] / 2048;
  if (b == 0) return 0;
  return b * m_Sqrt[static_cast<size_t>((a * 2048) / b)] / 2048;
}

void CPano360View::RotationMatrix(double yaw_deg, double pitch_deg, double roll_deg, double m[9]) {
  const double k = 2.0 * std::numbers::pi / 360.0;
  const double y = yaw_deg * k, p = pitch_deg * k, r = roll_deg * k;
  const double rx[9] = {1, 0, 0, 0, std::cos(p), std::sin(p), 0, -std::sin(p), std::cos(p)};
  const double ry[9] = {std::cos(y), 0, -std::sin(y), 0, 1, 0, std::sin(y), 0, std::cos(y)};
  const double rz[9] = {std::cos(r), std::sin(r), 0, -std::sin(r), std::cos(r), 0, 0, 0, 1};
  auto mul = [](const double* a, const double* b, double* o) {
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) o[i * 3 + j] = a[i * 3] * b[j] + a[i * 3 + 1] * b[3 + j] + a[i * 3 + 2] * b[6 + j];
  };
  double t[9];
  mul(rx, ry, t);
  mul(rz, t, m);
}

void CPano360View::ExtractView(int mode) {
  if (!m_pPano || !m_pView || m_nPanoW <= 0 || m_nPanoH <= 0 || m_nViewW <= 0 || m_nViewH <= 0) return;
  double m[9];
  RotationMatrix(m_dYaw, m_dPitch, m_dRoll, m);
  int32_t M[9];
  for (int k = 0; k < 9; ++k) M[k] = static_cast<int32_t>(m[k] * 256.0);
  const double hfov = m_dHfov * 2.0 * std::numbers::pi / 360.0;
  const int64_t d = static_cast<int64_t>(m_nViewW / (2.0 * std::tan(hfov / 2.0)) + 0.5);
  const int64_t s = static_cast<int64_t>(m_nPanoW / (2.0 * std::numbers::pi) + 0.5);
  ExtractViewPixels(mode, M, d, s);
}

void CPano360View::ExtractViewPixels(int mode, const int32_t M[9], int64_t d, int64_t s) {
  const int w = m_nViewW, h = m_nViewH, W = m_nPanoW, H = m_nPanoH;
  const size_t vstride = static_cast<size_t>(w) * 4, pstride = static_cast<size_t>(W) * 4;
  if (mode == kModeBilinear) std::memset(m_pView, 128, vstride * h);
  const int32_t* T = m_Weight.data();
  uint8_t* out = m_pView;
  for (int64_t y = -(h / 2); y <= h - h / 2 - 1; ++y) {
    for (int64_t x = -(w / 2); x <= w - w / 2 - 1; ++x, out += 4) {
      const int64_t u = (x * M[0] + y * M[3] + d * M[6]) >> 8;
      const int64_t v = (x * M[2] + y * M[5] + d * M[8]) >> 8;
      const int64_t t = FixedAtan2(u, v);
      const int64_t r = FixedHypot(v < 0 ? -v : v, u < 0 ? -u : u);
      const int64_t p = FixedAtan2(x * M[1] + y * M[4] + d * M[7], r);
      const int64_t A = t * s / 2048, B = p * s / 2048;
      int64_t X = (A >> 8) + W / 2, Y = (B >> 8) + H / 2;
      const int fx = static_cast<int>(A & 255), fy = static_cast<int>(B & 255);
      if (mode == kModeNearest) {
        X = std::clamp<int64_t>(X, 0, W - 1);
        Y = std::clamp<int64_t>(Y, 0, H - 1);
        std::memcpy(out, m_pPano + Y * pstride + X * 4, 3);
        continue;
      }
      const uint8_t *p00, *p01, *p10, *p11;
      if (X >= 0 && X < W - 1 && Y >= 0 && Y < H - 1) {
        p00 = m_pPano + Y * pstride + X * 4;
        p01 = p00 + 4;
        p10 = p00 + pstride;
        p11 = p10 + 4;
      } else {
        // Columns wrap around the seam, rows stop at the poles.
        auto col = [W](int64_t c) {
          if (c < 0) c = W - 1;
          if (c > W - 1) c = 0;
          return c;
        };
        const int64_t c0 = col(X), c1 = col(X + 1);
        const int64_t r0 = std::clamp<int64_t>(Y, 0, H - 1), r1 = std::clamp<int64_t>(Y + 1, 0, H - 1);
        p00 = m_pPano + r0 * pstride + c0 * 4;
        p01 = m_pPano + r0 * pstride + c1 * 4;
        p10 = m_pPano + r1 * pstride + c0 * 4;
        p11 = m_pPano + r1 * pstride + c1 * 4;
      }
      for (int c = 0; c < 3; ++c) {
        const int64_t top = T[(255 - fx) * 256 + p00[c]] + T[fx * 256 + p01[c]];
        const int64_t bottom = T[(255 - fx) * 256 + p10[c]] + T[fx * 256 + p11[c]];
        out[c] = static_cast<uint8_t>((fy * bottom + (255 - fy) * top) >> 16);
      }
    }
  }
}

void CPano360View::TurnBy(int dx, int dy) {
  m_dYaw += dx / 20.0;
  while (m_dYaw > 180.0) m_dYaw -= 360.0;
  while (m_dYaw < -180.0) m_dYaw += 360.0;
  m_dPitch = std::clamp(m_dPitch + dy / 20.0, -90.0, 90.0);
}

void CPano360View::Wheel(int delta) {
  if (delta > 0)
    m_dHfov /= 1.02;
  else if (delta < 0)
    m_dHfov *= 1.02;
  m_dHfov = std::clamp(m_dHfov, 10.5, 165.0);
}

}  // namespace wyl
