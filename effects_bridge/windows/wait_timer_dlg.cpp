// The waits for a sibling program's answer: a 500 ms poll of the answer
// file that ends the dialog with OK once the file has been saved anew.
#include "effects_bridge/windows/wait_timer_dlg.h"

#include "effects_bridge/windows/sibling_pages.h"
#include "platform/core/known_folders.h"
#include "platform/core/process.h"
#include "platform/gui/application.h"

namespace wyl {

const CWaitTimerDlg::Texts& CWaitTimerDlg::TamsorTexts() {
  static const Texts t{kTemplateId,
                       "Editing in Tamsor",
                       "Edit a collage in the Tamsor 2.2 and newer.",
                       "In Tamsor: When you finish editing, just press Save Project Button and the image will be "
                       "updated back in the Wylvora",
                       "Waiting for Tamsor Save Project",
                       "tamsor.jpg",
                       "What is Tamsor?",
                       "tamsor"};
  return t;
}

const CWaitTimerDlg::Texts& CWaitTimerDlg2::VortrelTexts() {
  static const Texts t{kTemplateId,
                       "Editing in Vortrel",
                       "Edit the input in the Vortrel 1.2 and newer",
                       "In Vortrel: When you finish editing, just press Save Project Button and the image will be "
                       "updated back in the Wylvora",
                       "Waiting for Vortrel Save Project",
                       "vortrel1.jpg",
                       "What is Vortrel?",
                       "vortrel"};
  return t;
}

CWaitTimerDlg::CWaitTimerDlg(Window* parent) : CWaitTimerDlg(TamsorTexts(), parent) {}

CWaitTimerDlg::CWaitTimerDlg(const Texts& texts, Window* parent)
    : CBlackDlg(MakeTemplate(texts), parent), m_Texts(texts) {
  Attach(kHeader, m_headTop);
  Attach(kWaiting, m_headWaiting);
}

CWaitTimerDlg2::CWaitTimerDlg2(Window* parent) : CWaitTimerDlg(VortrelTexts(), parent) {}

DialogTemplate CWaitTimerDlg::MakeTemplate(const Texts& x) {
  DialogTemplate t;
  t.id = x.templateId;
  t.caption = x.caption;
  t.size = {302, 130};  // room for the bottom band below the picture
  t.controls = {
      {ControlKind::PushButton, IDOK, {1, 96, 51, 110}, "Cancel", ws::kDefaultButton | ws::kHidden},
      {ControlKind::PushButton, IDCANCEL, {108, 95, 195, 109}, "Cancel Wait", ws::kTabStop},
      {ControlKind::StaticText, kHeader, {10, 7, 175, 15}, x.header},
      {ControlKind::StaticText, -1, {11, 37, 162, 61}, x.text},
      {ControlKind::StaticText, kWaiting, {14, 71, 167, 79}, x.waiting, ws::kCenter},
      {ControlKind::StaticText, kPicture, {181, 3, 295, 85}, ""},
      {ControlKind::PushButton, kWhatIs, {21, 20, 157, 34}, std::string(kLinkCaptionPrefix) + x.whatIs,
       ws::kTabStop},
  };
  return t;
}

bool CWaitTimerDlg::OnInitDialog() {
  CBlackDlg::OnInitDialog();
  ShowControl(IDOK, false);  // the hidden default button: Enter never ends the wait
  if (m_bHasFirstState)
    m_Watch.Start(m_strPath, m_FirstState);
  else
    m_Watch.Start(m_strPath);
  m_Picture.m_nMarkerStyle = 0;
  m_Picture.CreateOver(this, GetControl(kPicture));
  m_Picture.LoadImageFile(GetStockContentFolder() / "Help" / m_Texts.picture);
  SetTimer(kTimerId, kPollMs);
  return true;
}

void CWaitTimerDlg::OnTimer(int id) {
  if (id != kTimerId) {
    CBlackDlg::OnTimer(id);
    return;
  }
  if (m_strPath.empty()) return;  // nothing to watch: only the user ends the wait
  // The watch takes a changed file only once it has kept its size and time
  // over one more poll, so a sibling still writing is never read half-way.
  if (!m_Watch.Poll()) return;
  KillTimer(kTimerId);
  m_bAnswered = true;
  Application::Beep();
  OnOK();
}

// Enter reaches the hidden default button: only an answer ends with OK, so a
// stray key never makes the caller load a file the sibling has not saved.
void CWaitTimerDlg::OnOK() {
  if (m_bAnswered) EndDialog(IDOK);
}

bool CWaitTimerDlg::OnCommand(int id, int code, Window* sender) {
  if (id == kWhatIs) {
    OpenSiblingPage(m_Texts.page);
    return true;
  }
  return CBlackDlg::OnCommand(id, code, sender);
}

void CWaitTimerDlg::OnCancel() { EndDialog(IDCANCEL); }

void CWaitTimerDlg::OnDestroy() {
  KillTimer(kTimerId);
  CBlackDlg::OnDestroy();
}

int WaitForSiblingAnswer(Window* parent, const HandOverResult& handOver, CISImageEx& image, std::string* message) {
  if (!handOver.ok || handOver.wait == SiblingWait::kNone) return IDCANCEL;
  std::unique_ptr<CWaitTimerDlg> dlg;
  if (handOver.wait == SiblingWait::kTamsor)
    dlg = std::make_unique<CWaitTimerDlg>(parent);
  else
    dlg = std::make_unique<CWaitTimerDlg2>(parent);
  dlg->m_strPath = handOver.output;
  dlg->m_FirstState = handOver.outputBefore;
  dlg->m_bHasFirstState = true;
  if (dlg->DoModal() != IDOK) return IDCANCEL;
  return LoadSiblingAnswer(handOver.output, image, message) ? IDOK : IDCANCEL;
}

}  // namespace wyl
