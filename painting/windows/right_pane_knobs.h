// CRightPaneKnobs: the side pane the user builds a knob panel from: the list
// of the parameter catalogue (dragged into the knob panel window), "Save
// Panel to Preset" and "Create Variation". Showing the pane loads the
// painting values into the knob panel and opens the knob panel window;
// showing another pane closes it. The document's side is reached through
// hooks, which the main frame sets.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "browsers/windows/preset_selector.h"
#include "painting/knob_panel.h"
#include "painting/windows/remote_wnd.h"
#include "ui/black_dlg.h"

namespace wyl {

class CISImageEx;

class CRightPaneKnobs : public ui::CBlackDlg {
 public:
  enum { kTemplateId = 334, kListPlaceholder = 1189, kSavePanel = 1135, kCreateVariation = 1136 };
  static constexpr int kPaneId = 4022;
  static DialogTemplate Template();

  explicit CRightPaneKnobs(Window* parent = nullptr);
  ~CRightPaneKnobs() override;

  bool CreatePane(Window* parent);
  // The document's catalogue and knob panel (null: no document).
  void SetDocument(CKnobPanel* catalogue, CKnobPanel* panel);
  void OnShowPane();
  void OnHidePane();
  void SetPreset(const std::string& path, const std::string& text);
  void OnPaintingStateChanged(bool started);
  void OnPause(bool) {}
  void RefreshControls();
  bool OnParentMouseWheel(unsigned keys, int delta, Point screen);
  void SavePanelToPreset();
  void OnCreateVariation();
  void FillList();
  void UpdateEnable();
  // Reads a picture (80 x 50, 24 bits) from the modules folder; grey when missing.
  void LoadModuleImage(const std::string& name, CISImageEx& out, int width, int height) const;

  CKnobSelector& List() { return m_list; }
  bool IsShown() const { return m_bShown != 0; }
  const std::string& PresetPath() const { return m_sPresetPath; }

  // Hooks of the document's side.
  std::function<bool()> m_fnIsIdle;              // no painting runs; true when unset
  std::function<void()> m_fnShowKnobPanel;        // load values, open the window
  std::function<void()> m_fnHideKnobPanel;        // close the window
  std::function<void()> m_fnRedrawKnobPanel;      // repaint the window
  std::function<void()> m_fnCreateVariation;      // a variation from the panel's values
  // The user-folder path of a file name in the template overlay.
  std::function<std::filesystem::path(const std::string&)> m_fnUserFilePath;
  std::filesystem::path m_modulesDir;  // the element pictures; empty: the stock "Modules" folder

  // The window the knob panel window covers while the pane is shown (null:
  // the hooks above open and close it elsewhere), and what that window is
  // handed: the painting settings' update and the main preview.
  Window* m_pView = nullptr;
  std::function<void(int id)> m_fnApplyChanged;
  std::function<const CISImageEx*()> m_fnPreviewImage;
  std::function<bool(KnobEffectChoice&)> m_fnChooseEffect;  // the effect chooser
  std::function<bool(std::string&)> m_fnChoosePalette;      // the palette chooser
  // Showing and hiding the pane's window shows and hides the knob panel.
  bool m_bFollowVisibility = true;
  CRemoteWnd* PanelWindow() { return m_remote.get(); }
  void OpenPanelWindow();
  void ClosePanelWindow();

 protected:
  bool OnInitDialog() override;
  void OnSize(int cx, int cy) override;
  bool OnCommand(int id, int code, Window* sender) override;
  bool PreTranslateMessage(const InputMessage& m) override;
  void OnShowWindow(bool shown) override;

 private:
  bool Idle() const { return !m_fnIsIdle || m_fnIsIdle(); }
  int m_bCreated = 0;
  int m_bShown = 0;
  int m_bIdle = 1;
  CKnobPanel* m_pCatalogue = nullptr;
  CKnobPanel* m_pPanel = nullptr;
  CKnobPanel m_ownPanel;
  std::string m_sPresetPath, m_sPresetText;
  CKnobSelector m_list;
  std::unique_ptr<CRemoteWnd> m_remote;
};

}  // namespace wyl
