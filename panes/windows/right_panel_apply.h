// The strips under the side panes: the apply strip ("Apply To Painting",
// "Remove") that hands its two clicks to the pane above as commands, and the
// start strip ("Start", "Stop") that starts and stops the painting through
// the Painter pane. CRightPaneTop is the second base of the panes with an
// apply strip.
#pragma once

#include "panes/pane_strips.h"
#include "ui/black_dlg.h"

namespace wyl {

class CRightPaneDlg;

class CRightPanelApply : public ui::CBlackDlg {
 public:
  static constexpr int kTemplateId = 300;
  explicit CRightPanelApply(Window* parent = nullptr);
  static DialogTemplate Template();

  void SetTarget(Window* target) { m_pTarget = target, m_routing.hasTarget = target != nullptr; }
  Window* GetTarget() const { return m_pTarget; }
  void SetCommands(int applyId, int removeId) { m_routing.applyCommand = applyId, m_routing.removeCommand = removeId; }
  const ApplyStripRouting& Routing() const { return m_routing; }
  void EnableButtons(bool enable);
  void SetApplyHighlight(bool on);
  bool IsApplyHighlighted() const { return m_bHighlight; }

 protected:
  bool OnInitDialog() override;
  bool OnCommand(int id, int code, Window* sender) override;
  bool PreTranslateMessage(const InputMessage& m) override;

 private:
  Window* m_pTarget = nullptr;
  ApplyStripRouting m_routing;
  bool m_bHighlight = false;
};

class CRightPaneTop {
 public:
  virtual ~CRightPaneTop() = default;
  // The main frame hands the strip over before it creates the pane's window.
  void SetStrip(CRightPanelApply* strip) { m_pStrip = strip; }
  CRightPanelApply* GetStrip() const { return m_pStrip; }
  // Makes `target` the strip's receiver of applyId and removeId; returns applyId.
  int BindStrip(Window* target, int applyId, int removeId);
  void EnableStrip(bool enable);

 protected:
  CRightPanelApply* m_pStrip = nullptr;
};

class CRightPanelStartDlg : public ui::CBlackDlg {
 public:
  static constexpr int kTemplateId = 272;
  explicit CRightPanelStartDlg(Window* parent = nullptr);
  static DialogTemplate Template();

  void SetOwner(CRightPaneDlg* owner) { m_pOwner = owner; }
  CRightPaneDlg* GetOwner() const { return m_pOwner; }
  // Stores the flag; with a window, Start is enabled exactly while idle and Stop while running.
  void SetRunning(int running);
  int IsRunning() const { return m_state.running; }

 protected:
  bool OnInitDialog() override;
  bool OnCommand(int id, int code, Window* sender) override;
  bool PreTranslateMessage(const InputMessage& m) override;

 private:
  void ApplyState();
  CRightPaneDlg* m_pOwner = nullptr;
  StartStripState m_state;
};

// Escape and Enter never close or trigger a docked pane.
bool IsPaneDialogKey(const InputMessage& m);
// Enables a control of a pane whether the kit made it or the pane attached it.
void EnablePaneControl(ui::CBlackDlg& pane, int id, bool on);

}  // namespace wyl
