// The spot heal of the Inpaint pane: the pixels that tool 6 marked in the
// mask (0 where marked) are healed from a ring around them by the patch heal
// engine, on a copy, so that a cancelled or failed heal leaves the working
// image as it was and marks nothing changed.
#include <cstring>
#include <vector>

#include "document/wyl_doc.h"
#include "imaging/heal_synth.h"

namespace wyl {

int CPanePreviews::HealInpaintMask(int32_t radius, const std::function<bool(int percent)>& progress) {
  if (!m_imgInputWork.HasImage() || m_imgInputWork.m_nBits != 24 || !m_bmpInpaintMask.IsValid())
    return kHealNothingMarked;
  const int w = static_cast<int>(m_imgInputWork.m_nWidth), h = static_cast<int>(m_imgInputWork.m_nHeight);
  if (m_bmpInpaintMask.GetWidth() != w || m_bmpInpaintMask.GetHeight() != h) return kHealNothingMarked;
  // The heal mask: 255 where the document's mask is 0.
  const size_t n = static_cast<size_t>(w) * h;
  std::vector<uint8_t> heal(n);
  bool any = false;
  const uint8_t* mask = m_bmpInpaintMask.GetData();
  for (size_t i = 0; i < n; ++i) {
    heal[i] = mask[i] == 0 ? 255 : 0;
    any = any || heal[i];
  }
  if (!any) return kHealNothingMarked;
  // The backup holds the last committed state (the working image may show
  // the mask's tint).
  const bool backup = m_imgInputSource.HasImage() && m_imgInputSource.m_nWidth == m_imgInputWork.m_nWidth &&
                      m_imgInputSource.m_nHeight == m_imgInputWork.m_nHeight;
  if (backup) m_imgInputWork.Copy(m_imgInputSource);
  m_doc.Host().WaitCursor();
  const size_t rowBytes = static_cast<size_t>(w) * 3, stride = m_imgInputWork.GetRowBytes();
  std::vector<uint8_t> rgb(n * 3);
  for (int y = 0; y < h; ++y) std::memcpy(&rgb[y * rowBytes], m_imgInputWork.GetPixels() + y * stride, rowBytes);
  int cancel = 0;
  const int result = HealArea(
      HealSynthParams(), rgb.data(), heal.data(), w, h, radius,
      [&](int percent, void*) {
        if (progress && progress(percent)) cancel = 1;
      },
      &cancel);
  m_bmpInpaintMask.Fill(255);
  m_bInpaintMaskUsed = 0;
  if (result == 0 && !cancel) {
    for (int y = 0; y < h; ++y) std::memcpy(m_imgInputWork.GetPixels() + y * stride, &rgb[y * rowBytes], rowBytes);
    m_bInputEdited = 1;
    m_imgInputSource.Copy(m_imgInputWork);
  }
  EnterInpaintMode(true);
  if (cancel) return kHealCancelled;
  return result;
}

}  // namespace wyl
