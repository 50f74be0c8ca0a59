#include "templates/dialog_folders.h"

#include <string>
#include <system_error>

#include "platform/core/profile.h"

namespace wyl {

namespace fs = std::filesystem;

fs::path OpeningFolder(const RememberedFolder& which, const Profile& profile) {
  const fs::path kept = profile.GetProfileString(which.section, which.value, "");
  // Only a full path names a place; a relative one would depend on where
  // the program happened to start.
  if (kept.empty() || !kept.is_absolute()) return {};
  std::error_code ec;
  fs::path start = kept.lexically_normal();
  if (!start.has_filename()) start = start.parent_path();  // a trailing separator
  for (fs::path p = start; !p.empty() && p != p.root_path(); p = p.parent_path()) {
    if (fs::is_directory(p, ec)) return p;
    if (p.parent_path() == p) break;
  }
  return {};
}

void RememberFolderOf(const RememberedFolder& which, const fs::path& chosen, Profile& profile) {
  const fs::path folder = chosen.parent_path();
  if (folder.empty()) return;
  profile.WriteProfileString(which.section, which.value, folder.string());
}

}  // namespace wyl
