// CBlackXYSliderInline, the engine's build of the XY pad picture: the
// two-value rows of types 20 (a shaded sphere lit from the position) and 21
// (a flat lit field with a crosshair) of the parameter panel. Not a window:
// the panel makes one per row paint, adds colour stops, sets size and
// position (which renders the picture), draws it and drops it. The library's
// build frames the pad in the panel grey and shades in single precision.
#pragma once

#include <vector>

#include "platform/core/colorref.h"
#include "platform/gui/bitmap.h"

namespace wyl {
class Dc;
}

namespace wyl::engine {

class CBlackXYSliderInline {
 public:
  static constexpr int kMaxStops = 10;
  static constexpr Colorref kFrameBackground = RGB(132, 137, 150);

  CBlackXYSliderInline() = default;
  virtual ~CBlackXYSliderInline() = default;

  void AddStop(unsigned x, unsigned y, Colorref c);  // ignored past ten stops
  void SetSize(int width, int height) {
    m_nWidth = width;
    m_nHeight = height;
  }
  // Each value held within its range, stored, then the picture rendered.
  void SetPosition(int x, int y);
  void Draw(Dc& dc, int left, int top, int width, int height) const;

  int GetX() const { return m_nX; }
  int GetY() const { return m_nY; }
  Colorref GetLightColor() const { return m_crLight; }
  const Bitmap& GetPicture() const { return m_Picture; }
  int GetStopCount() const { return static_cast<int>(m_Stops.size()); }

  int m_bSphere = 1;
  int m_bShowPicture = 1;
  int m_bCrosshair = 1;
  int m_bAutoLight = 0;
  int m_nMinX = 0, m_nMaxX = 255, m_nMinY = 0, m_nMaxY = 255;

 private:
  struct Stop {
    unsigned x, y;
    Colorref c;
  };
  void Render();
  void BuildColorMap();

  Colorref m_crLight = RGB(151, 70, 70);
  Colorref m_crHighlight = RGB(255, 255, 255);
  Colorref m_crBase = RGB(16, 17, 20);
  std::vector<Stop> m_Stops;
  int m_nX = 128, m_nY = 128;
  double m_dDiffuse = 0.6, m_dSpecular = 0.7;
  Bitmap m_Picture;
  std::vector<uint8_t> m_ColorMap;  // 3 bytes a pixel, rows from the top
  int m_nMapW = 0, m_nMapH = 0;
  int m_nWidth = 100, m_nHeight = 100;
};

}  // namespace wyl::engine
