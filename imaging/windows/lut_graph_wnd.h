// CLUTGraphWnd: a small child window that draws up to three channel curves of
// an owner's CLUTfunc (and optionally one byte curve) over a dark
// checkerboard. It keeps no copy of the curves: the owner points it at its
// tables and invalidates it whenever it rebuilds them.
#pragma once

#include <cstdint>

#include "imaging/quick_bitmap.h"
#include "platform/core/colorref.h"
#include "platform/gui/window.h"

namespace wyl {

class CLUTGraphWnd : public Window {
 public:
  static constexpr int kWindowId = 123456;
  CLUTGraphWnd();
  ~CLUTGraphWnd() override;

  // A visible child at r (parent client coordinates; the layer clips
  // children always), id 123456; makes the
  // checkerboard at r's size.
  bool Create(const Rect& r, Window* parent);
  void FillBackground();
  // A black background with every curve drawn in white when monochrome.
  void UseBlackBackground();

  // Borrowed tables of 256 entries (null: not drawn).
  const uint32_t* m_pRed = nullptr;
  const uint32_t* m_pGreen = nullptr;
  const uint32_t* m_pBlue = nullptr;
  const uint8_t* m_pSingle = nullptr;
  int m_bMonochrome = 0;
  Colorref m_crBackground = RGB(37, 37, 38);
  Colorref m_crRed = RGB(255, 90, 90);
  Colorref m_crGreen = RGB(90, 220, 90);
  Colorref m_crBlue = RGB(100, 150, 255);
  Colorref m_crMono = RGB(212, 212, 212);
  const CQuickBitmap& GetBackBitmap() const { return m_Back; }

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;

 private:
  CQuickBitmap m_Back;
};

}  // namespace wyl
