// CPellixDlg: the colour randomizer dialog. The user takes a palette from a
// picture file or picks a stored one (".pellix" files of the "pellix"
// overlay), tunes its settings with six sliders and watches the borrowed
// source picture repainted with it. After OK the caller reads the repainted
// full-size picture (empty until a palette was applied).
#pragma once

#include <functional>
#include <string>

#include "browsers/windows/multiple_selector.h"
#include "files/user_diff_data.h"
#include "imaging/is_image_ex.h"
#include "painting/pellix_palette.h"
#include "ui/black_dlg.h"
#include "ui/image_wnd.h"

namespace wyl {

class CPellixDlg : public ui::CBlackDlg {
 public:
  enum { kTemplateId = 324, kInfo = 1001, kLoadSource = 1015, kSelectorArea = 1053, kPreviewArea = 1371,
         kSavePalette = 1372, kDetailSlider = 1373, kPatchSlider = 1374, kDeletePalette = 1375,
         kThicknessSlider = 1376, kStrengthSlider = 1377, kThresholdSlider = 1378, kBoostSlider = 1379 };
  static DialogTemplate MakeTemplate();
  explicit CPellixDlg(Window* parent = nullptr);

  CISImageEx* m_pSource = nullptr;     // borrowed
  CISImageEx* m_pReference = nullptr;  // borrowed, feeds the edge mask only
  CISImageEx m_Preview;                // the source repainted at full size
  CPellixPalette m_Palette;
  std::string m_strPaletteName;
  std::string m_strInfo;
  int m_nPreviewW = 0, m_nPreviewH = 0;

  CMultipleSelector& Selector() { return m_Selector; }
  ui::CImgWnd& PreviewWindow() { return m_PreviewWnd; }
  void FillPaletteList();
  void UpdatePreview();
  // Takes the palette from a picture file (what "Load Source Palette Image" does after its file dialog).
  void LoadSourceImage(const std::string& path);
  // Saves the palette in the user folder under a cleaned name; the written path or "".
  std::string SavePaletteAs(const std::string& name);
  // The file name a typed palette name is saved under.
  static std::string PaletteFileName(const std::string& name);
  // Tests answer the confirmation and message boxes here (IDYES/IDNO/IDOK).
  std::function<int(const std::string&, unsigned)> m_fnAsk;
  CUserDiffData& Overlay() { return m_Overlay; }

 protected:
  bool OnInitDialog() override;
  bool OnCommand(int id, int code, Window* sender) override;
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;

 private:
  void OnLoadSourceImage();
  void OnSavePalette();
  void OnDeletePalette();
  void SlidersFromPalette();
  void ShowPreviewPicture(const CISImageEx& picture);
  int Ask(const std::string& text, unsigned flags);

  ui::CImgWnd m_PreviewWnd;
  CMultipleSelector m_Selector;
  CUserDiffData m_Overlay{kUserDiffProduct, "pellix"};
  CISImageEx m_Thumb;
};

}  // namespace wyl
