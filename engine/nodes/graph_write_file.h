// The Write File node's folder and name rules (the node itself lives in
// graph_write_file.cpp and is created through the type table).
#pragma once

#include <filesystem>
#include <string>

namespace wyl::engine {

// The folder Write File nodes write into: the host sets it to the folder of
// the full output before an export; empty restores the documents folder.
void SetWriteFileFolder(const std::filesystem::path& folder);
std::filesystem::path GetWriteFileFolder();
// A name part without the 24 characters a file name part may not hold
// (# % ; / \ " ' > < . ? : , & * | [ ] ( ) - + = @); blanks and underscores stay.
std::string CleanWriteFileName(const std::string& name);

}  // namespace wyl::engine
