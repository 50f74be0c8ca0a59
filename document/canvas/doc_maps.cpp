// The structure map (7-pixel luminance differences of the reference) and the
// document's sweep field built from the input photograph.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "document/wyl_doc.h"
#include "imaging/gaussian_rec_blur.h"

namespace wyl {

void CStrokeCanvas::BuildStructureMap() {
  const int32_t w = m_nWorkWidth, h = m_nWorkHeight;
  if (w <= 7 || h <= 7 || IsImageSlotEmpty(1100)) return;
  const ImageSlot& ref = m_imageSlots[1100];
  if (ref.width != w || ref.height != h) return;
  const size_t n = static_cast<size_t>(w) * h;
  m_structureMap.assign(n, 0);
  m_nStructureW = w;
  m_nStructureH = h;
  std::vector<uint8_t> L(n);
  const uint32_t* p = ref.pixels();
  for (size_t i = 0; i < n; ++i) {
    const uint32_t q = p[i];
    L[i] = static_cast<uint8_t>((151 * ((q >> 8) & 0xFF) + 77 * ((q >> 16) & 0xFF) + 28 * (q & 0xFF)) >> 8);
  }
  CGaussianRecBlur().StackBlurGray8(L.data(), w, h, 2, 2);
  for (int32_t y = 7; y <= h - 8; ++y)
    for (int32_t x = 7; x <= w - 8; ++x) {
      const auto at = [&](int32_t xx, int32_t yy) { return static_cast<int>(L[static_cast<size_t>(yy) * w + xx]); };
      const int v = std::abs(at(x, y + 7) - at(x, y - 7)) + std::abs(at(x + 7, y) - at(x - 7, y));
      m_structureMap[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(std::min(255, v));
    }
  m_doc.m_knobPanel.SetMonitorImage("MONITORSTRUCT", m_structureMap.data(), w, h, 1, 0);
}

bool CStrokeCanvas::BuildSweepField() {
  const CISImageEx* in = m_pStrokeInput;
  if (!in || !in->GetPixels() || in->m_nBits != 24 || in->m_nWidth == 0 || in->m_nHeight == 0) return false;
  const int32_t w = static_cast<int32_t>(in->m_nWidth), h = static_cast<int32_t>(in->m_nHeight);
  const size_t n = static_cast<size_t>(w) * h;
  std::vector<uint8_t> grey(n);
  const uint8_t* px = in->GetPixels();
  for (size_t i = 0; i < n; ++i) grey[i] = static_cast<uint8_t>((px[i * 3] + px[i * 3 + 1] + px[i * 3 + 2]) / 3);
  int32_t s = m_doc.m_brushEngine.m_nTensorMapSize;
  if (s < 64) s = 512;
  const int32_t longSide = std::min(std::max(w, h), 1600);
  if (longSide >= s) s = longSide;
  int v = m_doc.m_brushEngine.m_nSweepFieldSmooth;
  if (m_doc.m_knobPanel.IsActive()) m_doc.m_knobPanel.GetIntValue("m_nSweepFieldSmooth", v);
  if (m_bCustomSweep) v = m_nCustomSweepSmooth;
  const int32_t r = v <= 0 ? 0 : std::max(2, s * v / 3400);
  m_sweepField.ComputeStructureTensor(grey.data(), w, h, m_doc.m_brushEngine.m_nRegularization, s, r);
  return m_sweepField.HasAngleMap();
}

}  // namespace wyl
