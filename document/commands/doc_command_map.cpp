// The document's command map: every id with its menu text and whether it has
// an update rule, and the dispatch of a command to its handler.
#include <algorithm>

#include "document/wyl_doc.h"

namespace wyl {

const std::vector<DocCommandEntry>& DocumentCommandTable() {
  static const std::vector<DocCommandEntry> table = {
      {57603, "&Save\tCtrl+S", true},
      {57604, "Save &As...", true},
      {32784, "Reload Current File", true},
      {32791, "Load Next Image in Folder", true},
      {32792, "Load Previous Image in Folder", true},
      {32808, "Go to Home Page..", false},
      {32824, "Guide", false},
      {32827, "Template Editor...", false},
      {32837, "Default Canvas Size...", true},
      {32839, "Stop", true},
      {32840, "Start/Continue", true},
      {32841, "Defocus Mask...", true},
      {32842, "Detail Brush Mask...", true},
      {32843, "Save Simple Layered PSD...", true},
      {32844, "Repaint Mask", true},
      {32845, "Save Transparent PNG...", true},
      {32846, "Save Paint Thickness map ...", true},
      {32847, "test", false},
      {32848, "Portrait Smudge Mask...", true},
      {32854, "Save State...", true},
      {32855, "Load State...", true},
      {32856, "Remove Unwanted Parts...", true},
      {32857, "Auto-Backup...", true},
      {32859, "Save (Paused)...", true},
      {32860, "Pause", true},
      {32861, "", false},
      {32863, "Caricature", true},
      {32864, "Lens Correction", true},
      {32865, "Pers" "pective Correction", true},
      {32867, "CW (Right)", true},
      {32868, "CCW (Left)", true},
      {32869, "Vertical Flip", true},
      {32870, "Horizontal Flip", true},
      {32875, "Template Remix...", true},
      {32876, "Distribute Template", true},
      {32877, "Install Template...", true},
      {32880, "Save Without Canvas Texture...", true},
      {32883, "Output Bake/Resize...", true},
      {32929, "Add Current Preset to Favorite Sheet", true},
      {32930, "Paint Non-Stop", true},
      {32931, "Clear Canvas on Start", true},
      {32932, "Add Current Settings to Favorite Sheet", true},
      {32935, "Save Underpaint Transparency", true},
      {32936, "Save Detail Transparency", true},
      {32937, "Keep Transparency Layers", true},
      {32938, "Save Underpaint Layer 32-Bit", true},
      {32939, "Save Detail Layer 32-Bit", true},
      {32940, "Save Full Layered PSD...", true},
      {32941, "Underpaint Transparency", true},
      {32942, "Detail Transparency", true},
      {32943, "Auto-Reset after Save 32-Bit", true},
      {32947, "Save Half Size...", true},
      {32949, "Show On-Screen Guide", true},
      {32950, "Edit New Composition in Tamsor", true},
      {32951, "Wait for Tamsor", true},
      {32953, "Save Double (2x) Size...", true},
      {32959, "Reinstall Stock VEVEV files...", true},
      {32961, "Edit Input in Vortrel", true},
      {32962, "Wait for Vortrel", true},
      {32965, "Send Output to Vortrel", true},
      {32966, "Options...", true},
      {32967, "Save Input (Crop/Adjust)...", true},
      {32975, "Batch (Multiple Files)...", true},
      {32976, "Batch (Multiple Templates)...", true},
      {32977, "Use Current Output as Quick-Preview", true},
      {32978, "Check for Update", false},
      {32992, "Pellix Color Randomizer", true},
      {32995, "Z-Ozodi Helper", true},
      {33001, "Batch (Modulation)...", true},
      {33002, "Save + add Input Alpha", true},
      {33003, "Template (Color) Helper...", true},
      {33004, "Super Simplify (Ext)", true},
      {33006, "Template (Alpha) Helper...", true},
      {33009, "Rebuild Preset Metadata...", false},
  };
  return table;
}

const DocCommandEntry* FindDocumentCommand(int id) {
  const auto& t = DocumentCommandTable();
  const auto it = std::find_if(t.begin(), t.end(), [id](const DocCommandEntry& e) { return e.id == id; });
  return it == t.end() ? nullptr : &*it;
}

CWYLDoc::CommandUpdate CWYLDoc::UpdateCommand(int id) const { return CommandUpdateRule(id, GetCommandState()); }

DocStatus CWYLDoc::OnCommand(int id) {
  if (!FindDocumentCommand(id) || !UpdateCommand(id).enabled) return DocStatus::Refused();
  CDocCommands& c = Commands();
  switch (id) {
    case doccmd::kSave: case doccmd::kSaveAs: return DocStatus::OkIf(c.OnFileSave());
    case doccmd::kSaveHalf: return DocStatus::OkIf(c.OnSaveHalfSize());
    case doccmd::kSaveInputCrop: return DocStatus::OkIf(c.OnSaveInputCrop());
    case doccmd::kSaveWithAlpha: return DocStatus::OkIf(c.OnSaveWithInputAlpha());
    case doccmd::kSaveNoCanvas: return DocStatus::OkIf(c.OnSaveWithoutCanvas());
    case doccmd::kStartContinue: return OnStartContinue();
    case doccmd::kStop: c.OnStop(); return DocStatus::Ok();
    case doccmd::kPause: c.OnPause(); return DocStatus::Ok();
    case doccmd::kOnScreenGuide: c.OnShowOnScreenGuide(); return DocStatus::Ok();
    case doccmd::kClearCanvasOnStart: c.OnClearCanvasOnStart(); return DocStatus::Ok();
    case doccmd::kPaintNonStop: c.OnPaintNonStop(); return DocStatus::Ok();
    case doccmd::kAddPresetFavorite: c.OnAddPresetToFavorites(); return DocStatus::Ok();
    case doccmd::kAddSettingsFavorite: c.OnAddSettingsToFavorites(); return DocStatus::Ok();
    case doccmd::kAutoReset32: c.OnAutoResetAfterSave32(); return DocStatus::Ok();
    case doccmd::kReload: return c.OnReloadCurrentFile();
    case doccmd::kNextInFolder: c.OnLoadNextImage(); return DocStatus::Ok();
    case doccmd::kPreviousInFolder: c.OnLoadPreviousImage(); return DocStatus::Ok();
    case doccmd::kRotateCw: return DocStatus::OkIf(c.OnRotateRight());
    case doccmd::kRotateCcw: return DocStatus::OkIf(c.OnRotateLeft());
    case doccmd::kFlipHorizontal: return DocStatus::OkIf(c.OnFlipHorizontal());
    case doccmd::kFlipVertical: return DocStatus::OkIf(c.OnFlipVertical());
    case doccmd::kTurbulenceTest: c.OnTurbulenceTest(); return DocStatus::Ok();
    case doccmd::kSaveSimplePsd: return DocStatus::OkIf(c.OnSaveSimpleLayeredPSD());
    case doccmd::kSaveFullPsd: return DocStatus::OkIf(c.OnSaveFullLayeredPSD());
    case doccmd::kKeepTransparencyLayers: c.OnKeepTransparencyLayers(); return DocStatus::Ok();
    case doccmd::kResetUnderpaintLayer: return DocStatus::OkIf(c.OnResetUnderpaintTransparency());
    case doccmd::kResetDetailLayer: return DocStatus::OkIf(c.OnResetDetailTransparency());
    case doccmd::kSaveUnderpaintTransparency: return DocStatus::OkIf(c.OnSaveUnderpaintTransparency());
    case doccmd::kSaveDetailTransparency: return DocStatus::OkIf(c.OnSaveDetailTransparency());
    case doccmd::kSaveUnderpaint32: return DocStatus::OkIf(c.OnSaveUnderpaintLayer32());
    case doccmd::kSaveDetail32: return DocStatus::OkIf(c.OnSaveDetailLayer32());
    case doccmd::kSaveThickness: return DocStatus::OkIf(c.OnSaveThicknessMap());
    case doccmd::kSaveTransparentPng: return DocStatus::OkIf(c.OnSaveTransparentPNG());
    case doccmd::kOutputBake: return DocStatus::OkIf(c.OnOutputBakeResize());
    case doccmd::kDefocusMask: c.OnDefocusMask(); return DocStatus::Ok();
    case doccmd::kDetailMask: c.OnDetailBrushMask(); return DocStatus::Ok();
    case doccmd::kPortraitMask: c.OnPortraitSmudgeMask(); return DocStatus::Ok();
    case doccmd::kRemoveUnwanted: c.OnRemoveUnwantedParts(); return DocStatus::Ok();
    case doccmd::kRepaintMask: c.OnRepaintMask(); return DocStatus::Ok();
    case doccmd::kTemplateEditor: c.OnTemplateEditor(); return DocStatus::Ok();
    case doccmd::kPellix: return DocStatus::OkIf(c.OnColorRandomizer());
    case doccmd::kSuperSimplify: return c.OnExternalSimplify();
    case doccmd::kTemplateRemix: case doccmd::kDistributeTemplate: case doccmd::kInstallTemplate:
    case doccmd::kAlphaHelper: case doccmd::kColorHelper: case doccmd::kAutoBackup:
      return DocStatus::OkIf(c.OnTemplateTool(id));
    case doccmd::kDefaultCanvasSize: return DocStatus::OkIf(c.OnDefaultCanvasSize());
    case doccmd::kQuickPreview: return DocStatus::OkIf(c.OnUseOutputAsQuickPreview());
    case doccmd::kRebuildMetadata: return DocStatus::OkIf(c.OnRebuildPresetMetadata());
    case doccmd::kReinstallStock: return DocStatus::OkIf(c.OnReinstallStockEffects());
    case doccmd::kSaveState: OnSaveState(); return DocStatus::Ok();
    case doccmd::kLoadState: OnLoadState(); return DocStatus::Ok();
    case doccmd::kSavePaused: OnSavePaused(); return DocStatus::Ok();
    case doccmd::kSaveDouble: return DocStatus::OkIf(OnSaveDoubleSize());
    case doccmd::kBatchFiles: return DocStatus::OkIf(OnBatchFiles());
    case doccmd::kBatchTemplates: return DocStatus::OkIf(OnBatchTemplates());
    case doccmd::kBatchModulation: return DocStatus::OkIf(OnBatchModulation());
    default: return DocStatus::Refused();  // handled by its window, or not here yet
  }
}

}  // namespace wyl
