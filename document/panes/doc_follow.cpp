// The Follow pane's three direction fields: the underpaint field, the detail
// field and a reference field computed from the input, which the pane's
// "Auto (Feature-Follow)" brush copies from. Fills, recomputes, and the brush
// flow file (".brf": underpaint record, detail record, one byte 0).
#include <cmath>

#include "document/wyl_doc.h"
#include "platform/core/archive.h"

namespace wyl {

namespace {
constexpr int32_t kFollowCells = 512;
constexpr double kPi = 3.141592653589793;
}  // namespace

void CPanePreviews::ComputeFollowField(CBrushFlowField& field) {
  field.Init(kFollowCells, 0);
  const CBrushEngineParams& adv = m_doc.m_brushEngine;
  field.m_nMode = adv.m_nTensorThreshType;
  field.m_nThreshold = adv.m_nTensorThreshold;
  field.m_nAngleOffset = adv.m_nInitialBrushOrientDegrees;
  field.m_fDefaultAngle = static_cast<float>(adv.m_nThreshAngleDegrees / 180.0 * kPi);
  field.m_pSwirl = m_doc.StrokeFx().SwirlMapsValid() ? &m_doc.StrokeFx().SwirlField() : nullptr;
  if (!m_doc.m_imgInput.HasImage() || m_doc.m_imgInput.m_nBits != 24) return;
  const int32_t w = static_cast<int32_t>(m_doc.m_imgInput.m_nWidth), h = static_cast<int32_t>(m_doc.m_imgInput.m_nHeight);
  std::vector<uint8_t> grey(static_cast<size_t>(w) * h);
  const uint32_t rowBytes = m_doc.m_imgInput.GetRowBytes();
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* p = m_doc.m_imgInput.GetPixels() + static_cast<size_t>(y) * rowBytes;
    for (int32_t x = 0; x < w; ++x)
      grey[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>((p[3 * x] + p[3 * x + 1] + p[3 * x + 2]) / 3);
  }
  CBrushFlowField computed;
  computed.m_nMode = field.m_nMode;
  computed.m_nThreshold = field.m_nThreshold;
  computed.m_nAngleOffset = field.m_nAngleOffset;
  computed.m_fDefaultAngle = field.m_fDefaultAngle;
  computed.m_pSwirl = field.m_pSwirl;
  computed.ComputeFromImage(grey.data(), w, h, adv.m_nRegularization, kFollowCells);
  if (computed.HasAngleMap()) field.CopyFrom(&computed);
  field.FreeStrengthMap();
}

void CPanePreviews::PrepareFollowFields() {
  if (m_FollowFlowUnderpaint.HasAngleMap()) return;
  m_FollowFlowUnderpaint.Init(kFollowCells, 0);
  m_FollowFlowDetail.Init(kFollowCells, 0);
  m_FollowFlowBoth.Init(kFollowCells, 0);
  ComputeFollowField(m_FollowFlowUnderpaint);
  m_FollowFlowDetail.CopyFrom(&m_FollowFlowUnderpaint);
  m_FollowFlowBoth.CopyFrom(&m_FollowFlowUnderpaint);
  for (CBrushFlowField* f : {&m_FollowFlowUnderpaint, &m_FollowFlowDetail, &m_FollowFlowBoth}) f->FreeStrengthMap();
}

void CPanePreviews::ResetFlowFields(int which, int angle) {
  const uint8_t a = static_cast<uint8_t>(angle & 0xFF);
  if (which == 0 || which == 2) m_FollowFlowUnderpaint.Init(kFollowCells, a);
  if (which == 1 || which == 2) m_FollowFlowDetail.Init(kFollowCells, a);
  m_FollowFlowUnderpaint.FreeStrengthMap();
  m_FollowFlowDetail.FreeStrengthMap();
}

void CPanePreviews::RecomputeFollowField(int which) {
  if (which == 0 || which == 2) ComputeFollowField(m_FollowFlowUnderpaint);
  if (which == 1) ComputeFollowField(m_FollowFlowDetail);
  if (which == 2) m_FollowFlowDetail.CopyFrom(&m_FollowFlowUnderpaint);
  m_FollowFlowUnderpaint.FreeStrengthMap();
  m_FollowFlowDetail.FreeStrengthMap();
}

void CPanePreviews::RecomputeFollowFieldBoth() { ComputeFollowField(m_FollowFlowBoth); }

DocStatus CPanePreviews::LoadFollowFields(const std::filesystem::path& path) {
  std::string why;
  std::optional<Archive> ar = Archive::OpenForLoading(path, &why);
  if (!ar) return DocStatus::Refused("Brush Flow\nThe file cannot be opened.\n" + why);
  // Both records are read into copies: only a whole, sound file replaces the
  // pane's fields.
  CBrushFlowField under, detail;
  try {
    const bool ok = under.Serialize(*ar) && detail.Serialize(*ar);
    if (!ok) return DocStatus::Damaged("Brush Flow\nThe file is damaged: a field record has a wrong size.");
    ar->ReadByte();
  } catch (const ArchiveError& e) {
    return DocStatus::Damaged(std::string("Brush Flow\nThe file is damaged: ") + e.what());
  }
  for (const CBrushFlowField* f : {&under, &detail})
    if (f->HasAngleMap() && (f->GetWidth() != kFollowCells || f->GetHeight() != kFollowCells))
      return DocStatus::Damaged("Brush Flow\nThe file is damaged: a field is not 512 x 512 cells.");
  m_FollowFlowUnderpaint.CopyFrom(&under);
  m_FollowFlowDetail.CopyFrom(&detail);
  if (!under.HasAngleMap()) m_FollowFlowUnderpaint.Clear();
  if (!detail.HasAngleMap()) m_FollowFlowDetail.Clear();
  m_FollowFlowUnderpaint.FreeStrengthMap();
  m_FollowFlowDetail.FreeStrengthMap();
  return DocStatus::Ok();
}

DocStatus CPanePreviews::SaveFollowFields(const std::filesystem::path& path) {
  Archive ar = Archive::ForStoring();
  m_FollowFlowUnderpaint.Serialize(ar);
  m_FollowFlowDetail.Serialize(ar);
  ar.WriteByte(0);
  std::string why;
  if (!ar.SaveToFile(path, &why)) return DocStatus::Refused("Brush Flow\nThe file cannot be created.\n" + why);
  return DocStatus::Ok();
}

void CPanePreviews::RefreshCustomFlowWindow() {
  if (m_bFlowWindowOpen) m_doc.Host().RepaintViewWindow(kWndBrushFlow);
}

void CPanePreviews::ReloadCustomFlowWindow() {
  m_doc.Host().ReloadBrushFlow(m_bCustomBrushFollow != 0);
}

void CPanePreviews::SetCustomFlowTool(int tool) {
  if (tool == m_nCustomFlowTool) return;
  m_nCustomFlowTool = tool;
  m_doc.Host().SetBrushFlowTool(tool);
  RefreshCustomFlowWindow();
}

void CPanePreviews::OnCustomFlowChanged(bool clearRunField) {
  if (clearRunField) m_FlowDetail.Clear();
  ++m_nFlowRevision;
  RefreshCustomFlowWindow();
}

void CPanePreviews::OnTemplateChanged() {
  m_doc.m_sLastFollowTemplate.clear();
  ++m_nFlowRevision;
  m_FlowDetail.Clear();
  if (m_bFlowWindowOpen) {
    m_doc.UpdateFollowPreview();
    RefreshCustomFlowWindow();
    m_doc.Host().BroadcastToPanes(7, 1, 0);
  }
}

}  // namespace wyl
