#include "tools/paint_brush_preview.h"

#include <cstring>

namespace wyl {

void CPaintBrushPreviewTarget::PrepareTip(int boxWidth) {
  m_brush.PrepareTip(boxWidth);
  m_preview.Free();
  const CDIBSection2& src = m_brush.GetPreviewBitmap();
  const int w = src.GetWidth(), h = src.GetHeight();
  // The brush keeps its last preview when asked for none; the copy follows
  // it. Only a 32-bit preview is copied: both keep their rows bottom-up in
  // blue, green, red, alpha order, 4 bytes a pixel with no row padding.
  if (src.IsEmpty() || !src.GetBits() || src.GetBitCount() != 32 || w <= 0 || h <= 0) return;
  m_preview.Create(w, h);
  if (!m_preview.IsValid()) return;
  std::memcpy(m_preview.GetData(), src.GetBits(), size_t(w) * size_t(h) * 4);
}

}  // namespace wyl
