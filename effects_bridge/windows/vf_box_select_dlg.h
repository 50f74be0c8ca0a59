// CVFBoxSelectDlg: the "Vortrel Effect" dialog in which the user picks the
// effect file of a style's effect slot, tunes its published parameters and
// sees it on a preview (a stock test picture or the document's input)
// before confirming. The caller presets the slot's choice, runs it modally
// and on OK reads the choice back; on Cancel nothing changes for it.
//
// The dialog holds its own engine wrapper (constructing it resets the
// engine's graph, destroying it frees it). The list's thumbnails are made
// on a worker thread through the thumbnail cache; while the worker holds the
// engine for a moment the dialog waits for it, and when the worker has
// loaded another graph the dialog loads its effect again with the values
// its panel shows.
#pragma once

#include <memory>
#include <string>

#include "effects_bridge/effect_chooser_model.h"
#include "effects_bridge/effect_thumbnails.h"
#include "effects_bridge/vf_box_process.h"
#include "effects_bridge/windows/effect_list_wnd.h"
#include "engine/api/vortrel.h"
#include "files/user_diff_data.h"
#include "ui/black_dlg.h"
#include "ui/head_static.h"
#include "ui/multi_control.h"
#include "ui/preview_wnds.h"

namespace wyl {

class Profile;

class CVFBoxSelectDlg : public ui::CBlackDlg {
 public:
  enum {
    kTemplateId = 280, kRadioInternal = 1040, kRadioVortrel = 1041, kListFrame = 1279, kCountLabel = 1391,
    kMainHeader = 1037, kMainLabel = 1034, kMainSlider = 1000, kEditInVortrel = 1323, kPreviewFrame = 1058,
    kDetails = 1200, kImport = 1203, kViewNoEffect = 1201, kPreviewHeader = 1038, kRadioTestImage = 1107,
    kRadioInputImage = 1109, kTestSlider = 1202, kParamsHeader = 1036, kPanelFrame = 1280, kGetMore = 1199,
    kPoweredBy = 1278,
    kFinishCommand = 2050, kAbortCommand = 2051, kStartMessage = 2049, kNodeRequest = 2039,
    kThumbnailArrived = 2061, kPreviewTimer = 1
  };
  static constexpr int kMainSliderMax = 200;

  explicit CVFBoxSelectDlg(Window* parent = nullptr, Profile* profile = nullptr);
  ~CVFBoxSelectDlg() override;
  static DialogTemplate MakeTemplate();

  // What the caller sets before DoModal and reads after it.
  EffectChoice m_Choice;
  const CISImageEx* inputImage = nullptr;
  void SetMainValue(double v) { m_Choice.SetMainValue(v); }
  double GetMainValue() const { return m_Choice.GetMainValue(); }
  void SetEffectParams(const EffectSlotRecord& r) { m_Choice.SetEffectParams(r); }
  void GetEffectParams(EffectSlotRecord& r) const { m_Choice.GetEffectParams(r); }

  // Reached by tests and the caller's checks.
  CEffectListWnd& GetList() { return m_List; }
  ui::CMultiControl& GetPanel() { return m_Panel; }
  ui::CPreviewWndSimple& GetPreview() { return m_Preview; }
  const CQuickBitmap& GetWorkImage() const { return workImage; }
  double GetPreviewScale() const { return previewScale; }
  const std::string& GetStatusCaption() const { return m_strStatus; }
  EffectThumbnailWorker& GetThumbnailWorker() { return m_Thumbs; }
  int GetPreviewRuns() const { return m_nPreviewRuns; }
  // The cache the list's thumbnails come from (before OnInitDialog).
  void SetThumbnailCache(const EffectThumbnailCache& cache) { m_Cache = cache; }
  // Runs the preview now (what timer 1 does).
  void RunPreview();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  bool OnCommand(int id, int code, Window* sender) override;
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;
  void OnTimer(int id) override;
  intptr_t OnMessage(int message, intptr_t w, intptr_t l) override;
  void OnDestroy() override;

 private:
  static void NotifyMessage(void* context, unsigned msg, uintptr_t wparam, intptr_t lparam);
  static void NotifyCommand(void* context, unsigned id);
  void OnEngineFinished();
  void FillEffectList();
  void FillTestImageSlider();
  void LoadPreviewSource();
  void UpdateControlStates();
  void ReadParamsFromEngine();
  void FillParamPanel();
  void SetMainLabel();
  bool LoadEffect(const std::string& path);
  bool EnsureEngine();
  void ChooseListItem(int item);
  void OnImport();
  void OnEditInVortrel();
  void OnEffectDetails();
  void ShowStatus(const std::string& text);
  void StartThumbnails();

  Profile& m_profile;
  CUserDiffData m_Overlay;
  std::filesystem::path m_StockFolder;
  CQuickBitmap workImage;
  double previewScale = 1.0;
  CQuickBitmap promoImage;
  CQuickBitmap m_DefaultThumb;
  CVFBoxProcess process;
  VortrelNotify m_Notify{};
  CEffectListWnd m_List;
  ui::CPreviewWndSimple m_Preview;
  ui::CMultiControl m_Panel;
  ui::CHeadStatic m_headMain, m_headPreview, m_headParams;
  std::string m_strStatus;
  EffectThumbnailCache m_Cache;
  EffectThumbnailWorker m_Thumbs;
  int m_nPreviewRuns = 0;
};

}  // namespace wyl
