// The local edges of the working input, which the detail strokes lie along.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "document/wyl_doc.h"
#include "painting/detail_field.h"

namespace wyl {

namespace {

// A clear edge: the smoothed gradient's energy (grey levels per pixel,
// squared) and its coherence (0 = no one direction, 1 = a single one).
constexpr float kEdgeEnergy = 12.0f * 12.0f;
constexpr float kEdgeCoherence = 0.35f;
// The window of the local orientation, in working pixels.
constexpr float kEdgeSigma = 1.6f;

}  // namespace

void CStrokeCanvas::ClearEdgeTangents() {
  m_edgeTangent.clear();
  m_edgeTangent.shrink_to_fit();
  m_nEdgeW = m_nEdgeH = 0;
}

void CStrokeCanvas::BuildEdgeTangents() {
  ClearEdgeTangents();
  const ImageSlot* in = GetImageSlot(1100);
  if (!in || !in->pixels() || in->width < 3 || in->height < 3) return;
  const int32_t W = in->width, H = in->height;
  const size_t n = static_cast<size_t>(W) * H;
  std::vector<float> grey(n);
  for (size_t i = 0; i < n; ++i) {
    const uint32_t q = in->pixels()[i];
    grey[i] = (((q >> 16) & 255) * 0.299f + ((q >> 8) & 255) * 0.587f + (q & 255) * 0.114f);
  }
  // The structure tensor: products of the central differences, smoothed.
  std::vector<float> xx(n, 0.f), xy(n, 0.f), yy(n, 0.f);
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x) {
      const int32_t l = std::max(0, x - 1), r = std::min(W - 1, x + 1);
      const int32_t u = std::max(0, y - 1), d = std::min(H - 1, y + 1);
      const float gx = (grey[static_cast<size_t>(y) * W + r] - grey[static_cast<size_t>(y) * W + l]) * 0.5f;
      const float gy = (grey[static_cast<size_t>(d) * W + x] - grey[static_cast<size_t>(u) * W + x]) * 0.5f;
      const size_t i = static_cast<size_t>(y) * W + x;
      xx[i] = gx * gx;
      xy[i] = gx * gy;
      yy[i] = gy * gy;
    }
  GaussianBlurPlane(xx.data(), W, H, kEdgeSigma);
  GaussianBlurPlane(xy.data(), W, H, kEdgeSigma);
  GaussianBlurPlane(yy.data(), W, H, kEdgeSigma);
  m_edgeTangent.assign(n, std::numeric_limits<float>::quiet_NaN());
  for (size_t i = 0; i < n; ++i) {
    const float a = xx[i], b = xy[i], c = yy[i];
    const float energy = a + c;
    if (energy < kEdgeEnergy) continue;
    const float spread = std::sqrt((a - c) * (a - c) + 4 * b * b);
    if (spread < kEdgeCoherence * energy) continue;
    // The gradient's orientation in image rows (y down), turned a quarter
    // to run along the edge, then read counter-clockwise as the stamps
    // turn their tips.
    const float along = 0.5f * std::atan2(2 * b, a - c) + 1.5707964f;
    m_edgeTangent[i] = -along;
  }
  m_nEdgeW = W;
  m_nEdgeH = H;
}

bool CStrokeCanvas::EdgeTangentAt(int32_t x, int32_t y, float& angle) const {
  if (m_edgeTangent.empty() || x < 0 || y < 0 || x >= m_nEdgeW || y >= m_nEdgeH) return false;
  const float a = m_edgeTangent[static_cast<size_t>(y) * m_nEdgeW + x];
  if (std::isnan(a)) return false;
  angle = a;
  return true;
}

}  // namespace wyl
