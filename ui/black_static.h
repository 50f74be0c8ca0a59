// CBlackStatic: a static text drawn by the kit: RGB(212,212,212) over whatever
// lies below it, from the top, wrapped at words; ws::kCenter centres each line.
// Dialog templates name it by the class "WylBlackStatic".
#pragma once

#include "platform/gui/controls.h"

namespace wyl::ui {

class CBlackStatic : public Control {
 public:
  static constexpr const char* kClassName = "WylBlackStatic";
  static void Register();  // the class name for dialog templates
  Colorref m_crText = RGB(212, 212, 212);

  // The height `text` takes when drawn here, wrapped at the static's width.
  int TextHeight(std::string_view text) const;

  void SetWindowText(std::string_view text) override {
    Control::SetWindowText(text);
    if (IsCreated()) Invalidate();
  }

 protected:
  void OnPaint(Dc& dc) override;
};

}  // namespace wyl::ui
