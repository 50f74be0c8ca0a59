// Sharpening of a finished picture by its finest Laplacian level, and the
// document's form of the built-in pencil outline (the application's working
// resolution and the run's stop request filled in).
#include <algorithm>
#include <cmath>

#include "document/wyl_doc.h"
#include "imaging/laplace_pyramid.h"
#include "painting/pencil_outline.h"

namespace wyl {

namespace {
constexpr int kBoostLevels = 10;
}

void CStrokeCanvas::BoostHighFrequencies(int amount, uint8_t* rgb, int32_t width, int32_t height) {
  if (amount == 0 || !rgb || width < 10 || height < 10) return;
  const double gain = 1.0 + std::clamp(amount, 0, 100) / 80.0;
  // One bounded pass that the finish of a run also applies after a stop
  // (the output keeps what was painted), so it does not poll the stop.
  CLaplacePyramid pyramid;
  pyramid.Build(rgb, width, height, kBoostLevels, 0);
  int16_t* level0 = pyramid.GetLevelData(0);
  const auto [w0, h0] = pyramid.GetLevelSize(0);
  if (!level0 || w0 != width || h0 != height) return;
  const size_t n = static_cast<size_t>(w0) * h0 * 3;
  for (size_t i = 0; i < n; ++i) level0[i] = static_cast<int16_t>(std::trunc(level0[i] * gain));
  pyramid.Collapse();
  pyramid.GetImage(rgb, width, height);
}

void CStrokeCanvas::ApplyBuiltinOutline(CISImageEx& image, int strength) {
  const auto stop = [this] { return m_doc.HostStopRequested(); };
  wyl::ApplyBuiltinOutline(image, strength, std::max(0, m_doc.App().m_nResolution), stop);
}

void CStrokeCanvas::ApplyBuiltinOutlinePacked(uint32_t* pixels, int32_t width, int32_t height, int strength) {
  const auto stop = [this] { return m_doc.HostStopRequested(); };
  wyl::ApplyBuiltinOutlinePacked(pixels, width, height, strength, stop);
}

}  // namespace wyl
