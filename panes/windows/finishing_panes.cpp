#include "panes/windows/finishing_panes.h"

#include "ui/black_double_panel.h"

namespace wyl {

FinishingPanes::FinishingPanes(CWYLDoc& doc) {
  m_outline.SetDocument(&doc);
  m_outline.SetStrip(&m_outlineStrip);
  m_signature.SetDocument(&doc);
  m_signature.SetStrip(&m_signatureStrip);
}

FinishingPanes::~FinishingPanes() = default;

std::unique_ptr<Window> FinishingPanes::CreateContent(int paneId, Window& host, int stripHeight) {
  auto panel = std::make_unique<ui::CBlackDoublePanel>(&host);
  bool ok = false;
  if (paneId == kOutlinePane)
    ok = panel->CreateDouble(&host, &m_outline, &m_outlineStrip, stripHeight);
  else if (paneId == kSignaturePane)
    ok = panel->CreateDouble(&host, &m_signature, &m_signatureStrip, stripHeight);
  else
    return nullptr;
  if (!ok) return nullptr;
  panel->MoveWindow(host.GetClientRect(), true);
  OnPaneShown(paneId);
  return panel;
}

void FinishingPanes::OnPaneShown(int paneId) {
  // Every other effect pane leaves its preview before the shown one enters.
  if (paneId != kOutlinePane) m_outline.OnPaneDeactivated();
  if (paneId != kSignaturePane) m_signature.LeavePreview();
  if (paneId == kOutlinePane) m_outline.OnPaneActivated();
  if (paneId == kSignaturePane) m_signature.EnterPreview();
}

void FinishingPanes::OnRunStateChanged(int running) {
  m_outline.OnRunStateChanged(running);
  m_signature.OnPaintingStateChanged();
}

}  // namespace wyl
