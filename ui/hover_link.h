// CHoverLink: a static text turned into a clickable link: grey bold text
// that turns white and underlined under the mouse, with the hand cursor. A
// click (button release) sends WM_COMMAND with its control id and code 0 to
// the parent, like a button. A disabled link receives no mouse input.
#pragma once

#include <string>

#include "platform/gui/font.h"
#include "platform/gui/window.h"

namespace wyl::ui {

class CHoverLink : public Window {
 public:
  // Takes the static's text over (when none was set) and clears the window text.
  bool CreateLink(Window* parent, const Rect& rect, int id, const std::string& text);
  bool IsHover() const { return m_bHover != 0; }
  const std::string& GetLinkText() const { return m_strText; }
  int Repaints() const { return m_nRepaints; }
  std::string m_strText;

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
  void OnMouseMove(unsigned keys, Point pt) override;
  void OnMouseLeave() override;
  void OnLButtonUp(unsigned keys, Point pt) override;

 private:
  int m_bHover = 0;
  int m_bTracking = 0;
  int m_nRepaints = 0;
  bool m_bFonts = false;
  Font m_fontNormal, m_fontHover;
};

}  // namespace wyl::ui
