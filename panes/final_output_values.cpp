#include "panes/final_output_values.h"

#include <cstdio>
#include <system_error>

#include "panes/painter_pane_values.h"
#include "platform/core/profile.h"

namespace wyl {

namespace {

bool FileExists(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::exists(p, ec);
}

}  // namespace

void QuickSaveName::SetBaseName(std::string base, const std::function<bool(const std::filesystem::path&)>& exists) {
  const auto& has = exists ? exists : FileExists;
  if (base.empty() && !lastBase.empty()) base = lastBase;
  lastBase = base;
  if (folder.empty()) {
    nextName = base + ".jpg";
    return;
  }
  if (folder.back() != '/') folder += '/';
  nextName = base + ".jpg";
  nextPath = std::filesystem::path(folder + nextName);
  if (!has(nextPath)) return;
  for (long counter = 1;; ++counter) {
    char number[32];
    std::snprintf(number, sizeof number, "_%05ld", counter);
    nextName = base + number + ".jpg";
    nextPath = std::filesystem::path(folder + nextName);
    if (!has(nextPath)) return;
  }
}

void QuickSaveName::SetFolder(std::string f, const std::function<bool(const std::filesystem::path&)>& exists) {
  folder = std::move(f);
  if (!folder.empty() && folder.back() != '/') folder += '/';
  SetBaseName(std::string(), exists);
}

bool AcceptDpiText(std::string_view text, int* dpi) {
  const int v = ParseLeadingInt(text);
  if (v < 61 || v > 1199) return false;
  if (dpi) *dpi = v;
  return true;
}

FinalButtonsState FinalButtons(bool idle, bool hasDocument, bool hasOutput, bool paused) {
  FinalButtonsState s;
  s.enabled = idle && hasDocument && hasOutput;
  s.quickSave = s.enabled || paused;
  return s;
}

EnhancerSetup EnhancerSetup::Read(const Profile& profile) {
  EnhancerSetup s;
  s.installFolder = profile.GetProfileString("Enhancer", "Path", "");
  s.programName = profile.GetProfileString("Enhancer", "Program", s.programName);
  s.exchangeFolderName = profile.GetProfileString("Enhancer", "Exchange", s.exchangeFolderName);
  s.webPage = profile.GetProfileString("Enhancer", "Web", "");
  return s;
}

std::filesystem::path EnhancerSetup::FindProgram() const {
  if (installFolder.empty() || programName.empty()) return {};
  const std::filesystem::path name(programName);
  if (name.has_parent_path() || name.filename() != name || programName == "." || programName == "..") return {};
  const std::filesystem::path p = installFolder / name;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(p, ec)) return {};
  return p;
}

std::vector<std::string> EnhancerArguments(const std::filesystem::path& program, std::string name) {
  if (!name.empty() && name[0] == '-') name.insert(name.begin(), '_');
  return {program.string(), "-u", name};
}

std::string EnhancerName(std::string proposed) {
  for (char& c : proposed)
    if (c == ' ') c = '_';
  return proposed;
}

}  // namespace wyl
