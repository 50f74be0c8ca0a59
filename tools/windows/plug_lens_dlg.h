// CPlugLens: the "Lens Correction" dialog. A reduced copy of the picture is
// corrected live while the amount slider moves (bilinear while dragging,
// bicubic on release), optionally under a grid; after OK the caller applies
// the same correction to its full-size picture through ApplyCorrection.
#pragma once

#include "imaging/is_image_ex.h"
#include "imaging/lens_correction.h"
#include "ui/black_dlg.h"
#include "ui/image_wnd.h"

namespace wyl {

class CPlugLens : public ui::CBlackDlg {
 public:
  enum { kTemplateId = 253, kAmountSlider = 1000, kAmountEdit = 1001, kOverlayGrid = 1006, kBarrel = 1040,
         kPincushion = 1041, kImageArea = 1053 };
  explicit CPlugLens(Window* parent);
  static DialogTemplate MakeTemplate();

  CISImageEx m_Source;  // 24-bit copy of the picture, set before the modal run
  LensCorrection m_Lens;  // amount, quality, type and grid flag
  int& m_nAmount = m_Lens.m_nAmount;
  int& m_nQuality = m_Lens.m_nQuality;
  int& m_nCorrectionType = m_Lens.m_nCorrectionType;
  int& m_bOverlayGrid = m_Lens.m_bOverlayGrid;
  bool m_bGridBox = false;  // check box 1006, copied into m_bOverlayGrid

  // Fills `out` (re-created at the input's size, 24 bits) with the corrected
  // input; false for an empty or non-24-bit input.
  bool ApplyCorrection(const CISImageEx& in, CISImageEx& out, int flag) const;

  const CISImageEx& PreviewBase() const { return m_PreviewBase; }
  ui::CImgWnd& ImageWindow() { return m_ImageWnd; }

 protected:
  bool OnInitDialog() override;
  bool OnCommand(int id, int code, Window* sender) override;
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;
  bool OnMouseWheel(unsigned keys, int delta, Point screen) override;

 private:
  void Recompute(int code);

  CISImageEx m_PreviewBase;
  ui::CImgWnd m_ImageWnd;
};

}  // namespace wyl
