// The pre-blend step of the painting run.
#include "document/wyl_doc.h"
#include "painting/pre_blend.h"

namespace wyl {

void CStrokeEffects::RunPreBlend(CISImageEx* image) {
  if (!m_doc.m_brushEngine.m_bPreBlend || !image || !image->HasImage() || image->m_nBits != 24) return;
  CPreBlendParams p;
  p.strength = 50;
  p.length = 30;
  p.edge = 26;
  p.cover = 250;
  p.structure = 6;
  p.busyThreshold = 0;
  p.freeAngles = 0;
  m_doc.m_brushEngine.GetPreBlendParams(p);
  if (p.strength < 1) return;
  const int w = static_cast<int>(image->m_nWidth), h = static_cast<int>(image->m_nHeight);
  if (w < 16 || h < 16) return;
  m_doc.Host().StatusLine1("Pre-Blend");
  m_doc.Host().StatusLine2("Brush");
  const uint32_t seed = static_cast<uint32_t>(m_doc.m_brushEngine.m_nSwirlSeed != 0
                                                  ? m_doc.m_brushEngine.m_nSwirlSeed
                                                  : m_doc.m_brushEngine.m_nSwirlSeedLive);
  std::vector<uint8_t> mask;
  ApplyPreBlend(image->GetPixels(), w, h, 3, 0, p, seed, &mask, StrokeStop());
  if (!mask.empty()) m_doc.m_knobPanel.SetMonitorImage("MONITORPREBLEND", mask.data(), w, h, 1, 0);
}

}  // namespace wyl
