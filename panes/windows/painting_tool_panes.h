// The painting tool panes of the main frame that work on the finished painting
// through their apply strips (layers, outline, retouch, signature), the inpaint
// pane that retouches the input and the brush follow pane.
// The set owns the pane objects and their strips and builds a docking
// pane's content the first time it is shown.
#pragma once

#include <memory>

#include "panes/windows/right_pane_follow.h"
#include "panes/windows/right_pane_inpaint.h"
#include "panes/windows/right_pane_layers.h"
#include "panes/windows/right_pane_outline.h"
#include "panes/windows/right_pane_retouch.h"
#include "panes/windows/right_pane_sig.h"
#include "panes/windows/right_panel_apply.h"

namespace wyl {

class PaintingToolPanes {
 public:
  static constexpr int kLayersPane = 4008, kOutlinePane = 4014, kRetouchPane = 4016, kInpaintPane = 4017, kFollowPane = 4023, kSignaturePane = 4024;

  explicit PaintingToolPanes(CWYLDoc& doc);
  ~PaintingToolPanes();

  // The content of docking pane `paneId` inside `host` (the pane over its
  // strip); null for a pane this set does not make.
  std::unique_ptr<Window> CreateContent(int paneId, Window& host, int stripHeight);
  // A docking pane was shown: that pane enters its preview, every other leaves it.
  void OnPaneShown(int paneId);
  // The document's event broadcast.
  void OnDocumentEvent(int event, int code, int value);
  // The Painter pane's running notification.
  void OnRunStateChanged(int running);

  CRightPaneLayers& Layers() { return m_layers; }
  CRightPanelApply& LayersStrip() { return m_layersStrip; }
  CRightPaneOutline& Outline() { return m_outline; }
  CRightPanelApply& OutlineStrip() { return m_outlineStrip; }
  CRightPaneRetouch& Retouch() { return m_retouch; }
  CRightPanelApply& RetouchStrip() { return m_retouchStrip; }
  CRightPaneFollow& Follow() { return m_follow; }
  CRightPaneInpaint& Inpaint() { return m_inpaint; }
  CRightPaneSig& Signature() { return m_signature; }
  CRightPanelApply& SignatureStrip() { return m_signatureStrip; }

 private:
  CRightPaneLayers m_layers;
  CRightPanelApply m_layersStrip;
  CRightPaneOutline m_outline;
  CRightPanelApply m_outlineStrip;
  CRightPaneRetouch m_retouch;
  CRightPanelApply m_retouchStrip;
  CRightPaneInpaint m_inpaint;
  CRightPaneFollow m_follow;
  CRightPaneSig m_signature;
  CRightPanelApply m_signatureStrip;
};

}  // namespace wyl
