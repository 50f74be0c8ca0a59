// The folders the template editor's file questions open in, kept in the
// program's settings: the map and palette colour loads share "Inpath"/"load3",
// the export of maps and property list uses "Load"/"exportplist".
#pragma once

#include <filesystem>

namespace wyl {

class Profile;

struct RememberedFolder {
  const char* section;
  const char* value;
};
inline constexpr RememberedFolder kMapLoadFolder{"Inpath", "load3"};
inline constexpr RememberedFolder kExportFolder{"Load", "exportplist"};

// The folder a question opens in: the remembered one; when that is gone, its
// nearest parent that still exists (never the bare root). Empty when nothing
// usable is remembered, so the dialog opens where it would by default.
std::filesystem::path OpeningFolder(const RememberedFolder& which, const Profile& profile);
// After a choice: the chosen file's folder is remembered. A path without a
// folder changes nothing.
void RememberFolderOf(const RememberedFolder& which, const std::filesystem::path& chosen, Profile& profile);

}  // namespace wyl
