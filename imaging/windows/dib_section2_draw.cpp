// CDIBSection2 drawing on the window layer's Dc: 1:1, stretched (smooth for
// the scaled forms), composited by its alpha over what the Dc shows, and
// capture from a memory Dc.
#include <vector>

#include "imaging/dib_section2.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/dc.h"

namespace wyl {

namespace {
Rect Whole(int w, int h) { return {0, 0, w, h}; }
}  // namespace

void CDIBSection2::Draw(Dc& dc, int x, int y) const {
  if (IsEmpty() || !GetBits()) return;
  dc.DrawBottomUpRows(GetBits(), GetWidth(), GetHeight(), GetWidth() * 4, {x, y, x + GetWidth(), y + GetHeight()},
                      Whole(GetWidth(), GetHeight()), StretchMode::Nearest);
}

bool CDIBSection2::DrawRect(Dc& dc, Point pt, const Rect& src) const {
  if (IsEmpty() || !GetBits()) return false;
  dc.DrawBottomUpRows(GetBits(), GetWidth(), GetHeight(), GetWidth() * 4,
                      {pt.x, pt.y, pt.x + src.Width(), pt.y + src.Height()}, src, StretchMode::Nearest);
  return true;
}

bool CDIBSection2::StretchDraw(Dc& dc, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh) const {
  if (IsEmpty() || !GetBits()) return false;
  dc.DrawBottomUpRows(GetBits(), GetWidth(), GetHeight(), GetWidth() * 4, {dx, dy, dx + dw, dy + dh},
                      {sx, sy, sx + sw, sy + sh}, StretchMode::Nearest);
  return true;
}

void CDIBSection2::StretchDrawScaled(Dc& dc, int x, int y, double factor) const {
  StretchDrawTo(dc, x, y, int(GetWidth() * factor), int(GetHeight() * factor));
}

void CDIBSection2::StretchDrawTo(Dc& dc, int x, int y, int w, int h) const {
  if (IsEmpty() || !GetBits()) return;
  dc.DrawBottomUpRows(GetBits(), GetWidth(), GetHeight(), GetWidth() * 4, {x, y, x + w, y + h},
                      Whole(GetWidth(), GetHeight()), StretchMode::Smooth);
}

void CDIBSection2::DrawScaledClipped(Dc& dc, int x, int y, double f, const Rect& clip) const {
  if (IsEmpty() || !GetBits() || !(f > 0)) return;
  const int sx = int(clip.left / f - x / f), sy = int(clip.top / f - y / f);
  const int sw = int(clip.right / f - clip.left / f), sh = int(clip.bottom / f - clip.top / f);
  dc.DrawBottomUpRows(GetBits(), GetWidth(), GetHeight(), GetWidth() * 4, clip, {sx, sy, sx + sw, sy + sh},
                      StretchMode::Smooth);
}

void CDIBSection2::DrawAlpha(Dc& dc, int x, int y) const {
  if (IsEmpty() || !GetBits() || GetWidth() <= 0 || GetHeight() <= 0) return;
  dc.DrawBottomUpRows(GetBits(), GetWidth(), GetHeight(), GetWidth() * 4, {x, y, x + GetWidth(), y + GetHeight()},
                      Whole(GetWidth(), GetHeight()), StretchMode::Nearest, true);
}

void CDIBSection2::DrawAlphaStretched(Dc& dc, int x, int y, int dw, int dh) const {
  if (dw <= 0 || dh <= 0 || IsEmpty() || !GetBits() || GetWidth() <= 0 || GetHeight() <= 0) return;
  if (dw == GetWidth() && dh == GetHeight()) return DrawAlpha(dc, x, y);
  dc.DrawBottomUpRows(GetBits(), GetWidth(), GetHeight(), GetWidth() * 4, {x, y, x + dw, y + dh},
                      Whole(GetWidth(), GetHeight()), StretchMode::Smooth, true);
}

void CDIBSection2::DrawAlphaScaled(Dc& dc, int x, int y, double factor) const {
  if (!(factor > 0) || IsEmpty()) return;
  const int dw = int(GetWidth() * factor), dh = int(GetHeight() * factor);
  if (dw == GetWidth() && dh == GetHeight()) DrawAlpha(dc, x, y);
  else DrawAlphaStretched(dc, x, y, dw, dh);
}

void CDIBSection2::CaptureFromDC(const Dc& dc, int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return;
  Recreate(w, h, 32, 0);
  Bitmap cap(w, h);
  {
    Dc mem(cap);
    mem.BitBlt({0, 0, w, h}, dc, {x, y});
  }
  cap.ToBottomUpRows(GetBits(), w * 4);
}

}  // namespace wyl
