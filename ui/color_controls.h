// The small colour controls of the kit, each posting horizontal scroll
// notifications to its parent (5 while dragging, 8 when an action ends):
//   CColorSelect: a 20-pixel swatch, optionally followed by a hue and
//   lightness spectrum to pick from by dragging; a click on the swatch opens
//   the program's colour dialog (through a hook).
//   CColorShift: two hue rollers turned by dragging; it shows and reports the
//   angle between the hues, -180..180.
//   CColorStatic: the canvas indicator, a flat button showing a colour,
//   "Brush #n" with a thumbnail, or "Default", with a small arrow button.
#pragma once

#include <functional>

#include "platform/gui/bitmap.h"
#include "platform/gui/window.h"

namespace wyl::ui {

class CColorSelect : public Window {
 public:
  // The program's colour dialog: shown with the colour, true (and the new
  // colour) on OK. Without a hook a swatch click changes nothing.
  using ColorDialog = std::function<bool(Window* parent, Colorref* color)>;
  static void SetColorDialog(ColorDialog d);

  bool CreateOverControl(Window* parent, Window* placeholder);
  bool CreateAt(const Rect& r, Window* parent);
  void SetActive(bool on);
  void SetColor(Colorref c);
  Colorref GetColor() const { return m_crColor; }
  Rect GetSwatchRect() const { return m_rcSwatch; }
  // The spectrum's colour at a client point (painting's formula).
  Colorref SpectrumColor(int x, int y) const;
  virtual void NotifyParent(int code);

  Colorref m_crColor = RGB(255, 255, 255);
  int m_bSwatchOnly = 0;
  int m_bLightHalf = 1;

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnMouseMove(unsigned keys, Point pt) override;
  void OnLButtonUp(unsigned keys, Point pt) override;

 private:
  void PickColor(Point pt);
  int m_bActive = 1;
  int m_nDragMode = 0;
  Rect m_rcSwatch{0, 0, 20, 15};
};

// The pastel of a hue the rollers are filled with (HLS, lightness 250 and
// saturation 360 of 360).
Colorref RollerPastel(double hue);
// The hue and lightness spectrum colour at full saturation.
Colorref SpectrumHls(double hue, double lightness);

class CColorShift : public Window {
 public:
  bool CreateOverControl(Window* parent, Window* placeholder);
  bool CreateAt(const Rect& r, Window* parent);
  int GetShift() const;
  void SetShift(int a);
  void Reset() { m_nLeftHue = m_nRightHue = 210; }
  void SetEnabled(bool on) { m_bEnabled = on; }
  void NotifyParent(int code);
  int GetLeftHue() const { return m_nLeftHue; }
  int GetRightHue() const { return m_nRightHue; }
  void SetHues(int left, int right) { m_nLeftHue = left, m_nRightHue = right; }

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnMouseMove(unsigned keys, Point pt) override;
  void OnLButtonUp(unsigned keys, Point pt) override;

 private:
  void DrawRoller(Dc& dc, const Rect& r, Point press, Point last, int hue, bool left_side);
  Rect m_rcLeft, m_rcRight;
  int m_nLeftHue = 210, m_nRightHue = 210;
  Point m_ptLeftPress, m_ptLeftLast, m_ptRightPress, m_ptRightLast;
  int m_nDragMode = 0;
  int m_bEnabled = 1;
};

class CColorStatic : public Window {
 public:
  // Takes the place of a static control of the owner's dialog (hidden).
  bool SubclassOver(Window* parent, Window* static_control);
  bool CreateAt(const Rect& r, Window* parent, int id);
  void SetBrushImage(const Bitmap& image);  // a centred 30 x 16 part is kept
  void SetEnabled(bool on);
  void NotifyParent(int code);
  const Bitmap& GetBrushImage() const { return m_brush; }

  Colorref m_crFill = RGB(255, 0, 0);
  int m_bPressed = 0;
  int m_bColorMode = 0;
  int m_nBrush = 0;

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnLButtonUp(unsigned keys, Point pt) override;

 private:
  int m_bEnabled = 1;
  Bitmap m_brush;
};

}  // namespace wyl::ui
