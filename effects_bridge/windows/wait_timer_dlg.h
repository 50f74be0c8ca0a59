// CWaitTimerDlg and CWaitTimerDlg2: the small modal dialogs that wait while a
// sibling program (the compositing program Tamsor, the effect editor
// Vortrel) edits an image handed to it, and end by themselves once the
// sibling has saved its answer file. There is no time-out: "Cancel Wait"
// (or the close box, or Escape) gives up, and the caller then loads nothing,
// so the painting stays as it was.
#pragma once

#include <filesystem>
#include <string>

#include "effects_bridge/sibling_exchange.h"
#include "ui/black_dlg.h"
#include "ui/head_static.h"
#include "ui/image_wnd.h"

namespace wyl {

class CWaitTimerDlg : public ui::CBlackDlg {
 public:
  enum { kTemplateId = 297, kHeader = 1035, kWaiting = 1034, kPicture = 1053, kWhatIs = 1278, kTimerId = 0,
         kPollMs = 500 };

  explicit CWaitTimerDlg(Window* parent = nullptr);

  // The answer file to watch; set before the dialog runs.
  std::filesystem::path m_strPath;
  // The answer file's state before the sibling was started (from the
  // hand-over); when not given the state at opening is the first one.
  bool m_bHasFirstState = false;
  ExchangeFileState m_FirstState;

  // Tests: one poll of the timer.
  void PollNow() { OnTimer(kTimerId); }
  const ExchangeOutputWatch& GetWatch() const { return m_Watch; }

 protected:
  struct Texts {
    int templateId;
    const char* caption;
    const char* header;
    const char* text;
    const char* waiting;
    const char* picture;
    const char* whatIs;
    const char* page;
  };
  CWaitTimerDlg(const Texts& texts, Window* parent);
  static DialogTemplate MakeTemplate(const Texts& texts);

  bool OnInitDialog() override;
  void OnTimer(int id) override;
  bool OnCommand(int id, int code, Window* sender) override;
  void OnOK() override;
  void OnCancel() override;
  void OnDestroy() override;

 private:
  static const Texts& TamsorTexts();
  Texts m_Texts;
  ui::CHeadStatic m_headTop, m_headWaiting;
  ui::CImgWnd m_Picture;
  ExchangeOutputWatch m_Watch;
  bool m_bAnswered = false;
};

class CWaitTimerDlg2 : public CWaitTimerDlg {
 public:
  enum { kTemplateId = 303 };
  explicit CWaitTimerDlg2(Window* parent = nullptr);

 private:
  static const Texts& VortrelTexts();
};

// Runs the wait of a hand-over (the dialog of its sibling) and, when the
// sibling answered, loads the answer into `image`. IDOK when `image` holds
// the answer; IDCANCEL when the user gave up or the answer could not be read
// (`image` unchanged; *message says why in the second case).
int WaitForSiblingAnswer(Window* parent, const HandOverResult& handOver, CISImageEx& image,
                         std::string* message = nullptr);

}  // namespace wyl
