// RecordingHost: a DocumentHost for tests and tools without windows. Every
// call is written to a log ("MessageBox Error\nbody", "RedrawViews 1", ...);
// a test scripts an answer or a side effect by setting the slot of the same
// name (lower-case first letter), else the call does the host's default.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "document/document_host.h"

namespace wyl {

class RecordingHost : public DocumentHost {
 public:
  template <class Fn>
  using Slot = std::function<Fn>;

  // The calls so far, oldest first; safe from any thread.
  std::vector<std::string> Calls() const {
    std::lock_guard<std::mutex> l(m_logLock);
    return m_log;
  }
  // The calls whose text starts with `name` (the call's name).
  std::vector<std::string> CallsOf(const std::string& name) const {
    std::lock_guard<std::mutex> l(m_logLock);
    std::vector<std::string> out;
    for (const std::string& c : m_log)
      if (c.compare(0, name.size(), name) == 0 && (c.size() == name.size() || c[name.size()] == ' '))
        out.push_back(c);
    return out;
  }
  void ClearCalls() {
    std::lock_guard<std::mutex> l(m_logLock);
    m_log.clear();
  }

  // --- scripted answers ---
  bool hasView = false;  // HasView()
  Slot<void(const std::string&)> messageBox;
  Slot<bool(const std::string&)> askYesNo;
  Slot<bool(const std::filesystem::path&, const std::string&, std::string&, std::string&)> saveVariationDialog;
  Slot<bool(bool, const std::filesystem::path&, std::filesystem::path&)> stateFileDialog;
  Slot<bool(const SaveDialogRequest&, std::filesystem::path&)> saveDialog;
  Slot<void(bool)> redrawViews;
  Slot<void()> closeFloatingWindows;
  Slot<void(int)> closeViewWindow, openViewWindow, repaintViewWindow;
  Slot<void(const std::string&, bool)> showImpressions;
  Slot<void(bool)> reloadBrushFlow;
  Slot<void(int)> setBrushFlowTool;
  Slot<void(int&, int&)> viewClientSize, viewCentre;
  Slot<void()> waitCursor;
  Slot<void(int)> showPanelPage;
  Slot<void(int, bool)> showImageSlot;
  Slot<void(const std::string&)> statusLine1, statusLine2, showOverlayText;
  Slot<void(const std::string&, const std::string&, const std::string&)> showStepBanner;
  Slot<void()> hideStepBanner;
  Slot<void(const std::string&)> setOutputSizeText;
  Slot<bool()> startFromPainterPane, stopFromPainterPane;
  Slot<bool(BakeResizeRequest&)> bakeResizeDialog;
  Slot<bool(MaskEditRequest&)> maskEditorDialog;
  Slot<bool(ColorRandomizerRequest&)> colorRandomizerDialog;
  bool shiftAndCtrlHeld = false;  // ShiftAndCtrlHeld()
  Slot<void(const std::string&, const std::string&, bool&)> guideDialog;
  Slot<bool(int&, int&)> canvasSizeDialog;
  Slot<void(TemplateEditorRequest&)> templateEditorDialog;
  Slot<bool(int, const CISImageEx*)> templateToolDialog;
  std::vector<std::filesystem::path> presetFiles;
  std::pair<std::filesystem::path, std::filesystem::path> stockAndUserFolders;
  Slot<std::unique_ptr<IFullScreenEditor>()> makeFullScreenEditor;
  Slot<bool(BatchFilesRequest&)> batchProcessDialog;
  Slot<bool(BatchTemplatesRequest&)> batchTemplateDialog;
  Slot<bool(BatchModulationRequest&)> batchModulationDialog;
  Slot<void(int)> startBatchTimer;
  Slot<void()> storePainterSettings, refreshPanesFromSettings, rescanPresets;
  Slot<void(const std::string&)> openPresetInPainter;
  Slot<void(const std::string&, const std::string&)> selectPreset;
  Slot<void(int, int, int)> broadcastToPanes;
  Slot<void(int32_t, const std::string&)> showBrushSize, showPassBrush;
  Slot<void()> refreshPainterSizes;
  Slot<void(int)> flashbackWritten, flashbackRestored;
  Slot<void()> paneCommitted;
  Slot<bool(const std::string&)> applyOutlinePreset, applyLayerPreset;
  Slot<bool()> applyOutlineData, applyLayerData;
  Slot<void(int, int, const std::string&)> onWorkerMessage;
  Slot<void(unsigned)> onBeep;
  Slot<void(int)> onNotifyPause;
  Slot<void()> onRefreshPainterPause;
  Slot<void(const std::string&)> onQuickSaveName;
  Slot<void(int)> onRunStage;
  Slot<bool()> stopRequested;
  Slot<int(int)> exchangePaintState;
  Slot<void(const std::string&)> reportEffectFailure;
  Slot<std::filesystem::path()> tempFolder;
  Slot<std::filesystem::path(const std::filesystem::path&)> resolveTemplatePath;
  Slot<std::filesystem::path(const std::string&)> userTemplateFilePath, previewFilePath;
  EffectStageFactory effectStageFactory;
  IEffectProgress* effectProgress = nullptr;

  // --- DocumentHost ---
  void MessageBox(const std::string& text) override {
    Log("MessageBox " + text);
    if (messageBox) messageBox(text);
  }
  bool AskYesNo(const std::string& text) override {
    Log("AskYesNo " + text);
    return askYesNo ? askYesNo(text) : DocumentHost::AskYesNo(text);
  }
  bool SaveVariationDialog(const std::filesystem::path& templatePath, const std::string& helpPage,
                           std::string& fileName, std::string& description) override {
    Log("SaveVariationDialog " + templatePath.string());
    return saveVariationDialog && saveVariationDialog(templatePath, helpPage, fileName, description);
  }
  bool StateFileDialog(bool save, const std::filesystem::path& startFolder, std::filesystem::path& chosen) override {
    Log(std::string("StateFileDialog ") + (save ? "save " : "load ") + startFolder.string());
    return stateFileDialog && stateFileDialog(save, startFolder, chosen);
  }
  bool SaveDialog(const SaveDialogRequest& request, std::filesystem::path& chosen) override {
    Log("SaveDialog " + request.proposedName);
    return saveDialog && saveDialog(request, chosen);
  }
  bool HasView() const override { return hasView; }
  void RedrawViews(bool redraw) override {
    Log(std::string("RedrawViews ") + (redraw ? "1" : "0"));
    if (redrawViews) redrawViews(redraw);
  }
  void CloseFloatingWindows() override {
    Log("CloseFloatingWindows");
    if (closeFloatingWindows) closeFloatingWindows();
  }
  void CloseViewWindow(int window) override {
    Log("CloseViewWindow " + std::to_string(window));
    if (closeViewWindow) closeViewWindow(window);
  }
  void OpenViewWindow(int window) override {
    Log("OpenViewWindow " + std::to_string(window));
    if (openViewWindow) openViewWindow(window);
  }
  void RepaintViewWindow(int window) override {
    Log("RepaintViewWindow " + std::to_string(window));
    if (repaintViewWindow) repaintViewWindow(window);
  }
  void ShowImpressions(const std::string& filter, bool show) override {
    Log("ShowImpressions " + filter + (show ? " 1" : " 0"));
    if (showImpressions) showImpressions(filter, show);
  }
  void ReloadBrushFlow(bool customFollow) override {
    Log(std::string("ReloadBrushFlow ") + (customFollow ? "1" : "0"));
    if (reloadBrushFlow) reloadBrushFlow(customFollow);
  }
  void SetBrushFlowTool(int tool) override {
    Log("SetBrushFlowTool " + std::to_string(tool));
    if (setBrushFlowTool) setBrushFlowTool(tool);
  }
  void ViewClientSize(int& width, int& height) override {
    Log("ViewClientSize");
    if (viewClientSize) viewClientSize(width, height);
  }
  void ViewCentre(int& x, int& y) override {
    Log("ViewCentre");
    if (viewCentre) viewCentre(x, y);
  }
  void WaitCursor() override {
    Log("WaitCursor");
    if (waitCursor) waitCursor();
  }
  void ShowPanelPage(int page) override {
    Log("ShowPanelPage " + std::to_string(page));
    if (showPanelPage) showPanelPage(page);
  }
  void ShowImageSlot(int slot, bool show) override {
    Log("ShowImageSlot " + std::to_string(slot) + (show ? " 1" : " 0"));
    if (showImageSlot) showImageSlot(slot, show);
  }
  void StatusLine1(const std::string& text) override {
    Log("StatusLine1 " + text);
    if (statusLine1) statusLine1(text);
  }
  void StatusLine2(const std::string& text) override {
    Log("StatusLine2 " + text);
    if (statusLine2) statusLine2(text);
  }
  void ShowOverlayText(const std::string& text) override {
    Log("ShowOverlayText " + text);
    if (showOverlayText) showOverlayText(text);
  }
  void ShowStepBanner(const std::string& caption, const std::string& subFolder,
                      const std::string& picture) override {
    Log("ShowStepBanner " + caption);
    if (showStepBanner) showStepBanner(caption, subFolder, picture);
  }
  void HideStepBanner() override {
    Log("HideStepBanner");
    if (hideStepBanner) hideStepBanner();
  }
  bool StartFromPainterPane() override {
    Log("StartFromPainterPane");
    return startFromPainterPane && startFromPainterPane();
  }
  bool StopFromPainterPane() override {
    Log("StopFromPainterPane");
    return stopFromPainterPane && stopFromPainterPane();
  }
  void SyncClearCanvasOption(bool on) override { Log(std::string("SyncClearCanvasOption ") + (on ? "1" : "0")); }
  void SetPaintNonStop() override { Log("SetPaintNonStop"); }
  bool MaskEditorDialog(MaskEditRequest& request) override {
    Log("MaskEditorDialog " + std::to_string(request.mode) + " " + request.helpPage);
    return maskEditorDialog && maskEditorDialog(request);
  }
  bool ShiftAndCtrlHeld() const override { return shiftAndCtrlHeld; }
  void GuideDialog(const std::string& page, const std::string& checkCaption, bool& checked) override {
    Log("GuideDialog " + page);
    if (guideDialog) guideDialog(page, checkCaption, checked);
  }
  bool ColorRandomizerDialog(ColorRandomizerRequest& request) override {
    Log("ColorRandomizerDialog");
    return colorRandomizerDialog && colorRandomizerDialog(request);
  }
  bool BakeResizeDialog(BakeResizeRequest& request) override {
    Log("BakeResizeDialog " + std::to_string(request.width) + "x" + std::to_string(request.height));
    return bakeResizeDialog && bakeResizeDialog(request);
  }
  void AddToRecentFiles(const std::filesystem::path& path) override { Log("AddToRecentFiles " + path.string()); }
  void VideoExportDialog(bool cubeCross, const std::vector<std::filesystem::path>& frames, int markA,
                         int markB) override {
    Log("VideoExportDialog " + std::to_string(cubeCross) + " " + std::to_string(frames.size()) + " " +
        std::to_string(markA) + " " + std::to_string(markB));
  }
  void AddToFavoriteSheet(int withSettings) override { Log("AddToFavoriteSheet " + std::to_string(withSettings)); }
  void SetOutputSizeText(const std::string& text) override {
    Log("SetOutputSizeText " + text);
    if (setOutputSizeText) setOutputSizeText(text);
  }
  bool BatchProcessDialog(BatchFilesRequest& request) override {
    Log("BatchProcessDialog");
    return batchProcessDialog && batchProcessDialog(request);
  }
  bool BatchTemplateDialog(BatchTemplatesRequest& request) override {
    Log("BatchTemplateDialog");
    return batchTemplateDialog && batchTemplateDialog(request);
  }
  bool BatchModulationDialog(BatchModulationRequest& request) override {
    Log("BatchModulationDialog");
    return batchModulationDialog && batchModulationDialog(request);
  }
  void StartBatchTimer(int ms) override {
    Log("StartBatchTimer " + std::to_string(ms));
    if (startBatchTimer) startBatchTimer(ms);
  }
  std::unique_ptr<IFullScreenEditor> MakeFullScreenEditor() override {
    Log("MakeFullScreenEditor");
    return makeFullScreenEditor ? makeFullScreenEditor() : nullptr;
  }
  void StorePainterSettings() override {
    Log("StorePainterSettings");
    if (storePainterSettings) storePainterSettings();
  }
  void RefreshPanesFromSettings() override {
    Log("RefreshPanesFromSettings");
    if (refreshPanesFromSettings) refreshPanesFromSettings();
  }
  void TemplateEditorDialog(TemplateEditorRequest& request) override {
    Log("TemplateEditorDialog");
    if (templateEditorDialog) templateEditorDialog(request);
  }
  bool TemplateToolDialog(int commandId, const CISImageEx* output) override {
    Log("TemplateToolDialog " + std::to_string(commandId) + (output ? " output" : ""));
    return templateToolDialog ? templateToolDialog(commandId, output) : false;
  }
  void ShowQuickHelp(const std::string& page) override { Log("ShowQuickHelp " + page); }
  bool CanvasSizeDialog(int& width, int& height) override {
    Log("CanvasSizeDialog " + std::to_string(width) + "x" + std::to_string(height));
    return canvasSizeDialog ? canvasSizeDialog(width, height) : false;
  }
  std::vector<std::filesystem::path> PresetFiles() override { return presetFiles; }
  std::pair<std::filesystem::path, std::filesystem::path> StockAndUserFolders(const std::string& product,
                                                                           const std::string& sub) override {
    Log("StockAndUserFolders " + product + " " + sub);
    return stockAndUserFolders;
  }
  void RescanPresets() override {
    Log("RescanPresets");
    if (rescanPresets) rescanPresets();
  }
  void OpenPresetInPainter(const std::string& presetFile) override {
    Log("OpenPresetInPainter " + presetFile);
    if (openPresetInPainter) openPresetInPainter(presetFile);
  }
  void SelectPreset(const std::string& name, const std::string& variation) override {
    Log("SelectPreset " + name + " " + variation);
    if (selectPreset) selectPreset(name, variation);
  }
  void BroadcastToPanes(int a, int b, int c) override {
    Log("BroadcastToPanes " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
    if (broadcastToPanes) broadcastToPanes(a, b, c);
  }
  void ShowBrushSize(int32_t level, const std::string& label) override {
    Log("ShowBrushSize " + std::to_string(level) + " " + label);
    if (showBrushSize) showBrushSize(level, label);
  }
  void ShowPassBrush(int32_t level, const std::string& label) override {
    Log("ShowPassBrush " + std::to_string(level) + " " + label);
    if (showPassBrush) showPassBrush(level, label);
  }
  void RefreshPainterSizes() override {
    Log("RefreshPainterSizes");
    if (refreshPainterSizes) refreshPainterSizes();
  }
  void FlashbackWritten(int index) override {
    Log("FlashbackWritten " + std::to_string(index));
    if (flashbackWritten) flashbackWritten(index);
  }
  void FlashbackRestored(int index) override {
    Log("FlashbackRestored " + std::to_string(index));
    if (flashbackRestored) flashbackRestored(index);
  }
  void PaneCommitted() override {
    Log("PaneCommitted");
    if (paneCommitted) paneCommitted();
  }
  bool ApplyOutlinePreset(const std::string& name) override {
    Log("ApplyOutlinePreset " + name);
    return applyOutlinePreset && applyOutlinePreset(name);
  }
  bool ApplyOutlineData() override {
    Log("ApplyOutlineData");
    return applyOutlineData && applyOutlineData();
  }
  bool ApplyLayerPreset(const std::string& name) override {
    Log("ApplyLayerPreset " + name);
    return applyLayerPreset && applyLayerPreset(name);
  }
  bool ApplyLayerData() override {
    Log("ApplyLayerData");
    return applyLayerData && applyLayerData();
  }
  void OnWorkerMessage(int code, int value, const std::string& text) override {
    Log("OnWorkerMessage " + std::to_string(code) + " " + std::to_string(value) + " " + text);
    if (onWorkerMessage) onWorkerMessage(code, value, text);
  }
  void OnBeep(unsigned type) override {
    Log("OnBeep " + std::to_string(type));
    if (onBeep) onBeep(type);
  }
  void OnNotifyPause(int paused) override {
    Log("OnNotifyPause " + std::to_string(paused));
    if (onNotifyPause) onNotifyPause(paused);
  }
  void OnRefreshPainterPause() override {
    Log("OnRefreshPainterPause");
    if (onRefreshPainterPause) onRefreshPainterPause();
  }
  void OnQuickSaveName(const std::string& name) override {
    Log("OnQuickSaveName " + name);
    if (onQuickSaveName) onQuickSaveName(name);
  }
  void OnRunStage(int stage) override {
    Log("OnRunStage " + std::to_string(stage));
    if (onRunStage) onRunStage(stage);
  }
  // Polled often by the long passes: not logged.
  bool StopRequested() override { return stopRequested && stopRequested(); }
  int ExchangePaintState(int code) override {
    Log("ExchangePaintState " + std::to_string(code));
    return exchangePaintState ? exchangePaintState(code) : 0;
  }
  void ReportEffectFailure(const std::string& text) override {
    Log("ReportEffectFailure " + text);
    if (reportEffectFailure) reportEffectFailure(text);
  }
  std::filesystem::path TempFolder() override { return tempFolder ? tempFolder() : std::filesystem::path(); }
  std::optional<std::filesystem::path> ResolveTemplatePath(const std::filesystem::path& nameOrPath) override {
    if (!resolveTemplatePath) return std::nullopt;
    return resolveTemplatePath(nameOrPath);
  }
  std::optional<std::filesystem::path> UserTemplateFilePath(const std::string& fileName) override {
    if (!userTemplateFilePath) return std::nullopt;
    return userTemplateFilePath(fileName);
  }
  std::optional<std::filesystem::path> PreviewFilePath(const std::string& fileName) override {
    if (!previewFilePath) return std::nullopt;
    return previewFilePath(fileName);
  }
  bool HasEffectEngine() const override { return static_cast<bool>(effectStageFactory); }
  std::unique_ptr<IEffectStage> MakeEffectStage(const std::function<bool()>& stop) override {
    return effectStageFactory ? effectStageFactory(stop) : nullptr;
  }
  IEffectProgress* EffectProgress() override { return effectProgress; }

 private:
  void Log(std::string text) {
    std::lock_guard<std::mutex> l(m_logLock);
    m_log.push_back(std::move(text));
  }
  mutable std::mutex m_logLock;
  std::vector<std::string> m_log;  // guarded by m_logLock
};

}  // namespace wyl
