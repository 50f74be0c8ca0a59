// CResizeoutDlg: the "Bake/Resize Output" dialog. It only collects the
// choice: bake or remove the post-processing, a new output size with the
// proportions locked, and an upscale method, each illustrated by an
// example picture the caller prepared; or a backup point to create or
// restore. The document carries the choice out after the dialog.
#pragma once

#include <memory>

#include "imaging/is_image_ex.h"
#include "tools/resize_out_values.h"
#include "ui/black_dlg.h"
#include "ui/preview_wnds.h"

namespace wyl {

class CResizeoutDlg : public ui::CBlackDlg {
 public:
  enum {
    kTemplateId = 265, kWidthEdit = 1001, kHeightEdit = 1009, kPreviewHolder = 1011, kCreateBackup = 1015,
    kRestoreBackup = 1016, kHeadResize = 1035, kHeadType = 1036, kHeadMethod = 1037, kBake = 1040,
    kRemove = 1041, kArt = 1042, kFast = 1107, kReset = 1163, k100 = 1329, k150 = 1330, k200 = 1331
  };
  enum { kRatioTimer = 0 };
  explicit CResizeoutDlg(Window* parent);
  static DialogTemplate MakeTemplate();

  ResizeOutValues m_Values;
  // A the output without post-processing, B the current output, C and D an
  // enlargement by the fast and by the art method (24-bit RGB).
  CISImageEx m_ExampleA, m_ExampleB, m_ExampleC, m_ExampleD;
  ui::CPreviewWndSimple m_Preview;

  void ShowTypeExample();
  void ShowMethodExample();
  // The ratio lock's step (timer 0, every 100 ms).
  void RatioTick();

 protected:
  std::unique_ptr<Window> CreateControl(const ControlTemplate& t) override;
  bool OnInitDialog() override;
  void OnOK() override;
  bool OnCommand(int id, int code, Window* sender) override;
  void OnTimer(int id) override;
  void OnDestroy() override;

 private:
  void ShowExample(const CISImageEx& image);
  void ShowSize();
};

}  // namespace wyl
