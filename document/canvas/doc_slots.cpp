// The image-slot table of the stroke engine: allocation, the 2x2 reduction of
// the double-size paint layer into its display copy, and the zoom loupe.
#include <algorithm>
#include <cstring>
#include <new>

#include "document/wyl_doc.h"
#include "platform/core/parallel.h"
#include "platform/core/safe_assert.h"

namespace wyl {

namespace {
// Slots larger than this many pixels are refused (a 2x paint layer of a
// 32000 x 32000 working size still fits).
constexpr int64_t kMaxSlotPixels = int64_t(1) << 32;
}  // namespace

bool CStrokeCanvas::AllocImageSlot(int n, int32_t width, int32_t height) {
  FinishLayerStamps();
  if (!IsValidSlot(n) || width <= 0 || height <= 0) return false;
  const int64_t count = static_cast<int64_t>(width) * height;
  if (count > kMaxSlotPixels) return false;
  ImageSlot& s = m_imageSlots[n];
  s.data.reset();
  s.width = width;
  s.height = height;
  s.data.reset(new uint32_t[static_cast<size_t>(count)]);
  return true;
}

void CStrokeCanvas::FreeImageSlot(int n) {
  FinishLayerStamps();
  if (IsValidSlot(n)) m_imageSlots[n].data.reset();
}

bool CStrokeCanvas::IsImageSlotEmpty(int n) const { return !IsValidSlot(n) || !m_imageSlots[n].data; }

void CStrokeCanvas::ClearImageSlot(int n) {
  FinishLayerStamps();
  if (IsImageSlotEmpty(n)) return;
  const ImageSlot& s = m_imageSlots[n];
  std::memset(s.pixels(), 0, static_cast<size_t>(s.width) * s.height * 4);
}

void CStrokeCanvas::FreeAllImageSlots() {
  for (ImageSlot& s : m_imageSlots) s.data.reset();
  m_nScratchCapacity = 0;
}

void CStrokeCanvas::ResetCoverageMap() {
  const size_t n = static_cast<size_t>(std::max(0, m_nWorkWidth)) * std::max(0, m_nWorkHeight);
  m_coverageMap.assign(n, 0);
}

bool CStrokeCanvas::PrepareStrokeSlots(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0 || width > (1 << 20) || height > (1 << 20)) return false;
  if (!AllocImageSlot(1100, width, height)) return false;
  ClearImageSlot(1100);
  if (!AllocImageSlot(1110, width * 2, height * 2)) return false;
  ClearImageSlot(1110);
  if (!AllocImageSlot(1000, width, height)) return false;
  ClearImageSlot(1000);
  if (!AllocImageSlot(0, width, height)) return false;
  ClearImageSlot(0);
  m_nWorkWidth = width;
  m_nWorkHeight = height;
  ResetCoverageMap();
  return true;
}

void CStrokeCanvas::DownsampleImageSlot(int dst, int src) {
  FinishLayerStamps();
  if (IsImageSlotEmpty(dst) || IsImageSlotEmpty(src)) return;
  const ImageSlot& d = m_imageSlots[dst];
  const ImageSlot& s = m_imageSlots[src];
  const int step = static_cast<int>(static_cast<double>(s.width) / d.width + 0.5);
  if (step < 2) {
    if (s.width == d.width && s.height == d.height && dst != src)
      std::memcpy(d.pixels(), s.pixels(), static_cast<size_t>(s.width) * s.height * 4);
    return;
  }
  const int64_t limit = static_cast<int64_t>(d.width) * d.height - 1;
  const uint32_t* sp = s.pixels();
  uint32_t* dp = d.pixels();
  // Each block row knows how many pixels the rows before it wrote, so the
  // rows run side by side. A row stops at its first pixel past the count or
  // the destination's end; every later row then stops at its first pixel.
  // A source a little wider than its steps gives rows longer than the
  // destination's, whose ends the next row overwrites: those go in order.
  const int64_t perRow = (s.width + step - 1) / step;
  const int64_t rows = (s.height + step - 1) / step;
  const auto blockRow = [&](int64_t row) {
    const int32_t y = static_cast<int32_t>(row) * step;
    // The block's right and lower neighbours repeat the edge pixel where the
    // source has none, so nothing outside the source is read.
    const uint32_t* r0 = sp + static_cast<size_t>(y) * s.width;
    const uint32_t* r1 = sp + static_cast<size_t>(std::min(y + 1, s.height - 1)) * s.width;
    int64_t pos = row * d.width;
    int64_t written = row * perRow;
    for (int32_t x = 0; x < s.width; x += step, ++pos) {
      // The count rule, and never past the end of the destination.
      if (written > limit || pos > limit) return;
      const int32_t x1 = std::min(x + 1, s.width - 1);
      const uint32_t a = r0[x], b = r0[x1], c = r1[x], e = r1[x1];
      // Two channels per word: blue and red in one, green in the other.
      const uint32_t br = ((a & 0x00FF00FF) + (b & 0x00FF00FF) + (c & 0x00FF00FF) + (e & 0x00FF00FF)) >> 2;
      const uint32_t g = ((a & 0x0000FF00) + (b & 0x0000FF00) + (c & 0x0000FF00) + (e & 0x0000FF00)) >> 2;
      dp[pos] = (br & 0x00FF00FF) | (g & 0x0000FF00);
      ++written;
    }
  };
  if (perRow <= d.width) {
    parallel_for(0, rows, blockRow);
  } else {
    for (int64_t row = 0; row < rows; ++row) blockRow(row);
  }
}

void CStrokeCanvas::UpdateZoomLoupe(int shown, int source, bool enabled) {
  if (!m_doc.App().m_bPaused.load() || m_doc.PaintRun().TemplateChanging() || IsImageSlotEmpty(shown) ||
      IsImageSlotEmpty(source) || !enabled)
    return;
  // The loupe shows the paint layer: its stamps laid behind land first.
  FinishLayerStamps();
  m_zoomLoupe.Create(200, 200);
  uint8_t* bits = reinterpret_cast<uint8_t*>(m_zoomLoupe.GetData());
  WYL_SAFE_ASSERT_RECOVER(bits) return;
  const ImageSlot& s = m_imageSlots[source];
  const int32_t x0 = static_cast<int32_t>(s.width * m_dLoupeX - 100);
  const int32_t y0 = static_cast<int32_t>(s.height * m_dLoupeY - 100);
  const CISImageEx* tex = m_doc.PaintRun().CanvasTexture();
  const uint8_t* texBits = tex ? tex->GetPixels() : nullptr;
  const int32_t tw = tex ? static_cast<int32_t>(tex->m_nWidth) : 0, th = tex ? static_cast<int32_t>(tex->m_nHeight) : 0;
  const bool textured = texBits && tw > 0 && th > 0 && tex->m_nBits == 24;
  for (int32_t j = 0; j < 200; ++j) {
    uint8_t* row = bits + static_cast<size_t>(199 - j) * 200 * 4;
    for (int32_t i = 0; i < 200; ++i) {
      const int32_t sx = x0 + i, sy = y0 + j;
      int v[3];  // blue, green, red
      if (sx >= 0 && sy >= 0 && sx < s.width && sy < s.height) {
        const uint32_t p = s.pixels()[static_cast<size_t>(sy) * s.width + sx];
        v[0] = p & 0xFF;
        v[1] = (p >> 8) & 0xFF;
        v[2] = (p >> 16) & 0xFF;
      } else {
        v[0] = 64;
        v[1] = 65;
        v[2] = 66;
      }
      if (textured) {
        const int32_t tx = sx % tw, ty = sy % th;
        if (tx >= 0 && ty >= 0) {
          const int T = texBits[(static_cast<size_t>(ty) * tw + tx) * 3];
          int t = static_cast<int>(static_cast<int64_t>(m_doc.PaintRun().CanvasLevel() - T) * m_doc.PaintRun().CanvasStrength() / 100);
          if (m_doc.PaintRun().CanvasBrightness()) t = static_cast<int>(std::min(v[2], v[0]) / 255.0 * t);
          for (int& c : v) c = std::clamp(c - t, 0, 255);
        }
      }
      row[i * 4 + 0] = static_cast<uint8_t>(v[0]);
      row[i * 4 + 1] = static_cast<uint8_t>(v[1]);
      row[i * 4 + 2] = static_cast<uint8_t>(v[2]);
    }
  }
}

}  // namespace wyl
