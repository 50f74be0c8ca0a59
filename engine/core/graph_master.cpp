// The graph container: life, the node factory, ids, lookups, wiring, groups,
// and the images handed in and read out.
#include "engine/core/graph_master.h"

#include <algorithm>
#include <chrono>

#include "engine/core/graph_pin.h"
#include "engine/core/image_record.h"
#include "engine/core/user_data.h"
#include "platform/core/safe_assert.h"
#include "platform/core/text.h"

namespace wyl::engine {

CGraphMaster::CGraphMaster() {
  WYL_SAFE_ASSERT(CNodeTypeTable::Find(kTypeMainImage) != nullptr);
  Reset();
}

CGraphMaster::~CGraphMaster() {
  // The worker must end before the nodes it works on go.
  AbortNodes();
  RequestStop();
  Join();
  m_Nodes.clear();
  m_Groups.clear();
}

void CGraphMaster::Reset() {
  m_nDpi = 300;
  m_nDpiCopy = 0;
  m_nDpiFormat = 0;
  m_nNextId = 0;
  m_nMainId = AddNode(kTypeMainImage, 15, 15, nullptr);
  m_nOutputId = AddNode(kTypeOutput, 300, 200, nullptr);
  m_nSelectedId = m_nMainId;
  Connect(m_nMainId, m_nOutputId, 1);
  m_nSelectedId = 0;
  m_rcMultiSelection = Rect();
  m_rcOpenGroupFrame = Rect();
  m_nBadgeCount = 0;
  m_bDecorations = 1;
  m_bBright = 0;
  m_pNotify.reset();
  m_bFinalRun = 0;
  m_nOpenGroup = 0;
  m_nSelectedGroup = 0;
  m_bTestMode = 0;
  m_bOutputProduced = false;
  m_MessageBox.Hide();
  m_IconSheet.Free();
  if (LoadPictureFile(ModulesFolder() / "library.png", m_IconSheet)) m_IconSheet.SetAlpha(255);
}

void CGraphMaster::Clear() {
  Abort();
  ClearUndo();
  m_Nodes.clear();
  m_Groups.clear();
  Reset();
  m_nSelectedId = m_nMainId;
}

// --- the node factory ------------------------------------------------------------

CGraphNode* CGraphMaster::CreateNode(int type_id, bool initialize) {
  const NodeTypeInfo* info = CNodeTypeTable::Find(type_id);
  CGraphNode* node = nullptr;
  bool from_table = false;
  if (info && info->create) {
    try {
      node = info->create(*info);
      from_table = node != nullptr;
    } catch (const std::bad_alloc&) {
      node = nullptr;
    }
  }
  if (!node) {
    node = new CGraphPin(kBridgePinType);
    type_id = kTypeBridgePin;
  }
  node->SetMaster(this);
  node->SetId(++m_nNextId);
  node->SetTypeId(type_id);
  if (initialize && from_table) node->Initialize();
  return node;
}

int CGraphMaster::AddNode(int type_id, int x, int y, HostWindow host) {
  std::unique_ptr<CGraphNode> node(CreateNode(type_id, true));
  if (!node) return 0;
  node->SetEditorWnd(host);
  if (x < 10) x = 10;
  if (x + node->m_nWidth > 2990) x = 2990 - node->m_nWidth;
  if (y < 10) y = 10;
  if (y + node->m_nHeight > 1990) y = 1990 - node->m_nHeight;
  node->m_nX = x;
  node->m_nY = y;
  const int id = node->GetId();
  CGraphNode* raw = node.get();
  m_Nodes.push_back(std::move(node));
  m_nSelectedId = id;
  if (m_nOpenGroup) {
    raw->m_nGroupId = m_nOpenGroup;
  } else {
    const Point c = raw->GetCenter();
    const int g = GroupAt(c);
    CGraphGroup* group = g ? FindGroup(g) : nullptr;
    if (group && !group->m_bMinimized && !group->m_bEnclosed)
      m_MessageBox.Show("Add object to the Group?", "Yes", "No", x + 5, y + 20, id, group->GetId(), 1);
  }
  return id;
}

int CGraphMaster::GroupAt(Point p) const {
  if (m_nOpenGroup) return 0;
  if (CGraphGroup* sel = FindGroup(m_nSelectedGroup)) {
    if (sel->m_rcTitle.PtInRect(p) || sel->m_rcFrame.PtInRect(p)) return sel->GetId();
  }
  for (const auto& g : m_Groups)
    if (g->m_rcTitle.PtInRect(p) || g->m_rcFrame.PtInRect(p)) return g->GetId();
  return 0;
}

CGraphNode* CGraphMaster::FindNode(int id) const {
  if (id == 0) return nullptr;
  for (const auto& n : m_Nodes)
    if (n && n->GetId() == id) return n.get();
  return nullptr;
}

CGraphNode* CGraphMaster::FindSource(int id) {
  CGraphNode* n = FindNode(id);
  // Bound the walk so that a ring of pins cannot hang the lookup.
  for (int steps = 0; n && (n->IsBridgePin() || n->IsPassThrough()); ++steps) {
    if (steps > GetNodeCount()) return nullptr;
    CGraphNode* behind = FindNode(n->m_nSource1);
    if (!behind) return nullptr;
    if (n->IsBridgePin()) {
      n->GetOutputImage().SetTag1(behind->GetOutputImage().GetTag1());
      n->GetOutputImage().SetTag2(behind->GetOutputImage().GetTag2());
    }
    n = behind;
  }
  return n;
}

int CGraphMaster::GetUpstreamId(CGraphNode* node, int pin) {
  if (!node) return 0;
  const int src = node->GetSourceId(pin);
  if (src == 0) return 0;
  CGraphNode* s = FindSource(src);
  return s ? s->GetId() : 0;
}

int CGraphMaster::FindConsumer(int id, int n, int& out_pin) const {
  int count = 0;
  for (const auto& node : m_Nodes) {
    if (!node) continue;
    int pin = 0;
    if (node->GetNumInputs() >= 1 && node->GetSourceId(1) == id && !node->IsControl())
      pin = 1;
    else if (node->GetNumInputs() == 2 && node->GetSourceId(2) == id)
      pin = 2;
    if (!pin) continue;
    if (count == n) {
      out_pin = pin;
      return node->GetId();
    }
    ++count;
  }
  out_pin = 0;
  return 0;
}

CGraphNode* CGraphMaster::ResolveControlTarget(CGraphNode* node) {
  if (node && (node->IsBridgePin() || node->IsPassThrough())) {
    int pin = 0;
    const int c = FindConsumer(node->GetId(), 0, pin);
    if (CGraphNode* consumer = FindNode(c)) return consumer;
  }
  return node;
}

void CGraphMaster::Connect(int source_id, int target_id, int pin) {
  CGraphNode* src = FindNode(source_id);
  CGraphNode* dst = FindNode(target_id);
  if (m_nOpenGroup) {
    if ((src && src->m_nGroupId != m_nOpenGroup) || (dst && dst->m_nGroupId != m_nOpenGroup)) return;
  }
  if (!src || !dst || src == dst || src->GetNumOutputs() < 1) return;
  dst->ReplaceSource(source_id, pin);
  CGraphNode* control = ResolveControlTarget(dst);
  if (!control || !control->IsControl()) return;

  // Binding a control to the node it now controls.
  CGraphNode* controlled = FindSource(source_id);
  if (!controlled) {
    control->SetParamEntry(0, "<no link>", 0, 0, 0, kKindSelector);
    return;
  }
  auto unlink = [&] {
    if (control == dst)
      dst->ReplaceSource(0, pin);
    else
      control->ReplaceSource(0, 1);
  };
  if (controlled->GetParamCount() == 0) {
    unlink();
    m_MessageBox.Show("Object has no parameters", "Ok", "", controlled->m_nX + 20, controlled->m_nY + 20, 0, 0, 3);
    return;
  }
  const int pos = control->GetPositionParamIndex();
  const bool is_switch = pos > 0 && control->GetParamKind(pos) == kKindOnOff;
  const int index = FindBindableParam(controlled->GetId(), control->GetId(), is_switch);
  if (index < 0) {
    unlink();
    m_MessageBox.Show("No Suitable Bind found.\nConnect anyway?", "Yes", "No", control->m_nX + 20,
                      control->m_nY + 20, control->GetId(), controlled->GetId(), 4);
    return;
  }
  control->SetParamEntry(0, controlled->GetParamLayoutString(), index, 0,
                         std::max(0, controlled->GetParamCount() - 1), kKindSelector);
  // The control takes over the bound parameter from the node behind any pins.
  SyncControl(controlled->GetId());
}

bool CGraphMaster::DeleteNode(int id) {
  if (id == m_nMainId || id == m_nOutputId) return false;
  auto it = std::find_if(m_Nodes.begin(), m_Nodes.end(), [&](const auto& n) { return n && n->GetId() == id; });
  if (it == m_Nodes.end()) return false;
  m_Nodes.erase(it);
  for (auto& n : m_Nodes) {
    if (n->m_nSource1 == id) n->m_nSource1 = 0;
    if (n->m_nSource2 == id) n->m_nSource2 = 0;
  }
  if (m_nSelectedId == id) m_nSelectedId = 0;
  return true;
}

int CGraphMaster::CountErrors() const {
  int n = 0;
  for (const auto& node : m_Nodes)
    if (node && node->GetErrorStatus() != 0) ++n;
  return n;
}

// --- groups ------------------------------------------------------------------------------

CGraphGroup* CGraphMaster::FindGroup(int id) const {
  if (id >= 1000001 && id <= 1499999) id -= 1000000;
  for (const auto& g : m_Groups)
    if (g->GetId() == id) return g.get();
  return nullptr;
}

int CGraphMaster::HasGroup(int id) const {
  for (const auto& g : m_Groups)
    if (g->GetId() == id) return 1;
  return 0;
}

CGraphGroup* CGraphMaster::AddGroup(int id) {
  auto g = std::make_unique<CGraphGroup>();
  g->SetId(id);
  g->SetName("Group " + std::to_string(id));
  m_Groups.push_back(std::move(g));
  return m_Groups.back().get();
}

void CGraphMaster::SetGroupBypass(int group_id, int value) {
  for (auto& n : m_Nodes)
    if (n->m_nGroupId == group_id && !n->IsControl() && n->GetId() > 2) n->m_bBypass = value;
}

void CGraphMaster::RepairGroups() {
  for (auto& n : m_Nodes)
    if (n->m_nGroupId != 0 && !HasGroup(n->m_nGroupId)) AddGroup(n->m_nGroupId);
}

void CGraphMaster::RemoveEmptyGroup() {
  for (size_t i = 0; i < m_Groups.size(); ++i) {
    const int id = m_Groups[i]->GetId();
    const bool used =
        std::any_of(m_Nodes.begin(), m_Nodes.end(), [&](const auto& n) { return n->m_nGroupId == id; });
    if (used) continue;
    if (m_nOpenGroup == id) m_nOpenGroup = 0;
    if (m_nSelectedGroup == id) m_nSelectedGroup = 0;
    m_Groups.erase(m_Groups.begin() + static_cast<ptrdiff_t>(i));
    return;
  }
}

void CGraphMaster::RemoveDuplicateGroup() {
  for (size_t i = 0; i < m_Groups.size(); ++i)
    for (size_t j = i + 1; j < m_Groups.size(); ++j)
      if (m_Groups[j]->GetId() == m_Groups[i]->GetId()) {
        if (m_nSelectedGroup == m_Groups[j]->GetId()) m_nSelectedGroup = 0;
        m_Groups.erase(m_Groups.begin() + static_cast<ptrdiff_t>(j));
        return;
      }
}

// --- images in and out ----------------------------------------------------------------------

void CGraphMaster::SetInputImage(const uint8_t* pixels, int width, int height, bool thumbnail) {
  CGraphNode* main = FindNode(m_nMainId);
  if (!main) return;
  main->SetOutputPixels(pixels, width, height);
  main->m_bHasOutput = main->GetOutputImage().IsValid() ? 1 : 0;
  main->m_bNeedsProcessing = 0;
  main->SetErrorStatus(0);
  if (thumbnail) MakeThumbnail(main->GetIconImage(), pixels, width, height, 50);
}

uint8_t* CGraphMaster::GetOutputImage(int& width, int& height) {
  width = height = 0;
  CGraphNode* out = FindNode(m_nOutputId);
  if (!out) return nullptr;
  uint8_t* px = out->GetOutputData(width, height);
  if (px && width > 0 && height > 0) MakeThumbnail(out->GetIconImage(), px, width, height, 50);
  return px;
}

void CGraphMaster::ReplaceInput(int n, const std::string& path) {
  int count = 0;
  for (auto& node : m_Nodes) {
    if (node->GetTypeId() != kTypeImage) continue;
    if (count++ == n) {
      node->SetParamEntry(1, path, 0, 0, 0, kKindFile);
      node->GetOutputImage().Free();
      node->m_bHasOutput = 0;
      return;
    }
  }
}

void CGraphMaster::GetInputFiles(std::vector<std::string>& list) {
  for (auto& node : m_Nodes) {
    if (node->GetTypeId() == kTypeImage) list.push_back(node->GetParamLabel(1));
    if (node->GetTypeId() == kTypeVirtualEffect)
      if (CGraphMaster* inner = node->GetInnerGraph()) inner->GetInputFiles(list);
  }
}

void CGraphMaster::RenameInputFiles(const std::vector<std::string>& old_names,
                                    const std::vector<std::string>& new_names) {
  for (auto& node : m_Nodes) {
    if (node->GetTypeId() == kTypeImage) {
      const std::string cur = ToLowerAscii(node->GetParamLabel(1));
      for (size_t i = 0; i < old_names.size() && i < new_names.size(); ++i)
        if (ToLowerAscii(old_names[i]) == cur) {
          node->Params().SetLabel(1, new_names[i]);
          break;
        }
    }
    if (node->GetTypeId() == kTypeVirtualEffect)
      if (CGraphMaster* inner = node->GetInnerGraph()) inner->RenameInputFiles(old_names, new_names);
  }
}

void CGraphMaster::SetGroupPreview(const CQuickBitmap& img) {
  if (!img.IsValid()) return;
  for (auto& node : m_Nodes)
    if (node->GetTypeId() == kTypeParamsGroup) node->GetIconImage().CopyFrom(img);
}

void CGraphMaster::ResetMainImageParams() {
  if (CGraphNode* main = FindNode(m_nMainId)) {
    main->SetParam(0, 0);
    main->SetParam(1, 100);
  }
}

}  // namespace wyl::engine
