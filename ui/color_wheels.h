// The two colour wheels of the kit.
//   CColorWheelCtrl: a hue ring around a saturation/value square, a swatch
//   with the colour's RGB and hexadecimal values and an optional strip of ten
//   preset colours kept in a 40-byte file.
//   CColourWheelCtrl: a colour disc on which one point gives a hue angle and
//   a magnitude, with a title, the values and an eyedropper button.
// Both post horizontal scroll notifications to the parent: 8 at the end of a
// change, and 4 while the hue/magnitude wheel is dragged.
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "platform/gui/bitmap.h"
#include "platform/gui/cursor.h"
#include "platform/gui/window.h"

namespace wyl::ui {

// Hue in degrees, saturation and value 0..255, in floating point, each
// channel truncated; and back.
Colorref WheelHsvToRgb(double h, double s, double v);
void WheelRgbToHsv(Colorref c, int* h, int* s, int* v);
// The integer conversions of the hue/magnitude wheel and its eyedropper.
Colorref DiscHsvToRgb(int h, int s, int v);
void DiscRgbToHsv(Colorref c, int* h, int* s, int* v);

class CColorWheelCtrl : public Window {
 public:
  CColorWheelCtrl();
  bool CreateOverControl(Window* parent, Window* placeholder);
  void SetColor(Colorref c);
  Colorref GetColor() const;
  void SetInteractive(bool on);
  bool SavePresets() const;
  bool LoadPresets();

  int GetHue() const { return m_nHue; }
  int GetSaturation() const { return m_nSat; }
  int GetValue() const { return m_nVal; }
  Point GetValueMarker() const { return m_ptValue; }
  Point GetHueMarker() const { return m_ptHue; }
  Rect GetSquareRect() const;
  Rect GetPresetStrip() const { return m_rcPresets; }
  int GetSelectedPreset() const { return m_nSelPreset; }
  int GetRingRadius() const { return m_nRing; }
  int GetOuterRadius() const { return m_nOuter; }
  int GetInnerRadius() const { return m_nInner; }
  int GetSquareSide() const { return m_nSide; }
  Point GetCentre() const;
  void Layout();  // builds the pictures for the client size (painting does it too)

  std::filesystem::path m_strPresetFile;
  int m_bPresets = 1;
  int m_bInteractive = 1;
  std::array<Colorref, 10> m_crPresets{};
  Colorref m_crBack = RGB(37, 37, 38);

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnMouseMove(unsigned keys, Point pt) override;
  void OnLButtonUp(unsigned keys, Point pt) override;
  void OnRButtonDown(unsigned keys, Point pt) override;

 private:
  void BuildWheel(int size);
  void BuildSquare();
  void UpdateMarkers();
  void Track(Point pt);
  void Notify(int code);

  Point m_ptValue, m_ptHue;
  int m_nRing = 0, m_nOuter = 0, m_nInner = 0;
  int m_nMode = 0;
  Rect m_rcSwatch, m_rcText, m_rcPresets;
  int m_nSelPreset = -1;
  Bitmap m_wheel, m_square;
  int m_nWheelSize = 0, m_nSide = 0;
  int m_nHue = 0, m_nSat = 255, m_nVal = 255;
};

class CColourWheelCtrl : public Window {
 public:
  CColourWheelCtrl();
  bool CreateOverControl(Window* parent, Window* placeholder);
  void SetHue(int degrees);
  void SetMagnitude(int m);
  int GetHue() const { return m_nHue; }
  int GetMagnitude() const { return m_nMagnitude; }
  void SetEnabled(bool on);
  void SetGamma(double g) { m_dGamma = g; }
  void SetDiscSaturation(int s) { m_nDiscSat = s; }
  void SetDiscValue(int v) { m_nDiscVal = v; }
  void SetTitle(const std::string& t) { m_strTitle = t; }

  // The hue and magnitude of a client point on the disc, and the marker of a pair.
  void PositionToValues(Point pt, int* hue, int* magnitude) const;
  Point MarkerPoint(int hue, int magnitude) const;
  Rect GetEyedropperRect() const { return m_rcEyedropper; }
  bool IsPicking() const { return m_bPicking; }
  Colorref GetPickedColor() const { return m_crPicked; }
  // Ends picking with a colour as if it were read from the screen there.
  void FinishPick(Colorref picked);
  int GetSize() const { return m_nSize; }

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnLButtonDblClk(unsigned keys, Point pt) override { OnLButtonDown(keys, pt); }
  void OnMouseMove(unsigned keys, Point pt) override;
  void OnLButtonUp(unsigned keys, Point pt) override;

 private:
  void BuildDisc();
  void Apply(Point pt);
  void Notify(int code);

  int m_nSize = 0;
  std::string m_strTitle = "Shadows";
  double m_dGamma = 1.0;
  int m_nDiscSat = 255, m_nDiscVal = 255;
  Bitmap m_disc;
  Cursor m_hEyedropper;
  Colorref m_crPicked = 0xFFFFFFFFu;  // none yet
  bool m_bPicking = false;
  Colorref m_crBack = RGB(37, 37, 38);
  bool m_bEnabled = true;
  bool m_bEyedropperPressed = false;
  Rect m_rcEyedropper;
  bool m_bDragging = false;
  Bitmap m_icon;
  int m_nMagnitude = 0;
  int m_nHue = 0;
};

}  // namespace wyl::ui
