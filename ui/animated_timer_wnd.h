// CAnimatedTimerWnd: three pulsing bars shown while a painting runs (timer 1,
// 150 ms); a pulse lifts them to full height in the highlight colour and
// they settle again over the next frames. Every paint advances one frame.
#pragma once

#include "platform/gui/window.h"

namespace wyl::ui {

class CAnimatedTimerWnd : public Window {
 public:
  bool CreateOverControl(Window* parent, Window* placeholder);
  void Start();
  void Stop();
  void Pulse();
  bool IsRunning() const { return m_bRunning != 0; }
  double GetAmplitude() const { return m_dAmplitude; }
  double GetPhase() const { return m_dPhase; }

  Colorref m_crBackground = RGB(0, 0, 0);

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
  void OnTimer(int id) override { Invalidate(); }

 private:
  double m_dPhase = 0;
  double m_dAmplitude = 0.5;
  int m_bRunning = 0;
  int m_bPulse = 0;
};

}  // namespace wyl::ui
