// The batch output-name builders.
#include "document/batch/batch_output_names.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "files/path_functions.h"
#include "platform/core/files_util.h"

namespace wyl {

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxNameBytes = 255;  // one name in a folder
constexpr int kMaxNumbered = 9999;

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}


bool Taken(const std::string& path) {
  std::error_code ec;
  // The link itself is asked about, so a dangling link counts as taken:
  // saving through it would write wherever it points.
  return fs::exists(fs::symlink_status(path, ec));
}

}  // namespace

std::string BatchExtension(int format) {
  if (format == kBatchPng) return ".png";
  if (format == kBatchTiff) return ".tif";
  return ".jpg";
}

std::string FreeBatchOutputPath(const std::string& folder, const std::string& name, const std::string& ext,
                     const std::string& input, std::string* error) {
  std::string base = name;
  if (folder + "/" + base + ext == input) base += "_wyl";
  if (base.size() + ext.size() + 5 > kMaxNameBytes) {
    SetError(error, "Error\nThe output name is too long:\n" + base + ext);
    return {};
  }
  std::string result = folder + "/" + base + ext;
  for (int k = 2; Taken(result); ++k) {
    if (k > kMaxNumbered) {
      SetError(error, "Error\nEvery numbered output name is taken already in\n" + folder);
      return {};
    }
    result = folder + "/" + base + "_" + std::to_string(k) + ext;
  }
  return result;
}

std::string FreeBatchOutputPath(const std::string& path, std::string* error) {
  if (!Taken(path)) return path;
  const fs::path p(path);
  return FreeBatchOutputPath(p.parent_path().string(), p.stem().string(), p.extension().string(), std::string(),
                             error);
}

namespace {

std::string InputFolder(const std::string& input) {
  const size_t slash = input.rfind('/');
  return slash == std::string::npos ? std::string() : input.substr(0, slash);
}

std::string TitleOf(const std::string& path) {
  return files::RemoveFileExtension(files::GetFileNameFromPath(path));
}

bool IsUsableFolder(const std::string& folder) {
  if (folder.empty() || folder.front() != '/') return false;
  for (unsigned char c : folder)
    if (c < 0x20) return false;
  return true;
}

// True when `inner` is `outer` or lies below it once links are resolved.
bool StaysInside(const std::string& inner, const std::string& outer) {
  std::error_code ec;
  const fs::path a = fs::weakly_canonical(inner, ec);
  if (ec) return false;
  const fs::path b = fs::weakly_canonical(outer.empty() ? "/" : outer, ec);
  if (ec) return false;
  auto ia = a.begin();
  for (auto ib = b.begin(); ib != b.end(); ++ib, ++ia) {
    if (ib->empty()) continue;  // the empty name after a trailing separator
    if (ia == a.end() || *ia != *ib) return false;
  }
  return true;
}

// The sub-folder text of mode 2: separators at both ends dropped, stored
// backslashes read as separators; every part must be a plain name.
bool SubFolderParts(const std::string& text, std::string* sub) {
  std::string s = text;
  for (char& c : s)
    if (c == '\\') c = '/';
  while (!s.empty() && s.front() == '/') s.erase(0, 1);
  while (!s.empty() && s.back() == '/') s.pop_back();
  for (unsigned char c : s)
    if (c < 0x20) return false;
  size_t start = 0;
  while (start <= s.size() && !s.empty()) {
    size_t end = s.find('/', start);
    if (end == std::string::npos) end = s.size();
    const std::string part = s.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  *sub = s;
  return true;
}

}  // namespace

std::string MakeBatchOutputName(const std::string& input, int format, int folderMode,
                                const std::string& prefix, const std::string& suffix,
                                const std::string& path, std::string* error) {
  if (!IsUsableFolder(input)) {
    SetError(error, "Error\nThe input is not a full path:\n" + input);
    return {};
  }
  const std::string inputFolder = InputFolder(input);
  const std::string title = TitleOf(input);
  std::string suffixUsed = suffix;
  if (folderMode != kBatchOneFolder && folderMode != kBatchSubFolder) folderMode = kBatchInputFolder;
  if (folderMode == kBatchInputFolder && prefix.empty() && suffix.empty()) suffixUsed = "_pr";
  // The name is taken as typed, but it must stay one name in the folder.
  for (const std::string* part : {&prefix, static_cast<const std::string*>(&suffixUsed)}) {
    for (unsigned char c : *part) {
      if (c == '/' || c < 0x20) {
        SetError(error, "Error\nThe prefix and the suffix cannot hold \"/\" or control characters.");
        return {};
      }
    }
  }
  const std::string name = prefix + title + suffixUsed;
  std::string folder;
  switch (folderMode) {
    case kBatchOneFolder:
      folder = path;
      if (!IsUsableFolder(folder)) {
        SetError(error, "Error\nSelect the output folder first.");
        return {};
      }
      break;
    case kBatchSubFolder: {
      std::string sub;
      if (!SubFolderParts(path, &sub)) {
        SetError(error, "Error\nThe sub-folder must be a folder name below the input's folder:\n" + path);
        return {};
      }
      folder = sub.empty() ? inputFolder : inputFolder + "/" + sub;
      // A folder that cannot be made sends the painting to the input's folder.
      if (!CreateFolders(folder)) folder = inputFolder;
      if (!StaysInside(folder, inputFolder)) {
        SetError(error, "Error\nThe sub-folder leads out of the input's folder:\n" + folder);
        return {};
      }
      break;
    }
    default:
      folder = inputFolder;
      break;
  }
  if (!folder.empty() && folder.back() == '/') folder.pop_back();
  return FreeBatchOutputPath(folder, name, BatchExtension(format), input, error);
}

std::string MakeBatchOutputNameFromSettings(const std::string& input, std::string* error,
                                            const Profile& profile) {
  return MakeBatchOutputName(input, profile.GetProfileInt(kBatchSection, "Format", 0),
                             profile.GetProfileInt(kBatchSection, "OutputType", 0),
                             profile.GetProfileString(kBatchSection, "Prefix", ""),
                             profile.GetProfileString(kBatchSection, "Suffix", ""),
                             profile.GetProfileString(kBatchSection, "Path", ""), error);
}

std::string MakeModulationOutputName(const std::string& input, const std::string& templatePath,
                                     int format, const std::string& prefix,
                                     const std::string& suffix, const std::string& folderIn,
                                     int value, std::string* error) {
  if (!IsUsableFolder(input)) {
    SetError(error, "Error\nThe input is not a full path:\n" + input);
    return {};
  }
  char number[16];
  std::snprintf(number, sizeof number, "_%03d", value);
  std::string raw = prefix + TitleOf(input) + "_" + TitleOf(templatePath) + suffix + number;
  std::string name;
  static const std::string kRemoved = "#%;/\\\"'><.?:,&*@|[]=";
  for (char c : raw) {
    if (c == ' ') {
      name += '_';
    } else if (kRemoved.find(c) == std::string::npos &&
               !(static_cast<unsigned char>(c) < 0x20 || c == 0x7F)) {
      name += c;
    }
  }
  std::string folder = folderIn;
  if (!IsUsableFolder(folder)) {
    SetError(error, "Error\nSelect the output folder first.");
    return {};
  }
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (folder == "/") folder.clear();
  return FreeBatchOutputPath(folder, name, BatchExtension(format), input, error);
}

std::string MakeModulationOutputNameFromSettings(const std::string& input,
                                                 const std::string& templatePath, int value,
                                                 std::string* error, const Profile& profile) {
  return MakeModulationOutputName(input, templatePath,
                                  profile.GetProfileInt(kBatchSection, "Format", 0),
                                  profile.GetProfileString(kBatchSection, "Prefix", ""),
                                  profile.GetProfileString(kBatchSection, "Suffix", ""),
                                  profile.GetProfileString(kBatchSection, "TempOut", ""), value,
                                  error);
}

}  // namespace wyl
