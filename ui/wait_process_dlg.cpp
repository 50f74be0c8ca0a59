#include "ui/wait_process_dlg.h"

#include <cstdio>

#include "platform/core/process.h"
#include "platform/gui/application.h"

namespace wyl::ui {

std::string WaitTimeText(uint32_t ms, bool terminating) {
  char buf[64];
  const float s = float(ms) / 1000.0f;
  std::snprintf(buf, sizeof buf, terminating ? "Terminating in 3 s: %.2f s" : "Time: %.2f s", double(s));
  return buf;
}

bool WaitShowsTerminate(uint32_t ms, bool short_wait) {
  const uint32_t whole = ms / 1000;
  return short_wait ? whole > 2 : whole > 20;
}

DialogTemplate CWaitProcessDlg::Template() {
  DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Wait";
  t.size = {220, 104};
  t.controls = {
      {ControlKind::StaticText, kMessageId, {7, 2, 213, 12}, "The painting process is stopping, please wait...",
       ws::kCenter},
      {ControlKind::StaticText, kTimeId, {7, 15, 213, 25}, "", ws::kCenter},
      {ControlKind::StaticText, -1, {7, 30, 213, 56},
       "Waiting for the last process to finish . If you don't want to wait, you can also terminate the process "
       "but you won't get usable picture."},
      {ControlKind::PushButton, kTerminateId, {85, 72, 135, 86}, "Terminate"},
  };
  return t;
}

CWaitProcessDlg::CWaitProcessDlg(Window* parent) : CBlackDlg(Template(), parent) {
  Attach(kTimeId, m_TimeLine);
  ExcludeControl(-1);  // the explanation stays above the button band
}

uint32_t CWaitProcessDlg::Now() const { return m_fnTicks ? m_fnTicks() : GetTickCount(); }

bool CWaitProcessDlg::Create(Window* parent) {
  if (!CreateModeless(parent, false)) return false;
  Window* main = Application::Instance() ? Application::Instance()->GetMainWindow() : nullptr;
  if (!main) main = parent;
  const Rect me = GetWindowRect();
  if (main && main->IsCreated()) {
    const Rect m = main->GetWindowRect();
    MoveWindow(Rect(m.left + (m.Width() - me.Width()) / 2, m.top + (m.Height() - me.Height()) / 2,
                    m.left + (m.Width() - me.Width()) / 2 + me.Width(),
                    m.top + (m.Height() - me.Height()) / 2 + me.Height()));
  }
  ShowWindow(true);
  BringToTop();
  return true;
}

bool CWaitProcessDlg::OnInitDialog() {
  EnableCloseBox(false);
  CBlackDlg::OnInitDialog();
  SetTimer(kTimer, 100);
  m_TimeLine.SetWindowText("");
  m_nStart = Now();
  Expand(0);
  return true;
}

void CWaitProcessDlg::SetMessage(const std::string& text) { SetControlText(kMessageId, text); }

void CWaitProcessDlg::Expand(int expand) {
  if (!IsCreated()) return;
  const Rect w = GetWindowRect();
  if (!expand) {
    m_nFullHeight = w.Height();
    m_bExpanded = 0;
    const Rect time = m_TimeLine.GetRectInParent();
    const int frame = w.Height() - GetClientRect().Height();  // caption and frame above the client
    SetSize(w.Width(), time.bottom + 10 + frame);
  } else {
    m_bExpanded = 1;
    if (m_nFullHeight > 0) SetSize(w.Width(), m_nFullHeight);
  }
  Invalidate();
}

void CWaitProcessDlg::Tick() {
  const uint32_t ms = Now() - m_nStart;
  std::string text;
  if (m_bTerminating) {
    text = WaitTimeText(ms, true);
  } else {
    text = WaitTimeText(ms, false);
    if (!m_bExpanded && WaitShowsTerminate(ms, m_bShortWait != 0)) Expand(1);
  }
  m_TimeLine.SetWindowText(text);
  m_TimeLine.Invalidate();
}

void CWaitProcessDlg::OnTimer(int id) {
  if (id == kTimer) Tick();
  CBlackDlg::OnTimer(id);
}

bool CWaitProcessDlg::OnCommand(int id, int code, Window* sender) {
  if (id == kTerminateId) {
    OnTerminate();
    return true;
  }
  return CBlackDlg::OnCommand(id, code, sender);
}

void CWaitProcessDlg::OnTerminate() {
  if (!Application::Instance() || !Application::Instance()->GetMainWindow()) return;
  EnableControl(kTerminateId, false);
  m_bTerminating = 1;
  m_nStart = Now();
  Expand(0);
  if (m_fnTerminate) m_fnTerminate();
}

bool CWaitProcessDlg::PreTranslateMessage(const InputMessage& m) {
  if (m.kind == InputMessage::Kind::KeyDown && (m.vk == vk::kEscape || m.vk == vk::kReturn)) return true;
  return CBlackDlg::PreTranslateMessage(m);
}

}  // namespace wyl::ui
