// Drawing a CQuickBitmap on the window layer's Dc, with the size-keyed draw
// cache of scaled draws.
#include "imaging/windows/quick_bitmap_draw.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "imaging/draw_plan.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/dc.h"

namespace wyl::qbdraw {

namespace {

const uint8_t* Rows(const CQuickBitmap& b) { return b.GetData(); }
int Stride(const CQuickBitmap& b) { return b.GetWidth() * 4; }
Rect Whole(const CQuickBitmap& b) { return {0, 0, b.GetWidth(), b.GetHeight()}; }
Bitmap* CacheBitmap(const CQuickBitmap& b) { return static_cast<Bitmap*>(b.GetCache().get()); }

void Stretch(const CQuickBitmap& b, const uint8_t* rows, Dc& dc, int x, int y, int w, int h) {
  dc.DrawBottomUpRows(rows, b.GetWidth(), b.GetHeight(), Stride(b), {x, y, x + w, y + h}, Whole(b),
                      StretchMode::Smooth);
}

void Scaled(CQuickBitmap& b, Dc& dc, int x, int y, int w, int h, bool tinted) {
  if (!b.IsValid()) return;
  const Rect clip = dc.GetClipBox();
  const ScaledDrawPlan plan = PlanScaledDraw(clip, x, y, w, h);
  if (!plan.draw) return;
  if (IsCacheOfSize(b, w, h)) {
    DrawCached(b, dc, x, y);
    return;
  }
  if (tinted) {
    // The tint is added to a copy; the bitmap's own pixels never change.
    const Colorref t = b.GetTint();
    const uint8_t add[3] = {uint8_t((t >> 16) & 255), uint8_t((t >> 8) & 255), uint8_t(t & 255)};  // B, G, R
    std::vector<uint8_t> px(Rows(b), Rows(b) + size_t(b.GetWidth()) * b.GetHeight() * 4);
    for (size_t i = 0; i < px.size(); i += 4)
      for (int c = 0; c < 3; ++c) px[i + c] = uint8_t(std::min(255, px[i + c] + add[c]));
    Stretch(b, px.data(), dc, x, y, w, h);
  } else {
    Stretch(b, Rows(b), dc, x, y, w, h);
  }
  if (plan.capture_after) CaptureCache(b, dc, x, y, w, h);
}

}  // namespace

void Draw(const CQuickBitmap& b, Dc& dc, int x, int y) {
  if (!b.GetData()) return;
  dc.DrawBottomUpRows(Rows(b), b.GetWidth(), b.GetHeight(), Stride(b), {x, y, x + b.GetWidth(), y + b.GetHeight()},
                      Whole(b), StretchMode::Nearest);
}

void DrawAt(const CQuickBitmap& b, Dc& dc, int x, int y) {
  if (b.IsValid()) Draw(b, dc, x, y);
}

void DrawRect(const CQuickBitmap& b, Dc& dc, const Rect& dst, const Rect& src) {
  if (!b.IsValid()) return;
  dc.DrawBottomUpRows(Rows(b), b.GetWidth(), b.GetHeight(), Stride(b), dst, src, StretchMode::Nearest);
}

void DrawToRect(const CQuickBitmap& b, Dc& dc, const Rect& dst) { DrawRect(b, dc, dst, Whole(b)); }

void DrawFitted(const CQuickBitmap& b, Dc& dc, Rect& r) {
  if (!b.IsValid()) return;
  r = FitPictureRect(b.GetWidth(), b.GetHeight(), r);
  DrawRect(b, dc, r, Whole(b));
}

int StretchDraw(const CQuickBitmap& b, Dc& dc, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh) {
  if (!b.GetData()) return 1;
  // The source's y is counted from the bottom row of the bitmap.
  const int top = b.GetHeight() - (sy + sh);
  dc.DrawBottomUpRows(Rows(b), b.GetWidth(), b.GetHeight(), Stride(b), {dx, dy, dx + dw, dy + dh},
                      {sx, top, sx + sw, top + sh}, StretchMode::Nearest);
  return 1;
}

void DrawScaled(CQuickBitmap& b, Dc& dc, int x, int y, int w, int h) { Scaled(b, dc, x, y, w, h, false); }
void DrawScaledTinted(CQuickBitmap& b, Dc& dc, int x, int y, int w, int h) { Scaled(b, dc, x, y, w, h, true); }

int DrawCached(const CQuickBitmap& b, Dc& dc, int x, int y) {
  Bitmap* cache = b.IsCacheDisabled() ? nullptr : CacheBitmap(b);
  if (!cache || cache->IsEmpty()) return 0;
  dc.DrawBitmap(*cache, {x, y});
  return 1;
}

bool IsCacheOfSize(CQuickBitmap& b, int w, int h) {
  Bitmap* cache = b.IsCacheDisabled() ? nullptr : CacheBitmap(b);
  if (!cache) return false;
  if (cache->Width() == w && cache->Height() == h) return true;
  b.ReleaseCache();
  return false;
}

bool HasCache(const CQuickBitmap& b) { return !b.IsCacheDisabled() && CacheBitmap(b) != nullptr; }

void CaptureCache(CQuickBitmap& b, Dc& dc, int x, int y, int w, int h) {
  if (b.IsCacheDisabled()) return;
  b.ReleaseCache();
  if (w <= 0 || h <= 0 || !CacheCaptureAllowed(dc.GetClipBox(), x, y, w, h)) return;
  auto bmp = std::make_shared<Bitmap>(w, h);
  {
    Dc mem(*bmp);
    mem.BitBlt({0, 0, w, h}, dc, {x, y});
  }
  b.SetCache(std::static_pointer_cast<void>(bmp));
}

void CaptureCacheTinted(CQuickBitmap& b, Dc& dc, int x, int y, int w, int h, Colorref colour, int weight) {
  if (b.IsCacheDisabled()) return;
  // Pixel by pixel, as the cost of this form says; pixels the Dc cannot read
  // (outside a memory Dc's bitmap) are left alone.
  const int col[3] = {int(colour & 255), int((colour >> 8) & 255), int((colour >> 16) & 255)};
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) {
      const Colorref p = dc.GetPixel({i, j});
      if (p == 0xFFFFFFFFu) continue;
      const int px[3] = {int(p & 255), int((p >> 8) & 255), int((p >> 16) & 255)};
      int out[3];
      for (int k = 0; k < 3; ++k) out[k] = (col[k] * (255 - weight) + px[k] * weight) >> 8;
      dc.SetPixel({i, j}, RGB(uint8_t(out[0]), uint8_t(out[1]), uint8_t(out[2])));
    }
  CaptureCache(b, dc, x, y, w, h);
}

void ReleaseCache(CQuickBitmap& b) {
  if (!b.IsCacheDisabled()) b.ReleaseCache();
}

void EnableCache(CQuickBitmap& b) { b.SetCacheDisabled(false); }
void DisableCache(CQuickBitmap& b) { b.SetCacheDisabled(true); }

void SetTint(CQuickBitmap& b, Colorref c) {
  if (c != b.GetTint()) ReleaseCache(b);
  b.SetTint(c);
}

void CaptureFromDC(CQuickBitmap& b, const Dc& dc, int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return;
  Bitmap cap(w, h);
  {
    Dc mem(cap);
    mem.BitBlt({0, 0, w, h}, dc, {x, y});
  }
  std::vector<uint8_t> rows(size_t(w) * h * 4);
  if (!cap.ToBottomUpRows(rows.data(), w * 4)) return;
  b.SetFromBGRA(rows.data(), w, h);
}

}  // namespace wyl::qbdraw
