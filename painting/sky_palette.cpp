// Sky palette and colour conversions.
#include "painting/sky_palette.h"

#include <algorithm>
#include <cmath>

namespace wyl {

void RgbToHsv(int ri, int gi, int bi, float& h, float& s, float& v) {
  const float r = ri / 255.0f, g = gi / 255.0f, b = bi / 255.0f;
  const float mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
  v = mx;
  s = mx > 0.00001f ? d / mx : 0.0f;
  if (d < 0.00001f) {
    h = 0.0f;
    return;
  }
  if (mx == r)
    h = std::fmod((g - b) / d, 6.0f);
  else if (mx == g)
    h = (b - r) / d + 2.0f;
  else
    h = (r - g) / d + 4.0f;
  h *= 60.0f;
  if (h < 0.0f) h += 360.0f;
}

void HsvToRgb(float h, float s, float v, int& r, int& g, int& b) {
  h = std::fmod(h, 360.0f);
  if (h < 0.0f) h += 360.0f;
  const float c = s * v;
  const float x = c * (1.0f - std::fabs(std::fmod(h / 60.0f, 2.0f) - 1.0f));
  const float m = v - c;
  float rr, gg, bb;
  if (h < 60) { rr = c; gg = x; bb = 0; }
  else if (h < 120) { rr = x; gg = c; bb = 0; }
  else if (h < 180) { rr = 0; gg = c; bb = x; }
  else if (h < 240) { rr = 0; gg = x; bb = c; }
  else if (h < 300) { rr = x; gg = 0; bb = c; }
  else { rr = c; gg = 0; bb = x; }
  auto ch = [m](float q) { return std::clamp(static_cast<int>((m + q) * 255.0f + 0.5f), 0, 255); };
  r = ch(rr);
  g = ch(gg);
  b = ch(bb);
}

void BuildSkyPalette(float h, float s, float v, int shades[9], int accent[3], float accentHue) {
  if (s < 0.08f) {
    h = 215.0f;
    s = 0.22f;
  }
  HsvToRgb(h - 8.0f, std::min(1.0f, 1.55f * s), std::max(0.1f, 0.62f * v), shades[0], shades[1], shades[2]);
  HsvToRgb(h, std::min(1.0f, 1.15f * s), std::min(1.0f, 0.95f * v), shades[3], shades[4], shades[5]);
  HsvToRgb(h + 10.0f, 0.55f * s, std::min(1.0f, 1.22f * v + 0.1f), shades[6], shades[7], shades[8]);
  float a = accentHue;
  if (a < 0.0f) {
    a = std::fmod(h + 180.0f, 360.0f);
    if (a < 0.0f) a += 360.0f;
    if (a > 70.0f && a < 170.0f) a = (a - 45.0f) * 0.35f + 45.0f;  // towards gold
  }
  HsvToRgb(a, 0.58f, std::min(1.0f, std::max(0.82f, 1.25f * v)), accent[0], accent[1], accent[2]);
}

void AnalyseSkyColours(const uint8_t* pic, int bpp, int ro, int W, int H, const uint8_t* mask,
                       int mw, int mh, int shades[9], int accent[3]) {
  const int bo = 2 - ro;
  auto cell = [&](int x, int y) -> int {
    if (!mask || mw < 1 || mh < 1) return 0;
    const int cx = std::min(int(int64_t(x) * mw / W), mw - 1);
    const int cy = std::min(int(int64_t(y) * mh / H), mh - 1);
    return mask[static_cast<size_t>(cy) * mw + cx];
  };
  double sr = 0, sg = 0, sb = 0;
  int count = 0;
  if (pic && W > 0 && H > 0)
    for (int y = 0; y < H; y += 3)
      for (int x = 0; x < W; x += 3) {
        if (cell(x, y) < 160) continue;
        const uint8_t* p = pic + (static_cast<size_t>(y) * W + x) * bpp;
        sr += p[ro]; sg += p[1]; sb += p[bo];
        ++count;
      }
  int R = 90, G = 120, B = 180;
  if (count >= 10) {
    R = int(sr / count);
    G = int(sg / count);
    B = int(sb / count);
  }
  float h, s, v;
  RgbToHsv(R, G, B, h, s, v);

  int n = 0;
  int binCount[36] = {};
  double binWeight[36] = {};
  if (pic && W > 0 && H > 0)
    for (int y = 0; y < H; y += 3)
      for (int x = 0; x < W; x += 3) {
        if (cell(x, y) >= 96) continue;
        ++n;
        const uint8_t* p = pic + (static_cast<size_t>(y) * W + x) * bpp;
        float ph, ps, pv;
        RgbToHsv(p[ro], p[1], p[bo], ph, ps, pv);
        if (ps * pv >= 0.06f) {
          const int bin = std::min(std::max(int(ph / 10.0f), 0), 35);
          ++binCount[bin];
          binWeight[bin] += ps * pv;
        }
      }
  float accentHue = -1.0f;
  if (n >= 200) {
    const int minCount = n >= 6200 ? n / 200 : 30;
    double best = 0.0;
    int winner = -1;
    for (int c = 0; c < 36; ++c) {
      int wc = 0;
      double ww = 0;
      for (int k = -1; k <= 1; ++k) {
        wc += binCount[(c + k + 36) % 36];
        ww += binWeight[(c + k + 36) % 36];
      }
      double d = std::fabs(c * 10.0 + 5.0 - h);
      if (d > 180.0) d = 360.0 - d;
      if (wc < minCount || d < 50.0) continue;
      const double score = ww / wc;
      if (score > best) {
        best = score;
        winner = c;
      }
    }
    if (winner >= 0 && best >= 0.14) {
      double ss = 0, cc = 0;
      for (int k = -1; k <= 1; ++k) {
        const int bin = (winner + k + 36) % 36;
        const double ang = (bin * 10.0 + 5.0) * 3.14159265358979 / 180.0;
        ss += binWeight[bin] * std::sin(ang);
        cc += binWeight[bin] * std::cos(ang);
      }
      if (ss != 0.0 || cc != 0.0) {
        double a = std::atan2(ss, cc) * 180.0 / 3.14159265358979;
        if (a < 0) a += 360.0;
        accentHue = static_cast<float>(a);
      }
    }
  }
  BuildSkyPalette(h, s, v, shades, accent, accentHue);
}

void BlendTowardsShade(int colour[3], const int target[3], float amount, bool exact,
                       float paleLift, float midValue) {
  int t[3] = {target[0], target[1], target[2]};
  if (!exact) {
    float th, ts, tv, ph, ps, pv;
    RgbToHsv(target[0], target[1], target[2], th, ts, tv);
    RgbToHsv(colour[0], colour[1], colour[2], ph, ps, pv);
    const float s2 = std::min(1.0f, std::max(0.22f, ((1.0f - pv) * 0.55f + 1.0f) * std::max(ts, ps)));
    float v2 = pv;
    if (paleLift > 0.001f && tv > 0.001f) {
      const float m = midValue > 0.001f ? midValue : tv;
      v2 = std::min(1.0f, std::max(0.0f, ((tv / m - 1.0f) * std::min(std::max(paleLift, 0.0f), 1.0f) + 1.0f) * pv));
    }
    HsvToRgb(th, s2, v2, t[0], t[1], t[2]);
  }
  for (int k = 0; k < 3; ++k)
    colour[k] = std::clamp(static_cast<int>((t[k] - colour[k]) * amount + colour[k]), 0, 255);
}

}  // namespace wyl
