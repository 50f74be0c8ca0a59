// The finishing panes of the main frame: colour adjust, colour grade and the
// others that work on the input or the finished painting, with their strips.
// The set owns the pane objects, builds a docking pane's content the first
// time it is shown, and passes the frame's events on: showing one of them
// first deactivates the others, then activates it; the run's start and end
// reach every pane.
#pragma once

#include <memory>

#include "panes/windows/right_pane_360.h"
#include "panes/windows/right_pane_3d.h"
#include "panes/windows/right_pane_canvas.h"
#include "panes/windows/right_pane_color.h"
#include "panes/windows/right_pane_grade.h"
#include "panes/windows/right_panel_apply.h"

namespace wyl {

class CWYLDoc;
class CRightPaneDlg;

class FinishingPanes {
 public:
  static constexpr int kColorPane = CRightPaneColor::kPaneId, kGradePane = CRightPaneGrade::kPaneId,
                       kCanvasPane = CRightPaneCanvas::kPaneId, k360Pane = CRightPane360::kPaneId,
                       kMaterialPane = CRightPane3D::kPaneId;

  // `painter` starts the paintings of the start strips.
  FinishingPanes(CWYLDoc& doc, CRightPaneDlg& painter);
  ~FinishingPanes();

  // The content of docking pane `paneId` inside `host`; null for a pane this set does not make.
  std::unique_ptr<Window> CreateContent(int paneId, Window& host, int stripHeight);
  // Docking pane `paneId` was shown: every other finishing pane leaves its preview first.
  void OnPaneShown(int paneId);
  void OnRunStateChanged(int running);
  // The document's event broadcast (code, argument).
  void OnDocumentEvent(int code, int argument);

  CRightPaneColor& Color() { return m_color; }
  CRightPaneGrade& Grade() { return m_grade; }
  CRightPaneCanvas& Canvas() { return m_canvas; }
  CRightPane360& Panorama() { return m_panorama; }
  CRightPane3D& Material() { return m_material; }

 private:
  CRightPaneColor m_color;
  CRightPanelApply m_colorStrip;
  CRightPaneGrade m_grade;
  CRightPanelStartDlg m_gradeStrip;
  CRightPaneCanvas m_canvas;
  CRightPanelApply m_canvasStrip;
  CRightPane360 m_panorama;
  CRightPane3D m_material;
  CRightPanelApply m_materialStrip;
};

}  // namespace wyl
