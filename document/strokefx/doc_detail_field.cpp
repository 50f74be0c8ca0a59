// The detail field of a painting run, built from the reference slot.
#include "document/wyl_doc.h"
#include "painting/detail_field.h"

namespace wyl {

void CStrokeEffects::BuildDetailField() {
  const int W = m_doc.Canvas().WorkWidth(), H = m_doc.Canvas().WorkHeight();
  const ImageSlot* ref = m_doc.Canvas().GetImageSlot(1100);
  if (!m_doc.m_bDetailField || W < 32 || H < 32 || !ref || !ref->pixels() || ref->width != W ||
      ref->height != H) {
    m_detailFieldMap.clear();
    m_detailFieldMap.shrink_to_fit();
    m_nDetailFieldW = m_nDetailFieldH = 0;
    return;
  }
  const size_t n = static_cast<size_t>(W) * H;
  if (m_detailFieldMap.size() != n || m_nDetailFieldW != W || m_nDetailFieldH != H) {
    m_detailFieldMap.assign(n, 0);
    m_nDetailFieldW = W;
    m_nDetailFieldH = H;
  }
  DetailFieldParams params;  // the document's fixed values
  DetailFieldResult result;
  if (ComputeDetailField(ref->pixels(), W, H, params, result, StrokeStop()) && result.map.size() == n) {
    m_detailFieldMap = std::move(result.map);
  } else if (StopRequested(StrokeStop())) {
    // A stopped build leaves no map: readers then suppress nothing.
    m_detailFieldMap.clear();
    m_detailFieldMap.shrink_to_fit();
    m_nDetailFieldW = m_nDetailFieldH = 0;
    return;
  } else
    std::fill(m_detailFieldMap.begin(), m_detailFieldMap.end(), 255);
  m_doc.m_knobPanel.SetMonitorImage("MONITORDETAILFIELD", m_detailFieldMap.data(), W, H, 1, 0);
}

}  // namespace wyl
