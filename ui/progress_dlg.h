// CProgressDlg: the small modeless progress window (dialog 102) for long work
// on the UI thread. Every call into it pumps the thread's pending messages so
// the window stays alive and Cancel can be pressed; the work polls
// CheckCancelButton. The owner is disabled while the dialog exists.
#pragma once

#include <string>

#include "ui/black_dlg.h"
#include "ui/mac_progress_ctrl.h"

namespace wyl::ui {

// The percent text of a position: (pos - lower) * 100 / (upper - lower),
// a position below lower counting as lower, capped at 100; an empty range
// shows 0.
int ProgressPercent(int pos, int lower, int upper);

class CProgressDlg : public CBlackDlg {
 public:
  enum { kTemplateId = 102, kBarId = 1003, kPercentId = 1004, kStatusId = 1005 };
  static DialogTemplate Template();

  explicit CProgressDlg(std::string caption = "Working", Window* parent = nullptr);
  ~CProgressDlg() override;

  bool Create(Window* parent);
  void SetRange(int lower, int upper);
  void SetStatus(const std::string& text);
  int SetPos(int pos);
  bool CheckCancelButton();
  void PumpMessages();
  void ReEnableOwner();
  void DestroyDialog();  // re-enables the owner, then destroys the window
  bool IsOwnerDisabled() const { return m_bOwnerDisabled; }
  CMacProgressCtrl& Bar() { return m_Progress; }

 protected:
  bool OnInitDialog() override;
  void OnCancel() override;
  void OnOK() override {}

 private:
  void UpdatePercent(int pos);
  CMacProgressCtrl m_Progress;
  std::string m_strCaption;
  int m_bCancel = 0;
  int m_nLower = 0, m_nUpper = 100, m_nStep = 10;
  Window* m_pOwner = nullptr;
  bool m_bOwnerDisabled = false;
};

}  // namespace wyl::ui
