// CSignatureDraw: the white drawing surface of the draw-signature dialog. It
// turns the mouse into the strokes of its SignatureDrawing (thinned and
// curve-fitted when the button goes up) and paints them anti-aliased: drawn
// at twice its size with a 4-pixel pen and shrunk smoothly. The strokes stay
// readable after the window is gone.
#pragma once

#include "platform/gui/window.h"
#include "tools/signature_drawing.h"

namespace wyl {

class Dialog;

class CSignatureDraw : public Window {
 public:
  static constexpr int kWindowId = 123456;

  // Creates the window as a visible child in the placeholder's rectangle,
  // clears the strokes to the window's shape and hides the placeholder.
  bool CreateOverControl(Window* parent, Window* placeholder);
  void ClearStrokes();
  void GetClientSize(int& width, int& height) const;
  void RelaxAll();

  SignatureDrawing m_Drawing;
  CSignatureStrokes& Strokes() { return m_Drawing.strokes; }

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnMouseMove(unsigned keys, Point pt) override;
  void OnLButtonUp(unsigned keys, Point pt) override;
  void OnSize(int cx, int cy) override;
};

}  // namespace wyl
