#include "panes/windows/preset_pane.h"

#include "platform/gui/gui_defs.h"

namespace wyl {

CPresetPane::CPresetPane(DialogTemplate tmpl, Window* parent, const PanePresetKind& kind)
    : CBlackDlg(std::move(tmpl), parent), m_presets(kind) {}

void CPresetPane::SetDocument(CWYLDoc* doc) {
  m_pDoc = doc;
  m_presets.SetDocument(doc);
}

bool CPresetPane::OnCommand(int id, int code, Window* sender) {
  if (id == PanePresetGrid::kSaveButton || id == PanePresetGrid::kDeleteButton) {
    if (code == BN_CLICKED) {
      if (id == PanePresetGrid::kSaveButton)
        OnSavePreset();
      else
        OnDeletePreset();
    }
    return true;
  }
  return CBlackDlg::OnCommand(id, code, sender);
}

bool CPresetPane::PreTranslateMessage(const InputMessage& m) {
  if (IsPaneDialogKey(m)) return true;
  return CBlackDlg::PreTranslateMessage(m);
}

}  // namespace wyl
