// CMainFrame: the program's top-level window. It holds the menu, the main
// toolbar, the bar of pane buttons, the status bar, the docking panes and the
// canvas view, and it hosts the document: every DocumentHost call lands here
// (the painting worker's reports are handed to the UI thread, which serves
// them even while it waits for the worker to stop).
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/frame_state.h"
#include "app/frame_tool_commands.h"
#include "app/panel_quick_tool.h"
#include "app/toolbar_host_wnd.h"
#include "app/wyl_view.h"
#include "browsers/windows/favorite_sheet.h"
#include "browsers/windows/image_browser.h"
#include "browsers/windows/impressions_browser.h"
#include "tools/brush_flow_view.h"
#include "tools/windows/custom_flow_wnd.h"
#include "document/document_host.h"
#include "effects_bridge/vf_box_stage.h"
#include "help/windows/help_pane_dlg.h"
#include "panes/windows/finishing_panes.h"
#include "panes/windows/painter_panes.h"
#include "panes/windows/painting_tool_panes.h"
#include "platform/gui/main_frame.h"
#include "ui/tab_bar.h"
#include "ui/wait_process_dlg.h"

namespace wyl {

class CWYLDoc;
class Profile;
class InfoPane;
class CPano360Wnd;

class CMainFrame : public MainFrame, public DocumentHost, private IEffectProgress, private PainterPaneHost {
 public:
  static constexpr int kToolbarBarId = 4025, kTabBarId = 4004, kStatusBarId = 59393;
  static constexpr int kPaneTemplateName = 6100, kPaneWorker = 104;
  static constexpr int kViewId = 59648;
  static constexpr int kFollowPane = 4023;
  static constexpr int kPaneIconBase = 30000;  // icon resources of the panes: base + pane id
  static constexpr const char* kStyleShopPage = "https://www.wylvora.com/wyl/styles.htm";
  static constexpr int kTimerPendingOpen = 30, kTimerQuit = 31, kTimerCloseBrowser = 32, kTimerCloseFavorites = 33,
                       kTimerCloseImpressions = 34;
  static constexpr int kTimerBatch = 20;  // the next step of a batch, after a painting of it ended
  static constexpr int kStopGraceMs = 5000;
  static constexpr int kTabletModeCommand = 32968;  // "Switch to Tablet (Slate) Mode"

  CMainFrame(CWYLDoc& doc, Profile& profile);
  ~CMainFrame() override;

  // Builds the frame (placement from the settings, bars, panes, view).
  bool Build();

  CWYLView& View() { return m_view; }
  // The main tool bar under the menu and the row of pane buttons.
  CWylToolbarBar& ToolBar() { return m_wndToolBar; }
  ui::CTabBar& TabBar() { return m_wndTabBar; }
  CWYLDoc& Document() { return m_doc; }
  FrameDocState GetDocState() const;

  // Opens a photo as the input; false (with the reason shown) when it does not load.
  bool OpenImage(const std::filesystem::path& path);
  // After a new input: the view shows it, the title and bars follow.
  void ShowNewInput();
  // Opens what a path names: a photo, or a template pack (*why says what happened).
  bool OpenPath(const std::filesystem::path& path);
  // Opens `path` after `delayMs` (the pending open).
  void SetPendingOpen(const std::filesystem::path& path, int delayMs);
  // The image browser laid over the canvas view: opens it, or closes it when open.
  void ToggleImageBrowser();
  bool IsImageBrowserOpen() const { return m_browser != nullptr; }
  CBrowserDlg* ImageBrowser() { return m_browser.get(); }
  // The favourite sheet laid over the canvas view: opens it, or closes it when open.
  void ToggleFavoriteSheet();
  bool IsFavoriteSheetOpen() const { return m_favorites != nullptr; }
  CFavoriteSheet* FavoriteSheet() { return m_favorites.get(); }
  // The impressions browser laid over the canvas view, filtered to a
  // template's name ("*" all). Only while idle or paused outside the pre-pass.
  void ShowImpressionsFor(const std::string& name);
  void CloseImpressions();
  bool IsImpressionsOpen() const { return m_impressions != nullptr; }
  CProfileDlg* ImpressionsBrowser() { return m_impressions.get(); }
  // The brush flow window of the Follow pane, laid over the canvas view.
  void OpenBrushFlowView();
  void CloseBrushFlowView();
  bool IsBrushFlowOpen() const { return m_flowWnd != nullptr; }
  CCustomFlowWnd* BrushFlowWindow() { return m_flowWnd.get(); }
  // The window lying over the canvas view now (null: none).
  Window* FloatingWindow() const;
  // A second start handed a path over (any thread): checked, then opened,
  // and the window comes to the front.
  void OnWakeupPath(const std::string& path);

  // Selects the template the painting uses; false with *error when it is refused.
  bool SelectTemplate(const std::filesystem::path& path, std::string* error = nullptr, int variation = 0);

  // Stop from the UI: the wait window shows while the worker ends; false
  // when it has not ended within kStopGraceMs (it ends by itself later).
  bool StopRun();
  int StopWaitShownCount() const { return m_nStopWaitShown; }
  bool IsStopWaitOpen() const;
  // The waits of the exchange with the sibling programs.
  SiblingPending& SiblingWaits() { return m_siblingPending; }
  // The Painter, advanced and final output panes (null before Build).
  PainterPanes* SidePanes() { return m_sidePanes.get(); }
  PaintingToolPanes* ToolPanes() { return m_toolPanes.get(); }
  QuickToolPages* QuickTool() { return m_quickTool.get(); }
  FinishingPanes* Finishing() { return m_finishingPanes.get(); }

  // The left side shows exactly this pane (an id of no left pane closes them all).
  void ShowSidePane(int id);
  std::string GetStatusLine1() const { return m_sLine1; }
  // What the info pane's displays show (empty before the pane exists).
  std::string InfoLine1() const;
  std::string InfoLine2() const;
  // The info pane's "Show Image Browser" button (null before the pane is built).
  Window* InfoBrowserButton();
  std::string GetStatusLine2() const { return m_sLine2; }
  // Ends the program `ms` after the view's first paint.
  void QuitAfterFirstPaint(int ms);
  // Stores the placement and the pane layout in the settings.
  void StorePlacement();

  // --- DocumentHost ---
  void MessageBox(const std::string& text) override;
  bool AskYesNo(const std::string& text) override;
  bool SaveDialog(const SaveDialogRequest& request, std::filesystem::path& chosen) override;
  bool StateFileDialog(bool save, const std::filesystem::path& startFolder, std::filesystem::path& chosen) override;
  // The colour randomizer dialog (app/frame_tool_commands.cpp).
  bool ColorRandomizerDialog(ColorRandomizerRequest& request) override;
  bool ShiftAndCtrlHeld() const override;
  void GuideDialog(const std::string& page, const std::string& checkCaption, bool& checked) override;
  bool HasView() const override { return true; }
  void RedrawViews(bool redraw) override;
  void ViewClientSize(int& width, int& height) override;
  void ViewCentre(int& x, int& y) override;
  void WaitCursor() override {}
  void StatusLine1(const std::string& text) override;
  void StatusLine2(const std::string& text) override;
  void ShowOverlayText(const std::string& text) override;
  void SetOutputSizeText(const std::string& text) override;
  void OnWorkerMessage(int code, int value, const std::string& text) override;
  void OnRunStage(int stage) override;
  // The batch dialogs and the batch's step timer (app/frame_document_commands.cpp).
  bool BatchProcessDialog(BatchFilesRequest& request) override;
  bool BatchTemplateDialog(BatchTemplatesRequest& request) override;
  bool BatchModulationDialog(BatchModulationRequest& request) override;
  // The template tools the document opens by command: the auto-backup
  // settings ("Auto-Backup...").
  bool TemplateToolDialog(int commandId, const CISImageEx* output) override;
  void StartBatchTimer(int ms) override;
  void OnBeep(unsigned type) override;
  void OpenViewWindow(int window) override;
  void CloseViewWindow(int window) override;
  void RepaintViewWindow(int window) override;
  void ShowImpressions(const std::string& filter, bool show) override;
  std::optional<std::filesystem::path> PreviewFilePath(const std::string& fileName) override;
  // The template overlay ("WYL/objectpacks"): a name in the current
  // template's folder, the user copy first; and where a user copy is written.
  std::optional<std::filesystem::path> ResolveTemplatePath(const std::filesystem::path& nameOrPath) override;
  std::optional<std::filesystem::path> UserTemplateFilePath(const std::string& fileName) override;
  void ReloadBrushFlow(bool customFollow) override;
  void SetBrushFlowTool(int tool) override;
  void OnNotifyPause(int paused) override;
  // The flashback snapshots (worker thread): the view's flashback bar counts them.
  void FlashbackWritten(int index) override { m_view.NoteFlashbackWritten(index); }
  void FlashbackRestored(int) override { m_view.NoteFlashbackRestored(); }
  void ReportEffectFailure(const std::string& text) override;
  IEffectProgress* EffectProgress() override { return this; }
  // The styles' effect inserts run in the window as on the command line.
  bool HasEffectEngine() const override { return true; }
  std::unique_ptr<IEffectStage> MakeEffectStage(const std::function<bool()>& stop) override {
    return m_effectStages(stop);
  }
  void ShowBrushSize(int32_t level, const std::string& label) override;
  void RefreshPainterSizes() override;
  void RefreshPanesFromSettings() override;
  void OnQuickSaveName(const std::string& name) override;
  void BroadcastToPanes(int event, int code, int value) override;
  void VideoExportDialog(bool cubeCross, const std::vector<std::filesystem::path>& frames, int markA,
                         int markB) override;
  void ShowPanelPage(int page) override;
  std::unique_ptr<IFullScreenEditor> MakeFullScreenEditor() override;
  void TemplateEditorDialog(TemplateEditorRequest& request) override;
  // A variation from the knob panel: the next free number beside the
  // template and a description; the Painter pane then lists and opens it.
  bool SaveVariationDialog(const std::filesystem::path& templatePath, const std::string& helpPage,
                           std::string& fileName, std::string& description) override;
  void RescanPresets() override;
  void ShowQuickHelp(const std::string& page) override;
  void OpenPresetInPainter(const std::string& presetFile) override;
  bool ApplyOutlinePreset(const std::string& name) override;
  bool ApplyOutlineData() override;
  bool ApplyLayerPreset(const std::string& name) override;
  bool ApplyLayerData() override;
  // The mask editor for the document's mask commands.
  bool MaskEditorDialog(MaskEditRequest& request) override;
  // The 360 panorama window over the view, opened and closed through the
  // document's floating-window requests.
  void OpenPanoramaWindow();
  void ClosePanoramaWindow();
  CPano360Wnd* PanoramaWindow() const { return m_pano.get(); }

 protected:
  bool OnCommand(int id, int code, Window* sender) override;
  bool OnUpdateCommand(CommandUi& ui) override;
  intptr_t OnMessage(int message, intptr_t w, intptr_t l) override;
  void OnTimer(int id) override;
  void OnClose() override;
  void OnDropFiles(const std::vector<std::filesystem::path>& files, Point pt) override;
  std::unique_ptr<Window> OnCreatePaneContent(int pane_id, Window& host) override;
  bool OnPaneAction(int pane_id, PaneAction action) override;
  void OnPaneShown(int pane_id) override;
  bool OnMouseWheel(unsigned keys, int delta, Point screen_pt) override;

 private:
  // The engine's progress (message 2052) and its finish or abort command,
  // from the thread that runs the effect; answered on the UI thread.
  void OnEffectMessage(unsigned msg, uintptr_t wparam, intptr_t lparam) override;
  void OnEffectCommand(unsigned id) override;
  // --- PainterPaneHost ---
  void ActivatePainterPane() override;
  void StartPainting() override;
  void StopPainting() override { StopRun(); }
  void ShowTemplateText(const std::string& text) override;
  // Runs fn on the UI thread and returns when it has run.
  void RunOnUi(const std::function<void()>& fn);
  // The reports that need no wait of the worker (the stroke count, a repaint
  // of a picture the view already holds) go with one posted message that
  // takes the latest of each; false when this one must wait.
  bool ReportLater(int code, const std::string* line2);
  void ServeLateReports();
  void HandleWorkerMessage(int code, int value, const std::string& text);
  void RefreshBars();
  void UpdateTitle();
  void UpdateRunStatus();
  void OpenDialog();
  void ShowAbout();
  void ShowOptions();
  void ShowMessage(const std::string& titleAndBody, unsigned flags);

  CWYLDoc& m_doc;
  Profile& m_profile;
  CWylToolbarBar m_wndToolBar;
  ui::CTabBar m_wndTabBar;
  CWYLView m_view;
  EffectStageFactory m_effectStages = MakeVFBoxStageFactory();
  std::unique_ptr<CBrowserDlg> m_browser;
  std::unique_ptr<CFavoriteSheet> m_favorites;
  std::unique_ptr<CProfileDlg> m_impressions;
  std::unique_ptr<CCustomFlowWnd> m_flowWnd;
  BrushFlowSource m_flowSource;  // what the brush flow window reads of the document
  void FillFlowSource();
  // The current preset's file title, lower-cased ("" none).
  std::string TemplateTitle() const;
  // Closes the floating windows named (ViewWindow values) and shows the
  // view's scroll bars when none is left.
  void CloseFloating(std::initializer_list<int> windows);
  InfoPane* m_pInfo = nullptr;  // owned by the docking panes
  std::unique_ptr<ui::CWaitProcessDlg> m_stopWait;
  int m_nStopWaitShown = 0;
  int m_nStripHeight = 35;  // the Apply and Start strips under the panes
  bool m_bClosing = false;
  bool m_bPainterShown = false;  // the painter pane's first showing switches to the Presets pane
  std::string m_strWorkerText;
  std::string m_sLine1, m_sLine2 = "Welcome!";
  std::string m_sStage;
  int m_nProgress = 0;
  int m_nSpinner = 0;  // the spinner frame of the engine progress line
  WheelThrottle m_wheel;  // notches closer than 50 ms are swallowed
  bool m_bPaintingRuns = false;
  std::filesystem::path m_pendingOpen;
  std::mutex m_wakeLock;
  std::vector<std::string> m_wakePaths;
  std::mutex m_lateLock;                 // guards the two below
  std::string m_sLateLine2;
  bool m_bLateLine2 = false;
  std::atomic<bool> m_bLateRepaint{false};
  std::atomic<bool> m_bLatePosted{false};  // the message is on its way
  std::unique_ptr<PainterPanes> m_sidePanes;
  SiblingPending m_siblingPending;  // the exchange commands' waits
  std::unique_ptr<FinishingPanes> m_finishingPanes;  // after the Painter pane: its strips start through it
  std::unique_ptr<PaintingToolPanes> m_toolPanes;    // outline, signature, layers, retouch, ...
  help::CHelpPaneDlg m_helpPane;                     // the quick-help pane (4002)
  std::unique_ptr<QuickToolPages> m_quickTool;       // its three pages
  std::unique_ptr<CPano360Wnd> m_pano;               // the 360 panorama window over the view
};

}  // namespace wyl
