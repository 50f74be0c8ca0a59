// The online guide's offline copies: where the copy of a web page lives in
// the help folder, and the page shown when neither can be had.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace wyl::help {

// "<sub folder>/<file>" from the address's last two parts ("guide/index.htm"
// for ".../guide/index.htm"); the file alone with one '/', empty without one
// after the first character. Parts that are not plain names give empty.
std::string OfflineRelativePath(std::string_view address);

// The offline copy: <help folder>/<relative path>, or <help folder>/<page>
// when a page name is given. Empty when there is none to form.
std::filesystem::path OfflineCopyPath(std::string_view address, std::string_view offline_page = {});

// The error page's HTML (the address and path escaped).
std::string OfflineErrorPage(std::string_view address, const std::filesystem::path& copy);

std::string EscapeHtml(std::string_view s);

}  // namespace wyl::help
