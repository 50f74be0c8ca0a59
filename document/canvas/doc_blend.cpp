// The flat-area blend: where the input is calm but the canvas busy, soft
// strokes along the smoothed sweep angles pull the paint toward the average
// colour of each stroke, on the working canvas and on the paint layer.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "document/wyl_doc.h"
#include "imaging/gaussian_rec_blur.h"
#include "painting/blend_strokes.h"
#include "platform/core/crt_rand.h"
#include "platform/core/parallel.h"

namespace wyl {

namespace {
void Luminance(const uint32_t* px, size_t n, std::vector<uint8_t>& out) {
  out.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const uint32_t q = px[i];
    out[i] = static_cast<uint8_t>((151 * ((q >> 8) & 0xFF) + 77 * ((q >> 16) & 0xFF) + 28 * (q & 0xFF)) >> 8);
  }
}
// Strokes are painted in chunks so that a stop request takes effect soon;
// the strokes still run in list order.
constexpr size_t kStopCheckChunk = 4096;
}  // namespace

void CStrokeCanvas::BlendFlatAreas(int32_t* errorMap) {
  const CBrushEngineParams& be = m_doc.m_brushEngine;
  if (!errorMap || !be.m_bBlendFlatAreas) return;
  const int32_t edge = std::max(1, be.m_nBlendEdgeProtect);
  const int32_t length = std::max(4, be.m_nBlendLength);
  const float strength = be.m_nBlendStrength / 100.0f;
  if (!(strength > 0)) return;
  const int32_t width = std::max(2, length / 9);
  const float cover = std::max(0.05f, be.m_nBlendCover / 100.0f);
  const float paint = std::min(1.0f, strength);
  const int32_t W = m_nWorkWidth, H = m_nWorkHeight;
  if (W < 8 || H < 8 || IsImageSlotEmpty(0) || IsImageSlotEmpty(1100) || IsImageSlotEmpty(1110)) return;
  const ImageSlot& canvas = m_imageSlots[0];
  const ImageSlot& ref = m_imageSlots[1100];
  if (canvas.width != W || canvas.height != H || ref.width != W || ref.height != H) return;
  const auto stop = [&] { return m_doc.HostStopRequested(); };
  m_doc.Host().StatusLine1("Blending");
  m_doc.Host().StatusLine2("Brush");
  m_doc.Host().ShowPassBrush(0, "Blending Brush");
  const size_t n = static_cast<size_t>(W) * H;
  std::vector<uint8_t> lin, lcv;
  Luminance(ref.pixels(), n, lin);
  Luminance(canvas.pixels(), n, lcv);
  CGaussianRecBlur blur;
  blur.StackBlurGray8(lin.data(), W, H, 2, 2);
  blur.StackBlurGray8(lcv.data(), W, H, 2, 2);
  std::vector<uint8_t> flat(n, 0);
  const auto L = [W](const std::vector<uint8_t>& b, int32_t x, int32_t y) {
    return static_cast<int>(b[static_cast<size_t>(y) * W + x]);
  };
  for (int32_t y = 7; y <= H - 8; ++y)
    for (int32_t x = 7; x <= W - 8; ++x) {
      const int gi = std::abs(L(lin, x, y + 7) - L(lin, x, y - 7)) + std::abs(L(lin, x + 7, y) - L(lin, x - 7, y));
      const float f = 1.0f - static_cast<float>(gi) / edge;
      if (f > 0) {
        const float gc =
            (std::abs(L(lcv, x, y + 7) - L(lcv, x, y - 7)) + std::abs(L(lcv, x + 7, y) - L(lcv, x - 7, y))) / 10.0f;
        flat[static_cast<size_t>(y) * W + x] =
            static_cast<uint8_t>(static_cast<int>(std::min(1.0f, gc) * std::min(1.0f, f) * 255));
      }
    }
  blur.StackBlurGray8(flat.data(), W, H, 7, 7);
  m_doc.m_knobPanel.SetMonitorImage("MONITORFLATBLEND", flat.data(), W, H, 1, 0);
  m_flatBlendMap = flat;
  m_nFlatBlendW = W;
  m_nFlatBlendH = H;
  if (m_sweepField.HasAngleMap() && !m_sweepField.HasSmoothedMaps()) m_sweepField.Smooth(20, 3);
  const bool useField = m_sweepField.HasSmoothedMaps();
  int64_t N = 0;
  for (uint8_t v : flat) N += v != 0;
  if (N < 64) return;
  int64_t K = static_cast<int64_t>(static_cast<float>(N) * cover / static_cast<float>(width * length));
  if (K < 1) return;
  K = std::min<int64_t>(K, 400000);
  std::vector<BlendStroke> strokes;
  strokes.reserve(static_cast<size_t>(K));
  for (int64_t t = 0; t < 20 * K && static_cast<int64_t>(strokes.size()) < K; ++t) {
    if ((t & 4095) == 0 && stop()) return;
    const int32_t x = static_cast<int32_t>(crt_rand() / 32767.0 * (W - 1));
    const int32_t y = static_cast<int32_t>(crt_rand() / 32767.0 * (H - 1));
    if (flat[static_cast<size_t>(y) * W + x] == 0) continue;
    double a = 0;
    if (!(useField && m_sweepField.GetSmoothedAngleAt(x, y, W, H, a))) a = crt_rand() / 32767.0 * 6.28318530718;
    strokes.push_back({static_cast<float>(x), static_cast<float>(y), static_cast<float>(std::cos(a)),
                       static_cast<float>(-std::sin(a))});
  }
  const ImageSlot& layer = m_imageSlots[1110];
  const bool big = layer.width >= W && layer.height >= H;
  const float layerScale = static_cast<float>(layer.width) / W;
  // The working canvas and the paint layer take the strokes side by side,
  // each in list order.
  std::atomic<bool> stopped{false};
  parallel_for(0, big ? 2 : 1, [&](int64_t target) {
    for (size_t s0 = 0; s0 < strokes.size() && !stopped.load(); s0 += kStopCheckChunk) {
      if (stop()) {
        stopped.store(true);
        return;
      }
      const size_t cnt = std::min(kStopCheckChunk, strokes.size() - s0);
      const ImageSlot& into = target == 0 ? canvas : layer;
      PaintBlendStrokes(strokes.data() + s0, cnt, into.pixels(), into.width, into.height, flat.data(), W, H,
                        target == 0 ? 1.0f : layerScale, length, width, paint);
    }
  });
  if (stopped.load()) return;
  ComputeDifferenceMap(errorMap);
  DownsampleImageSlot(1000, 1110);
  m_doc.Host().ShowImageSlot(1000, true);
}

}  // namespace wyl
