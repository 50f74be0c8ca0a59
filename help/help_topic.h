// Help topics and pages: where they live (the "Help" folder of the stock
// content), how a topic file is read, and the page shown when a topic is
// missing. Names that come from pages or links are checked: only a plain file
// name inside the help folder is ever opened.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace wyl::help {

// The stock "Help" folder (replaceable for tests).
std::filesystem::path GetHelpFolder();
void SetHelpFolderForTests(const std::filesystem::path& folder);

// A file name without folders: no separators, not "." or "..", no control characters.
bool IsPlainPageName(std::string_view name);
// The page's path in the help folder; empty when the name is not plain.
std::filesystem::path HelpPagePath(std::string_view name);

// <help folder>/<topic>.md; empty for a topic that is not a plain name.
std::filesystem::path GetHelpTopicPath(std::string_view topic);

inline constexpr int64_t kMaxTopicBytes = 8388608;
// Reads a UTF-8 text file of at most 8 MiB (a byte-order mark is skipped;
// invalid sequences become U+FFFD). False (text empty) when it cannot be read.
bool ReadUtf8TextFile(const std::filesystem::path& path, std::string& text);

// The page shown for a topic whose file cannot be read.
std::string MissingTopicPage(std::string_view topic, const std::filesystem::path& path);

// The text to show for a topic: its file, or the missing-topic page.
std::string LoadHelpTopic(std::string_view topic);

}  // namespace wyl::help
