// Roughening of the soft masks of a run: a mask's blurred edge is pushed
// about by turbulence, so that borders, vignettes and focus rings look torn
// by hand instead of drawn with a ruler. The warp is measured against the
// fitted input, so a mask at the full canvas moves twice as far as one at the
// working size and the look does not depend on the mask's resolution.
#include <vector>

#include "document/wyl_doc.h"
#include "imaging/turbulence_rgb.h"

namespace wyl {

void CPaintingRun::WarpMaskWithTurbulence(uint8_t* map, int32_t w, int32_t h, int32_t amount) {
  // A cube cross must keep its faces' edges where they are.
  if (m_doc.Panes().CubeCross() || !map || w <= 0 || h <= 0) return;
  const int32_t fitWidth = static_cast<int32_t>(m_doc.m_imgInput.m_nWidth);
  const double x = fitWidth > 0 ? static_cast<double>(w) / fitWidth : 1.0;
  CTurbulenceRGB turbulence;
  turbulence.m_fScale = static_cast<float>(80 * x);
  turbulence.m_fAmplitude = static_cast<float>(amount / 255.0 * 16 * x);
  const std::vector<uint8_t> copy(map, map + static_cast<size_t>(w) * h);
  turbulence.WarpGray(copy.data(), map, w, h);
}

}  // namespace wyl
