#include "templates/windows/param_edit_dlg.h"

#include <algorithm>

#include "platform/gui/bitmap.h"
#include "platform/gui/controls.h"
#include "platform/gui/dc.h"
#include "ui/black_button.h"
#include "ui/black_edit.h"

namespace wyl {

struct CParamEditDlg::Row {
  std::unique_ptr<StaticText> label, hint;
  std::unique_ptr<ui::CBlackEdit> edit;
  std::unique_ptr<ui::CBlackButton> check;
  Colorref colour = kDefaultColour;
};

CParamEditDlg::CParamEditDlg(Window* parent, ParamTable table)
    : CBlackDlg(MakeTemplate(), parent), m_table(std::move(table)) {}

CParamEditDlg::~CParamEditDlg() {
  for (auto& r : m_rows) {
    if (r->label && r->label->IsCreated()) r->label->DestroyWindow();
    if (r->hint && r->hint->IsCreated()) r->hint->DestroyWindow();
    if (r->edit && r->edit->IsCreated()) r->edit->DestroyWindow();
    if (r->check && r->check->IsCreated()) r->check->DestroyWindow();
  }
}

DialogTemplate CParamEditDlg::MakeTemplate() {
  DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Settings";
  t.size = {200, 60};
  t.controls = {
      {ControlKind::PushButton, kHelp, {7, 40, 43, 54}, "Help", ws::kTabStop},
      {ControlKind::PushButton, kDefault, {47, 40, 83, 54}, "Default", ws::kTabStop},
      {ControlKind::PushButton, IDOK, {116, 40, 152, 54}, "OK", ws::kDefaultButton | ws::kTabStop},
      {ControlKind::PushButton, IDCANCEL, {157, 40, 193, 54}, "Cancel", ws::kTabStop},
  };
  return t;
}

Window* CParamEditDlg::RowControl(int row) const {
  if (row < 0 || row >= int(m_rows.size())) return nullptr;
  const Row& r = *m_rows[size_t(row)];
  return r.edit ? static_cast<Window*>(r.edit.get()) : static_cast<Window*>(r.check.get());
}

Window* CParamEditDlg::RowHint(int row) const {
  return row >= 0 && row < int(m_rows.size()) ? m_rows[size_t(row)]->hint.get() : nullptr;
}

Colorref CParamEditDlg::RowColour(int row) const {
  return row >= 0 && row < int(m_rows.size()) ? m_rows[size_t(row)]->colour : kDefaultColour;
}

bool CParamEditDlg::OnInitDialog() {
  CBlackDlg::OnInitDialog();
  SetWindowText(m_table.m_sTitle);
  Layout();
  return true;
}

void CParamEditDlg::Layout() {
  // Text widths with the dialog's font.
  Bitmap scratch;
  scratch.Create(4, 4);
  Dc measure(scratch);
  measure.SelectFont(GetFont());
  auto width = [&](const std::string& s) { return measure.GetTextExtent(s).cx; };
  int labelWidth = 118, hintWidth = 190;
  for (const auto& row : m_table.m_rows) {
    labelWidth = std::max(labelWidth, width(row.m_sLabel) + (row.m_bCheck ? 38 : 14));
    hintWidth = std::max(hintWidth, width(ParamHintText(row)) + 14);
  }
  const int top = kCaptionHeight;  // below the caption strip
  const int editX = 14 + labelWidth, hintX = editX + 54 + 10;
  int y = top + 36;
  for (size_t k = 0; k < m_table.m_rows.size(); ++k, y += 28) {
    const ParamEditRow& row = m_table.m_rows[k];
    const int id = kFirstRowId + 3 * int(k);
    auto r = std::make_unique<Row>();
    if (row.m_bCheck) {
      r->check = std::make_unique<ui::CBlackButton>(ui::BlackButtonKind::CheckBox);
      r->check->Create(this, Rect(14, y + 2, editX + 54, y + 18), id + 1, row.m_sLabel,
                       ws::kChild | ws::kVisible | ws::kTabStop);
      r->check->SetFont(GetFont());
      r->check->SetCheck(*row.m_pValue != 0 ? 1 : 0);
    } else {
      r->label = std::make_unique<StaticText>();
      r->label->Create(this, Rect(14, y + 3, editX, y + 17), id, row.m_sLabel, ws::kChild | ws::kVisible);
      r->label->SetFont(GetFont());
      r->edit = std::make_unique<ui::CBlackEdit>();
      r->edit->Create(this, Rect(editX, y, editX + 54, y + 20), id + 1, std::to_string(*row.m_pValue),
                      ws::kChild | ws::kVisible | ws::kBorder | ws::kTabStop);
      r->edit->SetFont(GetFont());
    }
    r->hint = std::make_unique<StaticText>();
    r->hint->Create(this, Rect(hintX, y + 3, hintX + hintWidth, y + 17), id + 2, ParamHintText(row),
                    ws::kChild | ws::kVisible);
    r->hint->SetFont(GetFont());
    m_rows.push_back(std::move(r));
    Recolour(int(k));
  }
  const int clientW = std::max(hintX + hintWidth + 14, 8 + 4 * 58 + 24 + 14 + 14 + 8);
  const int clientH = y + 52;
  SetSize(clientW, clientH);
  // The buttons along the bottom.
  const bool help = !m_table.m_sHelpKey.empty();
  const int by = clientH - 24 - 14;
  auto place = [&](int bid, int x) {
    if (Window* b = FindBlackControl(bid) ? FindBlackControl(bid) : GetControl(bid)) b->MoveWindow(Rect(x, by, x + 58, by + 24));
  };
  place(IDCANCEL, clientW - 14 - 58);
  place(IDOK, clientW - 14 - 58 - 66);
  place(kHelp, 14);
  place(kDefault, help ? 14 + 66 : 14);
  ShowControl(kHelp, help);
  ShowControl(kDefault, m_table.HasDefaults());
  if (Window* first = RowControl(0)) {
    if (auto* e = dynamic_cast<ui::CBlackEdit*>(first); e && e->GetTextField()) {
      e->GetTextField()->SetFocus();
      e->GetTextField()->SetSel(0, -1);
    } else {
      first->SetFocus();
    }
  }
}

void CParamEditDlg::Recolour(int k) {
  Row& r = *m_rows[size_t(k)];
  const ParamEditRow& row = m_table.m_rows[size_t(k)];
  if (!r.edit || row.m_nDefault == ParamEditRow::kNoDefault) return;
  r.colour = ParamTextIsDefault(row, r.edit->GetWindowText()) ? kDefaultColour : kChangedColour;
  r.edit->SetBkColor(r.colour);
}

void CParamEditDlg::OnOK() {
  for (size_t k = 0; k < m_rows.size(); ++k) {
    const ParamEditRow& row = m_table.m_rows[k];
    Row& r = *m_rows[k];
    if (r.check) *row.m_pValue = r.check->GetCheck() ? 1 : 0;
    else if (r.edit) *row.m_pValue = ParamValueFromText(row, r.edit->GetWindowText(), *row.m_pValue);
  }
  EndDialog(IDOK);
}

bool CParamEditDlg::OnCommand(int id, int code, Window* sender) {
  if (code == BN_CLICKED && id == kDefault) {
    for (size_t k = 0; k < m_rows.size(); ++k) {
      const ParamEditRow& row = m_table.m_rows[k];
      if (row.m_nDefault == ParamEditRow::kNoDefault) continue;
      if (m_rows[k]->check) m_rows[k]->check->SetCheck(row.m_nDefault != 0 ? 1 : 0);
      else if (m_rows[k]->edit) m_rows[k]->edit->SetWindowText(std::to_string(row.m_nDefault));
      Recolour(int(k));
    }
    return true;
  }
  if (code == BN_CLICKED && id == kHelp) {
    if (!m_table.m_sHelpKey.empty() && m_fnShowHelp) m_fnShowHelp(m_table.m_sHelpKey);
    return true;
  }
  if (code == EN_CHANGE && id >= kFirstRowId && id < kFirstRowId + 900) {
    const int k = (id - kFirstRowId) / 3;
    if (k < int(m_rows.size())) Recolour(k);
    return true;
  }
  return CBlackDlg::OnCommand(id, code, sender);
}

bool RunParamTable(Window* parent, ParamTable table, std::function<void(const std::string&)> showHelp) {
  CParamEditDlg d(parent, std::move(table));
  d.m_fnShowHelp = std::move(showHelp);
  return d.DoModal() == IDOK;
}

}  // namespace wyl
