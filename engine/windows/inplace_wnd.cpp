// The in-place window and the opener of the Curves node's editor.
#include "engine/windows/inplace_wnd.h"

#include "engine/core/curve_editor.h"
#include "platform/gui/application.h"
#include "platform/gui/dc.h"
#include "platform/gui/metrics.h"

namespace wyl::engine {

namespace {
constexpr int kCloseMessage = msg::kUser + 7;
constexpr int kFocusCheckMessage = msg::kUser + 8;
// The one open in-place window; closed ones are kept until the next opens,
// so an editor handed to a node in a message never dangles meanwhile.
std::unique_ptr<CInplaceWnd>& Current() {
  static std::unique_ptr<CInplaceWnd> w;
  return w;
}
}  // namespace

CInplaceWnd::~CInplaceWnd() { m_pEditor.reset(); }

bool CInplaceWnd::Create(const Rect& rect, NativeHandle parent, std::unique_ptr<CBlackProfile> editor, int node_id,
                         Colorref color, const std::string& title) {
  if (!parent || !editor) return false;
  m_hParent = parent;
  m_nNodeId = node_id;
  m_crTitle = color;
  m_sTitle = title;
  if (!CreateInHandle(parent, rect, kControlId, title, ws::kChild | ws::kVisible)) return false;
  m_pEditor = std::move(editor);
  if (!m_pEditor->CreateOverControl(GetEditorRect(), this)) return false;
  return true;
}

Rect CInplaceWnd::GetEditorRect() const {
  Rect r = GetClientRect();
  r.DeflateRect(2, 2);
  r.top += 18;
  return r;
}

void CInplaceWnd::Close() {
  if (m_pEditor && m_pEditor->IsCreated()) m_pEditor->DestroyWindow();
  if (IsCreated()) DestroyWindow();
}

void CInplaceWnd::OnPaint(Dc& dc) {
  const Rect c = GetClientRect();
  dc.FillSolidRect(c, RGB(102, 107, 121));
  // A rounded frame in the node's colour with a title band across its top.
  dc.SelectPen(Pen(PenStyle::Solid, 3, RGB(32, 32, 32)));
  dc.SelectBrush(Brush(m_crTitle));
  dc.RoundRect(c, 12, 12);
  dc.Line(Point(c.left, c.top + 18), Point(c.right - 1, c.top + 18));
  dc.SetBkMode(BkMode::Transparent);
  const int r = int(m_crTitle & 0xFF), g = int((m_crTitle >> 8) & 0xFF), b = int((m_crTitle >> 16) & 0xFF);
  const int grey = 255 - (r + g + b) / 3;
  dc.SetTextColor(RGB(grey, grey, grey));
  Font f = Metrics::SystemFont(SystemFontKind::Message);
  f.height = -12;
  dc.SelectFont(f);
  dc.DrawText(m_sTitle, Rect(c.left, c.top + 1, c.right, c.top + 17), dt::kSingleLine | dt::kCenter | dt::kVCenter | dt::kNoPrefix);
}

void CInplaceWnd::OnScroll(Orientation o, int code, int, Window* sender) {
  if (o != Orientation::Horizontal || code != CBlackProfile::kCodeFinished || sender != m_pEditor.get()) return;
  ICurveEditor* e = m_pEditor.get();
  SendMessageTo(m_hParent, kEditResultMessage, m_nNodeId, reinterpret_cast<intptr_t>(e));
}

// A click on the frame (outside the editor) closes the window.
void CInplaceWnd::OnLButtonDown(unsigned, Point) { Post(kCloseMessage, 0, 0); }

void CInplaceWnd::OnKeyDown(int vk, bool, unsigned) {
  if (vk == vk::kReturn || vk == vk::kEscape) Post(kCloseMessage, 0, 0);
}

// Losing the focus to a window outside the in-place window closes it; the
// check waits until the focus has settled (a click on the editor keeps it).
void CInplaceWnd::OnKillFocus() { Post(kFocusCheckMessage, 0, 0); }

intptr_t CInplaceWnd::OnMessage(int message, intptr_t w, intptr_t l) {
  if (message == kCloseMessage) {
    Close();
    return 0;
  }
  if (message == kFocusCheckMessage) {
    Window* f = GetFocus();
    if (f && f != this && !IsChild(f)) Close();
    return 0;
  }
  return Window::OnMessage(message, w, l);
}

CInplaceWnd* GetOpenInplaceWindow() {
  CInplaceWnd* w = Current().get();
  return w && w->IsCreated() ? w : nullptr;
}

void InstallCurveEditorOpener() {
  SetCurveEditorOpener([](const CurveEditorRequest& r) {
    if (!Application::IsUiThread() || !r.canvas) return false;
    if (CInplaceWnd* open = GetOpenInplaceWindow()) open->Close();
    // Inside the canvas's client area.
    Rect rect = r.rect;
    Rect client;
    if (Window* canvas = Window::FromHandle(r.canvas)) client = canvas->GetClientRect();
    if (!client.IsRectEmpty()) {
      if (rect.right > client.right) {
        rect.OffsetRect(client.right - rect.right, 0);
      } else if (rect.left < 0) {
        rect.OffsetRect(-rect.left, 0);
      }
      if (rect.bottom > client.bottom) {
        rect.OffsetRect(0, client.bottom - rect.bottom);
      } else if (rect.top < 0) {
        rect.OffsetRect(0, -rect.top);
      }
    }
    auto editor = std::make_unique<CBlackProfile>();
    editor->m_dTension = 0.1;
    editor->m_crCurve = 0x417CAE;
    editor->SetDisplayOptions(false, false, false, false);
    editor->RemoveAllPoints();
    for (const auto& p : r.points) editor->AddPoint(p.first, p.second);
    auto w = std::make_unique<CInplaceWnd>();
    if (!w->Create(rect, r.canvas, std::move(editor), r.node_id, r.color, r.title)) return false;
    w->GetEditor()->UpdateCurve();
    w->SetFocus();
    Current() = std::move(w);
    return true;
  });
}

}  // namespace wyl::engine
