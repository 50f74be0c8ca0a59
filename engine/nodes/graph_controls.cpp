// The bound controls (slider, knob, logarithmic knob, switch) and the bypass
// switch. Binding, both-way sync and link groups are the graph's
// (graph_master_bind.cpp); the nodes draw themselves, map the pointer to a
// position and keep their range parameter in step with it.
#include "engine/nodes/graph_controls.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/core/graph_master.h"
#include "engine/core/graph_painter.h"
#include "engine/core/hls_color.h"
#include "engine/nodes/node_types.h"

namespace wyl::engine {

// Memory row r of a 32-bit bitmap (rows are stored bottom-up).
inline uint8_t* MemRow(const CQuickBitmap& b, int r) {
  return b.GetData() + static_cast<size_t>(r) * static_cast<size_t>(b.GetWidth()) * 4;
}

namespace {

constexpr const char* kGroupList =
    "No Linked Group |Link with Group A |Link with Group B|Link with Group C|Link with Group D";
constexpr const char* kBypassGroupList =
    "No Bypass Linked Group |Link with Bypass Group B1 |Link with Bypass Group B2|Link with Bypass Group "
    "B3|Link with Bypass Group B4";
constexpr const char* kKnobHelp =
    "This object can bind to other objects and change value of its parameters. Once you connect it, you will "
    "see list of all binding parameters above. ";

const NodeParamDecl kSliderParams[] = {
    {"No Link", 0, 0, 0, kKindSelector, 0},
    {"Slider Color", 14653526, 0, 16777215, kKindColor, 14653526},
    {"Value", 0, 0, 100, kKindSlider, 0},
    {"Hue Spectrum Slider", 0, 0, 1, kKindOnOff, 0},
    {"Custom Label", 0, 0, 1, kKindSection, 0},
    {"", 0, 0, 1, kKindEditBox, 0},
    {"Group Link", 0, 0, 1, kKindSection, 0},
    {kGroupList, 0, 0, 4, kKindDropDown, 0},
};

const NodeParamDecl kKnobParams[] = {
    {"No Link", 0, 0, 0, kKindSelector, 0},
    {"Knob", 0, 0, 0, kKindEditBox, 0},
    {"Value", 0, 0, 100, kKindSlider, 0},
    {kKnobHelp, 0, 0, 4, kKindNote, 0},
    {"Group Link", 0, 0, 1, kKindSection, 0},
    {kGroupList, 0, 0, 4, kKindDropDown, 0},
};

const NodeParamDecl kKnobLogParams[] = {
    {"No Link", 0, 0, 0, kKindSelector, 0},
    {"Knob (log)", 0, 0, 0, kKindEditBox, 0},
    {"Value (Logarithmic Scale)", 0, 0, 100, kKindLog, 0},
    {kKnobHelp, 0, 0, 4, kKindNote, 0},
};

const NodeParamDecl kSwitchParams[] = {
    {"No Link", 0, 0, 0, kKindSelector, 0},
    {"Switch Color", 14653526, 0, 16777215, kKindColor, 14653526},
    {"Switch Value", 0, 0, 1, kKindOnOff, 0},
    {"Custom Label", 0, 0, 1, kKindSection, 0},
    {"", 0, 0, 1, kKindEditBox, 0},
};

const NodeParamDecl kBypassParams[] = {
    {"Controls Bypass", 0, 0, 0, kKindSection, 0},
    {"Bypass Linked Object", 0, 0, 1, kKindOnOff, 0},
    {"Switch Color", 15308886, 0, 16777215, kKindColor, 15308886},
    {"All objects in the Group", 0, 0, 1, kKindOnOff, 0},
    {"Bypass", 0, 0, 0, kKindEditBox, 0},
    {"Invert on/off label", 0, 0, 1, kKindOnOff, 0},
    {"Bypass Group Link", 0, 0, 1, kKindSection, 0},
    {kBypassGroupList, 0, 0, 4, kKindDropDown, 0},
};

constexpr Colorref kSliderBody = RGB(48, 48, 48);
constexpr Colorref kCaption = RGB(130, 130, 130);

int Z(double v) { return static_cast<int>(v); }

std::string FormatInt(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d", static_cast<int>(v));
  return buf;
}

std::string FormatFixed(const char* fmt, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, v);
  return buf;
}

// Value text of slider and knob: "%d" for large or stepped ranges.
std::string LinearValueText(const CGraphNode& n, bool allow_three_decimals) {
  const CGraphParamEntry* e = const_cast<CGraphNode&>(n).GetParamEntry(2);
  const double lo = e ? e->min : 0, hi = e ? e->max : 100;
  const double v = lo + (hi - lo) * n.GetControlPos();
  if (hi >= 100 || (e && e->aux == 1.0)) return FormatInt(v);
  if (!allow_three_decimals || hi - lo > 1) return FormatFixed("%.2f", v);
  return FormatFixed("%.3f", v);
}

// The tag with the link-group letter on a node's top edge, centred 40
// pixels left of its right edge; `raise` lifts it further (the slider's).
void DrawGroupTag(CGraphNode& n, GraphPainter& dc, int ox, int oy, int group, float z, int raise) {
  static const char* const kLetters[] = {"", "A", "B", "C", "D"};
  const Rect r = n.GetCanvasRect(ox, oy, z);
  const std::string text = kLetters[group];
  const Font f{std::max(1, Z(11 * z)), false};
  const int tw = dc.TextWidth(text, f);
  const int cx = r.right - 40;
  const int half = tw / 2 + Z(5 * z);
  const int top = r.top - Z(10 * z) - raise;
  const Rect tag{cx - half, top, cx + half, top + Z(16 * z)};
  dc.RoundRect(tag, 12 * z, SolidBrush(LightenBy(LinkGroupColor(group, false), 20)), SolidPen(0x202020, z));
  dc.Text(tag, text, RGB(255, 255, 255), f, kTextCenter | kTextVCenter | kTextSingleLine);
}

int GroupOf(const CGraphNode& n) {
  const int idx = n.GetLinkParamIndex();
  if (idx < 0) return 0;
  const int g = static_cast<int>(n.GetParam(idx));
  return g >= 1 && g <= 4 ? g : 0;
}

Font MenuFont(double height) { return Font{std::max(1, Z(height)), false}; }

}  // namespace

// --- shared rules -------------------------------------------------------------------

Colorref LightenBy(Colorref c, int add) {
  auto ch = [&](int v) { return v >= 256 - add ? 255 : v + add; };
  return RGB(ch(GetRValue(c)), ch(GetGValue(c)), ch(GetBValue(c)));
}

Colorref LinkGroupColor(int group, bool knob_face) {
  switch (group) {
    case 1: return RGB(46, 62, 129);
    case 2: return RGB(129, 46, 123);
    case 3: return RGB(116, 103, 61);
    case 4: return RGB(41, 91, 53);
    default: return knob_face ? RGB(32, 32, 32) : kSliderBody;
  }
}

Colorref LinkGroupCaptionColor(int group) { return group >= 1 && group <= 4 ? RGB(190, 190, 190) : kCaption; }

std::string BoundControlCaption(const CGraphNode& control, bool switch_style) {
  const int b = static_cast<int>(control.GetParam(0));
  std::string item = control.GetParamLabelItem(0, b);
  if (item.find("(On/Off)") == std::string::npos) return item;
  item = item.size() > 8 ? item.substr(8) : std::string();
  if (!switch_style) return item + (control.GetControlPos() == 1.0 ? " (On)" : " (Off)");
  while (!item.empty() && std::isspace(static_cast<unsigned char>(item.back()))) item.pop_back();
  while (!item.empty() && item.back() == ':') item.pop_back();
  return item;
}

void CGraphBoundControl::MoveTo(double f) {
  SetControlPos(f);
  SetParam01(GetPositionParamIndex(), GetControlPos());
}

// --- slider ----------------------------------------------------------------------------

const NodeTypeInfo kSliderType = {
    .type_id = 24,
    .class_name = "CGraphSlider",
    .display_name = "Slider",
    .keyword = "slider",
    .search_words = "binding",
    .description = "Simple Binding Slider.It can bind to and control values of other objects right from the "
                   "workspce. Just connect it to any object that has changeable parameters.",
    .category = 2,
    .inputs = 1,
    .outputs = 0,
    .flags = kNodeControl | kNodeUtility,
    .width = 150,
    .height = 40,
    .body_color = kSliderBody,
    .caption_color = kCaption,
    .params = kSliderParams,
    .position_param_index = 2,
    .link_param_index = 7,
    .create = &MakeNode<CGraphSlider>,
};

std::string CGraphSlider::Caption() const {
  const std::string custom = GetParamLabel(5);
  return custom.empty() ? BoundControlCaption(*this, false) : custom;
}

std::string CGraphSlider::ValueText() const { return LinearValueText(*this, true); }

void CGraphSlider::Draw(GraphPainter& dc, int ox, int oy, int selected_id, float z) {
  m_sName = Caption();
  const int group = GroupOf(*this);
  const bool sel = selected_id == m_nId;
  Colorref body = LinkGroupColor(group, false);
  if (sel) body = LightenBy(body, 10);
  DrawBodyAlt(dc, ox, oy, body, LinkGroupCaptionColor(group), z);
  const Rect r = GetCanvasRect(ox, oy, z);
  Rect t{r.left + Z(4 * z), r.top + Z(15 * z), r.right - Z(4 * z), r.bottom};
  const Rect track{t.left, t.top + Z(2 * z), t.right, t.top + Z(20 * z)};
  dc.FillRect(track, RGB(98, 105, 121));
  const bool hue = GetParam(3) != 0;
  const double pos = GetControlPos();
  const int bar_left = track.left + Z(2 * z);
  const int bar_w = Z((track.Width() - 4 * z) * pos);
  const Rect bar{bar_left, t.top + Z(4 * z), bar_left + bar_w, t.top + Z(18 * z)};
  if (hue) {
    if (!m_HueStrip.IsValid()) {
      const int w = std::max(1, Z(track.Width() / z)), h = std::max(1, Z(track.Height() / z));
      m_HueStrip.Create(w, h);
      for (int x = 0; x < w; ++x) {
        const Colorref c = HlsToRgb(360.0 / w * x, 220, 300);
        for (int y = 0; y < h; ++y) {
          uint8_t* p = MemRow(m_HueStrip, y) + x * 4;
          p[0] = GetBValue(c);
          p[1] = GetGValue(c);
          p[2] = GetRValue(c);
          p[3] = 255;
        }
      }
    }
    dc.DrawImage(m_HueStrip, track);
    Rect marker{bar.right - Z(3 * z), bar.top, bar.right + Z(3 * z), bar.bottom};
    dc.RoundRect(marker, 0, SolidBrush(HlsToRgb(pos * 360, 270, 360)), SolidPen(0, 1));
  } else {
    if (bar_w > 0) dc.FillRect(bar, GetParamColor(1));
  }
  DrawPins(dc, ox, oy, z);
  if (!hue) {
    Rect box = r;
    box.top += Z(14 * z);
    box.OffsetRect(0, -1);
    dc.Text(box, ValueText(), RGB(32, 32, 32), MenuFont(12 * z),
            kTextCenter | kTextVCenter | kTextSingleLine | kTextEndEllipsis);
  }
  if (sel) DrawSelectionFrame(dc, ox, oy, RGB(255, 255, 255), z);
  DrawStatusBadge(dc, ox, oy, z);
  if (group) DrawGroupTag(*this, dc, ox, oy, group, z, 38);
}

int CGraphSlider::OnLButtonDown(Point p) {
  m_bDragging = 0;
  m_nPressX = p.x - m_nX;
  m_nPressY = p.y - m_nY;
  if (p.y <= m_nY + 17 || p.y >= m_nY + m_nHeight) return 0;
  m_bDragging = 1;
  MoveTo(static_cast<double>(p.x - m_nX - 4) / (m_nWidth - 8));
  StoreControlDefault();
  return 1;
}

int CGraphSlider::OnMouseMove(Point p) {
  if (!m_bDragging) return 0;
  MoveTo(static_cast<double>(p.x - m_nX - 4) / (m_nWidth - 8));
  return 1;
}

int CGraphSlider::OnMouseWheel(unsigned, short delta) {
  if (delta == 0) return 0;
  SetControlPos(GetControlPos() + (delta < 0 ? 0.05 : -0.05));
  return 1;
}

void CGraphSlider::ResetParams() {
  SetParam(0, 0);
  SetParam(GetPositionParamIndex(), 0);
}

// --- knobs -------------------------------------------------------------------------------

const NodeTypeInfo kRotaryType = {
    .type_id = 6,
    .class_name = "CGraphRotary",
    .display_name = "Knob",
    .keyword = "knob",
    .search_words = "binding",
    .description = "Knob will bind to any parameter of an linked object and then allows you to control its value "
                   "from the workspace.<br>It can be also placed inside the groups and use in the Group Device "
                   "mode where all the connections and objects will be hidden except the knobs and sliders.",
    .category = 2,
    .inputs = 1,
    .outputs = 0,
    .flags = kNodeControl | kNodeUtility,
    .width = 90,
    .height = 108,
    .body_color = RGB(64, 64, 64),
    .caption_color = kCaption,
    .params = kKnobParams,
    .position_param_index = 2,
    .link_param_index = 5,
    .create = &MakeNode<CGraphRotary>,
};

const NodeTypeInfo kRotaryLogType = {
    .type_id = 19,
    .class_name = "CGraphRotaryLog",
    .display_name = "Knob (log)",
    .keyword = "knoblog",
    .search_words = "binding",
    .description = "Logarithmic Knob can bind to and control other objects values. Simillar to Knob, but on "
                   "Logarithmic scale (useful for parameters such as blur)",
    .category = 2,
    .inputs = 1,
    .outputs = 0,
    .flags = kNodeControl | kNodeUtility,
    .width = 90,
    .height = 108,
    .body_color = RGB(85, 64, 64),
    .caption_color = kCaption,
    .params = kKnobLogParams,
    .position_param_index = 2,
    .link_param_index = -1,
    .create = &MakeNode<CGraphRotaryLog>,
};

std::string CGraphRotary::ValueText() const { return LinearValueText(*this, false); }

void CGraphRotary::Draw(GraphPainter& dc, int ox, int oy, int selected_id, float z) {
  m_sName = GetParamLabel(1);
  const std::string tag = BoundControlCaption(*this, false);
  const bool log = GetTypeId() == 19;
  const int group = log ? 0 : GroupOf(*this);
  const Colorref face = log ? RGB(38, 32, 32) : LinkGroupColor(group, true);
  DrawStandard(dc, ox, oy, selected_id, z);
  const Rect r = GetCanvasRect(ox, oy, z);
  Rect sq{r.left, r.top + Z(17 * z), r.right, r.top + Z(17 * z) + r.Width()};
  dc.RoundRect(sq, 12 * z, SolidBrush(face), kNoPen);
  Rect dial = sq;
  dial.DeflateRect(Z(5 * z), Z(5 * z));
  const double rad = dial.Width() / 2.0;
  const double cx = (dial.left + dial.right) / 2.0, cy = (dial.top + dial.bottom) / 2.0;
  auto at = [&](double deg) {
    const double a = deg * std::numbers::pi / 180.0;
    return Point{static_cast<int>(std::lround(cx + std::sin(a) * rad)),
                 static_cast<int>(std::lround(cy - std::cos(a) * rad))};
  };
  // A pie from angle a0 clockwise to a1 (degrees from straight up).
  auto pie = [&](double a0, double a1, Colorref c) {
    std::vector<Point> pts{{static_cast<int>(cx), static_cast<int>(cy)}};
    for (double a = a0; a < a1; a += 3) pts.push_back(at(a));
    pts.push_back(at(a1));
    dc.Polygon(pts, SolidBrush(c), kNoPen);
  };
  const Colorref scale = log ? (m_bDragging ? RGB(112, 90, 90) : RGB(102, 80, 80))
                             : (m_bDragging ? RGB(90, 90, 90) : RGB(80, 80, 80));
  pie(-150, 150, scale);
  const double d = DialPosition();
  double needle = d * 300 - 150;
  if (needle < -149) needle = -149;
  if (d > 0) pie(-150, needle, m_bDragging ? RGB(210, 210, 210) : RGB(190, 190, 190));
  Rect hub = sq;
  hub.DeflateRect(Z(25 * z), Z(25 * z));
  dc.Ellipse(hub, SolidBrush(face), kNoPen);
  DrawPins(dc, ox, oy, z);
  Rect box = r;
  box.top += Z(14 * z);
  dc.Text(box, ValueText(), log ? RGB(190, 190, 190) : kCaption, MenuFont(12 * z),
          kTextCenter | kTextVCenter | kTextSingleLine | kTextEndEllipsis);
  if (selected_id == m_nId) DrawSelectionFrame(dc, ox, oy, RGB(255, 255, 255), z);
  // The name tag straddles the bottom edge: the label tag is drawn relative
  // to the top, so the origin moves down by the node's height.
  DrawLabelTag(dc, tag, ox, oy + m_nHeight, RGB(128, 128, 128), 0, z);
  DrawStatusBadge(dc, ox, oy, z);
  if (group) DrawGroupTag(*this, dc, ox, oy, group, z, 0);
}

int CGraphRotary::OnLButtonDown(Point p) {
  m_nPressX = p.x;
  m_nPressY = p.y;
  m_bDragging = 0;
  if (p.y <= m_nY + 20 || p.y >= m_nY + m_nHeight - 4) return 0;
  m_bDragging = 1;
  m_dDragPos = DialPosition();
  StoreControlDefault();
  return 1;
}

int CGraphRotary::OnMouseMove(Point p) {
  if (!m_bDragging) return 0;
  double c = std::atan2(static_cast<double>(p.x - (m_nX + m_nWidth / 2)),
                        static_cast<double>((m_nY + m_nWidth / 2) - p.y)) *
                 180.0 / std::numbers::pi +
             180.0;
  c = std::clamp(c, 20.0, 340.0);
  double e = (c - 20) / 320;
  if ((m_dDragPos > 0.8 && e < 0.2) || (m_dDragPos < 0.2 && e > 0.8)) e = m_dDragPos;
  m_dDragPos = e;
  SetDialPosition(e);
  SetParam01(GetPositionParamIndex(), GetControlPos());
  return 1;
}

int CGraphRotary::OnMouseWheel(unsigned, short delta) {
  const double p = DialPosition() + (delta < 0 ? 0.05 : delta > 0 ? -0.05 : 0.0);
  SetDialPosition(p);
  m_dDragPos = p;
  return 1;
}

double CGraphRotaryLog::GetLogPosition() const {
  return (std::log10(9.9 * GetControlPos() + 0.1) + 1) / 2;
}

double CGraphRotaryLog::SetLogPosition(double p) {
  const double t = std::floor(100 * std::pow(10.0, 2 * p - 1) + 0.5);
  SetControlPos((t / 100 - 0.1) / 9.9);
  return GetControlPos();
}

std::string CGraphRotaryLog::ValueText() const {
  const CGraphParamEntry* e = const_cast<CGraphRotaryLog*>(this)->GetParamEntry(2);
  const double lo = e ? e->min : 0, hi = e ? e->max : 100;
  const double v = lo + (hi - lo) * GetControlPos();
  if (v < 10) return FormatFixed("%.2f", v);
  if (v < 100) return FormatFixed("%.1f", v);
  return FormatFixed("%.0f", v);
}

// --- switch ---------------------------------------------------------------------------------

const NodeTypeInfo kSwitchType = {
    .type_id = 25,
    .class_name = "CGraphSwitch",
    .display_name = "Switch",
    .keyword = "switch",
    .search_words = "binding",
    .description = "Simple Binding Switch for controlling On/Off values of other objects.",
    .category = 1,
    .inputs = 1,
    .outputs = 0,
    .flags = kNodeControl | kNodeUtility,
    .width = 80,
    .height = 40,
    .body_color = kSliderBody,
    .caption_color = kCaption,
    .params = kSwitchParams,
    .position_param_index = 2,
    .link_param_index = -1,
    .create = &MakeNode<CGraphSwitch>,
};

void DrawSwitchLook(CGraphNode& n, GraphPainter& dc, int ox, int oy, bool sel, bool on, Colorref on_color, float z) {
  Colorref body = n.m_crBody;
  if (sel) body = LightenBy(body, 10);
  n.DrawBodyAlt(dc, ox, oy, body, n.m_crCaption, z);
  const Rect r = n.GetCanvasRect(ox, oy, z);
  Rect t{r.left + Z(20 * z), r.top + Z(15 * z), r.right - Z(20 * z), r.bottom};
  const Rect track{t.left, t.top + Z(2 * z), t.right, t.top + Z(20 * z)};
  const Pen outline = SolidPen(RGB(32, 32, 32), 1.5 * z);
  const Colorref fill = on ? on_color : sel ? RGB(138, 145, 161) : RGB(118, 125, 141);
  dc.RoundRect(track, 20 * z, SolidBrush(fill), outline);
  Rect text = track;
  text.DeflateRect(Z(5 * z), 0);
  text.top -= Z(z);
  dc.Text(text, on ? "ON" : "OFF", RGB(32, 32, 32), MenuFont(9 * z),
          (on ? kTextLeft : kTextRight) | kTextVCenter | kTextSingleLine);
  Rect k = track;
  k.DeflateRect(Z(2 * z), Z(2 * z));
  const int side = k.Height();
  const Rect knob = on ? Rect{k.right - side, k.top, k.right, k.bottom} : Rect{k.left, k.top, k.left + side, k.bottom};
  dc.Ellipse(knob, SolidBrush(RGB(182, 187, 200)), outline);
  n.DrawPins(dc, ox, oy, z);
  if (sel) n.DrawSelectionFrame(dc, ox, oy, RGB(255, 255, 255), z);
  n.DrawStatusBadge(dc, ox, oy, z);
}

std::string CGraphSwitch::Caption() const {
  const std::string custom = GetParamLabel(4);
  return custom.empty() ? BoundControlCaption(*this, true) : custom;
}

void CGraphSwitch::Draw(GraphPainter& dc, int ox, int oy, int selected_id, float z) {
  m_sName = Caption();
  DrawSwitchLook(*this, dc, ox, oy, selected_id == m_nId, IsOn(), GetParamColor(1), z);
  m_sName = "Switch";
}

int CGraphSwitch::OnLButtonDown(Point p) {
  m_bDragging = 0;
  m_nPressX = p.x - m_nX;
  m_nPressY = p.y - m_nY;
  if (p.y <= m_nY + 18 || p.y >= m_nY + m_nHeight) return 0;
  m_bDragging = 1;
  MoveTo(GetControlPos() >= 0.5 ? 0.0 : 1.0);
  StoreControlDefault();
  return 1;
}

int CGraphSwitch::OnMouseWheel(unsigned, short delta) {
  if (delta == 0) return 0;
  SetControlPos(delta < 0 ? 1.0 : 0.0);
  return 1;
}

void CGraphSwitch::ResetParams() {
  SetParam(0, 0);
  SetParam(1, 16776960);
  SetParam(2, 0);
}

// --- bypass switch ------------------------------------------------------------------------------

const NodeTypeInfo kSwitchBypassType = {
    .type_id = 51,
    .class_name = "CGraphSwitchBypass",
    .display_name = "Switch Bypass",
    .keyword = "Switchb",
    .search_words = "binding",
    .description = "This switch control Bypass of any object or group it links to. With Bypass you can switch "
                   "whole sections of flow On/Off",
    .category = 1,
    .inputs = 1,
    .outputs = 0,
    .flags = kNodeUtility,
    .width = 80,
    .height = 40,
    .body_color = kSliderBody,
    .caption_color = kCaption,
    .params = kBypassParams,
    .position_param_index = 0,
    .link_param_index = 7,
    .create = &MakeNode<CGraphSwitchBypass>,
};

bool CGraphSwitchBypass::LookOn() const {
  const int state = static_cast<int>(GetParam(1));
  const int s = GetParam(5) != 0 ? !state : state;
  return s == 1;
}

void CGraphSwitchBypass::ApplyBypass() {
  CGraphMaster* g = GetMaster();
  if (!g) return;
  std::lock_guard<std::recursive_mutex> lock(g->StateLock());
  CGraphNode* linked = g->FindNode(m_nSource1);
  if (!linked) return;
  linked->m_bBypass = static_cast<int>(GetParam(1));
  if (GetParam(3) != 0 && linked->m_nGroupId != 0) {
    g->SetGroupBypass(linked->m_nGroupId, static_cast<int>(GetParam(1)));
    m_bBypass = 0;
  }
}

void CGraphSwitchBypass::ApplyBypassAndLinks() {
  CGraphMaster* g = GetMaster();
  if (!g) return;
  std::lock_guard<std::recursive_mutex> lock(g->StateLock());
  ApplyBypass();
  const int group = static_cast<int>(GetParam(7));
  if (group < 1 || group > 4) return;
  for (int i = 0; i < g->GetNodeCount(); ++i) {
    CGraphNode* n = g->GetNodeAt(i);
    if (n == this || n->GetTypeId() != 51 || static_cast<int>(n->GetParam(7)) != group) continue;
    n->SetParam(1, GetParam(1));
    static_cast<CGraphSwitchBypass*>(n)->ApplyBypass();
  }
}

int CGraphSwitchBypass::Process(CQuickBitmap* in) {
  if (in) CopyImage(m_Output, *in);
  ApplyBypassAndLinks();
  return 1;
}

int CGraphSwitchBypass::OnLButtonDown(Point p) {
  m_bDragging = 0;
  m_nPressX = p.x - m_nX;
  m_nPressY = p.y - m_nY;
  if (p.y <= m_nY + 18 || p.y >= m_nY + m_nHeight) return 0;
  m_bDragging = 1;
  if (CGraphMaster* g = GetMaster()) {
    std::lock_guard<std::recursive_mutex> lock(g->StateLock());
    SetParam(1, 1 - static_cast<int>(GetParam(1)));
    ApplyBypassAndLinks();
  } else {
    SetParam(1, 1 - static_cast<int>(GetParam(1)));
  }
  StoreControlDefault();
  return 1;
}

void CGraphSwitchBypass::Draw(GraphPainter& dc, int ox, int oy, int selected_id, float z) {
  static const char* const kTags[] = {"", "B1", "B2", "B3", "B4"};
  static const Colorref kBodies[] = {RGB(48, 48, 48), RGB(56, 114, 139), RGB(134, 59, 91), RGB(108, 126, 77),
                                     RGB(55, 100, 99)};
  m_sName = GetParamLabel(4);
  int group = static_cast<int>(GetParam(7));
  if (group < 0 || group > 4) group = 0;
  m_crBody = kBodies[group];
  m_crCaption = group ? RGB(190, 190, 190) : kCaption;
  m_bBypass = 0;
  DrawSwitchLook(*this, dc, ox, oy, selected_id == m_nId, LookOn(), GetParamColor(2), z);
  if (group) {
    // Centred on the right edge, from 10 z above the middle to 6 z below.
    const Rect r = GetCanvasRect(ox, oy, z);
    const Font f{std::max(1, Z(11 * z)), false};
    const int half = dc.TextWidth(kTags[group], f) / 2 + Z(5 * z);
    const int mid = (r.top + r.bottom) / 2;
    const Rect tag{r.right - half, mid - Z(10 * z), r.right + half, mid + Z(6 * z)};
    dc.RoundRect(tag, 12 * z, SolidBrush(LightenBy(m_crBody, 40)), SolidPen(0x202020, z));
    dc.Text(tag, kTags[group], RGB(255, 255, 255), f, kTextCenter | kTextVCenter | kTextSingleLine);
  }
}

}  // namespace wyl::engine
