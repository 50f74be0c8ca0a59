// The Parameters Group node.
#include "engine/nodes/params_group_node.h"

#include "engine/core/graph_master.h"
#include "engine/core/graph_painter.h"
#include "engine/core/record.h"
#include "engine/nodes/node_types.h"

namespace wyl::engine {

const NodeTypeInfo kParamsGroupType = {
    .type_id = kTypeParamsGroup,
    .class_name = "CGraphVEVevParams",
    .display_name = "Parameters Group",
    .keyword = "virtual",
    .search_words = "virtual effect vevev param params",
    .description = "Stores Parameters from project in a group.  It is mostly used for Virtual Effects but it can "
                   "be also used as a helper to group important controls together.<br>You can edit this object "
                   "from the menu Virtual Effect or by double-clicking.",
    .category = 1,
    .inputs = 0,
    .outputs = 0,
    .flags = kNodeUtility | kNodePassive,
    .width = 100,
    .height = 100,
    .create = &MakeNode<CGraphVEVevParams>,
};

void OfferPublishedEntries(CGraphMaster* graph, CGraphParameter& table) {
  if (!graph) return;
  for (int i = 0; i < table.GetCount(); ++i) {
    CGraphParamEntry* e = table.GetEntry(i);
    CGraphNode* node = e ? graph->FindNode(e->bound_node_id) : nullptr;
    if (node) node->GetPublishedParam(e->param_index, e);
  }
}

void CGraphVEVevParams::SerializeExtra(CRecord& ar, int) { m_Params.SerializeBound(ar); }

void CGraphVEVevParams::OnGraphLoaded() { OfferPublishedEntries(m_pGraph, m_Params); }

int CGraphVEVevParams::Process(CQuickBitmap* in) {
  if (!in) {
    m_sStatus = "Serious Error";
    return 0;
  }
  if (!in->IsValid()) {
    m_sStatus = "No Valid Input";
    return 0;
  }
  CopyImage(m_Output, *in);
  return 1;
}

int CGraphVEVevParams::OnParamChanged(int index, int value) {
  if (m_pGraph) m_pGraph->PressParamButton(m_Params, index, value, nullptr);
  return 1;
}

void CGraphVEVevParams::UpdateParams(int index) {
  if (m_pGraph) m_pGraph->ApplyPublishedParam(m_Params, index);
}

void CGraphVEVevParams::Draw(GraphPainter& dc, int ox, int oy, int selected_id, float z) {
  const bool sel = selected_id == m_nId;
  const Colorref body = sel ? LightenColor(m_crBody) : m_crBody;
  DrawBody(dc, ox, oy, body, sel ? LightenColor(m_crCaption) : m_crCaption, z);
  DrawModuleIcon(dc, ox, oy - 7, body, z);
  if (sel) DrawSelectionFrame(dc, ox, oy, 0xFFFFFF, z);
  const Rect r = GetCanvasRect(ox, oy, z);
  const int line_y = r.bottom - static_cast<int>(16 * z);
  dc.Line({r.left, line_y}, {r.right - 1, line_y}, SolidPen(0x202020, 2.5 * z));
  dc.Text({r.left + static_cast<int>(3 * z), line_y, r.right - static_cast<int>(3 * z), r.bottom}, "PARAMS",
          m_crCaption, Font{static_cast<int>(12 * z), false},
          kTextCenter | kTextVCenter | kTextSingleLine | kTextEndEllipsis);
  DrawPins(dc, ox, oy, z);
  DrawStatusBadge(dc, ox, oy, z);
}

}  // namespace wyl::engine
