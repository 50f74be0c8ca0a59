// CTemplatePreview: "Brush Template Preview". Steps through the 100 cells of
// a brush template (a colour map and an alpha map) with a slider and shows
// the selected cell scaled to the preview over a chosen background.
#pragma once

#include <filesystem>

#include "tools/template_preview.h"
#include "ui/black_dlg.h"
#include "ui/image_wnd.h"

namespace wyl {

class CTemplatePreview : public ui::CBlackDlg {
 public:
  enum { kTemplateId = 255, kPreviewHolder = 1000, kCellEdit = 1001, kCellSlider = 1022, kColumnText = 1252,
         kRowText = 1253, kCheckboard = 1040, kDark = 1041, kLight = 1107, kNeutral = 1042, kRed = 1043,
         kGreen = 1044, kBlue = 1045, kYellow = 1046 };
  explicit CTemplatePreview(Window* parent);
  static DialogTemplate MakeTemplate();

  std::filesystem::path m_strColorMap, m_strAlphaMap;  // set before DoModal
  int m_nCell = 1;
  int m_nBackgroundChoice = 0;
  Colorref m_crBackground = 0;
  TemplatePreviewMaps m_Maps;
  ui::CImgWnd m_Preview;

  bool LoadMaps(const std::filesystem::path& colour, const std::filesystem::path& alpha);
  void RenderCell();

 protected:
  bool OnInitDialog() override;
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;
  bool OnCommand(int id, int code, Window* sender) override;
};

}  // namespace wyl
