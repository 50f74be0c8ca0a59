// The engine's folders: user data under the documents folder, the stock
// modules folder beside the library, and the plug-in list.
#include "engine/core/user_data.h"

#include <dlfcn.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <system_error>

#include "platform/core/text.h"

namespace wyl::engine {

namespace fs = std::filesystem;

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// XDG_DOCUMENTS_DIR="$HOME/Documents" from user-dirs.dirs.
std::string DocumentsFromUserDirs(const std::string& home) {
  std::string config = Env("XDG_CONFIG_HOME");
  if (config.empty() && !home.empty()) config = home + "/.config";
  if (config.empty()) return "";
  std::ifstream in(config + "/user-dirs.dirs");
  std::string line;
  while (std::getline(in, line)) {
    const std::string key = "XDG_DOCUMENTS_DIR=";
    if (line.rfind(key, 0) != 0) continue;
    std::string v = line.substr(key.size());
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    if (v.rfind("$HOME", 0) == 0) v = home + v.substr(5);
    if (!v.empty() && v[0] == '/') return v;
  }
  return "";
}

void MakeFolder(const fs::path& p) {
  std::error_code ec;
  if (!fs::exists(p, ec)) fs::create_directory(p, ec);
}

}  // namespace

fs::path CUserData::GetRoot() const {
  std::string d = Env("XDG_DOCUMENTS_DIR");
  if (!d.empty() && d[0] == '/') return d;
  const std::string home = Env("HOME");
  d = DocumentsFromUserDirs(home);
  if (!d.empty()) return d;
  std::error_code ec;
  if (!home.empty()) {
    if (fs::is_directory(fs::path(home) / "Documents", ec)) return fs::path(home) / "Documents";
    return home;
  }
  return fs::temp_directory_path(ec);
}

fs::path CUserData::GetFolder(const std::string& sub) const {
  const fs::path product = GetRoot() / m_sProduct;
  const fs::path folder = product / sub;
  MakeFolder(product);
  MakeFolder(folder);
  return folder;
}

fs::path CUserData::GetFilePath(const std::string& sub, const std::string& file) const {
  return GetFolder(sub) / file;
}

fs::path ProgramFolder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&ProgramFolder), &info) && info.dli_fname && info.dli_fname[0]) {
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::path(info.dli_fname), ec);
    if (!ec) return p.parent_path();
  }
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).parent_path();
}

fs::path ModulesFolder() {
  const std::string env = Env("VORTREL_MODULES_DIR");
  if (!env.empty()) return env;
  return ProgramFolder().parent_path() / "share" / "wylvora" / "Modules";
}

fs::path StockTexturesFolder() { return ModulesFolder().parent_path() / "textures"; }

namespace {
std::mutex g_plugin_mutex;
std::vector<std::pair<std::string, std::string>>& PluginList() {
  static std::vector<std::pair<std::string, std::string>> list;
  return list;
}
}  // namespace

void AddPluginPath(const std::string& path, const std::string& name) {
  std::lock_guard lock(g_plugin_mutex);
  PluginList().emplace_back(path, name);
}

std::string FindPluginPath(const std::string& keyword) {
  const std::string key = ToLowerAscii(keyword);
  std::lock_guard lock(g_plugin_mutex);
  for (const auto& [path, name] : PluginList())
    if (name == key) return path;
  return "";
}

}  // namespace wyl::engine
