// Tone adjustment nodes: brightness and contrast (15), exposure (63), gamma
// saturation (91), non-linear contrast (105), tone correction (109), hard
// clip (36) and threshold (64). Each works on a copy of its input through
// 256-entry tables built once per run; alpha stays as copied.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/nodes/effect_node.h"
#include "engine/nodes/graph_zone_weights.h"
#include "engine/nodes/node_types.h"

namespace wyl::engine {

namespace {

// Shows a caption while the base drawing runs, then restores the name.
void DrawWithCaption(CGraphNode& node, GraphPainter& dc, int ox, int oy, float zoom, const char* caption,
                     const char* restore) {
  node.m_sName = caption;
  node.DrawWithIcon(dc, ox, oy, 0, zoom);
  if (restore) node.m_sName = restore;
}

}  // namespace

// --- Brightness && Contrast -----------------------------------------------------

// The brightness and contrast curve: v in 0..1 is offset by b and stretched
// around the midpoint by the contrast slope (c in -1..1; c -> 1 approaches a
// step). With `luminance_only` the change of the luminance is added to each
// channel so that hue and saturation stay.
void AdjustBrightnessContrast(uint8_t* px, int w, int h, double b, double c, double mid, bool luminance_only) {
  const double slope = c >= 0 ? 1.0 / std::max(1e-3, 1.0 - c) : 1.0 + c;
  uint8_t table[256];
  for (int i = 0; i < 256; ++i) {
    const double v = ((i / 255.0 + b) - mid) * slope + mid;
    table[i] = ClampByte(v * 255.0 + 0.5);
  }
  const int64_t n = static_cast<int64_t>(w) * h;
  for (int64_t i = 0; i < n; ++i, px += 4) {
    if (!luminance_only) {
      px[0] = table[px[0]];
      px[1] = table[px[1]];
      px[2] = table[px[2]];
      continue;
    }
    const int y = (px[2] * 77 + px[1] * 150 + px[0] * 29) >> 8;
    const int d = table[y] - y;
    for (int k = 0; k < 3; ++k) px[k] = ClampByte(px[k] + d);
  }
}

class CGraphContrast : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  int OnParamChanged(int, int) override {
    SetParam(0, 0);
    SetParam(1, 0);
    return 1;
  }
  void Draw(GraphPainter& dc, int ox, int oy, int sel, float zoom) override {
    m_sName = "Bright/Contrast";
    DrawWithIcon(dc, ox, oy, sel, zoom);
  }

 protected:
  int Apply(const CQuickBitmap&) override {
    const double b = GetParam(0) * 0.01, c = GetParam(1) * 0.01;
    if (b == 0 && c == 0) return 1;
    AdjustBrightnessContrast(m_Output.GetData(), m_Output.GetWidth(), m_Output.GetHeight(), b, c, 0.5,
                             IsParamOn(2) != 0);
    return 1;
  }
};

// --- Exposure and Threshold: the "together" switch ------------------------------

static void ApplyTogetherLayout(CGraphNode& node, const char* together_label, const char* single_label) {
  const bool together = node.IsParamOn(3) != 0;
  CGraphParameter& p = node.Params();
  p.SetAux(0, together ? 30 : 0);
  p.SetLabel(0, together ? together_label : single_label);
  p.ShowParam(1, !together);
  p.ShowParam(2, !together);
}

// The exposure curve of one channel for exposure e in -4..4.
void BuildExposureTable(double e, uint8_t* table) {
  auto mix = [](double a, double b, double k) { return std::clamp((1 - k) * a + k * b, 0.0, 255.0); };
  for (int i = 0; i < 256; ++i) {
    const double v = i;
    const double o = v * v / 255, t = o * o / 255;
    const double u = 255 - (255 - v) * (255 - v) / 255;
    const double w = 255 - (255 - u) * (255 - u) / 255;
    double r;
    if (e > 2) r = mix(u, w, (e - 2) / 2);
    else if (e > 0) r = mix(v, u, e / 2);
    else if (e >= -2) r = mix(v, o, -e / 2);
    else r = mix(o, t, -(e + 2) / 2);
    table[i] = static_cast<uint8_t>(static_cast<int>(r));
  }
}

class CGraphExposure : public CEffectNode {
 public:
  explicit CGraphExposure(const NodeTypeInfo& info) : CEffectNode(info) { ApplyTogetherLayout(*this, "Exposure RGB", "Exposure Red"); }
  void UpdateParams(int) override { ApplyTogetherLayout(*this, "Exposure RGB", "Exposure Red"); }
  int OnParamChanged(int, int) override {
    for (int i = 0; i < 3; ++i) SetParam(i, 0);
    return 1;
  }

 protected:
  int Apply(const CQuickBitmap&) override {
    double e[3] = {GetParam(0), GetParam(1), GetParam(2)};
    if (IsParamOn(3)) {
      e[1] = e[2] = e[0];
      SetParam(1, e[0]);
      SetParam(2, e[0]);
    }
    uint8_t t[3][256];  // red, green, blue
    for (int c = 0; c < 3; ++c) BuildExposureTable(e[c], t[c]);
    uint8_t* px = m_Output.GetData();
    const int64_t n = static_cast<int64_t>(m_Output.GetWidth()) * m_Output.GetHeight();
    for (int64_t i = 0; i < n; ++i, px += 4) {
      px[2] = t[0][px[2]];
      px[1] = t[1][px[1]];
      px[0] = t[2][px[0]];
    }
    return 1;
  }
};

// --- Gamma Saturation -------------------------------------------------------------

class CGraphGammaSat : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  void Draw(GraphPainter& dc, int ox, int oy, int, float zoom) override {
    DrawWithCaption(*this, dc, ox, oy, zoom, "GammaSat", "Gamma Saturation");
  }

 protected:
  int Apply(const CQuickBitmap&) override {
    const double k = GetParam(0) * 0.01 * 4 + 1;
    const int mode = static_cast<int>(GetParam(1));
    uint8_t* px = m_Output.GetData();
    const int64_t n = static_cast<int64_t>(m_Output.GetWidth()) * m_Output.GetHeight();
    for (int64_t i = 0; i < n; ++i, px += 4) {
      double c[3] = {static_cast<double>(px[2]), static_cast<double>(px[1]), static_cast<double>(px[0])};  // R G B
      int top;  // index of the largest channel
      if (c[0] >= c[1] && c[0] >= c[2]) top = 0;
      else if (c[1] >= c[2]) top = 1;
      else top = 2;
      bool apply = false;
      switch (mode) {
        case 0: apply = true; break;
        case 1: apply = c[2] >= c[0] && c[2] >= c[1]; if (apply) top = 2; break;
        case 2: apply = c[0] >= c[1] && c[0] >= c[2]; if (apply) top = 0; break;
        case 3: apply = c[1] >= c[0] && c[1] >= c[2]; if (apply) top = 1; break;
        default: break;
      }
      const double m = c[top];
      if (!apply || m <= 0) continue;  // black stays black
      for (int j = 0; j < 3; ++j)
        if (j != top) c[j] = m * std::pow(c[j] / m, k);
      px[2] = static_cast<uint8_t>(static_cast<int>(c[0] + 0.5));
      px[1] = static_cast<uint8_t>(static_cast<int>(c[1] + 0.5));
      px[0] = static_cast<uint8_t>(static_cast<int>(c[2] + 0.5));
    }
    return 1;
  }
};

// --- Non-Linear Contrast ----------------------------------------------------------

class CGraphSigmoid : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  void Draw(GraphPainter& dc, int ox, int oy, int, float zoom) override {
    DrawWithCaption(*this, dc, ox, oy, zoom, "NL-Contrast", "Non-Linear Contrast");
  }

 protected:
  int Apply(const CQuickBitmap&) override {
    const double a = GetParam(1);
    if (a < 0.1) return 1;
    const double m = GetParam(2) / 255;
    const bool decrease = static_cast<int>(GetParam(0)) == 1;
    double y[256];
    double lo = 65535, hi = 0;
    for (int i = 0; i < 256; ++i) {
      const double x = i / 255.0;
      double f;
      if (!decrease) {
        const double A = 1 / (1 + std::exp(m * a));
        f = (1 / (1 + std::exp((m - x) * a)) - A) / (1 / (1 + std::exp((m - 1) * a)) - A);
      } else {
        const double A = 1 / (1 + std::exp(a * m)), B = 1 / (1 + std::exp((m - 1) * a));
        const double g = std::clamp((B - A) * x + A, 0.000001, 0.999999);
        f = m - std::log(1 / g - 1) / a;
      }
      y[i] = 255 * f;
      lo = std::min(lo, y[i]);
      hi = std::max(hi, y[i]);
    }
    double div = hi - lo;
    if (hi == lo) {
      lo = 0;
      div = 1;
    }
    uint8_t t[256];
    for (int i = 0; i < 256; ++i) t[i] = ClampByte(static_cast<int>((y[i] - lo) * 255 / div));
    uint8_t* px = m_Output.GetData();
    const int64_t n = static_cast<int64_t>(m_Output.GetWidth()) * m_Output.GetHeight();
    for (int64_t i = 0; i < n; ++i, px += 4) {
      px[0] = t[px[0]];
      px[1] = t[px[1]];
      px[2] = t[px[2]];
    }
    return 1;
  }
};

// --- Tone Correction --------------------------------------------------------------

class CGraphSMH : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  void Initialize() override { m_Zones.FillBernstein(); m_nKind = 0; }
  void ResetParams() override {
    SetParam(3, 0);
    SetParam(4, 0);
    SetParam(5, 0);
  }
  int OnParamChanged(int index, int) override {
    if (index == 6) ResetParams();
    return 1;
  }
  void Draw(GraphPainter& dc, int ox, int oy, int, float zoom) override {
    DrawWithCaption(*this, dc, ox, oy, zoom, "Tone", "Tone Correction");
  }

 protected:
  int Apply(const CQuickBitmap&) override {
    if (!m_Zones.Filled()) Initialize();
    const int t = static_cast<int>(GetParam(1));
    if (t != m_nKind) {
      if (t == 0) m_Zones.FillBernstein();
      else m_Zones.FillGaussian();
      m_nKind = t;
    }
    const double adj[3] = {GetParam(3) * 0.01, GetParam(4) * 0.01, GetParam(5) * 0.01};
    const double* zone[3] = {m_Zones.S, m_Zones.M, m_Zones.H};
    uint8_t* px = m_Output.GetData();
    const int64_t n = static_cast<int64_t>(m_Output.GetWidth()) * m_Output.GetHeight();
    for (int64_t i = 0; i < n; ++i, px += 4) {
      const int R = px[2], G = px[1], B = px[0];
      const int index = std::clamp(static_cast<int>(0.3 * R + 0.6 * G + 0.1 * B), 0, 255);
      double hue, L, S;
      RgbToHsl(R / 255.0, G / 255.0, B / 255.0, hue, L, S);
      double I = L;
      for (int z = 0; z < 3; ++z) {
        const double a = adj[z], w = zone[z][index];
        if (a > 0) I += a * w * (1 - L);
        else if (a < 0) I *= 1 + a * w;
      }
      double r, g, b;
      HslToRgb(hue, I, S, r, g, b);
      px[2] = ClampByte(r * 255);
      px[1] = ClampByte(g * 255);
      px[0] = ClampByte(b * 255);
    }
    return 1;
  }

 private:
  CZoneWeights m_Zones;
  int m_nKind = 0;
};

// --- Hard Clip ------------------------------------------------------------------------

class CGraphHardClip : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  void UpdateParams(int index) override {
    if (index != 5) return;
    const bool automatic = IsParamOn(5) != 0;
    Params().ShowParam(1, !automatic);
    Params().ShowParam(2, !automatic);
  }
  void Draw(GraphPainter& dc, int ox, int oy, int sel, float zoom) override {
    m_sName = "Clip";
    m_crBody = GetColorModelColor(m_nModel, false);
    DrawWithIcon(dc, ox, oy, sel, zoom);
  }
  int GetLow() const { return m_nLow; }
  int GetHigh() const { return m_nHigh; }

 protected:
  int Apply(const CQuickBitmap& in) override {
    uint8_t* data = m_Output.GetData();
    const int w = m_Output.GetWidth(), h = m_Output.GetHeight();
    int low, width;
    if (IsParamOn(5)) {
      int hist[256] = {};
      int64_t count = 0;
      for (int y = 0; y < h; y += 10)
        for (int x = 0; x < w; x += 10) {
          const uint8_t* p = data + (static_cast<int64_t>(y) * w + x) * 4;
          ++hist[(p[0] + p[1] + p[2]) / 3];
          ++count;
        }
      const int64_t e = static_cast<int64_t>(count * 0.05), t = static_cast<int64_t>(count * 0.95);
      int lo = -1, hi = -1;
      int64_t sum = 0;
      for (int b = 0; b < 256; ++b) {
        sum += hist[b];
        if (lo < 0 && sum >= e) {
          lo = b;
          continue;
        }
        if (lo >= 0 && sum >= t) {
          hi = b;
          break;
        }
      }
      lo = std::clamp(lo, 0, 255);
      hi = std::clamp(hi, 0, 255);
      low = std::min(lo, hi);
      int high = std::max(lo, hi);
      if (low == high) {
        low = high - 10;
        if (low < 0) {
          low = 0;
          high = 10;
        }
      }
      SetParam(1, low);
      SetParam(2, high - low);
      width = high - low;
    } else {
      low = static_cast<int>(GetParam(1));
      width = static_cast<int>(GetParam(2));
    }
    m_nModel = in.GetTag1();
    Params().SetLabel(0, GetChannelNames(m_nModel, true, true));
    m_nLow = low;
    m_nHigh = std::min(low + width, 255);
    const int high = m_nHigh;
    const bool smooth = GetParam(4) != 0, exclusion = IsParamOn(3) != 0, desat = IsParamOn(6) != 0;
    const int target = static_cast<int>(GetParam(0));
    auto map = [&](int v) -> int {
      if (smooth) {
        if (v < low) return 0;
        if (v >= high || low == high) return 255;
        const float x = static_cast<float>(v - low) / static_cast<float>(high - low);
        return static_cast<int>(255.0f * (3 * x * x - 2 * x * x * x));
      }
      int r = v <= low ? (exclusion ? 255 : 0) : v;
      if (r > high) r = 255;
      return r;
    };
    const int64_t n = static_cast<int64_t>(w) * h;
    uint8_t* px = data;
    for (int64_t i = 0; i < n; ++i, px += 4) {
      int r = px[2], g = px[1], b = px[0];
      if (desat) r = g = b = (px[0] + px[1] + px[2]) / 3;
      switch (target) {
        case 0:
          px[2] = static_cast<uint8_t>(map(r));
          px[1] = static_cast<uint8_t>(map(g));
          px[0] = static_cast<uint8_t>(map(b));
          break;
        case 1: px[2] = static_cast<uint8_t>(map(r)); break;
        case 2: px[1] = static_cast<uint8_t>(map(g)); break;
        case 3: px[0] = static_cast<uint8_t>(map(b)); break;
        case 4: px[3] = static_cast<uint8_t>(map(px[3])); break;
        default: break;
      }
    }
    return 1;
  }

 private:
  int m_nModel = 0;
  int m_nLow = 0, m_nHigh = 255;
};

// --- Threshold ------------------------------------------------------------------------

class CGraphThreshold : public CEffectNode {
 public:
  explicit CGraphThreshold(const NodeTypeInfo& info) : CEffectNode(info) {
    ApplyTogetherLayout(*this, "Threshold RGB", "Threshold R");
  }
  void UpdateParams(int) override { ApplyTogetherLayout(*this, "Threshold RGB", "Threshold R"); }
  void ResetParams() override {
    for (int i = 0; i < 3; ++i) SetParam(i, 128);
  }
  int OnParamChanged(int index, int) override {
    if (index == 5) ResetParams();
    return 1;
  }

 protected:
  int Apply(const CQuickBitmap&) override {
    double t[3] = {GetParam(0), GetParam(1), GetParam(2)};
    if (IsParamOn(3)) {
      t[1] = t[2] = t[0];
      SetParam(1, t[0]);
      SetParam(2, t[0]);
    }
    const bool intensity = IsParamOn(4) != 0;
    uint8_t* px = m_Output.GetData();
    const int64_t n = static_cast<int64_t>(m_Output.GetWidth()) * m_Output.GetHeight();
    for (int64_t i = 0; i < n; ++i, px += 4) {
      int r = px[2], g = px[1], b = px[0];
      if (intensity) r = g = b = static_cast<int>((px[1] + px[0] + px[2]) * 0.3333333333333333);
      px[2] = r >= t[0] ? 255 : 0;
      px[1] = g >= t[1] ? 255 : 0;
      px[0] = b >= t[2] ? 255 : 0;
    }
    return 1;
  }
};

// --- declarations -------------------------------------------------------------------

static const NodeParamDecl kContrastParams[] = {
    {"Brightness", 0, -100, 100, kKindSlider, 0},
    {"Contrast", 0, -100, 100, kKindSlider, 0},
    {"Apply to Luminance Only", 1, 0, 1, kKindOnOff, 0},
    {"Reset", 0, 0, 1, kKindButton, 0},
};
static const NodeParamDecl kExposureParams[] = {
    // As created: together mode on, one "RGB" row, the single rows hidden.
    {"Exposure RGB", 0, -4, 4, kKindSlider, 30},
    {"Exposure Green", 0, -4, 4, kKindSlider + kKindDisabledOffset, 0},
    {"Exposure Blue", 0, -4, 4, kKindSlider + kKindDisabledOffset, 0},
    {"All Channels Move Together", 1, 0, 1, kKindOnOff, 0},
    {"Reset", 0, 0, 1, kKindButton, 0},
};
static const NodeParamDecl kGammaSatParams[] = {
    {"Effect", 20, 0, 100, kKindSlider, 0},
    {"All Colors|Blue Light|Red Light|Green Light", 0, 0, 3, kKindSelector, 0},
};
static const NodeParamDecl kSigmoidParams[] = {
    {"Increase Contrast|Decrease Contrast", 0, 0, 1, kKindSelector, 0},
    {"Contrast", 3.25, 0, 10, kKindSlider, 0},
    {"Midpoint", 127, 0, 255, kKindSlider, 0},
};
static const NodeParamDecl kSMHParams[] = {
    {"Transfer Function", 0, 0, 1, kKindSection, 0},
    {"Bernstein Polynomial|Gaussian", 0, 0, 1, kKindDropDown, 0},
    {"Adjustment", 0, 0, 1, kKindSection, 0},
    {"Shadows", 0, -100, 100, kKindSlider, 0},
    {"Midtones", 0, -100, 100, kKindSlider, 0},
    {"Highlights", 0, -100, 100, kKindSlider, 0},
    {"Reset", 0, 0, 1, kKindButton, 0},
};
static const NodeParamDecl kHardClipParams[] = {
    {"RGB|Red|Green|Blue|Alpha", 0, 0, 4, kKindSelector, 0},
    {"Start Clipping", 95, 0, 255, kKindSlider, 0},
    {"Clipping Width", 95, 0, 255, kKindSlider, 0},
    {"Exlusion", 0, 0, 1, kKindOnOff, 0},
    {"Smooth Tonal Range", 1, 0, 1, kKindOnOff, -4},
    {"Automatic with 5% tolerance", 0, 0, 1, kKindOnOff, 0},
    {"Desaturate Image", 0, 0, 1, kKindOnOff, 0},
};
static const NodeParamDecl kThresholdParams[] = {
    {"Threshold RGB", 128, 0, 255, kKindSlider, 30},
    {"Threshold G", 128, 0, 255, kKindSlider + kKindDisabledOffset, 0},
    {"Threshold B", 128, 0, 255, kKindSlider + kKindDisabledOffset, 0},
    {"All Channels Move Together", 1, 0, 1, kKindOnOff, 0},
    {"Use Intensity", 0, 0, 1, kKindOnOff, 0},
    {"Set to Middle", 0, 0, 1, kKindButton, 0},
};

const NodeTypeInfo kContrastType = {
    .type_id = 15, .class_name = "CGraphContrast", .display_name = "Brightness && Contrast", .keyword = "Contrast",
    .description = "Brightness and Contrast settings, good for quick adjustments.", .category = 0, .inputs = 1,
    .outputs = 1, .flags = kNodeStoredMark, .width = 100, .height = 50, .body_color = 0x483D38,
    .caption_color = 0x828282, .params = kContrastParams, .create = &MakeNode<CGraphContrast>,
};
const NodeTypeInfo kExposureType = {
    .type_id = 63, .class_name = "CGraphExposure", .display_name = "Exposure", .keyword = "exposure",
    .description = "Change Exposure of the image either all RGB channels or each separately", .category = 0,
    .inputs = 1, .outputs = 1, .flags = kNodeStoredMark, .width = 70, .height = 50, .body_color = 0x000080,
    .caption_color = 0x828282, .params = kExposureParams, .create = &MakeNode<CGraphExposure>,
};
const NodeTypeInfo kGammaSatType = {
    .type_id = 91, .class_name = "CGraphGammaSat", .display_name = "Gamma Saturation", .keyword = "gammasat",
    .description = "Increase Saturation by changing gamma of color differential", .category = 0, .inputs = 1,
    .outputs = 1, .flags = kNodeStoredMark, .width = 80, .height = 50, .body_color = 0x000080,
    .caption_color = 0x828282, .params = kGammaSatParams, .create = &MakeNode<CGraphGammaSat>,
};
const NodeTypeInfo kSigmoidType = {
    .type_id = 105, .class_name = "CGraphSigmoid", .display_name = "Non-Linear Contrast", .keyword = "contrast",
    .search_words = "Sigmoidal", .description = "Adjust contrast using non-linear function", .category = 0,
    .inputs = 1, .outputs = 1, .flags = kNodeStoredMark, .width = 80, .height = 50, .body_color = 0x482D3F,
    .caption_color = 0x828282, .params = kSigmoidParams, .create = &MakeNode<CGraphSigmoid>,
};
const NodeTypeInfo kSMHType = {
    .type_id = 109, .class_name = "CGraphSMH", .display_name = "Tone Correction", .keyword = "smh",
    .search_words = "Shadows midtones Highlights", .description = "Adjust Shadow, Midtones and Highlights",
    .category = 0, .inputs = 1, .outputs = 1, .flags = kNodeStoredMark, .width = 70, .height = 50,
    .body_color = 0x483D38, .caption_color = 0x828282, .params = kSMHParams, .create = &MakeNode<CGraphSMH>,
};
const NodeTypeInfo kHardClipType = {
    .type_id = 36, .class_name = "CGraphHardClip", .display_name = "Hard Clip", .keyword = "clip",
    .description = "Clips the image. The Clipping Width will adjust the range of tones. Smaller width increases "
                   "the contrast or hardness of the clipping",
    .category = 0, .inputs = 1, .outputs = 1, .flags = kNodeStoredMark, .width = 50, .height = 50,
    .body_color = 0x483D38, .caption_color = 0x828282, .params = kHardClipParams,
    .create = &MakeNode<CGraphHardClip>,
};
const NodeTypeInfo kThresholdType = {
    .type_id = 64, .class_name = "CGraphThreshold", .display_name = "Threshold", .keyword = "threshold",
    .description = "Change the RGB image to use only black and white pixels in the channels and removing all "
                   "midtones. (Note: using blocks that affect curves after threshold will therefore have no "
                   "effect)",
    .category = 0, .inputs = 1, .outputs = 1, .flags = kNodeStoredMark, .width = 70, .height = 50,
    .body_color = 0x483D38, .caption_color = 0x828282, .params = kThresholdParams,
    .create = &MakeNode<CGraphThreshold>,
};

}  // namespace wyl::engine
