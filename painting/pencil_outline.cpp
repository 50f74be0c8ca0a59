// The built-in pencil outline: compass line masks on a grey copy blurred by
// the recursive Gaussian, turned into a pencil value that caps each channel.
#include "painting/pencil_outline.h"

#include <algorithm>
#include <vector>

#include "imaging/gaussian_rec_blur.h"
#include "imaging/is_image_ex.h"

namespace wyl {

namespace {

// The resampling filter of the outline's reduction and enlargement (triangle).
constexpr uint32_t kOutlineResizeFilter = 1;
constexpr double kOutlineBlurSigma = 2.5;

// Pencil values of every pixel of a blurred 24-bit copy, one row at a time.
// Neighbours outside the picture are the pixel's own row or column.
template <class F>
bool ForEachPencilRow(const uint8_t* blurred, int32_t W, int32_t H, int strength,
                      const std::function<bool()>& stop, F&& row) {
  std::vector<uint8_t> grey(static_cast<size_t>(W) * H);
  for (size_t i = 0; i < grey.size(); ++i)
    grey[i] = static_cast<uint8_t>((blurred[3 * i] + blurred[3 * i + 1] + blurred[3 * i + 2]) / 3);
  std::vector<uint8_t> P(W);
  for (int32_t y = 0; y < H; ++y) {
    if (stop && stop()) return false;
    const uint8_t* rows[3] = {&grey[static_cast<size_t>(std::max(0, y - 1)) * W],
                              &grey[static_cast<size_t>(y) * W],
                              &grey[static_cast<size_t>(std::min(H - 1, y + 1)) * W]};
    for (int32_t x = 0; x < W; ++x) {
      const int32_t cols[3] = {std::max(0, x - 1), x, std::min(W - 1, x + 1)};
      uint8_t n[9];
      for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) n[3 * c + r] = rows[r][cols[c]];
      P[x] = static_cast<uint8_t>(PencilValue(CompassLineResponse(n), strength));
    }
    row(y, P.data());
  }
  return true;
}

}  // namespace

int CompassLineResponse(const uint8_t n[9]) {
  // Ring order: top-left, top, top-right, right, bottom-right, bottom,
  // bottom-left, left (columns are given left, middle, right; rows above,
  // level, below).
  const int ring[8] = {n[0], n[3], n[6], n[7], n[8], n[5], n[2], n[1]};
  const int c = n[4];
  int total = 0;
  for (int v : ring) total += v;
  int m = 0;
  for (int start = 0; start < 8; ++start) {
    int five = 0;
    for (int k = 0; k < 5; ++k) five += ring[(start + k) & 7];
    m = std::max(m, five - (total - five) - 2 * c);
  }
  return std::min(255, 2 * m);
}

int PencilValue(int response, int strength) {
  const double h = std::min(1.0, 0.25 * strength + 0.15);
  int l = static_cast<int>(std::min(255.0, 1.5 * response));
  if (l < 80) l = 0;
  const double q = l / 255.0;
  const int t = static_cast<int>(std::clamp(255.0 * q * q, 0.0, 255.0));
  return static_cast<int>((255 - t) * h + 255.0 * (1.0 - h));
}

void ApplyBuiltinOutline(CISImageEx& image, int strength, int resolution, const std::function<bool()>& stop) {
  if (strength == 0 || !image.HasImage() || image.m_nBits != 24) return;
  const int32_t W0 = static_cast<int32_t>(image.m_nWidth), H0 = static_cast<int32_t>(image.m_nHeight);
  bool resized = false;
  if (resolution > 0) {
    const double f = resolution * 0.5 + 1.0;
    const int32_t w = static_cast<int32_t>(W0 / f), h = static_cast<int32_t>(H0 / f);
    if (w >= 1 && h >= 1) resized = image.Resize(w, h, kOutlineResizeFilter) == 0;
  }
  const int32_t W = static_cast<int32_t>(image.m_nWidth), H = static_cast<int32_t>(image.m_nHeight);
  CISImageEx copy;
  if (copy.Copy(image) == 0) {
    CGaussianRecBlur().BlurColor8(copy.GetPixels(), W, H, kOutlineBlurSigma, 3);
    const double k = strength == 5 ? 1.5 : 1.0;
    uint8_t* px = image.GetPixels();
    ForEachPencilRow(copy.GetPixels(), W, H, strength, stop, [&](int32_t y, const uint8_t* P) {
      uint8_t* row = px + static_cast<size_t>(y) * W * 3;
      for (int32_t x = 0; x < W; ++x)
        for (int c = 0; c < 3; ++c) {
          const double v = std::min(row[3 * x + c] * k, static_cast<double>(P[x]));
          row[3 * x + c] = static_cast<uint8_t>(std::min(255, static_cast<int>(v)));
        }
    });
  }
  if (resized) image.Resize(W0, H0, kOutlineResizeFilter);
}

void ApplyBuiltinOutlinePacked(uint32_t* pixels, int32_t W, int32_t H, int strength,
                               const std::function<bool()>& stop) {
  if (strength == 0 || !pixels || W <= 0 || H <= 0) return;
  const size_t n = static_cast<size_t>(W) * H;
  std::vector<uint8_t> tmp(3 * n);
  for (size_t i = 0; i < n; ++i) {
    tmp[3 * i] = static_cast<uint8_t>(pixels[i] >> 16);
    tmp[3 * i + 1] = static_cast<uint8_t>(pixels[i] >> 8);
    tmp[3 * i + 2] = static_cast<uint8_t>(pixels[i]);
  }
  CGaussianRecBlur().BlurColor8(tmp.data(), W, H, kOutlineBlurSigma, 3);
  ForEachPencilRow(tmp.data(), W, H, strength, stop, [&](int32_t y, const uint8_t* P) {
    uint32_t* row = pixels + static_cast<size_t>(y) * W;
    for (int32_t x = 0; x < W; ++x) {
      const uint32_t p = row[x], cap = P[x];
      const uint32_t r = std::min((p >> 16) & 0xFF, cap), g = std::min((p >> 8) & 0xFF, cap),
                     b = std::min(p & 0xFF, cap);
      row[x] = (r << 16) | (g << 8) | b;
    }
  });
}

}  // namespace wyl
