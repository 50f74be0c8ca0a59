// CDocCommands: the document's command map and the commands that are not
// part of a run: the run controls (Start/Continue, Stop, Pause, Clear Canvas
// on Start, Paint Non-Stop, the favourite sheet, Auto-Reset), the save
// variants, the input roads and transforms, and the option flags the update
// rules read. Every command id has one entry in the table below with its menu
// text; OnCommand carries a command out when its update rule enables it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "document/doc_types.h"

namespace wyl {

class CWYLDoc;
class CISImageEx;

// One id of the document's command map.
struct DocCommandEntry {
  int id;
  const char* text;   // the menu's text
  bool hasRule;       // false: no update rule, always enabled
};

// The document's commands, in the order of the map.
const std::vector<DocCommandEntry>& DocumentCommandTable();
// The entry of an id, or null when the document does not handle it.
const DocCommandEntry* FindDocumentCommand(int id);

// The ids by name.
namespace doccmd {
constexpr int kSave = 57603, kSaveAs = 57604, kReload = 32784, kNextInFolder = 32791, kPreviousInFolder = 32792,
              kHomePage = 32808, kGuide = 32824, kTemplateEditor = 32827, kDefaultCanvasSize = 32837,
              kStop = 32839, kStartContinue = 32840, kDefocusMask = 32841, kDetailMask = 32842,
              kSaveSimplePsd = 32843, kRepaintMask = 32844, kSaveTransparentPng = 32845,
              kSaveThickness = 32846, kTurbulenceTest = 32847, kPortraitMask = 32848, kSaveState = 32854,
              kLoadState = 32855, kRemoveUnwanted = 32856, kAutoBackup = 32857, kSavePaused = 32859,
              kPause = 32860, kPlugins = 32861, kCaricature = 32863, kLensCorrection = 32864,
              kViewCorrection = 32865, kRotateCw = 32867, kRotateCcw = 32868, kFlipVertical = 32869,
              kFlipHorizontal = 32870, kTemplateRemix = 32875, kDistributeTemplate = 32876,
              kInstallTemplate = 32877, kSaveNoCanvas = 32880, kOutputBake = 32883, kAddPresetFavorite = 32929,
              kPaintNonStop = 32930, kClearCanvasOnStart = 32931, kAddSettingsFavorite = 32932,
              kSaveUnderpaintTransparency = 32935, kSaveDetailTransparency = 32936,
              kKeepTransparencyLayers = 32937, kSaveUnderpaint32 = 32938, kSaveDetail32 = 32939,
              kSaveFullPsd = 32940, kResetUnderpaintLayer = 32941, kResetDetailLayer = 32942,
              kAutoReset32 = 32943, kSaveHalf = 32947, kOnScreenGuide = 32949, kEditInTamsor = 32950,
              kWaitForTamsor = 32951, kSaveDouble = 32953, kReinstallStock = 32959, kEditInVortrel = 32961,
              kWaitForVortrel = 32962, kSendToVortrel = 32965, kOptions = 32966, kSaveInputCrop = 32967,
              kBatchFiles = 32975, kBatchTemplates = 32976, kQuickPreview = 32977, kCheckUpdate = 32978,
              kPellix = 32992, kZOzodi = 32995, kBatchModulation = 33001, kSaveWithAlpha = 33002,
              kColorHelper = 33003, kSuperSimplify = 33004, kAlphaHelper = 33006, kRebuildMetadata = 33009;
}  // namespace doccmd

class CDocCommands : public DocTypes {
 public:
  explicit CDocCommands(CWYLDoc& doc) : m_doc(doc) {}
  CDocCommands(const CDocCommands&) = delete;
  CDocCommands& operator=(const CDocCommands&) = delete;

  // The profile values of the document (section "Document": "autoreset",
  // "keeptransp"; section "Settings": the three video cycle skips), read
  // from the document's settings store.
  void LoadProfileValues();

  // --- run controls ---
  // Stop: the Painter pane's Stop, else the run is stopped here.
  void OnStop();
  // Pause: nothing while idle or before the first display refresh; else
  // the pause flag toggles and the Painter pane learns it.
  void OnPause();
  void OnClearCanvasOnStart();
  void OnPaintNonStop();
  void OnAddPresetToFavorites();
  void OnAddSettingsToFavorites();
  void OnAutoResetAfterSave32();

  // --- save variants (doc_save_variants.cpp) ---
  // Each On... asks for the path (the common dialog rules, or the variant's
  // own), writes through a temporary file renamed into place and says why a
  // write failed; false when refused, cancelled or failed. The Write...
  // functions are the same without the dialog (panes, batch, tests): 1 when
  // refused when nothing was written (the status says why).
  bool OnFileSave();
  bool OnSaveHalfSize();
  bool OnSaveInputCrop();
  bool OnSaveWithInputAlpha();
  bool OnSaveWithoutCanvas();
  bool Save360Image();
  DocStatus WriteHalfSize(const std::filesystem::path& path);
  DocStatus WriteInputCrop(const std::filesystem::path& path);
  DocStatus WriteWithInputAlpha(const std::filesystem::path& path);
  DocStatus WriteWithoutCanvas(const std::filesystem::path& path);
  DocStatus Write360Image(const std::filesystem::path& path);
  // The final pane's enhancer: the output written to `path`; `baseName`
  // receives the base name of the enhancer's result (empty when refused).
  DocStatus ExportOutputForEnhancer(const std::filesystem::path& path, std::string& baseName);
  // The output's colour with the paint thickness as alpha, an RGBA PNG.
  DocStatus WriteTransparentPNG(const std::filesystem::path& path);
  // A caller's RGBA buffer (width * 4 bytes a row) as a PNG.
  static DocStatus WritePNG32(const std::filesystem::path& path, const uint8_t* rgba, int32_t width, int32_t height);
  // "Save Video": the video export dialog over the captured frames.
  void OpenVideoExport();

  // How a save dialog picks its starting folder and whether it remembers
  // the chosen one.
  enum class FolderRule { kCommon, kOutPathNotRemembered, kOutPathRemembered };
  bool AskSavePath(SaveDialogRequest request, FolderRule rule, std::filesystem::path& chosen);

  // --- input roads and transforms (doc_input_commands.cpp) ---
  // What a new input resets besides its masks and crop: the painting and
  // its applied pane effects, the pane previews, the follow fields (made
  // again from the new picture), the impressions overlay and the Clear
  // Canvas option (on again); a file (fromFile) also ends the sibling
  // exchanges, the 360 state and the inpaint edit mark and restarts the
  // on-screen guide. With Shift and Ctrl held (the host says) the picture
  // itself becomes the painting: the file at its loaded size, a paste fitted.
  void ResetForNewInput(bool fromFile);
  // "Reload Current File": the document's file loaded again.
  DocStatus OnReloadCurrentFile();
  // The files dropped on the view or chosen in the image browser: the first
  // is loaded (and becomes the document's name whether or not it loaded);
  // the list is emptied in every case.
  DocStatus OpenFirstPendingFile();
  std::vector<std::filesystem::path> m_PendingFiles;
  // The path handed over on the command line or by a second start: loaded
  // when its last four characters are ".jpg", ".png", ".bmp", ".tif" or
  // ".psd" (as written).
  DocStatus OpenPendingPath(const std::filesystem::path& path);
  // Next and previous image in the folder of the document's file.
  void OnLoadNextImage();
  void OnLoadPreviousImage();
  void StepImageInFolder(const std::filesystem::path& path, bool next);
  // The folder's image files in the order the two commands walk them.
  static std::vector<std::filesystem::path> ListFolderImages(const std::filesystem::path& current);
  // Rotations and flips of the input (kind: 0 CW, 1 CCW, 2 horizontal, 3
  // vertical flip); false when no input or a run goes.
  bool TransformInput(int kind);
  bool OnRotateRight() { return TransformInput(0); }
  bool OnRotateLeft() { return TransformInput(1); }
  bool OnFlipHorizontal() { return TransformInput(2); }
  bool OnFlipVertical() { return TransformInput(3); }
  // "test": the input warped by the turbulence field, shown in the view.
  void OnTurbulenceTest();

  // --- layered PSD saves (doc_psd_saves.cpp) ---
  // The partial-save dialog: the proposed name with "_WYL", `suffix` and the
  // preset part; `type` "psd" offers PSD, anything else PNG. Empty when
  // cancelled or left without a name.
  std::filesystem::path AskPartialSavePath(const std::string& suffix, const std::string& type);
  // The photo, the user's masks and three stages of the painting.
  bool OnSaveSimpleLayeredPSD();
  DocStatus WriteSimpleLayeredPSD(const std::filesystem::path& path);
  // The working layers the run kept, with their blends, opacities and
  // visibility, and the explaining picture on top.
  bool OnSaveFullLayeredPSD();
  DocStatus WriteFullLayeredPSD(const std::filesystem::path& path);
  // The layers pane's "Save PSD": the layer stack as layers.
  bool ExportLayerStackPSD();
  DocStatus WriteLayerStackPSD(const std::filesystem::path& path);

  // --- transparency, 32-bit layer and thickness saves (doc_layer_saves.cpp) ---
  void OnKeepTransparencyLayers();
  // While paused: the live coverage cleared when it holds that layer.
  bool OnResetUnderpaintTransparency();
  bool OnResetDetailTransparency();
  // The coverage of a layer as a grey picture.
  bool OnSaveUnderpaintTransparency() { return SaveTransparency(false); }
  bool OnSaveDetailTransparency() { return SaveTransparency(true); }
  bool SaveTransparency(bool detail);
  DocStatus WriteTransparency(bool detail, const std::filesystem::path& path);
  // The layer's colours with its coverage as alpha; while paused the canvas
  // as laid so far (the stroke number in the proposed name).
  bool OnSaveUnderpaintLayer32() { return SaveLayer32(false); }
  bool OnSaveDetailLayer32() { return SaveLayer32(true); }
  bool SaveLayer32(bool detail);
  DocStatus WriteLayer32(bool detail, const std::filesystem::path& path);
  // The paint thickness stretched to 0..255 as a grey picture.
  bool OnSaveThicknessMap();
  DocStatus WriteThicknessMap(const std::filesystem::path& path);
  bool OnSaveTransparentPNG();

  // --- output bake, resize and backup point (doc_bake_resize.cpp) ---
  // "Output Bake/Resize...": the dialog with its previews, then ApplyBakeResize.
  bool OnOutputBakeResize();
  // The dialog's answer carried out (result 1 bake or remove and resize, 2
  // backup point, 3 restore); false when nothing changed.
  bool ApplyBakeResize(const BakeResizeRequest& answer);
  // The stock upscale effect on a packed RGB buffer; false (the buffer as it
  // was) when the effect is missing or fails.
  bool RunUpscaleEffect(uint8_t* rgb, int32_t width, int32_t height);

  // --- mask commands (doc_mask_commands.cpp) ---
  // The mask editor over the input; accepted: the mask is kept (its first
  // size stays), cleared: it goes.
  void OnDefocusMask();
  void OnDetailBrushMask();
  // The portrait smudge mask over the input: the mask the run keeps at the
  // input's working size, with the editor's two values. EditPortraitMask is
  // true when the user accepted; a cancel that cleared the mask drops it.
  void OnPortraitSmudgeMask();
  bool EditPortraitMask();
  // Before a start: a template that paints with a portrait mask, with the
  // dry reveal on and no mask yet, shows the portrait guide (until the user
  // asks not to see it again for this picture) and the portrait editor; a
  // cancelled editor aborts the start (refused, with the text).
  DocStatus PortraitStepBeforeStart();
  // The editor's picture replaces the input, which then has no file.
  void OnRemoveUnwantedParts();
  // The painting erased where the mask says, so the next run paints it again.
  void OnRepaintMask();
  // The advanced pane's button: says when there is no painting.
  void RepaintMaskFromPane();

  // --- input editing tools (doc_input_tools.cpp) ---
  // An accepted edit of the input made the new input: written as the
  // new-input file (the input path points there, empty when it could not be
  // written), the working copies made again, the display refreshed. The
  // crop and the masks of the same picture stay. False when refused.
  // Without `writeFile` (a warp or lens fix of a picture that has no file to
  // read again) the edit stays in memory and the input path is empty.
  bool AcceptEditedInput(const CISImageEx& edited, bool writeFile = true);
  // "Pellix Color Randomizer": the dialog over the input; accepted with a
  // repainted picture, that picture becomes the input.
  bool OnColorRandomizer();
  // "Super Simplify (Ext)": the input at twice the working size handed to
  // the external simplification program through its exchange folder; after
  // the user confirms, its answer becomes the input. False when the program
  // is missing, could not start or gave no answer (refused, with the text).
  DocStatus OnExternalSimplify();
  // The program and the exchange folder (settings "SuperSimplify"/"Program"
  // and "SuperSimplify"/"ExchangeFolder"; without the latter the user folder
  // "SuperSimplify/input" of the documents).
  std::filesystem::path ExternalSimplifyProgram() const;
  std::filesystem::path ExternalSimplifyFolder() const;

  // --- tool commands (doc_tool_commands.cpp) ---
  // The template editor with the last run's reveal values and the input; the
  // loaded template is forgotten afterwards and a saved one becomes current.
  void OnTemplateEditor();
  // The template tools by command id (remix, distribute, install, the two
  // helpers, auto-backup); the presets are rescanned where templates may
  // have changed. False when the tool was not run or did not succeed.
  bool OnTemplateTool(int commandId);
  // The base canvas size: the dialog shows the full size, OK keeps half of
  // each entered value (for this session only). False when nothing changed.
  bool OnDefaultCanvasSize();
  // The output as the current template's quick preview, after a question.
  bool OnUseOutputAsQuickPreview();
  // Every preset's metadata rewritten, after a question; refused during a run.
  bool OnRebuildPresetMetadata();
  // The user copies of the stock effect files deleted, after a question.
  bool OnReinstallStockEffects();
  // The user copies of the stock folder's files deleted (sub folders and
  // files only the user folder has stay); the number deleted.
  static int ReinstallFactoryFiles(const std::filesystem::path& stockFolder, const std::filesystem::path& userFolder);

  // --- guidance ---
  // "Show On-Screen Guide": the guide flag toggles, is remembered in the
  // profile ("Guide"/"Onscreen") and the views redraw.
  void OnShowOnScreenGuide() { SetOnScreenGuide(m_bOnScreenGuide == 0); }
  // The flag set from elsewhere (the Help menu's copy of the command).
  void SetOnScreenGuide(bool shown);
  // The advanced pane's "Enable Flashback": while flashback is on, the guide
  // page on painting history, then the quick-help home page.
  void ShowHistoryGuide();
  // The guide page that helps after an error.
  void ShowErrorGuide();
  // A guide page without its check box.
  void ShowGuidePage(const std::string& page);

  // The option flags the update rules read.
  // "Auto-Reset after Save 32-Bit".
  bool AutoResetAfterSave32() const { return m_bAutoResetAfterSave32 != 0; }
  void SetAutoResetAfterSave32(bool on) { m_bAutoResetAfterSave32 = on ? 1 : 0; }
  // The on-screen guide is shown (the flag alone; SetOnScreenGuide also
  // remembers it and redraws).
  bool OnScreenGuideShown() const { return m_bOnScreenGuide != 0; }
  void SetOnScreenGuideFlag(bool shown) { m_bOnScreenGuide = shown ? 1 : 0; }
  // An exchange waits for its answer.
  bool TamsorPending() const { return m_bTamsorPending != 0; }
  void SetTamsorPending(bool on) { m_bTamsorPending = on ? 1 : 0; }
  bool VortrelPending() const { return m_bVortrelPending != 0; }
  void SetVortrelPending(bool on) { m_bVortrelPending = on ? 1 : 0; }
  // The pause flag as the last Pause left it.
  bool PausedMirror() const { return m_bPausedMirror != 0; }

 private:
  CWYLDoc& m_doc;
  int32_t m_bAutoResetAfterSave32 = 0;
  int32_t m_bOnScreenGuide = 0;
  int32_t m_bTamsorPending = 0, m_bVortrelPending = 0;
  int32_t m_bPausedMirror = 0;
};

}  // namespace wyl
