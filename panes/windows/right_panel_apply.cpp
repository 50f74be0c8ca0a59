#include "panes/windows/right_panel_apply.h"

#include "panes/windows/right_pane_dlg.h"

namespace wyl {

bool IsPaneDialogKey(const InputMessage& m) {
  return m.kind == InputMessage::Kind::KeyDown && (m.vk == vk::kEscape || m.vk == vk::kReturn);
}

void EnablePaneControl(ui::CBlackDlg& pane, int id, bool on) {
  if (pane.EnableSlider(id, on) || pane.EnableControl(id, on)) return;
  if (Window* w = pane.GetControl(id)) {
    w->EnableWindow(on);
    w->Invalidate();
  }
}

// --- the apply strip ---------------------------------------------------------------

DialogTemplate CRightPanelApply::Template() {
  DialogTemplate t;
  t.id = kTemplateId;
  t.size = {159, 22};
  t.style = ws::kChild;
  t.controls = {
      {ControlKind::PushButton, ApplyStripRouting::kApplyButton, {6, 4, 96, 18}, "Apply To Painting"},
      {ControlKind::PushButton, ApplyStripRouting::kRemoveButton, {102, 4, 153, 18}, "Remove"},
  };
  return t;
}

CRightPanelApply::CRightPanelApply(Window* parent) : CBlackDlg(Template(), parent) {}

bool CRightPanelApply::OnInitDialog() {
  CBlackDlg::OnInitDialog();
  SetButtonLook(ApplyStripRouting::kApplyButton, 0, true, false);
  return true;
}

void CRightPanelApply::EnableButtons(bool enable) {
  EnableControl(ApplyStripRouting::kRemoveButton, enable);
  EnableControl(ApplyStripRouting::kApplyButton, enable);
}

void CRightPanelApply::SetApplyHighlight(bool on) {
  m_bHighlight = on;
  SetButtonLook(ApplyStripRouting::kApplyButton, on ? 1 : 0, true, on);
}

bool CRightPanelApply::OnCommand(int id, int code, Window* sender) {
  if (code == BN_CLICKED && (id == ApplyStripRouting::kApplyButton || id == ApplyStripRouting::kRemoveButton)) {
    const int command = m_routing.CommandFor(id);
    if (command != 0 && m_pTarget && m_pTarget->IsCreated()) m_pTarget->SendCommand(command, 0, this);
    return true;
  }
  return CBlackDlg::OnCommand(id, code, sender);
}

bool CRightPanelApply::PreTranslateMessage(const InputMessage& m) {
  if (IsPaneDialogKey(m)) return true;
  return CBlackDlg::PreTranslateMessage(m);
}

int CRightPaneTop::BindStrip(Window* target, int applyId, int removeId) {
  if (m_pStrip) {
    m_pStrip->SetCommands(applyId, removeId);
    m_pStrip->SetTarget(target);
  }
  return applyId;
}

void CRightPaneTop::EnableStrip(bool enable) {
  if (m_pStrip) m_pStrip->EnableButtons(enable);
}

// --- the start strip --------------------------------------------------------------

DialogTemplate CRightPanelStartDlg::Template() {
  DialogTemplate t;
  t.id = kTemplateId;
  t.size = {159, 22};
  t.style = ws::kChild;
  t.controls = {
      {ControlKind::PushButton, StartStripState::kStartButton, {6, 4, 78, 18}, "Start"},
      {ControlKind::PushButton, StartStripState::kStopButton, {82, 4, 153, 18}, "Stop"},
  };
  return t;
}

CRightPanelStartDlg::CRightPanelStartDlg(Window* parent) : CBlackDlg(Template(), parent) {}

bool CRightPanelStartDlg::OnInitDialog() {
  CBlackDlg::OnInitDialog();
  SetButtonLook(StartStripState::kStartButton, 0, true, false);
  ApplyState();
  return true;
}

void CRightPanelStartDlg::SetRunning(int running) {
  m_state.running = running;
  ApplyState();
}

void CRightPanelStartDlg::ApplyState() {
  if (!IsCreated()) return;
  EnableControl(StartStripState::kStartButton, m_state.StartEnabled());
  EnableControl(StartStripState::kStopButton, m_state.StopEnabled());
}

bool CRightPanelStartDlg::OnCommand(int id, int code, Window* sender) {
  if (code == BN_CLICKED && id == StartStripState::kStartButton) {
    if (m_pOwner) m_pOwner->Start();
    return true;
  }
  if (code == BN_CLICKED && id == StartStripState::kStopButton) {
    if (m_pOwner) m_pOwner->Stop();
    return true;
  }
  return CBlackDlg::OnCommand(id, code, sender);
}

bool CRightPanelStartDlg::PreTranslateMessage(const InputMessage& m) {
  if (IsPaneDialogKey(m)) return true;
  return CBlackDlg::PreTranslateMessage(m);
}

}  // namespace wyl
