// Tone-curve nodes: Curves (16), which maps through the stored 256-entry tone
// table of the node, and Levels (17), input and output levels with gamma and
// the histogram of its input as the node picture.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/curve_editor.h"
#include "engine/nodes/effect_node.h"
#include "engine/nodes/graph_channel_names.h"
#include "engine/nodes/node_types.h"
#include "imaging/lut_func.h"

namespace wyl::engine {

// The channel selector of a tone node follows the input's tags: a composite
// image offers the model and its three channels, one channel of a model
// offers that channel alone. Returns the selection to use.
static int SyncChannelSelector(CGraphNode& node, int index, const CQuickBitmap& in) {
  const int model = in.GetTag1(), channel = in.GetTag2();
  CGraphParameter& p = node.Params();
  if (channel < 1) {
    p.SetLabel(index, CGraphNode::GetChannelNames(model, true, false));
    node.SetParamRange(index, 0, 3);
    return static_cast<int>(node.GetParam(index));
  }
  p.SetLabel(index, ChannelLetter(model, channel) + " Channel");
  node.SetParamRange(index, 0, 0);
  p.SetValue(index, 0);
  return 0;
}

class CGraphCurves : public CEffectNode {
 public:
  explicit CGraphCurves(const NodeTypeInfo& info) : CEffectNode(info) {
    m_bStoreIcon = 1;
    ResetCurve();
  }
  void ResetParams() override { ResetCurve(); }
  int OnParamChanged(int, int) override {
    ResetParams();
    return 1;
  }
  void UpdateParams(int) override { m_nReserved1 = IsParamOn(2); }
  void Draw(GraphPainter& dc, int ox, int oy, int sel, float zoom) override {
    m_nDrawOx = ox;
    m_nDrawOy = oy;
    m_sName = "Curves " + ChannelLetter(m_nModel, static_cast<int>(GetParam(0)));
    static const Colorref kBodies[4] = {0x483D38, 0x11117B, 0x106210, 0x7B1010};
    const int s = std::clamp(static_cast<int>(GetParam(0)), 0, 3);
    m_crBody = kBodies[s];
    m_crCaption = 0x828282;
    if (m_nModel > 0) {
      m_crBody = GetColorModelColor(m_nModel, false);
      m_crCaption = 0x202020;
    }
    DrawWithPicture(dc, ox, oy, sel, zoom);
  }

  // Opens the curve editor in place over the canvas window, around the node
  // where it was last drawn. 0 when editing in place is off or there is no
  // canvas window.
  int OnLButtonDblClk() override {
    if (!IsParamOn(3) || !GetEditorWnd()) return 0;
    CurveEditorRequest r;
    r.canvas = GetEditorWnd();
    r.rect = Rect(m_nDrawOx + m_nX, m_nDrawOy + m_nY, m_nDrawOx + m_nX + m_nWidth, m_nDrawOy + m_nY + m_nHeight);
    r.rect.InflateRect(80, 80);
    r.node_id = GetId();
    r.color = m_crBody;
    r.title = m_sName;
    for (int i = 0; i < m_nHasCurve && i < 10; ++i) {
      const Point q = GetCurvePoint(i);
      r.points.emplace_back(q.x / 100.0, q.y / 100.0);
    }
    return OpenCurveEditor(r) ? 1 : 0;
  }

  // The editor's curve becomes the node's (an editor that is gone changes nothing).
  int ApplyEditorResult(HostWindow editor) override {
    const auto* e = static_cast<const ICurveEditor*>(editor);
    if (!e || !e->IsAlive()) return 1;
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < e->GetPointCount(); ++i) points.emplace_back(e->GetPointX(i), e->GetPointY(i));
    ApplyCurve(points, e->GetTable());
    return 1;
  }

  // Takes an editor's curve: points in 0..1, at most ten kept (the count is
  // clamped so that the stored record never names points it does not hold),
  // and the editor's 256-entry table.
  void ApplyCurve(const std::vector<std::pair<double, double>>& points, const uint8_t* table256) {
    const int n = std::min<int>(static_cast<int>(points.size()), 10);
    SetHasCurve(n);
    for (int i = 0; i < n; ++i)
      SetCurvePoint(i, static_cast<int>(points[i].first * 100), static_cast<int>(points[i].second * 100));
    if (table256) SetLookupTable(table256);
    m_bNeedsProcessing = 1;
  }

 protected:
  int Apply(const CQuickBitmap& in) override {
    m_nModel = in.GetTag1();
    const int s = SyncChannelSelector(*this, 0, in);
    const uint8_t* t = GetLookupTable();
    uint8_t* px = m_Output.GetData();
    const int64_t n = static_cast<int64_t>(m_Output.GetWidth()) * m_Output.GetHeight();
    for (int64_t i = 0; i < n; ++i, px += 4) {
      switch (s) {
        case 0: px[2] = t[px[2]]; px[1] = t[px[1]]; px[0] = t[px[0]]; break;
        case 1: px[2] = t[px[2]]; break;
        case 2: px[1] = t[px[1]]; break;
        case 3: px[0] = t[px[0]]; break;
        default: break;
      }
    }
    return 1;
  }

 private:
  void ResetCurve() {
    SetHasCurve(2);
    SetCurvePoint(0, 0, 0);
    SetCurvePoint(1, 100, 100);
    uint8_t id[256];
    for (int i = 0; i < 256; ++i) id[i] = static_cast<uint8_t>(i);
    SetLookupTable(id);
  }
  int m_nModel = 0;
  int m_nDrawOx = 0, m_nDrawOy = 0;
};

class CGraphLevels : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  int SetRenderContext(int w, int h, int mw, int mh, double x0, double y0, double sx, double sy,
                       double zoom) override {
    m_bFullSize = (w == mw && h == mh) ? 1 : 0;
    return CEffectNode::SetRenderContext(w, h, mw, mh, x0, y0, sx, sy, zoom);
  }
  void ResetParams() override {
    SetParam(0, 0);
    SetParam(2, 0);
    SetParam(3, 1);
    SetParam(4, 255);
    SetParam(6, 0);
    SetParam(7, 255);
  }
  int OnParamChanged(int, int value) override {
    if (value == 1) ResetParams();
    else SetParam(3, 1);
    return 1;
  }
  void Draw(GraphPainter& dc, int ox, int oy, int sel, float zoom) override {
    m_crBody = m_nModel > 0 ? GetColorModelColor(m_nModel, false) : 0x483D38;
    m_crCaption = m_nModel > 0 ? 0x202020 : 0x828282;
    DrawWithPicture(dc, ox, oy, sel, zoom);
  }

 protected:
  int Apply(const CQuickBitmap& in) override {
    const int in_black = static_cast<int>(GetParam(2)), in_white = static_cast<int>(GetParam(4));
    const double gamma = GetParam(3);
    const int out_black = static_cast<int>(GetParam(6)), out_white = static_cast<int>(GetParam(7));
    m_HistoMarks[0] = in_black;
    m_HistoMarks[1] = in_white;
    int mark = static_cast<int>(GetParamAux(3) * 0.1 * 255);
    m_HistoMarks[2] = mark == 0 ? 1 : mark;
    m_nModel = in.GetTag1();
    const int s = SyncChannelSelector(*this, 0, in);
    m_HistoMarks[3] = s;
    if (!m_bFullSize) DrawHistogramIcon(m_Output, 190, 96);
    CLUTfunc lut;
    lut.ResetIdentity();
    if (s == 0 || s == 1) lut.SetLevelsRed(in_black, in_white, out_black, out_white, gamma);
    if (s == 0 || s == 2) lut.SetLevelsGreen(in_black, in_white, out_black, out_white, gamma);
    if (s == 0 || s == 3) lut.SetLevelsBlue(in_black, in_white, out_black, out_white, gamma);
    lut.ApplyBGRA(m_Output.GetData(), m_Output.GetWidth(), m_Output.GetHeight());
    return 1;
  }

 private:
  int m_bFullSize = 0;
  int m_nModel = 0;
};

static const NodeParamDecl kCurvesParams[] = {
    {"RGB|R Channel|G Channel|B Channel", 0, 0, 3, kKindSelector, 0},
    {"Reset Curve", 0, 0, 1, kKindButton, 0},
    {"Show in Devices", 0, 0, 1, kKindOnOff, 0},
    {"Double-Click Edit in Workplace", 1, 0, 1, kKindOnOff, 0},
};
static const NodeParamDecl kLevelsParams[] = {
    {"RGB Channels|Red Channel|Green Channel|Blue Channel", 0, 0, 3, kKindDropDown, 0},
    {"Input Levels", 0, 0, 1, kKindSection, 0},
    {"Shadow", 0, 0, 255, kKindSlider, 0},
    {"Midtones (Gamma)", 1, 0.1, 10, kKindGamma, 0},
    {"Highlights", 255, 0, 255, kKindSlider, 0},
    {"Output Levels", 0, 0, 1, kKindSection, 0},
    {"Shadow", 0, 0, 255, kKindSlider, 0},
    {"Highlights", 255, 0, 255, kKindSlider, 0},
    {"Reset All|Reset Gamma", 0, 0, 2, kKindButton, 0},
};

const NodeTypeInfo kCurvesType = {
    .type_id = 16, .class_name = "CGraphCurves", .display_name = "Curves", .keyword = "Curves",
    .description = "Apply Curves to Image. You can edit the curves in Properties Pane or In-Place by "
                   "double-clicking on the workplace item.",
    .category = 0, .inputs = 1, .outputs = 1, .flags = kNodeStoredMark | kNodeStoreIcon, .width = 100,
    .height = 80, .body_color = 0x483D38, .caption_color = 0x828282, .params = kCurvesParams,
    .create = &MakeNode<CGraphCurves>,
};
const NodeTypeInfo kLevelsType = {
    .type_id = 17, .class_name = "CGraphLevels", .display_name = "Levels", .keyword = "Levels",
    .description = "Adjusts and Manipulates the tonal range of an image using Histogram view.", .category = 0,
    .inputs = 1, .outputs = 1, .flags = kNodeStoredMark, .width = 100, .height = 70, .body_color = 0x483D38,
    .caption_color = 0x828282, .params = kLevelsParams, .create = &MakeNode<CGraphLevels>,
};

}  // namespace wyl::engine
