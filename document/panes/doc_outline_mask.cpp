// The outline mask brush of the Outline pane's preview: a soft round dab of
// radius 40 display pixels built up in the alpha bytes of the display bitmap
// (with a tint in its colour bytes), folded into the outline erase mask when
// the button is released.
#include <algorithm>
#include <cmath>
#include <vector>

#include "document/wyl_doc.h"

namespace wyl {

void CPanePreviews::ClearOutlineMaskOverlay() {
  if (!m_bmpOutlineMask.IsValid() || !m_bmpDisplay.IsValid()) return;
  uint8_t* px = m_bmpDisplay.GetData();
  const size_t n = static_cast<size_t>(m_bmpDisplay.GetWidth()) * m_bmpDisplay.GetHeight();
  for (size_t i = 0; i < n; ++i) px[4 * i + 3] = 0;
}

void CPanePreviews::PaintSoftMaskDab(double fx, double fy, bool restore) {
  if (!m_bmpOutlineMask.IsValid() || !m_bmpDisplay.IsValid()) return;
  const int w = m_bmpDisplay.GetWidth(), h = m_bmpDisplay.GetHeight();
  uint8_t* px = m_bmpDisplay.GetData();
  const int cx = static_cast<int>(w * fx), cy = static_cast<int>(h - h * fy - 1);
  for (int dy = -40; dy < 40; ++dy)
    for (int dx = -40; dx < 40; ++dx) {
      const int x = cx + dx, y = cy + dy;
      if (x < 0 || y < 0 || x >= w || y >= h) continue;
      uint8_t& a = px[(static_cast<size_t>(y) * w + x) * 4 + 3];
      const int add = 255 - std::min(255, static_cast<int>((dx * dx + dy * dy) / 1600.0 * 255));
      a = static_cast<uint8_t>(std::min(255, a + add));
    }
  for (int dy = -80; dy < 80; ++dy)
    for (int dx = -80; dx < 80; ++dx) {
      const int x = cx + dx, y = cy + dy;
      if (x < 0 || y < 0 || x >= w || y >= h) continue;
      uint8_t* p = px + (static_cast<size_t>(y) * w + x) * 4;
      const double a = p[3] / 255.0;
      if (a <= 0.1) continue;
      // Bytes are blue, green, red, alpha: a reddish tint erases, a bluish one
      // restores; both are mixed from the pixel's red.
      (restore ? p[0] : p[2]) = static_cast<uint8_t>((1 - a) * p[2] + a * 255);
    }
}

void CPanePreviews::CommitOutlineMaskStroke(bool restore) {
  if (!m_bmpOutlineMask.IsValid() || !m_bmpDisplay.IsValid()) return;
  if (!m_bmpOutlineErase.IsValid()) {
    m_bmpOutlineErase.Create(m_bmpOutlineMask.GetWidth(), m_bmpOutlineMask.GetHeight());
    m_bmpOutlineErase.Clear();
  }
  m_doc.Host().WaitCursor();
  const int w = m_bmpDisplay.GetWidth(), h = m_bmpDisplay.GetHeight();
  const int ew = m_bmpOutlineErase.GetWidth(), eh = m_bmpOutlineErase.GetHeight();
  const uint8_t* px = m_bmpDisplay.GetData();
  // The stroke, rows turned top-down, resampled bilinearly to the erase mask.
  std::vector<uint8_t> stroke(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) stroke[static_cast<size_t>(y) * w + x] = px[(static_cast<size_t>(h - 1 - y) * w + x) * 4 + 3];
  uint8_t* erase = m_bmpOutlineErase.GetData();
  const double sx = static_cast<double>(w) / ew, sy = static_cast<double>(h) / eh;
  for (int y = 0; y < eh; ++y) {
    const double fy = std::clamp((y + 0.5) * sy - 0.5, 0.0, h - 1.0);
    const int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, h - 1);
    for (int x = 0; x < ew; ++x) {
      const double fx = std::clamp((x + 0.5) * sx - 0.5, 0.0, w - 1.0);
      const int x0 = static_cast<int>(fx), x1 = std::min(x0 + 1, w - 1);
      const double ax = fx - x0, ay = fy - y0;
      const double top = stroke[static_cast<size_t>(y0) * w + x0] * (1 - ax) + stroke[static_cast<size_t>(y0) * w + x1] * ax;
      const double bot = stroke[static_cast<size_t>(y1) * w + x0] * (1 - ax) + stroke[static_cast<size_t>(y1) * w + x1] * ax;
      const int s = static_cast<int>(top * (1 - ay) + bot * ay + 0.5);
      uint8_t& e = erase[static_cast<size_t>(y) * ew + x];
      e = static_cast<uint8_t>(restore ? std::max(0, e - s) : std::min(255, e + s));
    }
  }
  m_bOutlineDirty = 0;
  UpdateOutlinePreview();
}

}  // namespace wyl
