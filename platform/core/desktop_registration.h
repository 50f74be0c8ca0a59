// File types on the desktop: the program's shared-mime-info package and
// .desktop entry in the user's data folder (in place of per-user file
// associations), and the look-up of the application that opens a type.
// Follows the XDG base directory, shared-mime-info, desktop entry and MIME
// applications associations specifications.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace wyl {

// A file type the program declares: its MIME name, a description and the
// file-name patterns ("*.wpk") that give it.
struct MimeTypeDecl {
  std::string type;
  std::string comment;
  std::vector<std::string> globs;
};

// What the program registers: <data home>/mime/packages/<id>.xml declares
// `declared`; <data home>/applications/<id>.desktop runs `command` (an
// argument vector, the file appended as %f) for the types in `opened`.
struct DesktopFileTypes {
  std::string id;
  std::string name;
  std::string comment;
  std::vector<std::string> command;
  std::vector<MimeTypeDecl> declared;
  std::vector<std::string> opened;
};

struct FileTypeRegistration {
  bool ok = false;       // both files are as they should be
  bool changed = false;  // something was written
  std::string error;     // why not ok, or a warning (the MIME cache not rebuilt)
};

// Writes only what differs from what is there, so a second call with the
// same description writes nothing. After a new MIME package the user's MIME
// cache is rebuilt (update-mime-database, started with an argument vector).
// For each opened type that has no default application in the user's
// mimeapps.list, this program becomes its default; a default the user chose
// is left alone.
FileTypeRegistration RegisterDesktopFileTypes(const DesktopFileTypes& types);

// The text of the two files (also used by the tests).
std::string FormatMimePackage(const std::vector<MimeTypeDecl>& types);
std::string FormatDesktopEntry(const DesktopFileTypes& types);
// One Exec argument quoted as the desktop entry format asks ("..." with \",
// \`, \$ and \\ escaped, % doubled), then escaped for the file's value level.
std::string QuoteExecArgument(std::string_view arg);

// The desktop entry id ("name.desktop") of the application that opens a MIME
// type: the first installed default or added association of the mimeapps.list
// files, else the first installed entry whose MimeType lists the type. Empty
// when no application opens it.
std::string FindMimeTypeHandler(std::string_view type);

// XDG base folders: $XDG_DATA_HOME / $XDG_CONFIG_HOME when absolute, else
// ~/.local/share and ~/.config; the search lists $XDG_DATA_DIRS (default
// /usr/local/share:/usr/share) and $XDG_CONFIG_DIRS (default /etc/xdg).
std::filesystem::path GetXdgDataHome();
std::filesystem::path GetXdgConfigHome();
std::vector<std::filesystem::path> GetXdgDataDirs();
std::vector<std::filesystem::path> GetXdgConfigDirs();

}  // namespace wyl
