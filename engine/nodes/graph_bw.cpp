// Colour adjustment nodes: desaturate (2), color boost (44), three-way
// correction (110), hue/saturation (23), hue shift (68), temperature (85),
// tritone (79), invert (22) and remove alpha (21). Each changes a copy of its
// input pixel by pixel; alpha stays unless the node says otherwise.
#include <algorithm>
#include <cmath>

#include "engine/core/graph_painter.h"
#include "engine/nodes/effect_node.h"
#include "engine/nodes/graph_zone_weights.h"
#include "engine/nodes/node_types.h"
#include "imaging/lut_func.h"
#include "imaging/three_point_lut.h"

namespace wyl::engine {

namespace {

template <class F>
void ForEachPixel(CQuickBitmap& b, F&& f) {
  uint8_t* px = b.GetData();
  const int64_t n = static_cast<int64_t>(b.GetWidth()) * b.GetHeight();
  for (int64_t i = 0; i < n; ++i, px += 4) f(px);
}

}  // namespace

// --- Desaturate ---------------------------------------------------------------

class CGraphBW : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  int OnParamChanged(int, int) override {
    SetParam(0, 100);
    SetParam(2, 0.2126);
    SetParam(3, 0.7152);
    SetParam(4, 0.0722);
    return 1;
  }

 protected:
  int Apply(const CQuickBitmap&) override {
    const int o = static_cast<int>(GetParam(0) * 0.01 * 255);
    double wr = GetParam(2), wg = GetParam(3), wb = GetParam(4);
    const double sum = wr + wg + wb;
    if (sum > 0) {
      wr /= sum;
      wg /= sum;
      wb /= sum;
    } else {
      wr = wg = wb = 0.3333;
    }
    ForEachPixel(m_Output, [&](uint8_t* p) {
      const int grey = ClampByte(p[2] * wr + p[1] * wg + p[0] * wb);
      for (int k = 0; k < 3; ++k)
        p[k] = o == 255 ? static_cast<uint8_t>(grey)
                        : static_cast<uint8_t>(std::min(255, (o * grey + (255 - o) * p[k]) >> 8));
    });
    return 1;
  }
};

// --- Color Boost ------------------------------------------------------------------

class CGraphColorBoost : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  void Draw(GraphPainter& dc, int ox, int oy, int sel, float zoom) override {
    m_sName = "Boost";
    DrawWithIcon(dc, ox, oy, sel, zoom);
  }

 protected:
  int Apply(const CQuickBitmap&) override {
    const int e = static_cast<int>(GetParam(0) * 0.01 * 128);
    const int f = 510 - 2 * e;
    ForEachPixel(m_Output, [&](uint8_t* p) {
      const int R = p[2], G = p[1], B = p[0];
      auto c = [](int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); };
      p[2] = c((510 * R - e * (G + B)) / f);
      p[1] = c((510 * G - e * (R + B)) / f);
      p[0] = c((510 * B - e * (R + G)) / f);
    });
    return 1;
  }
};

// --- Three-Way Correction ---------------------------------------------------------

class CGraphColorCorr : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  void Initialize() override { m_Zones.FillBernstein(); }
  void ResetParams() override {
    for (int z = 0; z < 3; ++z) {
      SetParam(1 + 4 * z, 180);
      SetParam(2 + 4 * z, 0);
      SetParam(3 + 4 * z, 0);
    }
  }
  int OnParamChanged(int index, int) override {
    if (index == 12) ResetParams();
    return 1;
  }
  void Draw(GraphPainter& dc, int ox, int oy, int sel, float zoom) override {
    m_sName = "3-Way Correction";
    DrawWithIcon(dc, ox, oy, sel, zoom);
    m_sName = "3-Way Color Correction";
  }

 protected:
  int Apply(const CQuickBitmap&) override {
    if (!m_Zones.Filled()) Initialize();
    double tint[3][3], mag[3], gain[3];
    for (int z = 0; z < 3; ++z) {
      HslToRgb(GetParam(1 + 4 * z), 0.5, 1, tint[z][0], tint[z][1], tint[z][2]);
      mag[z] = GetParam(2 + 4 * z);
      gain[z] = GetParam(3 + 4 * z);
    }
    const double* zone[3] = {m_Zones.S, m_Zones.M, m_Zones.H};
    ForEachPixel(m_Output, [&](uint8_t* p) {
      const double C[3] = {static_cast<double>(p[2]), static_cast<double>(p[1]), static_cast<double>(p[0])};
      const int index = std::clamp(static_cast<int>(0.3 * C[0] + 0.6 * C[1] + 0.1 * C[2]), 0, 255);
      double hue, L, S;
      RgbToHsl(C[0] / 255, C[1] / 255, C[2] / 255, hue, L, S);
      const double w[3] = {zone[0][index], zone[1][index], zone[2][index]};
      double c1[3];
      for (int k = 0; k < 3; ++k) {
        double v = C[k] / 255;
        for (int z = 0; z < 3; ++z) v += (tint[z][k] * 255 - C[k]) / 255 * mag[z] * w[z];
        c1[k] = std::clamp(v, 0.0, 1.0);
      }
      double hue1, L1, S1;
      RgbToHsl(c1[0], c1[1], c1[2], hue1, L1, S1);
      for (int z = 0; z < 3; ++z) {
        if (gain[z] > 0) L1 += w[z] * gain[z] * (1 - L);
        else if (gain[z] < 0) L1 *= 1 + w[z] * gain[z];
      }
      double r, g, b;
      HslToRgb(hue1, L1, S1, r, g, b);
      p[2] = ClampByte(r * 255);
      p[1] = ClampByte(g * 255);
      p[0] = ClampByte(b * 255);
    });
    return 1;
  }

 private:
  CZoneWeights m_Zones;
};

// --- Hue/Saturation ------------------------------------------------------------------

class CGraphHueSat : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  void UpdateParams(int) override { Params().SetAux(0, IsParamOn(3) ? 20 : 0); }
  void ResetParams() override {
    for (int i = 0; i < 4; ++i) SetParam(i, 0);
  }
  int OnParamChanged(int, int) override {
    ResetParams();
    return 1;
  }
  void Draw(GraphPainter& dc, int ox, int oy, int sel, float zoom) override {
    m_sName = "Hue/Sat";
    DrawWithIcon(dc, ox, oy, sel, zoom);
    m_sName = "Hue/Saturation";
  }

 protected:
  int Apply(const CQuickBitmap&) override {
    const bool colorize = IsParamOn(3) != 0;
    Params().SetAux(0, colorize ? 20 : 0);
    CLUTfunc::AdjustHueSaturation(m_Output.GetData(), nullptr, m_Output.GetWidth(), m_Output.GetHeight(), 4,
                                  static_cast<int>(GetParam(0)), static_cast<int>(GetParam(2)),
                                  static_cast<int>(GetParam(1)), colorize, true);
    return 1;
  }
};

// --- Hue Shift ---------------------------------------------------------------------------

class CGraphHueShift : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  void ResetParams() override {
    SetParam(4, 0);
    SetParam(5, 0);
    SetParam(6, 0);
  }
  int OnParamChanged(int index, int) override {
    if (index == 7) ResetParams();
    return 1;
  }

 protected:
  int Apply(const CQuickBitmap&) override {
    m_Curve.SetPoints(GetParam(1) / 360, 1, GetParam(2));
    const double dh = GetParam(4), ds = GetParam(5), dv = GetParam(6);
    ForEachPixel(m_Output, [&](uint8_t* p) {
      const double R = p[2] / 255.0, G = p[1] / 255.0, B = p[0] / 255.0;
      const double mx = std::max({R, G, B}), mn = std::min({R, G, B});
      const double V = mx;
      const double S = mx != 0 ? (mx - mn) / mx : 0;
      if (S == 0) return;  // grey: hue -1, left as copied
      double hue;
      if (R == mx) hue = 60 * ((G - B) / (mx - mn));
      else if (G == mx) hue = 60 * (2 + (B - R) / (mx - mn));
      else hue = 60 * (4 + (R - G) / (mx - mn));
      if (hue < 0) hue += 360;
      hue = std::clamp(hue, 0.0, 360.0);
      const int c = static_cast<int>(m_Curve.Lookup(hue, 0, 360));
      if (c == 0) return;
      const double f = c / 255.0;
      double nh = hue + f * dh;
      if (nh < 0) nh += 360;
      else if (nh > 360) nh -= 360;
      const double ns = std::min(1.0, (f * ds + 100) * S * 0.01);
      const double nv = std::min(1.0, (f * dv + 100) * V * 0.01);
      if (nh == hue && ns == S && nv == V) return;
      double h6 = nh >= 360 ? 0 : nh / 60;
      const int sector = static_cast<int>(std::floor(h6));
      const double t = h6 - sector;
      const double pp = nv * (1 - ns), q = nv * (1 - t * ns), r = nv * (1 - (1 - t) * ns);
      double o[3];
      switch (sector) {
        case 0: o[0] = nv; o[1] = r; o[2] = pp; break;
        case 1: o[0] = q; o[1] = nv; o[2] = pp; break;
        case 2: o[0] = pp; o[1] = nv; o[2] = r; break;
        case 3: o[0] = pp; o[1] = q; o[2] = nv; break;
        case 4: o[0] = r; o[1] = pp; o[2] = nv; break;
        default: o[0] = nv; o[1] = pp; o[2] = q; break;
      }
      p[2] = ClampByte(std::floor(o[0] * 255 + 0.5));
      p[1] = ClampByte(std::floor(o[1] * 255 + 0.5));
      p[0] = ClampByte(std::floor(o[2] * 255 + 0.5));
    });
    return 1;
  }

 private:
  CThreePointLut m_Curve;
};

// --- Temperature Correction -------------------------------------------------------------

// Gains for red, green and blue, one row per selector item.
static const float kTemperatureGains[18][3] = {
    {1.0f, 0.497f, 0.1879f},   {1.0f, 0.5515f, 0.252f},   {1.0f, 0.6817f, 0.4419f}, {1.0f, 0.7528f, 0.5675f},
    {1.0f, 0.8044f, 0.6685f},  {1.0f, 0.8286f, 0.7187f},  {1.0f, 0.874f, 0.8179f},  {1.0f, 0.8952f, 0.8666f},
    {1.0f, 0.9254f, 0.9384f},  {1.0f, 0.9351f, 0.9619f},  {1.0f, 0.9445f, 0.9853f}, {0.8923f, 0.8897f, 1.0f},
    {0.7644f, 0.8139f, 1.0f},  {0.7219f, 0.7875f, 1.0f},  {0.6856f, 0.7645f, 1.0f}, {0.6402f, 0.7352f, 1.0f},
    {0.6033f, 0.7106f, 1.0f},  {0.5187f, 0.6519f, 1.0f},
};

// One channel's table: decode sRGB, scale by the gain, encode again.
void BuildTemperatureTable(float k, uint8_t* table) {
  for (int v = 0; v < 256; ++v) {
    const double x = v / 255.0;
    const double linear = x > 0.0392768 ? std::pow((x + 0.055) / 1.055, 2.4) : x / 12.92;
    const double y = linear * k;
    const double enc = y > 0.00304 ? 1.055 * std::pow(y, 1 / 2.4) - 0.055 : y * 12.92;
    table[v] = static_cast<uint8_t>(std::clamp(static_cast<int>(enc * 256), 0, 255));
  }
}

class CGraphTemperature : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  void Draw(GraphPainter& dc, int ox, int oy, int sel, float zoom) override {
    m_sName = "Kelvin";
    DrawWithIcon(dc, ox, oy, sel, zoom);
    m_sName = "Temperature Correction";
  }

 protected:
  int Apply(const CQuickBitmap&) override {
    const int item = static_cast<int>(GetParam(0));
    if (item < 0 || item > 17) return 1;
    uint8_t t[3][256];
    for (int c = 0; c < 3; ++c) BuildTemperatureTable(kTemperatureGains[item][c], t[c]);
    ForEachPixel(m_Output, [&](uint8_t* p) {
      p[2] = t[0][p[2]];
      p[1] = t[1][p[1]];
      p[0] = t[2][p[0]];
    });
    return 1;
  }
};

// --- Tritone ---------------------------------------------------------------------------------

class CGraphTritone : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;

 protected:
  int Apply(const CQuickBitmap&) override {
    const Colorref c[3] = {static_cast<Colorref>(static_cast<int>(GetParam(0))),
                           static_cast<Colorref>(static_cast<int>(GetParam(1))),
                           static_cast<Colorref>(static_cast<int>(GetParam(2)))};
    uint8_t ramp[256][3];  // red, green, blue
    auto mix = [](Colorref a, Colorref b, float x, uint8_t* out) {
      for (int k = 0; k < 3; ++k) {
        const float av = static_cast<float>((a >> (8 * k)) & 0xFF), bv = static_cast<float>((b >> (8 * k)) & 0xFF);
        out[k] = static_cast<uint8_t>(static_cast<int>(av + (bv - av) * x));
      }
    };
    for (int i = 0; i < 128; ++i) mix(c[0], c[1], static_cast<float>(i) / 127.0f, ramp[i]);
    for (int i = 128; i < 256; ++i) mix(c[1], c[2], static_cast<float>(i - 127) / 128.0f, ramp[i]);
    ForEachPixel(m_Output, [&](uint8_t* p) {
      const int v = (p[0] + p[1] + p[2]) / 3;
      p[2] = ramp[v][0];
      p[1] = ramp[v][1];
      p[0] = ramp[v][2];
    });
    return 1;
  }
};

// --- Invert and Remove Alpha -------------------------------------------------------------------

class CGraphInvert : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;

 protected:
  int Apply(const CQuickBitmap&) override {
    ForEachPixel(m_Output, [](uint8_t* p) {
      p[0] = 255 - p[0];
      p[1] = 255 - p[1];
      p[2] = 255 - p[2];
    });
    return 1;
  }
};

class CGraphRemoveAlpha : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;

  // A box with the image's path through it as a dotted line; in compose mode
  // the lower part (below a line at 60 %) shows the colour composed under.
  void Draw(GraphPainter& dc, int ox, int oy, int sel, float zoom) override {
    const bool selected = sel == m_nId;
    const bool compose = GetParam(0) != 0;
    const Colorref body = selected ? LightenColor(m_crBody) : m_crBody;
    const Rect r = GetCanvasRect(ox, oy, zoom);
    dc.RoundRect(r, 12 * zoom, SolidBrush(body), SolidPen(0x202020, 2.5 * zoom));
    auto P = [&](Point p) { return Point{static_cast<int>((p.x + ox) * zoom), static_cast<int>((p.y + oy) * zoom)}; };
    const Point in = P(GetInputPinPoint(1)), out = P(GetOutputPinPoint());
    if (compose) {
      const int inset = std::max(1, static_cast<int>(zoom));
      const int cross = r.top + static_cast<int>(r.Height() * 0.6);
      const Colorref c = static_cast<Colorref>(static_cast<int>(GetParam(1))) & 0xFFFFFF;
      dc.RoundRect({r.left + inset, cross, r.right - inset, r.bottom - inset}, 10 * zoom, SolidBrush(c), kNoPen);
      dc.Line({r.left, cross}, {r.right, cross}, SolidPen(0x202020, zoom));
      const int mx = (in.x + out.x) / 2, my = (in.y + out.y) / 2;
      dc.Line({mx, my}, {mx, r.bottom}, DotPen(0x202020));
    }
    dc.Line(in, out, DotPen(0x202020));
    DrawModuleIcon(dc, ox, oy - (compose ? 18 : 9), body, zoom);
    if (selected) DrawSelectionFrame(dc, ox, oy, 0xFFFFFF, zoom);
    DrawPins(dc, ox, oy, zoom);
    DrawStatusBadge(dc, ox, oy, zoom);
  }

 protected:
  int Apply(const CQuickBitmap&) override {
    const bool compose = GetParam(0) != 0;
    const Colorref c = static_cast<Colorref>(static_cast<int>(GetParam(1)));
    const int cr = c & 0xFF, cg = (c >> 8) & 0xFF, cb = (c >> 16) & 0xFF;
    ForEachPixel(m_Output, [&](uint8_t* p) {
      if (compose) {
        const int a = p[3];
        p[2] = static_cast<uint8_t>((a * p[2] + (255 - a) * cr) >> 8);
        p[1] = static_cast<uint8_t>((a * p[1] + (255 - a) * cg) >> 8);
        p[0] = static_cast<uint8_t>((a * p[0] + (255 - a) * cb) >> 8);
      }
      p[3] = 255;
    });
    return 1;
  }
};

// --- declarations ----------------------------------------------------------------------------

static const NodeParamDecl kBWParams[] = {
    {"Desaturation %", 100, 0, 100, kKindSlider, 0},
    {"Color Weights", 0, 0, 1, kKindSection, 0},
    {"Red", 0.2126, 0, 1, kKindSlider, 0},
    {"Green", 0.7152, 0, 1, kKindSlider, 0},
    {"Blue", 0.0722, 0, 1, kKindSlider, 0},
    {"Reset", 0, 0, 1, kKindButton, 0},
};
static const NodeParamDecl kColorBoostParams[] = {
    {"Color Boost", 40, 0, 150, kKindSlider, 0},
};
static const NodeParamDecl kColorCorrParams[] = {
    {"Shadows", 0, 0, 1, kKindSection, 0},     {"Hue Angle", 180, 0, 360, kKindSlider, 20},
    {"Magnitude", 0, 0, 1, kKindSlider, 0},    {"Gain", 0, -1, 1, kKindSlider, 0},
    {"Midtones", 0, 0, 1, kKindSection, 0},    {"Hue Angle", 180, 0, 360, kKindSlider, 20},
    {"Magnitude", 0, 0, 1, kKindSlider, 0},    {"Gain", 0, -1, 1, kKindSlider, 0},
    {"Highlights", 0, 0, 1, kKindSection, 0},  {"Hue Angle", 180, 0, 360, kKindSlider, 20},
    {"Magnitude", 0, 0, 1, kKindSlider, 0},    {"Gain", 0, -1, 1, kKindSlider, 0},
    {"Reset", 0, 0, 1, kKindButton, 0},
};
static const NodeParamDecl kHueSatParams[] = {
    {"Hue", 0, -180, 180, kKindSlider, 0},
    {"Saturation", 0, -100, 100, kKindSlider, 0},
    {"Lightness", 0, -100, 100, kKindSlider, 0},
    {"Colorize", 0, 0, 1, kKindOnOff, 0},
    {"Reset", 0, 0, 1, kKindButton, 0},
};
static const NodeParamDecl kHueShiftParams[] = {
    {"Original Hue", 0, 0, 1, kKindSection, 0},
    {"Hue", 180, 0, 360, kKindSlider, 0},
    {"Tolerance", 0.25, 0.1, 1, kKindSlider, 0},
    {"Shift to", 0, 0, 1, kKindSection, 0},
    {"Hue Shift", 0, -180, 180, kKindSlider, 0},
    {"Saturation Shift", 0, -100, 100, kKindSlider, 0},
    {"Lightness Shift", 0, -100, 100, kKindSlider, 0},
    {"Reset Shift", 0, 0, 1, kKindButton, 0},
};
static const NodeParamDecl kTemperatureParams[] = {
    {"3200K Tungsten|3500K After Sunrise|4300K Early Morning|4800K Daylight|5200K Carbon Arc|5400K Summer "
     "Noon|5800K Mid Summer|6000K Overcast|6300K Flourescent|6400K Xenon|6500K Sunlight|7100K Slightly "
     "Overcast|8000K Hazy Sky|8400K Foggy|8800K Slight Shade|9400K Shade|10000K Rainy day|12000K Twilight",
     10, 0, 17, kKindSelector, 0},
};
static const NodeParamDecl kTritoneParams[] = {
    {"Low", 0, 0, 16777215, kKindColor, 9868167},
    {"Mid", 32768, 0, 16777215, kKindColor, 9868167},
    {"High", 65535, 0, 16777215, kKindColor, 9868167},
};
static const NodeParamDecl kRemoveAlphaParams[] = {
    {"Remove Alpha|Compose on Solid Color", 0, 0, 1, kKindSelector, 0},
    {"Color ", 0, 0, 16777215, kKindColor, 9868167},
};

const NodeTypeInfo kBWType = {
    .type_id = 2, .class_name = "CGraphBW", .display_name = "Desaturate", .keyword = "bw", .search_words = "bw",
    .description = "Desaturate image while allowing you to set the weighting of the channels. The default "
                   "weighting is the common intensity formula that heavily favors green channel",
    .category = 0, .inputs = 1, .outputs = 1, .flags = kNodeStoredMark, .width = 70, .height = 50,
    .body_color = 0x483D38, .caption_color = 0x828282, .params = kBWParams, .create = &MakeNode<CGraphBW>,
};
const NodeTypeInfo kColorBoostType = {
    .type_id = 44, .class_name = "CGraphColorBoost", .display_name = "Color Boost", .keyword = "boost",
    .description = "Boosts color by increasing color difference. THis is not the same as saturation.",
    .category = 0, .inputs = 1, .outputs = 1, .flags = kNodeStoredMark, .width = 50, .height = 50,
    .body_color = 0x000099, .caption_color = 0x000000, .params = kColorBoostParams,
    .create = &MakeNode<CGraphColorBoost>,
};
const NodeTypeInfo kColorCorrType = {
    .type_id = 110, .class_name = "CGraphColorCorr", .display_name = "Three-Way Correction",
    .keyword = "colorcorr", .search_words = "3 magnitude gain video color colour",
    .description = "Three way color correction inspired by video editors", .category = 0, .inputs = 1,
    .outputs = 1, .flags = kNodeStoredMark, .width = 110, .height = 50, .body_color = 0x6D8E85,
    .caption_color = 0x000000, .params = kColorCorrParams, .create = &MakeNode<CGraphColorCorr>,
};
const NodeTypeInfo kHueSatType = {
    .type_id = 23, .class_name = "CGraphHueSat", .display_name = "Hue/Saturation", .keyword = "hue",
    .search_words = "colorize",
    .description = "Adjust Hue/Saturation/Lightness. Alternatively you can use colorize to make a single tone "
                   "image.",
    .category = 0, .inputs = 1, .outputs = 1, .flags = kNodeStoredMark, .width = 70, .height = 50,
    .body_color = 0x202064, .caption_color = 0x828282, .params = kHueSatParams, .create = &MakeNode<CGraphHueSat>,
};
const NodeTypeInfo kHueShiftType = {
    .type_id = 68, .class_name = "CGraphHueShift", .display_name = "Hue Shift", .keyword = "hueshift",
    .description = "Shifts HSL at certain Hue to new values", .category = 0, .inputs = 1, .outputs = 1,
    .flags = kNodeStoredMark, .width = 70, .height = 50, .body_color = 0x000080, .caption_color = 0x828282,
    .params = kHueShiftParams, .create = &MakeNode<CGraphHueShift>,
};
const NodeTypeInfo kTemperatureType = {
    .type_id = 85, .class_name = "CGraphTemperature", .display_name = "Temperature Correction",
    .keyword = "Temperature", .search_words = "white kelvin balance",
    .description = "Corrects Image using Kelvin temperature", .category = 0, .inputs = 1, .outputs = 1,
    .flags = 0, .width = 70, .height = 50, .body_color = 0x483D38, .caption_color = 0x828282,
    .params = kTemperatureParams, .create = &MakeNode<CGraphTemperature>,
};
const NodeTypeInfo kTritoneType = {
    .type_id = 79, .class_name = "CGraphTritone", .display_name = "Tritone", .keyword = "tritone",
    .description = "Changes image into a duo/tri-tone", .category = 0, .inputs = 1, .outputs = 1, .flags = 0,
    .width = 70, .height = 50, .body_color = 0x483D38, .caption_color = 0x828282, .params = kTritoneParams,
    .create = &MakeNode<CGraphTritone>,
};
const NodeTypeInfo kInvertType = {
    .type_id = 22, .class_name = "CGraphInvert", .display_name = "Invert", .keyword = "invert",
    .description = "Inverts Image - That's All.", .category = 0, .inputs = 1, .outputs = 1,
    .flags = kNodeStoredMark, .width = 70, .height = 50, .body_color = 0x483D38, .caption_color = 0x828282,
    .create = &MakeNode<CGraphInvert>,
};
const NodeTypeInfo kRemoveAlphaType = {
    .type_id = 21, .class_name = "CGraphRemoveAlpha", .display_name = "Remove Alpha", .keyword = "removealpha",
    .description = "Either fully Remove the Alpha Channel from an image or remove it by composing the image "
                   "against solid color background.",
    .category = 1, .inputs = 1, .outputs = 1, .flags = kNodeStoredMark, .width = 80, .height = 60,
    .body_color = 0x818181, .caption_color = 0x333333, .params = kRemoveAlphaParams,
    .create = &MakeNode<CGraphRemoveAlpha>,
};

}  // namespace wyl::engine
