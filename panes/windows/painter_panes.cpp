#include "panes/windows/painter_panes.h"

#include "ui/black_double_panel.h"

namespace wyl {

PainterPanes::PainterPanes(CWYLDoc& doc, Profile& profile, PainterPaneHost& host, Window& commandTarget) {
  m_painter.SetDocument(&doc);
  m_painter.SetProfile(&profile);
  m_painter.SetHost(&host);
  m_painter.SetPanes(&m_advanced, &m_final, &m_strip);
  m_strip.SetOwner(&m_painter);
  m_advanced.SetDocument(&doc);
  m_advanced.SetProfile(&profile);
  m_advanced.SetCommandTarget(&commandTarget);
  m_final.SetDocument(&doc);
  m_final.SetProfile(&profile);
  m_final.SetCommandTarget(&commandTarget);
}

PainterPanes::~PainterPanes() = default;

std::unique_ptr<Window> PainterPanes::CreateContent(int paneId, Window& host, int stripHeight) {
  auto panel = std::make_unique<ui::CBlackDoublePanel>(&host);
  bool ok = false;
  if (paneId == kPainterPane)
    ok = panel->CreateDouble(&host, &m_painter, &m_strip, stripHeight);
  else if (paneId == kAdvancedPane)
    ok = panel->CreateDouble(&host, &m_advanced, nullptr, 0);
  else if (paneId == kFinalPane)
    ok = panel->CreateDouble(&host, &m_final, nullptr, 0);
  else
    return nullptr;
  if (!ok) return nullptr;
  panel->MoveWindow(host.GetClientRect(), true);
  if (paneId == kFinalPane) m_final.OnPaneActivated();
  return panel;
}

void PainterPanes::OnPaneShown(int paneId, bool finalVisible) {
  if (paneId == kFinalPane || finalVisible)
    m_final.OnPaneActivated();
  else
    m_final.OnPaneDeactivated();
}

}  // namespace wyl
