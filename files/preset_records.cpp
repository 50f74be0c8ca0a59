// Preset records: the stock version table, stars and recent presets.
#include "files/preset_records.h"

#include <cstdlib>

#include "platform/core/profile.h"
#include "platform/core/text.h"

namespace wyl {

namespace {

constexpr const char* kSection = "Settings";
constexpr const char* kStarred = "StarredPresets";
constexpr const char* kRecent = "RecentPresets";
constexpr size_t kMaxRecent = 5;
constexpr int kCurrentVersion = 9;

// The stock presets the program ships, newest first, with the version that
// brought each one.
struct StockVersion {
  const char* title;
  int version;
};
constexpr StockVersion kStockVersions[] = {
    {"quorrin", 9},        {"foliage", 9},   {"pointillist", 8}, {"pen and ink", 8},
    {"pencil sketch", 7},  {"dry brush", 7}, {"impasto", 6},     {"watercolour", 5},
    {"gouache", 4},        {"pastel", 3},    {"impressionist", 2}, {"classic oil", 2},
};

std::vector<std::string> Split(const std::string& s) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= s.size()) {
    const size_t end = s.find(';', start);
    out.push_back(s.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

std::string Join(const std::vector<std::string>& parts) {
  std::string s;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) s += ';';
    s += parts[i];
  }
  return s;
}

}  // namespace

int GetPresetIntroducedVersion(const std::string& title) {
  const std::string l = ToLowerAscii(title);
  for (const StockVersion& row : kStockVersions)
    if (l == row.title) return row.version;
  return 0;
}

std::string MakePresetVersionBadge(const std::string& title) {
  const int v = GetPresetIntroducedVersion(title);
  if (v == kCurrentVersion) return "NEW";
  if (v < 2) return {};
  return "V" + std::to_string(v);
}

std::string MakePresetVersionTooltip(const std::string& title) {
  const int v = GetPresetIntroducedVersion(title);
  if (v <= 0) return "Untracked or custom preset";
  return "Introduced in version " + std::to_string(v);
}

bool IsNewPreset(const std::string& title) { return GetPresetIntroducedVersion(title) == 9; }
bool IsV8Preset(const std::string& title) { return GetPresetIntroducedVersion(title) == 8; }
bool IsV7Preset(const std::string& title) { return GetPresetIntroducedVersion(title) == 7; }
bool IsV6Preset(const std::string& title) { return GetPresetIntroducedVersion(title) == 6; }

std::vector<std::string> StockPresetTitles() {
  std::vector<std::string> out;
  for (const StockVersion& row : kStockVersions) out.push_back(row.title);
  return out;
}

bool IsPresetStarred(const std::string& file_name, const Profile& profile) {
  const std::string l = ToLowerAscii(file_name);
  for (const std::string& e : Split(profile.GetProfileString(kSection, kStarred, "")))
    if (!e.empty() && ToLowerAscii(e) == l) return true;
  return false;
}
bool IsPresetStarred(const std::string& file_name) { return IsPresetStarred(file_name, Profile::App()); }

void ToggleStarredPreset(const std::string& file_name, Profile& profile) {
  const std::string l = ToLowerAscii(file_name);
  std::vector<std::string> kept;
  bool removed = false;
  for (const std::string& e : Split(profile.GetProfileString(kSection, kStarred, ""))) {
    if (e.empty()) continue;
    if (ToLowerAscii(e) == l) {
      removed = true;
      continue;
    }
    kept.push_back(e);
  }
  if (!removed && !file_name.empty()) kept.push_back(file_name);
  profile.WriteProfileString(kSection, kStarred, Join(kept));
}
void ToggleStarredPreset(const std::string& file_name) { ToggleStarredPreset(file_name, Profile::App()); }

void ReadRecentPresets(std::vector<std::string>& out, const Profile& profile) {
  out.clear();
  for (const std::string& e : Split(profile.GetProfileString(kSection, kRecent, "")))
    if (!e.empty()) out.push_back(e);
}
void ReadRecentPresets(std::vector<std::string>& out) { ReadRecentPresets(out, Profile::App()); }

void AddRecentPreset(const std::string& file_name, Profile& profile) {
  if (file_name.empty()) return;
  const std::string l = ToLowerAscii(file_name);
  std::vector<std::string> list{file_name};
  for (const std::string& e : Split(profile.GetProfileString(kSection, kRecent, ""))) {
    if (list.size() >= kMaxRecent) break;
    if (e.empty() || ToLowerAscii(e) == l) continue;
    list.push_back(e);
  }
  profile.WriteProfileString(kSection, kRecent, Join(list));
}
void AddRecentPreset(const std::string& file_name) { AddRecentPreset(file_name, Profile::App()); }

int ParseVariationNumber(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && text[i] == '.') ++i;
  const std::string t = text.substr(i);
  if (t.size() != 3 || t[0] < '0' || t[0] > '9') return -1;
  return std::atoi(t.c_str());
}

int ParseVariationExtension(const std::string& file_name) {
  const size_t dot = file_name.rfind('.');
  std::string ext;
  if (dot == std::string::npos || dot == 0)
    ext = file_name.size() >= 3 ? file_name.substr(file_name.size() - 3) : file_name;
  else
    ext = file_name.substr(dot + 1);
  if (ext.size() != 3 || ext[0] < '0' || ext[0] > '9') return -1;
  return std::atoi(ext.c_str());
}

}  // namespace wyl
