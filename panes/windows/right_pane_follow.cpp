#include "panes/windows/right_pane_follow.h"

#include <array>
#include <filesystem>

#include "document/wyl_doc.h"
#include "panes/follow_pane_values.h"
#include "panes/windows/right_panel_apply.h"
#include "platform/gui/file_dialog.h"
#include "ui/black_button.h"
#include "ui/black_slider.h"

namespace wyl {

using namespace follow_id;

namespace {
constexpr int kHeads[6] = {1034, 1036, 1037, 1038, 1035, 1039};
}

DialogTemplate CRightPaneFollow::Template() {
  using K = ControlKind;
  DialogTemplate t;
  t.id = kTemplateId;
  t.size = {159, 352};
  t.style = ws::kChild;
  t.controls = {
      {K::CheckBox, kCustom, {6, 4, 153, 14}, "Custom Brush Follow"},
      {K::StaticText, 1034, {0, 20, 159, 30}, "Edit Brush Follow"},
      {K::RadioButton, kUnderpaint, {6, 34, 60, 44}, "Underpaint", ws::kGroup},
      {K::RadioButton, kDetail, {62, 34, 106, 44}, "Detail"},
      {K::RadioButton, kBoth, {108, 34, 153, 44}, "Both"},
      {K::StaticText, 1036, {0, 50, 159, 60}, "Brush Size"},
      {K::Slider, kBrushSize, {6, 64, 153, 76}, ""},
      {K::StaticText, 1037, {0, 82, 159, 92}, "Preview Density"},
      {K::Slider, kDensity, {6, 96, 153, 108}, ""},
      {K::StaticText, 1038, {0, 114, 159, 124}, "Brush"},
      {K::PushButton, kDirectional, {6, 128, 78, 140}, "Directional"},
      {K::PushButton, kRandom, {81, 128, 153, 140}, "Random"},
      {K::PushButton, kAuto, {6, 143, 153, 155}, "Auto (Feature-Follow)"},
      {K::StaticText, 1035, {0, 161, 159, 171}, "Tools"},
      {K::PushButton, kSet0, {6, 175, 52, 187}, "Set All to 0"},
      {K::PushButton, kSet45, {54, 175, 104, 187}, "Set All to 45"},
      {K::PushButton, kSet90, {106, 175, 153, 187}, "Set All to 90"},
      {K::PushButton, kAutomatic, {6, 190, 153, 202}, "Automatic (Feature Follow)"},
      {K::PushButton, kLoad, {6, 205, 78, 217}, "Load"},
      {K::PushButton, kSave, {81, 205, 153, 217}, "Save"},
      {K::StaticText, 1039, {0, 223, 159, 233}, "Sweep Paths"},
      {K::CheckBox, kCustomSweep, {6, 237, 153, 247}, "Custom Sweep"},
      {K::StaticText, kSmoothLabel, {6, 250, 153, 258}, "Structure Smoothness"},
      {K::Slider, kSmooth, {6, 259, 153, 269}, ""},
      {K::StaticText, kSensitivityLabel, {6, 272, 153, 280}, "Detail Sensitivity"},
      {K::Slider, kSensitivity, {6, 281, 153, 291}, ""},
      {K::StaticText, kMinLengthLabel, {6, 294, 153, 302}, "Minimum Stroke Length"},
      {K::Slider, kMinLength, {6, 303, 153, 313}, ""},
      {K::StaticText, kCurvatureLabel, {6, 316, 153, 324}, "Curvature"},
      {K::Slider, kCurvature, {6, 325, 153, 335}, ""},
      {K::CheckBox, kFlowing, {6, 339, 78, 349}, "Flowing Strokes"},
      {K::PushButton, kTemplateDefault, {81, 338, 153, 350}, "Template Default"},
  };
  return t;
}

CRightPaneFollow::CRightPaneFollow(Window* parent) : CBlackDlg(Template(), parent) {
  for (int i = 0; i < 6; ++i) Attach(kHeads[i], m_head[i]);
}

bool CRightPaneFollow::OnInitDialog() {
  m_bCreated = true;
  CBlackDlg::OnInitDialog();
  SetupSlider(kBrushSize, 0, 100, 50, ui::CBlackSlider::kPlain);
  SetupSlider(kDensity, 0, 100, 50, ui::CBlackSlider::kPlain);
  SetupSlider(kSmooth, 0, 80, 20, ui::CBlackSlider::kPlain);
  SetupSlider(kSensitivity, 1, 30, 25, ui::CBlackSlider::kPlain);
  SetupSlider(kMinLength, 40, 90, 55, ui::CBlackSlider::kPlain);
  SetupSlider(kCurvature, 20, 120, 50, ui::CBlackSlider::kPlain);
  RefreshSweepControls();
  for (int id : {kSet0, kSet45, kSet90, kAutomatic, kLoad, kSave, kDirectional, kAuto, kRandom, kTemplateDefault})
    SetButtonRaised(id, true);
  for (int i = 0; i < 6; ++i) m_head[i].SetEnabled(1);
  ShowEdited();
  UpdateControls();
  UpdateBrushButtons();
  return true;
}

void CRightPaneFollow::ShowEdited() {
  const std::pair<int, int> radios[] = {{0, kUnderpaint}, {1, kDetail}, {2, kBoth}};
  for (const auto& [field, id] : radios)
    if (auto* b = dynamic_cast<ui::CBlackButton*>(GetControl(id))) b->SetCheck(field == m_nEdited);
  if (auto* b = dynamic_cast<ui::CBlackButton*>(GetControl(kCustom)))
    b->SetCheck(m_pDoc && m_pDoc->Panes().CustomBrushFollow());
}

void CRightPaneFollow::UpdateControls() {
  m_bPaintEnabled = m_pDoc && m_pDoc->IsIdle() && !m_pDoc->IsPainting() && m_pDoc->InputImage().HasImage();
  if (!IsCreated()) return;
  const bool custom = m_bPaintEnabled && m_pDoc->Panes().CustomBrushFollow();
  for (int id : {kBrushSize, kDensity, kUnderpaint, kDetail, kBoth, kSet0, kSet45, kSet90, kAutomatic, kLoad, kSave,
                 kDirectional, kAuto, kRandom})
    EnablePaneControl(*this, id, custom);
  EnablePaneControl(*this, kCustom, m_bPaintEnabled);
  UpdateSweepEnables();
}

void CRightPaneFollow::UpdateSweepEnables() {
  // Custom sweep needs aligned brushes and the painting's curved strokes.
  m_bSweepAllowed = m_bPaintEnabled && m_pDoc && m_pDoc->m_brushAngles.HasTable() &&
                    m_pDoc->m_brushEngine.m_bSweepEnable != 0;
  m_bSweepEditable = m_bSweepAllowed && m_pDoc->Canvas().IsCustomSweep();
  if (!IsCreated()) return;
  EnablePaneControl(*this, kCustomSweep, m_bSweepAllowed);
  for (int id : {kSmooth, kSensitivity, kMinLength, kCurvature, kFlowing, kTemplateDefault})
    EnablePaneControl(*this, id, m_bSweepEditable);
}

void CRightPaneFollow::RefreshSweepControls() {
  if (!m_bCreated || !IsCreated()) return;
  UpdateSweepEnables();
  if (m_pDoc) {
    const CStrokeCanvas& canvas = m_pDoc->Canvas();
    const CStrokeCanvas::SweepValues v = canvas.EffectiveSweep();
    const SweepSliderPositions p = SweepPositions(v.smooth, v.sensitivity, v.minLength, v.curvature);
    SetSliderPos(kSmooth, p.smooth);
    SetSliderPos(kSensitivity, p.sensitivity);
    SetSliderPos(kMinLength, p.minLength);
    SetSliderPos(kCurvature, p.curvature);
    if (auto* b = dynamic_cast<ui::CBlackButton*>(GetControl(kCustomSweep))) b->SetCheck(canvas.IsCustomSweep());
    if (auto* b = dynamic_cast<ui::CBlackButton*>(GetControl(kFlowing))) b->SetCheck(v.flowing != 0);
  }
  UpdateSweepTexts();
}

void CRightPaneFollow::UpdateSweepTexts() {
  SweepSliderPositions p;
  p.smooth = GetSliderPos(kSmooth);
  p.sensitivity = GetSliderPos(kSensitivity);
  p.minLength = GetSliderPos(kMinLength);
  p.curvature = GetSliderPos(kCurvature);
  const std::array<std::string, 4> texts = SweepTexts(p);
  const int labels[4] = {kSmoothLabel, kSensitivityLabel, kMinLengthLabel, kCurvatureLabel};
  for (int i = 0; i < 4; ++i)
    if (Window* w = GetControl(labels[i])) w->SetWindowText(texts[size_t(i)]);
}

void CRightPaneFollow::SetSweep(const CStrokeCanvas::SweepValues& v, int oldSmooth) {
  m_pDoc->Canvas().SetCustomSweepValues(v);
  RefreshSweepControls();
  // A new smoothness makes the run build its structure field again.
  m_pDoc->OnCustomFlowChanged(v.smooth != oldSmooth);
}

void CRightPaneFollow::UpdateBrushButtons() {
  const std::pair<int, int> buttons[] = {{0, kDirectional}, {1, kAuto}, {2, kRandom}};
  for (const auto& [mode, id] : buttons) SetButtonLook(id, mode == m_nBrushMode ? 1 : 0, mode == m_nBrushMode, false);
}

void CRightPaneFollow::ChooseEdited(int field) {
  CPanePreviews& pv = m_pDoc->Panes();
  if (field == 2 && m_nEdited != 2) {
    // Making both the same copies the one edited so far over the other.
    const bool differ = pv.FollowFlowDetail().HasAngleMap() && !pv.FollowFlowUnderpaint().SameAngles(&pv.FollowFlowDetail());
    if (differ && !m_pDoc->Host().AskYesNo("Merge Brush Follow Masks?\nThis will copy the current Brush Follow Mask to "
                                           "both Underpaint and Detail, making them the same. Are you sure?")) {
      ShowEdited();
      return;
    }
    if (differ) {
      if (m_nEdited == 0)
        pv.FollowFlowDetail().CopyFrom(&pv.FollowFlowUnderpaint());
      else
        pv.FollowFlowUnderpaint().CopyFrom(&pv.FollowFlowDetail());
    }
  }
  m_nEdited = field;
  ShowEdited();
  m_pDoc->RefreshCustomFlowWindow();
}

bool CRightPaneFollow::ChooseFile(bool save, std::string* path) {
  std::string proposal;
  if (m_pDoc && !m_pDoc->InputPath().empty()) proposal = (m_pDoc->InputPath().parent_path() / m_pDoc->InputPath().stem()).string();
  if (m_fnChooseFile) return m_fnChooseFile(save, proposal, path);
  const std::filesystem::path start(proposal);
  FileDialog dlg(!save, "brf", start.filename(),
                 save ? FileDialog::kOverwritePrompt : FileDialog::kFileMustExist,
                 "Brush Flow Files (*.brf)|*.brf|All Files (*.*)|*.*||", this);
  if (!start.empty()) dlg.SetInitialFolder(start.parent_path());
  if (dlg.DoModal() != IDOK) return false;
  const std::filesystem::path chosen = dlg.GetPathName();
  *path = chosen.string();
  return true;
}

void CRightPaneFollow::OnPaneActivated() {
  if (!m_bCreated || !IsCreated() || m_bActive) return;
  m_bActive = true;
  UpdateControls();
  if (m_bPaintEnabled && m_pDoc) {
    m_pDoc->UpdateFollowPreview();
    ShowEdited();
  }
}

void CRightPaneFollow::OnPaneDeactivated() {
  if (!m_bCreated || !IsCreated() || !m_bActive) return;
  if (m_pDoc) m_pDoc->LeaveFollowPreview();
  m_bActive = false;
}

void CRightPaneFollow::OnRunStateChanged(int) {
  if (!m_bCreated || !m_bActive) return;
  UpdateControls();
  if (!m_bPaintEnabled && m_pDoc) m_pDoc->LeaveFollowPreview();
}

int CRightPaneFollow::OnDocumentEvent(int source, int event, int) {
  if (source != 7 || !IsCreated()) return 0;
  if (event == 1) {
    RefreshSweepControls();  // the painting's sweep settings changed
  } else {
    // A new input: both fields are edited together again.
    m_nEdited = 2;
    ShowEdited();
    UpdateControls();
  }
  return 0;
}

void CRightPaneFollow::ReloadValues() {
  if (!m_bCreated || !IsCreated()) return;
  ShowEdited();
  RefreshSweepControls();
}

bool CRightPaneFollow::OnCommand(int id, int code, Window* sender) {
  if (!m_pDoc || code != BN_CLICKED) return CBlackDlg::OnCommand(id, code, sender);
  // Nothing changes while a painting runs: the worker reads the fields then.
  if (!(m_pDoc->IsIdle() && !m_pDoc->IsPainting())) return true;
  CPanePreviews& pv = m_pDoc->Panes();
  switch (id) {
    case kCustom: {
      auto* b = dynamic_cast<ui::CBlackButton*>(GetControl(kCustom));
      pv.SetCustomBrushFollow(b && b->GetCheck());
      if (pv.CustomBrushFollow() && !pv.FollowFlowUnderpaint().HasAngleMap()) pv.PrepareFollowFields();
      m_pDoc->OnCustomFlowChanged(false);
      m_pDoc->RefreshCustomFlowWindow();
      UpdateControls();
      return true;
    }
    case kUnderpaint: ChooseEdited(0); return true;
    case kDetail: ChooseEdited(1); return true;
    case kBoth: ChooseEdited(2); return true;
    case kDirectional:
    case kRandom:
      m_nBrushMode = id == kDirectional ? 0 : 2;
      pv.SetCustomFlowTool(m_nBrushMode);
      UpdateBrushButtons();
      return true;
    case kAuto:
      m_nBrushMode = m_pDoc->InputImage().HasImage() ? 1 : 0;
      if (m_nBrushMode == 1 && !pv.FollowFlowBoth().HasAngleMap()) m_pDoc->RecomputeFollowFieldBoth();
      pv.SetCustomFlowTool(m_nBrushMode);
      UpdateBrushButtons();
      return true;
    case kSet0:
    case kSet45:
    case kSet90:
      m_pDoc->ResetFlowFields(m_nEdited, id == kSet0 ? kFollowAngle0 : id == kSet45 ? kFollowAngle45 : kFollowAngle90);
      pv.FollowFlowUnderpaint().FreeSmoothedMaps();
      pv.FollowFlowDetail().FreeSmoothedMaps();
      m_pDoc->RefreshCustomFlowWindow();
      return true;
    case kAutomatic:
      m_pDoc->RecomputeFollowField(m_nEdited);
      pv.FollowFlowUnderpaint().FreeSmoothedMaps();
      pv.FollowFlowDetail().FreeSmoothedMaps();
      m_pDoc->RefreshCustomFlowWindow();
      return true;
    case kCustomSweep: {
      CStrokeCanvas& canvas = m_pDoc->Canvas();
      const int oldSmooth = canvas.EffectiveSweep().smooth;
      auto* b = dynamic_cast<ui::CBlackButton*>(GetControl(kCustomSweep));
      canvas.SetCustomSweep(b && b->GetCheck());
      if (canvas.IsCustomSweep() && !canvas.IsCustomSweepInitialised()) {
        canvas.SetCustomSweepValues(canvas.PaintingSweep());
        canvas.MarkCustomSweepInitialised();
      }
      RefreshSweepControls();
      m_pDoc->OnCustomFlowChanged(canvas.EffectiveSweep().smooth != oldSmooth);
      return true;
    }
    case kTemplateDefault:
      if (m_pDoc->Canvas().IsCustomSweep()) SetSweep(m_pDoc->Canvas().TemplateSweep(), m_pDoc->Canvas().CustomSweep().smooth);
      return true;
    case kFlowing:
      if (m_pDoc->Canvas().IsCustomSweep()) {
        CStrokeCanvas::SweepValues v = m_pDoc->Canvas().CustomSweep();
        auto* b = dynamic_cast<ui::CBlackButton*>(GetControl(kFlowing));
        v.flowing = b && b->GetCheck() ? 1 : 0;
        m_pDoc->Canvas().SetCustomSweepValues(v);
        m_pDoc->OnCustomFlowChanged(false);
      }
      return true;
    case kLoad:
    case kSave: {
      std::string path;
      if (!ChooseFile(id == kSave, &path)) return true;
      const DocStatus done = id == kSave ? m_pDoc->SaveFollowFields(path) : m_pDoc->LoadFollowFields(path);
      const bool ok = done.IsOk();
      if (!ok && done.HasMessage()) m_pDoc->Host().MessageBox(done.Message());
      if (ok && id == kLoad) m_pDoc->RefreshCustomFlowWindow();
      return true;
    }
    default: break;
  }
  return CBlackDlg::OnCommand(id, code, sender);
}

void CRightPaneFollow::OnScroll(Orientation o, int code, int pos, Window* sender) {
  if (m_pDoc && m_bPaintEnabled) {
    if (sender == GetControl(kDensity)) {
      m_nSpacing = FollowPreviewSpacing(GetSliderPos(kDensity));
      m_pDoc->RefreshCustomFlowWindow();
    } else if (sender == GetControl(kBrushSize)) {
      m_nBrushSize = GetSliderPos(kBrushSize);
      m_pDoc->RefreshCustomFlowWindow();
    } else if (m_pDoc->Canvas().IsCustomSweep() &&
               (sender == GetControl(kSmooth) || sender == GetControl(kSensitivity) ||
                sender == GetControl(kMinLength) || sender == GetControl(kCurvature))) {
      UpdateSweepTexts();
      if (code == SB_ENDSCROLL) {
        // The end of a drag: the pane's set takes the four sliders.
        CStrokeCanvas::SweepValues v = m_pDoc->Canvas().CustomSweep();
        const int oldSmooth = v.smooth;
        v.smooth = GetSliderPos(kSmooth);
        v.sensitivity = SweepSensitivityFromSlider(GetSliderPos(kSensitivity));
        v.minLength = GetSliderPos(kMinLength);
        v.curvature = GetSliderPos(kCurvature);
        m_pDoc->Canvas().SetCustomSweepValues(v);
        m_pDoc->OnCustomFlowChanged(sender == GetControl(kSmooth) && v.smooth != oldSmooth);
      }
    }
    m_pDoc->ShowFollowPreview(true);
  }
  CBlackDlg::OnScroll(o, code, pos, sender);
}

bool CRightPaneFollow::PreTranslateMessage(const InputMessage& m) {
  if (IsPaneDialogKey(m)) return true;
  return CBlackDlg::PreTranslateMessage(m);
}

}  // namespace wyl
