// CBlackBlinkText: a one-line caption strip that shows a quiet label and, on
// request, blinks a second text (lit and dark phases every 500 ms).
#pragma once

#include <string>

#include "platform/gui/window.h"

namespace wyl::ui {

class CBlackBlinkText : public Window {
 public:
  bool CreateOverControl(Window* parent, Window* placeholder);
  void SetBlinkText(std::string_view text);
  void SetStaticText(std::string_view text);
  void SetBlinking(bool on);
  bool IsBlinking() const { return m_bBlinking != 0; }
  bool IsLitPhase() const { return m_nPhase != 0; }

  Colorref m_crDark = RGB(37, 37, 38);
  Colorref m_crBlinkText = RGB(255, 255, 255);
  Colorref m_crBlinkBack = RGB(14, 99, 156);
  Colorref m_crStaticText = RGB(212, 212, 212);
  Colorref m_crStaticBack = RGB(45, 45, 48);

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
  void OnTimer(int id) override;

 private:
  std::string m_strBlink = "Blink";
  std::string m_strStatic = "Static";
  int m_nPhase = 0;
  int m_bBlinking = 0;
};

}  // namespace wyl::ui
