// CAlphaHelperDlg: the "Alpha Helper" dialog. It prepares the alpha map of a
// brush set: for each of the 100 brush cells of a colour map it runs a brush
// effect and takes the effect's output as the brush's coverage; the user
// steps through the brushes, tunes the effect in the parameter panel, hands
// an effect to the sibling editor, and exports the sheet as a layered PSD or
// the alpha map as JPEG. Nothing outlives the dialog.
#pragma once

#include <string>

#include "browsers/windows/multiple_selector.h"
#include "effects_bridge/vf_box_process.h"
#include "files/user_diff_data.h"
#include "tools/alpha_helper_sheet.h"
#include "ui/black_dlg.h"
#include "ui/image_wnd.h"
#include "ui/multi_control.h"

namespace wyl {

class CAlphaHelperDlg : public ui::CBlackDlg {
 public:
  enum {
    kTemplateId = 342, kSaveJpg = 1, kClose = 2, kSavePsd = 3, kSlider = 1022, kBrushEdit = 1420,
    kBackTransparent = 1016, kBackWhite = 1017, kBackBlack = 1018, kLoadOptional = 1019, kFillOptional = 1023,
    kFillSolid = 1024, kHeadColourPreview = 1034, kHeadBackground = 1036, kHeadFill = 1037, kHeadEffects = 1274,
    kEffectList = 1279, kPanelHolder = 1280, kEditEffect = 1323, kNext = 1383, kPrev = 1410, kLoadColour = 1412,
    kPreviewHolder = 1413, kAlphaHolder = 1414, kUnlock = 1415, kFillColour = 1416, kBrushesLabel = 1417,
    kTemplateLabel = 1418, kOverviewHolder = 1419, kHeadPreview = 1421
  };
  enum { kRunFinished = 2050, kRunAborted = 2051, kRunTimer = 1, kRetryTimer = 0 };

  explicit CAlphaHelperDlg(Window* parent = nullptr);
  ~CAlphaHelperDlg() override;
  static DialogTemplate MakeTemplate();

  // The button handlers' work after their file dialogs.
  bool LoadColourMapFile(const std::string& path);
  bool LoadOptionalMapFile(const std::string& path);
  bool ChooseEffect(const std::string& listedName);
  void FillEffectList();
  void ShowBrush();
  void RunBrushEffect();
  void GoToBrush(int index);  // as Prev, Next and the slider's release do

  AlphaHelperSheet m_Sheet;
  CVFBoxProcess m_Engine;
  CUserDiffData m_Effects{"WYL", "Vortrel"};
  CMultipleSelector m_EffectList;
  ui::CMultiControl m_Panel;
  ui::CImgWnd m_Preview, m_AlphaView, m_Overview;
  std::string m_strEffectName, m_strLoadedEffect;
  int m_bBusy = 0;

 protected:
  std::unique_ptr<Window> CreateControl(const ControlTemplate& t) override;
  bool OnInitDialog() override;
  bool OnCommand(int id, int code, Window* sender) override;
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;
  void OnTimer(int id) override;
  void OnDestroy() override;

 private:
  void FillParameterPanel();
  void ApplyPanelToEffect();
  void TakeOutput();
  void ShowComposite(const CQuickBitmap& alpha);
  void DrawFillOverview();
  void UpdateButtonLooks();
  bool AskExportAnyway();
  void OnSavePsd();
  void OnSaveJpg();
  void OnEditEffect();
  std::string ChooseImageFile(const char* title);
};

}  // namespace wyl
