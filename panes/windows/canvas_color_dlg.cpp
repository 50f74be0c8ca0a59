#include "panes/windows/canvas_color_dlg.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "templates/template_files.h"
#include "ui/black_button.h"

namespace wyl {

namespace fs = std::filesystem;

DialogTemplate CCanvasColor::Template() {
  using K = ControlKind;
  DialogTemplate t;
  t.id = kDialogId;
  t.caption = "Canvas Color";
  t.size = {171, 194};
  t.controls = {
      {K::CheckBox, kBaseColorId, {16, 11, 80, 21}, "Base Color"},
      {K::StaticText, kSwatchId, {84, 7, 108, 22}, ""},
      {K::CheckBox, kFillWithBrushId, {16, 27, 110, 37}, "Fill With Brush"},
      {K::StaticText, kGridId, {15, 41, 161, 164}, ""},
      {K::PushButton, IDOK, {59, 174, 109, 188}, "OK", ws::kDefaultButton},
      {K::PushButton, IDCANCEL, {113, 174, 163, 188}, "Cancel"},
  };
  return t;
}

CCanvasColor::CCanvasColor(Window* parent) : CBlackDlg(Template(), parent) {}

void CCanvasColor::ReadBoxes() {
  if (auto* b = dynamic_cast<ui::CBlackButton*>(GetControl(kBaseColorId))) m_bBaseColor = b->GetCheck() ? 1 : 0;
  if (auto* b = dynamic_cast<ui::CBlackButton*>(GetControl(kFillWithBrushId))) m_bFillWithBrush = b->GetCheck() ? 1 : 0;
}

void CCanvasColor::WriteBoxes() {
  if (auto* b = dynamic_cast<ui::CBlackButton*>(GetControl(kBaseColorId))) b->SetCheck(m_bBaseColor ? 1 : 0);
  if (auto* b = dynamic_cast<ui::CBlackButton*>(GetControl(kFillWithBrushId))) b->SetCheck(m_bFillWithBrush ? 1 : 0);
}

bool CCanvasColor::OnInitDialog() {
  CBlackDlg::OnInitDialog();
  WriteBoxes();
  m_grid.m_nPopSize = 3;
  m_grid.m_bBorder = true;
  m_grid.m_dCellRatio = 1.0;
  m_grid.SetColumnCount(3);
  m_grid.m_strEmptyText = "Preview available after template save";
  // The grid fills the room between the boxes and the buttons.
  if (Window* ph = GetControl(kGridId)) {
    Rect r = ph->GetRectInParent();
    const Window* fill = GetControl(kFillWithBrushId);
    const Window* ok = GetControl(IDOK);
    if (fill && ok) {
      r.top = fill->GetRectInParent().bottom + 8;
      r.bottom = ok->GetRectInParent().top - 10;
      r.right = GetClientRect().right - r.left;
    }
    m_grid.CreateInRect(r, this);
    ph->ShowWindow(false);
  }
  m_swatch.m_bSwatchOnly = 1;
  if (Window* ph = GetControl(kSwatchId)) m_swatch.CreateOverControl(this, ph);
  m_swatch.SetColor(m_crColor);
  m_grid.RemoveAll();
  if (!m_strTemplatePath.empty()) {
    const fs::path sheet = fs::path(m_strTemplatePath).replace_extension(".preview");
    std::error_code ec;
    if (fs::is_regular_file(sheet, ec)) LoadBrushPreview(sheet.string());
  }
  if (m_bFillForbidden) {
    m_bFillWithBrush = 0;
    WriteBoxes();
  }
  m_grid.EnableWindow(m_bFillWithBrush != 0);
  return true;
}

void CCanvasColor::LoadBrushPreview(const std::string& path) {
  if (!m_grid.IsCreated()) return;
  std::vector<uint8_t> sheet(size_t(kSheetSide) * kSheetSide * 4, 0);
  int32_t count = 0;
  m_bFillForbidden = 0;
  if (ReadObjectsPreview(sheet.data(), kSheetSide, kSheetSide, &count, path)) {
    // A sheet of three objects cannot fill the canvas.
    if (count == 3) m_bFillForbidden = 1;
    if (count > 0)
      m_grid.SetTileSheet(sheet.data(), kSheetSide, kSheetSide, kSheetTiles, kSheetTiles,
                          std::min(count, kSheetTiles * kSheetTiles));
  }
  m_grid.SetCurSel(m_nBrush - 1);
  m_grid.Invalidate();
}

void CCanvasColor::OnScroll(Orientation o, int code, int pos, Window* sender) {
  m_nBrush = m_grid.GetCurSel() + 1;
  m_crColor = m_swatch.GetColor();
  if (sender == &m_grid)
    m_bFillWithBrush = 1;
  else if (sender)
    m_bBaseColor = 1;
  WriteBoxes();
  CBlackDlg::OnScroll(o, code, pos, sender);
}

bool CCanvasColor::OnCommand(int id, int code, Window* sender) {
  if (id == kFillWithBrushId && code == BN_CLICKED) {
    ReadBoxes();
    if (m_bFillForbidden) {
      m_bFillWithBrush = 0;
      WriteBoxes();
    }
    m_grid.EnableWindow(m_bFillWithBrush != 0);
    m_grid.Invalidate();
    return true;
  }
  return CBlackDlg::OnCommand(id, code, sender);
}

bool CCanvasColor::OnMouseWheel(unsigned keys, int delta, Point pt) {
  m_grid.OnParentMouseWheel(keys, delta, pt);
  return CBlackDlg::OnMouseWheel(keys, delta, pt);
}

void CCanvasColor::OnOK() {
  ReadBoxes();
  m_crColor = m_swatch.GetColor();
  m_imgTile.Free();
  if (!m_bFillWithBrush)
    m_nBrush = 0;
  else if (m_nBrush > 0)
    m_grid.GetItemImage(m_nBrush - 1, m_imgTile);
  CBlackDlg::OnOK();
}

}  // namespace wyl
