// Compositing and mixing nodes: Blend Layers, Merge Alpha, Gradient Blend,
// Harmonic Blend (Laplacian pyramids), Picture in Picture with frame and drop
// shadow, and Displacement Map.
#include "engine/nodes/graph_blend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/algo/laplace_pyramid.h"
#include "engine/nodes/graph_unsharp_mask.h"
#include "engine/nodes/graph_captions.h"
#include "engine/core/graph_painter.h"
#include "engine/nodes/graph_bodies.h"
#include "engine/nodes/node_types.h"
#include "platform/core/parallel.h"

namespace wyl::engine {

int CGraphBlend::ModeValue(int mode, int a, int b) {
  switch (mode) {
    case 0: return a;
    case 1: return (a + b) / 2;
    case 2: return std::min(a, b);
    case 3: return a * b / 255;
    case 4: return a + b >= 255 ? a + b - 255 : 0;
    case 5: return b == 0 ? 0 : std::max(0, 255 + (a - 255) * 256 / b);
    case 6: return std::max(a, b);
    case 7: return 255 - (255 - a) * (255 - b) / 256;
    case 8: return std::min(a + b, 255);
    case 9: return b == 255 ? 255 : std::min(255, a * 256 / (255 - b));
    case 10: return b < 128 ? 2 * a * b / 255 : 255 - 2 * (255 - a) * (255 - b) / 255;
    case 11: {
      const float h = a / 2;  // integer half, as the mode is defined on bytes
      const float r = 1.0f / 255.0f;
      if (b < 128) return static_cast<int>((2 * h + 128) * (b * r));
      return static_cast<int>(255 - (382 - 2 * h) * (255 - b) * r);
    }
    case 12: return a < 128 ? 2 * a * b / 255 : 255 - 2 * (255 - a) * (255 - b) / 255;
    case 13:
      if (b < 128) return b == 0 ? 0 : std::max(0, 255 + (a - 255) * 256 / (2 * b));
      return std::min(255, a * 256 / (511 - 2 * b));
    case 14:
      if (b < 128) return a + 2 * b >= 255 ? a + 2 * b - 255 : 0;
      return std::min(255, a + 2 * (b - 128));
    case 15: return b < 128 ? std::min(a, 2 * b) : std::max(a, 2 * b - 256);
    case 16: return ModeValue(13, a, b) < 128 ? 0 : 255;
    case 17: return std::abs(a - b);
    case 18: return a + b - 2 * a * b / 255;
    case 19: return b == 255 ? 255 : std::min(255, a * a / (255 - b));
    case 20: return a == 255 ? 255 : std::min(255, b * b / (255 - a));
    case 21: return std::min(a, b) - std::max(a, b) + 255;
    case 22: return std::min(a + b, 255);
    case 23: return a - b;
    case 24: return 255 - std::abs(255 - a - b);
    case 25: return std::min(a, b);
    case 26: return std::max(a, b);
    default: return b;
  }
}

void CGraphBlend::RgbToHsl(int r8, int g8, int b8, float& h, float& l, float& s) {
  const float r = r8 * 0.003921569f, g = g8 * 0.003921569f, b = b8 * 0.003921569f;
  const float mx = std::max(r, std::max(g, b)), mn = std::min(r, std::min(g, b));
  l = (mx + mn) / 2;
  if (mx == mn) {
    h = s = 0;
    return;
  }
  const float d = mx - mn;
  s = l < 0.5f ? d / (mx + mn) : d / (2 - mx - mn);
  if (r == mx)
    h = (g - b) / d;
  else if (g != mx)
    h = 4 + (r - g) / d;
  else
    h = 2 + (b - r) / d;
  h /= 6;
  if (h < 0) h += 1;
}

float CGraphBlend::HueToChannel(float p, float q, float t) {
  if (t < 0) t += 1;
  if (t > 1) t -= 1;
  if (6 * t < 1) return p + (q - p) * 6 * t;
  if (2 * t < 1) return q;
  if (3 * t < 2) return p + (q - p) * (0.6666667f - t) * 6;
  return p;
}

void CGraphBlend::HslToRgb(float h, float l, float s, int& r, int& g, int& b) {
  if (s == 0) {
    r = g = b = static_cast<int>(l * 255);
    return;
  }
  const float q = l > 0.5f ? l + s - l * s : (1 + s) * l;
  const float p = 2 * l - q;
  r = static_cast<int>(HueToChannel(p, q, h + 0.33333334f) * 255);
  g = static_cast<int>(HueToChannel(p, q, h) * 255);
  b = static_cast<int>(HueToChannel(p, q, h - 0.33333334f) * 255);
}

int CGraphBlend::Process2(CQuickBitmap* in1, CQuickBitmap* in2) {
  if (!in1) {
    m_sStatus = "Serious Error";
    return 0;
  }
  if (!in1->IsValid() || !in2 || !in2->IsValid()) {
    m_sStatus = "No Valid Input";
    return 0;
  }
  m_sStatus.clear();
  CopyImage(m_Output, *in2);
  const bool swap = IsParamOn(1);
  const CQuickBitmap& top = swap ? *in2 : *in1;
  const CQuickBitmap& bottom = swap ? *in1 : *in2;
  const double k = GetParam(0) * 0.01;
  const int mode = static_cast<int>(GetParam(3));
  // The evaluator hands both inputs at one size; a mismatch is cut to the overlap.
  const int w = std::min({in1->GetWidth(), in2->GetWidth()});
  const int h = std::min({in1->GetHeight(), in2->GetHeight()});
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint8_t* t = PixelAt(top, x, y);
      const uint8_t* bt = PixelAt(bottom, x, y);
      uint8_t* o = PixelAt(m_Output, x, y);
      int m[3] = {o[0], o[1], o[2]};
      if (mode >= 0 && mode <= 30) {
        int f[3];
        if (mode >= 27) {
          float th, tl, ts, bh, bl, bs;
          RgbToHsl(t[2], t[1], t[0], th, tl, ts);
          RgbToHsl(bt[2], bt[1], bt[0], bh, bl, bs);
          float hh = bh, ll = bl, ss = bs;
          if (mode == 27) hh = th;
          if (mode == 28) ss = ts;
          if (mode == 29) hh = th, ss = ts;
          if (mode == 30) ll = tl;
          HslToRgb(hh, ll, ss, f[2], f[1], f[0]);
        } else {
          for (int c = 0; c < 3; ++c) f[c] = ModeValue(mode, t[c], bt[c]);
        }
        for (int c = 0; c < 3; ++c) {
          const double v = f[c] * k + bt[c] * (1 - k);
          m[c] = static_cast<int>(std::clamp(v, 0.0, 255.0));
        }
      }
      const int at = t[3], ab = bt[3];
      if (at == 0) {
        o[0] = bt[0], o[1] = bt[1], o[2] = bt[2], o[3] = bt[3];
      } else if (at == 255) {
        o[0] = m[0], o[1] = m[1], o[2] = m[2], o[3] = 255;
      } else {
        const double tt = at / 255.0, u = ab / 255.0;
        const double A = (1 - tt) * u + tt;
        for (int c = 0; c < 3; ++c) o[c] = ClampByte((bt[c] * u * (1 - tt) + m[c] * tt) / A);
        o[3] = static_cast<uint8_t>(std::min(A * 255, 255.0));
      }
    }
  }
  return 1;
}

int CGraphBlend::OnParamChanged(int index, int value) {
  static const int kRow6[3] = {0, 3, 6};
  static const int kRow7[3] = {10, 11, 7};
  if (value >= 1 && value <= 3) {
    if (index == 6) SetParam(3, kRow6[value - 1]);
    if (index == 7) SetParam(3, kRow7[value - 1]);
  }
  return 1;
}

int CGraphAlphaMerge::Process2(CQuickBitmap* in1, CQuickBitmap* in2) {
  if (!StartFrom(in1)) return 0;
  if (!in2 || !in2->IsValid()) {
    m_sStatus = "No Valid Input";
    return 0;
  }
  const int source = static_cast<int>(GetParam(1));
  const int w = std::min(in1->GetWidth(), in2->GetWidth());
  const int h = std::min(in1->GetHeight(), in2->GetHeight());
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint8_t* b = PixelAt(*in2, x, y);
      uint8_t& a = PixelAt(m_Output, x, y)[3];
      switch (source) {
        case 0: a = static_cast<uint8_t>(std::min(0.7152 * b[1] + 0.2126 * b[2] + 0.0722 * b[0], 255.0)); break;
        case 1: a = b[2]; break;
        case 2: a = b[1]; break;
        case 3: a = b[0]; break;
        default: a = b[3]; break;
      }
    }
  }
  return 1;
}

void CGraphPyramidBlend::Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) {
  DrawCaptioned(*this, dc, ox, oy, selected, zoom, "H-Blend", "Harmonic Blend");
}

void CGraphGradientBlend::Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) {
  DrawTwoInputBody(*this, dc, ox, oy, selected, zoom, "A", "B");
  const bool swap = IsParamOn(1);
  DrawLabelTag(dc, "Gradient", ox, oy, swap ? 0xFFFFFF : 0x202020, swap ? 0x202020 : 0xFFFFFF, zoom);
  if (zoom > 1 && m_Icon.IsValid() && !m_bIconPending) {
    const Rect r = GetCanvasRect(ox, oy, zoom);
    const int w = static_cast<int>(m_Icon.GetWidth() * zoom), h = static_cast<int>(m_Icon.GetHeight() * zoom);
    const int left = (r.left + r.right) / 2 - w / 2 + static_cast<int>(4 * zoom), top = (r.top + r.bottom) / 2 - h / 2;
    dc.DrawImage(m_Icon, Rect{left, top, left + w, top + h});
  }
}

void CGraphPip::Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) {
  DrawTwoInputBody(*this, dc, ox, oy, selected, zoom, "Main", "PIP");
}

void CGraphDisplacement::Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) {
  DrawTwoInputBody(*this, dc, ox, oy, selected, zoom, "Image", "Displacement Map");
}

static const NodeParamDecl kBlendParams[] = {
    {"Opacity", 100, 0, 100, kKindSlider, 0},
    {"Swap Layers", 0, 0, 1, kKindOnOff, 0},
    {"Blending Type", 0, 0, 0, kKindSection, 0},
    {"Normal|Average|Darken|Multiply|Linear Burn|Color Burn|Lighten|Screen|Linear Dodge|Color Dodge|Overlay|Soft Light|Hard Light|Vivid Light|Linear Light|Pin Light|Hard Mix|Difference|Exclusion|Reflect|Glow|Phoenix|Add|Subtract|Negation|Min|Max|Hue|Saturation|Color|Luminosity", 0, 0, 30, kKindDropDown, 1},
    {"space", 0, 0, 10, kKindRecallButton, 0},
    {"Commonly Used", 0, 0, 0, kKindSection, 0},
    {"Normal|Multiply|Lighten", 0, 0, 3, kKindButton, 0},
    {"Overlay|Soft Light|Screen", 0, 0, 3, kKindButton, 0},
};
const NodeTypeInfo kBlendType = {
    .type_id = 5,
    .class_name = "CGraphBlend",
    .display_name = "Blend Layers",
    .keyword = "blend",
    .search_words = "",
    .category = 1,
    .inputs = 2,
    .outputs = 1,
    .flags = kNodeStoredMark | kNodeHideCaption,
    .width = 80,
    .height = 60,
    .body_color = 0x724372,
    .caption_color = 0x828282,
    .params = kBlendParams,
    .create = &MakeNode<CGraphBlend>,
};

static const NodeParamDecl kAlphaMergeParams[] = {
    {"Get Alpha Channel from:", 0, 0, 3, kKindSection, 0},
    {"Intensity |Red Channel |Green Channel |Blue Channel |Alpha Channel|Alpha + Alpha", 0, 0, 4, kKindSelector, 0},
};
const NodeTypeInfo kAlphaMergeType = {
    .type_id = 10,
    .class_name = "CGraphAlphaMerge",
    .display_name = "Merge Alpha",
    .keyword = "alpha",
    .search_words = "",
    .category = 1,
    .inputs = 2,
    .outputs = 1,
    .flags = kNodeStoredMark | kNodeHideCaption,
    .width = 80,
    .height = 60,
    .body_color = 0x818181,
    .caption_color = 0x828282,
    .params = kAlphaMergeParams,
    .create = &MakeNode<CGraphAlphaMerge>,
};

void CGraphBlend::Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) {
  DrawTwoInputBody(*this, dc, ox, oy, selected, zoom, "A", "B");
  const int mode = static_cast<int>(GetParam(3));
  DrawLabelTag(dc, GetParamLabelItem(3, mode), ox, oy, GetPaletteColor(mode), 0x000000, zoom);
}

Point CGraphAlphaMerge::GetInputPinPoint(int pin) const {
  if (m_bCollapsed && !m_bBridgePin) return CEffectNode::GetInputPinPoint(pin);
  if (pin == 2) return {m_nX + m_nWidth / 2, m_nY + m_nHeight};
  return {m_nX, m_nY + m_nHeight / 3};
}

Point CGraphAlphaMerge::GetOutputPinPoint() const {
  if (m_bCollapsed && !m_bBridgePin) return CEffectNode::GetOutputPinPoint();
  return {m_nX + m_nWidth, m_nY + m_nHeight / 3};
}

void CGraphAlphaMerge::Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) {
  const bool sel = selected == m_nId;
  const Colorref fill = sel ? LightenColor(m_crBody) : m_crBody;
  const Rect r = GetCanvasRect(ox, oy, zoom);
  dc.RoundRect(r, 12 * zoom, SolidBrush(fill), SolidPen(0x202020, 2.5 * zoom));
  const int rule = r.top + static_cast<int>((r.bottom - r.top) * 0.6);
  dc.FillRect(Rect{r.left + 2, rule, r.right - 2, r.bottom - 2}, 0x202020);
  const Point a = GetInputPinPoint(1), b = GetOutputPinPoint();
  dc.Line({static_cast<int>((a.x + ox) * zoom), static_cast<int>((a.y + oy) * zoom)},
          {static_cast<int>((b.x + ox) * zoom), static_cast<int>((b.y + oy) * zoom)}, DotPen(0x202020));
  DrawModuleIcon(dc, ox, oy, fill, zoom);
  const Point c = GetInputPinPoint(2);
  const int cx = static_cast<int>((c.x + ox) * zoom), cy = static_cast<int>((c.y + oy) * zoom);
  const Font f{std::max(1, static_cast<int>(10 * zoom)), false};
  dc.Text(Rect{cx - static_cast<int>(30 * zoom), cy - static_cast<int>(18 * zoom), cx + static_cast<int>(30 * zoom),
               cy - static_cast<int>(4 * zoom)},
          "Alpha", 0x969696, f, kTextCenter | kTextVCenter | kTextSingleLine);
  if (sel) DrawSelectionFrame(dc, ox, oy, 0xFFFFFF, zoom);
  DrawPins(dc, ox, oy, zoom);
  DrawStatusBadge(dc, ox, oy, zoom);
}

int CGraphGradientBlend::Process2(CQuickBitmap* in1, CQuickBitmap* in2) {
  return CatchMemory([&] {
    if (!CheckTwoInputs(in1, in2, m_sStatus) || !StartFrom(in1)) return 0;
    const CQuickBitmap& A = *in1;
    const int w = A.GetWidth(), h = A.GetHeight();
    // The evaluator hands both at one size; a caller that does not gets B
    // resampled to A's size rather than read beyond its pixels.
    CQuickBitmap resized;
    if (in2->GetWidth() != w || in2->GetHeight() != h) ResizeInto(resized, *in2, w, h);
    const CQuickBitmap& B = resized.IsValid() ? resized : *in2;
    if (B.GetWidth() != w || B.GetHeight() != h) return 1;
    if (m_nTargetW == 0) m_nTargetW = w;
    if (m_nTargetH == 0) m_nTargetH = h;
    const double W = m_nTargetW, H = m_nTargetH;
    const bool swap = IsParamOn(1);
    const int mode = static_cast<int>(GetParam(3));
    const double cx = GetParam(4) / 100 + 0.5, cy = GetParam(5) / 100 + 0.5;
    const double th = mode == 2 ? 0 : GetParam(6) * 3.14159265358 / 180;
    double L = GetParam(7) / 100;
    if (mode == 0 && L < 0.001) L = 0.001;
    const double k = GetParam(8);
    const double xs = W * cx, rs = (1 - cy) * H;
    const double xe = W * (cx + L * std::cos(th)), re = (1 - (cy + L * std::sin(th))) * H;
    const double dx = xe - xs, dy = re - rs, len2 = dx * dx + dy * dy;
    // The icon: the share of A as grey, fitted into 40 x 40.
    int iw = static_cast<int>(static_cast<double>(w) / h * 40), ih = 40;
    if (iw > 40) iw = 40, ih = static_cast<int>(40 / (static_cast<double>(w) / h));
    iw = std::max(iw, 1), ih = std::max(ih, 1);
    if (len2 == 0) {
      CopyImage(m_Output, swap ? A : B);
      m_Icon.Create(iw, ih);
      m_Icon.Fill(swap ? 0xFFFFFF : 0, 255);
      m_bIconPending = false;
      return 1;
    }
    const bool thumb = w < 800;
    std::vector<uint8_t> grey(thumb ? static_cast<size_t>(w) * h : 0);
    const double radial_w = W * L, radial_h = H * L;
    wyl::parallel_for_chunks(0, h, [&](int64_t r0, int64_t r1) {
      for (int r = static_cast<int>(r0); r < r1; ++r)
        for (int c = 0; c < w; ++c) {
          double t;
          if (mode == 0) {
            t = std::clamp(((c - xs) * dx + (r - rs) * dy) / len2, 0.0, 1.0);
          } else if (mode == 1) {
            t = std::min(std::fabs((c - xs) * dx + (r - rs) * dy) / len2, 1.0);
          } else {
            const double a = std::trunc(c - xs) / radial_w, b = std::trunc(r - rs) / radial_h;
            t = std::clamp(std::sqrt(a * a + b * b), 0.0, 1.0);
          }
          if (k > 0) t = 2 * k * t * t + (1 - 2 * k) * t;
          if (k < 0) t = 2 * -k * (1 - (1 - t) * (1 - t)) + (1 + 2 * k) * t;
          t = std::clamp(t, 0.0, 1.0);
          if (swap) t = 1 - t;
          const uint8_t* pa = PixelAt(A, c, r);
          const uint8_t* pb = PixelAt(B, c, r);
          uint8_t* o = PixelAt(m_Output, c, r);
          for (int ch = 0; ch < 3; ++ch) o[ch] = ClampByte(pa[ch] * (1 - t) + pb[ch] * t);
          if (thumb) grey[static_cast<size_t>(r) * w + c] = static_cast<uint8_t>((1 - t) * 255);
        }
    }, 16);
    if (thumb) {
      CQuickBitmap full;
      full.SetFromGray8(grey.data(), w, h);
      ResizeInto(m_Icon, full, iw, ih);
      m_bIconPending = false;
    }
    return 1;
  });
}

// The level offset of a preview: how many of the full picture's finest
// levels the processed image no longer holds (0 at zoom 1 or more).
static int PreviewLevelOffset(double zoom) { return CGraphHarmonicSharp::LevelOffset(zoom); }

void CGraphPyramidBlend::ResetParams() {
  for (int i = 0; i < 8; ++i) SetParam(i, 50);
}

int CGraphPyramidBlend::OnParamChanged(int index, int value) {
  if (index == 8) ResetParams();
  if (index == 9) {
    static const double kGrad[8] = {0, 12, 25, 40, 60, 75, 88, 100};
    for (int i = 0; i < 8; ++i) {
      if (value == 1) SetParam(i, 0);
      if (value == 2) SetParam(i, 100);
      if (value == 3) SetParam(i, kGrad[i]);
    }
  }
  return 1;
}

int CGraphPyramidBlend::SetRenderContext(int width, int height, int main_width, int main_height, double x0,
                                         double y0, double sx, double sy, double zoom) {
  if (!CEffectNode::SetRenderContext(width, height, main_width, main_height, x0, y0, sx, sy, zoom)) return 0;
  const int s = PreviewLevelOffset(zoom);
  for (int j = 0; j <= 6; ++j) Params().ShowParam(j, j >= s);
  return 1;
}

int CGraphPyramidBlend::Process2(CQuickBitmap* in1, CQuickBitmap* in2) {
  return CatchMemory([&] {
    if (!CheckTwoInputs(in1, in2, m_sStatus) || !StartFrom(in1)) return 0;
    const CQuickBitmap& A = *in1;
    const int w = A.GetWidth(), h = A.GetHeight();
    if (in2->GetWidth() != w || in2->GetHeight() != h) return 1;
    if (m_nTargetW == 0) m_nTargetW = w;
    if (m_nTargetH == 0) m_nTargetH = h;
    bool has_alpha = false;
    for (size_t i = 0; i < static_cast<size_t>(w) * h && !has_alpha; ++i) has_alpha = A.GetData()[i * 4 + 3] < 255;
    CLaplacePyramid pa, pb, masks;
    pa.Build(A.GetData(), w, h, 8);
    pb.Build(in2->GetData(), w, h, 8);
    if (has_alpha) masks.BuildMasks(A.GetData(), w, h, 8);
    const int s = PreviewLevelOffset(m_dZoom);
    for (int u = 0; u < pa.GetLevelCount() && u < pb.GetLevelCount(); ++u) {
      const int hi = u + s;
      const double c = GetParam(std::min(hi, 7)) / 100;
      const int16_t* a = pa.GetLevelData(u);
      int16_t* b = pb.GetLevelData(u);
      const Size sz = pa.GetLevelSize(u);
      const size_t n = static_cast<size_t>(sz.cx) * sz.cy;
      const uint8_t* mask = has_alpha ? masks.GetMaskData(u) : nullptr;
      for (size_t i = 0; i < n; ++i) {
        if (mask) {
          const int m = mask[i];
          if (m == 0) continue;
          const double e = m / 255.0 * (1 - c);
          for (int ch = 0; ch < 3; ++ch)
            b[i * 3 + ch] = static_cast<int16_t>(std::trunc(a[i * 3 + ch] * e + b[i * 3 + ch] * (1 - e)));
        } else {
          for (int ch = 0; ch < 3; ++ch)
            b[i * 3 + ch] = static_cast<int16_t>(std::trunc(a[i * 3 + ch] * (1 - c) + b[i * 3 + ch] * c));
        }
      }
    }
    masks.FreeMasks();
    pa.FreeLevels();
    pb.Collapse();
    pb.GetImage(m_Output.GetData(), w, h);
    return 1;
  });
}

void CGraphPip::DrawShadow(CQuickBitmap& img, int L, int T, int R, int B, int s) {
  if (s <= 0) return;
  const int w = img.GetWidth(), h = img.GetHeight();
  const double x = 255.0 / s * 0.6;
  auto darken = [&](int c, int r, int v) {
    if (c < 0 || r < 0 || c >= w || r >= h) return;
    uint8_t* p = PixelAt(img, c, r);
    for (int ch = 0; ch < 3; ++ch) p[ch] = static_cast<uint8_t>((v * p[ch]) >> 8);
    p[3] = static_cast<uint8_t>(std::min(255, p[3] + 255 - v));
  };
  for (int d = 0; d < s; ++d) {
    const int v = static_cast<int>(d * x) + 102;
    for (int c = L + s; c < R; ++c) darken(c, T - d, v);
    for (int r = T; r < B - s; ++r) darken(R + d, r, v);
  }
  for (int j = 0; j < s; ++j)
    for (int k = 0; k < s; ++k) {
      const int e = s - k;
      const int v = std::min(255, static_cast<int>(std::sqrt(static_cast<double>(j * j + e * e)) * x) + 102);
      darken(R + j, T + k - s, v);
      darken(L + s - 1 - j, T + k - s + 1, v);
      darken(R + j, B - 1 - k, v);
    }
}

int CGraphPip::Process2(CQuickBitmap* in1, CQuickBitmap* in2) {
  return CatchMemory([&] {
    if (!CheckTwoInputs(in1, in2, m_sStatus) || !StartFrom(in1)) return 0;
    const int w = in1->GetWidth(), h = in1->GetHeight();
    if (m_nTargetW == 0) m_nTargetW = w;
    if (m_nTargetH == 0) m_nTargetH = h;
    const int W = m_nTargetW, H = m_nTargetH;
    // Sizes and the position within their declared 0..100 %.
    auto unit = [](double v) { return v > 0 ? std::min(v / 100, 1.0) : 0.0; };
    const double S = unit(GetParam(0)), X = unit(GetParam(2)), Y = unit(GetParamAux(2));
    const bool frame = IsParamOn(3), shadow = IsParamOn(6);
    const double fw = unit(GetParam(4)) * 100 * m_dZoom * S * 2, sw = unit(GetParam(7)) * 100 * m_dZoom * S * 2;
    const Colorref colour = GetParamColor(5);
    const int cx = static_cast<int>(W * X), cy = static_cast<int>(H * (1 - Y));
    const int hx = static_cast<int>(W * S + 1) / 2, hy = static_cast<int>(H * S + 1) / 2;
    const double z = m_dZoom;
    const double ox = std::trunc(W * m_dLeft), oy = std::trunc((1 - m_dBottom) * H);
    auto mx = [&](int v) { return static_cast<int>(v * z - ox * z); };
    auto my = [&](int v) { return static_cast<int>(v * z - oy * z); };
    const int l = mx(cx - hx), r = mx(cx + hx), t = my(cy - hy), b = my(cy + hy);
    if (r - l < 1 || b - t < 1) return 1;
    CQuickBitmap inset;
    ResizeInto(inset, *in2, r - l, b - t);
    if (!inset.IsValid()) return 1;
    const int g = frame ? static_cast<int>(fw) : 0;
    const int fl = l - g, fr = r + g, ft = t - g, fb = b + g;
    if (shadow) DrawShadow(m_Output, fl, ft, fr, fb, static_cast<int>(sw));
    const uint8_t fc[3] = {static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                           static_cast<uint8_t>(colour)};
    for (int y = std::max(0, ft); y < std::min(h, fb); ++y)
      for (int x = std::max(0, fl); x < std::min(w, fr); ++x) {
        uint8_t* o = PixelAt(m_Output, x, y);
        if (x >= l && x < r && y >= t && y < b) {
          const uint8_t* p = PixelAt(inset, x - l, y - t);
          o[0] = p[0], o[1] = p[1], o[2] = p[2], o[3] = 255;
        } else if (frame) {
          o[0] = fc[0], o[1] = fc[1], o[2] = fc[2], o[3] = 255;
        }
      }
    return 1;
  });
}

int CGraphDisplacement::Process2(CQuickBitmap* in1, CQuickBitmap* in2) {
  return CatchMemory([&] {
    if (!CheckTwoInputs(in1, in2, m_sStatus) || !StartFrom(in1)) return 0;
    const int w = in1->GetWidth(), h = in1->GetHeight();
    if (in2->GetWidth() != w || in2->GetHeight() != h) return 1;
    if (m_nTargetW == 0) m_nTargetW = w;
    if (m_nTargetH == 0) m_nTargetH = h;
    // The bump-map displacement: every pixel is read from a point shifted by
    // the map's brightness about mid grey, up to `strength` pixels along both
    // axes; bright areas pull the picture up and right, dark areas down and left.
    // Within the declared 0..100 (a value that is not a number: no shift).
    const double strength = GetParam(0) > 0 ? std::min(GetParam(0), 100.0) : 0.0;
    const CQuickBitmap& A = *in1;
    wyl::parallel_for_chunks(0, h, [&](int64_t y0, int64_t y1) {
      for (int y = static_cast<int>(y0); y < y1; ++y)
        for (int x = 0; x < w; ++x) {
          const uint8_t* m = PixelAt(*in2, x, y);
          const double d = ((m[0] + m[1] + m[2]) / 3 - 128) / 128.0 * strength;
          const double sx = std::clamp(x - d, 0.0, w - 1.0), sy = std::clamp(y - d, 0.0, h - 1.0);
          const int ix = static_cast<int>(sx), iy = static_cast<int>(sy);
          const int ix1 = std::min(ix + 1, w - 1), iy1 = std::min(iy + 1, h - 1);
          const double fx = sx - ix, fy = sy - iy;
          const uint8_t *p00 = PixelAt(A, ix, iy), *p10 = PixelAt(A, ix1, iy), *p01 = PixelAt(A, ix, iy1),
                        *p11 = PixelAt(A, ix1, iy1);
          uint8_t* o = PixelAt(m_Output, x, y);
          for (int c = 0; c < 4; ++c)
            o[c] = static_cast<uint8_t>(((p00[c] * (1 - fx) + p10[c] * fx) * (1 - fy) +
                                         (p01[c] * (1 - fx) + p11[c] * fx) * fy) + 0.5);
        }
    }, 16);
    return 1;
  });
}

static const NodeParamDecl kGradientBlendParams[] = {
    {"Opacity", 0, 0, 100, kKindSlider, 0},
    {"Swap Layers", 0, 0, 1, kKindOnOff, 0},
    {"Gradient", 0, 0, 1, kKindSection, 0},
    {"Linear|Bi-Linear|Radial", 0, 0, 2, kKindSelector, 0},
    {"Center X", 0, -50, 50, kKindSlider, 0},
    {"Center Y", 0, -50, 50, kKindSlider, 0},
    {"Angle", 0, 0, 360, kKindSlider, 0},
    {"Gradient Length", 50, 0, 100, kKindSlider, 0},
    {"Non-Linearity", 0, -1, 1, kKindSlider, 0},
    {"You need to zoom to 1:1 to see the correct scale of the gradient.", 0, 0, 1, kKindNote, 0},
};
const NodeTypeInfo kGradientBlendType = {
    .type_id = 113,
    .class_name = "CGraphGradientBlend",
    .display_name = "Gradient Blend",
    .keyword = "gradblend",
    .search_words = "",
    .category = 1,
    .inputs = 2,
    .outputs = 1,
    .flags = kNodeStoredMark,
    .width = 80,
    .height = 60,
    .body_color = 0x663399,
    .caption_color = 0xFFFFFF,
    .params = kGradientBlendParams,
    .create = &MakeNode<CGraphGradientBlend>,
};

static const NodeParamDecl kPyramidBlendParams[] = {
    {"1st Harmonic", 50, 0, 100, kKindSlider, 0},
    {"2nd Harmonic", 50, 0, 100, kKindSlider, 0},
    {"3rd Harmonic", 50, 0, 100, kKindSlider, 0},
    {"4th Harmonic", 50, 0, 100, kKindSlider, 0},
    {"5th Harmonic", 50, 0, 100, kKindSlider, 0},
    {"6th Harmonic", 50, 0, 100, kKindSlider, 0},
    {"7th Harmonic", 50, 0, 100, kKindSlider, 0},
    {"8th Harmonic", 50, 0, 100, kKindSlider, 0},
    {"Reset", 0, 0, 1, kKindButton, 0},
    {"A|B|Grad", 0, 0, 3, kKindButton, 0},
    {"You have to Zoom In to see and adjust higher harmonics", 0, 0, 1, kKindNote, 0},
};
const NodeTypeInfo kPyramidBlendType = {
    .type_id = 75,
    .class_name = "CGraphPyramidBlend",
    .display_name = "Harmonic Blend",
    .keyword = "harmblend",
    .search_words = "layers",
    .category = 1,
    .inputs = 2,
    .outputs = 1,
    .flags = 0,
    .width = 80,
    .height = 50,
    .body_color = 0x724372,
    .caption_color = 0x828282,
    .params = kPyramidBlendParams,
    .create = &MakeNode<CGraphPyramidBlend>,
};

static const NodeParamDecl kPipParams[] = {
    {"Size", 30, 0, 100, kKindSlider, 0},
    {"Position", 0, 0, 1, kKindSection, 0},
    {"Position", 80, 0, 100, kKindPosition, 80},
    {"Add Frame", 1, 0, 1, kKindOnOff3, 6},
    {"Frame Size", 25, 0, 100, kKindSlider, 0},
    {"Color ", 0, 0, 16777215, kKindColor, 9868167},
    {"Add Drop Shadow", 0, 0, 1, kKindOnOff, 8},
    {"Shadow Size", 50, 0, 100, kKindSlider, 0},
};
const NodeTypeInfo kPipType = {
    .type_id = 62,
    .class_name = "CGraphPip",
    .display_name = "Picture in Picture",
    .keyword = "pip",
    .search_words = "",
    .category = 1,
    .inputs = 2,
    .outputs = 1,
    .flags = kNodeStoredMark,
    .width = 60,
    .height = 50,
    .body_color = 0x4D529D,
    .caption_color = 0x828282,
    .params = kPipParams,
    .create = &MakeNode<CGraphPip>,
};

static const NodeParamDecl kDisplacementParams[] = {
    {"Strength", 20, 0, 100, kKindSlider, 0},
};
const NodeTypeInfo kDisplacementType = {
    .type_id = 83,
    .class_name = "CGraphDisplacement",
    .display_name = "Displacement Map",
    .keyword = "displacement",
    .search_words = "",
    .category = 1,
    .inputs = 2,
    .outputs = 1,
    .flags = 0,
    .width = 100,
    .height = 50,
    .body_color = 0x86644A,
    .caption_color = 0x828282,
    .params = kDisplacementParams,
    .create = &MakeNode<CGraphDisplacement>,
};

}  // namespace wyl::engine
