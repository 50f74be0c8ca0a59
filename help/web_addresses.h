// The maker's web addresses: settings (section "Web" of the profile) whose
// defaults are the site's own pages. Only http and https addresses are used.
#pragma once

#include <string>
#include <string_view>

namespace wyl {
class Profile;
}

namespace wyl::help {

struct WebAddresses {
  std::string site_root = "https://www.wylvora.com/";
  std::string version_text = "https://www.wylvora.com/wyl/version.txt";
  std::string download_page = "https://www.wylvora.com/wyl/download.htm";
  std::string news_version_page = "https://www.wylvora.com/wyl/version600.htm";
  std::string online_guide = "https://www.wylvora.com/wyl/guide/index.htm";
  std::string home_page = "https://www.wylvora.com/";
  std::string plugins_page = "https://www.wylvora.com/wyl/plugins.htm";

  // Each value from the profile; a value that is not a web address keeps its default.
  static WebAddresses Load(const Profile& profile);
};

// An http or https address of printable characters (no blanks), at most 2048 long.
bool IsWebAddress(std::string_view s);

}  // namespace wyl::help
