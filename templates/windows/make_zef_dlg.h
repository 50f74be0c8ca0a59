// CMakeZefDlg: the "Template Editor" window (dialog 228). The main page
// (brush objects, painting type and cycles, ground, description) sits beside
// a tab window with the eight sheets ("Prep", "Reveal", "Ink", "Insert FX.",
// "Post", "Art Tone", "Follow", "V9"). Every control edits a value of the
// template held in memory (m_template); "Save Main Template" (1) writes the
// whole template, always into the user folder of the template overlay, and
// its JSON sidecar beside it; "Close" (2) ends without saving.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "browsers/windows/brush_selector.h"
#include "browsers/windows/preset_selector.h"
#include "templates/style_template.h"
#include "templates/template_list.h"
#include "templates/template_editor_fields.h"
#include "templates/windows/make_zef_sheet.h"
#include "ui/black_dlg.h"
#include "ui/black_list_box.h"
#include "ui/color_controls.h"
#include "ui/head_static.h"
#include "ui/image_wnd.h"
#include "ui/tab_wnd.h"

namespace wyl {

class CUserDiffData;
class CWYLDoc;
struct TemplateEditorSession;

class CMakeZefDlg : public ui::CBlackDlg {
 public:
  enum {
    kTemplateId = 228, kTabPlaceholder = 1206, kTabWindow = 4009, kImport = 1199, kImportLast = 1200,
    kAdvanced = 1244, kGraph = 1241, kResetData = 1163, kLargePreview = 1000, kAddVariation = 3,
    kSaveVariation = 4, kLoadColourMap = 1188, kLoadAlphaMap = 1189, kHDHeader = 1252,
    kPaletteHeader = 1033, kPaletteList = 1061, kPaletteName = 1203, kAltColour = 1003, kInternalText = 1004,
    kLoadAltColour = 1190, kImportZek = 1191, kAddPalette = 1207, kDeletePalette = 1208, kUpdatePalette = 1209, kStartTimer = 2, kVersionLabel = 1472,
    kListHeader = 1038, kListPlaceholder = 1342, kListMenu = 287, kUpdateVariation = 32971,
    kDeleteVariation = 32972, kExport = 1251, kMirrored = 1006, kMosaicHeader = 1253,
    kPaletteThumb = 1204, kLoadPaletteImage = 1243, kBrushPreviewHolder = 1293, kSmart = 1021, kPaletteHelp = 1447, kImportHelp = 1449, kGroundColour = 1147,
  };
  static constexpr Size kSize{628, 480};

  explicit CMakeZefDlg(Window* parent = nullptr);
  ~CMakeZefDlg() override;
  static DialogTemplate MakeTemplate();

  // Where templates are read (stock) and written (user): a file found in the
  // user folder is taken before the stock one of the same name.
  std::filesystem::path m_userFolder, m_stockFolder;
  // With an overlay and no m_fnAskSaveName, the name is asked with the
  // template file dialog and saved into the overlay's user folder.
  CUserDiffData* m_pOverlay = nullptr;
  // Where the advanced options find the cross-hatch styles (empty: the stock one).
  std::filesystem::path m_styleFolder;
  // A template to load once the window shows (100 ms after opening).
  std::filesystem::path m_sStartTemplatePath;
  // Asks for the name to save under (a bare file name; the extension says
  // the kind: "zef"/"hdzef" template, "zek" palette, "apb" probe); empty
  // cancels. Without it the save is cancelled.
  std::function<std::string(const std::string& proposed)> m_fnAskSaveName;
  // Asks for a template to import (empty cancels). Without it the template
  // file dialog asks over the overlay.
  std::function<std::filesystem::path()> m_fnAskImportPath;
  // Opens the effect chooser for a sheet's effect slot (true: chosen). The
  // editor starts with the program's chooser; tests put their own here.
  std::function<bool(const EditorField&, EffectSlotRequest&)> m_fnChooseEffect;
  // Asks for a map image to load (title, the file shown first, the folder
  // opened in: the one a map was last loaded from; empty cancels). Without it
  // the preview file dialog asks.
  std::function<std::filesystem::path(const std::string& title, const std::filesystem::path& start,
                                      const std::filesystem::path& folder)>
      m_fnAskMapFile;
  // Runs the brush template preview over the two map files (the stock
  // dialog when not set; tests put their own here).
  std::function<void(const std::filesystem::path& colour, const std::filesystem::path& alpha)> m_fnLargePreview;
  // Asks for any picture to show as the palette picture (empty cancels).
  // Without it the open-file dialog asks.
  std::function<std::filesystem::path()> m_fnAskPaletteImage;
  // Asks where to export the template's maps, angles and property list (a
  // path ending in ".jpg"; empty cancels), opened in the folder exported to
  // last. Without it a save dialog asks.
  std::function<std::filesystem::path(const std::filesystem::path& folder)> m_fnAskExportPath;
  // Asks for a template to merge from (a bare file name of the overlay;
  // empty cancels). Without it the template file dialog asks.
  std::function<std::string()> m_fnAskMergeName;
  // Whether a key (vk::kShift, vk::kControl) is held: Shift and Control at
  // opening offer "Export" and "Mirrored", Shift keeps a template's name
  // when a map is loaded.
  std::function<bool(int)> m_fnIsKeyDown;
  // Opens a help topic (a section's "?" and the knob tables' "Help"); the
  // program's help window unless replaced.
  std::function<void(const std::string&)> m_fnShowHelp;
  // The document whose commands show the on-screen error guide when a
  // template's palette list cannot be written (not owned; null: no guide).
  CWYLDoc* m_pDoc = nullptr;

  // The document's current image for the effect chooser's preview (not
  // owned); before or after the window opens.
  void SetSourceImage(const CISImageEx* image);
  // The painting's "Resolution" setting, for the ink sheet's preview scale.
  void SetPaintingResolution(int resolution);
  const CISImageEx* SourceImage() const { return m_pSourceImage; }
  // The dry reveal values of the last painting (darken, lighten, overlay,
  // strength) for the reveal sheet's "Last Used"; kept across template loads.
  void SetRevealLastUsed(int32_t darken, int32_t lighten, int32_t overlay, int32_t strength);

  // What only the document can do; the editor hands these to its sheets.
  // Without them the buttons do nothing.
  // "Visual Adjust": the eight dry reveal values, overlay, darken, lighten,
  // strength of the Normal then of the Portrait Mask column; true when applied.
  std::function<bool(int32_t (&values)[8])> m_fnVisualAdjust;
  // "Grab Current": the document's layers (or outline) into `target`; 1
  // written, 0 nothing to grab yet, -1 no document or not writable.
  std::function<int(bool layers, const std::filesystem::path& target)> m_fnGrab;
  // "Use Current": the document's post colour steps; false without one.
  std::function<bool(std::vector<double>& steps)> m_fnPostColorSteps;
  // The post sheet's custom layer and outline files follow the template's
  // path and the variation number.
  void BuildVariationPartPaths();

  // Loads a template (stock or user) into the editor; false with a message
  // shown when it cannot be read (the editor keeps what it held).
  bool LoadTemplate(const std::filesystem::path& path);
  // Read all / write all: the main page and every sheet.
  bool ReadAll();
  void WriteAll();

  CStyleTemplate m_template;
  std::filesystem::path m_sMainTemplatePath;  // empty until saved or imported
  std::filesystem::path m_sLastSaved;
  // The numbered variation being edited (empty: the main template's own
  // settings) and the file name of the last variation written.
  std::filesystem::path m_sVariationPath;
  std::string m_sLastSavedVariation;
  // The palette being added or updated: its name and colour file (a
  // colour map image or a ".zek" container), and the text shown for a
  // palette the template file carries.
  std::string m_sPaletteName, m_sAltColour, m_sInternalPaletteText = "<INTERNAL>";
  int m_bTemplatesChanged = 0;
  std::string m_sLastError;  // the message of the last refused save or load
  // Brush angles taken over with a colour map from a brush-sheet tool (a
  // copy in the user folder), and whether they were.
  std::filesystem::path m_sBrushAnglesPath;
  int m_bBrushAnglesLoaded = 0;
  // The alpha map is 6000 pixels or more a side (the colour map's mark is
  // the template's HD flag); a save needs both marks alike.
  bool m_bHDAlpha = false;

  ui::CTabWnd& Tabs() { return m_tabs; }
  // "Main Template and Variations": the template being edited and its
  // numbered variations; the window shows the list the model holds.
  CTemplateSelector& TemplateListWnd() { return m_templateList; }
  const TemplateList& TemplateListModel() const { return m_list; }
  ui::CBlackListBox& PaletteList() { return m_paletteList; }
  CMakeZefSheet* Sheet(int index) const;
  // The ground colour swatch (active while "Color" is checked) and the
  // thumbnail of the palette selected in the palette list.
  ui::CColorSelect& GroundColourSwatch() { return m_groundSwatch; }
  ui::CImgWnd& PaletteThumbnail() { return m_paletteThumb; }
  const PaletteSwatch& PalettePicture() const { return m_palettePicture; }
  // The template's brush objects, from the objects preview saved with it.
  CBrushSelector& BrushPreview() { return m_brushPreview; }
  int SheetCount() const { return int(m_sheets.size()); }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  bool OnCommand(int id, int code, Window* sender) override;
  void OnTimer(int id) override;
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;
  bool OnMouseWheel(unsigned keys, int delta, Point screen_pt) override;

 private:
  void Fail(const std::string& text);
  void ShowErrorGuide();
  void OnImport();
  void OnImportLast();
  void OnMerge();
  void OnExport();
  void OnAdvanced();
  void OnGraph();
  void OnBrushPreview();
  void OnResetData();
  void OnLargePreview();
  void OnVariation(bool add);
  void OnLoadMap(bool colour);
  // A colour map Name_c.jpg may bring its mask Name_m.jpg and angles Name.br7.
  void OfferMapCompanions();
  void FillPaletteList(int select);
  void OnPaletteSelChange();
  void ShowPaletteSelection();
  void OnLoadAltColour();
  void OnImportAltPalette();
  void OnLoadPaletteImage();
  // The palette picture: what a palette added or updated takes as its
  // thumbnail (the strip of the alternative colour, a container's picture
  // or any image loaded for it), shown in the picture window.
  void SetPalettePicture(const CISImageEx& image);
  void ShowPalettePicture();
  void OnAddPalette();
  void OnDeletePalette();
  void OnUpdatePalette();
  bool TakeAltColour(TemplatePalette& p);
  void UpdateEditorButtons();
  void OnTypeChange();
  void OnCyclesChange();
  // The template list: filled again for the editor's template and
  // variation, and shown as the model holds it.
  TemplateFolders ListFolders();
  void FillTemplateListWnd();
  void MirrorTemplateList();
  void OnTemplateListNotify();
  void OnListedVariationCommand(bool update);
  // What the variation commands work on, and what they leave.
  void MakeSession(TemplateEditorSession& s) const;
  void TakeSession(const TemplateEditorSession& s);
  CTemplateSelector m_templateList;
  TemplateList m_list;
  ui::CHeadStatic m_listHeader, m_mosaicHeader;
  ui::CColorSelect m_groundSwatch;
  ui::CImgWnd m_paletteThumb;
  PaletteSwatch m_palettePicture;
  CBrushSelector m_brushPreview;
  void ShowObjectsPreview(const std::filesystem::path& templatePath);
  // "Introduced in version N" for a stock preset's name, else that it is untracked.
  void ShowPresetVersion(const std::filesystem::path& templatePath);
  void UpdateCanvasColourControls();
  void ShowPaletteThumbnail(int index);
  ui::CTabWnd m_tabs;
  std::vector<std::unique_ptr<CMakeZefSheet>> m_sheets;
  EditorPageBinding m_binding;
  ui::CBlackListBox m_paletteList;
  const CISImageEx* m_pSourceImage = nullptr;
  void KeepRevealLastUsed();
  bool m_bRevealLastUsedSet = false;
  int32_t m_nRevealLastUsed[4] = {};
};

// The program's effect chooser for a slot: the slot's effect (by its file
// name), main value, record and search word in; on OK the choice out.
bool RunEffectChooser(Window* parent, EffectSlotRequest& r);

}  // namespace wyl
