#include "templates/windows/zef_dialog.h"

#include <algorithm>

#include "files/user_diff_data.h"
#include "platform/gui/dc.h"
#include "platform/gui/file_dialog.h"
#include "platform/gui/message_box.h"
#include "ui/black_edit.h"
#include "ui/black_palette.h"

namespace wyl {

namespace fs = std::filesystem;

// ---- CZefFileList --------------------------------------------------------------------

void CZefFileList::SetRows(const std::vector<TemplateFileRow>& rows) {
  m_rows = rows;
  m_thumbs.clear();
  for (const auto& r : m_rows) {
    Bitmap b;
    if (!r.picture.empty() && b.Load(r.picture) && b.Width() > 0 && b.Height() > 0) {
      // Reduced to fit 53 x 34, the proportions kept.
      const double s = std::min(double(kThumbWidth) / b.Width(), double(kRowHeight - 2) / b.Height());
      b = b.Scaled(std::max(1, int(b.Width() * s)), std::max(1, int(b.Height() * s)));
    } else {
      b = Bitmap();
    }
    m_thumbs.push_back(std::move(b));
  }
  m_nSel = -1;
  m_nTop = 0;
  if (IsCreated()) Invalidate();
}

int CZefFileList::VisibleRows() const { return std::max(1, GetClientRect().Height() / kRowHeight); }

Rect CZefFileList::RowRect(int index) const {
  const int i = index - m_nTop;
  if (i < 0 || i >= VisibleRows() + 1 || index >= int(m_rows.size())) return Rect();
  const Rect c = GetClientRect();
  return Rect(c.left, c.top + i * kRowHeight, c.right, c.top + (i + 1) * kRowHeight);
}

void CZefFileList::SetCurSel(int index) {
  if (index < -1 || index >= int(m_rows.size())) return;
  m_nSel = index;
  if (index >= 0) {
    if (index < m_nTop) ScrollTo(index);
    else if (index >= m_nTop + VisibleRows()) ScrollTo(index - VisibleRows() + 1);
  }
  if (IsCreated()) Invalidate();
}

void CZefFileList::ScrollTo(int top) {
  const int most = std::max(0, int(m_rows.size()) - VisibleRows());
  m_nTop = std::clamp(top, 0, most);
  if (IsCreated()) Invalidate();
}

int CZefFileList::HitRow(Point pt) const {
  if (pt.y < 0) return -1;
  const int i = m_nTop + pt.y / kRowHeight;
  return i < int(m_rows.size()) ? i : -1;
}

void CZefFileList::OnPaint(Dc& dc) {
  const Rect c = GetClientRect();
  dc.FillSolidRect(c, ui::kBack);
  Font normal = GetFont(), bold = GetFont();
  bold.weight = FW_BOLD;
  dc.SetBkMode(BkMode::Transparent);
  for (int i = m_nTop; i < int(m_rows.size()) && (i - m_nTop) * kRowHeight < c.bottom; ++i) {
    const Rect r = RowRect(i);
    const TemplateFileRow& row = m_rows[size_t(i)];
    const bool sel = i == m_nSel;
    dc.FillSolidRect(Rect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1), sel ? ui::kActive : ui::kRaised);
    // Thumbnail column.
    const Rect thumb(r.left + 2, r.top + 1, r.left + 2 + kThumbWidth, r.bottom - 1);
    dc.FillSolidRect(thumb, RGB(28, 28, 28));
    if (const Bitmap& b = m_thumbs[size_t(i)]; b.Width() > 0)
      dc.DrawBitmap(b, Point(thumb.left + (thumb.Width() - b.Width()) / 2, thumb.top + (thumb.Height() - b.Height()) / 2));
    const int textLeft = thumb.right + 8, nameWidth = std::min(150, (r.Width() - textLeft) / 3);
    // The name in bold in its own column, the description beside it.
    dc.SelectFont(bold);
    dc.SetTextColor(ui::kText);
    dc.DrawText(row.pathText, Rect(textLeft, r.top + 2, textLeft + nameWidth, r.top + 17),
                dt::kSingleLine | dt::kVCenter | dt::kEndEllipsis | dt::kNoPrefix);
    dc.SelectFont(normal);
    dc.SetTextColor(sel ? RGB(235, 235, 235) : RGB(170, 170, 170));
    dc.DrawText(row.itemText, Rect(textLeft + nameWidth + 6, r.top + 2, r.right - 70, r.top + 17),
                dt::kSingleLine | dt::kVCenter | dt::kEndEllipsis | dt::kNoPrefix);
    // Origin: info text at the right, the note line under the name.
    dc.SetTextColor(row.infoText == "[FOLDER]" ? RGB(230, 190, 90) : RGB(130, 170, 210));
    dc.DrawText(row.infoText, Rect(r.right - 68, r.top + 2, r.right - 6, r.top + 17),
                dt::kSingleLine | dt::kVCenter | dt::kRight | dt::kNoPrefix);
    if (!row.note.empty()) {
      dc.SetTextColor(row.origin == 2 ? RGB(120, 200, 120) : RGB(230, 150, 80));
      dc.DrawText(row.note, Rect(textLeft, r.top + 17, r.right - 6, r.bottom - 2),
                  dt::kSingleLine | dt::kVCenter | dt::kNoPrefix);
    }
  }
  dc.FrameRect(c, ui::kLine);
}

void CZefFileList::OnLButtonDown(unsigned, Point pt) {
  SetFocus();
  const int i = HitRow(pt);
  if (i < 0) return;
  SetCurSel(i);
  if (onChoose) onChoose(i, false);
}

void CZefFileList::OnLButtonDblClk(unsigned, Point pt) {
  const int i = HitRow(pt);
  if (i < 0) return;
  SetCurSel(i);
  if (onChoose) onChoose(i, true);
}

bool CZefFileList::OnMouseWheel(unsigned, int delta, Point) {
  if (delta == 0 || m_rows.empty()) return false;
  ScrollTo(m_nTop + (delta < 0 ? 1 : -1) * std::max(1, std::abs(delta) / 120));
  return true;
}

void CZefFileList::OnKeyDown(int key, bool repeat, unsigned keys) {
  int next = m_nSel;
  if (key == vk::kDown) next = std::min(int(m_rows.size()) - 1, m_nSel + 1);
  else if (key == vk::kUp) next = std::max(0, m_nSel - 1);
  else if (key == vk::kHome) next = 0;
  else if (key == vk::kEnd) next = int(m_rows.size()) - 1;
  else return Control::OnKeyDown(key, repeat, keys);
  if (next != m_nSel && next >= 0) {
    SetCurSel(next);
    if (onChoose) onChoose(next, false);
  }
}

// ---- CZEFDialog ------------------------------------------------------------------------

CZEFDialog::CZEFDialog(Window* parent, CUserDiffData& overlay, fs::path stockRoot)
    : CBlackDlg(MakeTemplate(), parent), m_chooser(overlay, std::move(stockRoot)) {
  Attach(kType, m_type);
  m_list.onChoose = [this](int i, bool dbl) { OnChoose(i, dbl); };
}

DialogTemplate CZEFDialog::MakeTemplate() {
  DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "File Dialog";
  t.size = {320, 250};
  t.controls = {
      {ControlKind::StaticText, kList, {7, 4, 313, 166}, "", ws::kHidden},
      {ControlKind::StaticText, -1, {7, 174, 52, 183}, "File name"},
      {ControlKind::Edit, kName, {56, 172, 313, 184}, "", ws::kClientEdge | ws::kTabStop},
      {ControlKind::StaticText, -1, {7, 190, 52, 199}, "File Type"},
      {ControlKind::ComboBox, kType, {56, 188, 313, 200}, "", ws::kTabStop | ws::kDropDownList},
      {ControlKind::PushButton, IDOK, {200, 230, 254, 244}, "OK", ws::kDefaultButton | ws::kTabStop},
      {ControlKind::PushButton, IDCANCEL, {259, 230, 313, 244}, "Cancel", ws::kTabStop},
  };
  return t;
}

void CZEFDialog::SetCaptions(const std::string& title, const std::string& ok) {
  m_sTitle = title;
  m_sOk = ok;
}

bool CZEFDialog::OnInitDialog() {
  m_chooser.SetInitialName(m_sFileName);
  m_chooser.m_sDefaultDescription = m_sDefaultDescription;
  ExcludeControl(kList);
  BindText(kName, &m_chooser.FileName());
  BindComboIndex(kType, &m_nType);
  CBlackDlg::OnInitDialog();
  for (const auto& d : m_chooser.TypeDescriptions()) m_type.AddString(d);
  if (m_nType < 0) m_nType = 0;
  m_list.Create(this, GetDlgItem(kList)->GetRectInParent(), kList, {}, ws::kChild | ws::kVisible | ws::kTabStop);
  m_list.SetFont(GetFont());
  Fill();
  m_bSuppress = 1;
  UpdateData(false);
  m_bSuppress = 0;
  SetWindowText(m_sTitle);
  SetControlText(IDOK, m_sOk);
  if (!m_sCancelText.empty()) SetControlText(IDCANCEL, m_sCancelText);
  m_bValid = 1;
  if (!m_bSave && m_chooser.FileName().empty()) Colour(false);
  return true;
}

void CZEFDialog::Fill() {
  m_chooser.SelectType(m_nType < 0 ? 0 : m_nType);
  m_list.SetRows(m_chooser.FillList());
}

void CZEFDialog::Colour(bool valid) {
  if (auto* e = dynamic_cast<ui::CBlackEdit*>(FindBlackControl(kName))) e->SetBkColor(valid ? kValid : kInvalid);
  m_bValid = valid ? 1 : 0;
}

void CZEFDialog::SetNameText(const std::string& text) {
  m_bSuppress = 1;
  SetControlText(kName, text);
  m_bSuppress = 0;
}

void CZEFDialog::OnNameChange() {
  if (m_bSuppress) return;
  if (m_bSave) {
    m_chooser.FileName() = GetControlText(kName);
    return;
  }
  const std::string typed = GetControlText(kName);
  m_chooser.FileName() = typed;
  if (typed.empty()) {
    Colour(false);
    return;
  }
  EnableControl(IDOK, true);
  auto* edit = dynamic_cast<ui::CBlackEdit*>(FindBlackControl(kName));
  if (typed != m_sLastTyped && typed.size() > m_sLastTyped.size()) {
    m_sLastTyped = typed;
    const std::string row = m_chooser.Complete(typed);
    if (!row.empty()) {
      const auto& rows = m_chooser.Rows();
      for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].pathText == row) m_list.SetCurSel(int(i));
      if (row != typed) {
        const std::string whole = row;
        SetNameText(whole);
        m_chooser.FileName() = whole;
        if (edit && edit->GetTextField()) edit->GetTextField()->SetSel(int(typed.size()), -1);
        Colour(true);
        return;
      }
    }
  } else {
    m_sLastTyped = typed;  // a completion tail was deleted: no new completion
  }
  Colour(m_chooser.IsListed(typed));
}

void CZEFDialog::OnChoose(int index, bool doubleClick) {
  const auto& rows = m_chooser.Rows();
  if (index < 0 || index >= int(rows.size())) return;
  const TemplateFileRow row = rows[size_t(index)];
  m_chooser.Choose(row);
  if (row.kind != TemplateFileRow::kFile) {
    m_list.SetRows(m_chooser.Rows());
    return;
  }
  if (!m_bSave) Colour(true);
  m_sLastTyped = m_chooser.FileName();
  SetNameText(m_chooser.FileName());
  if (doubleClick) OnOK();
}

void CZEFDialog::OnOK() {
  m_bSuppress = 1;
  UpdateData(true);
  m_bSuppress = 0;
  if (m_chooser.FileName() == "..") {
    m_chooser.FileName().clear();
    SetNameText("");
    return;
  }
  auto ask = [this](const std::string& q) { return MessageBox(this, q, m_sTitle, MB_YESNO | MB_ICONQUESTION) == IDYES; };
  auto tell = [this](const std::string& m) { MessageBox(this, m, m_sTitle, MB_OK | MB_ICONWARNING); };
  if (m_chooser.Accept(ask, tell)) EndDialog(IDOK);
}

bool CZEFDialog::OnCommand(int id, int code, Window* sender) {
  if (id == kName && code == EN_CHANGE) {
    OnNameChange();
    return true;
  }
  if (id == kType && code == CBN_SELCHANGE) {
    m_bSuppress = 1;
    UpdateData(true);
    m_bSuppress = 0;
    Fill();
    if (!m_bSave) {
      m_chooser.FileName().clear();
      SetNameText("");
      Colour(false);
    }
    return true;
  }
  return CBlackDlg::OnCommand(id, code, sender);
}

std::string AskTemplateSaveName(Window* parent, CUserDiffData& overlay, const fs::path& stockRoot, bool hd,
                                const std::string& proposed) {
  const std::string folder = overlay.GetRelativeFolder();
  CZEFDialog d(parent, overlay, stockRoot);
  d.SetCaptions("Save Preset", "Save");
  if (hd) {
    d.AddFileType("Zef HD File (*.hdzef)", ".hdzef");
    d.AddFileType("Embedded HD Palette (*.hdzek)", ".hdzek");
    d.AddFileType("Substitute HD Probe (*.hdapb)", ".hdapb");
  } else {
    d.AddFileType("Zef File (*.zef)", ".zef");
    d.AddFileType("Embedded Palette (*.zek)", ".zek");
    d.AddFileType("Substitute Probe (*.apb)", ".apb");
  }
  d.SetSaveMode();
  d.m_sFileName = proposed;
  if (d.DoModal() != IDOK) {
    overlay.SetRelativeFolder(folder, false);
    return {};
  }
  return d.GetFileName();
}

bool ChoosePellixPalette(Window* parent, std::string& name) {
  CUserDiffData palettes;
  palettes.SetFolders(kUserDiffProduct, "pellix");
  CZEFDialog d(parent, palettes, palettes.GetStockRoot());
  d.SetCaptions("Import Pellix Palette", "Assign");
  d.m_sCancelText = "Remove";
  d.m_sDefaultDescription = "Pellix Palette";
  d.m_sFileName = name;
  d.AddFileType("Pellix Template (*.pellix)", ".pellix");
  d.SetOpenMode();
  if (d.DoModal() != IDOK) return false;
  name = d.GetFileName();
  return true;
}

fs::path AskImageFile(Window* parent) {
  FileDialog dlg(true, "*.Png;*.Jpg;*.Bmp;*.Pcx;*.Tga;*.Tif;*.Psd;*.Pcd", {}, FileDialog::kFileMustExist,
                 "All Supported Image Files|*.BMP;*.JPG;*.PCX;*.PNG;*.TGA;*.TIF;*.PSD;*.PCD|PNG Files (*.PNG)|*.PNG|"
                 "JPEG Files (*.JPG)|*.JPG|Windows BMP Files (*.BMP)|*.BMP|ZSoft PCX Files (*.PCX)|*.PCX|"
                 "Targa TGA Files (*.TGA)|*.TGA|TIFF Files (*.TIF)|*.TIF|Adobe Photoshop (*.PSD)|*.PSD|"
                 "Kodak PhotoCD (*.PCD)|*.PCD|Metafile (*.WMF)|*.WMF|Metafile (*.EMF)|*.EMF|All files (*.*)|*.*||",
                 parent);
  dlg.SetTitle("Load image file");
  return dlg.DoModal() == IDOK ? dlg.GetPathName() : fs::path();
}

}  // namespace wyl
