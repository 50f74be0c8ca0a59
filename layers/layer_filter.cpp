// Gaussian Blur (Deriche over the four channels), Noise-Reduction through
// the bilateral filter, and Dynamic Light: a 500-bin contrast-limited
// equalisation of the normalised luminance per tile, blended bilinearly
// between tile centres.
#include "layers/layer_filter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "imaging/gaussian_rec_blur.h"
#include "imaging/histogram.h"
#include "imaging/planar_bitmap.h"
#include "layers/layer_image_ops.h"

namespace wyl {

CLayerBlur::CLayerBlur() { InitFromType(12); }

int CLayerBlur::Process(CQuickBitmap& image, double s) {
  if (!image.IsValid()) return 1;
  const double r = GetParamValue(0) * s;
  CGaussianRecBlur::BlurDeriche(image.GetData(), image.GetWidth(), image.GetHeight(), r, r, 4);
  return 1;
}

CLayerDenoise::CLayerDenoise() {
  InitFromType(21);
  m_nPreviewMode = 2;
}

int CLayerDenoise::Process(CQuickBitmap& image, double s) {
  if (!image.IsValid()) return 1;
  image.ClearFraction();
  CQuickBitmap copy;
  copy.CopyFrom(image);
  const int W = image.GetWidth(), H = image.GetHeight();
  if (LayerBilateralFilter(image.GetData(), W, H, 4, W * 4, copy.GetData(), W * 4,
                           static_cast<int>(GetParamValue(0)), static_cast<int>(GetParamValue(3)),
                           GetParamValue(1) * s, 263))
    image.CopyFrom(copy);
  return 1;
}

CLayerDynaLight::CLayerDynaLight() { InitFromType(28); }

int CLayerDynaLight::Process(CQuickBitmap& image, double) {
  if (!image.IsValid()) return 1;
  const int W = image.GetWidth(), H = image.GetHeight();
  CPlanarBitmap plane;
  plane.Create(W, H, 1);
  float* P = plane.GetData();
  float mn = 1e30f, mx = -1e30f;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      double r = 0, g = 0, b = 0;
      image.GetPixelRGB(x, y, r, g, b);
      const float v = static_cast<float>(g * 0.587 / 255 + r * 0.299 / 255 + b * 0.114 / 255);
      P[static_cast<size_t>(y) * W + x] = v;
      mn = std::min(mn, v);
      mx = std::max(mx, v);
    }
  // A flat luminance has nothing to equalise.
  if (!(mx > mn)) return 1;
  const size_t N = static_cast<size_t>(W) * static_cast<size_t>(H);
  for (size_t i = 0; i < N; ++i) {
    const float v = (P[i] - mn) / (mx - mn);
    P[i] = v <= 0 ? 0.0f : v;
  }
  // The radius is clamped to its range: the grid has at most 13 x 13 tiles.
  const double r = std::max(1.0, std::clamp(GetParamValue(1), 3.0, 12.0));
  double th = H / r, tw = W / r;
  if (th == 0) th = H;
  if (tw == 0) tw = W;
  int n = std::max(1, static_cast<int>(H / th));
  if (H > n * th) ++n;
  int m = std::max(1, static_cast<int>(W / tw));
  if (W > m * tw) ++m;
  std::vector<CHistogram> count(static_cast<size_t>(n) * m), map(static_cast<size_t>(n) * m);
  const float t = static_cast<float>(GetParamValue(0) / 100);
  for (int a = 0; a < n; ++a)
    for (int b = 0; b < m; ++b) {
      CHistogram& h = count[static_cast<size_t>(a) * m + b];
      h.Create(500, 0, 1);
      h.Fill(0);
      for (int F = 0; F < th; ++F)
        for (int G = 0; G < tw; ++G) {
          const int x = static_cast<int>(b * tw + G), y = static_cast<int>(a * th + F);
          if (x < W && y < H) h.AddValue(P[static_cast<size_t>(y) * W + x], 1);
        }
      h.ClipAndRedistribute(static_cast<float>((1 - 0.5) * 7 + 1.5));
      CHistogram& mp = map[static_cast<size_t>(a) * m + b];
      mp.Create(501, 0, 1);
      mp.BuildMapping(h, 0, 1);
      mp.BlendWithIdentity(t);
    }
  // Cells between tile centres: (cell index, start, size, tile above/left, below/right).
  auto cells = [](int count, double size, int extent) {
    struct Cell { int start, len, lo, hi; };
    std::vector<Cell> out;
    int pos = 0;
    const int half = static_cast<int>(size / 2), full = static_cast<int>(size);
    out.push_back({pos, half, 0, 0});
    pos += half;
    for (int i = 1; i < count; ++i) {
      out.push_back({pos, full, i - 1, i});
      pos += full;
    }
    for (int k = 0; k < 2; ++k) {
      out.push_back({pos, half, count - 1, count - 1});
      pos += half;
    }
    // Whatever the truncated sizes leave at the end belongs to the last cell.
    if (pos < extent) out.back().len += extent - pos;
    return out;
  };
  const auto ycells = cells(n, th, H), xcells = cells(m, tw, W);
  for (const auto& cy : ycells) {
    if (cy.len <= 0) continue;
    for (const auto& cx : xcells) {
      if (cx.len <= 0) continue;
      const CHistogram& U = map[static_cast<size_t>(cy.lo) * m + cx.lo];
      const CHistogram& V = map[static_cast<size_t>(cy.lo) * m + cx.hi];
      const CHistogram& L2 = map[static_cast<size_t>(cy.hi) * m + cx.lo];
      const CHistogram& Q2 = map[static_cast<size_t>(cy.hi) * m + cx.hi];
      const double area = static_cast<double>(static_cast<int64_t>(cy.len) * cx.len);
      for (int k = 0; k < cy.len; ++k) {
        const int y = cy.start + k;
        if (y >= H) break;
        for (int l = 0; l < cx.len; ++l) {
          const int x = cx.start + l;
          if (x >= W) break;
          const float v = P[static_cast<size_t>(y) * W + x];
          const double u = U.MapValue(v), vv = V.MapValue(v), l2 = L2.MapValue(v), q2 = Q2.MapValue(v);
          const double Pn = ((q2 * l + (cx.len - l) * l2) * k + ((cx.len - l) * u + l * vv) * (cy.len - k)) / area;
          // The darkest pixels (P = 0) keep their colour instead of turning
          // black, whatever the strength.
          const double f = v == 0 ? 1.0 : Pn / v;
          double R, G, B;
          image.GetPixelRGB(x, y, R, G, B);
          image.SetPixelRGB(x, y, R * f, G * f, B * f);
        }
      }
    }
  }
  return 1;
}

}  // namespace wyl
