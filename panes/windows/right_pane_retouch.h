// CRightPaneRetouch: the "Retouch" side pane (docking pane 4016) over its
// apply strip. Reveal brushes repaint parts of the finished painting, dab by
// dab on the view, from one source picture of the painting run (underpaint,
// dry reveal, prepared input, canvas primer, the painting as painted, or the
// painting shifted for cloning) into the document's retouch image. The pane
// picks the tool, the brush size, soft edges and opacity, fills or resets
// the whole image and steers the preview zoom.
#pragma once

#include "panes/windows/right_panel_apply.h"
#include "ui/black_dlg.h"
#include "ui/head_static.h"

namespace wyl {

class CWYLDoc;

namespace retouch_id {
constexpr int kSize = 1327, kSoft = 1328, kOpacity = 1314, kUnderpaint = 1325, kSoftReveal = 1326, kInput = 1331,
              kCanvas = 1332, kRevert = 1329, kClone = 1334, kReset = 1330, kFill = 1333, kFit = 1298, kZoom = 1067,
              kFull = 1068, kApply = 1258, kRemove = 1264;
}

class CRightPaneRetouch : public ui::CBlackDlg, public CRightPaneTop {
 public:
  static constexpr int kTemplateId = 299;
  explicit CRightPaneRetouch(Window* parent = nullptr);
  static DialogTemplate Template();

  void SetDocument(CWYLDoc* doc) { m_pDoc = doc; }
  void OnPaneActivated();
  void OnPaneDeactivated();
  void OnRunStateChanged(int running);
  void RestoreControls() {}
  void ReloadValues() {}

  int Tool() const { return m_nTool; }
  bool IsActive() const { return m_bActive; }
  bool IsEnabled() const { return m_bEnabled; }
  bool IsPending() const { return m_bPending; }

 protected:
  bool OnInitDialog() override;
  bool OnCommand(int id, int code, Window* sender) override;
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;
  bool PreTranslateMessage(const InputMessage& m) override;

 private:
  void UpdateEnabledState();
  void UpdateToolButtons();
  void ChooseRevealTool(int tool);
  void FillWholeImage();
  void SetPending(bool on);

  CWYLDoc* m_pDoc = nullptr;
  bool m_bCreated = false, m_bActive = false, m_bEnabled = false, m_bPending = false;
  int m_nTool = 1;
  ui::CHeadStatic m_head[5];
};

}  // namespace wyl
