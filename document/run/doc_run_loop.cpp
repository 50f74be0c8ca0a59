// What the stroke loop keeps besides its strokes: the coverage layers of the
// underpaint and the detail strokes (the live buffer moves to the underpaint
// layer when the dry reveal starts, or at the finish), the canvas overlay at
// the working size for the display, the display refresh with that overlay,
// the notice that the size graph changed the brush sizes, and the template's
// layer companion.
#include <algorithm>

#include "document/wyl_doc.h"

namespace wyl {

void CPaintingRun::AllocateTransparencyLayers() {
  m_pUnderpaintLayer32.clear();
  m_bTransparencyLayersKept = 0;
  m_nKeptLayerWidth = m_nKeptLayerHeight = 0;
  m_doc.Canvas().TransparencyMap().clear();
  if (!m_bKeepTransparencyLayers || m_doc.Canvas().WorkWidth() <= 0 || m_doc.Canvas().WorkHeight() <= 0) return;
  const size_t n = static_cast<size_t>(2 * m_doc.Canvas().WorkWidth()) * (2 * m_doc.Canvas().WorkHeight());
  m_doc.Canvas().TransparencyMap().assign(n, 0);
  m_pUnderpaintLayer32.assign(n, 0);
  m_nKeptLayerWidth = 2 * m_doc.Canvas().WorkWidth();
  m_nKeptLayerHeight = 2 * m_doc.Canvas().WorkHeight();
}

void CPaintingRun::KeepUnderpaintCoverage() {
  const size_t n = static_cast<size_t>(m_nKeptLayerWidth) * m_nKeptLayerHeight;
  if (n == 0 || m_doc.Canvas().TransparencyMap().size() != n || m_pUnderpaintLayer32.size() != n) return;
  std::copy(m_doc.Canvas().TransparencyMap().begin(), m_doc.Canvas().TransparencyMap().end(), m_pUnderpaintLayer32.begin());
  std::fill(m_doc.Canvas().TransparencyMap().begin(), m_doc.Canvas().TransparencyMap().end(), uint8_t{0});
  m_bTransparencyLayersKept = 1;
}

bool CPaintingRun::DryRevealDue() const {
  const bool portrait = m_portraitMask.size() == static_cast<size_t>(m_doc.Canvas().WorkWidth()) * m_doc.Canvas().WorkHeight();
  return portrait || m_run.nUseSmudge == 2 || m_doc.m_bBatchMode;
}

void CPaintingRun::ResampleOverlayForDisplay() {
  m_imgCanvasOverlayWork.Free();
  const int32_t W = m_doc.Canvas().WorkWidth(), H = m_doc.Canvas().WorkHeight();
  if (!m_imgCanvasOverlay.HasImage() || m_imgCanvasOverlay.m_nBits != 24 || W <= 0 || H <= 0) return;
  if (m_imgCanvasOverlayWork.ScaleBilinearFrom(m_imgCanvasOverlay, W, H) != 0) m_imgCanvasOverlayWork.Free();
}

void CPaintingRun::RefreshPainterSizes() {
  m_doc.Host().RefreshPainterSizes();
}

bool CPaintingRun::LoadLayerCompanion() {
  if (m_sRunLayerCompanion.empty() || !CWYLDoc::FileExists(m_sRunLayerCompanion)) return false;
  std::string error;
  if (m_doc.Composer().Layers().LoadPreset(m_sRunLayerCompanion, &error)) return true;
  ReportWorker(kWorkerMessageText, 0, error);
  return false;
}

}  // namespace wyl
