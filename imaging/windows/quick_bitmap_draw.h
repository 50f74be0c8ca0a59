// Drawing a CQuickBitmap on the window layer's Dc: unscaled, stretched into a
// rectangle, fitted with its aspect, scaled with smoothing and an optional
// size-keyed draw cache, tinted, and reading a rectangle of a Dc back into the
// bitmap. Rows of the bitmap are bottom-up; they appear upright.
//
// The cache is a captured copy of the last scaled draw, held in the bitmap's
// cache handle; it is keyed only by its size and is off unless enabled.
#pragma once

#include "imaging/quick_bitmap.h"
#include "platform/core/geometry.h"

namespace wyl {

class Dc;

namespace qbdraw {

void Draw(const CQuickBitmap& bmp, Dc& dc, int x, int y);
void DrawAt(const CQuickBitmap& bmp, Dc& dc, int x, int y);
// src has y counted from the top of the picture; nearest-pixel stretch.
void DrawRect(const CQuickBitmap& bmp, Dc& dc, const Rect& dst, const Rect& src);
void DrawToRect(const CQuickBitmap& bmp, Dc& dc, const Rect& dst);
// Fits, centres, writes the rectangle back and draws into it.
void DrawFitted(const CQuickBitmap& bmp, Dc& dc, Rect& r);
// src in the bottom-up coordinates of the bitmap; returns 1.
int StretchDraw(const CQuickBitmap& bmp, Dc& dc, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh);
void DrawScaled(CQuickBitmap& bmp, Dc& dc, int x, int y, int w, int h);
void DrawScaledTinted(CQuickBitmap& bmp, Dc& dc, int x, int y, int w, int h);
int DrawCached(const CQuickBitmap& bmp, Dc& dc, int x, int y);
bool IsCacheOfSize(CQuickBitmap& bmp, int w, int h);
bool HasCache(const CQuickBitmap& bmp);
void CaptureCache(CQuickBitmap& bmp, Dc& dc, int x, int y, int w, int h);
// As CaptureCache, after mixing the colour into the Dc's pixels of the
// rectangle: each channel (colour * (255 - weight) + pixel * weight) >> 8.
void CaptureCacheTinted(CQuickBitmap& bmp, Dc& dc, int x, int y, int w, int h, Colorref colour, int weight);
void ReleaseCache(CQuickBitmap& bmp);
void EnableCache(CQuickBitmap& bmp);
void DisableCache(CQuickBitmap& bmp);
void SetTint(CQuickBitmap& bmp, Colorref c);
// Reads w x h at (x, y) of a memory Dc into the bitmap; nothing for 0 sizes.
void CaptureFromDC(CQuickBitmap& bmp, const Dc& dc, int x, int y, int w, int h);

}  // namespace qbdraw
}  // namespace wyl
