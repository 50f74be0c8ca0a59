// The local edges of the working input, which the detail strokes lie along,
// and the draw of the detail strokes' places: most where the painting still
// misses the picture, more still on its edges and in its faces.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "document/wyl_doc.h"
#include "painting/detail_field.h"
#include "platform/core/parallel.h"

namespace wyl {

namespace {

// A clear edge: the smoothed gradient's energy (grey levels per pixel,
// squared) and its coherence (0 = no one direction, 1 = a single one).
constexpr float kEdgeEnergy = 12.0f * 12.0f;
constexpr float kEdgeCoherence = 0.35f;
// The window of the local orientation, in working pixels.
constexpr float kEdgeSigma = 1.6f;
// The detail draw: cells of 4 x 4 pixels; an error up to kNeedFloor is
// paint texture and needs nothing, above it the need grows with the error,
// and up to nine times more on a clear edge (a lip line, a strut) than on
// an even field.
constexpr int32_t kNeedCell = 4;
constexpr int32_t kNeedFloor = 12;
// Within a face the need is up to this many times more again, so a
// portrait's eyes, mouth and glasses are drawn by more of the detail strokes
// and a large stroke laid across a cheek is painted over. Portraits painted
// so were hung above the same without it 22 times of 24; at 2 they were
// hung below these 19 times of 24, at 8 they stood even with them.
constexpr int64_t kFaceNeed = 5;
// The places a detail search tries lie within this many pixels of its site.
constexpr int32_t kSiteReach = 6;

// A draw below n (n > 0) from 64 bits of the generator.
uint64_t DrawBelow(SearchRandom& rng, uint64_t n) {
  const uint64_t hi = rng(), lo = rng();
  return ((hi << 32) | lo) % n;
}

}  // namespace

void CStrokeCanvas::ClearEdgeTangents() {
  m_edgeTangent.clear();
  m_edgeTangent.shrink_to_fit();
  m_edgeWeight.clear();
  m_edgeWeight.shrink_to_fit();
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
  m_edgeWeight.assign(n, 0);
  for (size_t i = 0; i < n; ++i) {
    const float a = xx[i], b = xy[i], c = yy[i];
    const float energy = a + c;
    m_edgeWeight[i] = static_cast<uint8_t>(std::min(255.0f, std::sqrt(energy) * 4.0f));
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

void CStrokeCanvas::ClearDetailNeed() {
  m_needCumulative.clear();
  m_needCumulative.shrink_to_fit();
  m_nNeedTotal = 0;
  m_nNeedCellsX = m_nNeedCellsY = m_nNeedW = m_nNeedH = 0;
}

void CStrokeCanvas::SetDetailFaces(std::vector<float> faces) { m_detailFaces = std::move(faces); }

void CStrokeCanvas::BuildDetailNeed(const int32_t* D) {
  const int32_t W = m_nWorkWidth, H = m_nWorkHeight;
  m_nNeedTotal = 0;
  if (!D || W <= 0 || H <= 0) return ClearDetailNeed();
  const int32_t cx = (W + kNeedCell - 1) / kNeedCell, cy = (H + kNeedCell - 1) / kNeedCell;
  const size_t cells = static_cast<size_t>(cx) * cy;
  m_needCumulative.assign(cells, 0);
  const bool edges = m_edgeWeight.size() == static_cast<size_t>(W) * H && m_nEdgeW == W && m_nEdgeH == H;
  const float* faces = m_detailFaces.size() == static_cast<size_t>(W) * H ? m_detailFaces.data() : nullptr;
  // Each row of cells sums its own pixel rows, so the rows of cells run in
  // parallel (integer sums: the same whatever the order).
  parallel_for(0, cy, [&](int64_t band) {
    uint64_t* row = m_needCumulative.data() + static_cast<size_t>(band) * cx;
    const int32_t y1 = std::min<int32_t>(H, static_cast<int32_t>(band + 1) * kNeedCell);
    for (int32_t y = static_cast<int32_t>(band) * kNeedCell; y < y1; ++y) {
      const int32_t* d = D + static_cast<size_t>(y) * W;
      const uint8_t* e = edges ? m_edgeWeight.data() + static_cast<size_t>(y) * W : nullptr;
      const float* f = faces ? faces + static_cast<size_t>(y) * W : nullptr;
      for (int32_t x = 0; x < W; ++x) {
        const int64_t over = std::max(0, d[x] - kNeedFloor);
        if (over == 0) continue;
        int64_t weight = e ? 64 + std::min<int32_t>(e[x], 128) * 4 : 64;
        if (f && f[x] > 0.0f) weight += static_cast<int64_t>(weight * kFaceNeed * std::min(1.0f, f[x]));
        row[x / kNeedCell] += static_cast<uint64_t>(over * weight);
      }
    }
  });
  uint64_t total = 0;
  for (uint64_t& c : m_needCumulative) c = total += c;
  m_nNeedTotal = total;
  m_nNeedCellsX = cx;
  m_nNeedCellsY = cy;
  m_nNeedW = W;
  m_nNeedH = H;
}

bool CStrokeCanvas::DrawDetailPosition(SearchRandom& rng, int32_t& x, int32_t& y) const {
  if (m_nNeedTotal == 0 || m_needCumulative.empty()) return false;
  // The cell whose share of the total need holds the draw, then a pixel of
  // it (cells at the right and bottom ends may be cut short).
  const uint64_t t = DrawBelow(rng, m_nNeedTotal);
  const size_t cell = static_cast<size_t>(
      std::upper_bound(m_needCumulative.begin(), m_needCumulative.end(), t) - m_needCumulative.begin());
  const int32_t c = static_cast<int32_t>(std::min(cell, m_needCumulative.size() - 1));
  const int32_t x0 = (c % m_nNeedCellsX) * kNeedCell, y0 = (c / m_nNeedCellsX) * kNeedCell;
  const uint32_t r = rng();
  const int32_t w = std::min(kNeedCell, m_nNeedW - x0), h = std::min(kNeedCell, m_nNeedH - y0);
  x = x0 + static_cast<int32_t>((r & 0xFFFF) * static_cast<uint32_t>(w) >> 16);
  y = y0 + static_cast<int32_t>((r >> 16) * static_cast<uint32_t>(h) >> 16);
  return true;
}

bool CStrokeCanvas::DrawNearDetailSite(SearchRandom& rng, int32_t sx, int32_t sy, int32_t& x, int32_t& y) const {
  if (m_nNeedW <= 0 || m_nNeedH <= 0) return false;
  const uint32_t r = rng();
  constexpr uint32_t span = 2 * kSiteReach + 1;
  x = std::clamp(sx + static_cast<int32_t>((r & 0xFFFF) * span >> 16) - kSiteReach, 0, m_nNeedW - 1);
  y = std::clamp(sy + static_cast<int32_t>((r >> 16) * span >> 16) - kSiteReach, 0, m_nNeedH - 1);
  return true;
}

}  // namespace wyl
