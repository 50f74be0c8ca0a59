// The argument set every stroke renderer takes (or a stated part of it), the
// shared stamp geometry (16.16 inverse map, footprint box, row walk) and the
// 4-bit bilinear tip sample with two channels packed per 32-bit word.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace wyl {

struct StampParams {
  int32_t strokeType = 0;         // 2 half strength, 3 gradient, other plain
  uint32_t colour = 0;            // blue bits 0-7, green 8-15, red 16-23
  int32_t mixAmount = 0;          // 0..255; gradient offset in type 3
  int32_t mixMode = 1;            // nonzero plain mix, zero colorize
  const uint8_t* maskMultiplier = nullptr;  // paint-layer renderers only
  int32_t fade = 0;               // 0..255
  int32_t opacity = 255;          // 0..255
  const uint8_t* valueMap = nullptr;
  double valueTolerance = 1.0;    // 0 means 0.001
  int32_t valueKind = 0;
  int32_t jitterBlue = 0, jitterRed = 0, jitterGreen = 0;
  int32_t jitterHsl = 0;
};

// Where one stamp of a brush tip goes: the tip's slot, the target point the
// pivot lands on, the pivot inside the tip, the scale and the angle (radians).
// With halfPixel the target point lies half a pixel right of and below
// (cx, cy): a working-canvas stroke at (x, y) lands on the full canvas at the
// centre of its pixel's two-by-two block, (2x + 1/2, 2y + 1/2), not on the
// block's top-left pixel.
struct StampPlacement {
  int tip = 0;
  int32_t cx = 0, cy = 0;
  int32_t pivotX = 0, pivotY = 0;
  float scale = 1.0f, angle = 0.0f;
  bool halfPixel = false;
};

// Geometry of one stamp of a tip tw x th onto a target W x H.
struct StampGeometry {
  const uint32_t* tip = nullptr;
  int32_t tw = 0, th = 0;
  int32_t cx = 0, cy = 0, px = 0, py = 0;
  int64_t dxu = 0, dyu = 0;
  int32_t row0 = 0, row1 = -1, col0 = 0, col1 = -1;
  int32_t targetW = 0, targetH = 0;
  bool half = false;  // the centre is (cx + 1/2, cy + 1/2)

  // The stamp `at` of a tip tipW x tipH at tipPixels (its slot aside).
  bool Setup(const uint32_t* tipPixels, int32_t tipW, int32_t tipH, const StampPlacement& at, int32_t W, int32_t H,
             bool clampBox = true) {
    return Setup(tipPixels, tipW, tipH, at.cx, at.cy, at.pivotX, at.pivotY, at.scale, at.angle, W, H, clampBox,
                 at.halfPixel);
  }

  // clampBox false keeps the box unclamped (the cube-cross forms); halfPixel
  // as in StampPlacement. Returns false when nothing can be stamped.
  bool Setup(const uint32_t* tipPixels, int32_t tipW, int32_t tipH, int32_t centreX, int32_t centreY,
             int32_t pivotX, int32_t pivotY, float scale, float angle, int32_t W, int32_t H,
             bool clampBox = true, bool halfPixel = false) {
    tip = tipPixels;
    tw = tipW;
    th = tipH;
    cx = centreX;
    cy = centreY;
    px = pivotX;
    py = pivotY;
    targetW = W;
    targetH = H;
    half = halfPixel;
    if (!tip || tw < 2 || th < 2 || !(scale > 0)) return false;
    const float c = std::cos(angle), s = std::sin(angle);
    const float us[2] = {static_cast<float>(0 - px), static_cast<float>(tw - 1 - px)};
    const float vs[2] = {static_cast<float>(0 - py), static_cast<float>(th - 1 - py)};
    const float ox = cx + (half ? 0.5f : 0.0f), oy = cy + (half ? 0.5f : 0.0f);
    int32_t minX = INT32_MAX, maxX = INT32_MIN, minY = INT32_MAX, maxY = INT32_MIN;
    for (float u : us)
      for (float v : vs) {
        const int32_t x = static_cast<int32_t>(ox + scale * (u * c + v * s));
        const int32_t y = static_cast<int32_t>(oy + scale * (v * c - u * s));
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
    if (clampBox) {
      row0 = std::max(0, std::min(minY, H));
      row1 = std::min(H - 1, std::max(-1, maxY));
      col0 = std::max(0, std::min(minX, W));
      col1 = std::min(W - 1, std::max(-1, maxX));
    } else {
      row0 = minY;
      row1 = maxY;
      col0 = minX;
      col1 = maxX;
    }
    dxu = static_cast<int32_t>(c / scale * 65536.0f);
    dyu = static_cast<int32_t>(s / scale * 65536.0f);
    return row0 <= row1 && col0 <= col1;
  }

  // The stamped pixels of row y: count consecutive pixels from column x0,
  // the tip position of the first at (tx, ty). The inside test is linear in
  // x, so the pixels a left-to-right walk would stamp (skip until inside,
  // stamp while inside) form one interval; it is computed directly instead
  // of stepping through the pixels outside. False when none.
  bool RowInterval(int32_t y, int32_t& x0, int32_t& count, int64_t& tx, int64_t& ty) const {
    int64_t tx0 = static_cast<int64_t>(px) * 65536 + static_cast<int64_t>(col0 - cx) * dxu -
                  static_cast<int64_t>(y - cy) * dyu;
    int64_t ty0 = static_cast<int64_t>(py) * 65536 + static_cast<int64_t>(col0 - cx) * dyu +
                  static_cast<int64_t>(y - cy) * dxu;
    // A centre half a pixel further right and down: every pixel lies half a
    // pixel less far from it along both axes, half a step back in the tip.
    if (half) {
      tx0 -= (dxu - dyu) / 2;
      ty0 -= (dxu + dyu) / 2;
    }
    const int64_t lx = static_cast<int64_t>(tw - 1) * 65536, ly = static_cast<int64_t>(th - 1) * 65536;
    int64_t k0 = 0, k1 = static_cast<int64_t>(col1) - col0;
    if (!Interval(tx0, dxu, lx, k0, k1) || !Interval(ty0, dyu, ly, k0, k1)) return false;
    x0 = static_cast<int32_t>(col0 + k0);
    count = static_cast<int32_t>(k1 - k0 + 1);
    tx = tx0 + k0 * dxu;
    ty = ty0 + k0 * dyu;
    return true;
  }

  // Walks row y: calls f(x, tipX, tipY) for each stamped pixel.
  template <class F>
  void WalkRow(int32_t y, F&& f) const {
    int32_t x0, count;
    int64_t tx, ty;
    if (!RowInterval(y, x0, count, tx, ty)) return;
    for (int32_t k = 0; k < count; ++k) {
      f(x0 + k, tx, ty);
      tx += dxu;
      ty += dyu;
    }
  }

  // The smallest k with a + b k >= t, for b > 0: a floating-point estimate
  // (cheaper than 64-bit division) corrected to the exact integer answer.
  static int64_t FirstAtLeast(int64_t a, int64_t b, int64_t t) {
    int64_t k = static_cast<int64_t>(std::ceil(static_cast<double>(t - a) / static_cast<double>(b)));
    while (a + b * (k - 1) >= t) --k;
    while (a + b * k < t) ++k;
    return k;
  }

  // Narrows [k0, k1] to the k with 0 <= a + b k < hi; false when empty.
  static bool Interval(int64_t a, int64_t b, int64_t hi, int64_t& k0, int64_t& k1) {
    if (b == 0) return a >= 0 && a < hi && k0 <= k1;
    if (b > 0) {
      k0 = std::max(k0, FirstAtLeast(a, b, 0));
      k1 = std::min(k1, FirstAtLeast(a, b, hi) - 1);
    } else {
      // a - |b| k >= 0 and a - |b| k < hi.
      k1 = std::min(k1, FirstAtLeast(0, -b, a + 1) - 1);
      k0 = std::max(k0, FirstAtLeast(0, -b, a - hi + 1));
    }
    return k0 <= k1;
  }

  // 4-bit bilinear sample; blue/red and green/alpha two lanes at a time.
  uint32_t Sample(int64_t tx, int64_t ty) const {
    const int32_t ix = static_cast<int32_t>(tx >> 16), iy = static_cast<int32_t>(ty >> 16);
    const uint32_t fx = static_cast<uint32_t>(tx >> 12) & 15, fy = static_cast<uint32_t>(ty >> 12) & 15;
    const uint32_t* p = tip + static_cast<size_t>(iy) * tw + ix;
    const uint32_t t00 = p[0], t10 = p[1], t01 = p[tw], t11 = p[tw + 1];
    const uint32_t w00 = (16 - fx) * (16 - fy), w10 = fx * (16 - fy), w01 = (16 - fx) * fy, w11 = fx * fy;
    const uint32_t br = ((t00 & 0x00FF00FF) * w00 + (t10 & 0x00FF00FF) * w10 + (t01 & 0x00FF00FF) * w01 +
                         (t11 & 0x00FF00FF) * w11) >> 8;
    const uint32_t ga = (((t00 >> 8) & 0x00FF00FF) * w00 + ((t10 >> 8) & 0x00FF00FF) * w10 +
                         ((t01 >> 8) & 0x00FF00FF) * w01 + ((t11 >> 8) & 0x00FF00FF) * w11) >> 8;
    return (br & 0x00FF00FF) | ((ga & 0x00FF00FF) << 8);
  }
};

}  // namespace wyl
