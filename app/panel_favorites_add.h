// Presets added to the favourite sheet from the panes: the Presets pane's
// "Add to Favorite Sheet..." and the painting page's "Save Changes To
// Favorites". The sheet opens over the view when it is not open; with a
// snapshot the document's settings are written beside the sheet first.
#pragma once

#include <string>

namespace wyl {

class CMainFrame;

// `path` as the Presets pane's list holds it (resolved in the template folders).
void AddPresetToFavoriteSheet(CMainFrame& frame, const std::string& path, bool withSnapshot);
// The preset chosen in the Presets pane, else the current template.
void AddChosenPresetToFavoriteSheet(CMainFrame& frame, bool withSnapshot);

}  // namespace wyl
