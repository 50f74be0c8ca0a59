// The quick-help pane's rules: which file a page name shows, and what a link
// clicked in a page does.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace wyl::help {

// The file of a page: "index.htm" means "index_full.htm"; the overlay's copy
// (`inOverlay` gives its path, "" when it has none) before the help folder; a ".hdhtm" twin beside it wins; a page found nowhere, or a
// name that is not a plain file name, shows "index_full.htm".
std::filesystem::path ResolveHelpPanePage(const std::string& page, const std::filesystem::path& helpFolder,
                                          const std::function<std::string(const std::string&)>& inOverlay);

enum class HelpPaneLink { kNone, kExternal, kCommand, kManual, kBrowser, kSave, kContinuous, kIgnore, kPage };
HelpPaneLink ClassifyHelpPaneLink(const std::string* link);

}  // namespace wyl::help
