// Control bindings and published parameters: which parameter a control may
// bind, syncing controls and their targets both ways, link groups, pushing
// published entries into their nodes and pressing published buttons.
#include "engine/core/graph_master.h"

namespace wyl::engine {

namespace {

bool BindableKind(int kind, bool is_switch) {
  if (is_switch) return kind == 1 || kind == 6 || kind == 18;
  return kind == 0 || kind == 4 || kind == 11 || kind == 13 || kind == 14 || kind == 16;
}

}  // namespace

int CGraphMaster::IsParamBound(int node_id, int control_id, int index) {
  for (auto& n : m_Nodes) {
    if (!n->IsControl() || n->GetId() == control_id) continue;
    if (GetUpstreamId(n.get(), 1) == node_id && static_cast<int>(n->GetParam(0)) == index) return 1;
  }
  return 0;
}

int CGraphMaster::FindBindableParam(int node_id, int control_id, bool is_switch) {
  CGraphNode* node = FindNode(node_id);
  if (!node) return -1;
  for (int i = 0; i < node->GetParamCount(); ++i)
    if (BindableKind(node->GetParamKind(i), is_switch) && !IsParamBound(node_id, control_id, i)) return i;
  return -1;
}

void CGraphMaster::SyncLinkedControls(CGraphNode* moved, int link_value, double position) {
  for (auto& k : m_Nodes) {
    CGraphNode* c = k.get();
    if (!c->IsControl() || c == moved) continue;
    const int lp = c->GetLinkParamIndex();
    const int pp = c->GetPositionParamIndex();
    if (lp < 0 || pp <= 0 || static_cast<int>(c->GetParam(lp)) != link_value) continue;
    c->SetParam01(pp, position);
    c->SetControlPos(position);
    if (CGraphNode* target = FindSource(c->m_nSource1)) {
      const int b = static_cast<int>(c->GetParam(0));
      target->SetParam01(b, c->GetControlPos());
      target->UpdateParams(b);
    }
  }
}

int CGraphMaster::SyncControl(int node_id) {
  CGraphNode* n = FindNode(node_id);
  if (!n) return 0;
  auto move_group = [&](CGraphNode* control) {
    const int lp = control->GetLinkParamIndex();
    if (lp >= 0) {
      const int v = static_cast<int>(control->GetParam(lp));
      if (v > 0) SyncLinkedControls(control, v, control->GetControlPos());
    }
  };
  if (n->IsControl()) {
    CGraphNode* target = n->m_nSource1 ? FindSource(n->m_nSource1) : nullptr;
    if (!target) return 0;
    const int b = static_cast<int>(n->GetParam(0));
    target->SetParam01(b, n->GetControlPos());
    target->UpdateParams(b);
    move_group(n);
    return 1;
  }
  int synced = 0;
  for (auto& k : m_Nodes) {
    CGraphNode* c = k.get();
    if (!c->IsControl() || GetUpstreamId(c, 1) != n->GetId()) continue;
    const int i = static_cast<int>(c->GetParam(0));
    const double f = n->GetParam01(i);
    c->SetControlPos(f);
    const int p = c->GetPositionParamIndex();
    if (p > 0) {
      double lo = 0, hi = 100;
      if (i >= 0 && i < n->GetParamCount()) n->Params().GetRange(i, lo, hi);
      c->Params().SetStepped(p, n->Params().IsStepped(i));
      c->SetParamRange(p, lo, hi);
      c->SetParam01(p, f);
    }
    move_group(c);
    synced = 1;
  }
  return synced;
}

void CGraphMaster::OnNodeParamChanged(CGraphNode* node, int index) {
  if (!node) return;
  const int pos = node->GetPositionParamIndex();
  if (node->IsControl() && pos > 0 && index == pos) node->SetControlPos(node->GetParam01(pos));
  node->FireButtons();
  node->UpdateParams(index);
  CGraphNode* sync = node;
  if (node->IsControl() && index == 0) {
    sync = node->m_nSource1 ? FindSource(node->m_nSource1) : nullptr;
    if (!sync) return;
  }
  SyncControl(sync->GetId());
}

void CGraphMaster::ApplyPublishedParam(CGraphParameter& table, int index) {
  const CGraphParamEntry* e = table.GetEntry(index);
  if (!e || e->bound_node_id == 0) return;
  CGraphNode* node = FindNode(e->bound_node_id);
  if (!node) return;
  const int p = e->param_index;
  node->SetParam(p, e->value);
  if (IsTextKind(e->kind)) node->Params().SetLabel(p, e->label);
  if (e->kind == 13 || e->kind == 14 || e->kind == 15 || e->kind == 20 || e->kind == 21)
    node->Params().SetAux(p, e->aux);
  OnNodeParamChanged(node, p);
}

int CGraphMaster::PressParamButton(CGraphParameter& table, int index, int value, HostWindow host) {
  const CGraphParamEntry* e = table.GetEntry(index);
  if (!e || e->bound_node_id == 0) return 0;
  CGraphNode* node = FindNode(e->bound_node_id);
  if (!node) return 0;
  const int p = e->param_index;
  if (e->kind != kKindButton || node->GetParamKind(p) != kKindButton) return 0;
  if (node->GetTypeId() == kTypeMask && p == 0 && host)
    node->BeginHostEdit(0, value, host);
  else
    node->OnParamChanged(p, value);
  if (CGraphParamEntry* np = node->GetParamEntry(p)) np->value = 0;
  return 0;
}

void CGraphMaster::MarkPublished(CGraphParameter& table) {
  for (auto& n : m_Nodes) {
    n->m_bMarked = 0;
    n->ClearParamMarks();
  }
  for (int i = 0; i < table.GetCount(); ++i) {
    const CGraphParamEntry* e = table.GetEntry(i);
    if (!e) continue;
    CGraphNode* node = FindNode(e->bound_node_id);
    if (!node || node->GetTypeId() == kTypeParamsGroup) continue;
    node->m_bMarked = 1;
    node->MarkParamChanged(e->param_index);
  }
}

void CGraphMaster::RefreshPublishedMarks() {
  for (auto& n : m_Nodes)
    if (n->GetTypeId() == kTypeParamsGroup) {
      MarkPublished(n->Params());
      return;
    }
  for (auto& n : m_Nodes) n->ClearParamMarks();
}

}  // namespace wyl::engine
