// The per-process temporary folder "<system temp>/WYL_<pid>/" where named
// temporary images and working files live, and the removal of the folders
// that ended processes left behind. The folder is private (0700) and is used
// only when it is a real folder owned by this user, never a link.
#pragma once

#include <filesystem>

namespace wyl {

// The system temporary folder with one trailing separator ($TMPDIR or /tmp).
std::filesystem::path GetSystemTempPath();

// This process's folder, ending in a separator, so both
// GetTempFolder() / "name" and GetTempFolder().string() + "name" work.
// Made on the first call and kept for the life of the process; later calls
// return the kept path without touching the file system. When
// "WYL_<pid>" exists but is not a private folder of ours (a link, another
// user's, open to others), a fresh private "WYL_<pid>_XXXXXX" is made instead.
std::filesystem::path GetTempFolder();

// Deletes this process's folder and everything in it (links are removed, not
// followed). Called once at exit; GetTempFolder makes a new one afterwards.
void RemoveTempFolder();

// Deletes the "WYL_<n>" folders of the system temp folder whose process n no
// longer runs. Only real folders owned by this user are touched; links, files
// and folders of live processes (this one included) stay. Returns the number
// of folders removed.
int PurgeStaleTempFolders();

// For tests: the base folder used in place of the system temporary folder by
// GetTempFolder (on its next first call, after RemoveTempFolder) and
// PurgeStaleTempFolders; empty restores the system's.
void SetTempBaseForTests(const std::filesystem::path& base);

}  // namespace wyl
