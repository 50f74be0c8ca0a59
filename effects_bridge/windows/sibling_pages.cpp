// The sibling programs' product pages.
#include "effects_bridge/windows/sibling_pages.h"

#include "platform/core/process.h"
#include "platform/core/profile.h"

namespace wyl {

std::string SiblingPageAddress(const std::string& name) {
  std::string page = Profile::App().GetProfileString("Settings", name + "page", "");
  // Only web addresses are opened: a setting cannot make the link start a program.
  if (page.rfind("https://", 0) != 0 && page.rfind("http://", 0) != 0) page = "https://www.corvanti.com/" + name;
  return page;
}

bool OpenSiblingPage(const std::string& name) { return ShellOpen(SiblingPageAddress(name)); }

}  // namespace wyl
