// CPellixDlg: the "Pellix Color Randomizer" dialog. The user takes a palette
// from a picture file or picks a stored one, tunes its settings with six
// sliders, watches the document's input repainted with it, and saves or
// deletes palette files. The caller lends the source and reference pictures
// before DoModal and, after OK, takes GetPreviewImage() as the new input
// (empty until a palette was applied).
#pragma once

#include <string>

#include "browsers/windows/multiple_selector.h"
#include "imaging/is_image_ex.h"
#include "painting/pellix_dialog_values.h"
#include "painting/pellix_palette.h"
#include "ui/black_dlg.h"
#include "ui/image_wnd.h"

namespace wyl {

class CPellixDlg : public ui::CBlackDlg {
 public:
  enum {
    kTemplateId = 324, kThumbResource = 325, kInfo = 1001, kLoadSource = 1015, kSelectorFrame = 1053,
    kPreviewFrame = 1371, kSavePalette = 1372, kDetailReduction = 1373, kPatchSize = 1374,
    kDeletePalette = 1375, kEdgeThickness = 1376, kEdgeStrength = 1377, kEdgeThreshold = 1378,
    kEdgeBoost = 1379
  };
  explicit CPellixDlg(Window* parent = nullptr);
  ~CPellixDlg() override;
  static DialogTemplate MakeTemplate();

  // Borrowed from the caller; the reference only feeds the edge mask.
  const CISImageEx* m_pSource = nullptr;
  CISImageEx* m_pReference = nullptr;

  const CISImageEx& GetPreviewImage() const { return m_Preview; }
  CPellixPalette& Palette() { return m_Palette; }
  const std::string& PaletteName() const { return m_strPaletteName; }
  const std::string& InfoText() const { return m_strInfo; }
  CMultipleSelector& Selector() { return m_Selector; }
  ui::CImgWnd& PreviewWindow() { return m_PreviewWnd; }
  PellixPaletteFolder& Folder() { return m_Folder; }

  // The button handlers, also reachable for the owner.
  void OnLoadSourceImage();
  void OnSavePalette();
  void OnDeletePalette();
  // A palette file of the overlay taken as the palette, as a choice in the
  // list does; false (palette unchanged, the info text says why) when the
  // file cannot be read.
  bool ChoosePalette(const std::string& fileName);
  void FillPaletteList();

 protected:
  bool OnInitDialog() override;
  bool OnCommand(int id, int code, Window* sender) override;
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;
  bool OnMouseWheel(unsigned keys, int delta, Point screen) override;

 private:
  void SetSlidersFromPalette();
  void UpdatePreview();
  void ShowSource();

  ui::CImgWnd m_PreviewWnd;
  CISImageEx m_Preview;
  int m_nPreviewWidth = 0, m_nPreviewHeight = 0;
  CPellixPalette m_Palette;
  std::string m_strPaletteName;
  CMultipleSelector m_Selector;
  std::string m_strInfo;
  PellixPaletteFolder m_Folder;
};

}  // namespace wyl
