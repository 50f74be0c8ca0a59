// CIconPanWnd: a navigator for choosing a square crop of an image. A
// thumbnail lies behind a fixed square frame in the middle of the window,
// everything outside the frame is darkened, and the user drags the image
// under the frame. The crop is a zoom (crop side over the image's shorter
// side) and a pan centre (0..1 on each axis). The parent is sent horizontal
// scroll notifications: 5 during a drag, 8 at its end.
#pragma once

#include "platform/gui/bitmap.h"
#include "platform/gui/window.h"

namespace wyl::ui {

class CIconPanWnd : public Window {
 public:
  static constexpr int kId = 12457;
  static constexpr int kMaxThumbnail = 800;

  bool CreateOverControl(Window* dialog, Window* placeholder);
  // The full image the crop refers to; null or empty: no image.
  void SetImage(const Bitmap* image);
  void SetPanPosition(double x, double y);
  void SetZoom(double zoom);
  void SetDisplayMode(bool active);

  int FrameSide() const;
  int CropSide() const;
  const Bitmap& GetThumbnail() const { return m_thumb; }
  int GetImageWidth() const { return m_nImageW; }
  int GetImageHeight() const { return m_nImageH; }
  bool IsDragging() const { return m_bDragging; }

  double m_dZoom = 0.55;
  double m_dPanX = 0.5, m_dPanY = 0.5;

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnMouseMove(unsigned keys, Point pt) override;
  void OnLButtonUp(unsigned keys, Point pt) override;

 private:
  bool HasImage() const { return !m_thumb.IsEmpty() && m_nImageW > 0 && m_nImageH > 0; }
  void UpdateCursor();

  Bitmap m_thumb;
  int m_nImageW = 0, m_nImageH = 0;
  bool m_bActive = true;
  bool m_bDragging = false;
  Point m_ptLast;
};

}  // namespace wyl::ui
