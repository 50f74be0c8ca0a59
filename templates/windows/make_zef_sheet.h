// CMakeZefSheet: one tab sheet of the template editor ("Prep", "Reveal", ...),
// a child-pane dark dialog laid out from its page table
// (templates/template_editor_fields.h): section headers over two columns of
// labelled edits, checks, radio groups, drop-downs and effect-slot buttons.
// Every control is bound to its template value by data exchange; Exchange
// moves the values into the controls or back. Escape and Enter typed in a
// sheet are swallowed, so they neither close nor confirm the editor.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "templates/template_editor_fields.h"
#include "painting/knob_panel.h"
#include "ui/black_dlg.h"

namespace wyl {

class CStyleTemplate;
class CISImageEx;
class CMultipleSelector;
namespace ui {
class CHeadStatic;
class CBlackComboBox;
class CImgWnd;
class CImagePreview;
}  // namespace ui
class CBrushFlowField;
class CAdvancedSwitches;
class CPellixPalette;
class CSwirlField;
class CInkPreviewWnd;

// The static text that carries the rest of a check's text wrapped below it.
constexpr int CheckTextLineId(int checkId) { return 20000 + checkId; }

// The layout of a page into a dialog template: two columns of sections.
DialogTemplate MakeEditorPageTemplate(const EditorPage& page, Size size, int left, int columnWidth,
                                      uint32_t style);

// The data exchange of a page's fields with a dialog's controls. Real values
// kept as floats pass through a double the exchange works on.
class EditorPageBinding {
 public:
  EditorPageBinding();
  ~EditorPageBinding();
  void Bind(Dialog& d, const EditorPage& page, CStyleTemplate& t);
  bool Exchange(Dialog& d, bool save);
  // Creates the dark drop-downs and section headers for the page's entries
  // (before the dialog's controls are made) and fills the drop-downs after.
  void AttachControls(Dialog& d, const EditorPage& page);
  void FillControls(const EditorPage& page);

 private:
  struct Real {
    double value = 0;
    float* f = nullptr;
    double* d = nullptr;
  };
  std::vector<std::unique_ptr<Real>> m_reals;
  std::vector<std::unique_ptr<ui::CHeadStatic>> m_heads;
  std::vector<std::pair<int, std::unique_ptr<ui::CBlackComboBox>>> m_combos;
  struct Clamp {
    int32_t* value;
    int lo, hi;
  };
  std::vector<Clamp> m_clamps;
};

// What the effect chooser is handed for one slot and hands back on OK.
struct EffectSlotRequest {
  std::string path;           // the slot's effect (empty: internal or no effect)
  double mainValue = 0;       // the main value as a fraction (value / scale)
  VEVevEffectSlot data;       // the slot's record (word 0 negative: not set)
  std::string searchWord;     // the list starts filtered by it
  bool noEffectLabels = false;  // the empty choice is called "No Effect"
  const CISImageEx* image = nullptr;  // the document's image for the preview
};

class CMakeZefSheet : public ui::CBlackDlg {
 public:
  static constexpr Size kSize{316, 371};  // dialog units

  CMakeZefSheet(const EditorPage& page, CStyleTemplate& t);
  ~CMakeZefSheet() override;

  const EditorPage& Page() const { return m_page; }
  // save = false: the template's values into the controls (and the slot
  // buttons' looks and the enabled states); save = true: back. False when a
  // value was refused (the first refused control is focused and named).
  bool Exchange(bool save);
  // Captions, colours and enabled states from the values.
  void RefreshControls();

  // Opens the effect chooser for a slot; true when the user chose (the
  // request then holds the new path, main value and record). Without it a
  // slot button does nothing.
  std::function<bool(const EditorField&, EffectSlotRequest&)> m_fnChooseEffect;
  // The document's image, handed to the chooser (not owned; may be null).
  const CISImageEx* m_pSourceImage = nullptr;
  // "Visual Adjust" of the dry reveal: the eight values overlay, darken,
  // lighten, strength of the Normal and then the Portrait Mask column; true
  // when the user applied them.
  std::function<bool(int32_t (&values)[8])> m_fnVisualAdjust;
  // "Grab Current" of the post sheet: writes the document's layers (or
  // outline) to the file; 1 written, 0 nothing to grab yet, -1 no document
  // or the file cannot be written.
  std::function<int(bool layers, const std::filesystem::path& target)> m_fnGrab;
  // "Use Current": the document's post colour steps (Shadow 1,
  // Highlights 3, Micro Hue Shift 5, Pigment Brilliance 6, Amount 8,
  // Radius 9); false without a document.
  std::function<bool(std::vector<double>& steps)> m_fnPostColorSteps;
  // The post sheet's custom layer and outline files (the template's base
  // path, the variation number, ".lyr" / ".oln"), and where a grab writes.
  std::filesystem::path m_sCustomLayerFile, m_sCustomOutlineFile, m_grabFolder;
  // The colour randomizer palette chooser: true with the chosen name
  // ("Assign"), false for "Remove" or closing.
  std::function<bool(std::string& name)> m_fnChoosePellix;
  // "Load Original Artwork": asks for an image file (empty cancels).
  // Without it the open-file dialog asks.
  std::function<std::filesystem::path()> m_fnAskArtwork;
  // Whether a key (vk::kShift, vk::kControl, vk::kMenu) is held at a click:
  // Alt on "Load Original Artwork" resets the art tone, Shift with Control
  // replaces only its thumbnail.
  std::function<bool(int)> m_fnIsKeyDown;
  // Opens a help topic of the knob tables.
  std::function<void(const std::string&)> m_fnShowHelp;
  // Opens the brush template preview (the sweep sheet's button 1016).
  std::function<void()> m_fnBrushPreview;

  // The post sheet's thumbnail grids of outline and layer presets: the
  // grid and the preset file of each item ("_CUSTOM_" first).
  struct PresetGrid {
    PresetGrid();
    ~PresetGrid();
    std::unique_ptr<CMultipleSelector> wnd;
    std::vector<std::string> files;
  };
  PresetGrid& OutlineGrid() { return m_outlineGrid; }
  PresetGrid& LayerGrid() { return m_layerGrid; }
  // The art tone sheet's hue band: the input hues over the stretched ones.
  ui::CImgWnd* HueBand() const { return m_hueBand.get(); }
  // The art tone sheet's artwork thumbnail, fitted into 150 x 120 (a
  // checkerboard while no artwork is loaded).
  ui::CImgWnd* ArtworkThumbnail() const { return m_artThumb.get(); }
  // The follow sheet's floating previews of the direction field over the
  // document's image (the detail cycle's only with its own threshold); null
  // while closed.
  ui::CImagePreview* FollowPreview() const { return m_followPreview.get(); }
  ui::CImagePreview* DetailFollowPreview() const { return m_detailPreview.get(); }
  // The art tone sheet's floating preview: the document's image with the
  // art tone, colour stretch and randomizer palette applied; null while closed.
  ui::CImagePreview* ArtTonePreview() const { return m_artPreview.get(); }
  // The ink sheet's preview of the flow ink and sky vortex on the document's
  // image at the painting's scale (the "Resolution" setting: -1 the image as
  // it is, else (R + 2) / 2 times its size).
  CInkPreviewWnd* InkPreview() const { return m_inkPreview.get(); }
  int m_nResolution = 2;
  // How many times the ink preview was computed (each refresh that ran).
  int InkRefreshCount() const { return m_nInkRefreshes; }

 protected:
  bool OnInitDialog() override;
  bool OnCommand(int id, int code, Window* sender) override;
  void OnKeyDown(int vk, bool repeat, unsigned keys) override;
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;
  void OnTimer(int id) override;
  void OnShowWindow(bool shown) override;

 private:
  void BindFields();
  void OnEffectSlot(const EditorField& f);
  void OnTable(int id);
  bool OnSheetCommand(int id);
  void OnGrab(bool layers);
  void OnUseCurrent();
  void OnLoadArtwork();
  void ShowCustomStatus();
  void Say(const std::string& text);
  void TakeValues();
  void CreatePresetGrids();
  void DrawHueBand();
  void ShowArtworkThumbnail();
  void OnFollowPreview();
  void UpdateFollowPreviews();
  std::unique_ptr<ui::CImagePreview> m_followPreview, m_detailPreview;
  std::unique_ptr<CBrushFlowField> m_followField, m_detailField;
  // The vortex field the previews follow in flat areas ("Vortex Engine"),
  // shared by both; built by the last preview that needed it.
  const CSwirlField* BuildVortexField();
  std::unique_ptr<CSwirlField> m_swirl;
  bool m_bSwirlBuilt = false;
  // The art tone preview catches up one second after a strength is typed.
  static constexpr int kArtToneTimer = 1;
  void OnArtToneStrengthTyped(int id);
  // The ink preview: computed by timer 1, 100 ms after a switch, 400 ms
  // after the last key typed; only while the sheet shows.
  static constexpr int kInkTimer = 1;
  void CreateInkPreview();
  void RefreshInkPreview();
  void InkTimer(int ms);
  bool LiveInkSwitches(CAdvancedSwitches& live);
  std::unique_ptr<CInkPreviewWnd> m_inkPreview;
  std::unique_ptr<CISImageEx> m_inkWork;
  int m_inkKey[3] = {-999, -999, -999};
  std::vector<uint8_t> m_skyMask;
  int m_nSkyMaskW = 0, m_nSkyMaskH = 0;
  bool m_bInkRefreshPending = true, m_bInkInitialised = false;
  int m_nInkRefreshes = 0;
  void OnArtTonePreview();
  void RefreshArtTonePreview();
  std::unique_ptr<ui::CImagePreview> m_artPreview;
  std::unique_ptr<CPellixPalette> m_palette;
  PresetGrid m_outlineGrid, m_layerGrid;
  std::unique_ptr<ui::CImgWnd> m_hueBand, m_artThumb;
  const EditorPage& m_page;
  CStyleTemplate& m_template;
  EditorPageBinding m_binding;
};

}  // namespace wyl
