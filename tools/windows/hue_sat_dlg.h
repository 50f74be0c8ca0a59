// CHueSatDlg: the "Hue/Saturation" dialog. Every slider move re-applies the
// adjustment to a fresh copy of the caller's untouched source and
// invalidates the caller's view; OK returns the four values.
#pragma once

#include <cstdint>

#include "platform/core/profile.h"
#include "tools/image_adjust_values.h"
#include "ui/black_dlg.h"

namespace wyl {

class CHueSatDlg : public ui::CBlackDlg {
 public:
  enum { kTemplateId = 232, kHueSlider = 1000, kHueEdit = 1001, kAdaptive = 1006, kSatEdit = 1009,
         kLightEdit = 1011, kReset = 1015, kSatSlider = 1022, kLightSlider = 1023 };
  explicit CHueSatDlg(Window* parent, Profile& profile = Profile::App());
  static DialogTemplate MakeTemplate();

  HueSatValues m_Values;  // the caller overwrites them before showing the dialog
  Window* m_pPreview = nullptr;
  uint8_t* m_pPreviewPixels = nullptr;       // width x height blue, green, red, alpha
  const uint8_t* m_pSourcePixels = nullptr;  // the untouched copy
  int m_nWidth = 0, m_nHeight = 0;

  void UpdatePreview();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  bool OnCommand(int id, int code, Window* sender) override;
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;
  bool OnMouseWheel(unsigned keys, int delta, Point screen) override;

 private:
  Profile& m_profile;
};

}  // namespace wyl
