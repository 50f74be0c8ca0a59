// The painting panes of the main frame: the Painter pane with its start
// strip, the advanced pane and the final output pane. The set owns the pane
// objects (the docking panes own the double panels that host them) and
// builds a docking pane's content the first time it is shown.
#pragma once

#include <memory>
#include <string>

#include "panes/windows/right_pane_adv_dlg.h"
#include "panes/windows/right_pane_dlg.h"
#include "panes/windows/right_pane_final.h"
#include "panes/windows/right_panel_apply.h"

namespace wyl {

class PainterPanes {
 public:
  static constexpr int kPainterPane = 4001, kAdvancedPane = 4005, kFinalPane = 4013;

  // `commandTarget` receives the document commands of the pane buttons.
  PainterPanes(CWYLDoc& doc, Profile& profile, PainterPaneHost& host, Window& commandTarget);
  ~PainterPanes();

  // The content of docking pane `paneId` inside `host`; null for a pane this set does not make.
  std::unique_ptr<Window> CreateContent(int paneId, Window& host, int stripHeight);
  // A docking pane was shown: the final pane follows its visibility.
  void OnPaneShown(int paneId, bool finalVisible);

  CRightPaneDlg& Painter() { return m_painter; }
  CRightPanelStartDlg& PainterStrip() { return m_strip; }
  CRightPaneAdvDlg& Advanced() { return m_advanced; }
  CRightPaneFinal& Final() { return m_final; }

 private:
  CRightPaneDlg m_painter;
  CRightPanelStartDlg m_strip;
  CRightPaneAdvDlg m_advanced;
  CRightPaneFinal m_final;
};

}  // namespace wyl
