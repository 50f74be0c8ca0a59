// ControlTheme: the colours the toolkit draws standard controls with (text,
// backgrounds, selection, disabled text, borders), applied by the layer to a
// window and everything below it, including controls created there later.
// Owner-drawn controls and controls with colours of their own
// (Window::SetControlColors) keep their own look; everything a dark kit
// leaves standard (list and combo boxes, statics, group boxes, spins, tab
// controls, scroll bars) follows the theme.
#pragma once

#include "platform/core/colorref.h"

namespace wyl {

class Window;

struct ControlTheme {
  Colorref text = RGB(212, 212, 212);            // labels, check and radio texts
  Colorref background = RGB(37, 37, 38);         // the windows behind the controls
  Colorref field = RGB(30, 30, 30);              // edit, list and combo fields
  Colorref field_text = RGB(241, 241, 241);
  Colorref button = RGB(51, 51, 55);             // button faces, scroll-bar and slider grooves
  Colorref button_text = RGB(241, 241, 241);
  Colorref selection = RGB(0, 122, 204);         // selected rows and text
  Colorref selection_text = RGB(255, 255, 255);
  Colorref disabled_text = RGB(101, 101, 101);
  Colorref border = RGB(63, 63, 70);             // frames of fields and boxes
};

// The program's dark theme of standard controls.
ControlTheme DarkControlTheme();

// Applies `theme` to `root` and every window below it (now and later); the
// root also fills its background with theme.background. Applying again
// replaces the theme; ClearControlTheme returns to the toolkit's look.
void ApplyControlTheme(Window& root, const ControlTheme& theme);
void ClearControlTheme(Window& root);
bool HasControlTheme(const Window& root);

}  // namespace wyl
