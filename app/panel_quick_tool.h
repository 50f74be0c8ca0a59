// QuickToolPages: the three stacked pages of the quick-tool pane: the quick
// help (page 0), the mouse-assisted painting panel (page 1, while a painting
// runs or after a preset was loaded) and the layer panel (page 2, while the
// Layers pane previews its stack). The main frame owns it, hands the pages
// the document and the run's reports, and asks for a page.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/panel_layer_gui.h"
#include "app/panel_painting.h"

namespace wyl {

class CWYLDoc;
class Window;
namespace help {
class CHelpPaneDlg;
}
namespace ui {
class CBlackDoublePanel;
}

class QuickToolPages {
 public:
  static constexpr int kPaneId = 4002;
  enum Page { kHelpPage = 0, kPaintingPage = 1, kLayerPage = 2 };

  explicit QuickToolPages(help::CHelpPaneDlg& help);
  ~QuickToolPages();

  void SetDocument(CWYLDoc* doc);
  // The pane's content: the three pages stacked, the help page shown.
  std::unique_ptr<Window> CreateContent(Window& host);
  bool IsCreated() const { return m_pPanel != nullptr; }

  // Shows a page (the pane is opened first through m_fnOpenPane); the
  // painting panel's busy animation runs only on its page while a run goes.
  void ShowPage(int page, bool paintingRuns);
  int CurrentPage() const { return m_nPage; }

  // The run's reports to the painting panel: 0 repaint, 5 reveal brushes
  // on, 9 brush tools off, 10 pause points; started and stopped switch pages.
  void OnRunReport(int code);
  void OnRunStarted();
  void OnRunStopped();
  // A template was chosen: its brush sheet for the panel, page 1.
  void OnTemplateLoaded(const std::string& templatePath, bool paintingRuns);
  // Document events for the layer panel.
  int OnDocEvent(int source, int event, int argument) { return m_layers.OnDocEvent(source, event, argument); }

  CPanelPainting& Painting() { return m_painting; }
  CPanelLayerGUI& Layers() { return m_layers; }

  // Opens the quick-tool pane when it is closed.
  std::function<void()> m_fnOpenPane;

 private:
  help::CHelpPaneDlg& m_help;
  CPanelPainting m_painting{nullptr};
  CPanelLayerGUI m_layers{nullptr};
  ui::CBlackDoublePanel* m_pPanel = nullptr;  // owned by the docking pane
  int m_nPage = kHelpPage;
  bool m_bRuns = false;
};

}  // namespace wyl
