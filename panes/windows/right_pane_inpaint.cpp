#include "panes/windows/right_pane_inpaint.h"

#include <cmath>

#include "document/wyl_doc.h"
#include "panes/windows/brush_slider_rows.h"
#include "panes/windows/right_panel_apply.h"
#include "imaging/is_image_ex.h"
#include "ui/black_button.h"
#include "ui/black_slider.h"
#include "ui/progress_dlg.h"

namespace wyl {

using namespace inpaint_id;

namespace {
constexpr int kHeads[5] = {1036, 1040, 1042, 1037, 1041};
}

DialogTemplate CRightPaneInpaint::Template() {
  using K = ControlKind;
  DialogTemplate t;
  t.id = kTemplateId;
  t.size = {159, 330};
  t.style = ws::kChild;
  t.controls = BrushSliderRows(kSize, kSoft, kOpacity);
  t.controls.insert(t.controls.end(), {
      {K::StaticText, 1040, {0, 62, 159, 72}, "Interactive Smart Patch Tool"},
      {K::PushButton, kPaintMask, {6, 76, 100, 88}, "1. Paint Mask"},
      {K::PushButton, kEditMask, {103, 76, 153, 88}, "Edit Mask"},
      {K::PushButton, kSelectPatch, {6, 90, 153, 102}, "2. Select Replacement Patch"},
      {K::StaticText, -1, {6, 106, 153, 114}, "Color Blend with surrounding"},
      {K::Slider, kColorBlend, {6, 115, 153, 127}, ""},
      {K::StaticText, -1, {6, 131, 84, 139}, "Expand Patch Area"},
      {K::Slider, kExpand, {86, 129, 153, 141}, ""},
      {K::StaticText, -1, {6, 145, 84, 153}, "Soft Edges"},
      {K::Slider, kPatchSoft, {86, 143, 153, 155}, ""},
      {K::CheckBox, kFlipX, {6, 159, 50, 169}, "Flip X"},
      {K::CheckBox, kFlipY, {54, 159, 98, 169}, "Flip Y"},
      {K::PushButton, kApplyPatch, {103, 158, 153, 170}, "Apply"},
      {K::StaticText, 1042, {0, 176, 159, 186}, "Spot Auto Heal Brush (small items)"},
      {K::PushButton, kHealMask, {6, 190, 78, 202}, "1. Paint Mask"},
      {K::PushButton, kHeal, {81, 190, 153, 202}, "2. Heal !"},
      {K::StaticText, -1, {6, 208, 84, 216}, "Radius to heal from"},
      {K::Slider, kRadius, {86, 206, 153, 218}, ""},
      {K::StaticText, 1037, {0, 224, 159, 234}, "Other Tools"},
      {K::PushButton, kClone, {6, 238, 78, 250}, "Simple Clone Brush"},
      {K::PushButton, kRevert, {81, 238, 153, 250}, "Revert Back Brush"},
      {K::PushButton, kReset, {6, 253, 153, 265}, "Reset All"},
      {K::StaticText, 1041, {0, 271, 159, 281}, "Preview"},
      {K::PushButton, kFit, {6, 285, 54, 297}, "Fit Screen"},
      {K::PushButton, kZoom, {56, 285, 104, 297}, "Zoom"},
      {K::PushButton, kFull, {106, 285, 153, 297}, "100%"},
  });
  return t;
}

CRightPaneInpaint::CRightPaneInpaint(Window* parent) : CBlackDlg(Template(), parent) {
  for (int i = 0; i < 5; ++i) Attach(kHeads[i], m_head[i]);
}

bool CRightPaneInpaint::Checked(int id) const {
  auto* b = dynamic_cast<ui::CBlackButton*>(GetControl(id));
  return b && b->GetCheck();
}

bool CRightPaneInpaint::OnInitDialog() {
  m_bCreated = true;
  CBlackDlg::OnInitDialog();
  for (int id : {kSize, kSoft, kOpacity}) SetSliderBarMode(id, true, false, 1.0f);
  SetupSlider(kSize, 0, 255, 128, ui::CBlackSlider::kPlain);
  SetupSlider(kSoft, 0, 60, 30, ui::CBlackSlider::kPlain);
  SetupSlider(kOpacity, 0, 100, 50, ui::CBlackSlider::kPlain);
  const CPanePreviews* pv = m_pDoc ? &m_pDoc->Panes() : nullptr;
  SetupSlider(kColorBlend, 1, 100, pv ? pv->PatchBlendLevels() * 10 : 80, ui::CBlackSlider::kPlain);
  SetupSlider(kExpand, 0, 100, pv ? pv->PatchExpand() : 0, ui::CBlackSlider::kPlain);
  SetupSlider(kPatchSoft, 0, 100, pv ? pv->PatchSoftEdges() : 0, ui::CBlackSlider::kPlain);
  SetupSlider(kRadius, 5, 50, 20, ui::CBlackSlider::kPlain);
  for (int id : {kPaintMask, kEditMask, kSelectPatch, kApplyPatch, kHealMask, kHeal, kClone, kRevert, kReset, kFit,
                 kZoom, kFull})
    SetButtonRaised(id, true);
  for (int i = 0; i < 5; ++i) m_head[i].SetEnabled(1);
  m_nSavedSize = 128, m_nSavedSoft = 30, m_nSavedOpacity = 50;
  UpdateToolButtons();
  UpdateEnabledState();
  return true;
}

bool CRightPaneInpaint::Ready() const { return m_pDoc && m_pDoc->IsIdle() && !m_pDoc->IsPainting() && m_pDoc->InputImage().HasImage(); }

void CRightPaneInpaint::UpdateEnabledState() {
  m_bEnabled = Ready();
  if (!IsCreated()) return;
  for (int id : {kSize, kSoft, kOpacity, kColorBlend, kExpand, kPatchSoft, kRadius, kClone, kFit, kZoom, kFull,
                 kPaintMask, kSelectPatch, kRevert, kReset, kApplyPatch, kFlipX, kFlipY, kEditMask, kHealMask, kHeal})
    EnablePaneControl(*this, id, m_bEnabled);
}

void CRightPaneInpaint::UpdateToolButtons() {
  const std::pair<int, int> buttons[] = {{1, kPaintMask}, {2, kClone}, {4, kSelectPatch}, {5, kRevert}, {6, kHealMask}};
  for (const auto& [tool, id] : buttons) SetButtonLook(id, tool == m_nTool ? 1 : 0, tool == m_nTool, false);
}

void CRightPaneInpaint::EndToolStep(bool clearMask) {
  CPanePreviews& pv = m_pDoc->Panes();
  // The tint of the mask is for the display only: the working image is the committed one.
  if (pv.InpaintMaskUsed() && pv.InputSource().HasImage()) pv.InputWork().Copy(pv.InputSource());
  if (pv.InputWork().HasImage()) pv.InputSource().Copy(pv.InputWork());
  if (clearMask && pv.InpaintMask().IsValid()) pv.InpaintMask().Fill(255);
  pv.SetInpaintMaskUsed(0);
}

void CRightPaneInpaint::SaveBrush() {
  if (m_nTool == 2 || m_nTool == 5)
    m_nSavedSize = GetSliderPos(kSize), m_nSavedSoft = GetSliderPos(kSoft), m_nSavedOpacity = GetSliderPos(kOpacity);
}

void CRightPaneInpaint::StartMaskTool(int tool) {
  CPanePreviews& pv = m_pDoc->Panes();
  SaveBrush();
  SetSliderPos(kSoft, 0);
  SetSliderPos(kOpacity, 100);
  pv.Brush().SetDiameter(GetSliderPos(kSize));
  pv.Brush().SetSoftness(0);
  pv.Brush().SetOpacity(100);
  pv.Brush().Build();
  if (tool == 6 && pv.InpaintMask().IsValid()) pv.InpaintMask().Fill(255);
  if (pv.InputWork().HasImage()) pv.InputSource().Copy(pv.InputWork());
  m_nTool = tool;
  pv.SetInpaintTool(tool);
  UpdateToolButtons();
  m_pDoc->EnterInpaintMode(true);
}

void CRightPaneInpaint::StartBrushTool(int tool) {
  CPanePreviews& pv = m_pDoc->Panes();
  EndToolStep(true);
  SetSliderPos(kSize, m_nSavedSize);
  SetSliderPos(kSoft, m_nSavedSoft);
  SetSliderPos(kOpacity, m_nSavedOpacity);
  pv.Brush().SetDiameter(m_nSavedSize);
  pv.Brush().SetSoftness(m_nSavedSoft);
  pv.Brush().SetOpacity(m_nSavedOpacity);
  pv.Brush().Build();
  m_nTool = tool;
  pv.SetInpaintTool(tool);
  UpdateToolButtons();
  m_pDoc->EnterInpaintMode(true);
}

void CRightPaneInpaint::Heal() {
  CPanePreviews& pv = m_pDoc->Panes();
  if (!pv.InpaintMask().IsValid()) return;
  pv.SetInpaintTool(6);
  std::unique_ptr<ui::CProgressDlg> progress;
  bool cancelled = false;
  std::function<bool(int)> step = m_fnHealProgress;
  if (!step) {
    progress = std::make_unique<ui::CProgressDlg>("Working", this);
    if (progress->Create(this)) {
      progress->SetRange(0, 255);
      progress->SetStatus("Be patient, this will take some time");
    }
    step = [&](int percent) {
      progress->SetPos(static_cast<int>(percent / 100.0f * 255));
      if (progress->CheckCancelButton()) cancelled = true;
      return cancelled;
    };
  }
  m_pDoc->Host().WaitCursor();
  m_pDoc->HealInpaintMask(GetSliderPos(kRadius), step);
  progress.reset();
  m_pDoc->EnterInpaintMode(true);
}

void CRightPaneInpaint::ResetAll() {
  CPanePreviews& pv = m_pDoc->Panes();
  if (pv.InputAtOpen().HasImage()) {
    pv.InputWork().Copy(pv.InputAtOpen());
    pv.InputSource().Copy(pv.InputAtOpen());
  }
  if (pv.InpaintMask().IsValid()) pv.InpaintMask().Fill(255);
  pv.SetInputEdited(0);
  pv.SetInpaintMaskUsed(0);
  if (m_nTool == 4) {
    StartMaskTool(1);
    return;
  }
  UpdateToolButtons();
  m_pDoc->EnterInpaintMode(true);
}

void CRightPaneInpaint::Activate() {
  if (!m_bCreated || !IsCreated() || m_bActive) return;
  m_bActive = true;
  UpdateEnabledState();
  if (!m_bEnabled) return;
  CPanePreviews& pv = m_pDoc->Panes();
  SetSliderPos(kSize, pv.Brush().GetDiameter());
  SetSliderPos(kSoft, static_cast<int>(pv.Brush().GetSoftness()));
  SetSliderPos(kOpacity, pv.Brush().GetOpacity());
  if (m_nTool == 4) {
    m_nTool = 1;
    UpdateToolButtons();
  }
  pv.SetInpaintTool(m_nTool);
  pv.SetPatchBlendLevels(8), pv.SetPatchExpand(0), pv.SetPatchSoftEdges(0);
  SetSliderPos(kColorBlend, 80);
  SetSliderPos(kExpand, 0);
  SetSliderPos(kPatchSoft, 0);
  m_pDoc->ActivateInpaintPane();
}

void CRightPaneInpaint::Deactivate() {
  if (!m_bCreated || !m_bActive) return;
  if (m_pDoc) m_pDoc->LeaveInpaintMode();
  m_bActive = false;
}

void CRightPaneInpaint::OnEnableChange(int) {
  if (!m_bActive) return;
  UpdateEnabledState();
  if (!m_bEnabled && m_pDoc) {
    m_pDoc->LeaveInpaintMode();
    m_bActive = false;
  }
}

int CRightPaneInpaint::OnDocEvent(int source, int event, int kind) {
  if (source != 3 || event != 14) return 0;
  if (kind == 0) OnCommand(kPaintMask, BN_CLICKED, nullptr);
  if (kind == 1) OnCommand(kSelectPatch, BN_CLICKED, nullptr);
  if (kind == 3) OnCommand(kEditMask, BN_CLICKED, nullptr);
  return 0;
}

bool CRightPaneInpaint::OnCommand(int id, int code, Window* sender) {
  if (!m_pDoc || code != BN_CLICKED) return CBlackDlg::OnCommand(id, code, sender);
  // Nothing works while a painting runs or without an input.
  if (!Ready()) return true;
  CPanePreviews& pv = m_pDoc->Panes();
  switch (id) {
    case kPaintMask:
    case kApplyPatch:
      if (id == kApplyPatch && m_nTool == 4) m_pDoc->ApplyInpaintPatch();
      EndToolStep(true);
      StartMaskTool(1);
      return true;
    case kEditMask:
      EndToolStep(false);
      StartMaskTool(1);
      return true;
    case kSelectPatch:
      if (m_nTool == 1 && m_pDoc->SelectInpaintPatch()) {
        m_nTool = 4;
        pv.SetInpaintTool(4);
        UpdateToolButtons();
      }
      return true;
    case kClone: StartBrushTool(2); return true;
    case kRevert: StartBrushTool(5); return true;
    case kHealMask:
      EndToolStep(true);
      StartMaskTool(6);
      return true;
    case kHeal: Heal(); return true;
    case kReset: ResetAll(); return true;
    case kFlipX:
    case kFlipY:
      pv.SetPatchFlipX(Checked(kFlipX));
      pv.SetPatchFlipY(Checked(kFlipY));
      if (m_nTool == 4) m_pDoc->PreviewInpaintPatch();
      m_pDoc->EnterInpaintMode(true);
      return true;
    case kFit:
    case kZoom:
    case kFull:
      pv.SetPreviewZoom(id == kFit ? 0 : id == kZoom ? 1 : 2);
      m_pDoc->EnterInpaintMode(true);
      return true;
    default: break;
  }
  return CBlackDlg::OnCommand(id, code, sender);
}

void CRightPaneInpaint::OnScroll(Orientation o, int code, int pos, Window* sender) {
  if (m_pDoc && m_bEnabled) {
    CPanePreviews& pv = m_pDoc->Panes();
    pv.Brush().SetDiameter(GetSliderPos(kSize));
    pv.Brush().SetSoftness(GetSliderPos(kSoft));
    pv.Brush().SetOpacity(GetSliderPos(kOpacity));
    pv.SetPatchBlendLevels(std::max(1, GetSliderPos(kColorBlend) / 10));
    pv.SetPatchExpand(GetSliderPos(kExpand));
    pv.SetPatchSoftEdges(GetSliderPos(kPatchSoft));
    // While a brush slider moves the view shows the brush's size in its middle.
    if (sender == GetControl(kSize) || sender == GetControl(kSoft) || sender == GetControl(kOpacity)) {
      pv.SetBrushPreview(code != 8);
      if (code != 8) m_pDoc->Host().RedrawViews(false);
    }
    if (code == 8) {
      if (m_nTool == 4) {
        m_pDoc->PreviewInpaintPatch();
        m_pDoc->EnterInpaintMode(false);
      }
      pv.Brush().Build();
      m_pDoc->Host().RedrawViews(true);
    }
  }
  CBlackDlg::OnScroll(o, code, pos, sender);
}

bool CRightPaneInpaint::PreTranslateMessage(const InputMessage& m) {
  if (IsPaneDialogKey(m)) return true;
  return CBlackDlg::PreTranslateMessage(m);
}

}  // namespace wyl
