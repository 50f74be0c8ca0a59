// The Virtual Effect node.
#include "engine/nodes/virtual_effect_node.h"

#include <algorithm>

#include "engine/core/effect_file.h"
#include "engine/core/record.h"
#include "engine/core/user_data.h"
#include "engine/nodes/host_request.h"
#include "engine/nodes/node_types.h"
#include "engine/nodes/params_group_node.h"

namespace wyl::engine {

static const NodeParamDecl kVirtualParams[] = {
    {"Load Virtual Effect (.vevev)", 0, 0, 1, kKindButton, 0},
};

const NodeTypeInfo kVirtualEffectType = {
    .type_id = kTypeVirtualEffect,
    .class_name = "CGraphVirtualDevice",
    .display_name = "Virtual Effect",
    .keyword = "virtual",
    .search_words = "vevev",
    .description = "Load and encapsulate Virtual Effect file (*.vevev) as a single object. A Virtual Effect is a "
                   "previously Exported Full Vortrel project, that will then behave as any other single object.",
    .category = 1,
    .inputs = 1,
    .outputs = 1,
    .flags = 0,
    .width = 100,
    .height = 100,
    .params = kVirtualParams,
    .create = &MakeNode<CGraphVirtualDevice>,
};

namespace {
// How deep the record being read nests Virtual Effect nodes on this thread.
thread_local int t_nesting = 0;
struct NestingGuard {
  NestingGuard() {
    if (++t_nesting > CGraphVirtualDevice::kMaxNesting) {
      --t_nesting;
      CRecord::Fail("virtual effects nested too deep");
    }
  }
  ~NestingGuard() { --t_nesting; }
};
}  // namespace

CGraphVirtualDevice::CGraphVirtualDevice(const NodeTypeInfo& info)
    : CGraphNode(info), m_pInner(std::make_unique<CGraphMaster>()) {}

CGraphVirtualDevice::~CGraphVirtualDevice() = default;

bool CGraphVirtualDevice::LoadEffectFile(const std::filesystem::path& path, bool* not_effect) {
  if (not_effect) *not_effect = false;
  std::optional<Archive> ar = Archive::OpenForLoading(path);
  if (!ar) return false;
  auto inner = std::make_unique<CGraphMaster>();
  CGraphParameter table;
  CVFBoxHeader header;
  try {
    NestingGuard guard;
    CRecord rec(*ar);
    if (SerializeVEVev(rec, inner.get(), &table, &header, 0) != EffectFileResult::kOk) {
      if (not_effect) *not_effect = true;
      return false;
    }
  } catch (const ArchiveError&) {
    return false;  // a damaged file changes nothing
  }
  m_pInner = std::move(inner);
  m_Params.CopyFrom(table);
  m_sName = header.Name;
  m_sDescription = header.Description;
  m_crBody = header.NodeColor;
  m_crCaption = header.TextColor;
  m_nWidth = std::clamp(header.NodeWidth, 50, 150);
  m_nHeight = std::clamp(header.NodeHeight, 50, 150);
  if (header.Preview.IsValid()) m_Icon.CopyFrom(header.Preview);
  m_sScrambledText = header.ScrambledText;
  m_pInner->ResetMainImageParams();
  return true;
}

bool CGraphVirtualDevice::ChooseEffectFile() {
  const std::string folder = CUserData("Vortrel").GetFolder("VEVEV").string();
  std::string chosen;
  if (!HostOpenFileDialog("Load VEvev file", "Vortrel Virtual Device|*.vevev||", "*.vevev", folder, &chosen))
    return false;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(chosen, ec)) return false;  // the file must exist
  bool not_effect = false;
  if (LoadEffectFile(chosen, &not_effect)) return true;
  HostMessageBox(not_effect ? "Error\nThis is not Virtual Device compatible file."
                            : "Error\nThe effect file is damaged and was not loaded.",
                 kHostMbOk);
  return false;
}

void CGraphVirtualDevice::SerializeExtra(CRecord& ar, int no_images) {
  if (ar.IsStoring()) {
    ar.WriteString(ScrambleText(m_sScrambledText));
    m_Params.SerializeBound(ar);
    m_pInner->SerializeGraph(ar, no_images);
    return;
  }
  NestingGuard guard;
  m_sScrambledText = ScrambleText(ar.ReadString());
  m_Params.SerializeBound(ar);
  m_pInner->SerializeGraph(ar, no_images);
}

// The entries name nodes of the inner graph, so they are offered there.
void CGraphVirtualDevice::OnGraphLoaded() { OfferPublishedEntries(m_pInner.get(), m_Params); }

void CGraphVirtualDevice::AbortProcessing() { m_pInner->RequestStop(); }

int CGraphVirtualDevice::Process(CQuickBitmap* in) {
  if (!in) {
    m_sStatus = "Serious Error";
    return 0;
  }
  if (!in->IsValid()) {
    m_sStatus = "No Valid Input";
    return 0;
  }
  CopyImage(m_Output, *in);
  CGraphMaster& g = *m_pInner;
  if (g.GetNodeCount() == 0) return 0;
  g.SetInputImage(in->GetData(), in->GetWidth(), in->GetHeight(), false);
  const bool final_run = in->GetWidth() == m_nTargetW && in->GetHeight() == m_nTargetH;
  g.SetFinalRun(final_run ? 1 : 0);
  if (final_run)
    g.PrepareFullRun();
  else
    g.PrepareQuickRun();
  CGraphNode* main = g.FindNode(g.GetMainImageId());
  if (main && !main->GetOutputImage().IsValid()) return 0;
  g.ShowPlaceholder(0x646464, 0x828282);
  const bool stop = g.IsStopRequested();
  g.ClearStop();
  if (stop) return 0;
  g.Run();
  m_nInnerErrors = g.CountErrors();
  if (m_nInnerErrors > 0) m_nErrorStatus = kErrorInput;
  if (g.IsStopRequested()) {
    m_sStatus = "Aborted";
    m_nErrorStatus = kErrorAborted;
    return 0;
  }
  if (CGraphNode* out = g.FindNode(g.GetOutputId())) CopyImage(m_Output, out->GetOutputImage());
  return m_Output.IsValid() ? 1 : 0;
}

int CGraphVirtualDevice::OnParamChanged(int index, int value) {
  // While nothing is loaded the button chooses the effect file.
  if (m_pInner->GetNodeCount() == 2) {
    if (index == 0) ChooseEffectFile();
    return 1;
  }
  m_pInner->PressParamButton(m_Params, index, value, nullptr);
  return 1;
}

void CGraphVirtualDevice::UpdateParams(int index) { m_pInner->ApplyPublishedParam(m_Params, index); }

int CGraphVirtualDevice::SetRenderContext(int width, int height, int main_width, int main_height, double x0,
                                          double y0, double sx, double sy, double zoom) {
  if (width == 0 || height == 0 || main_width == 0 || main_height == 0) return 0;
  m_nTargetW = width;
  m_nTargetH = height;
  m_dX0 = x0;
  m_dY0 = y0;
  m_dSx = sx;
  m_dSy = sy;
  m_dZoom = zoom;
  for (int i = 0; i < m_pInner->GetNodeCount(); ++i) {
    CGraphNode* n = m_pInner->GetNodeAt(i);
    n->SetRenderContext(width, height, main_width, main_height, x0, y0, sx, sy, zoom);
    if (n->IsSlow() && !n->m_bBypass) SetSlow(1);
  }
  return 1;
}

}  // namespace wyl::engine
