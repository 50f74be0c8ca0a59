#include "help/help_topic.h"

#include <fstream>
#include <mutex>

#include "platform/core/known_folders.h"
#include "platform/core/text.h"

namespace wyl::help {

namespace fs = std::filesystem;

namespace {
std::mutex g_folder_lock;
fs::path g_folder_for_tests;
}  // namespace

fs::path GetHelpFolder() {
  {
    std::lock_guard<std::mutex> g(g_folder_lock);
    if (!g_folder_for_tests.empty()) return g_folder_for_tests;
  }
  return GetStockContentFolder() / "Help";
}

void SetHelpFolderForTests(const fs::path& folder) {
  std::lock_guard<std::mutex> g(g_folder_lock);
  g_folder_for_tests = folder;
}

bool IsPlainPageName(std::string_view n) {
  if (n.empty() || n.size() > 255 || n == "." || n == "..") return false;
  for (unsigned char c : n)
    if (c < 0x20 || c == '/' || c == '\\' || c == 0x7F || c == ':') return false;
  return true;
}

fs::path HelpPagePath(std::string_view name) {
  if (!IsPlainPageName(name)) return {};
  return GetHelpFolder() / fs::path(std::string(name));
}

fs::path GetHelpTopicPath(std::string_view topic) {
  if (!IsPlainPageName(topic)) return {};
  return GetHelpFolder() / (std::string(topic) + ".md");
}

bool ReadUtf8TextFile(const fs::path& path, std::string& text) {
  text.clear();
  std::error_code ec;
  if (path.empty() || !fs::is_regular_file(path, ec)) return false;
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  f.seekg(0, std::ios::end);
  const std::streamoff size = f.tellg();
  if (size < 0 || size > kMaxTopicBytes) return false;
  f.seekg(0);
  std::string bytes(size_t(size), '\0');
  if (size > 0 && !f.read(bytes.data(), size)) return false;
  std::string_view v = bytes;
  if (v.size() > 2 && v.substr(0, 3) == "\xEF\xBB\xBF") v.remove_prefix(3);
  if (v.empty()) return true;
  // Through UTF-16 and back, so that invalid sequences become U+FFFD.
  text = Utf16ToUtf8(Utf8ToUtf16(v));
  return !text.empty();
}

std::string MissingTopicPage(std::string_view topic, const fs::path& path) {
  return "# Help topic \"" + std::string(topic) + "\" is not available\n\nLooked for the topic file at:\n\n" +
         path.string() + "\n\nThis topic hasn't been written yet, or the install is missing the help folder.";
}

std::string LoadHelpTopic(std::string_view topic) {
  fs::path path = GetHelpTopicPath(topic);
  std::string text;
  if (!path.empty() && ReadUtf8TextFile(path, text)) return text;
  if (path.empty()) path = GetHelpFolder() / "?";
  return MissingTopicPage(topic, path);
}

}  // namespace wyl::help
