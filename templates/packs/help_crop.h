// The crop of the help image: a rectangle kept as fractions of the picture
// (so it survives a change of window size and display scale), dragged by
// eight handles or moved whole. The values and arithmetic of the crop
// window, without the window.
#pragma once

#include "platform/core/geometry.h"

namespace wyl {

struct HelpCrop {
  enum Handle {
    kNone = 0, kLeft = 1, kTop = 2, kRight = 3, kBottom = 4,
    kTopLeft = 5, kTopRight = 6, kBottomRight = 7, kBottomLeft = 8, kMove = 9
  };

  int imageWidth = 0, imageHeight = 0;  // the picture's own size, 0 without one
  double x0 = 0, y0 = 0, x1 = 1, y1 = 1;
  bool enabled = false;
  int drag = kNone;
  Point dragStart;
  double saved[4] = {0, 0, 1, 1};

  bool HasImage() const { return imageWidth > 0 && imageHeight > 0; }
  void Reset() { x0 = y0 = 0, x1 = y1 = 1; }
  // Where the picture is drawn in a client area: centred, scaled to fit
  // within a margin of max(8, 10 x dpi / 96) pixels.
  Rect ImageRect(Size client, int dpi) const;
  // The crop rectangle within that image rectangle.
  Rect CropClientRect(const Rect& image) const;
  // The crop in picture pixels (at least one pixel each way); false without a picture.
  bool CropRectPixels(Rect* out) const;
  // The handle under a client point (corners and middles first, then the inside).
  int HitTest(const Rect& image, Point p) const;
  // A drag: started on a handle, moved, ended. DragTo applies the move from
  // the start point to `p` to the fractions saved at the start.
  void BeginDrag(int handle, Point p);
  void DragTo(const Rect& image, Point p);
  void EndDrag() { drag = kNone; }
};

}  // namespace wyl
