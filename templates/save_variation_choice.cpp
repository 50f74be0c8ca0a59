#include "templates/save_variation_choice.h"

#include <cstdio>

#include "templates/style_template.h"
#include "templates/template_files.h"

namespace wyl {

namespace fs = std::filesystem;

void SaveVariationChoice::Open(const TemplateFolders& f, const fs::path& templatePath, const std::string& seed,
                               const std::string& current) {
  folders = f;
  const std::string file = templatePath.filename().string();
  mainName = templatePath.stem().string();
  const std::vector<std::string> listed = ListVariationFiles(folders, file);
  int highest = 0;
  for (const auto& n : listed) highest = std::max(highest, GetVariationNumber(n));
  char ext[16] = "";
  if (highest < 999) std::snprintf(ext, sizeof ext, ".%03d", highest + 1);
  proposedName = highest < 999 ? mainName + ext : std::string();
  fileName = proposedName;
  defaultDescription = seed + "\n(Variation " + std::to_string(highest + 1) + ")";
  SplitDescription(defaultDescription);
  rows = listed;
  int noted = -1;
  const std::string currentName = fs::path(current).filename().string();
  for (size_t i = 0; i < rows.size(); ++i)
    if (!currentName.empty() && rows[i] == currentName) noted = int(i);
  if (HasFreeNumber()) rows.push_back(kNewPrefix + proposedName);
  overwrite = false;
  importRequested = false;
  okCaption = "Add Variation";
  if (noted >= 0) {
    ChooseRow(noted);
    overwrite = false;  // the variation being edited is saved without the question
  } else {
    selected = HasFreeNumber() ? int(rows.size()) - 1 : -1;
  }
}

void SaveVariationChoice::ChooseRow(int row) {
  if (row < 0 || row >= int(rows.size())) return;
  selected = row;
  const std::string& text = rows[size_t(row)];
  if (text.rfind(kNewPrefix, 0) == 0) {
    fileName = text.substr(6);
    SplitDescription(defaultDescription);
    overwrite = false;
    okCaption = "Add Variation";
    return;
  }
  fileName = text;
  overwrite = true;
  okCaption = "Overwrite";
  const fs::path path = folders.Resolve(text);
  std::error_code ec;
  if (!path.empty() && fs::exists(path, ec)) SplitDescription(ReadVariationDescription(path));
}

void SaveVariationChoice::RefuseOverwrite() {
  fileName = proposedName;
  SplitDescription(defaultDescription);
  overwrite = false;
}

void SaveVariationChoice::SplitDescription(const std::string& d) {
  const auto nl = d.find('\n');
  if (nl == std::string::npos) {
    line1 = d;
    line2.clear();
  } else {
    line1 = d.substr(0, nl);
    line2 = d.substr(nl + 1);
  }
}

bool SaveVariationChoice::IsAcceptableName(const std::string& name) {
  if (!IsSafeTemplateName(name) || name.find('\\') != std::string::npos) return false;
  const int n = GetVariationNumber(name);
  return n >= 1 && n <= 999 && name.size() > 4;
}

std::string SaveVariationChoice::ReplaceQuestion() const {
  return overwrite ? "Replace Variation\nReplace variation " + fileName + "?" : std::string();
}

}  // namespace wyl
