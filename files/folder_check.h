// The checks of the folder picker: whether a typed folder path is valid and
// can be made, and making the folders of a path. Paths are absolute, with
// "/" between folder names; a name may not be empty, begin or end with a
// tab, blank or dot, nor hold any of " * : < > ? \ |.
#pragma once

#include <functional>
#include <string>

namespace wyl::files {

enum FolderCode { kFolderOk = 0, kFolderInvalid = 1, kFolderCannotCreate = 2, kFolderDeclined = -1 };

// Validates `path` (at most 259 characters); with `create` every missing
// folder of it is made. 0 valid (and, with create, existing), 1 invalid,
// 2 a folder could not be made.
int ValidateFolderPath(const std::string& path, bool create);

// The check of the picker's OK: an invalid path warns (`warn` gets the
// text) and returns its code; an existing folder returns 0; a missing one is
// made when `ask` (given the question) says yes, or at once when `ask` is
// empty; a refusal returns -1.
int CheckFolder(const std::string& path, const std::function<bool(const std::string&)>& ask,
                const std::function<void(const std::string&)>& warn);

// Removes one trailing "/", then checks the folder without asking (a
// missing folder is made). 0 when the folder exists or was made.
int MakeSurePathExists(std::string path, const std::function<void(const std::string&)>& warn = {});

}  // namespace wyl::files
