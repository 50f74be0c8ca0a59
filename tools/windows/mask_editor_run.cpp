#include "tools/windows/mask_editor_run.h"

#include <algorithm>

#include "tools/windows/editor_dlg.h"

namespace wyl {

bool RunMaskEditor(Window* parent, MaskEditRequest& r, Profile& profile,
                   const std::function<void(const std::string&)>& showHelp) {
  CEditorDlg dlg(parent, profile);
  dlg.m_nMode = std::clamp(r.mode, 0, 4);
  dlg.m_sHelpPage = r.helpPage;
  if (r.picture && r.picture->HasImage() && dlg.m_Image.Copy(*r.picture) != kISOk) return false;
  dlg.m_nAmount = std::clamp(int(r.value), 0, 255);
  dlg.m_bOption = r.value2 != 0;
  dlg.m_Mask = r.mask;
  dlg.m_nMaskWidth = r.maskWidth;
  dlg.m_nMaskHeight = r.maskHeight;
  // The request names the grey as 0x00RRGGBB.
  dlg.m_FillColour = RGB((r.colour >> 16) & 255, (r.colour >> 8) & 255, r.colour & 255);
  dlg.m_fnShowHelp = showHelp;
  if (dlg.DoModal() != IDOK) {
    r.cleared = dlg.m_bRemoveMask;
    return false;
  }
  if (dlg.m_nMode == kMaskModeRemove) {
    if (r.result) dlg.CopyResultTo(*r.result);
    return true;
  }
  r.mask = std::move(dlg.m_Mask);
  r.maskWidth = dlg.m_nMaskWidth;
  r.maskHeight = dlg.m_nMaskHeight;
  r.value = dlg.m_nAmount;
  r.value2 = dlg.m_bOption ? 1 : 0;
  return true;
}

}  // namespace wyl
