// The brush stamp of the paint window: one imprint of a tip onto a display
// bitmap, with its colour sources, pattern, blend modes, opacity, alpha modes
// and the on-screen composite refreshed inside the tip in the same pass; and
// the colour transforms and the process-wide tone table two sources read.
// One pass over the covered rectangle, integer arithmetic, no allocation.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "imaging/dib_section2.h"
#include "platform/core/crt_rand.h"

namespace wyl {

uint8_t StampToneTable[256] = {};

namespace {

inline int Clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }
inline int B(Colorref c) { return int((c >> 16) & 255); }
inline int G(Colorref c) { return int((c >> 8) & 255); }
inline int R(Colorref c) { return int(c & 255); }

// A colour as blue, green, red, as the bitmap stores it.
struct Bgr {
  int c[3] = {0, 0, 0};
};
inline Bgr FromPacked(uint32_t v) { return {{int(v & 255), int((v >> 8) & 255), int((v >> 16) & 255)}}; }
inline Bgr FromPixel(const uint8_t* p) { return {{p[0], p[1], p[2]}}; }
inline Bgr FromColorref(Colorref c) { return {{B(c), G(c), R(c)}}; }

bool Usable(const CDIBSection2* b) { return b && !b->IsEmpty() && b->GetBits(); }
bool UsableAt(const CDIBSection2* b, int w, int h) { return Usable(b) && b->GetWidth() == w && b->GetHeight() == h; }

inline const uint8_t* PixelOf(const CDIBSection2* b, int x, int y) {
  return b->GetBits() + (size_t(y) * b->GetWidth() + x) * 4;
}

// Non-negative remainder.
inline int Wrap(int v, int n) {
  const int r = v % n;
  return r < 0 ? r + n : r;
}

// Y, U, V of blue, green, red in that order, each truncated.
void Yuv(const Bgr& c, int& y, int& u, int& v) {
  const double b = c.c[0], g = c.c[1], r = c.c[2];
  y = int(0.299 * b + 0.587 * g + 0.114 * r);
  u = int(-0.16874 * b - 0.33126 * g + 0.5 * r);
  v = int(0.5 * b - 0.41869 * g - 0.08131 * r);
}

int BlendChannel(int mode, int n, int o) {
  switch (mode) {
    case 1: return n * o / 255;
    case 2: return std::abs(n - o);
    case 3: return 255 - (255 - n) * (255 - o) / 255;
    case 4: return o < 128 ? 2 * n * o / 255 : 255 - 2 * (255 - o) * (255 - n) / 255;
    case 5: return std::min(n, o);
    case 6: return std::max(n, o);
    case 7: return n < 128 ? 2 * n * o / 255 : 255 - 2 * (255 - o) * (255 - n) / 255;
    case 8: return n > 128 ? 2 * n * o / 255 : 255 - 2 * (255 - o) * (255 - n) / 255;
    default: return n;
  }
}

// The picture's lightness of sources 30 and 33: red weighted 150, green 76.
inline int StampLuma(const uint8_t* o) { return (150 * o[2] + 76 * o[1] + 29 * o[0]) >> 8; }

}  // namespace

float BrightnessContrastCurve(float b, float c, float v) {
  const float e = b < 0 ? v * (1 + b) : v + (1 - v) * b;
  float n = e > 0.5f ? 1 - e : e;
  n = std::max(n, 0.0f);
  const float power = c < 0 ? 1 + c : c > 0.9f ? 10.0f : 1 / (1 - c);
  const float q = 0.5f * std::pow(2 * n, power);
  return e > 0.5f ? 1 - q : q;
}

void BuildBrightnessContrastTable(int brightness, int contrast) {
  for (int i = 0; i < 256; ++i) {
    const float v = BrightnessContrastCurve(brightness / 255.0f, contrast / 127.0f, i / 255.0f);
    StampToneTable[i] = uint8_t(Clamp255(int(255 * v + 0.5f)));
  }
}

void BuildRandomToneTable() {
  for (int i = 0; i < 256; ++i) {
    crt_rand();  // two draws per entry, the first discarded
    StampToneTable[i] = uint8_t(Clamp255(int(crt_rand() / double(kCrtRandMax) * 255 + 0.5)));
  }
}

uint32_t StampColorTransform(const CDIBSection2*, const uint8_t* px, int W, int H, int x, int y, int source,
                             Colorref colour) {
  if (!px || x < 0 || y < 0 || x >= W || y >= H) return 0;
  const uint8_t* p = px + (size_t(y) * W + x) * 4;
  int b = p[0], g = p[1], r = p[2];
  switch (source) {
    case 11: case 12: case 13:
      b = StampToneTable[b]; g = StampToneTable[g]; r = StampToneTable[r];
      break;
    case 14:
      b = g = r = int(0.59 * p[1] + 0.11 * p[0] + 0.3 * p[2]);
      break;
    case 15:
      b = Clamp255((510 * p[0] - 50 * (p[1] + p[2])) / 410);
      g = Clamp255((510 * p[1] - 50 * (p[0] + p[2])) / 410);
      r = Clamp255((510 * p[2] - 50 * (p[0] + p[1])) / 410);
      break;
    case 16: {
      const double cr = R(colour), cg = G(colour), cb = B(colour);
      const int yp = int(0.2989 * r + 0.5866 * g + 0.1145 * b);
      const double Cr = int(0.5 * cr - 0.41869 * cg - 0.08131 * cb + 127.5) - 127.5;
      const double Cb = int(-0.16874 * cr - 0.33126 * cg + 0.5 * cb + 127.5) - 127.5;
      const int r2 = Clamp255(int(yp + 1.4022 * Cr));
      const int g2 = Clamp255(int(yp - 0.34414 * Cb - 0.71414 * Cr));
      const int b2 = Clamp255(int(yp + 1.772 * Cb));
      r = (r * 140 + r2 * 115) >> 8;
      g = (g * 140 + g2 * 115) >> 8;
      b = (b * 140 + b2 * 115) >> 8;
      break;
    }
    case 17:
      if (std::max(0, r - 20) >= g && std::max(0, r - 20) >= b) r = int(0.59 * g + 0.11 * b + 0.3 * r);
      break;
    default: break;
  }
  return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

void CDIBSection2::StampBrush(CDIBSection2* S, const CDIBSection2* P, int x, int y, int opacity, int blend,
                              int source, int ox, int oy, int write_back, const CDIBSection2* Q, int e,
                              int pattern_mode, Colorref first, Colorref second, int override_colour,
                              int centre_sample, int l, int m, CDIBSection2* O, int kind, const CDIBSection2* K) {
  const int W = m_nWidth, H = m_nHeight;
  if (IsEmpty() || !m_pBits || !UsableAt(S, W, H) || !Usable(P)) return;
  const bool composite = UsableAt(O, W, H) && UsableAt(K, W, H) && O != this && K != this;
  const bool pattern = Usable(Q);
  const int x1 = std::min(W, x + P->GetWidth()), y1 = std::min(H, y + P->GetHeight());
  if (x1 < 1 || y1 < 1 || x >= W || y >= H) return;
  const int Y = m < 8 ? m : m - 8;
  const uint8_t* sp = S->GetBits();

  // Detail preserving mode: the average of the 3 x 3 block of the picture at
  // the tip's centre.
  int ay = 0, au = 0, av = 0;
  if (blend == 100) {
    const int cx0 = x + (x1 - x) / 2, cy0 = y + (y1 - y) / 2;
    Bgr a;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const uint8_t* p = PixelOf(S, std::clamp(cx0 + dx, 0, W - 1), std::clamp(cy0 + dy, 0, H - 1));
        for (int k = 0; k < 3; ++k) a.c[k] += p[k];
      }
    for (int k = 0; k < 3; ++k) a.c[k] /= 9;
    Yuv(a, ay, au, av);
  }

  // One pattern colour for the whole imprint.
  Bgr centre;
  const bool use_centre = centre_sample && pattern;
  if (use_centre) {
    const int hx = (x1 - x) / 2, hy = (y1 - y) / 2, qw = Q->GetWidth(), qh = Q->GetHeight();
    int px, py;
    if (source == 1) {
      px = hx + ox; py = hy + oy;
      if (e) { px = Wrap(px, qw); py = Wrap(py, qh); }
    } else {
      px = (x + hx + ox) % qw; py = (y + hy + oy) % qh;
    }
    if (px >= 0 && py >= 0 && px < qw && py < qh) centre = FromPixel(PixelOf(Q, px, py));
  }

  auto darken = [&](Bgr& n, const uint8_t* p) {
    const int d = 255 - (p[0] + p[1] + p[2]) / 3;
    for (int k = 0; k < 3; ++k) n.c[k] = std::max(0, n.c[k] - d);
  };
  const Bgr first_c = FromColorref(first);

  for (int i = std::max(y, 0); i < y1; ++i) {
    for (int j = std::max(x, 0); j < x1; ++j) {
      const uint8_t* p = PixelOf(P, j - x, i - y);
      uint8_t* o = S->GetBits() + (size_t(i) * W + j) * 4;
      uint8_t* t = m_pBits + (size_t(i) * W + j) * 4;

      // 1. Alpha.
      int alpha = p[3];
      switch (Y) {
        case 1: case 5: alpha = alpha + l - 255; break;
        case 2: case 6: alpha = int(l / 255.0 * alpha); break;
        case 3: case 7: {
          const int F = 255 - (255 - l) * (255 - l) / 255;
          alpha = int((alpha - 255 + F) * (F / 255.0));
          break;
        }
        default: break;
      }
      alpha = std::max(alpha, 0);

      // 2. Colour.
      Bgr n;
      switch (source) {
        case 1: {
          int cx = j - x + ox, cy = i - y + oy;
          if (pattern) {
            const int qw = Q->GetWidth(), qh = Q->GetHeight();
            if (e) { cx = Wrap(cx, qw); cy = Wrap(cy, qh); }
            if (cx < 0 || cy < 0 || cx >= qw || cy >= qh) {
              n = FromPixel(o);
              break;
            }
            n = use_centre ? centre : FromPixel(PixelOf(Q, cx, cy));
          } else {
            if (e) { cx = Wrap(cx, W); cy = Wrap(cy, H); }
            n = cx < 0 || cy < 0 || cx >= W || cy >= H ? FromPixel(o) : FromPixel(PixelOf(S, cx, cy));
          }
          if (override_colour) darken(n, p);
          break;
        }
        case 2: n = FromPacked(FilterPixel3x3(this, sp, W, H, j, i, 100, 0)); break;
        case 3: n = FromPacked(FilterPixel3x3(this, sp, W, H, j, i, 10, 1)); break;
        case 4: {
          const Bgr km = FromPacked(FilterPixel3x3(this, sp, W, H, j, i, 100, 0));
          const Bgr ns = FromPacked(FilterPixel3x3(this, sp, W, H, j, i, 10, 1));
          const int L = (km.c[0] + km.c[1] + km.c[2]) / 3, M = 255 - L;
          for (int k = 0; k < 3; ++k) n.c[k] = (L * km.c[k] + M * ((M * ns.c[k] + L * o[k]) >> 8)) >> 8;
          break;
        }
        case 5: n = FromPacked(FilterPixel3x3(this, sp, W, H, j, i, 8, 2)); break;
        case 11: case 12: case 13: case 14: case 15: case 16: case 17:
          n = FromPacked(StampColorTransform(this, sp, W, H, j, i, source, first));
          break;
        case 29: n = {{o[1], o[2], o[0]}}; break;
        case 30: {
          crt_rand();  // two draws per pixel, the first discarded
          const int q = int(crt_rand() / double(kCrtRandMax) * 20 + 0.5);
          const int v = StampLuma(o) + StampToneTable[255] / 20 - StampToneTable[j % 255] / 20 - q;
          n = {{Clamp255(v - 20), Clamp255(v + 10), Clamp255(v + 40)}};
          break;
        }
        case 32:
          n = FromPixel(PixelOf(S, std::clamp((j / 20) * 20 + 10, 0, W - 1), std::clamp((i / 20) * 20 + 10, 0, H - 1)));
          break;
        case 33: {
          int lum = StampLuma(o);
          if (lum == 0) lum = 1;
          const int k2 = 192 % lum;
          for (int k = 0; k < 3; ++k) n.c[k] = std::min(255, o[k] + k2);
          break;
        }
        case 34: {
          const int c = H - 1 - oy;
          int sum[3] = {0, 0, 0}, count = 0;
          for (int k = 0; k < 15; ++k) {
            const float f = 1.0f + 0.03f * float(k);
            const int zx = int(f * float(j - ox) + float(ox)), zy = int(f * float(i - c) + float(c));
            if (zx < 0 || zy < 0 || zx >= W || zy >= H) continue;
            const uint8_t* s = PixelOf(S, zx, zy);
            for (int ch = 0; ch < 3; ++ch) sum[ch] += s[ch];
            ++count;
          }
          for (int ch = 0; ch < 3; ++ch) n.c[ch] = sum[ch] / (count ? count : 10);
          break;
        }
        default: {
          // The default sources (sources 31 and 35 to 37, which name no colour
          // of their own, paint the tip's colour like them).
          n = override_colour ? FromColorref(second) : source == 6 ? first_c : FromPixel(p);
          if (use_centre) {
            n = centre;
          } else if (e > 0 && pattern) {
            const int qw = Q->GetWidth(), qh = Q->GetHeight();
            if (source == 7) {
              const int qx = j - ox, qy = i - oy;
              n = qx >= 0 && qy >= 0 && qx < qw && qy < qh ? FromPixel(PixelOf(Q, qx, qy)) : FromPixel(o);
            } else {
              const Bgr tq = FromPixel(PixelOf(Q, Wrap(ox + j, qw), Wrap(oy + i, qh)));
              if (pattern_mode == 0) {
                for (int k = 0; k < 3; ++k) n.c[k] = (n.c[k] * (255 - e) + e * tq.c[k]) >> 8;
              } else {
                const int a = e * ((tq.c[0] + tq.c[1] + tq.c[2]) / 3) / 255, k2 = 255 - a;
                for (int k = 0; k < 3; ++k)
                  n.c[k] = pattern_mode == 2 ? (n.c[k] * k2 + first_c.c[k] * a) >> 8 : 255 - (255 - n.c[k]) * k2 / 255;
              }
            }
          }
          if (override_colour) darken(n, p);
          break;
        }
      }

      // 3. Blend mode against the picture.
      if (blend >= 1 && blend <= 8) {
        for (int k = 0; k < 3; ++k) n.c[k] = BlendChannel(blend, n.c[k], o[k]);
      } else if (blend == 9 || blend == 10) {
        const int sn = n.c[0] + n.c[1] + n.c[2], so = o[0] + o[1] + o[2];
        if (blend == 9 ? sn < so : sn > so) n = FromPixel(o);
      } else if (blend == 100) {
        int py, pu, pv;
        Yuv(FromPixel(o), py, pu, pv);
        const int d = std::abs(py - ay) / 4 + 2 * (std::abs(pu - au) + std::abs(pv - av));
        const int w = d < 30 ? 0 : d < 35 ? (d - 30) * 40 : std::min(8 * d, 255);
        for (int k = 0; k < 3; ++k) n.c[k] = (w * o[k] + (255 - w) * n.c[k]) >> 8;
      }

      // 4. Kind: the mask tools paint black or white into the alpha.
      if (kind == 1 || kind == 11) n = {{0, 0, 0}};
      else if (kind == 2 || kind == 12) n = {{255, 255, 255}};

      // 5. Opacity; the + 1 is always added, so a mix never falls to 0.
      if (opacity <= 0) {
        if (kind > 0) n.c[0] = o[3];
        else n = FromPixel(o);
      } else if (opacity < 255) {
        const int N = 255 - opacity;
        if (kind > 0) n.c[0] = std::min(255, ((o[3] * N + n.c[0] * opacity) >> 8) + 1);
        else
          for (int k = 0; k < 3; ++k) n.c[k] = std::min(255, ((o[k] * N + n.c[k] * opacity) >> 8) + 1);
      }

      // 6. Grey output.
      if (m_bGreyOutput) n.c[0] = n.c[1] = n.c[2] = (n.c[0] + n.c[1] + n.c[2]) / 3;

      // 7. Write with the alpha.
      for (int k = 0; k < 3; ++k) n.c[k] = Clamp255(n.c[k]);
      if (alpha >= 255) {
        if (kind > 0) t[3] = uint8_t(n.c[0]);
        else for (int k = 0; k < 3; ++k) t[k] = uint8_t(n.c[k]);
      } else if (alpha > 0) {
        const int N = 255 - alpha;
        if (kind > 0) t[3] = uint8_t(std::min(255, ((t[3] * N + alpha * n.c[0]) >> 8) + 1));
        else
          for (int k = 0; k < 3; ++k) t[k] = uint8_t(std::min(255, ((t[k] * N + alpha * n.c[k]) >> 8) + 1));
      }

      // 8. The on-screen composite over the backdrop.
      if (composite) {
        uint8_t* oc = O->GetBits() + (size_t(i) * W + j) * 4;
        const uint8_t* kc = PixelOf(K, j, i);
        const int a = t[3];
        for (int k = 0; k < 3; ++k)
          oc[k] = a == 255 ? t[k] : uint8_t(std::min(255, ((kc[k] * (255 - a) + t[k] * a) >> 8) + 1));
        if (kind > 10) {
          const int h = (255 - a) / 2, k2 = 255 - h;
          oc[0] = uint8_t((oc[0] * k2) >> 8);
          oc[1] = uint8_t((oc[1] * k2) >> 8);
          oc[2] = uint8_t((oc[2] * k2 + h * 255) >> 8);
        }
      }

      // 9. Write-back of the clone.
      if (source == 1 && write_back) { o[0] = t[0]; o[1] = t[1]; o[2] = t[2]; }
    }
  }
}

}  // namespace wyl
