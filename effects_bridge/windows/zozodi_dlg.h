// CZOzodiDlg: the step tool ("Z-Ozodi Helper"). Its presets are effect
// graphs that save the paint of each step as step0001.png, step0002.png ...
// into the documents folder; the dialog runs the chosen preset on the
// painting, collects the step pictures, dresses them by the chosen style
// (CZOzodiCompose), shows them one at a time and exports them as numbered
// PNG files at a chosen width.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "effects_bridge/vf_box_process.h"
#include "effects_bridge/windows/effect_list_wnd.h"
#include "effects_bridge/zozodi_compose.h"
#include "effects_bridge/zozodi_steps.h"
#include "engine/api/vortrel.h"
#include "files/user_diff_data.h"
#include "ui/black_dlg.h"
#include "ui/head_static.h"
#include "ui/multi_control.h"
#include "ui/preview_wnds.h"

namespace wyl {

class CZOzodiDlg : public ui::CBlackDlg {
 public:
  enum {
    kTemplateId = 328, kSwatches = 1006, kMarks = 1007, kPreviewFrame = 1058, kSelectorFrame = 1279,
    kPoweredBy = 1278, kEditInVortrel = 1386, kPanelFrame = 1280, kParamsHeader = 1036, kStepsHeader = 1037,
    kExportAll = 1387, kCounter = 1385, kPrev = 1382, kNext = 1383, kFinalWidth = 1009, kStyleFirst = 1040,
    kStyleMask = 1041, kStyleTransparent = 1042, kMaskColour = 1388, kDescription = 1001,
    kFinishCommand = 2050, kAbortCommand = 2051, kStartMessage = 2049, kNodeRequest = 2039,
    kRunTimer = 1, kRedressTimer = 2, kPlayTimer = 3, kParamCount = 10
  };

  explicit CZOzodiDlg(Window* parent = nullptr);
  ~CZOzodiDlg() override;
  static DialogTemplate MakeTemplate();

  // The painting the steps are made of (24-bit); set before the dialog runs.
  const CISImageEx* inputImage = nullptr;

  // Dialog data.
  std::string m_strCounter = "0/0";
  int m_nFinalWidth = 1200;
  int m_nStyle = 0;
  bool m_bSwatches = true;
  bool m_bMarks = false;
  std::string m_strDescription = "Select preset...";
  int m_nMaskColour = 0;

  // Reached by tests.
  CEffectListWnd& GetSelector() { return m_Selector; }
  ui::CMultiControl& GetPanel() { return m_Panel; }
  ui::CPreviewWndSimple& GetPreview() { return m_Preview; }
  CZOzodiSteps& GetSteps() { return m_Steps; }
  CZOzodiCompose& GetCompose() { return m_Compose; }
  int GetCurrentStep() const { return m_nCurrent; }
  const CQuickBitmap& GetWorkImage() const { return m_Work; }
  int GetRunCount() const { return m_nRuns; }
  const std::string& GetLastExportPath() const { return m_strLastExport; }
  // What the timers do, for tests that do not wait for them.
  void FireTimer(int id) { OnTimer(id); }
  // Exports to `chosen` as the save dialog would have named it.
  void ExportTo(const std::filesystem::path& chosen);

 protected:
  bool OnInitDialog() override;
  bool OnCommand(int id, int code, Window* sender) override;
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;
  void OnTimer(int id) override;
  intptr_t OnMessage(int message, intptr_t w, intptr_t l) override;
  void OnDestroy() override;

 private:
  static void NotifyMessage(void* context, unsigned msg, uintptr_t wparam, intptr_t lparam);
  static void NotifyCommand(void* context, unsigned id);
  void LoadPresets();
  void SetWorkFromInput(int width);
  void FillParamPanel();
  void StoreParamCache();
  void RunPreset();
  void CollectSteps();
  void ShowStep(int index);
  void OnStyle();
  void OnExportAllSteps();
  void ExportSteps();
  void OnEditInVortrel();
  void EnableStepControls(bool on);
  void SetMessage(const std::string& text, bool redraw);
  bool LoadPreset(const std::string& path);

  CUserDiffData m_Overlay;
  ui::CPreviewWndSimple m_Preview;
  CEffectListWnd m_Selector;
  std::vector<std::string> m_arrDescriptions;
  ui::CMultiControl m_Panel;
  ui::CHeadStatic m_headParams, m_headSteps;
  CVFBoxProcess process;
  VortrelNotify m_Notify{};
  CQuickBitmap m_Work;
  CZOzodiSteps m_Steps;
  CZOzodiCompose m_Compose;
  int m_nCurrent = 0;
  double m_Cache[kParamCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  std::string m_strCurrentPreset, m_strLastPreset;
  std::filesystem::path m_ExportPath;
  std::string m_strLastExport;
  bool m_bAutoplay = false;
  bool m_bPresetLoaded = false;
  int m_nRuns = 0;
};

}  // namespace wyl
