#include "ui/black_combo_box.h"

#include <algorithm>

#include "platform/gui/control_theme.h"
#include "platform/gui/dc.h"
#include "ui/black_list_box.h"
#include "ui/black_palette.h"
#include "ui/mem_dc2.h"
#include "ui/smooth_graphics.h"

namespace wyl::ui {
namespace {

// Whether `text` begins with `prefix`, letters compared without case, as the
// list's own search does.
bool BeginsWithNoCase(std::string_view text, std::string_view prefix) {
  if (prefix.size() > text.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    auto lower = [](char ch) { return ch >= 'A' && ch <= 'Z' ? char(ch - 'A' + 'a') : ch; };
    if (lower(text[i]) != lower(prefix[i])) return false;
  }
  return true;
}
constexpr int kMsgCloseUp = msg::kUser + 0x2A0;  // posted: the popup's choice is made
}

// The dropped-down list: a dark list box in a frameless popup under the combo.
class ComboPopup : public CBlackListBox {
 public:
  explicit ComboPopup(CBlackComboBox& owner) : m_owner(owner) {}

 protected:
  void OnLButtonUp(unsigned keys, Point pt) override {
    CBlackListBox::OnLButtonUp(keys, pt);
    if (GetClientRect().PtInRect(pt) && ItemFromPoint(pt) >= 0) m_owner.Post(kMsgCloseUp, 1);
  }
  void OnKeyDown(int key, bool repeat, unsigned keys) override {
    if (key == vk::kReturn) m_owner.Post(kMsgCloseUp, 1);
    else if (key == vk::kEscape) m_owner.Post(kMsgCloseUp, 0);
    else CBlackListBox::OnKeyDown(key, repeat, keys);
  }
  void OnKillFocus() override {
    CBlackListBox::OnKillFocus();
    m_owner.Post(kMsgCloseUp, 0);
  }

 private:
  CBlackComboBox& m_owner;
};

CBlackComboBox::CBlackComboBox() = default;
CBlackComboBox::~CBlackComboBox() { m_pPopup.reset(); }

Window* CBlackComboBox::GetPopup() const { return m_pPopup.get(); }

int CBlackComboBox::AddString(std::string_view text) { return InsertString(-1, text); }

int CBlackComboBox::InsertString(int index, std::string_view text) {
  if (index < 0 || index > GetCount()) index = GetCount();
  m_items.insert(m_items.begin() + index, Item{std::string(text), 0});
  if (m_nCurSel >= index) ++m_nCurSel;
  return index;
}

int CBlackComboBox::DeleteString(int index) {
  if (index < 0 || index >= GetCount()) return -1;
  m_items.erase(m_items.begin() + index);
  if (m_nCurSel == index) m_nCurSel = -1;
  else if (m_nCurSel > index) --m_nCurSel;
  if (IsCreated()) Invalidate();
  return GetCount();
}

void CBlackComboBox::ResetContent() {
  m_items.clear();
  m_nCurSel = -1;
  if (IsCreated()) Invalidate();
}

int CBlackComboBox::SetCurSel(int index) {
  m_nCurSel = index >= 0 && index < GetCount() ? index : -1;
  if (m_pEdit && m_nCurSel >= 0) SetEditText(GetLBText(m_nCurSel));
  if (IsCreated()) Invalidate();
  return m_nCurSel;
}

// ---- The edit field of an editable combo ------------------------------------------------

bool CBlackComboBox::OnCreate() {
  if (!Control::OnCreate()) return false;
  if (!(GetStyle() & ws::kDropDown)) return true;
  m_pEdit = std::make_unique<Edit>();
  Rect e = GetClientRect();
  GetEditRect(e);
  e.left += 1;
  if (!m_pEdit->Create(this, e, 1001, {}, ws::kChild | ws::kVisible | ws::kTabStop)) {
    m_pEdit.reset();
    return true;
  }
  ControlTheme theme = DarkControlTheme();
  theme.field = m_crFace;
  theme.field_text = m_crText;
  theme.background = m_crFace;
  theme.border = m_crFace;
  ApplyControlTheme(*m_pEdit, theme);
  m_pEdit->SetFont(GetFont());
  if (m_nCurSel >= 0) SetEditText(GetLBText(m_nCurSel));
  return true;
}

void CBlackComboBox::OnSize(int cx, int cy) {
  Control::OnSize(cx, cy);
  if (!m_pEdit) return;
  Rect e(0, 0, cx, cy);
  GetEditRect(e);
  e.left += 1;
  m_pEdit->MoveWindow(e);
}

void CBlackComboBox::SetEditText(const std::string& text) {
  if (!m_pEdit) return;
  m_bSettingText = true;
  m_pEdit->SetWindowText(text);
  m_bSettingText = false;
}

void CBlackComboBox::SetWindowText(std::string_view text) {
  if (m_pEdit) SetEditText(std::string(text));
  else Control::SetWindowText(text);
}

std::string CBlackComboBox::GetWindowText() const {
  return m_pEdit ? m_pEdit->GetWindowText() : Control::GetWindowText();
}

bool CBlackComboBox::PreTranslateMessage(const InputMessage& m) {
  if (m_pEdit && m.target == m_pEdit.get() && m_bAutoComplete &&
      (m.vk == vk::kBack || m.vk == vk::kDelete) && m.kind != InputMessage::Kind::Wheel)
    m_bDeleting = m.kind == InputMessage::Kind::KeyDown;
  // In the field, Up, Down, Page Up, Page Down and F4 work the list as in a
  // plain combo: they step the choice (the field then shows it, all
  // selected) or drop the list down.
  if (m_pEdit && m.target == m_pEdit.get() && m.kind == InputMessage::Kind::KeyDown &&
      (m.vk == vk::kUp || m.vk == vk::kDown || m.vk == vk::kPrior || m.vk == vk::kNext || m.vk == vk::kF4)) {
    OnKeyDown(m.vk, m.repeat, m.keys);
    if (!GetDroppedState()) m_pEdit->SetSel(0, -1);
    return true;
  }
  // Any other key goes on to the field (Tab, Enter and Escape keep their
  // dialog meaning).
  return Control::PreTranslateMessage(m);
}

void CBlackComboBox::OnEditUpdate() {
  if (!m_bAutoComplete || m_bDeleting || !m_pEdit) return;
  const std::string typed = m_pEdit->GetWindowText();
  if (typed.empty()) return;
  int start = -1, end = -1;
  m_pEdit->GetSel(&start, &end);
  int found = -1;
  for (int i = 0; i < GetCount() && found < 0; ++i)
    if (BeginsWithNoCase(m_items[size_t(i)].text, typed)) found = i;
  if (found >= 0) {
    m_nCurSel = found;
    SetEditText(GetLBText(found));
    Invalidate();
  } else {
    SetEditText(typed);
    if (start >= 0) m_pEdit->SetSel(start, end);
  }
  const int len = int(typed.size());
  if (start >= 0 && end < len) m_pEdit->SetSel(start, end);
  else if (found >= 0) m_pEdit->SetSel(len, -1);
}

std::string CBlackComboBox::GetLBText(int index) const {
  return index >= 0 && index < GetCount() ? m_items[size_t(index)].text : std::string();
}

int CBlackComboBox::FindStringExact(std::string_view text) const {
  for (int i = 0; i < GetCount(); ++i)
    if (m_items[size_t(i)].text == text) return i;
  return -1;
}

int CBlackComboBox::SelectString(std::string_view prefix) {
  for (int i = 0; i < GetCount(); ++i)
    if (BeginsWithNoCase(m_items[size_t(i)].text, prefix)) return SetCurSel(i);
  return -1;
}

void CBlackComboBox::SetItemData(int index, intptr_t data) {
  if (index >= 0 && index < GetCount()) m_items[size_t(index)].data = data;
}
intptr_t CBlackComboBox::GetItemData(int index) const {
  return index >= 0 && index < GetCount() ? m_items[size_t(index)].data : 0;
}

bool CBlackComboBox::GetDroppedState() const { return m_pPopup && m_pPopup->IsCreated() && m_pPopup->IsWindowVisible(); }

void CBlackComboBox::ShowDropDown(bool show) {
  if (show == GetDroppedState()) return;
  if (!show) {
    CloseUp(false);
    return;
  }
  NotifyParent(CBN_DROPDOWN);
  m_pPopup = std::make_unique<ComboPopup>(*this);
  const Rect wr = GetWindowRect();
  const int rows = std::clamp(GetCount(), 1, m_nVisibleRows);
  const int h = rows * m_nItemHeight + 2;
  if (!m_pPopup->Create(this, Rect(wr.left, wr.bottom, wr.right, wr.bottom + h), 0, {},
                        ws::kPopup | ws::kToolWindow | ws::kStayOnTop)) {
    m_pPopup.reset();
    return;
  }
  m_pPopup->SetFont(GetFont());
  m_pPopup->SetItemHeight(m_nItemHeight);
  m_pPopup->m_drawRow = [this](Dc& dc, int index, const Rect& r, bool selected) {
    DrawItemInfo info;
    info.index = index;
    info.rect = r;
    info.selected = selected;
    info.disabled = !IsWindowEnabled();
    info.text = GetLBText(index);
    info.data = GetItemData(index);
    DrawItem(dc, info);
  };
  for (auto& it : m_items) m_pPopup->AddString(it.text);
  m_pPopup->SetCurSel(m_nCurSel);
  m_pPopup->ShowWindow(true);
  m_pPopup->SetFocus();
  RedrawWindow();
}

void CBlackComboBox::CloseUp(bool choose) {
  if (!m_pPopup) return;
  const int chosen = m_pPopup->GetCurSel();
  m_pPopup->ShowWindow(false);
  std::unique_ptr<ComboPopup> gone = std::move(m_pPopup);
  gone.reset();
  if (IsCreated()) {
    if (m_pEdit) m_pEdit->SetFocus();
    else SetFocus();
  }
  if (choose && chosen >= 0) ChooseByUser(chosen);
  if (IsCreated()) Invalidate();
}

intptr_t CBlackComboBox::OnMessage(int message, intptr_t w, intptr_t l) {
  if (message == kMsgCloseUp) {
    CloseUp(w != 0);
    return 0;
  }
  return Control::OnMessage(message, w, l);
}

bool CBlackComboBox::OnCommand(int id, int code, Window* sender) {
  if (m_pPopup && sender == m_pPopup.get()) return true;  // the popup's own selection moves
  if (m_pEdit && sender == m_pEdit.get()) {
    if (code == EN_CHANGE && !m_bSettingText) {
      OnEditUpdate();
      NotifyParent(CBN_EDITCHANGE);
    } else if (code == EN_SETFOCUS || code == EN_KILLFOCUS) {
      m_bFocused = code == EN_SETFOCUS;
      RedrawWindow();
    }
    return true;
  }
  return Control::OnCommand(id, code, sender);
}

void CBlackComboBox::ChooseByUser(int index) {
  if (index < 0 || index >= GetCount()) return;
  const bool changed = index != m_nCurSel;
  SetCurSel(index);
  if (changed) NotifyParent(CBN_SELCHANGE);
}

void CBlackComboBox::GetEditRect(Rect& r) const {
  r.DeflateRect(2, 2);  // the edge
  r.DeflateRect(1, 1);  // the border
  r.right -= 17;        // the button
}

void CBlackComboBox::PaintState(Dc& dc, int state) {
  m_nState = state;
  const Rect R0 = GetClientRect();
  Rect R1 = R0;
  R1.DeflateRect(1, 1);
  const bool en = IsWindowEnabled();
  Colorref frame;
  if (en) {
    dc.FillSolidRect(R1, m_crFace);
    frame = state == kStateNormal ? kHeavy : RGB(0, 0, 0);
  } else {
    dc.FillSolidRect(R1, kBack);
    frame = kLine;
  }
  dc.Draw3dRect(R0, frame, frame);
  Rect B = R1;
  B.left = R1.right - kButtonWidth + 2;
  if (en && state != kStateNormal) {
    dc.FillSolidRect(B, state == kStateHot ? kActive : kActiveHot);
    dc.FillSolidRect(Rect(B.left - 1, B.top, B.left, B.bottom), m_crDivider);
  } else {
    B.DeflateRect(1, 1);
    dc.FillSolidRect(B, en ? m_crButtonRest : kBack);
  }
  CSmoothGraphics g(dc);
  g.DrawChevron(B, kChevronDown, en ? m_crChevron : kTextDisabled, 1.4f);
}

void CBlackComboBox::PaintControl(Dc& dc) {
  const Rect rc = GetClientRect();
  dc.FillSolidRect(rc, m_crFace);
  if (m_bFocused || IsMouseOver()) PaintState(dc, GetDroppedState() ? kStatePressed : kStateHot);
  else PaintState(dc, kStateNormal);
}

void CBlackComboBox::OnPaint(Dc& target) {
  const Rect rc = GetClientRect();
  CMemDC2 mem(target, rc);
  Dc& dc = mem.dc();
  PaintControl(dc);
  // The selected item in the edit area.
  Rect e = rc;
  GetEditRect(e);
  if (m_nCurSel < 0 || m_pEdit) return;  // an editable combo's field draws itself
  DrawItemInfo info;
  info.index = m_nCurSel;
  info.rect = e;
  info.in_edit = true;
  info.focused = m_bFocused;
  info.disabled = !IsWindowEnabled();
  info.text = GetLBText(m_nCurSel);
  info.data = GetItemData(m_nCurSel);
  DrawItem(dc, info);
}

void CBlackComboBox::DrawItem(Dc& dc, const DrawItemInfo& item) {
  dc.SelectFont(GetFont());
  dc.SetBkMode(BkMode::Transparent);
  Colorref text = item.disabled ? kTextDisabled : m_crText;
  if (!item.in_edit) {
    if (item.selected && !item.disabled) {
      dc.FillSolidRect(item.rect, kActive);
      text = kWhite;
    } else {
      dc.FillSolidRect(item.rect, kBack);
    }
  }
  dc.SetTextColor(text);
  Rect r = item.rect;
  r.left += item.in_edit ? 1 : 4;
  dc.DrawText(item.text, r, dt::kSingleLine | dt::kVCenter | dt::kLeft | dt::kNoPrefix | dt::kEndEllipsis);
}

void CBlackComboBox::HoverStep() {
  const bool hot = IsMouseOver();
  const int target = (m_bFocused || hot) ? kStateHot : kStateNormal;
  if (hot) {
    if (!m_bHotShown) {
      if (m_nState != kStateHot) RedrawWindow();
      m_bHotShown = true;
    }
  } else {
    KillTimer(kHoverTimer);
    if (m_bHotShown && m_nState != target) RedrawWindow();
    m_bHotShown = false;
  }
}

void CBlackComboBox::OnMouseMove(unsigned keys, Point pt) {
  m_bMouseInside = GetClientRect().PtInRect(pt);
  if (m_bMouseInside && !HasTimer(kHoverTimer)) SetTimer(kHoverTimer, 10);
  HoverStep();
}

void CBlackComboBox::OnMouseLeave() {
  m_bMouseInside = false;
  HoverStep();
}

void CBlackComboBox::OnTimer(int id) {
  if (id == kHoverTimer) HoverStep();
}

void CBlackComboBox::OnLButtonDown(unsigned keys, Point pt) {
  if (m_pEdit) m_pEdit->SetFocus();
  else SetFocus();
  ShowDropDown(!GetDroppedState());
}

bool CBlackComboBox::OnMouseWheel(unsigned keys, int delta, Point screen) {
  if (!m_bFocused || GetCount() == 0 || delta == 0) return false;
  const int next = std::clamp(m_nCurSel + (delta < 0 ? 1 : -1), 0, GetCount() - 1);
  ChooseByUser(next);
  return true;
}

void CBlackComboBox::OnKeyDown(int key, bool repeat, unsigned keys) {
  const int n = GetCount();
  if (key == vk::kF4 || ((keys & MK_ALT) && (key == vk::kDown || key == vk::kUp))) {
    ShowDropDown(!GetDroppedState());
    return;
  }
  int sel = m_nCurSel;
  switch (key) {
    case vk::kUp:
    case vk::kLeft: sel = sel < 0 ? 0 : sel - 1; break;
    case vk::kDown:
    case vk::kRight: sel = sel + 1; break;
    case vk::kHome: sel = 0; break;
    case vk::kEnd: sel = n - 1; break;
    case vk::kPrior: sel -= m_nVisibleRows; break;
    case vk::kNext: sel += m_nVisibleRows; break;
    default: Control::OnKeyDown(key, repeat, keys); return;
  }
  if (n > 0) ChooseByUser(std::clamp(sel, 0, n - 1));
}

void CBlackComboBox::OnSetFocus() {
  Control::OnSetFocus();
  m_bFocused = true;
  RedrawWindow();
}

void CBlackComboBox::OnKillFocus() {
  Control::OnKillFocus();
  m_bFocused = false;
  RedrawWindow();
}

void CBlackComboBox::OnEnable(bool enabled) {
  Control::OnEnable(enabled);
  if (!enabled) CloseUp(false);
  Invalidate();
}

}  // namespace wyl::ui
