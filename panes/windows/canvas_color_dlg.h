// CCanvasColor: the "Canvas Color" dialog of the Painter pane's canvas
// swatch. The user picks the canvas base colour and, optionally, one of the
// current template's brush objects to fill the canvas with; the objects show
// as tiles of the template's brush preview sheet.
#pragma once

#include <string>

#include "browsers/windows/brush_selector.h"
#include "imaging/is_image_ex.h"
#include "ui/black_dlg.h"
#include "ui/color_controls.h"

namespace wyl {

class CCanvasColor : public ui::CBlackDlg {
 public:
  static constexpr int kDialogId = 327;
  static constexpr int kBaseColorId = 1006, kFillWithBrushId = 1007, kSwatchId = 1197, kGridId = 1293;
  static constexpr int kSheetSide = 500, kSheetTiles = 10;

  explicit CCanvasColor(Window* parent = nullptr);
  static DialogTemplate Template();

  // In and out: the colour, the brush (1 + tile position, 0 none), the two boxes.
  Colorref m_crColor = 0;
  int m_nBrush = 0;
  int m_bBaseColor = 0;
  int m_bFillWithBrush = 0;
  // In: the current template (its ".preview" companion holds the tiles).
  std::string m_strTemplatePath;
  // Out: the chosen tile's picture (empty without a brush).
  CISImageEx m_imgTile;

  bool IsFillForbidden() const { return m_bFillForbidden != 0; }
  CBrushSelector& Grid() { return m_grid; }
  ui::CColorSelect& Swatch() { return m_swatch; }

 protected:
  bool OnInitDialog() override;
  bool OnCommand(int id, int code, Window* sender) override;
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;
  bool OnMouseWheel(unsigned keys, int delta, Point pt) override;
  void OnOK() override;

 private:
  void LoadBrushPreview(const std::string& path);
  void ReadBoxes();
  void WriteBoxes();

  ui::CColorSelect m_swatch;
  CBrushSelector m_grid;
  int m_bFillForbidden = 0;
};

}  // namespace wyl
