#include "ui/inplace_editors.h"

#include <cstdio>

#include "painting/multi_control_model.h"
#include "platform/gui/font.h"
#include "platform/gui/metrics.h"

namespace wyl::ui {

// ---- CInPlaceComboBox -------------------------------------------------------

bool CInPlaceComboBox::Open(Window* panel, Rect rect, const std::vector<std::string>& items, int index) {
  m_pPanel = panel;
  rect.bottom += 200;
  if (!Create(panel, rect, kId, {}, ws::kChild | ws::kVisible | ws::kVScroll)) return false;
  SetControlColors(RGB(212, 212, 212), RGB(60, 60, 60));
  for (const auto& s : items) {
    AddString(s);
    if (s.size() > m_strLongest.size()) m_strLongest = s;
  }
  Font f = Metrics::SystemFont(SystemFontKind::Menu);
  f.height = -11;
  f.weight = FW_NORMAL;
  SetFont(f);
  SetCurSel(index >= 0 && index < int(items.size()) ? index : -1);
  ShowWindow(true);
  ShowDropDown(true);
  SetFocus();
  return true;
}

void CInPlaceComboBox::OnCloseUp() {
  if (m_pPanel) m_pPanel->SetFocus();
}

bool CInPlaceComboBox::PreTranslateMessage(const InputMessage& m) {
  if (m.kind == InputMessage::Kind::KeyDown && m.target == this) {
    if (m.vk == vk::kReturn) {
      if (m_pPanel) m_pPanel->SetFocus();
      return true;
    }
    if (m.vk == vk::kEscape) {
      m_bCancel = 1;
      if (m_pPanel) m_pPanel->SetFocus();
      return true;
    }
  }
  return ComboBox::PreTranslateMessage(m);
}

void CInPlaceComboBox::OnKillFocus() {
  ComboBox::OnKillFocus();
  if (m_bReplied || !m_pPanel) return;
  m_bReplied = 1;
  m_pPanel->Post(kMsgCloseEditor, 1, 0);
  if (!m_bCancel) m_pPanel->Send(kMsgComboItem, 0, GetCurSel());
}

// ---- CInplaceEdit -------------------------------------------------------------

bool CInplaceEdit::CreateEdit(const Rect& rect, Window* panel, const std::string& text, bool multi) {
  m_pPanel = panel;
  m_bMulti = multi;
  uint32_t style = ws::kChild | ws::kVisible | ws::kBorder;
  if (multi) style |= ws::kMultiLine | ws::kWantReturn;
  if (!Create(panel, rect, -1, {}, style)) return false;
  SetControlColors(RGB(0, 0, 0), RGB(203, 208, 218));
  m_bSuppress = 1;  // setting the initial text is no edit
  SetWindowText(text);
  m_bSuppress = 0;
  m_strInitial = text;
  Font f;
  f.face = "Arial";
  f.height = -11;
  SetFont(f);
  SetFocus();
  if (m_bSelectAll) SetSel(0, -1);
  else if (!text.empty()) SetSel(int(text.size()), int(text.size()));
  if (!multi && m_nLimit > 0) SetLimitText(m_nLimit);
  return true;
}

bool CInplaceEdit::CreateSingleLine(const Rect& rect, Window* panel, const std::string& text) {
  return CreateEdit(rect, panel, text, false);
}

bool CInplaceEdit::CreateMultiLine(const Rect& rect, Window* panel, const std::string& text) {
  return CreateEdit(rect, panel, text, true);
}

void CInplaceEdit::OnTextChanged() {
  if (m_bSuppress) {
    m_bSuppress = 0;
    return;
  }
  if (!m_bNumeric) return;
  const std::string text = GetWindowText();
  const int n = MultiControlModel::ReadInteger(text);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d", n);
  int replace;
  bool bad = true;
  if (text != buf) replace = m_nMin;
  else if (m_nMax > 0 && n > m_nMax) replace = m_nMax;
  else if (n < m_nMin) replace = m_nMin;
  else bad = false;
  if (!bad) return;
  std::snprintf(buf, sizeof buf, "%d", replace);
  m_bSuppress = 1;
  SetWindowText(buf);
  m_bSuppress = 0;  // the layer reports the change at once; nothing is pending
  SetSel(0, -1);
}

void CInplaceEdit::Close() {
  if (m_pPanel) m_pPanel->Post(kMsgCloseEditor, 2, 0);
}

bool CInplaceEdit::PreTranslateMessage(const InputMessage& m) {
  if (m.kind == InputMessage::Kind::KeyDown && m.target == this) {
    if (m.vk == vk::kReturn && !m_bMulti) {
      if (m_pPanel) m_pPanel->SetFocus();  // the reply goes out as the focus leaves
      return true;
    }
    if (m.vk == vk::kEscape) {
      m_bCancel = 1;
      if (m_pPanel) m_pPanel->SetFocus();
      return true;
    }
  }
  return Edit::PreTranslateMessage(m);
}

void CInplaceEdit::OnRButtonDown(unsigned, Point) {
  if (m_pPanel) m_pPanel->SetFocus();  // closes and commits as on losing the focus
}

void CInplaceEdit::OnKillFocus() {
  Edit::OnKillFocus();
  if (m_bReplied || !m_pPanel) return;
  m_bReplied = 1;
  Close();
  if (!m_bCancel) {
    const std::string text = GetWindowText();
    m_pPanel->Send(kMsgEditText, m_nRow, reinterpret_cast<intptr_t>(text.c_str()));
  }
}

}  // namespace wyl::ui
