// Colour-space nodes: the converters between RGB and HSL (29), HSV (28), Lab
// (30) and CMYK (33), which sense their direction from the image's colour
// model tag, and Channel Split (31) / Channel Merge (32), which name the
// channels after the tags. A converted image is an ordinary 32-bit image whose
// bytes hold the model's components and whose tags say so.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/graph_painter.h"
#include "engine/nodes/effect_node.h"
#include "engine/nodes/graph_channel_names.h"
#include "engine/nodes/node_types.h"

namespace wyl::engine {

namespace {

inline uint8_t Fwd(double v) { return static_cast<uint8_t>(static_cast<int>(v * 255.999)); }
inline uint8_t Back(double v) { return static_cast<uint8_t>(static_cast<int>(v * 255 + 0.5)); }

// Hue of the HSL and HSV conversions in 0..1 (ties favour red, then green).
double HueOf(double r, double g, double b, double mx, double d) {
  double h;
  if (r == mx) h = (g - b) / d;
  else if (g == mx) h = (b - r) / d + 2;
  else h = (r - g) / d + 4;
  h /= 6;
  if (h < 0) h += 1;
  return h;
}

void HslForward(uint8_t* p) {
  const double R = p[2] / 255.0, G = p[1] / 255.0, B = p[0] / 255.0;
  const double mx = std::max({R, G, B}), mn = std::min({R, G, B});
  const double L = (mx + mn) / 2;
  double H = 0, S = 0;
  if (mx != mn) {
    const double d = mx - mn;
    S = L > 0.5 ? d / (2 - mx - mn) : d / (mx + mn);
    H = HueOf(R, G, B, mx, d);
  }
  p[2] = Fwd(H);
  p[1] = Fwd(S);
  p[0] = Fwd(L);
}

double HslHue(double m1, double m2, double h) {
  if (h > 6) h -= 6;
  else if (h < 0) h += 6;
  if (h < 1) return m1 + (m2 - m1) * h;
  if (h < 3) return m2;
  if (h < 4) return m1 + (m2 - m1) * (4 - h);
  return m1;
}

void HslBack(uint8_t* p) {
  const double H = p[2] / 255.0, S = p[1] / 255.0, L = p[0] / 255.0;
  double R, G, B;
  if (S == 0) {
    R = G = B = L;
  } else {
    const double m2 = L > 0.5 ? L + S - L * S : L * (1 + S);
    const double m1 = 2 * L - m2;
    R = HslHue(m1, m2, 6 * H + 2);
    G = HslHue(m1, m2, 6 * H);
    B = HslHue(m1, m2, 6 * H - 2);
  }
  p[2] = Back(R);
  p[1] = Back(G);
  p[0] = Back(B);
}

void HsvForward(uint8_t* p) {
  const double R = p[2] / 255.0, G = p[1] / 255.0, B = p[0] / 255.0;
  const double V = std::max({R, G, B}), mn = std::min({R, G, B});
  double H = 0, S = 0;
  if (V != 0) {
    const double d = V - mn;
    S = d / V;
    if (S != 0) {
      H = HueOf(R, G, B, V, d);
      if (H > 1) H -= 1;
    }
  }
  p[2] = Fwd(H);
  p[1] = Fwd(S);
  p[0] = Fwd(V);
}

void HsvBack(uint8_t* p) {
  const double H = p[2] / 255.0, S = p[1] / 255.0, V = p[0] / 255.0;
  double R, G, B;
  if (S == 0) {
    R = G = B = V;
  } else {
    double h = 6 * H;
    if (h == 6) h = 0;
    const int i = static_cast<int>(h);
    const double f = h - i;
    const double pp = V * (1 - S), q = V * (1 - f * S), t = V * (1 - (1 - f) * S);
    switch (i) {
      case 0: R = V; G = t; B = pp; break;
      case 1: R = q; G = V; B = pp; break;
      case 2: R = pp; G = V; B = t; break;
      case 3: R = pp; G = q; B = V; break;
      case 4: R = t; G = pp; B = V; break;
      default: R = V; G = pp; B = q; break;
    }
  }
  p[2] = Back(R);
  p[1] = Back(G);
  p[0] = Back(B);
}

double LabF(double t) { return t > 0.008856 ? std::cbrt(t) : 7.78 * t + 0.13793103448275862; }

void LabForward(uint8_t* p) {
  const double R = p[2] / 255.0, G = p[1] / 255.0, B = p[0] / 255.0;
  const double X = (0.431 * R + 0.342 * G + 0.178 * B) * 1.0515247108307046;
  const double Y = 0.222 * R + 0.707 * G + 0.071 * B;
  const double Z = (0.020 * R + 0.130 * G + 0.939 * B) * 0.9182736455463728;
  const double L = Y > 0.008856 ? 116 * std::cbrt(Y) - 16 : 903.3 * Y;
  const double fy = LabF(Y);
  p[2] = static_cast<uint8_t>(static_cast<int>(std::max(0.0, L * 2.5599)));
  p[1] = static_cast<uint8_t>(static_cast<int>(std::clamp(635 * (LabF(X) - fy) + 128, 0.0, 255.999)));
  p[0] = static_cast<uint8_t>(static_cast<int>(std::clamp(254 * (fy - LabF(Z)) + 128, 0.0, 255.999)));
}

void LabBack(uint8_t* p) {
  const double L = p[2] * 0.3921568627450981;
  const double a = (p[1] - 128) * 0.7874015748031495, b = (p[0] - 128) * 0.7874015748031495;
  const double fy = (L + 16) / 116;
  double Y, fx, fz;
  if (fy * fy * fy > 0.008856) {
    Y = fy * fy * fy;
    fx = fy + a / 500;
    fz = fy - b / 200;
  } else {
    Y = L * 0.0011070519207350825;
    const double f = std::cbrt(Y);
    fx = f + (a / 500) * 0.1284191601386927;
    fz = f - (b / 200) * 0.1284191601386927;
  }
  const double X = 0.951 * fx * fx * fx, Z = 1.089 * fz * fz * fz;
  const double c[3] = {3.063 * X - 1.393 * Y - 0.476 * Z, -0.969 * X + 1.876 * Y + 0.042 * Z,
                       0.068 * X - 0.229 * Y + 1.069 * Z};
  uint8_t o[3];
  for (int k = 0; k < 3; ++k) {
    const double v = c[k] <= 0 ? 0 : c[k] >= 1 ? 1 : c[k];
    o[k] = Fwd(v);
  }
  p[2] = o[0];
  p[1] = o[1];
  p[0] = o[2];
}

void CmykForward(uint8_t* p) {
  const double C1 = 1 - p[2] / 255.0, M1 = 1 - p[1] / 255.0, Y1 = 1 - p[0] / 255.0;
  const double K = std::min({1.0, C1, M1, Y1});
  double C = 0, M = 0, Y = 0;
  if (K < 1) {
    C = (C1 - K) / (1 - K);
    M = (M1 - K) / (1 - K);
    Y = (Y1 - K) / (1 - K);
  }
  p[2] = Fwd(C);
  p[1] = Fwd(M);
  p[0] = Fwd(Y);
  p[3] = Fwd(K);
}

void CmykBack(uint8_t* p) {
  const double C = p[2] / 255.0, M = p[1] / 255.0, Y = p[0] / 255.0, K = p[3] / 255.0;
  if (K >= 1) {
    p[0] = p[1] = p[2] = 0;
  } else {
    p[2] = Back(1 - (C * (1 - K) + K));
    p[1] = Back(1 - (M * (1 - K) + K));
    p[0] = Back(1 - (Y * (1 - K) + K));
  }
  p[3] = 255;
}

struct ConverterSpec {
  int model;
  const char* forward_caption;
  const char* back_caption;
  void (*forward)(uint8_t*);
  void (*back)(uint8_t*);
};

const ConverterSpec kSpecs[5] = {
    {0, "", "", nullptr, nullptr},
    {1, "RGB : HSL", "HSL : RGB", &HslForward, &HslBack},
    {2, "RGB : HSV", "HSV : RGB", &HsvForward, &HsvBack},
    {3, "RGB : Lab", "Lab : RGB", &LabForward, &LabBack},
    {4, "RGB : CMYK", "CMYK : RGB", &CmykForward, &CmykBack},
};

// The channel names of a model without its name, the fourth channel added.
std::string ChannelItems(int model) {
  return CGraphNode::GetChannelNames(model, false, true);
}

// Each channel raised by 20, saturating: the selected node's colours.
Colorref Lighten20(Colorref c) {
  auto ch = [&](int shift) { return static_cast<Colorref>(std::min(255u, ((c >> shift) & 0xFF) + 20u)) << shift; };
  return ch(0) | ch(8) | ch(16);
}

// A small outlined tag (no fill) centred at canvas point (cx, cy): 16 units
// high, the text width plus 5 on each side.
void DrawModelTag(GraphPainter& dc, const std::string& text, int cx, int cy, int ox, int oy, Colorref c,
                  float z) {
  if (text.empty()) return;
  const Font f{std::max(1, static_cast<int>(11 * z)), false};
  const int half = dc.TextWidth(text, f) / 2 + static_cast<int>(5 * z);
  const int x = static_cast<int>((cx + ox) * z), y = static_cast<int>((cy + oy) * z);
  const Rect r{x - half, y - static_cast<int>(8 * z), x + half, y + static_cast<int>(8 * z)};
  dc.RoundRect(r, 15 * z, kNoBrush, SolidPen(c, 1));
  dc.Text(r, text, c, f, kTextCenter | kTextVCenter | kTextSingleLine);
}

}  // namespace

// One converter class; the model comes from the type's declaration.
template <int Model>
class CGraphColorConverter : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  int IsForward() const { return m_bSensedForward; }
  // A two-tone box: the RGB half in RGB's colour on the source side (left
  // when converting to the model, right when converting back), the other
  // half in the model's body colour, each half named.
  void Draw(GraphPainter& dc, int ox, int oy, int sel, float zoom) override {
    const bool forward = IsParamOn(0) ? m_bSensedForward != 0 : GetParam(1) == 0;
    m_sName = forward ? kSpecs[Model].forward_caption : kSpecs[Model].back_caption;
    const bool selected = sel == m_nId;
    auto L = [&](Colorref c) { return selected ? Lighten20(c) : c; };
    const Rect r = GetCanvasRect(ox, oy, zoom);
    dc.RoundRect(r, 12 * zoom, SolidBrush(L(m_crBody)), SolidPen(0x202020, 2.5 * zoom));
    const int inset = std::max(1, static_cast<int>(zoom));
    const Rect in{r.left + inset, r.top + inset, r.right - inset, r.bottom - inset};
    const int mid = (in.left + in.right) / 2;
    const Rect rgb = forward ? Rect{in.left, in.top, mid, in.bottom} : Rect{mid, in.top, in.right, in.bottom};
    const Rect model = forward ? Rect{mid, in.top, in.right, in.bottom} : Rect{in.left, in.top, mid, in.bottom};
    dc.RoundRect(rgb, 6 * zoom, SolidBrush(L(0x483D38)), kNoPen);
    // Squared off towards the middle.
    const int corner = static_cast<int>(6 * zoom);
    dc.FillRect(forward ? Rect{mid - corner, rgb.top, mid, rgb.bottom} : Rect{mid, rgb.top, mid + corner, rgb.bottom},
                L(0x483D38));
    if (m_bShowCaption) {
      const Font f{std::max(1, static_cast<int>(12 * zoom)), false};
      const int hx = static_cast<int>(15 * zoom), vy = static_cast<int>(5 * zoom);
      const std::string name = std::string(kSpecs[Model].forward_caption).substr(6);
      auto place = [&](const Rect& half, const std::string& text, Colorref c) {
        const bool left = half.left == in.left;
        const Rect t{half.left + (left ? hx : 0), half.top + vy, half.right - (left ? 0 : hx), half.bottom - vy};
        dc.Text(t, text, L(c), f, (left ? kTextLeft : kTextRight) | kTextVCenter | kTextSingleLine);
      };
      place(rgb, "RGB", 0x828282);
      place(model, name, 0x202020);
    }
    if (selected) DrawSelectionFrame(dc, ox, oy, 0xFFFFFF, zoom);
    DrawPins(dc, ox, oy, zoom);
    DrawStatusBadge(dc, ox, oy, zoom);
  }

 protected:
  int Apply(const CQuickBitmap& in) override {
    int direction;
    if (IsParamOn(0)) {
      direction = in.GetTag1() == 0 ? 0 : 1;
      m_bSensedForward = direction == 0;
    } else {
      direction = GetParam(1) == 0 ? 0 : 1;
    }
    void (*f)(uint8_t*) = direction == 0 ? kSpecs[Model].forward : kSpecs[Model].back;
    uint8_t* px = m_Output.GetData();
    const int64_t n = static_cast<int64_t>(m_Output.GetWidth()) * m_Output.GetHeight();
    for (int64_t i = 0; i < n; ++i, px += 4) f(px);
    m_Output.SetTag1(direction == 0 ? Model : 0);
    m_Output.SetTag2(0);
    return 1;
  }

 private:
  int m_bSensedForward = 1;
};

using CGraphHSL = CGraphColorConverter<1>;
using CGraphHSV = CGraphColorConverter<2>;
using CGraphXYZ = CGraphColorConverter<3>;
using CGraphCMYK = CGraphColorConverter<4>;

class CGraphSplitChannels : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  // The box in the colour of the input's model, its icon raised, and the
  // model's name in a tag left of the node.
  void Draw(GraphPainter& dc, int ox, int oy, int sel, float zoom) override {
    m_crBody = m_nModel < 0 ? 0x483D38 : GetColorModelColor(m_nModel, false);
    m_bShowCaption = 0;
    const bool selected = sel == m_nId;
    const Colorref body = selected ? LightenColor(m_crBody) : m_crBody;
    DrawBodyAlt(dc, ox, oy, body, selected ? LightenColor(m_crCaption) : m_crCaption, zoom);
    DrawModuleIcon(dc, ox, oy - 8, body, zoom);
    if (selected) DrawSelectionFrame(dc, ox, oy, 0xFFFFFF, zoom);
    if (m_nModel >= 0)
      DrawModelTag(dc, GetChannelShortName(m_nModel, 0), m_nX - 18, m_nY + m_nHeight / 2 - 14, ox, oy, 0x202020, zoom);
    DrawPins(dc, ox, oy, zoom);
    DrawStatusBadge(dc, ox, oy, zoom);
  }

 protected:
  int Apply(const CQuickBitmap& in) override {
    const int c = std::clamp(static_cast<int>(GetParam(0)), 0, 3);
    m_nModel = in.GetTag1();
    Params().SetLabel(0, ChannelItems(m_nModel));
    static const int kByte[4] = {2, 1, 0, 3};
    uint8_t* px = m_Output.GetData();
    const int64_t n = static_cast<int64_t>(m_Output.GetWidth()) * m_Output.GetHeight();
    for (int64_t i = 0; i < n; ++i, px += 4) {
      const uint8_t v = px[kByte[c]];
      px[0] = px[1] = px[2] = v;
      px[3] = 255;
    }
    m_Output.SetTag2(c + 1);
    return 1;
  }

 private:
  int m_nModel = -1;
};

class CGraphMergeChannels : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  int Process2(CQuickBitmap* top, CQuickBitmap* bottom) override {
    if (!top || !bottom || !top->IsValid() || !bottom->IsValid()) {
      m_sStatus = "No Valid Input";
      return 0;
    }
    if (top->GetWidth() != bottom->GetWidth() || top->GetHeight() != bottom->GetHeight()) {
      // The run loop equalises sizes; a direct caller with unequal images is refused.
      m_sStatus = "No Valid Input";
      return 0;
    }
    m_sStatus.clear();
    CopyImage(m_Output, *top);
    const bool automatic = IsParamOn(0) != 0;
    const int target = std::clamp(static_cast<int>(GetParam(2)), 0, 3);
    const int source = std::clamp(static_cast<int>(GetParam(4)), 0, 3);
    m_nTopModel = top->GetTag1();
    m_nBottomModel = bottom->GetTag1();
    m_nBottomChannel = bottom->GetTag2();
    Params().SetLabel(2, ChannelItems(m_nTopModel));
    Params().SetLabel(4, ChannelItems(m_nBottomModel));
    static const int kByte[4] = {2, 1, 0, 3};
    uint8_t* o = m_Output.GetData();
    const uint8_t* b = bottom->GetData();
    const int64_t n = static_cast<int64_t>(m_Output.GetWidth()) * m_Output.GetHeight();
    for (int64_t i = 0; i < n; ++i, o += 4, b += 4) {
      if (automatic) {
        if (m_nBottomChannel == 0) {
          o[0] = b[0];
          o[1] = b[1];
          o[2] = b[2];
        } else if (m_nBottomChannel >= 1 && m_nBottomChannel <= 4) {
          o[kByte[m_nBottomChannel - 1]] = static_cast<uint8_t>((b[0] + b[1] + b[2]) / 3);
        }
      } else {
        o[kByte[target]] = b[kByte[source]];
      }
    }
    m_Output.SetTag2(0);
    return 1;
  }
  int Process(CQuickBitmap* in) override { return CEffectNode::Process(in); }
  std::string Caption() const {
    if (IsParamOn(0)) return ChannelLetter(m_nBottomModel < 0 ? 0 : m_nBottomModel, m_nBottomChannel);
    const std::string s = ChannelLetter(m_nBottomModel < 0 ? 0 : m_nBottomModel, static_cast<int>(GetParam(4)) + 1);
    const std::string t = ChannelLetter(m_nTopModel < 0 ? 0 : m_nTopModel, static_cast<int>(GetParam(2)) + 1);
    return s == t ? s : s + "->" + t;
  }
  // Two tones: the top input's model above, the bottom input's below a line
  // at 0.6 of the height; the caption above the bottom pin and the top
  // model's name in the middle.
  void Draw(GraphPainter& dc, int ox, int oy, int sel, float zoom) override {
    const int top_model = m_nTopModel < 0 ? 0 : m_nTopModel, bottom_model = m_nBottomModel < 0 ? 0 : m_nBottomModel;
    m_crBody = top_model == 0 ? 0x483D38 : GetColorModelColor(top_model, false);
    m_bShowCaption = 0;
    const bool selected = sel == m_nId;
    auto L = [&](Colorref c) { return selected ? LightenColor(c) : c; };
    const Colorref lower = bottom_model == 0 ? 0x483D38 : GetColorModelColor(bottom_model, false);
    const Rect r = GetCanvasRect(ox, oy, zoom);
    dc.RoundRect(r, 12 * zoom, SolidBrush(L(lower)), SolidPen(0x202020, 2.5 * zoom));
    const int split = r.top + static_cast<int>(r.Height() * 0.6);
    const int inset = std::max(1, static_cast<int>(zoom));
    dc.RoundRect({r.left + inset, r.top + inset, r.right - inset, split + static_cast<int>(12 * zoom)}, 10 * zoom,
                 SolidBrush(L(m_crBody)), kNoPen);
    dc.FillRect({r.left + inset, split, r.right - inset, split + static_cast<int>(12 * zoom)}, L(lower));
    dc.Line({r.left + inset, split}, {r.right - inset, split}, SolidPen(0x202020, zoom));
    const Colorref tc = top_model == 0 ? 0xC8C8C8 : 0x202020;
    const Point pin = GetInputPinPoint(2);
    const Font f{std::max(1, static_cast<int>(10 * zoom)), false};
    const int py = static_cast<int>((pin.y + oy) * zoom);
    dc.Text({r.left, py - static_cast<int>(14 * zoom), r.right, py - static_cast<int>(2 * zoom)}, Caption(), tc, f,
            kTextCenter | kTextVCenter | kTextSingleLine);
    DrawModelTag(dc, GetChannelShortName(top_model, 0), m_nX + m_nWidth / 2, m_nY + m_nHeight / 2 - 10, ox, oy, tc,
                 zoom);
    if (selected) DrawSelectionFrame(dc, ox, oy, 0xFFFFFF, zoom);
    DrawPins(dc, ox, oy, zoom);
    DrawStatusBadge(dc, ox, oy, zoom);
    if (m_nBottomModel >= 0 && m_nTopModel >= 0 && m_nBottomModel != m_nTopModel)
      DrawLabelTag(dc, "Mismatch", ox, oy, 0x26B4CC, 0x404040, zoom);
  }

 private:
  int m_nTopModel = -1, m_nBottomModel = -1, m_nBottomChannel = 0;
};

// --- declarations -------------------------------------------------------------------

#define WYL_CONVERTER_PARAMS(name, items)             \
  static const NodeParamDecl name[] = {               \
      {"Auto-Sense Direction", 1, 0, 1, kKindOnOff, -2.0}, \
      {items, 0, 0, 1, kKindSelector, 0},              \
  };
WYL_CONVERTER_PARAMS(kHSLParams, "RGB to HSL Conversion|HSL to RGB Conversion")
WYL_CONVERTER_PARAMS(kHSVParams, "RGB to HSV Conversion|HSV to RGB Conversion")
WYL_CONVERTER_PARAMS(kLabParams, "RGB to Lab Conversion|Lab to RGB Conversion")
WYL_CONVERTER_PARAMS(kCMYKParams, "RGB to CMYK Conversion|CMYK to RGB Conversion")
#undef WYL_CONVERTER_PARAMS

static const NodeParamDecl kSplitParams[] = {
    {"Channel 0 (R)|Channel 1 (G)|Channel 2 (B)|Channel 3 (A)", 0, 0, 3, kKindSelector, 0},
    {"The Channel names will be correctly updated once the object auto-sense the incoming data", 0, 0, 1,
     kKindNote, 0},
};
static const NodeParamDecl kMergeParams[] = {
    {"Auto-Sense", 1, 0, 1, kKindOnOff2, -1.0},
    {"Replace Ch. in Top Node", 0, 0, 3, kKindSection, 0},
    {"Merge to Channel 1|Merge to Channel 2|Merge to Channel 3|Merge to Alpha", 0, 0, 3, kKindSelector, 0},
    {"With Ch.from Bottom Node", 0, 0, 3, kKindSection, 0},
    {"Use Channel 1|Use to Channel 2|use to Channel 3|use to Alpha", 0, 0, 3, kKindSelector, 0},
};

const NodeTypeInfo kHSLType = {
    .type_id = 29, .class_name = "CGraphHSL", .display_name = "RGB / HSL", .keyword = "hsl",
    .search_words = "conversion space", .description = "Color Space conversion between RGB and HSL",
    .category = 1, .inputs = 1, .outputs = 1, .flags = kNodeStoredMark, .width = 100, .height = 50,
    .body_color = 0x28A6A8, .params = kHSLParams, .create = &MakeNode<CGraphHSL>,
};
const NodeTypeInfo kHSVType = {
    .type_id = 28, .class_name = "CGraphHSV", .display_name = "RGB / HSV", .keyword = "hsv",
    .search_words = "conversion space", .description = "Color space conversion between RGB and HSV",
    .category = 1, .inputs = 1, .outputs = 1, .flags = kNodeStoredMark, .width = 100, .height = 50,
    .body_color = 0x6AA828, .params = kHSVParams, .create = &MakeNode<CGraphHSV>,
};
const NodeTypeInfo kLabType = {
    .type_id = 30, .class_name = "CGraphXYZ", .display_name = "RGB / Lab", .keyword = "lab",
    .search_words = "conversion space", .description = "Color Space conversion between RGB and Lab",
    .category = 1, .inputs = 1, .outputs = 1, .flags = kNodeStoredMark, .width = 100, .height = 50,
    .body_color = 0x945F14, .params = kLabParams, .create = &MakeNode<CGraphXYZ>,
};
const NodeTypeInfo kCMYKType = {
    .type_id = 33, .class_name = "CGraphCMYK", .display_name = "RGB / CMYK", .keyword = "cmyk",
    .search_words = "conversion space",
    .description = "Color Space conversion between RGB and CMYK. Alpha channel is used to store K value.",
    .category = 1, .inputs = 1, .outputs = 1, .flags = kNodeStoredMark, .width = 100, .height = 50,
    .body_color = 0x945FFF, .params = kCMYKParams, .create = &MakeNode<CGraphCMYK>,
};
const NodeTypeInfo kSplitChannelsType = {
    .type_id = 31, .class_name = "CGraphSplitChannels", .display_name = "Channel Split", .keyword = "split",
    .description = "Split Composite signal (RGB, HSL, Lab...) into its componnent", .category = 1, .inputs = 1,
    .outputs = 1, .flags = kNodeStoredMark, .width = 50, .height = 50, .body_color = 0x6CB2BE,
    .params = kSplitParams, .create = &MakeNode<CGraphSplitChannels>,
};
const NodeTypeInfo kMergeChannelsType = {
    .type_id = 32, .class_name = "CGraphMergeChannels", .display_name = "Channel Merge", .keyword = "merge",
    .description = "Merge Channel into a component", .category = 1, .inputs = 2, .outputs = 1,
    .flags = kNodeStoredMark, .width = 50, .height = 50, .body_color = 0x483D38, .params = kMergeParams,
    .create = &MakeNode<CGraphMergeChannels>,
};

}  // namespace wyl::engine
