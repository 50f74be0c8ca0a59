// Sky vortex strokes along the swirl field.
#include "painting/sky_vortex_strokes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "painting/sky_palette.h"

namespace wyl {

void PaintSkyVortexStrokes(uint8_t* pic, int W, int H, int bpp, int ro, const CSwirlField& field,
                           const uint8_t* mask, int mw, int mh, const SkyVortexParams& P,
                           uint32_t seed, const StopCheck& stop) {
  if (!pic || !mask || W < 16 || H < 16 || mw < 2 || mh < 2 || (bpp != 3 && bpp != 4) ||
      (ro != 0 && ro != 2))
    return;
  const float strength = P.m_nSkyStrength / 100.0f;
  if (!(strength > 0.001f)) return;
  const int bo = 2 - ro;
  const int big = std::max(W, H);
  const float sx = static_cast<float>(mw) / W, sy = static_cast<float>(mh) / H;
  auto pix = [&](int x, int y) { return pic + (static_cast<size_t>(y) * W + x) * bpp; };

  // Sky weight per pixel.
  std::vector<float> Wt(static_cast<size_t>(W) * H);
  for (int y = 0; y < H; ++y) {
    const float my = y * sy - 0.5f, fy0 = std::floor(my), fy = my - fy0;
    const int r0 = std::clamp(int(fy0), 0, mh - 1), r1 = std::clamp(int(fy0) + 1, 0, mh - 1);
    for (int x = 0; x < W; ++x) {
      const float mx = x * sx - 0.5f, fx0 = std::floor(mx), fx = mx - fx0;
      const int c0 = std::clamp(int(fx0), 0, mw - 1), c1 = std::clamp(int(fx0) + 1, 0, mw - 1);
      const float a = mask[size_t(r0) * mw + c0], b = mask[size_t(r0) * mw + c1];
      const float c = mask[size_t(r1) * mw + c0], d = mask[size_t(r1) * mw + c1];
      Wt[size_t(y) * W + x] = ((a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy) / 255.0f;
    }
  }
  auto WAt = [&](int x, int y) { return Wt[size_t(y) * W + x]; };
  std::vector<int> seeds;
  for (int y = 0; y < H; y += 2)
    for (int x = 0; x < W; x += 2)
      if (WAt(x, y) > 0.55f) seeds.push_back(y * W + x);
  if (seeds.empty()) return;

  const float Ls = big * P.m_nSkyLen / 1000.0f;
  const float Ws = std::max(1.5f, big * P.m_nSkyWidth / 10000.0f);
  // Coverage is a percent like the other knobs: 320 lays the sky about 3.2 times.
  const double want = seeds.size() * 4.0 * (P.m_nSkyCoverage / 100.0) / (static_cast<double>(Ls) * Ws);
  const int64_t strokes = want >= 1.0 ? std::min<int64_t>(static_cast<int64_t>(want), 200000) : 1;

  int shades[9], accent[3];
  if (P.m_nSkyPalMode == 1)
    BuildSkyPalette(static_cast<float>(P.m_nSkyPalHue), 0.58f, 0.73f, shades, accent, -1.0f);
  else
    AnalyseSkyColours(pic, bpp, ro, W, H, mask, mw, mh, shades, accent);
  float mh_, ms_, midValue;
  RgbToHsv(shades[3], shades[4], shades[5], mh_, ms_, midValue);
  const float paleLift = std::clamp(P.m_nSkyPaleLift / 100.0f, 0.0f, 1.0f);
  if (paleLift > 0.001f) {
    float h, s, v;
    RgbToHsv(shades[6], shades[7], shades[8], h, s, v);
    HsvToRgb(h, s * (1 - 0.45f * paleLift), v, shades[6], shades[7], shades[8]);
  }
  const float u = 1.0f - std::clamp(P.m_nSkyPaleShare / 100.0f, 0.0f, 0.9f);
  const float t1 = u * 0.4722222f, t2 = t1 + u * 0.5277778f;

  // Accent weights: bright seeds and seeds near anchored lights.
  const float accents = P.m_nSkyGold / 100.0f;
  std::vector<float> weight(seeds.size(), 1.0f);
  float meanWeight = 1.0f;
  if (accents > 0.001f) {
    std::vector<uint8_t> lum(seeds.size());
    std::vector<int64_t> hist(256, 0);
    for (size_t i = 0; i < seeds.size(); ++i) {
      const uint8_t* p = pic + static_cast<size_t>(seeds[i]) * bpp;
      lum[i] = static_cast<uint8_t>((77 * p[ro] + 151 * p[1] + 28 * p[bo]) >> 8);
      ++hist[lum[i]];
    }
    double mean = 0;
    for (int k = 0; k < 256; ++k) mean += double(k) * hist[k];
    mean /= seeds.size();
    const int64_t need = static_cast<int64_t>(seeds.size()) * 5 / 100 + 1;
    int bright = 255;
    int64_t run = 0;
    for (int k = 255; k >= 0; --k) {
      run += hist[k];
      if (run >= need) {
        bright = k;
        break;
      }
    }
    const double spread = std::max(10.0, bright - mean);
    double sum = 0;
    for (size_t i = 0; i < seeds.size(); ++i) {
      const int x = seeds[i] % W, y = seeds[i] / W;
      const float a = static_cast<float>(std::clamp((lum[i] - mean) / spread, 0.0, 1.0));
      float o = 0.0f;
      for (const SwirlVortex& v : field.GetVortices()) {
        if (!v.anchored) continue;
        const float rho = std::max(2.0f, v.radius / sx * 1.5f);
        const float d = std::hypot(x - v.x / sx, y - v.y / sy);
        o = std::max(o, 1.0f - d / rho);
      }
      weight[i] = std::max(o, a) * 0.9f + 0.1f;
      sum += weight[i];
    }
    meanWeight = std::max(0.01f, static_cast<float>(sum / seeds.size()));
  }

  const float fill = P.m_nSkyFill / 100.0f;
  if (fill > 0.0f) {
    const float f = std::min(1.0f, fill);
    for (int y = 0; y < H; ++y) {
      if (StopRequested(stop)) return;
      for (int x = 0; x < W; ++x) {
        const float a = f * WAt(x, y);
        if (a <= 0.002f) continue;
        uint8_t* p = pix(x, y);
        const int idx[3] = {ro, 1, bo};
        for (int k = 0; k < 3; ++k)
          p[idx[k]] = static_cast<uint8_t>(std::clamp(static_cast<int>((shades[k] - p[idx[k]]) * a + p[idx[k]] + 0.5f), 0, 255));
      }
    }
  }

  uint32_t s = seed ? seed : 7u;
  auto draw = [&s]() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  };
  auto unit = [&]() { return static_cast<float>(draw() & 0xFFFF) / 65535.0f; };
  const float step = std::max(1.5f, Ls / 40.0f);
  const float band = P.m_nSkyBand / 100.0f, pull = P.m_nSkyPalette / 100.0f;
  const float lightBias = std::clamp(P.m_nSkyLightBias / 100.0f, 0.0f, 1.0f);
  std::vector<float> fx, fy, bx, by, px, py;
  for (int64_t k = 0; k < strokes; ++k) {
    // The strokes laid so far stay: each one is whole.
    if ((k & 255) == 0 && StopRequested(stop)) return;
    const uint32_t r = draw();
    const int sd = seeds[r % static_cast<uint32_t>(seeds.size())];
    const size_t si = r % static_cast<uint32_t>(seeds.size());
    const float X0 = static_cast<float>(sd % W), Y0 = static_cast<float>(sd / W);
    const float r1 = unit(), r2 = unit(), r3 = unit();
    const bool isAccent = std::min(1.0f, accents * weight[si] / meanWeight) > r1;
    const int* shade = r2 < t1 ? shades : (r2 < t2 ? shades + 3 : shades + 6);
    const float toneSign = r3 < lightBias ? 1.0f : -1.0f;
    float L = (0.8f * r2 + 0.6f) * Ls, f = 0.7f + 0.6f * r1;
    if (isAccent) {
      L *= 0.4f;
      f = 0.55f;
    }
    const float Wd = f * Ws;
    auto traceHalf = [&](float dir, std::vector<float>& ox, std::vector<float>& oy) {
      ox.clear();
      oy.clear();
      float X = X0, Y = Y0, len = 0;
      while (len < L / 2) {
        float vx, vy;
        if (!field.GetVectorAt(X * sx, Y * sy, vx, vy)) break;
        X += dir * vx * step;
        Y += dir * vy * step;
        len += step;
        if (X < 0 || Y < 0 || X > W - 1 || Y > H - 1 || WAt(int(X), int(Y)) < 0.35f) break;
        ox.push_back(X);
        oy.push_back(Y);
      }
    };
    traceHalf(1.0f, fx, fy);
    traceHalf(-1.0f, bx, by);
    px.assign(bx.rbegin(), bx.rend());
    py.assign(by.rbegin(), by.rend());
    px.push_back(X0);
    py.push_back(Y0);
    px.insert(px.end(), fx.begin(), fx.end());
    py.insert(py.end(), fy.begin(), fy.end());
    const int n = static_cast<int>(px.size());
    if (n < 3) continue;
    for (int seg = 0; seg + 1 < n; ++seg) {
      const float t = static_cast<float>(seg) / (n - 1);
      const float taper = std::sin(3.14159265f * t) * 0.65f + 0.35f;
      const float opacity = taper * strength, rad = taper * Wd * 0.5f;
      const float x0 = px[seg], y0 = py[seg], x1 = px[seg + 1], y1 = py[seg + 1];
      const int bx0 = std::max(0, static_cast<int>(std::floor(std::min(x0, x1) - rad - 1)));
      const int bx1 = std::min(W - 1, static_cast<int>(std::ceil(std::max(x0, x1) + rad + 1)));
      const int by0 = std::max(0, static_cast<int>(std::floor(std::min(y0, y1) - rad - 1)));
      const int by1 = std::min(H - 1, static_cast<int>(std::ceil(std::max(y0, y1) + rad + 1)));
      const float dx = x1 - x0, dy = y1 - y0, dd = dx * dx + dy * dy;
      for (int yy = by0; yy <= by1; ++yy)
        for (int xx = bx0; xx <= bx1; ++xx) {
          const float qx = xx + 0.5f - x0, qy = yy + 0.5f - y0;
          const float sp = dd > 0.000001f ? std::clamp((qx * dx + qy * dy) / dd, 0.0f, 1.0f) : 0.0f;
          const float c = rad - std::hypot(qx - sp * dx, qy - sp * dy);
          const float w = WAt(xx, yy);
          if (c <= 0 || w <= 0.02f) continue;
          uint8_t* p = pix(xx, yy);
          float h, sat, v;
          RgbToHsv(p[ro], p[1], p[bo], h, sat, v);
          const float g = toneSign * band + 1.0f;
          v *= g;
          if (g < 1.0f) sat *= (1.0f - g) * 2.0f + 1.0f;
          sat = std::clamp(sat, 0.22f, 1.0f);
          v = std::clamp(v, 0.0f, 1.0f);
          int col[3];
          HsvToRgb(h, sat, v, col[0], col[1], col[2]);
          if (pull > 0.001f) BlendTowardsShade(col, isAccent ? accent : shade, pull, isAccent, paleLift, midValue);
          const float a = std::min(1.0f, c) * opacity * w;
          const int idx[3] = {ro, 1, bo};
          for (int q = 0; q < 3; ++q)
            p[idx[q]] = static_cast<uint8_t>(std::clamp(static_cast<int>((col[q] - p[idx[q]]) * a + p[idx[q]]), 0, 255));
        }
    }
  }

  const float halo = P.m_nSkyHalo / 100.0f;
  if (halo > 0.001f)
    for (const SwirlVortex& v : field.GetVortices()) {
      if (StopRequested(stop)) return;
      if (!v.anchored) continue;
      const float cx = v.x / sx, cy = v.y / sy, R = v.radius / sx * 0.55f;
      if (R < 2) continue;
      const int x0 = std::max(0, int(cx - R - 2)), x1 = std::min(W - 1, int(cx + R + 2));
      const int y0 = std::max(0, int(cy - R - 2)), y1 = std::min(H - 1, int(cy + R + 2));
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
          const float d = std::hypot(x - cx, y - cy);
          const float w = WAt(x, y);
          if (d > R || w <= 0.02f) continue;
          const float q = 1 - d / R;
          const float a = std::sin(3 * 3.14159265f * d / R) * q * q * halo * w;
          if (a <= 0) continue;
          uint8_t* p = pix(x, y);
          const int idx[3] = {ro, 1, bo};
          for (int k2 = 0; k2 < 3; ++k2)
            p[idx[k2]] = static_cast<uint8_t>(std::clamp(static_cast<int>((accent[k2] - p[idx[k2]]) * a + p[idx[k2]]), 0, 255));
        }
    }

  const int rs = static_cast<int>(P.m_nSkySoften * big / 1600.0f + 0.5f);
  if (rs > 0) {
    std::vector<uint8_t> copy(static_cast<size_t>(W) * H * 3);
    for (size_t i = 0; i < static_cast<size_t>(W) * H; ++i) {
      copy[i * 3] = pic[i * bpp + ro];
      copy[i * 3 + 1] = pic[i * bpp + 1];
      copy[i * 3 + 2] = pic[i * bpp + bo];
    }
    // Box sums by running column sums over the rows of the box and a prefix
    // over the columns: the same integer sums as adding up each box.
    std::vector<int> col(static_cast<size_t>(W) * 3, 0), pre(static_cast<size_t>(W + 1) * 3, 0);
    auto addRow = [&](int yy, int sign) {
      const uint8_t* c = &copy[static_cast<size_t>(yy) * W * 3];
      for (int i = 0; i < W * 3; ++i) col[i] += sign * c[i];
    };
    for (int yy = 0; yy <= std::min(H - 1, rs); ++yy) addRow(yy, 1);
    for (int y = 0; y < H; ++y) {
      if (StopRequested(stop)) return;
      if (y > 0) {
        if (y + rs < H) addRow(y + rs, 1);
        if (y - rs - 1 >= 0) addRow(y - rs - 1, -1);
      }
      const int rows = std::min(H - 1, y + rs) - std::max(0, y - rs) + 1;
      for (int x = 0; x < W; ++x)
        for (int k = 0; k < 3; ++k) pre[(x + 1) * 3 + k] = pre[x * 3 + k] + col[x * 3 + k];
      for (int x = 0; x < W; ++x) {
        const float w = WAt(x, y);
        if (w <= 0.05f) continue;
        const int x0 = std::max(0, x - rs), x1 = std::min(W - 1, x + rs);
        const int cnt = rows * (x1 - x0 + 1);
        uint8_t* p = pix(x, y);
        const int idx[3] = {ro, 1, bo};
        for (int k2 = 0; k2 < 3; ++k2) {
          const int sum = pre[(x1 + 1) * 3 + k2] - pre[x0 * 3 + k2];
          p[idx[k2]] = static_cast<uint8_t>(static_cast<int>((sum / cnt - p[idx[k2]]) * w + p[idx[k2]]));
        }
      }
    }
  }
}

}  // namespace wyl
