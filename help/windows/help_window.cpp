// The help window, its placement and the "?" button.
#include "help/windows/help_window.h"

#include <algorithm>

#include "help/help_topic.h"
#include "platform/gui/dc.h"
#include "platform/gui/graphics.h"
#include "platform/gui/metrics.h"

namespace wyl::help {

namespace {
Window* g_owner = nullptr;
std::unique_ptr<CHelpWindow> g_window;
constexpr Colorref kHelpBack = RGB(37, 37, 38);
}  // namespace

CHelpWindow::CHelpWindow() : Dialog(Template(), nullptr) { Attach(kViewId, m_view); }

DialogTemplate CHelpWindow::Template() {
  DialogTemplate t;
  t.id = 352;
  t.caption = "Wylvora Help";
  t.size = {480, 360};
  t.font_face = "Segoe UI";
  t.font_points = 9;
  t.style = ws::kOverlapped | ws::kStayOnTop;
  t.controls = {{ControlKind::StaticText, kViewId, {0, 0, 480, 360}, ""}};
  return t;
}

bool CHelpWindow::OnInitDialog() {
  Dialog::OnInitDialog();
  SetBackgroundColor(kHelpBack);
  m_view.SetTextColor(RGB(212, 212, 212));
  m_view.SetBkColor(kHelpBack);
  m_view.SetFontSize(15);
  const Rect c = GetClientRect();
  m_view.MoveWindow(c);
  return true;
}

void CHelpWindow::ShowTopic(const std::string& topic) {
  m_sTopic = topic;
  m_bClosed = false;
  SetWindowText("Wylvora Help - " + topic);
  m_view.SetText(LoadHelpTopic(topic));
  m_view.SetFocus();
}

void CHelpWindow::Close() {
  m_bClosed = true;
  ShowWindow(false);
}

void CHelpWindow::OnSize(int cx, int cy) {
  if (cx > 0 && cy > 0 && (cx < kMinWidth || cy < kMinHeight)) {
    SetSize(std::max(cx, kMinWidth), std::max(cy, kMinHeight));
    return;
  }
  if (m_view.IsCreated() && cx > 0 && cy > 0) m_view.MoveWindow(Rect(0, 0, cx, cy));
  Dialog::OnSize(cx, cy);
}

bool CHelpWindow::PreTranslateMessage(const InputMessage& m) {
  if (m.kind == InputMessage::Kind::KeyDown) {
    if (m.vk == vk::kEscape || m.vk == vk::kReturn) {
      Close();
      return true;
    }
    if (m.keys & MK_CONTROL) {
      if (m.vk == 'C' || m.vk == vk::kInsert) {
        m_view.Copy();
        return true;
      }
      if (m.vk == 'A') {
        m_view.SelectAll();
        return true;
      }
    }
    if (m_view.IsCreated() && m_view.HandleNavigationKey(m.vk)) return true;
  }
  return Dialog::PreTranslateMessage(m);
}

void CHelpWindow::PlaceNextTo(const Rect& r) {
  const Rect work = Metrics::WorkArea();
  const int width = std::max(GetWindowRect().Width(), kMinWidth);
  const int height = std::max(r.Height(), kMinHeight);
  int x = r.right + 8;
  if (x + width > work.right) {
    x = r.left - width - 8;
    if (x < work.left) x = work.right - width;
  }
  int y = r.top;
  if (y + height > work.bottom) y = work.bottom - height;
  if (y < work.top) y = work.top;
  MoveWindow(Rect(x, y, x + width, y + height));
}

void CHelpWindow::PlaceAt(const Rect& r) {
  const Rect work = Metrics::WorkArea();
  const int width = std::clamp(r.Width(), kMinWidth, std::max(kMinWidth, work.Width()));
  const int height = std::clamp(r.Height(), kMinHeight, std::max(kMinHeight, work.Height()));
  int x = r.left, y = r.top;
  if (x + width > work.right) x = work.right - width;
  if (y + height > work.bottom) y = work.bottom - height;
  x = std::max(x, work.left);
  y = std::max(y, work.top);
  MoveWindow(Rect(x, y, x + width, y + height));
}

void SetHelpWindowOwner(Window* owner) { g_owner = owner; }

CHelpWindow* GetHelpWindow() {
  return g_window && g_window->IsCreated() && !g_window->IsClosed() ? g_window.get() : nullptr;
}

void DestroyHelpWindow() { g_window.reset(); }

CHelpWindow* ShowHelpTopic(const std::string& topic, Window* source, const Rect* anchor) {
  if (g_window && (g_window->IsClosed() || !g_window->IsCreated())) g_window.reset();
  if (!g_window) {
    g_window = std::make_unique<CHelpWindow>();
    if (!g_window->CreateModeless(g_owner, false)) {
      g_window.reset();
      return nullptr;
    }
  }
  CHelpWindow* w = g_window.get();
  w->ShowTopic(topic);
  if (anchor) {
    w->PlaceAt(*anchor);
  } else {
    Window* src = source ? source->GetTopLevel() : g_owner;
    if (src) w->PlaceNextTo(src->GetWindowRect());
  }
  w->ShowWindow(true);
  w->BringToTop();
  return w;
}

bool CHelpButton::OnCreate() {
  SetWindowText("");
  SetCursor(Cursor::Stock::Hand);
  return Window::OnCreate();
}

void CHelpButton::UpdateLayout() {
  if (!IsCreated()) return;
  const int edge = std::max(8, MulDiv(m_nSize, 96, 96));
  Rect r = GetWindowRect();
  if (Window* p = GetParent()) r = p->ScreenToClient(r);
  const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  const int left = cx - edge / 2, top = cy - edge / 2;
  MoveWindow(Rect(left, top, left + edge, top + edge));
  Invalidate();
}

void CHelpButton::OnPaint(Dc& dc) {
  if (!m_bLaidOut) {
    m_bLaidOut = true;
    UpdateLayout();
  }
  const Rect c = GetClientRect();
  dc.FillSolidRect(c, kHelpBack);
  const int d = std::max(6, std::min(c.Width(), c.Height()) - 1);
  const int ox = (c.Width() - d) / 2, oy = (c.Height() - d) / 2;
  {
    Graphics g(dc);
    g.SetSmoothing(true);
    const Colorref fill = m_bHovered ? RGB(17, 119, 187) : RGB(60, 60, 60);
    g.FillEllipse(Argb::FromColorref(fill), RectF(float(ox), float(oy), float(d), float(d)));
  }
  Font f;
  f.face = "Segoe UI";
  f.height = std::max(d, 10);
  f.weight = FW_BOLD;
  dc.SelectFont(f);
  dc.SetTextColor(RGB(255, 255, 255));
  dc.SetBkMode(BkMode::Transparent);
  dc.DrawText("?", Rect(ox + 1, oy - 1, ox + d + 1, oy + d - 1),
              dt::kCenter | dt::kVCenter | dt::kSingleLine | dt::kNoPrefix);
}

void CHelpButton::OnMouseMove(unsigned keys, Point pt) {
  if (!m_bHovered) {
    m_bHovered = true;
    Invalidate();
  }
  Window::OnMouseMove(keys, pt);
}

void CHelpButton::OnMouseLeave() {
  if (m_bHovered) {
    m_bHovered = false;
    Invalidate();
  }
  Window::OnMouseLeave();
}

void CHelpButton::OnLButtonUp(unsigned keys, Point pt) {
  if (!m_sTopic.empty()) {
    Window* parent = GetParent();
    Rect anchor;
    bool has_anchor = false;
    if (m_nAnchorID != 0 && parent) {
      if (Window* a = parent->GetDlgItem(m_nAnchorID); a && a->IsCreated()) {
        anchor = a->GetWindowRect();
        has_anchor = true;
      }
    }
    ShowHelpTopic(m_sTopic, parent, has_anchor ? &anchor : nullptr);
  }
  Window::OnLButtonUp(keys, pt);
}

}  // namespace wyl::help
