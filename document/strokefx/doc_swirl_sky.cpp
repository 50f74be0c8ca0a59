// The swirl and sky step: working-size luminance, flat-area and sky masks of
// the prepared input, the swirl field over them, and their monitors.
#include <algorithm>

#include "document/wyl_doc.h"
#include "painting/sky_mask.h"

namespace wyl {

bool CStrokeEffects::IsSwirlNeeded() const {
  return m_advancedSwitches.m_bSky != 0 ||
         (m_doc.m_brushEngine.m_bTensorUse != 0 && m_doc.m_brushEngine.m_nTensorThreshType == 2);
}

void CStrokeEffects::ResetSwirlAndSkyMaps() {
  m_swirlLumMap.clear();
  m_swirlFlatMask.clear();
  m_skyMask.clear();
  m_nSwirlMapW = m_nSwirlMapH = 0;
  m_bSwirlMapsValid = 0;
}

void CStrokeEffects::BuildSwirlAndSkyMaps(const CISImageEx* image, int32_t border) {
  ResetSwirlAndSkyMaps();
  if (!IsSwirlNeeded() || !image || !image->HasImage() || image->m_nBits != 24) return;
  const int W = static_cast<int>(image->m_nWidth), H = static_cast<int>(image->m_nHeight);
  if (W < 32 || H < 32) return;
  m_doc.m_brushEngine.NewSeed();  // a new live seed unless a fixed one is set

  const int S = std::clamp(m_doc.m_brushEngine.m_nSwirlMapSize, 64, 2048);
  int mw, mh;
  if (W >= H) {
    mw = S;
    mh = std::max(8, S * H / W);
  } else {
    mh = S;
    mw = std::max(8, S * W / H);
  }
  const uint8_t* px = image->GetPixels();
  DownscaleRgbForSky(px, W, H, 3, 0, mw, mh, m_swirlLumMap);
  const int blur = m_doc.m_brushEngine.m_nSwirlFlatBlur;
  DetectSkyMask(m_swirlLumMap.data(), mw, mh, m_doc.m_brushEngine.m_nSwirlFlatThresh, blur,
                m_swirlFlatMask);
  int b = 0;
  if (border > 0) {
    b = std::max(1, mw * border / W);
    const int band = b + 2 * blur + 3;
    for (int y = 0; y < mh; ++y)
      for (int x = 0; x < mw; ++x)
        if (x < band || y < band || x >= mw - band || y >= mh - band)
          m_swirlFlatMask[static_cast<size_t>(y) * mw + x] = 255;
  }
  const size_t cells = static_cast<size_t>(mw) * mh;
  switch (m_advancedSwitches.m_nSkyGate) {
    case 2:
      m_skyMask.assign(cells, 255);
      break;
    case 1:
      m_skyMask = m_swirlFlatMask;
      break;
    default:
      if (RefineSkyMask(px, W, H, 3, 0, m_swirlFlatMask.data(), mw, mh,
                        m_advancedSwitches.m_nSkyTol, m_advancedSwitches.m_nSkyFeather, m_skyMask,
                        1, 1, 46, 10) < 3)
        m_skyMask = m_swirlFlatMask;
      break;
  }
  if (b > 0 && !m_skyMask.empty())
    for (int y = 0; y < mh; ++y)
      for (int x = 0; x < mw; ++x)
        if (x < b || y < b || x >= mw - b || y >= mh - b) m_skyMask[static_cast<size_t>(y) * mw + x] = 0;

  CSwirlParams knobs;
  m_doc.m_brushEngine.GetSwirlParams(knobs, m_doc.m_brushEngine.m_nThreshAngleDegrees);
  const SwirlParams sp = SwirlParamsFromKnobs(knobs);
  m_swirlField.Build(mw, mh, sp, m_swirlFlatMask.data(), m_swirlLumMap.data(),
                     m_skyMask.empty() ? nullptr : m_skyMask.data());
  m_nSwirlMapW = mw;
  m_nSwirlMapH = mh;
  m_bSwirlMapsValid = 1;

  if (const uint8_t* angles = m_swirlField.GetAngleMap())
    m_doc.m_knobPanel.SetMonitorImage("MONITORSWIRL", angles, mw, mh, 1, 0);
  if (!m_skyMask.empty()) m_doc.m_knobPanel.SetMonitorImage("MONITORSKY", m_skyMask.data(), mw, mh, 1, 0);
}

}  // namespace wyl
