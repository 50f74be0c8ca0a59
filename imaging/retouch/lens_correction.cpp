// Radial lens correction with bilinear or bicubic sampling.
#include "imaging/lens_correction.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "imaging/perspective_trans.h"
#include "platform/core/parallel.h"

namespace wyl {

namespace {

struct Geometry {
  double cx, cy, R, k, s;
  int type;
  double F(double r) const {
    const double r2 = r * r;
    return type == 1 ? (1.0 - k) + k * r2 : (1.0 + k) - k * r2;
  }
};

Geometry MakeGeometry(const LensCorrection& lc, int W, int H) {
  Geometry g{};
  g.cx = W / 2.0 - 0.5;
  g.cy = H / 2.0 - 0.5;
  g.R = std::min(W, H) / 2.0 + 0.5;
  g.k = lc.m_nAmount / 1000.0;
  g.type = lc.m_nCorrectionType;
  g.s = 1.0;
  if (g.type == 1) {
    // Where the top-left corner's sample lands; a negative x pulls every
    // sample toward the centre so the corners sample inside the picture.
    const double rc = std::sqrt(g.cx * g.cx + g.cy * g.cy) / g.R;
    const double xs = std::floor(g.F(rc) * (-g.cx) + g.cx);
    if (xs < 0) g.s = W / (W - 2 * xs);
  }
  return g;
}

inline uint8_t ToByte(double v) {
  if (!(v > 0.0)) return 0;
  if (v >= 255.0) return 255;
  return static_cast<uint8_t>(v);
}

}  // namespace

void LensCorrection::SamplePoint(int W, int H, int j, int i, double* x, double* y) const {
  const Geometry g = MakeGeometry(*this, W, H);
  const double dx = j - g.cx, dy = i - g.cy;
  const double f = g.F(std::sqrt(dx * dx + dy * dy) / g.R);
  *x = f * dx * g.s + g.cx;
  *y = f * dy * g.s + g.cy;
}

void LensCorrection::ApplyCorrection(const uint8_t* in, uint8_t* out, int W, int H) const {
  if (!in || !out || W <= 0 || H <= 0 || in == out) return;
  const Geometry g = MakeGeometry(*this, W, H);
  const size_t stride = static_cast<size_t>(W) * 3;
  // Every output row depends on the input only.
  auto band = [&](int64_t i0, int64_t i1) {
    for (int i = static_cast<int>(i0); i < i1; ++i) {
      uint8_t* o = out + i * stride;
      const double dy = i - g.cy;
      for (int j = 0; j < W; ++j, o += 3) {
        const double dx = j - g.cx;
        const double f = g.F(std::sqrt(dx * dx + dy * dy) / g.R);
        const double x = f * dx * g.s + g.cx, y = f * dy * g.s + g.cy;
        if (m_nQuality == 1) {
          const double x0d = std::floor(x), y0d = std::floor(y);
          if (!(x0d >= 0 && y0d >= 0 && x0d <= W - 1 && y0d <= H - 1)) {
            o[0] = o[1] = o[2] = 0;
            continue;
          }
          const int x0 = static_cast<int>(x0d), y0 = static_cast<int>(y0d);
          const float fx = static_cast<float>(x - x0d), fy = static_cast<float>(y - y0d);
          const uint8_t* p00 = in + y0 * stride + x0 * 3;
          if (fx == 0.0f && fy == 0.0f) {
            std::memcpy(o, p00, 3);
            continue;
          }
          const int x1 = std::min(x0 + 1, W - 1), y1 = std::min(y0 + 1, H - 1);
          const uint8_t* p01 = in + y0 * stride + x1 * 3;
          const uint8_t* p10 = in + y1 * stride + x0 * 3;
          const uint8_t* p11 = in + y1 * stride + x1 * 3;
          for (int c = 0; c < 3; ++c) {
            const double v = ((double(p11[c]) - p10[c]) * fx + p10[c]) * fy +
                             ((double(p01[c]) - p00[c]) * fx + p00[c]) * (1.0 - fy);
            o[c] = ToByte(v);
          }
        } else {
          // Converted toward zero, as the range test of the bicubic path is.
          if (!(x > -1.0 && y > -1.0 && x < W && y < H)) {
            o[0] = o[1] = o[2] = 0;
            continue;
          }
          const float fx = static_cast<float>(x), fy = static_cast<float>(y);
          int cols[4], rows[4];
          CPerspectiveTrans::NeighbourIndices(fx, W, cols);
          CPerspectiveTrans::NeighbourIndices(fy, H, rows);
          for (int c = 0; c < 3; ++c)
            o[c] = static_cast<uint8_t>(CPerspectiveTrans::SampleBicubic(in + c, W, H, fx, fy, cols, rows, 3));
        }
      }
    }
  };
  if (W >= 64 && H >= 64)
    parallel_for_chunks(0, H, band, 16);
  else
    band(0, H);
}

void LensCorrection::DrawOverlayGrid(uint8_t* rgb, int W, int H) {
  if (!rgb || W <= 0 || H <= 0) return;
  const int cw = W / 20, ch = H / 20;
  for (int i = 0; i < H; ++i) {
    uint8_t* row = rgb + static_cast<size_t>(i) * W * 3;
    const bool lineRow = ch > 0 && i % ch == 0;
    for (int j = 0; j < W; ++j)
      if (lineRow || (cw > 0 && j % cw == 0)) row[j * 3] = row[j * 3 + 1] = row[j * 3 + 2] = 127;
  }
}

}  // namespace wyl
