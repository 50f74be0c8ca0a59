#include "ui/black_dlg.h"

#include <algorithm>

#include "platform/gui/control_theme.h"
#include "platform/gui/dc.h"
#include "platform/gui/graphics.h"
#include "platform/gui/metrics.h"
#include "platform/gui/resources.h"
#include "ui/black_button.h"
#include "ui/black_edit.h"
#include "ui/black_palette.h"
#include "ui/black_slider.h"
#include "ui/mem_dc2.h"

namespace wyl::ui {

// A black veil over a dialog while it is disabled: transparent to the mouse,
// faded in by timer 1 (30 ms) in steps of (target + 2) / 3.
class DimOverlay : public Window {
 public:
  explicit DimOverlay(int target) : m_target(target) {}
  int alpha() const { return m_alpha; }

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override {
    Graphics g(dc);
    const Rect r = GetClientRect();
    g.FillRectangle(Argb(m_alpha, 0, 0, 0), RectF(r));
  }
  void OnTimer(int id) override {
    if (id != 1) return;
    const int next = m_alpha + (m_target + 2) / 3;
    if (next < m_target) {
      m_alpha = next;
    } else {
      KillTimer(1);
      m_alpha = m_target;
    }
    Invalidate();
  }

 private:
  int m_target;
  int m_alpha = 0;
};

DialogTemplate CBlackDlg::Darken(DialogTemplate t) {
  // A dialog paints its own frame: the window is what the client area was.
  if (!(t.style & ws::kChild)) t.style = (t.style & ~ws::kOverlapped) | ws::kPopup;
  return t;
}

CBlackDlg::CBlackDlg(int template_id, Window* parent) : Dialog(template_id, parent) {
  SetTemplate(Darken(GetTemplate()));
  m_fontCaption = Metrics::SystemFont(SystemFontKind::IconTitle);
  m_fontCaption.weight = FW_NORMAL;
  if (GetTemplate().style & ws::kChild) m_bChildPane = 1, m_bBottomBar = 0;
}

CBlackDlg::CBlackDlg(DialogTemplate tmpl, Window* parent) : Dialog(Darken(std::move(tmpl)), parent) {
  m_fontCaption = Metrics::SystemFont(SystemFontKind::IconTitle);
  m_fontCaption.weight = FW_NORMAL;
  if (GetTemplate().style & ws::kChild) m_bChildPane = 1, m_bBottomBar = 0;
}

CBlackDlg::~CBlackDlg() = default;

void CBlackDlg::ExcludeControl(int id) { m_arrExcluded.push_back(id); }
bool CBlackDlg::IsExcluded(int id) const {
  return std::find(m_arrExcluded.begin(), m_arrExcluded.end(), id) != m_arrExcluded.end();
}

std::unique_ptr<Window> CBlackDlg::CreateControl(const ControlTemplate& t) {
  if (IsExcluded(t.id)) return Dialog::CreateControl(t);
  std::unique_ptr<Window> w;
  switch (t.kind) {
    case ControlKind::PushButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
      // Flat and owner-drawn buttons stay as they are.
      if (t.style & (ws::kFlat | ws::kOwnerDraw)) break;
      w = std::make_unique<CBlackButton>(t.kind == ControlKind::PushButton   ? BlackButtonKind::Push
                                         : t.kind == ControlKind::CheckBox ? BlackButtonKind::CheckBox
                                                                           : BlackButtonKind::RadioButton);
      if (t.kind == ControlKind::PushButton && t.id == IDCANCEL) static_cast<CBlackButton*>(w.get())->m_nScheme = 1;
      break;
    case ControlKind::Edit:
      // Only edits with a client edge become dark edits.
      if (t.style & ws::kClientEdge) w = std::make_unique<CBlackEdit>();
      break;
    case ControlKind::Slider:
      w = std::make_unique<CBlackSlider>();
      break;
    default:
      break;
  }
  if (!w) return Dialog::CreateControl(t);
  m_arrControls.push_back(w.get());
  return w;
}

bool CBlackDlg::OnInitDialog() {
  SetBackgroundColor(kBack);
  // What stays standard (list and combo boxes, plain edits, spins) follows
  // the program's dark theme of standard controls.
  ControlTheme theme = DarkControlTheme();
  theme.background = kBack;
  theme.text = kText;
  ApplyControlTheme(*this, theme);
  Dialog::OnInitDialog();
  // Static texts, group boxes and the check and radio labels that stay
  // standard: RGB(212,212,212) on the dialog background.
  for (Window* c : GetTemplateControls()) {
    if (dynamic_cast<StaticText*>(c) || dynamic_cast<GroupBox*>(c) || dynamic_cast<CheckBox*>(c) ||
        dynamic_cast<RadioButton*>(c))
      c->SetControlColors(kText, kBack);
  }
  // Dark controls that the template's entries were attached to as members.
  for (Window* c : GetTemplateControls()) {
    if (std::find(m_arrControls.begin(), m_arrControls.end(), c) != m_arrControls.end()) continue;
    if (dynamic_cast<CBlackButton*>(c) || dynamic_cast<CBlackEdit*>(c) || dynamic_cast<CBlackSlider*>(c))
      m_arrControls.push_back(c);
  }
  if (m_bChildPane) return true;
  const Rect client = GetClientRect();
  for (Window* c : GetChildren()) {
    const Rect r = c->GetRectInParent();
    const bool in_band = m_bBottomBar && r.bottom > client.bottom - kBandReach && !IsExcluded(c->GetDlgCtrlID());
    if (in_band) {
      if (auto* b = dynamic_cast<CBlackButton*>(c); b && b->GetKind() != BlackButtonKind::RadioButton)
        b->m_bBottomBand = 1;
      const int top = client.bottom - r.Height() / 2 - kBandLine;
      c->MoveWindow(Rect(r.left, top, r.right, top + r.Height()), true);
    } else {
      c->MoveWindow(Rect(r.left, r.top + kChildShift, r.right, r.bottom + kChildShift), true);
    }
  }
  return true;
}

// ---- Frame --------------------------------------------------------------------

bool CBlackDlg::OnEraseBackground(Dc& target) {
  const Rect rc = GetClientRect();
  m_sizeLastPaint = Size(rc.Width(), rc.Height());
  CMemDC2 mem(target, rc);
  Dc& dc = mem.dc();
  dc.FillSolidRect(rc, kBack);
  if (m_bChildPane) return true;
  dc.FillSolidRect(Rect(rc.left, rc.top, rc.right, rc.top + kCaptionHeight), kRaised);
  dc.FillSolidRect(Rect(rc.left, rc.top + kCaptionHeight, rc.right, rc.top + kCaptionHeight + 1), kLine);
  dc.FrameRect(rc, kLine);
  dc.SelectFont(m_fontCaption);
  dc.SetBkMode(BkMode::Transparent);
  dc.SetTextColor(kWhite);
  dc.DrawText(GetWindowText(), Rect(rc.left, rc.top, rc.right, rc.top + kCaptionHeight),
              dt::kCenter | dt::kVCenter | dt::kSingleLine | dt::kNoPrefix);
  m_rcClose = Rect(rc.right - 20, rc.top + 4, rc.right - 5, rc.top + 16);
  const int cx = (m_rcClose.left + m_rcClose.right) / 2, cy = (m_rcClose.top + m_rcClose.bottom) / 2;
  const Colorref glyph = m_bCloseHot ? kWhite : kTextDisabled;
  const Point lines[4][2] = {{{cx - 4, cy - 3}, {cx + 3, cy + 4}},
                             {{cx - 3, cy - 3}, {cx + 4, cy + 4}},
                             {{cx - 4, cy + 3}, {cx + 3, cy - 4}},
                             {{cx - 3, cy + 3}, {cx + 4, cy - 4}}};
  for (const auto& l : lines) {
    CSmartPen pen(dc, glyph);
    dc.Line(l[0], l[1]);
  }
  return true;
}

void CBlackDlg::OnPaint(Dc&) {}  // everything is drawn with the background

void CBlackDlg::OnMouseMove(unsigned keys, Point pt) {
  if (!m_bChildPane) {
    if (m_rcClose.PtInRect(pt)) {
      m_bCloseHot = 1;
      InvalidateRect(m_rcClose);
    } else if (m_bCloseHot) {
      InvalidateRect(m_rcClose);
      m_bCloseHot = 0;
    }
  }
  Dialog::OnMouseMove(keys, pt);
}

void CBlackDlg::OnLButtonDown(unsigned keys, Point pt) {
  Dialog::OnLButtonDown(keys, pt);
  if (m_bChildPane) return;
  if (m_bCloseBox && m_rcClose.PtInRect(pt)) {
    // Through the dialog's own cancel handling, so that a derived dialog's
    // clean-up (stopping a tool, restoring a preview) runs as for Cancel.
    OnCancel();
    return;
  }
  if (pt.y < kChildShift) StartSystemMove();
}

void CBlackDlg::OnSize(int cx, int cy) {
  const int w = m_sizeLastPaint.cx, h = m_sizeLastPaint.cy;
  if (cx > w || cy > h) {
    Rect a(std::min(w - 30, cx + 1), 0, std::max(w - 30, cx + 1), cy);
    Rect b(0, std::min(h - 40, cy + 1), cx, std::max(h - 40, cy + 1));
    Rect u;
    u.UnionRect(a, b);
    InvalidateRect(u);
  } else if (m_bBottomBar) {
    InvalidateRect(Rect(0, cy - 25, cx + 1, cy));
  }
  Dialog::OnSize(cx, cy);
  if (m_bChildPane) SetTimer(kPaneRepaintTimer, 100);
}

void CBlackDlg::OnTimer(int id) {
  KillTimer(id);
  Invalidate();
}

void CBlackDlg::OnEnable(bool enabled) {
  Dialog::OnEnable(enabled);
  if (m_bChildPane) return;
  if (enabled) {
    RemoveDimOverlay();
    return;
  }
  if (!IsWindowVisible() || m_pDimOverlay) return;
  m_pDimOverlay = std::make_unique<DimOverlay>(m_nDimAlpha);
  if (!m_pDimOverlay->Create(this, GetClientRect(), 0, {}, ws::kChild | ws::kVisible | ws::kTransparentToMouse)) {
    m_pDimOverlay.reset();
    return;
  }
  m_pDimOverlay->BringToTop();
  m_pDimOverlay->SetTimer(1, 30);
}

void CBlackDlg::RemoveDimOverlay() { m_pDimOverlay.reset(); }
bool CBlackDlg::HasDimOverlay() const { return m_pDimOverlay != nullptr; }
int CBlackDlg::GetDimAlpha() const { return m_pDimOverlay ? m_pDimOverlay->alpha() : 0; }

void CBlackDlg::OnKeyDown(int key, bool repeat, unsigned keys) {
  if (key == vk::kReturn && HasDialogKeys()) {
    // Enter on a dark check box or radio button is no click on it: the
    // default button answers, as for any control that is not a push button.
    Window* focus = Window::GetFocus();
    for (Window* w = focus; w; w = w->GetParent()) {
      if (auto* b = dynamic_cast<CBlackButton*>(w); b && IsChild(b) && b->GetKind() != BlackButtonKind::Push) {
        for (Window* c : GetTemplateControls()) {
          auto* d = dynamic_cast<Button*>(c);
          if (d && d->IsDefault()) {
            if (d->IsWindowEnabled()) SendCommand(d->GetDlgCtrlID(), BN_CLICKED, d);
            return;
          }
        }
        SendCommand(IDOK, BN_CLICKED, nullptr);
        return;
      }
    }
  }
  Dialog::OnKeyDown(key, repeat, keys);
}

void CBlackDlg::OnDestroy() {
  RemoveDimOverlay();
  m_arrControls.clear();  // the controls go with the dialog's own list
  Dialog::OnDestroy();
}

// ---- Access by id --------------------------------------------------------------------

template <class T>
T* CBlackDlg::Find(int id) const {
  return dynamic_cast<T*>(FindBlackControl(id));
}

Window* CBlackDlg::FindBlackControl(int id) const {
  for (Window* c : m_arrControls)
    if (c->GetDlgCtrlID() == id) return c;
  return nullptr;
}

Window* CBlackDlg::GetControl(int id) const {
  if (Window* w = FindBlackControl(id)) return w;
  if (Window* w = Dialog::GetControl(id)) return w;
  return GetDlgItem(id);
}

int CBlackDlg::GetControlIdFromHwnd(NativeHandle h) const {
  if (!h) return 0;
  for (Window* c : m_arrControls)
    if (c->GetHandle() == h) return c->GetDlgCtrlID();
  if (Window* w = Window::FromHandle(h)) return w->GetDlgCtrlID();
  return 0;
}

std::string CBlackDlg::GetControlText(int id) const {
  Window* w = GetControl(id);
  return w ? w->GetWindowText() : std::string();
}

void CBlackDlg::SetControlText(int id, std::string_view text) {
  if (Window* w = GetControl(id)) {
    w->SetWindowText(text);
    w->Invalidate();
  }
}

void CBlackDlg::ShowControl(int id, bool show) {
  if (Window* w = GetControl(id)) w->ShowWindow(show);
}

bool CBlackDlg::EnableControl(int id, bool on) {
  Window* w = FindBlackControl(id);
  if (!w) return false;
  w->EnableWindow(on);
  w->RedrawWindow();
  return true;
}

bool CBlackDlg::SetEditReadOnly(int id, bool on) {
  auto* e = Find<CBlackEdit>(id);
  if (!e) return false;
  e->SetEditable(!on);
  e->RedrawWindow();
  return true;
}

bool CBlackDlg::SetControlId(int id, int new_id) {
  Window* w = FindBlackControl(id);
  if (!w) return false;
  w->SetDlgCtrlID(new_id);
  return true;
}

bool CBlackDlg::EnableSlider(int id, bool on) {
  auto* s = Find<CBlackSlider>(id);
  if (!s) return false;
  s->SetEnabled(on);
  s->RedrawWindow();
  return true;
}

int CBlackDlg::GetSliderPos(int id) const {
  auto* s = Find<CBlackSlider>(id);
  return s ? s->GetPos() : -1;
}

bool CBlackDlg::SetSliderPos(int id, int pos) {
  auto* s = Find<CBlackSlider>(id);
  if (!s) return false;
  s->SetPos(pos);
  s->Invalidate();
  return true;
}

bool CBlackDlg::SetupSlider(int id, int min, int max, int pos, int style) {
  auto* s = Find<CBlackSlider>(id);
  if (!s) return false;
  s->SetRange(min, max, style);
  s->SetPos(pos);
  s->Invalidate();
  return true;
}

bool CBlackDlg::SetSliderBarMode(int id, bool bar, bool unclamped, float scale) {
  auto* s = Find<CBlackSlider>(id);
  if (!s) return false;
  s->SetBarMode(bar, unclamped, scale);
  s->Invalidate();
  return true;
}

bool CBlackDlg::AddSliderTick(int id, int pos, bool marked) {
  auto* s = Find<CBlackSlider>(id);
  if (!s) return false;
  s->AddTick(pos, marked);
  return true;
}

bool CBlackDlg::ClearSliderTicks(int id) {
  auto* s = Find<CBlackSlider>(id);
  if (!s) return false;
  s->ClearTicks();
  return true;
}

bool CBlackDlg::RouteMouseWheelToSlider(int id, unsigned keys, int delta, Point screen) {
  auto* s = Find<CBlackSlider>(id);
  return s && s->StepByWheel(keys, delta, screen);
}

bool CBlackDlg::RouteMouseWheelToEdit(int id, unsigned keys, int delta, Point screen) {
  auto* e = Find<CBlackEdit>(id);
  return e && e->HandleMouseWheel(keys, delta, screen);
}

bool CBlackDlg::LinkSliderAndEdit(int slider_id, int edit_id, double scale, int offset) {
  auto* s = Find<CBlackSlider>(slider_id);
  auto* e = Find<CBlackEdit>(edit_id);
  if (!s || !e) return false;
  s->LinkEdit(e, scale, offset);
  e->LinkToSlider(s, scale, offset);
  return true;
}

bool CBlackDlg::SetButtonLook(int id, int scheme, bool highlighted, bool blinking) {
  auto* b = Find<CBlackButton>(id);
  if (!b) return false;
  b->m_nScheme = scheme;
  b->m_bHighlighted = highlighted;
  b->SetBlinking(blinking);
  b->Invalidate();
  return true;
}

bool CBlackDlg::SetButtonImage(int id, int bitmap_id, int cell) {
  auto* b = Find<CBlackButton>(id);
  if (!b) return false;
  b->LoadImageStrip(bitmap_id, 16, RGB(255, 0, 255));
  b->SetImageIndex(cell);
  return true;
}

bool CBlackDlg::SetButtonIcon(int id, const std::string& name, bool invert) {
  auto* b = Find<CBlackButton>(id);
  if (!b) return false;
  b->SetIcon(name, invert);
  return true;
}

bool CBlackDlg::SetButtonRaised(int id, bool on) {
  auto* b = Find<CBlackButton>(id);
  if (!b) return false;
  b->SetRaised(on);
  return true;
}

int GetChildrenBottom(const Window& w) {
  int bottom = 0;
  for (Window* c : w.GetChildren()) bottom = std::max(bottom, c->GetRectInParent().bottom);
  return bottom;
}

}  // namespace wyl::ui
