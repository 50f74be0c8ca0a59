#include "ui/progress_dlg.h"

#include <algorithm>
#include <cstdio>

#include "platform/gui/application.h"

namespace wyl::ui {

int ProgressPercent(int pos, int lower, int upper) {
  if (upper <= lower) return 0;
  pos = std::max(pos, lower);
  return std::min(100, int((long long)(pos - lower) * 100 / (upper - lower)));
}

DialogTemplate CProgressDlg::Template() {
  DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Working";
  t.size = {220, 72};
  t.controls = {
      {ControlKind::StaticText, kStatusId, {7, 2, 213, 12}, ""},
      {ControlKind::ProgressBar, kBarId, {7, 16, 178, 25}, ""},
      {ControlKind::StaticText, kPercentId, {184, 16, 213, 25}, " 0 %"},
      {ControlKind::PushButton, IDCANCEL, {163, 52, 213, 66}, "Cancel"},
  };
  return t;
}

CProgressDlg::CProgressDlg(std::string caption, Window* parent)
    : CBlackDlg(Template(), parent), m_strCaption(std::move(caption)) {
  Attach(kBarId, m_Progress);
}

CProgressDlg::~CProgressDlg() {
  if (IsCreated()) DestroyDialog();
  ReEnableOwner();
}

bool CProgressDlg::Create(Window* parent) {
  Window* owner = parent ? parent->GetTopLevel() : nullptr;
  if (!owner && Application::Instance()) owner = Application::Instance()->GetMainWindow();
  m_pOwner = owner;
  if (owner && owner->IsCreated() && owner->IsWindowEnabled()) {
    owner->EnableWindow(false);
    m_bOwnerDisabled = true;
  }
  if (!CreateModeless(parent, true)) {
    ReEnableOwner();
    return false;
  }
  return true;
}

bool CProgressDlg::OnInitDialog() {
  CBlackDlg::OnInitDialog();
  m_Progress.SetRange(m_nLower, m_nUpper);
  m_Progress.SetPos(m_nLower);
  SetWindowText(m_strCaption);
  return true;
}

void CProgressDlg::SetRange(int lower, int upper) {
  m_nLower = lower;
  m_nUpper = upper;
  if (m_Progress.IsCreated()) m_Progress.SetRange(lower, upper);
}

void CProgressDlg::SetStatus(const std::string& text) {
  if (Window* w = GetControl(kStatusId)) w->SetWindowText(text);
}

void CProgressDlg::UpdatePercent(int pos) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d%c", ProgressPercent(pos, m_nLower, m_nUpper), 37);
  if (Window* w = GetControl(kPercentId)) {
    if (w->GetWindowText() != buf) w->SetWindowText(buf);
  }
}

int CProgressDlg::SetPos(int pos) {
  PumpMessages();
  const int old = m_Progress.GetPos();
  if (m_Progress.IsCreated()) m_Progress.SetPos(pos);
  UpdatePercent(pos);
  return old;
}

bool CProgressDlg::CheckCancelButton() {
  PumpMessages();
  const bool was = m_bCancel != 0;
  m_bCancel = 0;
  return was;
}

void CProgressDlg::PumpMessages() { Application::ProcessEvents(); }

void CProgressDlg::ReEnableOwner() {
  if (m_bOwnerDisabled && m_pOwner && m_pOwner->IsCreated()) m_pOwner->EnableWindow(true);
  m_bOwnerDisabled = false;
}

void CProgressDlg::DestroyDialog() {
  ReEnableOwner();
  if (IsCreated()) DestroyWindow();
}

void CProgressDlg::OnCancel() { m_bCancel = 1; }

}  // namespace wyl::ui
