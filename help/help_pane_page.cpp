#include "help/help_pane_page.h"

#include <cctype>

namespace wyl::help {

namespace {

bool StartsNoCase(const std::string& s, const char* prefix) {
  for (size_t i = 0; prefix[i]; ++i)
    if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// A page is a plain file name: a link must not reach outside the help folders.
bool IsPlainName(const std::string& name) {
  return !name.empty() && name.find_first_of("/\\:") == std::string::npos && name != "." && name != "..";
}

bool IsFile(const std::filesystem::path& p) {
  std::error_code ec;
  return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

}  // namespace

std::filesystem::path ResolveHelpPanePage(const std::string& page, const std::filesystem::path& helpFolder,
                                          const std::function<std::string(const std::string&)>& inOverlay) {
  const std::filesystem::path home = helpFolder / "index_full.htm";
  const std::string name = page == "index.htm" ? "index_full.htm" : page;
  if (!IsPlainName(name)) return home;
  std::filesystem::path path;
  if (inOverlay) path = inOverlay(name);
  if (path.empty()) path = helpFolder / name;
  std::string twin = path.string();
  if (twin.size() >= 3) {
    twin.replace(twin.size() - 3, 3, "hdhtm");
    if (IsFile(twin)) path = twin;
  }
  return IsFile(path) ? path : home;
}

HelpPaneLink ClassifyHelpPaneLink(const std::string* link) {
  if (!link) return HelpPaneLink::kNone;
  const std::string& l = *link;
  if (StartsNoCase(l, "http:") || StartsNoCase(l, "mailto:") || StartsNoCase(l, "https:")) return HelpPaneLink::kExternal;
  if (StartsNoCase(l, "command:")) return HelpPaneLink::kCommand;
  if (l == "manual") return HelpPaneLink::kManual;
  if (l == "browser") return HelpPaneLink::kBrowser;
  if (l == "save") return HelpPaneLink::kSave;
  if (l == "Continuous") return HelpPaneLink::kContinuous;
  if (l == "print" || l == "create") return HelpPaneLink::kIgnore;
  return HelpPaneLink::kPage;
}

}  // namespace wyl::help
