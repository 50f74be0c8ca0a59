// Tint, Vibrance (an HSV saturation boost by the normal density) and the
// Solid Color source layer.
#include "layers/layer_simple_colour.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace wyl {

CLayerTint::CLayerTint() { InitFromType(19); }

int CLayerTint::Process(CQuickBitmap& image, double) {
  if (!image.IsValid()) return 1;
  const double dr = GetParamValue(0), dg = GetParamValue(1), db = GetParamValue(2);
  ForEachPixelParallel(image, [&](double& r, double& g, double& b) {
    r += dr;
    g += dg;
    b += db;
  });
  return 1;
}

CLayerVibrance::CLayerVibrance() { InitFromType(30); }

int CLayerVibrance::Process(CQuickBitmap& image, double) {
  if (!image.IsValid()) return 1;
  const double a = static_cast<float>(GetParamValue(0));
  const double k = (1 / std::sqrt(2 * std::numbers::pi)) * (a * 0.25);
  ForEachPixelParallel(image, [&](double& R, double& G, double& B) {
      const double V = std::max({R, G, B});
      double S = 0, H = 0;
      if (V != 0) {
        const double d = V - std::min({R, G, B});
        S = d / V;
        if (d != 0) {
          if (R == V)
            H = (G - B) / d;
          else if (G == V)
            H = (B - R) / d + 2;
          else
            H = (R - G) / d + 4;
          H *= 60;
          if (H < 0) H += 360;
        }
      }
      const double z = 10 * S - 5;
      S = S + std::exp(-(z * z) * 0.5) * k;
      if (S == 0) {
        R = G = B = V;
      } else {
        const double h = H / 60;
        const int n = static_cast<int>(h);
        const double f = h - n;
        const double p = (1 - S) * V, q = (1 - f * S) * V, t = (1 - (1 - f) * S) * V;
        switch (n) {
          case 0: R = V; G = t; B = p; break;
          case 1: R = q; G = V; B = p; break;
          case 2: R = p; G = V; B = t; break;
          case 3: R = p; G = q; B = V; break;
          case 4: R = t; G = p; B = V; break;
          default: R = V; G = p; B = q; break;
        }
      }
  });
  return 1;
}

CLayerSolidColor::CLayerSolidColor() {
  InitFromType(31);
  m_bSource = 1;
  m_bLiveThumbnail = 1;
}

int CLayerSolidColor::PrepareData() {
  m_crSwatch = static_cast<int32_t>(GetParamValue(0));
  return 1;
}

int CLayerSolidColor::Process(CQuickBitmap& image, double) {
  m_bWholeFrame = IsParamAtMax(1) ? 0 : 1;
  if (!image.IsValid()) return 1;
  image.ClearFraction();
  const uint32_t c = static_cast<uint32_t>(GetParamValue(0));
  if (m_x0 == 0 && m_y0 == 0 && m_x1 == 1 && m_y1 == 1) {
    image.Fill(c, 255);
    return 1;
  }
  const int W = image.GetWidth(), H = image.GetHeight();
  auto toInt = [](double v) { return static_cast<int>(std::clamp(std::trunc(v), -1e7, 1e7)); };
  const int left = toInt(W * m_x0), top = toInt(H * m_y0);
  const int w = std::max(1, toInt(W * m_x1 - W * m_x0)), h = std::max(1, toInt(H * m_y1 - H * m_y0));
  const uint8_t px[4] = {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>((c >> 8) & 255),
                         static_cast<uint8_t>(c & 255), 255};
  uint8_t* d = image.GetData();
  for (int y = std::max(0, top); y < std::min(H, top + h); ++y)
    for (int x = std::max(0, left); x < std::min(W, left + w); ++x) {
      uint8_t* p = d + (static_cast<size_t>(H - 1 - y) * static_cast<size_t>(W) + static_cast<size_t>(x)) * 4;
      p[0] = px[0];
      p[1] = px[1];
      p[2] = px[2];
      p[3] = px[3];
    }
  return 1;
}

}  // namespace wyl
