// The bridge pin: its declaration, anchors and drawing.
#include "engine/core/graph_pin.h"

#include "engine/core/graph_painter.h"

namespace wyl::engine {

static const NodeParamDecl kPinParams[] = {
    {"Pin", 0, 0, 0, kKindEditBox, 0},
    {"Pin Color", 0x404040, 0, 16777215, kKindColor, 0x404040},
    {"Text Color", 0x010101, 0, 16777215, kKindColor, 0x010101},
    {"Min. Text Color", 0xBEBEBE, 0, 16777215, kKindColor, 0xBEBEBE},
    {"Bridge Pin can be used to put input and output connectors into Groups so they can become fully "
     "autonomous.",
     0, 0, 4, kKindNote, 0},
};

const NodeTypeInfo kBridgePinType = {
    .type_id = kTypeBridgePin,
    .class_name = "CGraphPin",
    .display_name = "Bridge Pin",
    .keyword = "pin",
    .search_words = "",
    .description = "Important helper object to create self contained groups.<br>A bridge pin object will "
                   "appear on the boundaries of Devices and Minimized groups allowing for easy connection "
                   "without opening the group.<br>You can also change the name and color of the pin.",
    .category = 1,
    .inputs = 1,
    .outputs = 1,
    .flags = kNodeUtility | kNodeBridgePin,
    .width = 40,
    .height = 15,
    .body_color = 0x404040,
    .params = kPinParams,
    .create = &MakeNode<CGraphPin>,
};

CGraphPin::CGraphPin(const NodeTypeInfo& info) : CGraphNode(info) {}

Point CGraphPin::GetInputPinPoint(int pin) const {
  if (m_nInputs == 2) return CGraphNode::GetInputPinPoint(pin);
  return {m_nInputs == 1 ? m_nX + 1 : m_nX, m_nY + m_nHeight / 2};
}

Point CGraphPin::GetOutputPinPoint() const { return {m_nX + m_nWidth - 1, m_nY + m_nHeight / 2}; }

void CGraphPin::Draw(GraphPainter& dc, int ox, int oy, int selected_id, float z) {
  Rect r = GetCanvasRect(ox, oy, z);
  const Colorref pin_color = GetParamColor(1);
  if (m_bCollapsed) {
    r.top += static_cast<int>(2 * z);
    r.bottom -= static_cast<int>(2 * z);
    if (m_bPinOnOutputSide)
      r.left += static_cast<int>(18 * z);
    else
      r.right -= static_cast<int>(18 * z);
  } else if (m_nHiddenPins == 2) {
    r.right -= static_cast<int>(20 * z);
  } else if (m_nHiddenPins == 1) {
    r.left += static_cast<int>(20 * z);
  }
  dc.RoundRect(r, 12 * z, SolidBrush(pin_color), SolidPen(0x202020, 2.5 * z));
  if (m_bShowCaption) {
    Font f{static_cast<int>((m_bCollapsed ? 10 : 12) * z), false};
    const std::string text = GetParamLabel(0);
    Rect tr;
    unsigned flags = kTextSingleLine | kTextVCenter;
    Colorref tc = GetParamColor(2);
    if (m_bCollapsed) {
      tc = GetParamColor(3);
      const Rect pr = GetCanvasRect(ox, oy, z);
      if (m_bPinOnOutputSide) {
        tr = {pr.right - static_cast<int>(5 * z), pr.top, pr.right - static_cast<int>(5 * z) + static_cast<int>(70 * z), pr.bottom};
        flags |= kTextLeft;
      } else {
        tr = {pr.left + static_cast<int>(5 * z) - static_cast<int>(70 * z), pr.top, pr.left + static_cast<int>(5 * z), pr.bottom};
        flags |= kTextRight;
      }
    } else {
      const Rect pr = GetCanvasRect(ox, oy, z);
      tr = {pr.left - static_cast<int>(40 * z), pr.top, pr.right + static_cast<int>(40 * z), pr.bottom};
      if (m_nHiddenPins == 1) {
        tr.right = pr.right - static_cast<int>(5 * z);
        flags |= kTextRight;
      } else if (m_nHiddenPins == 2) {
        tr.left = pr.left + static_cast<int>(5 * z);
        flags |= kTextLeft;
      } else {
        flags |= kTextCenter;
      }
    }
    dc.Text(tr, text, tc, f, flags);
  }
  if (selected_id == m_nId && !m_bCollapsed) DrawSelectionFrame(dc, ox, oy, 0xFFFFFF, z);
  const Pen pen = SolidPen(0x202020, 2.5 * z);
  auto circle = [&](Point a) {
    const Rect c{static_cast<int>((a.x + ox - 3) * z), static_cast<int>((a.y + oy - 3) * z),
                 static_cast<int>((a.x + ox + 3) * z), static_cast<int>((a.y + oy + 3) * z)};
    dc.Ellipse(c, SolidBrush(0x828282), pen);
  };
  bool out = m_nHiddenPins != 2, in = m_nHiddenPins != 1;
  if (m_bCollapsed) {
    out = m_bPinOnOutputSide != 0;
    in = !out;
  }
  if (out) circle(GetOutputPinPoint());
  if (in && m_nInputs > 0) circle(GetInputPinPoint(1));
}

}  // namespace wyl::engine
