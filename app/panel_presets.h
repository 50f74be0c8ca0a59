// CPanelPresets: the docked "Presets" pane. One column of preset cards (the
// preset folders of the stock-versus-user overlay, each preset with its
// variations folded under it), with Start and Stop below. Choosing a preset
// hands it to the painting through the frame's callbacks; a folder is
// entered; the right-click menus star, sort, rescan and delete. Thumbnails
// are read on a loader thread and arrive on the UI thread as they finish.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/preset_scan.h"
#include "browsers/windows/preset_browser_selector.h"
#include "files/user_diff_data.h"
#include "ui/black_dlg.h"

namespace wyl {

class CISImageEx;
class Profile;

class CPanelPresets : public ui::CBlackDlg {
 public:
  static constexpr int kDialogId = 271, kListId = 1189, kStartId = 1187, kStopId = 1188;
  static constexpr int kMenuByName = 284, kMenuByDate = 285, kMenuFolder = 318;
  static constexpr int kCmdDelete = 32886, kCmdEdit = 32887, kCmdIconHelp = 33012, kCmdOpenFolder = 32985,
                       kCmdRescan = 32986, kCmdFavorite = 32920, kCmdStar = 33010, kCmdSortName = 32956,
                       kCmdSortDate = 32957;
  static constexpr int kThumbsReadyMsg = 0x0400 + 900;

  CPanelPresets(Window* parent, Profile& profile);
  ~CPanelPresets() override;

  // Creates the pane as a child of the host, sized to it.
  bool Build(Window& host);

  // What the pane asks of the program.
  // A preset was chosen: its template file (resolved), the variation number
  // (0 for the preset itself), its file name and list name.
  std::function<bool(const std::string& template_path, int variation, const std::string& file_name,
                     const std::string& name)>
      m_fnOpenPreset;
  std::function<void()> m_fnStart, m_fnStop;
  std::function<bool()> m_fnIsRunning;
  std::function<void(const std::string& file, const std::string& label)> m_fnHoverPreview;
  std::function<void(const std::string& path, int flag)> m_fnAddFavorite;
  // "Edit in Template Editor" on the chosen preset (its list path).
  std::function<void(const std::string& path)> m_fnEditPreset;
  // The picture that "Create Icon and Help..." offers as artwork (null: none).
  std::function<const CISImageEx*()> m_fnCurrentImage;

  void ScanPresetFolder();
  void RescanKeepSelection(const std::string& current_path);
  void SelectPresetByFileName(const std::string& name);
  void SelectCurrentPreset(const std::string& name);
  void UpdateSortMenu();
  void EnableStartStop(bool running);
  // Nothing chosen yet: no row is selected.
  void ClearChoice();
  bool IsMouseOverList() const;

  CPresetBrowserSelector& List() { return m_list; }
  CUserDiffData& Overlay() { return m_overlay; }
  const std::string& CurrentPreset() const { return m_strCurrent; }
  int SortOrder() const { return m_nSort; }
  const std::vector<PresetListEntry>& Entries() const { return m_entries; }
  bool ThumbnailsPending() const { return m_loader.IsBusy() || m_nPendingThumbs > 0; }

  static DialogTemplate Template();

 protected:
  bool OnInitDialog() override;
  void OnSize(int cx, int cy) override;
  bool OnCommand(int id, int code, Window* sender) override;
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;
  intptr_t OnMessage(int message, intptr_t w, intptr_t l) override;
  bool PreTranslateMessage(const InputMessage& m) override;
  void OnIdleUpdate() override;

 private:
  void Choose();
  void OnStarPreset();
  void OnSortBy(int order);
  void OnDeletePreset();
  void OnCreateIconAndHelp();
  void TakeThumbnails();
  int FindRowOfItem(int item_index) const;

  Profile& m_profile;
  CPresetBrowserSelector m_list;
  CUserDiffData m_overlay;
  int m_nSort = 0;
  std::string m_strScanned;
  int m_nRememberedFolder = -1;
  std::string m_strCurrent;
  bool m_bCreated = false;
  int m_nRunning = -1;  // the running state last shown (-1 before the first)
  int m_nPendingThumbs = 0;
  std::vector<PresetListEntry> m_entries;
  PresetThumbnailLoader m_loader;
};

}  // namespace wyl
