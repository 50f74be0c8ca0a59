// CBrightContDlg: the "Brightness/Contrast" dialog. While it is open it
// previews the setting live: every slider move re-renders the caller's
// working buffer from an untouched source copy through a brightness/contrast
// table and invalidates the preview window.
#pragma once

#include <cstdint>

#include "imaging/lut_func.h"
#include "ui/black_dlg.h"

namespace wyl {

class CBrightContDlg : public ui::CBlackDlg {
 public:
  enum { kTemplateId = 233, kBrightSlider = 1000, kBrightEdit = 1001, kContSlider = 1022, kContEdit = 1009,
         kReset = 1020 };
  explicit CBrightContDlg(Window* parent);
  static DialogTemplate MakeTemplate();

  // The caller's fields: set all of them before running the dialog. Both
  // buffers hold width x height 32-bit pixels and belong to the caller.
  Window* m_pPreview = nullptr;
  int m_nBrightness = 0;  // -127..127, in and out
  int m_nContrast = 0;    // -127..127, in and out
  uint8_t* m_pWorking = nullptr;
  const uint8_t* m_pSource = nullptr;
  int m_nWidth = 0, m_nHeight = 0;

  void ReRender();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  bool OnCommand(int id, int code, Window* sender) override;
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;
  bool OnMouseWheel(unsigned keys, int delta, Point screen) override;

 private:
  void OnReset();
  CLUTfunc m_lut;
};

}  // namespace wyl
