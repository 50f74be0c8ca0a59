// CHelpCropWnd: the artwork of the preset asset dialog with, when cropping
// is on, a crop rectangle dragged by eight handles. The crop (HelpCrop) is
// kept as fractions of the picture; the parent is told with horizontal
// scroll notifications (thumb-track while dragging, end-scroll on release).
#pragma once

#include "imaging/is_image_ex.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/window.h"
#include "templates/packs/help_crop.h"

namespace wyl {

class CHelpCropWnd : public Window {
 public:
  static constexpr int kId = 12458;
  static constexpr int kMaxDisplaySide = 1000;

  bool CreateOverControl(Window* dialog, Window* placeholder);
  // The picture (null or empty: none); `reset` returns the crop to the whole picture.
  void SetImage(const CISImageEx* picture, bool reset);
  void SetCropEnabled(bool on);
  bool GetCropRectPixels(Rect* out) const { return m_crop.CropRectPixels(out); }
  Rect GetImageRect() const;
  Rect GetCropClientRect() const { return m_crop.CropClientRect(GetImageRect()); }
  int HitTest(Point p) const { return m_crop.HitTest(GetImageRect(), p); }
  const HelpCrop& Crop() const { return m_crop; }
  const Bitmap& Display() const { return m_display; }

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnMouseMove(unsigned keys, Point pt) override;
  void OnLButtonUp(unsigned keys, Point pt) override;

 private:
  void Notify(int code);
  Bitmap m_display;
  HelpCrop m_crop;
};

}  // namespace wyl
