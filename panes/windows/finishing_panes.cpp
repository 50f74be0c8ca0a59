#include "panes/windows/finishing_panes.h"

#include "ui/black_double_panel.h"

namespace wyl {

FinishingPanes::FinishingPanes(CWYLDoc& doc, CRightPaneDlg& painter) {
  m_color.SetDocument(&doc);
  m_color.SetStrip(&m_colorStrip);
  m_grade.SetDocument(&doc);
  m_grade.SetStartStrip(&m_gradeStrip);
  m_gradeStrip.SetOwner(&painter);
  m_canvas.SetDocument(&doc);
  m_canvas.SetStrip(&m_canvasStrip);
  m_panorama.SetDocument(&doc);
  m_panorama.SetPainter(&painter);
  m_material.SetDocument(&doc);
  m_material.SetStrip(&m_materialStrip);
}

FinishingPanes::~FinishingPanes() = default;

std::unique_ptr<Window> FinishingPanes::CreateContent(int paneId, Window& host, int stripHeight) {
  auto panel = std::make_unique<ui::CBlackDoublePanel>(&host);
  bool ok = false;
  if (paneId == kColorPane)
    ok = panel->CreateDouble(&host, &m_color, &m_colorStrip, stripHeight);
  else if (paneId == kGradePane)
    ok = panel->CreateDouble(&host, &m_grade, &m_gradeStrip, stripHeight);
  else if (paneId == kCanvasPane)
    ok = panel->CreateDouble(&host, &m_canvas, &m_canvasStrip, stripHeight);
  else if (paneId == kMaterialPane)
    ok = panel->CreateDouble(&host, &m_material, &m_materialStrip, stripHeight);
  else if (paneId == k360Pane)
    ok = panel->CreateDouble(&host, &m_panorama, nullptr, 0);
  else
    return nullptr;
  if (!ok) return nullptr;
  panel->MoveWindow(host.GetClientRect(), true);
  return panel;
}

void FinishingPanes::OnPaneShown(int paneId) {
  if (paneId != kColorPane) m_color.OnPaneDeactivated();
  if (paneId != kGradePane) m_grade.OnPaneDeactivated();
  if (paneId != kCanvasPane) m_canvas.OnPaneDeactivated();
  if (paneId != k360Pane) m_panorama.OnPaneDeactivated();
  if (paneId != kMaterialPane) m_material.OnPaneDeactivated();
  if (paneId == kColorPane) m_color.OnPaneActivated();
  if (paneId == kGradePane) m_grade.OnPaneActivated();
  if (paneId == kCanvasPane) m_canvas.OnPaneActivated();
  if (paneId == k360Pane) m_panorama.OnPaneActivated();
  if (paneId == kMaterialPane) m_material.OnPaneActivated();
}

void FinishingPanes::OnRunStateChanged(int running) {
  m_color.OnRunStateChanged(running);
  m_grade.OnRunStateChanged(running);
  m_canvas.OnRunStateChanged(running);
  m_panorama.OnRunStateChanged(running);
  m_material.OnRunStateChanged(running);
}

void FinishingPanes::OnDocumentEvent(int code, int argument) { m_grade.OnDocumentEvent(code, argument); }

}  // namespace wyl
