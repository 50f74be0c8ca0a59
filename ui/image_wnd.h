// CImgWnd: a small dark child window holding one picture, drawn unscaled
// (centred, or at the top-left), with an optional direction marker (a red
// dot, a solid line one way and a dotted line the other) placed by clicks.
// Pictures put in through the fitting operations are shrunk to the creation
// rectangle. The window never notifies its owner and never repaints itself
// after a change of picture: the owner invalidates it.
#pragma once

#include <cstdint>
#include <filesystem>

#include "imaging/is_image_ex.h"
#include "platform/gui/window.h"

namespace wyl::ui {

class CImgWnd : public Window {
 public:
  bool CreateOver(Window* dialog, Window* placeholder);
  bool Create(const Rect& rect, Window* parent);
  void AllocateClientImage();
  void AllocateSquareImage();
  void SetImageRGB24(const uint8_t* rgb, int width, int height);
  void SetImageBGRA(const uint8_t* bgra, int width, int height);
  void LoadImageFile(const std::filesystem::path& file);
  CISImageEx* GetImage() { return &m_Image; }
  uint8_t* GetImageData() { return m_Image.GetPixels(); }
  int GetImageWidth() const { return int(m_Image.m_nWidth); }
  int GetImageHeight() const { return int(m_Image.m_nHeight); }
  Size GetClientSize() const;
  const Rect& GetFitRect() const { return m_rcFit; }

  // 1: an empty window is black, the picture placed as m_bCentred says and
  // the marker may be shown; 0: always centred, an empty window stays dark.
  int m_nMarkerStyle = 1;
  int m_bCentred = 1;
  int m_bShowMarker = 0;
  Point m_ptMarker{0, 0};     // from the picture's centre
  float m_fMarkerAngle = 0;   // radians, counter-clockwise, y down on screen

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
  void OnLButtonDown(unsigned keys, Point pt) override;

 private:
  void Fit();
  Window* m_pParent = nullptr;
  CISImageEx m_Image;
  Rect m_rcFit;
};

}  // namespace wyl::ui
