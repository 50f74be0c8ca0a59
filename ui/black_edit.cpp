#include "ui/black_edit.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/gui/dc.h"
#include "ui/black_palette.h"
#include "ui/black_slider.h"

namespace wyl::ui {

// The text field inside the frame: input is swallowed while the owner is
// display-only, and typed characters reach a linked slider.
class BlackEditField : public Edit {
 public:
  explicit BlackEditField(CBlackEdit& owner) : m_owner(owner) {}

 protected:
  void OnKeyDown(int vk, bool repeat, unsigned keys) override {
    if (m_owner.m_bDisplayOnly) return;
    Edit::OnKeyDown(vk, repeat, keys);
  }
  void OnKeyUp(int vk, unsigned keys) override {
    if (m_owner.m_bDisplayOnly) return;
    Edit::OnKeyUp(vk, keys);
  }
  void OnChar(const std::string& text) override {
    if (m_owner.m_bDisplayOnly) return;
    Edit::OnChar(text);
    m_owner.AfterChar();
  }
  void OnLButtonDown(unsigned keys, Point pt) override {
    if (m_owner.m_bDisplayOnly) return;
    Edit::OnLButtonDown(keys, pt);
  }
  void OnLButtonDblClk(unsigned keys, Point pt) override {
    if (m_owner.m_bDisplayOnly) return;
    Edit::OnLButtonDblClk(keys, pt);
  }
  bool OnMouseWheel(unsigned keys, int delta, Point screen) override {
    return m_owner.HandleMouseWheel(keys, delta, screen);
  }

 private:
  CBlackEdit& m_owner;
};

CBlackEdit::CBlackEdit() = default;
CBlackEdit::~CBlackEdit() { m_field.reset(); }

bool CBlackEdit::OnCreate() {
  const uint32_t style = GetStyle();
  m_field = std::make_unique<BlackEditField>(*this);
  // The field has no frame of its own: the frame is ours.
  uint32_t fs = ws::kChild | ws::kVisible | ws::kTabStop;
  fs |= style & (ws::kMultiLine | ws::kNumber | ws::kPassword | ws::kWantReturn | ws::kVScroll);
  Rect r = GetClientRect();
  r.DeflateRect(2, 2);
  if (!m_field->Create(this, r, GetDlgCtrlID(), Control::GetWindowText(), fs)) return false;
  m_field->SetFont(GetFont());
  m_field->SetControlColors(kText, m_crBack);
  // A template's read-only edit becomes display-only: the text keeps the
  // normal colours instead of the greyed read-only look.
  if (style & ws::kReadOnly) m_bDisplayOnly = 1;
  return Control::OnCreate();
}

void CBlackEdit::OnSize(int cx, int cy) {
  Control::OnSize(cx, cy);
  if (m_field && m_field->IsCreated()) m_field->MoveWindow(Rect(2, 2, cx - 2, cy - 2));
}

void CBlackEdit::SetWindowText(std::string_view text) {
  Control::SetWindowText(text);
  if (m_field && m_field->IsCreated()) m_field->SetWindowText(text);
}

std::string CBlackEdit::GetWindowText() const {
  if (m_field && m_field->IsCreated()) return m_field->GetWindowText();
  return Control::GetWindowText();
}

void CBlackEdit::SetTextQuietly(std::string_view text) {
  m_bQuiet = true;
  SetWindowText(text);
  m_bQuiet = false;
  if (IsCreated()) RedrawWindow();
}

void CBlackEdit::SetBkColor(Colorref c) {
  m_crBack = c;
  if (m_field && m_field->IsCreated()) m_field->SetControlColors(kText, c);
  if (IsCreated()) RedrawWindow();
}

void CBlackEdit::SetWheelStep(bool enable, float step, int decimals) {
  m_bWheelStep = enable;
  m_fWheelStep = step;
  m_nWheelDecimals = decimals;
}

void CBlackEdit::SetEditable(bool on) {
  if (m_field) m_field->SetReadOnly(!on);
}

bool CBlackEdit::IsReadOnly() const { return m_field && m_field->IsReadOnly(); }

void CBlackEdit::LinkToSlider(CBlackSlider* slider, double scale, int offset) {
  m_pLinkedSlider = slider;
  m_dLinkScale = scale;
  m_nLinkOffset = offset;
}

void CBlackEdit::AfterChar() {
  if (!m_pLinkedSlider || !m_pLinkedSlider->IsCreated()) return;
  // The leading number of the text; text that does not begin with one is 0.
  const long n = std::strtol(GetWindowText().c_str(), nullptr, 10);
  m_pLinkedSlider->SetPosFromEdit(int(std::trunc(double(n) * m_dLinkScale + m_nLinkOffset)));
}

bool CBlackEdit::HandleMouseWheel(unsigned keys, int delta, Point screen) {
  if (!IsCreated() || !IsWindowEnabled() || !IsWindowVisible() || !GetWindowRect().PtInRect(screen)) return false;
  if (m_pLinkedSlider && m_pLinkedSlider->IsCreated()) {
    const Rect sr = m_pLinkedSlider->GetWindowRect();
    m_pLinkedSlider->StepByWheel(keys, delta, Point(sr.left + 5, sr.top + 1));
  } else if (m_bWheelStep && delta != 0) {
    double v = std::strtod(GetWindowText().c_str(), nullptr);
    v = delta > 0 ? v - m_fWheelStep : v + m_fWheelStep;
    char fmt[16], text[64];
    std::snprintf(fmt, sizeof fmt, "%%.%df", m_nWheelDecimals);
    std::snprintf(text, sizeof text, fmt, v);
    SetWindowText(text);
  }
  return true;
}

bool CBlackEdit::OnMouseWheel(unsigned keys, int delta, Point screen) {
  return HandleMouseWheel(keys, delta, screen);
}

void CBlackEdit::OnPaint(Dc& dc) {
  const Rect r = GetClientRect();
  dc.FillSolidRect(r, m_crBack);
  const Colorref frame = m_bNoFrame ? m_crBack : m_bFocused ? kFocusBlue : kHeavy;
  dc.FrameRect(r, frame);
}

bool CBlackEdit::OnCommand(int id, int code, Window* sender) {
  if (sender != m_field.get()) return Control::OnCommand(id, code, sender);
  if (code == EN_SETFOCUS || code == EN_KILLFOCUS) {
    m_bFocused = code == EN_SETFOCUS;
    Invalidate();
  }
  if (!m_bQuiet) NotifyParent(code);
  return true;
}

void CBlackEdit::OnEnable(bool enabled) {
  Control::OnEnable(enabled);
  if (m_field) m_field->SetControlColors(enabled ? kText : kTextDisabled, m_crBack);
  Invalidate();
}

}  // namespace wyl::ui
