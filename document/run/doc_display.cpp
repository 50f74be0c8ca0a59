// The display of a painting run: the view's bitmap refreshed from the display
// canvas or, in the 100 % view, from the full canvas with the canvas relief,
// and the two status lines of the main frame's info pane.
#include <algorithm>
#include <filesystem>

#include "document/wyl_doc.h"
#include "platform/core/parallel.h"

namespace wyl {

namespace {
inline uint8_t* DisplayRow(const CQuickBitmap& b, int memoryRow) {
  return b.GetData() + static_cast<size_t>(memoryRow) * b.Width() * 4;
}
}  // namespace

void CPaintingRun::SetStatusLine1(const std::string& text) {
  {
    std::lock_guard<std::mutex> lock(m_statusLock);
    m_sProcessStatus1 = text;
  }
  m_doc.Host().StatusLine1(text);
}

void CPaintingRun::SetStatusLine2(const std::string& text) {
  {
    std::lock_guard<std::mutex> lock(m_statusLock);
    m_sProcessStatus2 = text;
  }
  m_doc.Host().StatusLine2(text);
}

std::string CPaintingRun::GetStatusLine1() const {
  std::lock_guard<std::mutex> lock(m_statusLock);
  return m_sProcessStatus1;
}

std::string CPaintingRun::GetStatusLine2() const {
  std::lock_guard<std::mutex> lock(m_statusLock);
  return m_sProcessStatus2;
}

std::string CPaintingRun::RunPresetName() const {
  const PainterSettings& a = m_doc.App();
  const std::filesystem::path name = a.m_sPresetFileName.empty() ? a.m_sTemplatePath.filename()
                                                                 : std::filesystem::path(a.m_sPresetFileName);
  return name.stem().string();
}

void CPaintingRun::RefreshStrokeNumber() {
  if (m_doc.Panes().DisplayBitmap().IsValid() && !IsStopRequestedByUser()) SetStatusLine2(std::to_string(m_nTotalStrokes - 1));
  ReportWorker(kWorkerRepaint);
}

void CPaintingRun::RefreshDisplay(int slot, bool withStatus) {
  m_sProcessOverlay.clear();
  if (!m_doc.Canvas().IsImageSlotEmpty(slot)) {
    if (withStatus && slot == 1000) m_doc.Canvas().UpdateZoomLoupe(1000, 1110, true);
    const ImageSlot& s = m_doc.Canvas().ImageSlots()[slot];
    if (m_doc.Panes().DisplayBitmap().Width() != s.width || m_doc.Panes().DisplayBitmap().Height() != s.height) m_doc.Panes().DisplayBitmap().Create(s.width, s.height);
    // Bitmap rows are bottom-up; the alpha byte stays as it is.
    parallel_for(0, s.height, [&](int64_t row) {
      const uint32_t* p = s.pixels() + static_cast<size_t>(row) * s.width;
      uint8_t* d = DisplayRow(m_doc.Panes().DisplayBitmap(), s.height - 1 - static_cast<int>(row));
      for (int32_t x = 0; x < s.width; ++x, d += 4) {
        d[0] = static_cast<uint8_t>(p[x]);
        d[1] = static_cast<uint8_t>(p[x] >> 8);
        d[2] = static_cast<uint8_t>(p[x] >> 16);
      }
    });
    m_doc.Panes().TouchDisplay();
  }
  if (withStatus && !IsStopRequestedByUser()) {
    if (m_bClickPainting.load()) {
      // The spinner: one "*" walking through 11 places.
      std::string spin(11, ' ');
      spin[static_cast<size_t>(m_nSpinner)] = '*';
      m_nSpinner = m_nSpinner >= 10 ? 0 : m_nSpinner + 1;
      SetStatusLine2(spin);
    } else {
      SetStatusLine2(std::to_string(m_nTotalStrokes - 1));
    }
  }
  ReportWorker(kWorkerRepaint);
}

void CPaintingRun::RefreshFullCanvasDisplay(int slot, bool withStatus) {
  if (m_bCanvasChanging.load()) return;
  if (withStatus && !m_doc.Canvas().IsImageSlotEmpty(slot)) {
    const ImageSlot& s = m_doc.Canvas().ImageSlots()[slot];
    if (m_doc.Panes().DisplayBitmap().Width() != s.width || m_doc.Panes().DisplayBitmap().Height() != s.height) m_doc.Panes().DisplayBitmap().Create(s.width, s.height);
    // The relief of the canvas weave: how far each texel lies below the
    // canvas level, by the canvas strength.
    const CISImageEx* tex = m_pCanvasTexture;
    const bool textured = tex && tex->GetPixels() && tex->m_nBits == 24 && tex->m_nWidth > 0 && tex->m_nHeight > 0;
    const int32_t tw = textured ? static_cast<int32_t>(tex->m_nWidth) : 0;
    const int32_t th = textured ? static_cast<int32_t>(tex->m_nHeight) : 0;
    std::vector<int32_t> relief;
    if (textured) {
      relief.resize(static_cast<size_t>(tw) * th);
      for (int32_t y = 0; y < th; ++y) {
        const uint8_t* t = tex->GetPixels() + static_cast<size_t>(y) * tex->GetRowBytes();
        for (int32_t x = 0; x < tw; ++x)
          relief[static_cast<size_t>(y) * tw + x] =
              static_cast<int32_t>(static_cast<int64_t>(m_nCanvasLevel - t[3 * x]) * m_nCanvasStrength / 100);
      }
    }
    const bool thick = m_doc.App().m_bCoverPaint != 0;
    parallel_for(0, s.height, [&](int64_t row) {
      const int32_t y = static_cast<int32_t>(row);
      const uint32_t* p = s.pixels() + static_cast<size_t>(y) * s.width;
      uint8_t* d = DisplayRow(m_doc.Panes().DisplayBitmap(), s.height - 1 - y);
      const int32_t* tile = textured ? relief.data() + static_cast<size_t>(y % th) * tw : nullptr;
      for (int32_t x = 0; x < s.width; ++x, d += 4) {
        int c[3] = {static_cast<int>(p[x] & 0xFF), static_cast<int>((p[x] >> 8) & 0xFF),
                    static_cast<int>((p[x] >> 16) & 0xFF)};
        if (tile) {
          int t = tile[x % tw];
          // Thick paint covers the weave where the paint is light.
          if (thick) t = static_cast<int>(std::min(c[0], c[2]) / 255.0 * t);
          for (int& v : c) v = std::max(0, v - t);
        }
        d[0] = static_cast<uint8_t>(std::min(c[0], 255));
        d[1] = static_cast<uint8_t>(std::min(c[1], 255));
        d[2] = static_cast<uint8_t>(std::min(c[2], 255));
      }
    });
    m_doc.Panes().TouchDisplay();
    SetStatusLine2(std::to_string(m_nTotalStrokes - 1));
  }
  ReportWorker(kWorkerRepaint);
}

void CPaintingRun::RefreshLoopDisplay(bool paused) {
  // Nothing shows a run without a view: only the stroke count is kept up.
  // (Slot 1000 is made anew from the full canvas wherever it is read.)
  if (!m_doc.Host().ShowsPainting()) {
    SetStatusLine2(std::to_string(m_nTotalStrokes - 1));
    return;
  }
  if (m_doc.m_b100PercentView.load() && !paused) {
    RefreshFullCanvasDisplay(1110, true);
    return;
  }
  if (m_doc.Canvas().IsImageSlotEmpty(1000) || m_doc.Canvas().IsImageSlotEmpty(1110)) return;
  // Slot 1000 from the full canvas with the half texture and the overlay at
  // the working size.
  m_doc.Canvas().DownsampleImageSlot(1000, 1110);
  m_doc.Canvas().ApplyCanvasToImageSlot(1000, &m_imgCanvasTextureHalf, m_nCanvasLevel, false,
                         m_imgCanvasOverlayWork.HasImage() ? &m_imgCanvasOverlayWork : nullptr);
  RefreshDisplay(1000, true);
}

}  // namespace wyl
