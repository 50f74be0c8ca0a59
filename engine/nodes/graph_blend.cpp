// Compositing and mixing nodes: Blend Layers, Merge Alpha, and the
// declarations of Gradient Blend, Harmonic Blend, Picture in Picture and
// Displacement Map.
#include "engine/nodes/graph_blend.h"

#include <algorithm>
#include <cstdlib>

#include "engine/nodes/node_types.h"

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
    .create = &MakeNode<CEffectNode>,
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
    .create = &MakeNode<CEffectNode>,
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
    .create = &MakeNode<CEffectNode>,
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
    .create = &MakeNode<CEffectNode>,
};

}  // namespace wyl::engine
