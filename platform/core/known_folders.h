// The folders the program finds by rule rather than by setting: its own
// folder, the stock content beside it, the user's documents, data,
// configuration and runtime folders (XDG base directories and user dirs).
// Each can be replaced for tests.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace wyl {

enum class KnownFolder {
  kProgram,       // folder of the running executable (/proc/self/exe)
  kStockContent,  // <program folder>/../share/wylvora
  kDocuments,     // XDG_DOCUMENTS_DIR of user-dirs.dirs, else the home folder
  kUserData,      // ($XDG_DATA_HOME or ~/.local/share)/wylvora: user copies of content
  kConfig,        // $XDG_CONFIG_HOME or ~/.config
  kHome,          // $HOME, else the password database's entry
  kRuntime,       // $XDG_RUNTIME_DIR when it is ours and private, else the system temp folder
  kSystemTemp,    // $TMPDIR when absolute, else /tmp
};

// The folder (lexically normal, no trailing separator). Never empty: the
// documents folder falls back to the home folder, the home folder to "/".
std::filesystem::path GetKnownFolder(KnownFolder which);
// Replaces a folder for the rest of the process (tests); empty restores it.
void SetKnownFolderForTests(KnownFolder which, const std::filesystem::path& path);

inline std::filesystem::path GetProgramFolder() { return GetKnownFolder(KnownFolder::kProgram); }
inline std::filesystem::path GetStockContentFolder() { return GetKnownFolder(KnownFolder::kStockContent); }
inline std::filesystem::path GetDocumentsFolder() { return GetKnownFolder(KnownFolder::kDocuments); }
inline std::filesystem::path GetUserDataFolder() { return GetKnownFolder(KnownFolder::kUserData); }
inline std::filesystem::path GetConfigFolder() { return GetKnownFolder(KnownFolder::kConfig); }
inline std::filesystem::path GetHomeFolder() { return GetKnownFolder(KnownFolder::kHome); }

// The running executable's full path.
std::filesystem::path GetProgramPath();

// The value of `key` (e.g. "XDG_DOCUMENTS_DIR") in the text of a
// user-dirs.dirs file: a quoted "$HOME/..." or absolute path, with
// backslash escapes. Empty when missing or malformed. Later lines win.
std::filesystem::path ParseUserDirsValue(std::string_view text, std::string_view key,
                                         const std::filesystem::path& home);

}  // namespace wyl
