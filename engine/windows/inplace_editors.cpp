// The in-place edit box and drop-down list of the parameter panel.
#include "engine/windows/inplace_editors.h"

#include <algorithm>
#include <cstdlib>

#include "platform/gui/application.h"
#include "platform/gui/dc.h"
#include "platform/gui/font.h"
#include "platform/gui/metrics.h"

namespace wyl::engine {

namespace {

constexpr int kCloseRequest = msg::kUser + 22;
constexpr int kEditId = 1001;
constexpr Colorref kBack = RGB(203, 207, 218);
constexpr Colorref kEdge = RGB(57, 69, 82);

Font EditorFont() { return Font{"Arial", -11}; }

Font ListFont() {
  Font f = Metrics::SystemFont(SystemFontKind::Message);
  f.height = -11;
  f.weight = FW_NORMAL;
  return f;
}

}  // namespace

// --- the edit box -------------------------------------------------------------------------

CInplaceEdit::~CInplaceEdit() {
  if (m_edit.IsCreated()) m_edit.DestroyWindow();
  if (IsCreated()) DestroyWindow();
}

bool CInplaceEdit::Open(const Rect& r, Window* parent, const std::string& text) {
  return OpenWith(r, parent, text, false);
}

bool CInplaceEdit::OpenMultiLine(const Rect& r, Window* parent, const std::string& text) {
  return OpenWith(r, parent, text, true);
}

bool CInplaceEdit::OpenWith(const Rect& r, Window* parent, const std::string& text, bool multi) {
  if (!parent) return false;
  m_pParent = parent;
  m_bMultiLine = multi;
  if (!Create(parent, r, -1, {}, ws::kChild | ws::kVisible)) return false;
  uint32_t style = ws::kChild | ws::kVisible;
  if (multi) style |= ws::kMultiLine;
  if (!m_edit.Create(this, Rect(0, 0, r.Width(), r.Height()), kEditId, {}, style)) return false;
  m_edit.SetFont(EditorFont());
  m_bOwnChange = true;  // the opening text is not a change the user made
  m_edit.SetWindowText(text);
  m_bOwnChange = false;
  m_sOpening = text;
  if (!multi && m_nTextLimit > 0) m_edit.SetLimitText(m_nTextLimit);
  m_edit.SetFocus();
  if (m_bSelectAll) m_edit.SetSel(0, -1);
  else m_edit.SetSel(int(text.size()), int(text.size()));
  return true;
}

void CInplaceEdit::OnPaint(Dc& dc) { dc.FillSolidRect(GetClientRect(), kBack); }

void CInplaceEdit::Report() {
  if (m_bReported || m_bCancelled || !m_pParent) return;
  m_bReported = true;
  const std::string text = m_edit.IsCreated() ? m_edit.GetWindowText() : m_sOpening;
  m_pParent->Send(kCommitMessage, m_nOwnerId, reinterpret_cast<intptr_t>(text.c_str()));
}

void CInplaceEdit::RequestClose() {
  if (m_bCloseAsked) return;
  m_bCloseAsked = true;
  Post(kCloseRequest, 0, 0);
}

void CInplaceEdit::CloseNow() {
  if (m_bClosed) return;
  Report();  // an Enter closes with the text as a focus loss would
  m_bClosed = true;
  if (m_edit.IsCreated()) m_edit.DestroyWindow();
  if (IsCreated()) ShowWindow(false);
  if (m_pParent) m_pParent->Post(kClosedMessage, 0, m_nSerial);
}

bool CInplaceEdit::OnCommand(int id, int code, Window* sender) {
  if (id != kEditId || sender != &m_edit) return Window::OnCommand(id, code, sender);
  if (code == EN_CHANGE) {
    if (m_bOwnChange) {
      m_bOwnChange = false;
      return true;
    }
    std::string text = m_edit.GetWindowText();
    if (m_bNumeric) {
      const long v = std::strtol(text.c_str(), nullptr, 10);
      std::string fixed;
      if (text != std::to_string(v)) fixed = std::to_string(m_nMinimum);
      else if (m_nMaximum > 0 && v > m_nMaximum) fixed = std::to_string(m_nMaximum);
      else if (v < m_nMinimum) fixed = std::to_string(m_nMinimum);
      if (!fixed.empty()) {
        m_bOwnChange = true;
        m_edit.SetWindowText(fixed);
        m_edit.SetSel(0, -1);
        text = fixed;
      }
    }
    if (m_pParent) m_pParent->Send(kChangeMessage, m_nOwnerId, reinterpret_cast<intptr_t>(text.c_str()));
    return true;
  }
  if (code == EN_RETURN && !m_bMultiLine) {
    RequestClose();
    return true;
  }
  if (code == EN_KILLFOCUS) {
    RequestClose();
    Report();
    return true;
  }
  return true;
}

bool CInplaceEdit::PreTranslateMessage(const InputMessage& m) {
  if (m.target == &m_edit) {
    if (m.kind == InputMessage::Kind::KeyDown && m.vk == vk::kEscape) {
      m_bCancelled = true;
      RequestClose();
      return true;
    }
    if (m.kind == InputMessage::Kind::KeyDown && m.vk == vk::kReturn && !m_bMultiLine) {
      RequestClose();
      return true;
    }
  }
  return Window::PreTranslateMessage(m);
}

intptr_t CInplaceEdit::OnMessage(int message, intptr_t w, intptr_t l) {
  if (message == kCloseRequest) {
    CloseNow();
    return 0;
  }
  return Window::OnMessage(message, w, l);
}

// --- the drop-down list -------------------------------------------------------------------------

// The dropped part: a pop-up below the face that never takes the focus, so
// that the keys keep going to the face.
class CInPlaceComboBox::DroppedList : public Window {
 public:
  explicit DroppedList(CInPlaceComboBox& owner) : m_owner(owner) {}
  int m_nHot = -1;

  int VisibleRows() const { return std::max(1, (GetClientRect().Height() - 2) / kItemHeight); }
  int ItemAt(Point pt) const {
    if (pt.y < 1 || pt.y >= GetClientRect().bottom - 1) return -1;
    const int k = m_owner.m_nTop + (pt.y - 1) / kItemHeight;
    return k < m_owner.GetCount() ? k : -1;
  }

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override {
    const Rect c = GetClientRect();
    MemoryDc mem(dc, c);
    Dc& d = mem.dc();
    d.FillSolidRect(c, kBack);
    d.SelectFont(ListFont());
    d.SetBkMode(BkMode::Transparent);
    const int rows = VisibleRows();
    const bool scroll = m_owner.GetCount() > rows;
    const int right = scroll ? c.right - 7 : c.right - 1;
    for (int k = m_owner.m_nTop; k < m_owner.GetCount() && k < m_owner.m_nTop + rows; ++k) {
      const Rect r = m_owner.GetItemRect(k);
      const Rect item(r.left, r.top, right, r.bottom);
      const bool sel = k == m_owner.m_nSel;
      if (sel) d.FillSolidRect(item, RGB(75, 123, 178));
      else if (k == m_nHot) d.FillSolidRect(item, RGB(182, 188, 204));
      d.SetTextColor(sel ? RGB(255, 255, 255) : RGB(0, 0, 0));
      d.DrawText(m_owner.m_Items[size_t(k)], Rect(item.left + 4, item.top, item.right - 2, item.bottom),
                 dt::kSingleLine | dt::kVCenter | dt::kNoPrefix | dt::kEndEllipsis);
    }
    if (scroll) {
      // A thin thumb shows where the shown rows lie in the list.
      const int track = c.Height() - 4;
      const int n = m_owner.GetCount();
      const int top = 2 + track * m_owner.m_nTop / n, len = std::max(8, track * rows / n);
      d.FillSolidRect(Rect(c.right - 6, 2, c.right - 2, std::min(c.bottom - 2, top + len)), RGB(132, 137, 150));
    }
    d.FrameRect(c, kEdge);
  }
  void OnMouseMove(unsigned, Point pt) override {
    const int k = ItemAt(pt);
    if (k != m_nHot) {
      m_nHot = k;
      Invalidate();
    }
  }
  void OnMouseLeave() override {
    m_nHot = -1;
    Invalidate();
  }
  // The list holds the mouse while it is open, as a dropped list does: a
  // press on an item chooses it, a press anywhere else closes the list with
  // the selection it has.
  void OnLButtonDown(unsigned, Point pt) override {
    const int k = ItemAt(pt);
    if (k >= 0) m_owner.Choose(k);
    else if (!GetClientRect().PtInRect(pt)) m_owner.RequestClose();
  }
  // The list holds the focus while it is open: keys work it from here, and
  // losing the focus closes it.
  void OnKeyDown(int key, bool repeat, unsigned keys) override { m_owner.OnKeyDown(key, repeat, keys); }
  void OnKillFocus() override { m_owner.RequestClose(); }
  bool OnMouseWheel(unsigned, int delta, Point) override {
    const int rows = VisibleRows();
    const int top = std::clamp(m_owner.m_nTop + (delta > 0 ? -3 : 3), 0, std::max(0, m_owner.GetCount() - rows));
    if (top != m_owner.m_nTop) {
      m_owner.m_nTop = top;
      Invalidate();
    }
    return true;
  }

 private:
  CInPlaceComboBox& m_owner;
};

CInPlaceComboBox::CInPlaceComboBox() = default;

CInPlaceComboBox::~CInPlaceComboBox() {
  if (m_pList && m_pList->IsCreated()) m_pList->DestroyWindow();
  if (IsCreated()) DestroyWindow();
}

Window* CInPlaceComboBox::GetList() const { return m_bClosed ? nullptr : m_pList.get(); }

Rect CInPlaceComboBox::GetItemRect(int k) const {
  const int row = k - m_nTop;
  const int w = m_pList ? m_pList->GetClientRect().Width() : 0;
  return Rect(1, 1 + row * kItemHeight, w - 1, 1 + (row + 1) * kItemHeight);
}

bool CInPlaceComboBox::Open(Window* parent, const Rect& r, const std::vector<std::string>& items, int chosen) {
  if (!parent) return false;
  m_pParent = parent;
  m_bCancelled = false;
  m_Items = items;
  m_sLongest.clear();
  for (const std::string& s : items)
    if (s.size() > m_sLongest.size()) m_sLongest = s;
  m_nSel = chosen >= 0 && chosen < int(items.size()) ? chosen : -1;
  if (!Create(parent, r, kControlId, {}, ws::kChild | ws::kVisible)) return false;
  SetFont(ListFont());
  // The dropped list below the face: up to 200 pixels of rows.
  const int rows = std::max(1, std::min(int(items.size()), (kListHeight - 2) / kItemHeight));
  const Rect face = GetWindowRect();
  const Rect drop(face.left, face.bottom, face.right, face.bottom + rows * kItemHeight + 2);
  m_pList = std::make_unique<DroppedList>(*this);
  if (!m_pList->Create(this, drop, 0, {}, ws::kPopup | ws::kToolWindow | ws::kStayOnTop)) return false;
  if (m_nSel >= rows) m_nTop = std::min(m_nSel, int(items.size()) - rows);
  m_pList->ShowWindow(true);
  m_pList->SetFocus();
  m_pList->SetCapture();
  return true;
}

void CInPlaceComboBox::Select(int k) {
  if (m_Items.empty()) return;
  k = std::clamp(k, 0, GetCount() - 1);
  m_nSel = k;
  if (m_pList) {
    const int rows = m_pList->VisibleRows();
    if (k < m_nTop) m_nTop = k;
    if (k >= m_nTop + rows) m_nTop = k - rows + 1;
    m_pList->Invalidate();
  }
  Invalidate();
}

void CInPlaceComboBox::Choose(int k) {
  Select(k);
  // Choosing closes the list; the report follows as on any focus loss.
  RequestClose();
}

void CInPlaceComboBox::RequestClose() {
  if (m_bCloseAsked) return;
  m_bCloseAsked = true;
  Post(kCloseRequest, 0, 0);
}

void CInPlaceComboBox::CloseNow() {
  if (m_bClosed) return;
  m_bClosed = true;
  if (m_pList && m_pList->IsCreated()) {
    m_pList->ReleaseCapture();
    m_pList->DestroyWindow();
  }
  if (IsCreated()) ShowWindow(false);
  if (!m_bCancelled && m_pParent) m_pParent->Send(kListMessage, 0, m_nSel);
  if (m_pParent) m_pParent->Post(kClosedMessage, 0, m_nSerial);
}

bool CInPlaceComboBox::OnEraseBackground(Dc&) { return true; }

void CInPlaceComboBox::OnPaint(Dc& dc) {
  const Rect c = GetClientRect();
  const bool inside = GetClientRect().PtInRect(ScreenToClient(GetCursorPos()));
  const int state = !inside ? 1 : (m_pList && !m_bClosed ? 3 : 2);
  dc.FillSolidRect(c, kBack);
  const bool enabled = IsWindowEnabled();
  if (enabled) dc.FrameRect(c, state == 1 ? kEdge : RGB(0, 0, 0));
  else dc.FrameRect(c, RGB(162, 167, 180));
  Rect inner = c;
  inner.DeflateRect(1, 1);
  const int buttonWidth = Metrics::ScrollBarWidth() + 1;
  const Rect button(inner.right - buttonWidth + 2, inner.top, inner.right, inner.bottom);
  dc.FillSolidRect(button, state == 2 ? RGB(86, 152, 233) : RGB(132, 168, 199));
  dc.FillSolidRect(Rect(button.left, button.top, button.left + 1, button.bottom), kEdge);
  const Colorref arrow = !enabled ? RGB(190, 192, 199) : state == 1 ? RGB(255, 255, 255) : RGB(0, 0, 0);
  const int ax = (button.left + button.right - 4) / 2, ay = (button.top + button.bottom - 2) / 2;
  for (int k = 0; k < 3; ++k)
    for (int x = 0; x < 5 - 2 * k; ++x) dc.SetPixel(Point(ax + k + x, ay + k), arrow);
  dc.SelectFont(ListFont());
  dc.SetBkMode(BkMode::Transparent);
  dc.SetTextColor(RGB(0, 0, 0));
  if (m_nSel >= 0)
    dc.DrawText(m_Items[size_t(m_nSel)], Rect(inner.left + 3, inner.top, button.left - 2, inner.bottom),
                dt::kSingleLine | dt::kVCenter | dt::kNoPrefix | dt::kEndEllipsis);
}

void CInPlaceComboBox::OnLButtonDown(unsigned, Point) {
  // A press on the face keeps the list open; the list itself chooses.
  if (m_pList && !m_bClosed) m_pList->SetFocus();
}

void CInPlaceComboBox::OnKeyDown(int key, bool, unsigned) {
  const int rows = m_pList ? m_pList->VisibleRows() : 1;
  switch (key) {
    case vk::kReturn:
      if (m_pParent) m_pParent->SetFocus();
      RequestClose();
      break;
    case vk::kEscape:
      m_bCancelled = true;
      if (m_pParent) m_pParent->SetFocus();
      RequestClose();
      break;
    case vk::kUp: Select(m_nSel < 0 ? 0 : m_nSel - 1); break;
    case vk::kDown: Select(m_nSel + 1); break;
    case vk::kPrior: Select(m_nSel - rows); break;
    case vk::kNext: Select(std::max(0, m_nSel) + rows); break;
    case vk::kHome: Select(0); break;
    case vk::kEnd: Select(GetCount() - 1); break;
    default: break;
  }
}

intptr_t CInPlaceComboBox::OnMessage(int message, intptr_t w, intptr_t l) {
  if (message == kCloseRequest) {
    CloseNow();
    return 0;
  }
  return Window::OnMessage(message, w, l);
}

}  // namespace wyl::engine
