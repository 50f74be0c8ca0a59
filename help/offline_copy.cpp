#include "help/offline_copy.h"

#include "help/help_topic.h"

namespace wyl::help {

std::string OfflineRelativePath(std::string_view a) {
  const size_t last = a.rfind('/');
  if (last == std::string_view::npos || last == 0) return {};
  std::string_view file = a.substr(last + 1);
  std::string_view head = a.substr(0, last);
  const size_t prev = head.rfind('/');
  if (!IsPlainPageName(file)) return {};
  if (prev == std::string_view::npos) return std::string(file);
  std::string_view sub = head.substr(prev + 1);
  if (!IsPlainPageName(sub)) return std::string(file);
  return std::string(sub) + "/" + std::string(file);
}

std::filesystem::path OfflineCopyPath(std::string_view address, std::string_view offline_page) {
  if (!offline_page.empty()) return HelpPagePath(offline_page);
  const std::string rel = OfflineRelativePath(address);
  if (rel.empty()) return {};
  return GetHelpFolder() / rel;
}

std::string EscapeHtml(std::string_view s) {
  std::string o;
  for (char c : s) {
    switch (c) {
      case '&': o += "&amp;"; break;
      case '<': o += "&lt;"; break;
      case '>': o += "&gt;"; break;
      case '"': o += "&quot;"; break;
      default: o += c;
    }
  }
  return o;
}

std::string OfflineErrorPage(std::string_view address, const std::filesystem::path& copy) {
  return "<!DOCTYPE html><html><head></head><body>No internet connection and no offline copy exist:<p>" +
         EscapeHtml(address) + "<p>or<p>" + EscapeHtml(copy.string()) + "</body></html>";
}

}  // namespace wyl::help
