// The Presets pane: list set-up, folder scan into the list, choosing,
// menus, and the thumbnails that arrive from the loader thread.
#include "app/panel_presets.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "files/path_functions.h"
#include "files/preset_records.h"
#include "platform/core/profile.h"
#include "platform/gui/cursor.h"
#include "platform/gui/message_box.h"
#include "platform/gui/metrics.h"
#include "templates/pack_dialogs/create_icon_help_dlg.h"

namespace wyl {

namespace fs = std::filesystem;

DialogTemplate CPanelPresets::Template() {
  DialogTemplate t;
  t.id = kDialogId;
  t.caption = "Presets";
  t.size = {150, 300};
  t.style = ws::kChild;
  t.controls = {{ControlKind::StaticText, kListId, {2, 2, 148, 278}, ""},
                {ControlKind::PushButton, kStartId, {4, 283, 73, 297}, "Start"},
                {ControlKind::PushButton, kStopId, {77, 283, 146, 297}, "Stop"}};
  return t;
}

CPanelPresets::CPanelPresets(Window* parent, Profile& profile)
    : CBlackDlg(Template(), parent), m_profile(profile), m_overlay(kUserDiffProduct, "objectpacks") {
  m_nSort = m_profile.GetProfileInt("Settings", "PresSort", 0);
  static bool menus = false;
  if (!menus) {
    menus = true;
    CMultipleSelector::RegisterMenu(
        kMenuByName, Menu({{kCmdStar, "Star Preset"}, {kCmdFavorite, "Add to Favorite Sheet..."}, MenuItem::Separator(),
                           {kCmdEdit, "Edit in Template Editor"}, {kCmdIconHelp, "Create Icon and Help..."},
                           {kCmdDelete, "Delete Preset"}, MenuItem::Separator(),
                           {kCmdSortName, "Sort by Name", true}, {kCmdSortDate, "Sort by Date"}}));
    CMultipleSelector::RegisterMenu(
        kMenuByDate, Menu({{kCmdFavorite, "Add to Favorite Sheet..."}, MenuItem::Separator(),
                           {kCmdEdit, "Edit in Template Editor"}, {kCmdIconHelp, "Create Icon and Help..."},
                           {kCmdDelete, "Delete Preset"}, MenuItem::Separator(), {kCmdSortName, "Sort by Name"},
                           {kCmdSortDate, "Sort by Date", true}}));
    CMultipleSelector::RegisterMenu(kMenuFolder, Menu({{kCmdOpenFolder, "Open Folder"}, {kCmdRescan, "Rescan"}}));
  }
}

CPanelPresets::~CPanelPresets() { m_loader.Stop(); }

bool CPanelPresets::Build(Window& host) {
  if (!CreateModeless(&host, true)) return false;
  MoveWindow(host.GetClientRect());
  return true;
}

bool CPanelPresets::OnInitDialog() {
  CBlackDlg::OnInitDialog();
  m_list.m_bListMode = true;
  m_list.SetColumnCount(1);
  m_list.m_nRowHeight = 62;
  m_list.m_dCellRatio = 1.19;
  m_list.m_nPopSize = 0;
  m_list.m_bBorder = true;
  m_list.m_bShowSearchLine = true;
  m_list.SetExpandHeight(0);
  m_list.m_bTwoLine = true;
  m_list.m_bGroups = true;
  m_list.m_bHoverNotify = true;
  m_list.m_nFolderMenu = kMenuFolder;
  m_list.m_strEmptyText = "No presets in this folder";
  m_list.SetProfile(&m_profile);
  UpdateSortMenu();
  if (Window* ph = GetControl(kListId)) m_list.CreateOverControl(this, ph);
  ScanPresetFolder();
  m_bCreated = true;
  EnableStartStop(m_fnIsRunning && m_fnIsRunning());
  // The template chosen last is chosen again (only one the list shows).
  const std::string last = m_profile.GetProfileString("Settings", "LastZef5", "Quorrin.zef");
  if (!last.empty() && m_fnOpenPreset) {
    const std::string before = m_strCurrent;
    SelectPresetByFileName(last);
    if (m_list.GetCurSel() >= 0 && !m_list.IsFolderItem(m_list.GetCurSel()))
      Choose();
    else
      m_strCurrent = before;
  }
  return true;
}

void CPanelPresets::UpdateSortMenu() {
  if (m_nSort == 0) m_list.m_nItemMenu = kMenuByName;
  else if (m_nSort == 1) m_list.m_nItemMenu = kMenuByDate;
}

void CPanelPresets::OnSize(int cx, int cy) {
  CBlackDlg::OnSize(cx, cy);
  if (!m_list.IsCreated()) return;
  const int h = std::max(100, cy), w = std::max(100, cx);
  const Font f = GetFont();
  const int g = Metrics::DluToPixelsY(3, f), fl = Metrics::DluToPixelsY(16, f);
  int buttons_top = h;
  for (int id : {kStopId, kStartId}) {
    Window* b = GetControl(id);
    if (!b) continue;
    Rect r = b->GetRectInParent();
    const int bh = r.Height();
    r.bottom = h - g;
    r.top = r.bottom - bh;
    b->MoveWindow(r);
    buttons_top = std::min(buttons_top, r.top);
  }
  Rect lr = m_list.GetRectInParent();
  lr.right = w;
  lr.bottom = std::min(h - fl, buttons_top - g);
  if (lr.bottom > lr.top) m_list.MoveWindow(lr);
}

bool CPanelPresets::PreTranslateMessage(const InputMessage& m) {
  if (m.kind == InputMessage::Kind::KeyDown && (m.vk == vk::kEscape || m.vk == vk::kReturn) && m.target != &m_list)
    return true;
  return CBlackDlg::PreTranslateMessage(m);
}

// ---- Scan ------------------------------------------------------------------------

void CPanelPresets::ScanPresetFolder() {
  OverrideCursor wait;
  m_list.RemoveAll();
  PresetScanResult scan = wyl::ScanPresetFolder(m_overlay, m_nSort, m_profile);
  m_strScanned = scan.scanned_folder;
  m_entries = std::move(scan.entries);
  std::vector<PresetThumbnailLoader::Job> jobs;
  for (size_t row = 0; row < m_entries.size(); ++row) {
    const PresetListEntry& e = m_entries[row];
    const int item = m_list.AddItem(nullptr, e.name, e.info, e.path, int(row), false, -1);
    if (e.kind == PresetListEntry::kPreset) {
      m_list.SetItemFlags(item, uint8_t(e.flags));
      m_list.SetItemNote(item, e.note);
      for (const auto& [file, name] : e.variations) m_list.AddSubItem(item, file, name);
    }
    jobs.push_back({int(row), e.thumbnail, e.kind == PresetListEntry::kPreset});
  }
  m_nPendingThumbs = int(jobs.size());
  m_loader.Start(std::move(jobs), [this] { Post(kThumbsReadyMsg); });
  m_list.Invalidate();
}

intptr_t CPanelPresets::OnMessage(int message, intptr_t w, intptr_t l) {
  if (message == kThumbsReadyMsg) {
    TakeThumbnails();
    return 0;
  }
  return CBlackDlg::OnMessage(message, w, l);
}

int CPanelPresets::FindRowOfItem(int row) const {
  for (int i = 0; i < m_list.GetCount(); ++i) {
    const CSelectorItem* it = m_list.Item(i);
    if (it->group_state != 100 && it->value == row) return i;
  }
  return -1;
}

void CPanelPresets::TakeThumbnails() {
  // Whether the loader has ended is read before its results are taken, so
  // that everything it made is among them: read after, a picture it made
  // between the two was taken and dropped.
  const bool ended = !m_loader.IsBusy();
  bool any = false;
  for (auto& r : m_loader.TakeResults()) {
    --m_nPendingThumbs;
    if (!r.picture) continue;
    const int item = FindRowOfItem(r.row);
    if (item < 0) continue;
    m_list.SetItemImage(item, *r.picture, false);
    any = true;
  }
  // The loader has ended: whatever is still missing did not load.
  if (ended) m_nPendingThumbs = 0;
  if (any) m_list.Invalidate();
}

// ---- Selection -----------------------------------------------------------------------

void CPanelPresets::SelectPresetByFileName(const std::string& name) {
  const std::string n = NormalizePresetFileName(name);
  m_strCurrent = n;
  if (!m_bCreated && !m_list.IsCreated()) return;
  if (m_list.SelectByFileName(n) >= 0) {
    m_list.m_strSelName = m_list.GetItemName(m_list.GetCurSel());
    return;
  }
  if (ParseVariationExtension(n) > 0) {
    const int g = m_list.FindGroupOfSubItem(n);
    if (g >= 0 && m_list.GetSubItemState(g) == 10) m_list.ToggleSubItems(g);
    if (m_list.SelectByFileName(n) >= 0) {
      m_list.m_strSelName = m_list.GetItemName(m_list.GetCurSel());
      return;
    }
  }
  m_list.m_nSel = -1;
  m_list.m_strSelName.clear();
  m_list.Invalidate();
}

void CPanelPresets::ClearChoice() {
  m_list.m_nSel = -1;
  m_list.m_strSelName.clear();
  m_list.m_strSelPath.clear();
  m_list.Invalidate();
}

void CPanelPresets::SelectCurrentPreset(const std::string& name) {
  if (!name.empty() && name.find('.') != std::string::npos) SelectPresetByFileName(name);
}

void CPanelPresets::RescanKeepSelection(const std::string& current_path) {
  if (!m_list.IsCreated()) return;
  const int offset = m_list.m_nOffset;
  ScanPresetFolder();
  m_list.m_nOffset = offset;
  const std::string part = files::GetFileNameFromPath(current_path);
  if (!part.empty() && part.find('.') != std::string::npos) {
    SelectPresetByFileName(part);
    m_list.m_strSelName = m_list.GetCurSel() >= 0 ? m_list.GetItemName(m_list.GetCurSel()) : std::string();
  } else {
    m_list.m_nSel = -1;
    m_list.m_strSelName.clear();
  }
  m_list.Invalidate();
}

void CPanelPresets::EnableStartStop(bool running) {
  m_nRunning = running ? 1 : 0;
  if (!m_list.IsCreated()) return;
  m_list.EnableWindow(!running);
  m_list.Invalidate();
  EnableControl(kStartId, !running);
  EnableControl(kStopId, running);
}

void CPanelPresets::OnIdleUpdate() {
  CBlackDlg::OnIdleUpdate();
  const int running = (m_fnIsRunning && m_fnIsRunning()) ? 1 : 0;
  if (running != m_nRunning) EnableStartStop(running != 0);
}

bool CPanelPresets::IsMouseOverList() const {
  return IsWindowVisible() && m_list.IsCreated() && m_list.GetWindowRect().PtInRect(GetCursorPos());
}

// ---- Notifications of the list ----------------------------------------------------------

void CPanelPresets::OnScroll(Orientation o, int code, int pos, Window* sender) {
  if (sender != &m_list || o != Orientation::Horizontal) {
    CBlackDlg::OnScroll(o, code, pos, sender);
    return;
  }
  if (code == SelectorGrid::kHover) {
    const int p = pos - 1;
    if (pos > 0 && m_list.GetItemIndex(p) >= 0) {
      if (!m_list.IsFolderItem(p) && m_fnHoverPreview)
        m_fnHoverPreview(m_list.GetItemFileName(p) + ".jpg", m_list.GetItemName(p));
    } else if (pos == 0 && m_fnHoverPreview) {
      m_fnHoverPreview({}, {});
    }
    return;
  }
  Choose();
}

void CPanelPresets::Choose() {
  const int offset = m_list.m_nOffset;
  if (m_strScanned != m_overlay.GetRelativeFolder()) {
    ScanPresetFolder();
    return;
  }
  const int pos = m_list.GetCurSel();
  const int item = m_list.GetItemIndex(pos);
  const CSelectorItem* it = m_list.Item(item);
  if (!it) return;
  if (m_list.IsFolderItem(pos)) {
    const std::string name = m_list.GetItemFileName(pos);
    if (name != "..") {
      m_nRememberedFolder = pos;
      m_overlay.SetRelativeFolder(name, true);
      ScanPresetFolder();
      m_list.m_nSel = -1;
    } else {
      m_list.m_nOffset = 0;
      m_overlay.SetRelativeFolder("", true);
      ScanPresetFolder();
      m_list.SetCurSel(m_nRememberedFolder);
    }
    m_list.Invalidate();
    return;
  }
  const std::string file = it->path;
  const std::string name = it->name;
  if (!file.empty()) {
    // A variation row names its group's template and its own number.
    std::string tmpl = file;
    int variation = 0;
    if (it->group_state == 100) {
      if (const CSelectorItem* g = m_list.FindItemByValue(it->group_key)) tmpl = g->path;
      variation = std::max(0, ParseVariationExtension(file));
    }
    m_strCurrent = file;
    std::string resolved = m_overlay.ResolvePath(tmpl);
    if (resolved.empty()) resolved = tmpl;
    if (m_fnOpenPreset) m_fnOpenPreset(resolved, variation, file, name);
    if (m_fnHoverPreview) m_fnHoverPreview("HOLD", {});
  }
  m_list.m_nOffset = offset;
  // A preset's variations fold and unfold through its variations button (or a double click).
  if (m_list.m_strSearch.empty() && (m_list.m_bDoubleClick || m_list.m_bExpandZoneClick)) m_list.ToggleSubItems(item);
  m_list.m_bDoubleClick = 0;
  m_list.Invalidate();
}

// ---- Commands ------------------------------------------------------------------------------

bool CPanelPresets::OnCommand(int id, int code, Window* sender) {
  switch (id) {
    case kStartId:
      if (m_fnStart) m_fnStart();
      return true;
    case kStopId:
      if (m_fnStop) m_fnStop();
      return true;
    case kCmdStar: OnStarPreset(); return true;
    case kCmdSortName: OnSortBy(0); return true;
    case kCmdSortDate: OnSortBy(1); return true;
    case kCmdRescan:
      ScanPresetFolder();
      m_list.m_nSel = -1;
      m_list.Invalidate();
      return true;
    case kCmdOpenFolder:
      if (m_list.IsFolderItem(m_list.GetCurSel())) Choose();
      return true;
    case kCmdFavorite:
      if (m_list.GetCurSel() >= 0 && m_fnAddFavorite) m_fnAddFavorite(m_list.GetItemPath(m_list.GetCurSel()), 0);
      return true;
    case kCmdDelete: OnDeletePreset(); return true;
    case kCmdEdit: {
      const int sel = m_list.GetCurSel();
      if (sel >= 0 && !m_list.IsFolderItem(sel) && m_fnEditPreset) m_fnEditPreset(m_list.GetItemPath(sel));
      return true;
    }
    case kCmdIconHelp: OnCreateIconAndHelp(); return true;
    default:
      return CBlackDlg::OnCommand(id, code, sender);
  }
}

void CPanelPresets::OnStarPreset() {
  const std::string path = m_list.GetItemPath(m_list.GetCurSel());
  if (path.empty()) return;
  ToggleStarredPreset(path, m_profile);
  for (int i = 0; i < m_list.GetCount(); ++i) {
    CSelectorItem* it = m_list.Item(i);
    if (it->path != path) continue;
    it->tag_flags = uint8_t(IsPresetStarred(path, m_profile) ? (it->tag_flags | 0x80) : (it->tag_flags & 0x7F));
    break;
  }
  m_list.ApplySearch();
  m_list.Invalidate();
}

void CPanelPresets::OnSortBy(int order) {
  if (m_list.GetCurSel() < 0) return;
  m_nSort = order;
  m_profile.WriteProfileInt("Settings", "PresSort", order);
  UpdateSortMenu();
  ScanPresetFolder();
  SelectCurrentPreset(m_strCurrent);
}

void CPanelPresets::OnCreateIconAndHelp() {
  const int pos = m_list.GetCurSel();
  if (pos < 0 || !m_list.Item(m_list.GetItemIndex(pos))) {
    MessageBox(this, "Select a preset before creating its icon or help file.", {}, MB_OK);
    return;
  }
  if (m_list.IsFolderItem(pos)) {
    MessageBox(this, "Select a preset rather than a preset folder.", {}, MB_OK);
    return;
  }
  const std::string path = m_list.GetItemPath(pos);
  std::string R = m_overlay.ResolvePath(path);
  if (R.empty()) R = path;
  std::string lower = R;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  auto endsWith = [&](const std::string& e) {
    return lower.size() >= e.size() && lower.compare(lower.size() - e.size(), e.size(), e) == 0;
  };
  if (!endsWith(".zef") && !endsWith(".hdzef")) {
    MessageBox(this, "Create Icon and Help is available for the main preset, not a variation.", {}, MB_OK);
    return;
  }
  const CISImageEx* output = m_fnCurrentImage ? m_fnCurrentImage() : nullptr;
  CCreateIconHelpDlg dlg(this, R, m_list.GetItemName(pos), m_list.GetItemInfo(pos), m_overlay.GetRelativeFolder(),
                         output, &m_profile);
  dlg.DoModal();
  // The new icon and help page show at once.
  ScanPresetFolder();
  m_list.m_nSel = -1;
  if (m_list.SelectByFileName(fs::path(R).filename().string()) >= 0)
    m_list.m_strSelName = m_list.GetItemName(m_list.GetCurSel());
  m_list.Invalidate();
}

void CPanelPresets::OnDeletePreset() {
  const int pos = m_list.GetCurSel();
  const std::string P = m_list.GetItemPath(pos);
  if (P.empty() || m_list.IsFolderItem(pos)) return;
  // Only plain file names of this folder are ever removed.
  if (P.find('/') != std::string::npos || P.find('\\') != std::string::npos || P == "." || P == "..") return;
  const int origin = m_overlay.GetFileOrigin(P);
  if (origin == CUserDiffData::kNowhere) return;
  const int number = ParseVariationExtension(P);
  std::error_code ec;
  if (number < 1) {
    if (origin == CUserDiffData::kStockOnly) {
      MessageBox(this, "Factory Preset\nThis is an original Factory Preset.\nFactory files cannot be deleted.", {}, MB_OK);
      return;
    }
    const char* ask = origin == CUserDiffData::kUserOverridesStock
                          ? "Revert to Factory?\nThis is a modified Factory Preset.\nRevert all changes to the original "
                            "settings?\n(this will also delete all user added variations for this preset)"
                          : "Confirm Delete?\nDo you want to delete the user preset?";
    if (MessageBox(this, ask, {}, MB_YESNO) != IDYES) return;
    const std::string U = m_overlay.GetUserFilePathOf(P);
    if (!fs::remove(U, ec) && ec)
      MessageBox(this,
                 "Need Administrator privileges\nTo perform this operation you need Administrator privileges. Close the "
                 "program and run it using 'Run as Administrator'",
                 {}, MB_OK);
    const std::string less3 = U.substr(0, U.size() - 3);
    const std::string stem = fs::path(U).replace_extension().string();
    for (const std::string& c : {less3 + "ze2", less3 + "grf", stem + ".meta", less3 + "pal", stem + ".jpg",
                                 less3 + "ze3", stem + ".preview", less3 + "br7"})
      fs::remove(c, ec);
    int misses = 0;
    for (int n = 0; n <= 998 && misses <= 10; ++n) {
      char ext[8];
      std::snprintf(ext, sizeof ext, ".%03d", n);
      const std::string V = stem + ext;
      const std::string vname = fs::path(V).filename().string();
      if (m_overlay.GetFileOrigin(vname) != CUserDiffData::kNowhere) misses = 0;
      else ++misses;
      for (const std::string& f : {V, V + ".lyr", V + ".oln"}) fs::remove(f, ec);
    }
  } else {
    if (origin == CUserDiffData::kStockOnly) {
      MessageBox(this,
                 "Factory Variation\nThis is an original Factory Variation.\nFactory files cannot be deleted (but they "
                 "can be user modified).",
                 {}, MB_OK);
      return;
    }
    const char* ask = origin == CUserDiffData::kUserOverridesStock
                          ? "Revert to Factory?\nThis is a modified Factory Variation.\nRevert changes to the original settings?"
                          : "Confirm Delete?\nDo you want to delete the selected user variation?\n(there will be a gap in "
                            "file sequences)";
    if (MessageBox(this, ask, {}, MB_YESNO) != IDYES) return;
    fs::remove(m_overlay.GetUserFilePathOf(P), ec);
  }
  RescanKeepSelection(m_strCurrent);
}

}  // namespace wyl
