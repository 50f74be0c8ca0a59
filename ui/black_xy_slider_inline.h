// CBlackXYSliderInline: the two-value pad of the parameter panel. Not a
// window: the owner makes one while painting, adds colour stops, sets size
// and position (which renders the picture) and draws it. The position is
// shown as the direction of a light on a shaded sphere, or as a crosshair
// over a lit colour field.
#pragma once

#include <vector>

#include "platform/core/colorref.h"
#include "platform/gui/bitmap.h"

namespace wyl {
class Dc;
}

namespace wyl::ui {

class CBlackXYSliderInline {
 public:
  static constexpr int kMaxStops = 10;

  CBlackXYSliderInline() = default;
  virtual ~CBlackXYSliderInline() = default;

  void AddStop(unsigned x, unsigned y, Colorref c);  // ignored past ten stops
  void SetSize(int width, int height) { m_nWidth = width, m_nHeight = height; }
  void SetPosition(int x, int y);  // held within the range, then rendered
  void Draw(Dc& dc, int left, int top, int width, int height) const;

  int GetX() const { return m_nX; }
  int GetY() const { return m_nY; }
  int GetStopCount() const { return int(m_stops.size()); }
  const Bitmap& GetPicture() const { return m_picture; }
  // The base colour of the picture's pixel (column j, row i) from the stops;
  // the base colour when there is no map.
  Colorref GetMapColor(int j, int i) const;

  int m_bSphere = 1;
  int m_bShowPicture = 1;
  int m_bCrosshair = 1;
  Colorref m_crLight = RGB(151, 70, 70);
  Colorref m_crHighlight = RGB(255, 255, 255);
  Colorref m_crBase = RGB(16, 17, 20);
  int m_bAutoLightColor = 0;
  int m_nMinX = 0, m_nMaxX = 255, m_nMinY = 0, m_nMaxY = 255;
  double m_dDiffuse = 0.6, m_dSpecular = 0.7;

 private:
  struct Stop {
    unsigned x, y;
    Colorref color;
  };
  void UpdateLightColor();
  void BuildColorMap();
  void Render();

  std::vector<Stop> m_stops;
  int m_nX = 128, m_nY = 128;
  int m_nPicW = 0, m_nPicH = 0;
  Bitmap m_picture;
  std::vector<Colorref> m_map;  // m_nMapW x m_nMapH
  int m_nMapW = 0, m_nMapH = 0;
  int m_nWidth = 100, m_nHeight = 100;
};

}  // namespace wyl::ui
