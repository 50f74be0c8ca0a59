#include "app/panel_quick_tool.h"

#include "help/windows/help_pane_dlg.h"
#include "ui/black_double_panel.h"

namespace wyl {

QuickToolPages::QuickToolPages(help::CHelpPaneDlg& help) : m_help(help) {}

QuickToolPages::~QuickToolPages() = default;

void QuickToolPages::SetDocument(CWYLDoc* doc) {
  m_painting.SetDocument(doc);
  m_layers.SetDocument(doc);
}

std::unique_ptr<Window> QuickToolPages::CreateContent(Window& host) {
  auto panel = std::make_unique<ui::CBlackDoublePanel>(&host);
  if (!panel->CreateTriple(&host, &m_help, &m_painting, &m_layers)) return nullptr;
  panel->MoveWindow(host.GetClientRect(), true);
  m_pPanel = panel.get();
  m_nPage = kHelpPage;
  panel->ShowPanel(kHelpPage);
  return panel;
}

void QuickToolPages::ShowPage(int page, bool paintingRuns) {
  if (page < kHelpPage || page > kLayerPage) return;
  if (m_fnOpenPane) m_fnOpenPane();
  m_nPage = page;
  if (m_pPanel) m_pPanel->ShowPanel(page);
  if (!m_painting.IsCreated()) return;
  if (page == kPaintingPage && paintingRuns)
    m_painting.Busy().Start();
  else
    m_painting.Busy().Stop();
}

void QuickToolPages::OnRunReport(int code) {
  if (!m_painting.IsCreated()) return;
  switch (code) {
    case 0:
      if (m_bRuns) m_painting.Busy().Pulse();
      break;
    case 5: m_painting.EnableBrushTools(true); break;
    case 9: m_painting.DisableBrushTools(); break;
    case 10: m_painting.ShowPausePoints(); break;
    default: break;
  }
}

void QuickToolPages::OnRunStarted() {
  m_bRuns = true;
  // Before a run the reveal brushes are off until the run turns them on.
  if (m_painting.IsCreated()) m_painting.EnableBrushTools(false);
  ShowPage(kPaintingPage, true);
}

void QuickToolPages::OnRunStopped() {
  m_bRuns = false;
  ShowPage(kHelpPage, false);
}

void QuickToolPages::OnTemplateLoaded(const std::string& templatePath, bool paintingRuns) {
  m_painting.LoadBrushTiles(templatePath);
  ShowPage(kPaintingPage, paintingRuns);
}

}  // namespace wyl
