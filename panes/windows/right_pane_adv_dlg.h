// CRightPaneAdvDlg: the "Advanced" side pane (docking pane 4005): overrides of
// the current preset (painting type, thick paint, hue shift), the global
// settings (sharpness, super-crisp, natural borders, canvas strength), the
// flashback and video-capture switches and the mask commands.
#pragma once

#include "panes/advanced_pane_values.h"
#include "ui/black_dlg.h"
#include "ui/black_combo_box.h"
#include "ui/color_controls.h"
#include "ui/head_static.h"

namespace wyl {

class CWYLDoc;
class Profile;

class CRightPaneAdvDlg : public ui::CBlackDlg {
 public:
  static constexpr int kTemplateId = 237;
  explicit CRightPaneAdvDlg(Window* parent = nullptr);
  static DialogTemplate Template();

  void SetDocument(CWYLDoc* doc);
  void SetProfile(Profile* profile) { m_pProfile = profile; }
  // A command of the document the mask buttons run (32841, 32842, 32848, 32844, 32856).
  void SetCommandTarget(Window* target) { m_pCommandTarget = target; }

  void StoreValues();
  void ReloadValues();
  void ResetOverrides();
  void SetRunning(int running);
  void SetPaused(int paused);
  // The legacy mask buttons show orange while the document holds their mask.
  void UpdateMaskButtons();
  const AdvancedPaneValues& Values() const { return m_values; }
  ui::CColorShift& HueShift() { return m_shift; }
  bool IsInitialised() const { return m_bInitialised; }

 protected:
  bool OnInitDialog() override;
  bool OnCommand(int id, int code, Window* sender) override;
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;
  bool PreTranslateMessage(const InputMessage& m) override;

 private:
  void DataIn();
  void DataOut();
  Profile& Settings() const;
  CWYLDoc* m_pDoc = nullptr;
  Profile* m_pProfile = nullptr;
  Window* m_pCommandTarget = nullptr;
  AdvancedPaneValues m_values;
  ui::CHeadStatic m_head[8];
  ui::CColorShift m_shift;
  ui::CBlackComboBox m_type;
  bool m_bInitialised = false;
  int m_bRunning = 0;
};

}  // namespace wyl
