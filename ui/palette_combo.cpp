#include "ui/palette_combo.h"

#include <algorithm>

#include "platform/gui/dc.h"

namespace wyl::ui {

Bitmap PictureToBitmap(const CISImageEx& img) {
  const int w = int(img.m_nWidth), h = int(img.m_nHeight), bpp = int(img.m_nBits) / 8;
  if (w <= 0 || h <= 0 || bpp < 3 || !img.GetPixels()) return Bitmap();
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y) {
    const uint8_t* s = img.GetPixels() + size_t(y) * img.GetRowBytes();
    uint8_t* d = b.Row(y);
    for (int x = 0; x < w; ++x, s += bpp, d += 4) d[0] = s[2], d[1] = s[1], d[2] = s[0], d[3] = 255;
  }
  return b;
}

CPaletteCombo::CPaletteCombo() { m_nItemHeight = 20; }
CPaletteCombo::~CPaletteCombo() { RemoveAllImages(); }

void CPaletteCombo::AddImage(CISImageEx* picture) { m_images.emplace_back(picture); }
void CPaletteCombo::RemoveAllImages() { m_images.clear(); }

void CPaletteCombo::DrawItem(Dc& dc, const DrawItemInfo& item) {
  Font f;
  f.face = "Tahoma";
  f.height = -11;
  const Font old = dc.SelectFont(f);
  dc.SetBkMode(BkMode::Transparent);
  if (item.index >= 0) {
    Colorref fill = RGB(60, 60, 60), text = RGB(212, 212, 212);
    if (item.disabled) fill = RGB(45, 45, 48), text = RGB(133, 133, 133);
    else if (item.selected) fill = RGB(14, 99, 156), text = RGB(255, 255, 255);
    dc.FillSolidRect(item.rect, fill);
    dc.SetTextColor(text);
    dc.DrawText(GetLBText(item.index), Rect(item.rect.left + 4, item.rect.top, item.rect.right, item.rect.bottom),
                dt::kSingleLine | dt::kVCenter);
    const CISImageEx* pic = item.index < int(m_images.size()) ? m_images[size_t(item.index)].get() : nullptr;
    if (pic && pic->m_nWidth > 0 && pic->m_nHeight > 0) {
      const Bitmap b = PictureToBitmap(*pic);
      Rect r = item.rect;
      r.DeflateRect(1, 1);
      const int x = std::max(90, r.right - b.Width());
      dc.Save();
      dc.IntersectClipRect(r);
      dc.DrawBitmap(b, Point(x, r.top));
      dc.Restore();
    }
  }
  dc.SelectFont(old);
}

}  // namespace wyl::ui
