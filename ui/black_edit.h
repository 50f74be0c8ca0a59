// CBlackEdit: the dark edit field. A one-pixel frame (blue while focused) around
// a text field on RGB(60,60,60); it can be display-only (no input, normal
// colours), step its number with the wheel, and be tied to a dark slider so
// that a typed number moves the slider. Its parent gets the text field's
// notifications (EN_CHANGE, EN_SETFOCUS, ...) under this control's id.
#pragma once

#include <memory>
#include <string>

#include "platform/gui/controls.h"

namespace wyl::ui {

class CBlackSlider;

class CBlackEdit : public Control {
 public:
  CBlackEdit();
  ~CBlackEdit() override;

  void SetWindowText(std::string_view text) override;
  std::string GetWindowText() const override;
  // Sets the text without telling the parent (a linked slider writes it).
  void SetTextQuietly(std::string_view text);

  void SetBkColor(Colorref c);
  void SetWheelStep(bool enable, float step, int decimals);
  void SetEditable(bool on);
  bool IsReadOnly() const;
  void LinkToSlider(CBlackSlider* slider, double scale, int offset);
  bool HandleMouseWheel(unsigned keys, int delta, Point screen);
  Edit* GetTextField() const { return m_field.get(); }
  bool IsFocusedLook() const { return m_bFocused != 0; }

  int m_bDisplayOnly = 0;
  int m_bNoFrame = 0;

 protected:
  bool OnCreate() override;
  void OnSize(int cx, int cy) override;
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
  bool OnCommand(int id, int code, Window* sender) override;
  bool OnMouseWheel(unsigned keys, int delta, Point screen) override;
  void OnEnable(bool enabled) override;

 private:
  friend class BlackEditField;
  void AfterChar();

  std::unique_ptr<Edit> m_field;
  Colorref m_crBack = RGB(60, 60, 60);
  CBlackSlider* m_pLinkedSlider = nullptr;
  double m_dLinkScale = 1.0;
  int m_nLinkOffset = 0;
  int m_bWheelStep = 0;
  float m_fWheelStep = 0.1f;
  int m_nWheelDecimals = 2;
  int m_bFocused = 0;
  bool m_bQuiet = false;
};

}  // namespace wyl::ui
