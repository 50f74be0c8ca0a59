// CRightPaneInpaint: the "Patch Fix" side pane (docking pane 4017) that
// retouches the input photograph before it is painted: the smart patch
// (paint a mask over a defect, drag a replacement patch in), a clone brush,
// a revert-back brush and the spot auto-heal brush. The pane sets tools and
// values; the document paints masks and strokes on the view and keeps the
// working, committed and entry images.
#pragma once

#include <functional>

#include "ui/black_dlg.h"
#include "ui/head_static.h"

namespace wyl {

class CWYLDoc;

namespace inpaint_id {
constexpr int kSize = 1327, kSoft = 1328, kOpacity = 1314, kPaintMask = 1337, kEditMask = 1340, kSelectPatch = 1338,
              kColorBlend = 1329, kExpand = 1331, kPatchSoft = 1332, kFlipX = 1006, kFlipY = 1007, kApplyPatch = 1339,
              kHealMask = 1341, kHeal = 1342, kRadius = 1333, kClone = 1334, kRevert = 1335, kReset = 1330,
              kFit = 1298, kZoom = 1067, kFull = 1068;
}

class CRightPaneInpaint : public ui::CBlackDlg {
 public:
  static constexpr int kTemplateId = 316;
  explicit CRightPaneInpaint(Window* parent = nullptr);
  static DialogTemplate Template();

  void SetDocument(CWYLDoc* doc) { m_pDoc = doc; }
  void Activate();
  void Deactivate();
  void OnEnableChange(int enable);
  int OnDocEvent(int source, int event, int kind);

  int Tool() const { return m_nTool; }
  bool IsActive() const { return m_bActive; }
  bool IsEnabled() const { return m_bEnabled; }

  // The heal's progress (tests replace it): percent done; true to cancel.
  std::function<bool(int percent)> m_fnHealProgress;

 protected:
  bool OnInitDialog() override;
  bool OnCommand(int id, int code, Window* sender) override;
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;
  bool PreTranslateMessage(const InputMessage& m) override;

 private:
  bool Ready() const;
  void UpdateEnabledState();
  void UpdateToolButtons();
  void EndToolStep(bool clearMask);
  void SaveBrush();
  void StartMaskTool(int tool);
  void StartBrushTool(int tool);
  void Heal();
  void ResetAll();
  bool Checked(int id) const;

  CWYLDoc* m_pDoc = nullptr;
  bool m_bCreated = false, m_bActive = false, m_bEnabled = false;
  int m_nTool = 20;
  int m_nSavedSize = 128, m_nSavedSoft = 30, m_nSavedOpacity = 50;
  ui::CHeadStatic m_head[5];
};

}  // namespace wyl
