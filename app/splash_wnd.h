// CSplashWnd: the program's splash picture in a borderless window, shown
// while the main frame is built; it closes itself after 1500 ms. Keys and
// clicks do not dismiss it.
#pragma once

#include "platform/gui/bitmap.h"
#include "platform/gui/window.h"

namespace wyl {

class CSplashWnd : public Window {
 public:
  static constexpr int kTimerClose = 1, kCloseMs = 1500, kSide = 500;

  static void EnableSplashScreen(bool enable);
  // Shows the splash over `parent` (centred on it when it is visible, else on
  // the work area) unless it is off or already shown.
  static void ShowSplashScreen(Window* parent);
  // The splash on screen, or null.
  static CSplashWnd* Current();
  void HideSplashScreen();
  // Destroys the splash object (before the Application ends).
  static void Release();

  // The splash picture (500 x 500): the program's own drawing.
  static Bitmap SplashPicture();

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
  void OnTimer(int id) override;

 private:
  Bitmap m_picture;
};

}  // namespace wyl
