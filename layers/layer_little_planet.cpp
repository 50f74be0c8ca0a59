// Little Planet: edge blend of the panorama (mirror or overlap), then the
// stereographic planet or tunnel projection sampled bicubically.
#include "layers/layer_little_planet.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "imglib/pixel_ops.h"

namespace wyl {

CLayerLittlePlanet::CLayerLittlePlanet() { InitFromType(29); }

double CLayerLittlePlanet::SampleBicubic(const CQuickBitmap& s, double x, double y, int channel) {
  const int W = s.GetWidth(), H = s.GetHeight();
  const double X = std::clamp(x, 0.0, W - 1.0), Y = std::clamp(y, 0.0, H - 1.0);
  auto taps = [](double V, int n, int t[4]) {
    const int iv = static_cast<int>(V);
    t[0] = V >= 1 ? iv - 1 : 0;
    t[1] = V < n - 1 ? iv : n - 1;
    t[2] = V < n - 2 ? iv + 1 : t[1];
    t[3] = V < n - 3 ? iv + 2 : t[2];
  };
  int xs[4], ys[4];
  taps(X, W, xs);
  taps(Y, H, ys);
  auto weights = [](double f, double w[4]) {
    w[0] = -f * (1 - f) * (1 - f);
    w[1] = 1 - 2 * f * f + f * f * f;
    w[2] = f + f * f - f * f * f;
    w[3] = -f * f * (1 - f);
  };
  double wx[4], wy[4];
  weights(X - std::floor(X), wx);
  weights(Y - std::floor(Y), wy);
  const uint8_t* d = s.GetData();
  double sum = 0;
  for (int j = 0; j < 4; ++j) {
    // Rows in the buffer's order: row 0 is the bottom row.
    const uint8_t* row = d + static_cast<size_t>(ys[j]) * static_cast<size_t>(W) * 4;
    double v = 0;
    for (int i = 0; i < 4; ++i) v += wx[i] * row[static_cast<size_t>(xs[i]) * 4 + channel];
    sum += wy[j] * v;
  }
  return std::clamp(std::trunc(sum + 0.5), 0.0, 255.0);
}

int CLayerLittlePlanet::Process(CQuickBitmap& image, double) {
  if (!image.IsValid()) return 1;
  const int W = image.GetWidth(), H = image.GetHeight();
  const int projection = static_cast<int>(GetParamValue(0));
  const double zoom = GetParamValue(1), k = GetParamValue(2), blend = GetParamValue(3);
  const int edgeMode = static_cast<int>(GetParamValue(4));
  const double rotation = GetParamValue(5);
  CQuickBitmap S;
  S.CopyFrom(image);
  S.ClearFraction();
  if (blend > 0) {
    const int b = static_cast<int>(blend);
    const int bw = std::min(W, static_cast<int>(static_cast<int64_t>(b) * (W / 3) / 100));
    uint8_t* d = S.GetData();
    if (bw > 0 && edgeMode == 0) {
      for (int y = 0; y < H; ++y) {
        uint8_t* row = d + static_cast<size_t>(y) * W * 4;
        for (int j = W - bw; j < W; ++j) {
          const double t = static_cast<double>(W - 1 - j) / bw;
          for (int c = 0; c < 4; ++c) {
            const double mirror = row[static_cast<size_t>(W - 1 - j) * 4 + c], own = row[static_cast<size_t>(j) * 4 + c];
            row[static_cast<size_t>(j) * 4 + c] = static_cast<uint8_t>(mirror * (1 - t) + own * t);
          }
        }
      }
    } else if (bw > 0 && bw < W) {
      for (int y = 0; y < H; ++y) {
        uint8_t* row = d + static_cast<size_t>(y) * W * 4;
        for (int j = 0; j < bw; ++j) {
          const uint8_t* q = row + static_cast<size_t>(W - bw + j) * 4;
          uint8_t* r = row + static_cast<size_t>(j) * 4;
          const double f = (1 - static_cast<double>(j) / bw) * q[3] / 255, g = r[3] / 255.0;
          const double l = g * (1 - f) + f;
          if (l > 0) {
            for (int c = 0; c < 3; ++c) r[c] = static_cast<uint8_t>((r[c] * g * (1 - f) + q[c] * f) / l);
            r[3] = static_cast<uint8_t>(std::min(255.0, l * 255));
          }
        }
      }
      // Cut to the left W - bw columns and stretch back to the full width.
      const int cw = W - bw;
      std::vector<uint8_t> cut(static_cast<size_t>(cw) * H * 4);
      for (int y = 0; y < H; ++y)
        std::copy_n(d + static_cast<size_t>(y) * W * 4, static_cast<size_t>(cw) * 4, cut.data() + static_cast<size_t>(y) * cw * 4);
      img::ResizeImage(cut.data(), static_cast<uint32_t>(cw), static_cast<uint32_t>(H), static_cast<uint32_t>(cw) * 4, d,
                       static_cast<uint32_t>(W), static_cast<uint32_t>(H), static_cast<uint32_t>(W) * 4, 4, 17);
    }
  }
  const double pi = std::numbers::pi;
  const double rot = rotation / 180 * pi;
  double dz = 100 - zoom;
  if (dz == 0) dz = 1;
  const double e = 10 / dz;
  const double cx = (W - 1) * 0.5, cy = (H - 1) * 0.5, R0 = (H - 1) * e;
  const double hv = projection == 1 ? pi / 2 : -pi / 2;
  const double sh = std::sin(hv), ch = std::cos(hv);
  uint8_t* out = image.GetData();
  for (int i = 0; i < H; ++i) {
    for (int j = 0; j < W; ++j) {
      const double dx = j - cx, dy = i - cy, rho = std::sqrt(dx * dx + dy * dy);
      const double A = 2 * std::atan2(rho, R0), sA = std::sin(A), cA = std::cos(A);
      const double lam = std::atan2(sA * dx, ch * rho * cA - sA * sh * dy);
      // One-column images have no longitude to wrap over.
      const double sx = W > 1 ? std::fmod((lam + rot) * cx / pi + cx, W - 1) : 0.0;
      // At the exact centre (rho = 0) the latitude is the pole.
      const double phi = rho == 0 ? hv : std::asin(std::clamp(sA * dy * ch / rho + cA * sh, -1.0, 1.0));
      double v = phi * cy / (pi / 2);
      if (k > 0) {
        const double t = std::max(0.0, ((v + cy) / H - 0.5) * (k * 10));
        v = v * (t * t + 1);
      }
      const double sy = v + cy;
      uint8_t* p = out + (static_cast<size_t>(i) * W + j) * 4;
      for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(SampleBicubic(S, sx, sy, c));
    }
  }
  image.ClearFraction();
  return 1;
}

}  // namespace wyl
