// CPresetPane: what the side panes that keep presets have in common (the
// material and lights, canvas, layers, outline and signature panes): the
// dark dialog over its apply strip, the document, the preset grid with its
// questions and error guide, the "%+" (1265) and "%-" (1266) buttons routed
// to the pane's save and delete, and the keys a docked pane swallows.
#pragma once

#include "panes/windows/pane_preset_grid.h"
#include "panes/windows/right_panel_apply.h"
#include "ui/black_dlg.h"

namespace wyl {

class CWYLDoc;

class CPresetPane : public ui::CBlackDlg, public CRightPaneTop {
 public:
  CPresetPane(DialogTemplate tmpl, Window* parent, const PanePresetKind& kind);

  void SetDocument(CWYLDoc* doc);
  PanePresetGrid& PresetGrid() { return m_presets; }

 protected:
  // The pane's own "%+" and "%-" steps.
  virtual void OnSavePreset() = 0;
  virtual void OnDeletePreset() = 0;

  bool OnCommand(int id, int code, Window* sender) override;
  bool PreTranslateMessage(const InputMessage& m) override;

  CWYLDoc* m_pDoc = nullptr;
  PanePresetGrid m_presets;
};

}  // namespace wyl
