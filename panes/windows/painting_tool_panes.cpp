#include "panes/windows/painting_tool_panes.h"

#include "ui/black_double_panel.h"

namespace wyl {

PaintingToolPanes::PaintingToolPanes(CWYLDoc& doc) {
  m_layers.SetDocument(&doc);
  m_layers.SetStrip(&m_layersStrip);
  m_outline.SetDocument(&doc);
  m_outline.SetStrip(&m_outlineStrip);
  m_retouch.SetDocument(&doc);
  m_retouch.SetStrip(&m_retouchStrip);
  m_inpaint.SetDocument(&doc);
  m_follow.SetDocument(&doc);
  m_signature.SetDocument(&doc);
  m_signature.SetStrip(&m_signatureStrip);
}

PaintingToolPanes::~PaintingToolPanes() = default;

std::unique_ptr<Window> PaintingToolPanes::CreateContent(int paneId, Window& host, int stripHeight) {
  auto panel = std::make_unique<ui::CBlackDoublePanel>(&host);
  bool ok = false;
  if (paneId == kLayersPane)
    ok = panel->CreateDouble(&host, &m_layers, &m_layersStrip, stripHeight);
  else if (paneId == kOutlinePane)
    ok = panel->CreateDouble(&host, &m_outline, &m_outlineStrip, stripHeight);
  else if (paneId == kRetouchPane)
    ok = panel->CreateDouble(&host, &m_retouch, &m_retouchStrip, stripHeight);
  else if (paneId == kInpaintPane)
    ok = panel->CreateDouble(&host, &m_inpaint, nullptr, 0);
  else if (paneId == kFollowPane)
    ok = panel->CreateDouble(&host, &m_follow, nullptr, 0);
  else if (paneId == kSignaturePane)
    ok = panel->CreateDouble(&host, &m_signature, &m_signatureStrip, stripHeight);
  else
    return nullptr;
  if (!ok) return nullptr;
  panel->MoveWindow(host.GetClientRect(), true);
  OnPaneShown(paneId);
  return panel;
}

void PaintingToolPanes::OnPaneShown(int paneId) {
  // Every other effect pane leaves its preview before the shown one enters.
  if (paneId != kLayersPane) m_layers.OnPaneDeactivated();
  if (paneId != kOutlinePane) m_outline.OnPaneDeactivated();
  if (paneId != kRetouchPane) m_retouch.OnPaneDeactivated();
  if (paneId != kInpaintPane) m_inpaint.Deactivate();
  if (paneId != kFollowPane) m_follow.OnPaneDeactivated();
  if (paneId != kSignaturePane) m_signature.LeavePreview();
  if (paneId == kLayersPane) m_layers.OnPaneActivated();
  if (paneId == kOutlinePane) m_outline.OnPaneActivated();
  if (paneId == kRetouchPane) m_retouch.OnPaneActivated();
  if (paneId == kInpaintPane) m_inpaint.Activate();
  if (paneId == kFollowPane) m_follow.OnPaneActivated();
  if (paneId == kSignaturePane) m_signature.EnterPreview();
}

void PaintingToolPanes::OnRunStateChanged(int running) {
  m_layers.OnRunStateChanged(running);
  m_outline.OnRunStateChanged(running);
  m_retouch.OnRunStateChanged(running);
  m_inpaint.OnEnableChange(running ? 0 : 1);
  m_follow.OnRunStateChanged(running);
  m_signature.OnPaintingStateChanged();
}

}  // namespace wyl

namespace wyl {

void PaintingToolPanes::OnDocumentEvent(int event, int code, int value) {
  m_layers.OnDocumentEvent(event, code, value);
  m_signature.OnDocEvent(event, code, value);
  m_inpaint.OnDocEvent(event, code, value);
  m_follow.OnDocumentEvent(event, code, value);
}

}  // namespace wyl
