// The template batch's output names and the companions it reads for them.
#include "document/batch/batch_template_names.h"

#include <cctype>
#include <optional>

#include "document/batch/batch_output_names.h"
#include "files/user_diff_data.h"
#include "platform/core/archive.h"
#include "templates/template_files.h"

namespace wyl {

namespace {

std::string AfterLastSlash(const std::string& s) {
  const size_t p = s.find_last_of("/\\");
  return p == std::string::npos ? s : s.substr(p + 1);
}

std::string BeforeLastDot(const std::string& s) {
  const size_t p = s.rfind('.');
  return p == std::string::npos ? s : s.substr(0, p);
}

bool IsUsableFolder(const std::string& folder) {
  if (folder.empty() || folder.front() != '/') return false;
  for (unsigned char c : folder)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

}  // namespace

std::string ReadVariationNameFromFile(const std::string& path) {
  return path.empty() ? std::string() : ReadVariationDescription(path);
}

std::string ReadTemplateVariationName(const std::string& entry) {
  CUserDiffData overlay(kUserDiffProduct, "objectpacks");
  return ReadVariationNameFromFile(overlay.ResolveRelativePath(entry));
}

std::string ReadTemplateMetaText(const std::string& templatePath) {
  std::string meta = templatePath;
  const size_t dot = meta.rfind('.');
  const size_t slash = meta.rfind('/');
  if (dot != std::string::npos && dot > 0 && (slash == std::string::npos || dot > slash)) meta.erase(dot);
  meta += ".meta";
  std::optional<Archive> ar = Archive::OpenForLoading(meta);
  if (!ar) return {};
  try {
    std::string text = ar->ReadString();
    ar->ReadInt32();
    ar->ReadByte();
    return text;
  } catch (const ArchiveError&) {
    return {};
  }
}

std::string BuildTemplateBatchOutputName(const std::string& input, const std::string& entry, int format,
                                         int nameType, const std::string& prefix, const std::string& folderIn,
                                         std::string* error, const std::string& variationName,
                                         bool variationNameGiven) {
  const std::string base = BeforeLastDot(AfterLastSlash(input));
  std::string name;
  if (nameType == 1) {
    name = AfterLastSlash(entry);  // the entry's folder part would leave the output folder
  } else {
    const std::string T = BeforeLastDot(AfterLastSlash(entry));
    std::string N;
    if (GetVariationNumber(entry) > 0) {
      N = variationNameGiven ? variationName : ReadTemplateVariationName(entry);
      const size_t br = N.find_first_of("\r\n");
      if (br != std::string::npos && br > 0) N.erase(br);
      while (!N.empty() && std::isspace(static_cast<unsigned char>(N.back()))) N.pop_back();
      std::string clean;
      static const std::string kRemoved = "#%;/\\\"'><.?:,&*@|[]=";
      for (char c : N) {
        if (c == ' ') clean += '_';
        else if (kRemoved.find(c) == std::string::npos && !(static_cast<unsigned char>(c) < 0x20 || c == 0x7F))
          clean += c;
      }
      N = clean;
    }
    name = base + "_" + T + "_" + N;
    while (!name.empty() && name.back() == '_') name.pop_back();
  }
  for (unsigned char c : prefix + name) {
    if (c == '/' || c < 0x20 || c == 0x7F) {
      if (error) *error = "Error\nThe prefix and the template name cannot hold \"/\" or control characters.";
      return {};
    }
  }
  std::string folder = folderIn;
  if (!IsUsableFolder(folder)) {
    if (error) *error = "Error\nSet output path";
    return {};
  }
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (folder == "/") folder.clear();
  return FreeBatchOutputPath(folder, prefix + name, BatchExtension(format), input, error);
}

std::string MakeTemplateBatchOutputName(const std::string& input, const std::string& entry, std::string* error,
                                        const Profile& profile) {
  return BuildTemplateBatchOutputName(input, entry, profile.GetProfileInt(kBatchSection, "Format", 0),
                                      profile.GetProfileInt(kBatchSection, "NameType", 0),
                                      profile.GetProfileString(kBatchSection, "Prefix", ""),
                                      profile.GetProfileString(kBatchSection, "TempOut", ""), error);
}

}  // namespace wyl
