// Sky detection: luminance downscale, flat-area mask and the grown sky mask.
#include "painting/sky_mask.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace wyl {

void DownscaleRgbForSky(const uint8_t* pic, int W, int H, int bpp, int ro, int mw, int mh,
                        std::vector<uint8_t>& lum) {
  lum.assign(static_cast<size_t>(std::max(0, mw)) * std::max(0, mh), 0);
  if (!pic || W < 1 || H < 1 || bpp < 3 || mw < 1 || mh < 1) return;
  const int bo = 2 - ro;
  for (int y = 0; y < mh; ++y) {
    const int y0 = int(int64_t(y) * H / mh);
    const int y1 = std::min(H, std::max(int(int64_t(y + 1) * H / mh), y0 + 1));
    for (int x = 0; x < mw; ++x) {
      const int x0 = int(int64_t(x) * W / mw);
      const int x1 = std::min(W, std::max(int(int64_t(x + 1) * W / mw), x0 + 1));
      int64_t sum = 0, count = 0;
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx) {
          const uint8_t* p = pic + (static_cast<size_t>(sy) * W + sx) * bpp;
          sum += (p[ro] * 77 + p[1] * 151 + p[bo] * 28) >> 8;
          ++count;
        }
      lum[static_cast<size_t>(y) * mw + x] = static_cast<uint8_t>(count ? sum / count : 0);
    }
  }
}

void DetectSkyMask(const uint8_t* lum, int mw, int mh, int threshold, int r,
                   std::vector<uint8_t>& flat) {
  flat.assign(static_cast<size_t>(std::max(0, mw)) * std::max(0, mh), 255);
  if (!lum || mw < 3 || mh < 3) return;
  const size_t n = static_cast<size_t>(mw) * mh;
  std::vector<int> g(n, 0), tmp(n);
  for (int y = 1; y < mh - 1; ++y)
    for (int x = 1; x < mw - 1; ++x) {
      auto at = [&](int dx, int dy) { return int(lum[static_cast<size_t>(y + dy) * mw + x + dx]); };
      const int a = at(-1, -1), b = at(0, -1), c = at(1, -1), d = at(-1, 0), f = at(1, 0),
                gg = at(-1, 1), h = at(0, 1), i = at(1, 1);
      const int gy = 2 * (h - b) + gg + i - a - c;
      const int gx = 2 * (f - d) + c + i - a - gg;
      g[static_cast<size_t>(y) * mw + x] = std::min(255, (std::abs(gx) + std::abs(gy)) >> 2);
    }
  if (r > 0) {
    const int span = 2 * r + 1;
    for (int pass = 0; pass < 2; ++pass) {
      for (int y = 0; y < mh; ++y)
        for (int x = 0; x < mw; ++x) {
          int s = 0;
          for (int k = -r; k <= r; ++k) s += g[static_cast<size_t>(y) * mw + std::clamp(x + k, 0, mw - 1)];
          tmp[static_cast<size_t>(y) * mw + x] = s / span;
        }
      for (int y = 0; y < mh; ++y)
        for (int x = 0; x < mw; ++x) {
          int s = 0;
          for (int k = -r; k <= r; ++k) s += tmp[static_cast<size_t>(std::clamp(y + k, 0, mh - 1)) * mw + x];
          g[static_cast<size_t>(y) * mw + x] = s / span;
        }
    }
  }
  for (size_t i = 0; i < n; ++i) flat[i] = g[i] < threshold ? 255 : 0;
}

namespace {
struct Rgb {
  double r = 0, g = 0, b = 0;
};
double Luma(const Rgb& c) { return 0.3 * c.r + 0.59 * c.g + 0.11 * c.b; }
}  // namespace

int RefineSkyMask(const uint8_t* pic, int W, int H, int bpp, int ro, const uint8_t* flat, int mw,
                  int mh, int tol, int feather, std::vector<uint8_t>& sky, int perColumn,
                  int greyException, int maxChroma, int lumaMargin) {
  sky.assign(static_cast<size_t>(std::max(0, mw)) * std::max(0, mh), 0);
  if (!pic || W < 1 || H < 1 || bpp < 3 || mw < 4 || mh < 4) return 0;
  const int bo = 2 - ro;
  auto sample = [&](int x, int y) {
    const int px = std::min(int(int64_t(x) * W / mw), W - 1);
    const int py = std::min(int(int64_t(y) * H / mh), H - 1);
    const uint8_t* p = pic + (static_cast<size_t>(py) * W + px) * bpp;
    return Rgb{double(p[ro]), double(p[1]), double(p[bo])};
  };
  auto isFlat = [&](int x, int y) { return !flat || flat[static_cast<size_t>(y) * mw + x] >= 128; };

  // Reference colours from the top band.
  const int band = std::max(1, mh / 12);
  Rgb global;
  int samples = 0;
  std::vector<Rgb> colSum(mw);
  std::vector<int> colCount(mw, 0);
  for (int y = 0; y < band; ++y)
    for (int x = 0; x < mw; ++x) {
      if (!isFlat(x, y)) continue;
      const Rgb c = sample(x, y);
      global.r += c.r; global.g += c.g; global.b += c.b;
      ++samples;
      colSum[x].r += c.r; colSum[x].g += c.g; colSum[x].b += c.b;
      ++colCount[x];
    }
  if (samples < 4) return 0;
  global = {global.r / samples, global.g / samples, global.b / samples};
  std::vector<Rgb> colRef;
  if (perColumn) {
    colRef.assign(mw, global);
    std::vector<int> nearest(mw, -1), dist(mw, 0);
    int last = -1;
    for (int x = 0; x < mw; ++x) {
      if (colCount[x] > 0) {
        colRef[x] = {colSum[x].r / colCount[x], colSum[x].g / colCount[x], colSum[x].b / colCount[x]};
        last = x;
      } else if (last >= 0) {
        nearest[x] = last;
        dist[x] = x - last;
      }
    }
    int next = -1;
    for (int x = mw - 1; x >= 0; --x) {
      if (colCount[x] > 0) {
        next = x;
      } else if (next >= 0 && (nearest[x] < 0 || next - x < dist[x])) {
        nearest[x] = next;
        dist[x] = next - x;
      }
    }
    const int L = mw >= 24 ? mw / 6 : 4;
    for (int x = 0; x < mw; ++x) {
      if (colCount[x] > 0 || nearest[x] < 0) continue;
      const Rgb& m = colRef[nearest[x]];
      const double b = std::max(0.0, 1.0 - double(dist[x]) / L);
      colRef[x] = {b * m.r + (1 - b) * global.r, b * m.g + (1 - b) * global.g,
                   b * m.b + (1 - b) * global.b};
    }
    const int r = std::max(2, mw / 16);
    for (int pass = 0; pass < 2; ++pass) {
      std::vector<Rgb> src = colRef;
      for (int x = 0; x < mw; ++x) {
        Rgb s;
        for (int k = -r; k <= r; ++k) {
          const Rgb& c = src[std::clamp(x + k, 0, mw - 1)];
          s.r += c.r; s.g += c.g; s.b += c.b;
        }
        colRef[x] = {s.r / (2 * r + 1), s.g / (2 * r + 1), s.b / (2 * r + 1)};
      }
    }
  }
  // Flood fill from the flat cells of the top row.
  std::vector<uint8_t> visited(static_cast<size_t>(mw) * mh, 0);
  std::vector<int> stack;
  for (int x = 0; x < mw; ++x)
    if (isFlat(x, 0)) {
      visited[x] = 1;
      stack.push_back(x);
    }
  auto distance = [](const Rgb& a, const Rgb& b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
  };
  while (!stack.empty()) {
    const int idx = stack.back();
    stack.pop_back();
    sky[idx] = 255;
    const int cx = idx % mw, cy = idx / mw;
    const int nx[4] = {cx + 1, cx - 1, cx, cx}, ny[4] = {cy, cy, cy + 1, cy - 1};
    for (int k = 0; k < 4; ++k) {
      const int x = nx[k], y = ny[k];
      if (x < 0 || y < 0 || x >= mw || y >= mh) continue;
      const size_t j = static_cast<size_t>(y) * mw + x;
      if (visited[j] || !isFlat(x, y)) continue;
      const Rgb c = sample(x, y);
      double D = distance(c, global);
      if (perColumn) D = std::min(D, distance(c, colRef[x]));
      if (D > tol && greyException) {
        const double chroma = std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
        const double refLuma = Luma(perColumn ? colRef[x] : global);
        if (chroma <= maxChroma && Luma(c) >= refLuma - lumaMargin) D = 0;
      }
      if (D <= tol) {
        visited[j] = 1;
        stack.push_back(int(j));
      }
    }
  }
  int inside = 0;
  for (uint8_t v : sky) inside += v > 128;
  const int percent = int(int64_t(inside) * 100 / (int64_t(mw) * mh));
  for (int pass = 0; pass < feather; ++pass) {
    const std::vector<uint8_t> src = sky;
    for (int y = 0; y < mh; ++y)
      for (int x = 0; x < mw; ++x) {
        int s = 0, c = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int xx = x + dx, yy = y + dy;
            if (xx < 0 || yy < 0 || xx >= mw || yy >= mh) continue;
            s += src[static_cast<size_t>(yy) * mw + xx];
            ++c;
          }
        sky[static_cast<size_t>(y) * mw + x] = static_cast<uint8_t>(s / c);
      }
  }
  return percent;
}

}  // namespace wyl
