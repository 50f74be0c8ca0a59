#include "panes/windows/right_pane_360.h"

#include <algorithm>

#include "document/wyl_doc.h"
#include "panes/painter_pane_values.h"
#include "panes/windows/right_pane_dlg.h"
#include "panes/windows/right_panel_apply.h"
#include "platform/gui/controls.h"
#include "platform/gui/message_box.h"
#include "ui/black_button.h"

namespace wyl {

namespace {
constexpr int kSteps[4][2] = {{CRightPane360::kToCubic, 1},
                              {CRightPane360::kPaint, 2},
                              {CRightPane360::kToEquirect, 3},
                              {CRightPane360::kSave, 4}};
constexpr int kSizes[3] = {CRightPane360::kSize2K, CRightPane360::kSize4K, CRightPane360::kSize8K};
}  // namespace

DialogTemplate CRightPane360::Template() {
  using K = ControlKind;
  DialogTemplate t;
  t.id = kTemplateId;
  t.size = {159, 250};
  t.style = ws::kChild;
  const uint32_t edit = ws::kClientEdge | ws::kNumber;
  t.controls = {
      {K::StaticText, 1034, {0, 2, 159, 12}, "Paint 360 Equirectangular Image"},
      {K::PushButton, kToCubic, {6, 18, 153, 32}, "Equirectangular to Cubic"},
      {K::RadioButton, kSize2K, {20, 36, 60, 46}, "2K"},
      {K::RadioButton, kSize4K, {64, 36, 104, 46}, "4K"},
      {K::RadioButton, kSize8K, {108, 36, 148, 46}, "8K"},
      {K::PushButton, kPaint, {6, 54, 153, 68}, "Paint"},
      {K::PushButton, kToEquirect, {6, 76, 153, 90}, "Cubic to Equirectangular"},
      {K::StaticText, -1, {20, 96, 66, 105}, "Dimensions:"},
      {K::StaticText, -1, {68, 96, 90, 105}, "Width"},
      {K::Edit, kWidth, {92, 94, 140, 106}, "", edit},
      {K::CheckBox, kSeams, {20, 110, 150, 120}, "Duplicate Edge Seams"},
      {K::PushButton, kResetStep3, {20, 124, 140, 135}, "Reset Step 3"},
      {K::PushButton, kSave, {6, 142, 153, 156}, "Save 360 Panorama"},
      {K::StaticText, 1041, {0, 166, 159, 176}, "Preview"},
      {K::PushButton, kFit, {6, 182, 40, 194}, "Fit"},
      {K::PushButton, kZoom, {44, 182, 78, 194}, "Zoom"},
      {K::PushButton, kActual, {82, 182, 116, 194}, "100%"},
      {K::PushButton, kViewer, {120, 182, 153, 194}, "360"},
  };
  return t;
}

CRightPane360::CRightPane360(Window* parent) : CBlackDlg(Template(), parent) {
  Attach(1034, m_head[0]);
  Attach(1041, m_head[1]);
}

bool CRightPane360::OnInitDialog() {
  m_bCreated = true;
  CBlackDlg::OnInitDialog();
  for (const auto& s : kSteps)
    if (auto* b = dynamic_cast<ui::CBlackButton*>(GetControl(s[0]))) b->SetStepNumber(s[1]);
  for (int id : {kFit, kZoom, kActual, kViewer}) SetButtonRaised(id, true);
  DataOut();
  EnableSteps();
  return true;
}

void CRightPane360::DataIn() {
  if (!IsCreated()) return;
  bool ok = false;
  const int w = ParseLeadingInt(GetControlText(kWidth), &ok);
  if (ok) m_values.width = w;
  if (auto* b = dynamic_cast<ui::CBlackButton*>(GetControl(kSeams))) m_values.duplicateSeams = b->GetCheck() ? 1 : 0;
  for (int i = 0; i < 3; ++i)
    if (auto* b = dynamic_cast<ui::CBlackButton*>(GetControl(kSizes[i])); b && b->GetCheck()) m_values.faceChoice = i;
}

void CRightPane360::DataOut() {
  if (!IsCreated()) return;
  SetControlText(kWidth, std::to_string(m_values.width));
  if (auto* b = dynamic_cast<ui::CBlackButton*>(GetControl(kSeams))) b->SetCheck(m_values.duplicateSeams);
  for (int i = 0; i < 3; ++i)
    if (auto* b = dynamic_cast<ui::CBlackButton*>(GetControl(kSizes[i]))) b->SetCheck(i == m_values.faceChoice ? 1 : 0);
}

void CRightPane360::ReloadValues() {
  if (!m_bCreated || !IsCreated()) return;
  DataIn();
  DataOut();
}

void CRightPane360::EnableSteps() {
  m_controls = m_pDoc ? PanoramaEnabled(ReadPanoramaState(*m_pDoc)) : PanoramaControls{};
  if (!m_bCreated || !IsCreated()) return;
  const PanoramaControls& c = m_controls;
  for (int id : {kFit, kZoom, kActual}) EnablePaneControl(*this, id, c.zoom);
  EnablePaneControl(*this, kViewer, c.viewer);
  for (int id : {kToCubic, kSize2K, kSize4K, kSize8K}) EnablePaneControl(*this, id, c.toCubic);
  EnablePaneControl(*this, kPaint, c.paint);
  for (int id : {kToEquirect, kWidth, kSeams}) EnablePaneControl(*this, id, c.toEquirect);
  for (int id : {kResetStep3, kSave}) EnablePaneControl(*this, id, c.finish);
  Update360Button();
}

void CRightPane360::Update360Button() {
  if (auto* b = dynamic_cast<ui::CBlackButton*>(GetControl(kViewer))) b->SetHighlighted(m_bViewerShown);
}

void CRightPane360::CloseViewer() {
  if (m_pDoc) m_pDoc->ClosePanoramaWindow();
  m_bViewerShown = false;
}

void CRightPane360::OnPaneActivated() {
  if (!m_bCreated || !IsCreated() || m_bActive) return;
  m_bActive = true;
  EnableSteps();
  if (m_controls.zoom && m_pDoc) {
    m_pDoc->EnterPanoramaPreview();
    DataOut();
  }
}

void CRightPane360::OnPaneDeactivated() {
  if (!m_bCreated || !m_bActive) return;
  if (m_pDoc) m_pDoc->LeavePanoramaPreview();
  m_bActive = false;
}

void CRightPane360::OnRunStateChanged(int running) {
  (void)running;
  if (!m_bCreated || !IsCreated() || !m_bActive) return;
  EnableSteps();
  if (!m_controls.zoom && m_pDoc) m_pDoc->LeavePanoramaPreview();
}

bool CRightPane360::OnCommand(int id, int code, Window* sender) {
  const bool button = code == BN_CLICKED;
  const bool ours = id == kToCubic || id == kPaint || id == kToEquirect || id == kResetStep3 || id == kSave ||
                    id == kFit || id == kZoom || id == kActual || id == kViewer;
  if (!button || !ours) return CBlackDlg::OnCommand(id, code, sender);
  EnableSteps();
  // Every step works on the document's images: refused while a painting runs.
  if (!m_pDoc || !m_controls.zoom) return true;
  switch (id) {
    case kToCubic:
      if (!m_controls.toCubic) break;
      DataIn();
      m_pDoc->ConvertEquirectToCubic(m_values.faceChoice);
      break;
    case kPaint:
      if (!m_controls.paint) break;
      CloseViewer();
      if (m_pPainter) m_pPainter->Start();
      break;
    case kToEquirect:
      if (!m_controls.toEquirect) break;
      DataIn();
      m_values.ClampWidth();
      if (m_pDoc->ConvertCubicToEquirect(m_values.width, m_values.duplicateSeams != 0)) m_bViewerShown = true;
      break;
    case kResetStep3:
      if (!m_controls.finish) break;
      m_pDoc->Panes().Panorama().Free();
      CloseViewer();
      m_pDoc->UpdatePanoramaPreview();
      break;
    case kSave:
      if (!m_controls.finish) break;
      if (std::string error; !SavePanoramaResult(*m_pDoc, &error) && !error.empty())
        MessageBox(this, error, {}, MB_OK);
      break;
    case kFit:
    case kZoom:
    case kActual:
      m_pDoc->Panes().SetPreviewZoom(id == kFit ? 0 : id == kZoom ? 1 : 2);
      CloseViewer();
      m_pDoc->UpdatePanoramaPreview();
      break;
    case kViewer:
      if (!m_controls.viewer) break;
      if (m_bViewerShown) {
        CloseViewer();
      } else {
        m_pDoc->ShowPanoramaView();
        m_bViewerShown = true;
      }
      break;
    default:
      break;
  }
  EnableSteps();
  return true;
}

bool CRightPane360::PreTranslateMessage(const InputMessage& m) {
  if (IsPaneDialogKey(m)) return true;
  return CBlackDlg::PreTranslateMessage(m);
}

}  // namespace wyl
