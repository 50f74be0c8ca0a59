// CReduceColorsDlg: the "Reduce Colors" dialog. It reduces the caller's
// working 24-bit image to the chosen number of colours, each time from the
// untouched source copy, and asks the view to refresh; the caller restores
// its image on Cancel and keeps it on OK.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/profile.h"
#include "ui/black_dlg.h"

namespace wyl {

class CReduceColorsDlg : public ui::CBlackDlg {
 public:
  enum { kTemplateId = 254, kCountSlider = 1000, kCountEdit = 1001 };
  explicit CReduceColorsDlg(Window* parent, Profile& profile = Profile::App());
  static DialogTemplate MakeTemplate();

  // The view's refresh (rebuild its display from the working buffer and
  // redraw); empty when there is no view.
  std::function<void()> m_fnRefreshView;
  uint8_t* m_pWorking = nullptr;       // packed 24-bit RGB, edited in place
  const uint8_t* m_pSource = nullptr;  // the same size, never written
  int m_nWidth = 0, m_nHeight = 0;
  int m_nColors = 32;
  int m_nReductions = 0;  // how many reductions ran while the dialog was open

 protected:
  bool OnInitDialog() override;
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;
  bool OnMouseWheel(unsigned keys, int delta, Point screen) override;

 private:
  void Reduce();
  Profile& m_profile;
};

}  // namespace wyl
