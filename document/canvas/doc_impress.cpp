// The Impress tone step: a tiled, contrast-limited equalisation of the
// luminance carried over to the colours, a little saturation and a soft tone
// curve.
#include <algorithm>
#include <cmath>
#include <vector>

#include "document/wyl_doc.h"
#include "imaging/histogram.h"

namespace wyl {

void CStrokeCanvas::EqualizeLuminanceTiles(float* Y, float* E, int32_t W, int32_t H, int32_t tiles, double strength,
                                     double clip) {
  if (!Y || !E || W <= 0 || H <= 0) return;
  const size_t n = static_cast<size_t>(W) * H;
  float mn = 100000.0f, mx = 0.0f;
  for (size_t i = 0; i < n; ++i) {
    mn = std::min(mn, Y[i]);
    mx = std::max(mx, Y[i]);
  }
  if (mx != mn)
    for (size_t i = 0; i < n; ++i) {
      const float v = (Y[i] - mn) * 255.0f / (mx - mn);
      Y[i] = v <= 0 ? 0.0f : v;
    }
  // Pixels no interpolation cell reaches keep the stretched luminance.
  std::copy(Y, Y + n, E);
  const int32_t t = std::max(1, tiles);
  double th = static_cast<double>(H) / t, tw = static_cast<double>(W) / t;
  if (th == 0) th = H;
  if (tw == 0) tw = W;
  int32_t nc = std::max(1, static_cast<int32_t>(W / tw));
  if (W > nc * tw) ++nc;
  int32_t mr = std::max(1, static_cast<int32_t>(H / th));
  if (H > mr * th) ++mr;
  std::vector<CHistogram> maps(static_cast<size_t>(nc) * mr);
  const float factor = static_cast<float>((1 - clip) * 7 + 1.5);
  for (int32_t r = 0; r < mr; ++r)
    for (int32_t q = 0; q < nc; ++q) {
      CHistogram hist;
      hist.Create(500, 0, 255);
      hist.Fill(0);
      for (int32_t i = 0; i < th; ++i) {
        const int32_t y = static_cast<int32_t>(r * th + i);
        if (y < 0 || y >= H) continue;
        for (int32_t j = 0; j < tw; ++j) {
          const int32_t x = static_cast<int32_t>(q * tw + j);
          if (x < 0 || x >= W) continue;
          hist.AddValue(Y[static_cast<size_t>(y) * W + x], 1.0f);
        }
      }
      hist.ClipAndRedistribute(factor);
      CHistogram& m = maps[static_cast<size_t>(r) * nc + q];
      m.BuildMapping(hist, 0, 1);
      m.BlendWithIdentity(static_cast<float>(strength));
    }
  auto cellOf = [](int32_t k, int32_t count, double size, int32_t& a, int32_t& b) {
    if (k == 0) {
      a = b = 0;
      return static_cast<int32_t>(size / 2);
    }
    if (k >= count) {
      a = b = count - 1;
      return static_cast<int32_t>(size / 2);
    }
    a = k - 1;
    b = k;
    return static_cast<int32_t>(size);
  };
  int32_t y0 = 0;
  for (int32_t k = 0; k <= mr + 1 && y0 < H; ++k) {
    int32_t up, lo;
    const int32_t CH = cellOf(k, mr, th, up, lo);
    int32_t x0 = 0;
    for (int32_t l = 0; l <= nc + 1 && x0 < W && CH > 0; ++l) {
      int32_t le, ri;
      const int32_t CW = cellOf(l, nc, tw, le, ri);
      if (CW <= 0) continue;
      const CHistogram& tl = maps[static_cast<size_t>(up) * nc + le];
      const CHistogram& tr = maps[static_cast<size_t>(up) * nc + ri];
      const CHistogram& bl = maps[static_cast<size_t>(lo) * nc + le];
      const CHistogram& br = maps[static_cast<size_t>(lo) * nc + ri];
      for (int32_t j = 0; j < CH; ++j) {
        const int32_t y = y0 + j;
        if (y >= H) break;
        for (int32_t i = 0; i < CW; ++i) {
          const int32_t x = x0 + i;
          if (x >= W) break;
          const size_t p = static_cast<size_t>(y) * W + x;
          const float v = Y[p] / 255.0f;
          const float a = tl.MapValue(v) * 255, b = tr.MapValue(v) * 255;
          const float c = bl.MapValue(v) * 255, d = br.MapValue(v) * 255;
          E[p] = ((CH - j) * ((CW - i) * a + i * b) + j * ((CW - i) * c + i * d)) / static_cast<float>(CH * CW);
        }
      }
      x0 += CW;
    }
    y0 += CH;
  }
}

void CStrokeCanvas::ApplyImpressTone(uint8_t* image, int32_t width, int32_t height, double toneMix, double colourKeep,
                               double saturation, double tiles, double strength, double clip, double gamma) {
  if (!image || width <= 0 || height <= 0) return;
  const size_t n = static_cast<size_t>(width) * height;
  std::vector<float> Y(n), E(n);
  for (size_t i = 0; i < n; ++i)
    Y[i] = static_cast<float>(0.299 * image[i * 3] + 0.587 * image[i * 3 + 1] + 0.114 * image[i * 3 + 2]);
  const std::vector<float> original = Y;
  const auto [lo, hi] = std::minmax_element(original.begin(), original.end());
  const double least = *lo, span = *hi - *lo;
  EqualizeLuminanceTiles(Y.data(), E.data(), width, height, std::max(1, static_cast<int32_t>(tiles)), strength, clip);
  for (size_t i = 0; i < n; ++i) {
    uint8_t* px = image + i * 3;
    // The equalised luminance is on the stretched scale; taken back to the
    // picture's own range it is the luminance the pixel's colour is scaled
    // to. (A picture without black, a misty photo or one whose darks a
    // drawing's values lifted, would otherwise turn its darkest pixels black
    // and the ones just above them light.)
    const double target = span > 0 ? least + E[i] * span / 255.0 : E[i];
    const double ratio = original[i] > 0 ? target / original[i] : 0.0;
    double c[3] = {px[0] / 255.0 * ratio, px[1] / 255.0 * ratio, px[2] / 255.0 * ratio};
    if (saturation > 0) {
      const double A = saturation * 150, D = 2 * (255 - A);
      if (D > 0) {
        const double r = (510 * c[0] - A * (c[1] + c[2])) / D;
        const double g = (510 * c[1] - A * (c[0] + c[2])) / D;
        const double b = (510 * c[2] - A * (c[0] + c[1])) / D;
        c[0] = std::clamp(r, 0.0, 1.0);
        c[1] = std::clamp(g, 0.0, 1.0);
        c[2] = std::clamp(b, 0.0, 1.0);
      }
    }
    if (gamma != 1)
      for (double& v : c) v = std::pow(static_cast<float>(v), static_cast<float>(1.0 / gamma));
    for (double& v : c) {
      const double s = 255 * v;
      v = (255 - (255 - s) * (255 - s) / 255) * toneMix + s * (1 - toneMix);
    }
    if (colourKeep < 1) {
      const double a = (c[0] + c[1] + c[2]) / 3 * (1 - colourKeep);
      for (double& v : c) v = v * colourKeep + a;
    }
    for (int k = 0; k < 3; ++k) px[k] = static_cast<uint8_t>(std::clamp(c[k], 0.0, 255.0));
  }
}

}  // namespace wyl
