// Canvas finishing of an image slot: the oversketch hatching from up to three
// textures, the detail-insert layer in ten blend modes, and the canvas
// texture pressed in as a relief. Single pass, no allocation.
#include <algorithm>
#include <cmath>

#include "document/wyl_doc.h"
#include "painting/color_helpers.h"
#include "platform/core/parallel.h"

namespace wyl {

namespace {

inline bool Usable(const CISImageEx* im) {
  return im && im->GetPixels() && im->m_nBits == 24 && im->m_nWidth > 0 && im->m_nHeight > 0;
}

inline const uint8_t* Texel(const CISImageEx* im, int32_t x, int32_t y) {
  const int32_t w = static_cast<int32_t>(im->m_nWidth), h = static_cast<int32_t>(im->m_nHeight);
  return im->GetPixels() + (static_cast<size_t>(y % h) * w + x % w) * 3;
}

int BlendChannel(int mode, int a, int b) {
  switch (mode) {
    case 0: return b;
    case 1: return a * b / 255;
    case 2: return std::max(a, b);
    case 3: return std::min(a, b);
    case 4: {
      const int be = b & ~1;
      return a < 128 ? static_cast<int>(a / 255.0f * (be + 128)) : static_cast<int>(255 - (382 - be) * (255 - a) / 255);
    }
    case 5: return b < 128 ? 2 * a * b / 255 : 255 - 2 * (255 - a) * (255 - b) / 255;
    case 6: return a < 128 ? 2 * a * b / 255 : 255 - 2 * (255 - a) * (255 - b) / 255;
    case 7: return 255 - (((255 - a) * (255 - b)) >> 8);
    default: return a;
  }
}

}  // namespace

void CStrokeCanvas::OversketchPixel(int slot, size_t index, const uint8_t* t1, const uint8_t* t2, const uint8_t* t3,
                              double a) {
  if (IsImageSlotEmpty(slot) || !t1) return;
  // Texture 3 without texture 2 is taken as absent: texture 2 is never read
  // when missing and the bands stay defined.
  if (!t2) t3 = nullptr;
  uint32_t& px = m_imageSlots[slot].pixels()[index];
  const int B = px & 0xFF, G = (px >> 8) & 0xFF, R = (px >> 16) & 0xFF;
  const int r = t3 ? 28 : t2 ? 42 : 64, h = r / 2;
  const double mean = (R + G + B) / 3.0;
  const int o = static_cast<int>(std::clamp(mean + m_nOversketchOffset, 0.0, 255.0));
  auto u = [&](int k) { return std::clamp(static_cast<double>(o - k * r) / h, 0.0, 1.0); };
  auto mixTo = [&](int p, int q, double uu) { return static_cast<int>((1 - uu) * p + uu * q); };
  int tone[3];  // blue, green, red
  auto single = [&](int v) { tone[0] = tone[1] = tone[2] = v; };
  auto texTones = [&] { tone[0] = t1[2]; tone[1] = t1[1]; tone[2] = t1[0]; };
  if (o < r + h) single(mixTo(t1[2], t1[1], u(1)));
  else if (o < 2 * r + h) single(mixTo(t1[1], t1[0], u(2)));
  else if (o < 3 * r + h) single(mixTo(t1[0], t2 ? t2[2] : 255, u(3)));
  else if (o < 4 * r + h) single(t2 ? mixTo(t2[2], t2[1], u(4)) : 255);
  else if (o < 5 * r + h) { if (t2) single(mixTo(t2[1], t2[0], u(5))); else texTones(); }
  else if (o < 6 * r + h) { if (t2) single(mixTo(t2[0], t3 ? t3[2] : 255, u(6))); else texTones(); }
  else if (o < 7 * r + h) single(t3 ? mixTo(t3[2], t3[1], u(7)) : 255);
  else if (o < 8 * r + h) { if (t3) single(mixTo(t3[1], t3[0], u(8))); else texTones(); }
  else { if (t3) single(mixTo(t3[0], 255, u(9))); else texTones(); }
  const int P[3] = {B, G, R};
  int out[3];
  const int meanT = static_cast<int>(mean);
  for (int c = 0; c < 3; ++c) {
    const int V = tone[c], Pc = P[c];
    int res;
    switch (m_nOversketchMode) {
      case 0: res = V * Pc / 255; break;
      case 1: {
        const int g = static_cast<int>((meanT / 255.0) * (meanT / 255.0) * 255);
        const int V1 = (g * 255 + (255 - g) * V) >> 8;
        res = V1 * Pc / 255;
        break;
      }
      case 2: {
        const int g = static_cast<int>(meanT / 255.0 * 255);
        const int V2 = ((V - 255) * g + 65025) >> 8;
        res = V2 * Pc / 255;
        break;
      }
      case 3: res = (V * V + (255 - V) * Pc) / 255; break;
      case 4: res = Pc + V - 255; break;
      default: res = Pc; break;
    }
    res = std::clamp(res, 0, 255);
    out[c] = static_cast<int>(Pc * (1 - a) + res * a);
  }
  px = static_cast<uint32_t>(out[0] | (out[1] << 8) | (out[2] << 16));
}

void CStrokeCanvas::ApplyOversketchToImageSlot(int slot) {
  if (IsImageSlotEmpty(slot) || !Usable(m_pOversketch[0])) return;
  const ImageSlot& s = m_imageSlots[slot];
  const bool has2 = Usable(m_pOversketch[1]), has3 = Usable(m_pOversketch[2]);
  const double a = m_nOversketchStrength / 255.0;
  for (int32_t y = 0; y < s.height; ++y)
    for (int32_t x = 0; x < s.width; ++x)
      OversketchPixel(slot, static_cast<size_t>(y) * s.width + x, Texel(m_pOversketch[0], x, y),
                      has2 ? Texel(m_pOversketch[1], x, y) : nullptr, has3 ? Texel(m_pOversketch[2], x, y) : nullptr,
                      a);
}

void CStrokeCanvas::ApplyCanvasToImageSlot(int slot, const CISImageEx* texture, int32_t level, bool withOversketch,
                                     const CISImageEx* layer) {
  FinishLayerStamps();
  if (IsImageSlotEmpty(slot) || !Usable(texture)) return;
  if (withOversketch) ApplyOversketchToImageSlot(slot);
  const ImageSlot& s = m_imageSlots[slot];
  const bool useLayer = Usable(layer) && static_cast<int32_t>(layer->m_nWidth) == s.width &&
                        static_cast<int32_t>(layer->m_nHeight) == s.height;
  const int mode = m_doc.m_nVrelInsDetailMode;
  const double M = m_doc.m_nVrelInsDetailStrength / 255.0;
  const int32_t strength = m_doc.PaintRun().CanvasStrength();
  const bool byBrightness = m_doc.PaintRun().CanvasBrightness() != 0;
  // Rows are independent.
  parallel_for(0, s.height, [&](int64_t yy) {
    const int32_t y = static_cast<int32_t>(yy);
    uint32_t* row = s.pixels() + static_cast<size_t>(y) * s.width;
    for (int32_t x = 0; x < s.width; ++x) {
      const uint32_t p = row[x];
      int c[3] = {static_cast<int>(p & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>((p >> 16) & 0xFF)};
      const int T = Texel(texture, x, y)[0];
      int A = static_cast<int>(static_cast<int64_t>(level - T) * strength / 100);
      if (byBrightness) A = static_cast<int>(std::min(c[0], c[2]) / 255.0 * A);
      if (useLayer && mode >= 0 && mode <= 9) {
        const uint8_t* lp = layer->GetPixels() + (static_cast<size_t>(y) * s.width + x) * 3;
        const int lb[3] = {lp[2], lp[1], lp[0]};  // blue, green, red
        int bl[3];
        if (mode <= 7) {
          for (int k = 0; k < 3; ++k) bl[k] = BlendChannel(mode, c[k], lb[k]);
        } else {
          float ph, pl, ps, lh, ll, ls;
          RgbToHslFloat(c[0], c[1], c[2], ph, pl, ps);
          RgbToHslFloat(lb[0], lb[1], lb[2], lh, ll, ls);
          if (mode == 8) HslToRgbFloat(lh, pl, ls, bl[0], bl[1], bl[2]);
          else HslToRgbFloat(ph, ll, ps, bl[0], bl[1], bl[2]);
        }
        for (int k = 0; k < 3; ++k) c[k] = static_cast<int>(bl[k] * M + c[k] * (1 - M));
      }
      for (int& v : c) v = std::clamp(v - A, 0, 255);
      row[x] = static_cast<uint32_t>(c[0] | (c[1] << 8) | (c[2] << 16));
    }
  });
}

}  // namespace wyl
