// Disc morphology keeps, per column c, V_c[k] = the extreme of column c over
// rows y - k .. y + k, so that the disc's vertical extent at each horizontal
// offset is one look-up; the row scan skips the left half of the window
// while the tracked extreme is still inside it.
#include "engine/algo/anisotropic_smoothing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "imaging/float_img.h"

namespace wyl::engine {
namespace {

// The byte a selector reads, or -1 for the mean of the first three.
int SelectedByte(int selector) {
  if (selector == 0) return -1;
  if (selector < 0) return 0;
  return std::min(selector, 3) - 1;
}

}  // namespace

void CAnisotropicSmoothing::MakeDiscOffsets(int* table, int r, int a) {
  if (!table || r <= 0) return;
  for (int i = 0; i <= 2 * r; ++i) {
    const int d = i - r;
    const double b = d == 0 ? 0.0 : std::abs(d) - 0.5;
    table[i] = static_cast<int>(std::floor(static_cast<double>(a) / r * std::sqrt(double(r) * r - b * b) + 0.5));
  }
}

void CAnisotropicSmoothing::GetChannelLine(const uint8_t* pixels, int width, int firstColumn, int row,
                                           int count, uint8_t* out, int selector, int step) {
  const uint8_t* p = pixels + (static_cast<size_t>(row) * width + firstColumn) * step;
  const int byte = SelectedByte(selector);
  for (int i = 0; i < count; ++i, p += step) {
    if (byte < 0)
      out[i] = static_cast<uint8_t>((p[0] + p[1] + p[2]) * 0.3333333333333333);
    else
      out[i] = p[byte];
  }
}

template <bool kMax>
void CAnisotropicSmoothing::Morphology(uint8_t* pixels, int width, int height, int r, int selector,
                                       int step) const {
  if (!pixels || width <= 0 || height <= 0 || r <= 0 || step <= 0) return;
  const int byte = SelectedByte(selector);
  if ((byte < 0 && step < 3) || byte >= step) return;
  constexpr uint8_t kNeutral = kMax ? 0 : 255;  // outside rows and columns never win
  constexpr uint8_t kBest = kMax ? 255 : 0;
  auto better = [](uint8_t a, uint8_t b) { return kMax ? std::max(a, b) : std::min(a, b); };
  std::vector<int> table(2 * r + 1);
  MakeDiscOffsets(table.data(), r, r);
  // Ring of r + 1 row lines: rows y .. y + r.
  std::vector<uint8_t> ring(static_cast<size_t>(r + 1) * width);
  auto rowLine = [&](int y) -> const uint8_t* { return &ring[static_cast<size_t>(y % (r + 1)) * width]; };
  auto load = [&](int y) {
    uint8_t* dst = &ring[static_cast<size_t>(y % (r + 1)) * width];
    if (y < height)
      GetChannelLine(pixels, width, 0, y, width, dst, selector, step);
    else
      std::fill(dst, dst + width, kNeutral);
  };
  // V[c * (r + 1) + k], first for row -1: every window holds rows 0 .. k - 1.
  std::vector<uint8_t> V(static_cast<size_t>(width) * (r + 1), kNeutral);
  for (int y = 0; y <= r; ++y) load(y);
  for (int c = 0; c < width; ++c) {
    uint8_t* v = &V[static_cast<size_t>(c) * (r + 1)];
    v[1] = rowLine(0)[c];
    for (int k = 2; k <= r; ++k) v[k] = better(v[k - 1], rowLine(k - 1)[c]);
  }
  std::vector<uint8_t> out(width);
  for (int y = 0; y < height; ++y) {
    if (y > 0) load(y + r);  // row y + r enters the ring in place of row y - 1
    for (int c = 0; c < width; ++c) {
      uint8_t* v = &V[static_cast<size_t>(c) * (r + 1)];
      for (int k = r; k >= 1; --k) {
        uint8_t m = better(v[k - 1], rowLine(y + k - 1)[c]);
        v[k] = better(m, rowLine(y + k)[c]);
      }
      v[0] = rowLine(y)[c];
    }
    // Row scan with the tracked extreme and the column that gave it.
    auto valueAt = [&](int x, int d) -> uint8_t {
      const int c = x + d;
      if (c < 0 || c >= width) return kNeutral;
      return V[static_cast<size_t>(c) * (r + 1) + table[d + r]];
    };
    uint8_t best = kNeutral;
    int bestCol = -1;
    for (int x = 0; x < width; ++x) {
      const int off = bestCol - x;  // offset of the tracked column in this window
      int from;
      if (x == 0 || off < 0) {
        from = -r;  // the whole window
        best = kNeutral;
        bestCol = -1;
      } else if (best == kBest) {
        from = r + 1;  // nothing can do better
      } else {
        from = 0;  // the right half only
        best = kNeutral;
        bestCol = -1;
      }
      for (int d = from; d <= r; ++d) {
        const uint8_t v = valueAt(x, d);
        if (bestCol < 0 || (kMax ? v > best : v < best)) {
          best = v;
          bestCol = x + d;
        }
      }
      out[x] = best;
    }
    uint8_t* p = pixels + static_cast<size_t>(y) * width * step;
    for (int x = 0; x < width; ++x, p += step) {
      if (byte < 0)
        p[0] = p[1] = p[2] = out[x];
      else
        p[byte] = out[x];
    }
  }
}

// Blur, gradient norm with a two-level threshold at `percent` of its range,
// equalisation, inversion and normalisation: a grey outline in 0..255. When
// the float image cannot be had it stays empty, every step does nothing and
// the write-back finds a size mismatch, so the buffer is left as it was.
void CAnisotropicSmoothing::GradientOutline(uint8_t* bgra, int width, int height, float sigma,
                                            float percent) const {
  if (!bgra || width <= 0 || height <= 0) return;
  CFloatImg img;
  img.AssignFromBGRA(bgra, static_cast<unsigned>(width), static_cast<unsigned>(height));
  img.Blur(sigma, true);
  img.EdgeMask(percent);
  img.Normalize(0.0f, 255.0f);
  img.CopyToBGRA(bgra, static_cast<unsigned>(width), static_cast<unsigned>(height));
}

void CAnisotropicSmoothing::GradientNormImage(uint8_t* bgra, int width, int height, float exponent,
                                              float sigma, float low, float high) const {
  if (!bgra || width <= 0 || height <= 0) return;
  CFloatImg img;
  img.AssignFromBGRA(bgra, static_cast<unsigned>(width), static_cast<unsigned>(height));
  img.Blur(sigma, true);
  img.GradientNorm();
  img.Pow(exponent);
  img.CutPercent(low, high);
  img.Normalize(0.0f, 255.0f);
  img.Invert255();
  img.CopyToBGRA(bgra, static_cast<unsigned>(width), static_cast<unsigned>(height));
}

void CAnisotropicSmoothing::DilateDisc(uint8_t* pixels, int width, int height, int radius, int selector,
                                       int step) const {
  Morphology<true>(pixels, width, height, radius, selector, step);
}

void CAnisotropicSmoothing::ErodeDisc(uint8_t* pixels, int width, int height, int radius, int selector,
                                      int step) const {
  Morphology<false>(pixels, width, height, radius, selector, step);
}

}  // namespace wyl::engine
