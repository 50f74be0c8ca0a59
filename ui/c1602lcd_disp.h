// C1602lcdDisp: one line of text shown like a backlit character LCD module,
// scaled to fill the window. Renderings are throttled to one per 33 ms; a
// text that comes sooner waits for timer 7601 (50 ms), and only the last of
// a burst is shown.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gui/bitmap.h"
#include "platform/gui/window.h"
#include "ui/dot_matrix_text.h"

namespace wyl::ui {

class C1602lcdDisp : public Window {
 public:
  static constexpr int kRenderTimer = 7601;
  C1602lcdDisp() { m_renderer.m_bFillAll = 1; }

  void SetColumns(int n) { m_nColumns = n; }
  void UseGreenPalette();
  bool CreateOverControl(Window* parent, Window* placeholder);
  bool Create(const Rect& r, Window* parent);
  void SetText(std::string_view text);
  const std::string& GetDisplayedText() const { return m_strDisplayed; }
  const Bitmap& GetDisplayImage() const { return m_image; }
  int GetRenderCount() const { return m_nRenders; }
  CDotMatrixText& Renderer() { return m_renderer; }

  // Above 0 the scaled text is sharpened (amount 5) to keep its dots crisp.
  int m_nSharpen = 10;

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
  void OnTimer(int id) override;

 private:
  void RenderText(std::string_view text);

  CDotMatrixText m_renderer;
  std::string m_strDisplayed;
  Bitmap m_image;
  int m_nColumns = 16;
  uint32_t m_nLastRender = 0;
  std::string m_strPending;
  bool m_bTimerPending = false;
  int m_nRenders = 0;
};

}  // namespace wyl::ui
