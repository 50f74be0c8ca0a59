// CWaitProcessDlg: the modeless "Wait" dialog (270) over the main window while
// a painting run stops. It counts the time of the wait every 100 ms and,
// after more than 20 whole seconds (2 with the short wait of an effect step),
// grows to show an explanation and "Terminate". Terminate stops the painting
// thread the hard way through the creator's stop function. Escape and Enter
// are swallowed and there is no close box: only the creator closes it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ui/black_dlg.h"
#include "ui/head_static.h"

namespace wyl::ui {

// The time line's text for a wait of `ms` milliseconds.
std::string WaitTimeText(uint32_t ms, bool terminating);
// Whether a wait of `ms` shows the Terminate part.
bool WaitShowsTerminate(uint32_t ms, bool short_wait);

class CWaitProcessDlg : public CBlackDlg {
 public:
  enum { kTemplateId = 270, kMessageId = 1116, kTimeId = 1275, kTerminateId = 1015, kTimer = 0 };
  static DialogTemplate Template();

  explicit CWaitProcessDlg(Window* parent = nullptr);
  bool Create(Window* parent);
  void SetMessage(const std::string& text);
  void Expand(int expand);
  // One timer tick (also run by timer 0).
  void Tick();

  int m_bShortWait = 0;
  int m_bTerminating = 0;
  // Stops the painting thread (stop request, a pumping wait of 3000 ms,
  // then termination); set by the creator.
  std::function<void()> m_fnTerminate;
  // The millisecond clock; tests replace it.
  std::function<uint32_t()> m_fnTicks;

  bool IsExpanded() const { return m_bExpanded != 0; }
  int GetFullHeight() const { return m_nFullHeight; }
  std::string GetTimeText() const { return m_TimeLine.GetWindowText(); }

 protected:
  bool OnInitDialog() override;
  void OnTimer(int id) override;
  bool OnCommand(int id, int code, Window* sender) override;
  bool PreTranslateMessage(const InputMessage& m) override;
  void OnOK() override {}
  void OnCancel() override {}

 private:
  void OnTerminate();
  uint32_t Now() const;
  CHeadStatic m_TimeLine;
  uint32_t m_nStart = 0;
  int m_bExpanded = 0;
  int m_nFullHeight = 0;
};

}  // namespace wyl::ui
