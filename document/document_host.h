// DocumentHost: everything the document asks of whoever hosts it (the main
// frame with its views and panes, the headless painter, a test). The host is
// filled once, by implementing the calls it serves; every call has a default
// that is what the document does without a window: messages go nowhere,
// dialogs are cancelled, a Yes/No question is answered Yes, the views and
// panes are absent.
//
// Threads: the calls of the run reports group (and the status lines, the
// stage banner and the brush-size box, which the run also reaches) come on
// the painting worker while a run goes; the host hands them to the UI thread
// and returns when they are handled. Everything else comes on the thread that
// called the document.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "document/effects/effect_stage.h"

namespace wyl {

class CWYLDoc;
class CQuickBitmap;
class CBatchList;
class CKnobPanel;

// The view's floating windows; at most one is open at a time.
enum ViewWindow : int { kWndInlineGuide = 0, kWndImageBrowser, kWndFavourites, kWndImpressions,
                        kWndKnobPalette, kWndPanorama, kWndBrushFlow };

// What the save dialog is asked to show.
struct SaveDialogRequest {
  std::string title = "Save image";
  std::string proposedName;
  std::filesystem::path startFolder;
  std::string filter = "JPG File (*.jpg)|*.jpg|Portable Graphics (*.png)|*.png|Windows Bitmap (*.bmp)|*.bmp|"
                       "Tif File (*.tif)|*.tif|Targa File (*.tga)|*.tga||";
  std::string defaultExtension = "*.jpg";
};

class CISImageEx;

// What the "Bake/Resize Output" dialog shows and answers.
struct BakeResizeRequest {
  int width = 0, height = 0;            // the output's size
  const CISImageEx* bakePreview = nullptr;
  const CISImageEx* removePreview = nullptr;
  const CISImageEx* fastPreview = nullptr;
  const CISImageEx* artPreview = nullptr;
  // The answer: 1 OK, 2 "Create Backup", 3 "Restore from last Backup".
  int result = 1;
  int newWidth = 0, newHeight = 0;      // kept in the output's proportions by the dialog
  int removePostProcessing = 0;         // 0 bake, 1 remove
  int artUpscale = 0;                   // 0 fast, 1 art upscale
};

// What the template editor is given and gives back.
struct TemplateEditorRequest {
  int revealDarken = 0, revealLighten = 0, revealHardLight = 0, revealOpacity = 0;  // the last run's
  const CISImageEx* source = nullptr;  // the input (null: none)
  bool saved = false;                  // out: the editor saved a template
  std::filesystem::path savedPath;     // out: where (empty: unknown)
};

// What the mask editor is given and gives back.
struct MaskEditRequest {
  int mode = 0;                  // 0 defocus, 1 detail brush, 2 repaint, 3 portrait, 4 remove unwanted parts
  std::string helpPage;
  const CISImageEx* picture = nullptr;  // the picture painted on (a copy the editor may keep)
  std::vector<uint8_t> mask;     // in: the stored mask (empty: none); out: the mask to keep
  int maskWidth = 0, maskHeight = 0;
  double value = 0;              // the mode's value
  int value2 = 0;                // the portrait mode's second value
  uint32_t colour = 0;           // repaint: the grey put where the painting is erased (0x00RRGGBB)
  bool cleared = false;          // out: the user cleared the mask
  CISImageEx* result = nullptr;  // remove unwanted parts: the edited picture goes here
};

// What the three batch dialogs are given and give back. The naming choices
// reach the batch through the "Batch" settings the dialogs store.
struct BatchFilesRequest {
  CBatchList* list = nullptr;  // the document's list, edited in place
  int keepFiles = 1;
  int stopAfter = 2000;        // in and out: the strokes after which each painting stops
};
struct BatchTemplatesRequest {
  int resize = 0, resizeTo = 800;       // in and out
  std::string inputPath;
  std::vector<std::string>* entries = nullptr;  // in and out: the templates, in order
  int stopAfter = 2000;                 // in and out
};
struct BatchModulationRequest {
  CKnobPanel* knobPanel = nullptr;
  int resize = 0, resizeTo = 800;       // in and out
  std::string inputPath;
  std::string templatePath;
  int steps = 4;                        // in and out: the number of paintings
  int stopAfter = 2000;                 // in and out
};
// What the colour randomizer dialog is lent and gives back.
struct ColorRandomizerRequest {
  const CISImageEx* source = nullptr;  // the input at the working size
  CISImageEx* reference = nullptr;     // the input at twice the working size (its edges only)
  CISImageEx* result = nullptr;        // out: the repainted source; left empty when nothing was applied
};

// The full-screen edit window as the document drives it.
class IFullScreenEditor {
 public:
  virtual ~IFullScreenEditor() = default;
  virtual bool LoadLayout(const std::filesystem::path& file) = 0;
  virtual void Create(CWYLDoc& doc) = 0;
  virtual void SetTemplatePath(const std::filesystem::path& path) = 0;
  virtual void SetControlsEnabled(bool enabled) = 0;
  virtual void SetBitmap(const CQuickBitmap& bitmap, bool invalidate) = 0;
  virtual void SetRunState(int state) = 0;
  virtual void Show() = 0;
  virtual void End(int result) = 0;
  bool m_bOpen = true;
};

class DocumentHost {
 public:
  virtual ~DocumentHost() = default;

  // --- dialogs and message boxes ----------------------------------------------
  // A message box ("title\nbody").
  virtual void MessageBox(const std::string& text) { (void)text; }
  // A Yes/No question ("title\nbody"); true for Yes.
  virtual bool AskYesNo(const std::string& text) { (void)text; return true; }
  // The Save Variation dialog: in: template path, help page, initial
  // description; out: variation file name and description. False on cancel.
  virtual bool SaveVariationDialog(const std::filesystem::path& templatePath, const std::string& helpPage,
                                   std::string& fileName, std::string& description) {
    (void)templatePath, (void)helpPage, (void)fileName, (void)description;
    return false;
  }
  // The ".wyl" state file dialog (filter "WYL State Files|*.WYL||"), starting
  // in startFolder; false on cancel.
  virtual bool StateFileDialog(bool save, const std::filesystem::path& startFolder, std::filesystem::path& chosen) {
    (void)save, (void)startFolder, (void)chosen;
    return false;
  }
  // The save dialog (it asks before overwriting); false on cancel.
  virtual bool SaveDialog(const SaveDialogRequest& request, std::filesystem::path& chosen) {
    (void)request, (void)chosen;
    return false;
  }

  // --- views --------------------------------------------------------------------
  // Whether the document has a view; without one every view request below
  // is ignored and the floating windows count as closed.
  virtual bool HasView() const { return false; }
  // False when nothing shows the painting as it grows (a run without a
  // window): the run then leaves out the view's refreshes.
  virtual bool ShowsPainting() const { return true; }
  virtual void RedrawViews(bool redraw) { (void)redraw; }
  virtual void CloseFloatingWindows() {}
  virtual void CloseViewWindow(int window) { (void)window; }
  virtual void OpenViewWindow(int window) { (void)window; }
  virtual void RepaintViewWindow(int window) { (void)window; }
  virtual void ShowImpressions(const std::string& filter, bool show) { (void)filter, (void)show; }
  virtual void ReloadBrushFlow(bool customFollow) { (void)customFollow; }
  virtual void SetBrushFlowTool(int tool) { (void)tool; }
  // The view's client area; left as it is without a view.
  virtual void ViewClientSize(int& width, int& height) { (void)width, (void)height; }
  // The image point under the view centre; left as it is without a view.
  virtual void ViewCentre(int& x, int& y) { (void)x, (void)y; }
  virtual void WaitCursor() {}
  // Whether Shift and Ctrl are both held down now (a new input then stands
  // as the painting at once).
  virtual bool ShiftAndCtrlHeld() const { return false; }
  // The main frame's painting panel page (0 the painter, 2 the layers).
  virtual void ShowPanelPage(int page) { (void)page; }
  // The working slot shown in the view (the display copy 1000).
  virtual void ShowImageSlot(int slot, bool show) { (void)slot, (void)show; }
  // The two status lines of the main frame's info pane.
  virtual void StatusLine1(const std::string& text) { (void)text; }
  virtual void StatusLine2(const std::string& text) { (void)text; }
  // The text laid over the view while a process or an effect runs.
  virtual void ShowOverlayText(const std::string& text) { (void)text; }
  // The step banner of the run ("Flow Ink" with its picture from the data
  // sub folder) and its end.
  virtual void ShowStepBanner(const std::string& caption, const std::string& subFolder,
                              const std::string& picture) {
    (void)caption, (void)subFolder, (void)picture;
  }
  virtual void HideStepBanner() {}
  // The output size text "(W x H)" of the final pane.
  virtual void SetOutputSizeText(const std::string& text) { (void)text; }
  // The mask editor; false on Cancel (the cleared flag still tells whether
  // the user cleared the mask).
  virtual bool MaskEditorDialog(MaskEditRequest& request) { (void)request; return false; }
  // A page of the help folder ("guide_portrait.htm") in the guide dialog,
  // modal, with a check box of that caption ("-" hides it); `checked` is
  // the box's state going in and what the user left it at.
  virtual void GuideDialog(const std::string& page, const std::string& checkCaption, bool& checked) {
    (void)page, (void)checkCaption, (void)checked;
  }
  // The colour randomizer dialog, modal; false on Cancel.
  virtual bool ColorRandomizerDialog(ColorRandomizerRequest& request) { (void)request; return false; }
  // The "Bake/Resize Output" dialog; false on Cancel.
  virtual bool BakeResizeDialog(BakeResizeRequest& request) { (void)request; return false; }
  // The document's name became `path`: the recent-file list takes it.
  virtual void AddToRecentFiles(const std::filesystem::path& path) { (void)path; }
  // The video export dialog over the captured frames (in capture order), with
  // the cube-cross flag and the two capture marks; shown modally.
  virtual void VideoExportDialog(bool cubeCross, const std::vector<std::filesystem::path>& frames, int markA,
                                 int markB) {
    (void)cubeCross, (void)frames, (void)markA, (void)markB;
  }
  // The batch dialogs, modal; false on Close or Cancel.
  virtual bool BatchProcessDialog(BatchFilesRequest& request) { (void)request; return false; }
  virtual bool BatchTemplateDialog(BatchTemplatesRequest& request) { (void)request; return false; }
  virtual bool BatchModulationDialog(BatchModulationRequest& request) { (void)request; return false; }
  // A painting of a batch has ended (this comes on the painting worker): the
  // host calls the document's BatchStep on the UI thread once `ms` have
  // passed. Without a host nothing follows; a caller then steps itself.
  virtual void StartBatchTimer(int ms) { (void)ms; }
  // The full-screen edit window; null when the host has none.
  virtual std::unique_ptr<IFullScreenEditor> MakeFullScreenEditor() { return nullptr; }

  // --- panes --------------------------------------------------------------------
  virtual void StorePainterSettings() {}
  virtual void RefreshPanesFromSettings() {}
  virtual void RescanPresets() {}
  // The template editor, modal; the request says what it saved.
  virtual void TemplateEditorDialog(TemplateEditorRequest& request) { (void)request; }
  // One of the template tools run modally (remix, distribute with the output,
  // install, the alpha and colour helpers, auto-backup settings), by its
  // command id; true when it reports success.
  virtual bool TemplateToolDialog(int commandId, const CISImageEx* output) { (void)commandId, (void)output; return false; }
  // The quick-help pane shows a page of the help folder.
  virtual void ShowQuickHelp(const std::string& page) { (void)page; }
  // The base canvas size dialog (full width and height); false on Cancel.
  virtual bool CanvasSizeDialog(int& width, int& height) { (void)width, (void)height; return false; }
  // The preset files of the factory and user folders.
  virtual std::vector<std::filesystem::path> PresetFiles() { return {}; }
  // The stock and user folders of a product's sub folder (empty when unknown).
  virtual std::pair<std::filesystem::path, std::filesystem::path> StockAndUserFolders(const std::string& product,
                                                                                   const std::string& sub) {
    (void)product, (void)sub;
    return {};
  }
  virtual void OpenPresetInPainter(const std::string& presetFile) { (void)presetFile; }
  // The Presets pane selects a preset by its name (no folder, no extension).
  virtual void SelectPreset(const std::string& name, const std::string& variation) { (void)name, (void)variation; }
  virtual void BroadcastToPanes(int a, int b, int c) { (void)a, (void)b, (void)c; }
  // The brush-size box of the painter pane: level and label.
  virtual void ShowBrushSize(int32_t level, const std::string& label) { (void)level, (void)label; }
  // The brush a pass of the stroke engine lays with (the flat-area blending),
  // apart from the run's phases.
  virtual void ShowPassBrush(int32_t level, const std::string& label) { (void)level, (void)label; }
  // The size graph changed the brush sizes: the painter pane and the
  // full-screen editor re-read them.
  virtual void RefreshPainterSizes() {}
  // A flashback state was written or restored (the flashback pane refreshes
  // its thumbnails).
  virtual void FlashbackWritten(int index) { (void)index; }
  virtual void FlashbackRestored(int index) { (void)index; }
  // The main frame's end of a pane commit (it shows the final pane).
  virtual void PaneCommitted() {}
  // What the finish of a run asks of the panes: each call runs the pane's
  // work on the UI thread and returns when it is done. False: not applied
  // (the default: there are no panes).
  virtual bool ApplyOutlinePreset(const std::string& name) { (void)name; return false; }
  virtual bool ApplyOutlineData() { return false; }  // the template's own outline part
  virtual bool ApplyLayerPreset(const std::string& name) { (void)name; return false; }
  // The template's own layer part is in the run's layer stack: show it.
  virtual bool ApplyLayerData() { return false; }

  // --- the Painter pane's run controls ------------------------------------------
  // Start and Stop as the Painter pane does them (it shows itself, takes its
  // values and calls the document's start sequence). False: there is no
  // Painter pane, and the document starts or stops the run itself.
  virtual bool StartFromPainterPane() { return false; }
  virtual bool StopFromPainterPane() { return false; }
  // The Painter pane's "Clear Canvas" box follows the option; its non-stop
  // option is switched on.
  virtual void SyncClearCanvasOption(bool on) { (void)on; }
  virtual void SetPaintNonStop() {}
  // The preset selected in the Presets pane joins the favourite sheet: 0 the
  // preset, 1 the preset with the current settings.
  virtual void AddToFavoriteSheet(int withSettings) { (void)withSettings; }

  // --- run reports --------------------------------------------------------------
  // The worker's message 2049 (document/run/paint_reporter.h); `value` carries
  // the progress in per mille with code 1, else 0.
  virtual void OnWorkerMessage(int code, int value, const std::string& text) { (void)code, (void)value, (void)text; }
  // A beep of `type` (kBeepQuestion).
  virtual void OnBeep(unsigned type) { (void)type; }
  // The Painter pane and its sub-panes learn that the run paused (1) or
  // went on (0).
  virtual void OnNotifyPause(int paused) { (void)paused; }
  // The Painter pane redraws its pause button.
  virtual void OnRefreshPainterPause() {}
  // The final pane's quick-save base name (it numbers the files itself).
  virtual void OnQuickSaveName(const std::string& name) { (void)name; }
  // A stage of the run begins (the status lines).
  virtual void OnRunStage(int stage) { (void)stage; }
  // Outside a run: the stop request of the long passes (a run answers its
  // own), the stage banner code an effect insert sets (returns the previous
  // one) and the report of an effect that failed ("title\nbody").
  virtual bool StopRequested() { return false; }
  virtual int ExchangePaintState(int code) { (void)code; return 0; }
  virtual void ReportEffectFailure(const std::string& text) { (void)text; }

  // --- places -------------------------------------------------------------------
  // Each is empty when the host has no answer; the document then uses its own.
  // The per-process temporary folder.
  virtual std::filesystem::path TempFolder() { return {}; }
  // The template overlay: the user copy when it exists, else the stock copy;
  // empty when neither exists.
  virtual std::optional<std::filesystem::path> ResolveTemplatePath(const std::filesystem::path& nameOrPath) {
    (void)nameOrPath;
    return std::nullopt;
  }
  // The template overlay's user-folder path of a file name, existing or not.
  virtual std::optional<std::filesystem::path> UserTemplateFilePath(const std::string& fileName) {
    (void)fileName;
    return std::nullopt;
  }
  // The user's "WYL/Preview" folder path of a quick-preview file name.
  virtual std::optional<std::filesystem::path> PreviewFilePath(const std::string& fileName) {
    (void)fileName;
    return std::nullopt;
  }

  // --- the effect engine --------------------------------------------------------
  // Whether effect stages can be made (the effects bridge is there).
  virtual bool HasEffectEngine() const { return false; }
  // One stage for one effect run; `stop`, when given, tells a stage that
  // waits for a busy engine to give up. Null when there is no engine.
  virtual std::unique_ptr<IEffectStage> MakeEffectStage(const std::function<bool()>& stop) {
    (void)stop;
    return nullptr;
  }
  // The receiver of the engine's progress messages (the main frame), or null.
  virtual IEffectProgress* EffectProgress() { return nullptr; }
};

// The host of a document nobody hosts: every call does its default.
DocumentHost& NullDocumentHost();

}  // namespace wyl
