#include "ui/black_static.h"

#include "platform/gui/bitmap.h"
#include "platform/gui/dc.h"
#include "platform/gui/dialog.h"
#include "ui/black_palette.h"
#include "ui/mem_dc2.h"

namespace wyl::ui {

void CBlackStatic::Register() {
  if (!IsControlClassRegistered(kClassName))
    RegisterControlClass(kClassName, [](const ControlTemplate&) { return std::make_unique<CBlackStatic>(); });
}

int CBlackStatic::TextHeight(std::string_view text) const {
  Bitmap scratch(1, 1);
  Dc dc(scratch);
  dc.SelectFont(GetFont());
  Rect calc(0, 0, GetClientRect().Width(), 0);
  return dc.DrawText(text, calc, dt::kCalcRect | dt::kWordBreak | dt::kNoPrefix);
}

void CBlackStatic::OnPaint(Dc& target) {
  // No background of its own: the dialog shows through, so a text that
  // reaches into the button band never covers a button.
  const Rect r = GetClientRect();
  Dc& dc = target;
  dc.SelectFont(GetFont());
  dc.SetBkMode(BkMode::Transparent);
  dc.SetTextColor(IsWindowEnabled() ? m_crText : kTextDisabled);
  const unsigned align = (GetStyle() & ws::kCenter) ? dt::kCenter : (GetStyle() & ws::kRight) ? dt::kRight : dt::kLeft;
  dc.DrawText(GetWindowText(), r, align | dt::kWordBreak | dt::kNoPrefix);
}

}  // namespace wyl::ui
