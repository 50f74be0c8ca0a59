#include "help/web_addresses.h"

#include "platform/core/profile.h"
#include "platform/core/text.h"

namespace wyl::help {

bool IsWebAddress(std::string_view s) {
  if (s.size() > 2048) return false;
  const std::string low = ToLowerAscii(s.substr(0, 8));
  size_t head = low.rfind("https://", 0) == 0 ? 8 : low.rfind("http://", 0) == 0 ? 7 : 0;
  if (head == 0 || s.size() <= head) return false;
  for (unsigned char c : s)
    if (c <= 0x20 || c == 0x7F || c == '"' || c == '<' || c == '>' || c == '\\') return false;
  return true;
}

WebAddresses WebAddresses::Load(const Profile& p) {
  WebAddresses w;
  auto take = [&](const char* entry, std::string& field) {
    std::string v = p.GetProfileString("Web", entry, field);
    if (IsWebAddress(v)) field = v;
  };
  take("SiteRoot", w.site_root);
  take("VersionText", w.version_text);
  take("DownloadPage", w.download_page);
  take("NewsVersionPage", w.news_version_page);
  take("OnlineGuide", w.online_guide);
  take("HomePage", w.home_page);
  take("PluginsPage", w.plugins_page);
  return w;
}

}  // namespace wyl::help
