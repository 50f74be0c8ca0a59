// The decisions of the bitmap drawing code that need no display: the fitted
// rectangle of a picture, and what a scaled draw does with its clip box and
// draw cache (skip, blit the cache, stretch; capture afterwards or not).
#pragma once

#include "platform/core/geometry.h"

namespace wyl {

// The picture of w x h fitted into r keeping its aspect, centred (integer
// halves): ratio = h / w, fitted height = (int)(r.width * ratio); when that
// exceeds r's height, fitted height = r's height and width = (int)(height / ratio).
inline Rect FitPictureRect(int w, int h, const Rect& r) {
  if (w <= 0 || h <= 0) return r;
  const double ratio = double(h) / w;
  int fw = r.Width(), fh = int(r.Width() * ratio);
  if (fh > r.Height()) {
    fh = r.Height();
    fw = int(r.Height() / ratio);
  }
  const int l = r.left + (r.Width() - fw) / 2, t = r.top + (r.Height() - fh) / 2;
  return {l, t, l + fw, t + fh};
}

// A scaled draw of a w x h destination at (x, y) against the clip box.
struct ScaledDrawPlan {
  bool draw = false;          // false: wholly outside the clip box
  bool capture_after = false; // the stretched result may fill the cache
};
inline ScaledDrawPlan PlanScaledDraw(const Rect& clip, int x, int y, int w, int h) {
  ScaledDrawPlan p;
  p.draw = !(x > clip.right || y > clip.bottom || x < clip.left - w || y < clip.top - h);
  p.capture_after = p.draw && x >= clip.left && y >= clip.top && x + w <= clip.right && y + h <= clip.bottom;
  return p;
}
// The capture itself is strict on the top, right and bottom edges, so a
// picture flush against them is drawn but not captured.
inline bool CacheCaptureAllowed(const Rect& clip, int x, int y, int w, int h) {
  return x >= clip.left && y > clip.top && x + w < clip.right && y + h < clip.bottom;
}

}  // namespace wyl
