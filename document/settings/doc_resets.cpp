// Resets of the document's post-processing and pane state, and the
// post-colour step table.
#include <numeric>

#include "document/wyl_doc.h"

namespace wyl {

void CWYLDoc::BuildPostColorSteps() {
  struct Row { const char* label; double value, min, max, aux; int kind; };
  static const Row kRows[] = {
      {"Levels", 0, 0, 1.0, 0, 2},
      {"Shadow", 0, 0, 255.0, 0, 0},
      {"Midtones (Gamma)", 1.0, 0.1, 10.0, 0, 13},
      {"Highlights", 255.0, 0, 255.0, 0, 0},
      {"Colors", 0, 0, 1.0, 0, 2},
      {"Micro Hue Shift", 0, -50.0, 50.0, 0, 0},
      {"Pigment Brilliance", 0, 0, 150.0, 0, 0},
      {"Sharpen", 0, 0, 1.0, 0, 2},
      {"Amount", 0, 0, 2.0, 0, 0},
      {"Radius", 4.153, 0.1, 250.0, 19.733, 14},
  };
  m_postColorSteps.RemoveAll();
  int i = 0;
  for (const Row& r : kRows) m_postColorSteps.Add(i++, r.label, r.value, r.min, r.max, r.kind, r.aux, 0, 0);
}

void CWYLDoc::ResetColorAdjustments() {
  for (double& g : m_dLevelGamma) g = 1.0;
  for (int group = 0; group < 4; ++group)
    for (int c = 0; c < 3; ++c) m_nLevelPoints[group * 3 + c] = (group % 2 == 0) ? 0 : 255;
  m_nBrightness = m_nContrast = 0;
  m_nHue = m_nSaturation = m_nLightness = 0;
  m_bAdaptiveSaturation = 0;
  for (int i = 0; i < 3; ++i) m_nGradeHue[i] = m_nGradeAmount[i] = 0;
  std::iota(m_gradeCurve.begin(), m_gradeCurve.end(), uint8_t{0});
  m_bGradeCurve = 0;
}

void CWYLDoc::ResetAppliedEffects() {
  m_bAppliedMaterial = m_bAppliedCanvas = m_bAppliedLayers = m_bAppliedColor = 0;
  m_bAppliedFinal = m_bAppliedOutline = m_bAppliedOther = 0;
  Composer().SetSignatureApplied(0);
  Composer().SetRetouchApplied(0);
  m_bOutlineApplied = 0;
}

void CWYLDoc::ResetBrushBans() { m_bBrushBanned.fill(0); }
void CWYLDoc::ResetBrushSelection() { m_nBrushProbability.fill(0); }

void CWYLDoc::FreePreviewBuffers() {
  for (CISImageEx& img : m_paneBase) img.Free();
  for (CQuickBitmap& bmp : m_panePreview) bmp.Free();
  for (CISImageEx& img : m_paneWork) img.Free();
}

}  // namespace wyl
