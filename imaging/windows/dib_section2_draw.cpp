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

namespace {
// The Dc's pixels under the bitmap mixed with it and drawn back opaque.
template <class Mix>
void DrawMixed(const CDIBSection2& b, Dc& dc, int x, int y, Mix mix) {
  if (b.IsEmpty() || !b.GetBits()) return;
  const int w = b.GetWidth(), h = b.GetHeight();
  CDIBSection2 under;
  under.CaptureFromDC(dc, x, y, w, h);
  uint8_t* d = under.GetBits();
  const uint8_t* s = b.GetBits();
  for (size_t i = 0, n = size_t(w) * h; i < n; ++i, s += 4, d += 4)
    for (int c = 0; c < 3; ++c) d[c] = mix(s[c], d[c], s[3]);
  dc.DrawBottomUpRows(under.GetBits(), w, h, w * 4, {x, y, x + w, y + h}, Whole(w, h), StretchMode::Nearest);
}
}  // namespace

void CDIBSection2::DrawAlphaFast(Dc& dc, int x, int y) const {
  DrawMixed(*this, dc, x, y, [](int s, int d, int a) {
    return uint8_t(a == 255 ? s : a == 0 ? d : (s * a + d * (255 - a)) >> 8);
  });
}

void CDIBSection2::DrawAlphaAll(Dc& dc, int x, int y) const {
  DrawMixed(*this, dc, x, y, [](int s, int d, int a) { return uint8_t((s * a + d * (255 - a)) >> 8); });
}

void CDIBSection2::ComposeOverScreen(const CDIBSection2* src, const Dc& dc, int x, int y) {
  if (IsEmpty() || !GetBits()) return;
  const int w = GetWidth(), h = GetHeight();
  // The source is read at this bitmap's size; a smaller one is refused.
  if (!src || src->IsEmpty() || !src->GetBits() || src->GetWidth() < w || src->GetHeight() < h) return;
  CDIBSection2 under;
  under.CaptureFromDC(dc, x, y, w, h);
  uint8_t* o = GetBits();
  const uint8_t* u = under.GetBits();
  // Rows of the source at this bitmap's width: the source's own rows when
  // it is wider, so each storage row is read from the source's row start.
  for (int r = 0; r < h; ++r) {
    const uint8_t* s = src->GetBits() + size_t(r) * src->GetWidth() * 4;
    for (int j = 0; j < w; ++j, o += 4, u += 4, s += 4) {
      const int e = s[3];
      for (int c = 0; c < 3; ++c) o[c] = uint8_t(e == 255 ? s[c] : e == 0 ? u[c] : (s[c] * e + u[c] * (255 - e)) >> 8);
    }
  }
}

int CDIBSection2::CreateFromHBITMAP(const Bitmap* bitmap) {
  if (!bitmap || bitmap->IsEmpty()) return 0;
  const int w = bitmap->Width(), h = bitmap->Height();
  Recreate(w, h, 32, 0);
  if (!bitmap->ToBottomUpRows(GetBits(), w * 4)) return 0;
  return h;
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
