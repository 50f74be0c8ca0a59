#include "app/panel_favorites_add.h"

#include <filesystem>
#include <system_error>

#include "app/main_frame_wnd.h"
#include "app/panel_presets.h"
#include "browsers/windows/favorite_sheet.h"
#include "document/wyl_doc.h"

namespace wyl {

void AddPresetToFavoriteSheet(CMainFrame& frame, const std::string& path, bool withSnapshot) {
  if (path.empty()) return;
  auto* presets = dynamic_cast<CPanelPresets*>(frame.Panes().GetContent(4010));
  std::string resolved = presets ? presets->Overlay().ResolvePath(path) : std::string();
  if (resolved.empty()) resolved = path;
  if (!frame.IsFavoriteSheetOpen()) frame.ToggleFavoriteSheet();
  CFavoriteSheet* sheet = frame.FavoriteSheet();
  if (!sheet) return;
  std::string snapshot;
  if (withSnapshot) {
    const std::filesystem::path folder = CFavoriteSheet::GetFavoritesFolder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    snapshot = frame.Document().WriteSettingsSnapshot(folder).string();
  }
  sheet->AddFavorite(resolved, snapshot);
  sheet->BoardWnd().Invalidate();
}

void AddChosenPresetToFavoriteSheet(CMainFrame& frame, bool withSnapshot) {
  std::string path;
  if (auto* presets = dynamic_cast<CPanelPresets*>(frame.Panes().GetContent(4010))) {
    const int sel = presets->List().GetCurSel();
    if (sel >= 0 && !presets->List().IsFolderItem(sel)) path = presets->List().GetItemPath(sel);
  }
  if (path.empty()) path = frame.Document().App().m_sTemplatePath.string();
  AddPresetToFavoriteSheet(frame, path, withSnapshot);
}

}  // namespace wyl
