// CRightPaneFinal: the "Final Output" side pane (docking pane 4013): the
// auto-incremented quick save into a chosen folder, shortcuts to the save
// commands, the DPI of saved files and the hand-off to an external image
// enhancer.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "panes/final_output_values.h"
#include "ui/black_dlg.h"
#include "ui/head_static.h"

namespace wyl {

class CWYLDoc;
class Profile;

class CRightPaneFinal : public ui::CBlackDlg {
 public:
  static constexpr int kTemplateId = 285;
  explicit CRightPaneFinal(Window* parent = nullptr);
  static DialogTemplate Template();

  // Reads the quick-save folder and the DPI from the settings.
  void SetProfile(Profile* profile);
  void SetDocument(CWYLDoc* doc) { m_pDoc = doc; }
  // Where the document's save commands (32947, 32953, 32883) go.
  void SetCommandTarget(Window* target) { m_pCommandTarget = target; }

  void OnPaneActivated();
  void OnPaneDeactivated();
  void SetBaseName(const std::string& base);
  void SetPaused(int paused);
  void OnRunStateChanged(int state);
  void UpdateControls();

  const QuickSaveName& Names() const { return m_names; }
  int GetCustomDpi() const { return m_nCustomDpi; }
  bool IsActive() const { return m_bActive; }
  bool IsEnabled() const { return m_bEnabled; }

  // The folder picker (tests replace it): the chosen folder, false when cancelled.
  std::function<bool(const std::string& start, std::string* chosen)> m_fnChooseFolder;
  // Starts a program from its argument vector (tests replace it); false when it did not start.
  std::function<bool(const std::vector<std::string>& argv)> m_fnStartProgram;

 protected:
  bool OnInitDialog() override;
  bool OnCommand(int id, int code, Window* sender) override;
  bool PreTranslateMessage(const InputMessage& m) override;

 private:
  void DataIn();
  void DataOut();
  bool ChooseFolder();
  void QuickSave();
  void Enhance();
  Profile& Settings() const;

  CWYLDoc* m_pDoc = nullptr;
  Profile* m_pProfile = nullptr;
  Window* m_pCommandTarget = nullptr;
  QuickSaveName m_names;
  int m_nCustomDpi = 92;
  bool m_bCreated = false, m_bActive = false, m_bEnabled = false, m_bPaused = false;
  bool m_bFilling = false;
  ui::CHeadStatic m_head[7];
};

}  // namespace wyl
