// Filling the template and variation list.
#include "templates/template_list.h"

#include <algorithm>

#include "imaging/is_image_ex.h"
#include "platform/core/files_util.h"
#include "platform/core/text.h"
#include "templates/template_files.h"
#include "templates/zef_container.h"

namespace wyl {

namespace fs = std::filesystem;

fs::path TemplateFolders::Resolve(const std::string& fileName) const {
  if (fileName.empty() || fileName.find('/') != std::string::npos || fileName == "." || fileName == "..")
    return fs::path();
  for (const fs::path& folder : {user, stock}) {
    if (folder.empty()) continue;
    fs::path p = FindFileNoCase(folder, fileName);
    if (!p.empty() && FileExists(p)) return p;
  }
  return fs::path();
}

namespace {

std::string Capitalised(std::string s) {
  if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
  return s;
}

bool EndsWithNoCase(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && EqualsNoCase(std::string_view(s).substr(s.size() - tail.size()), tail);
}

}  // namespace

namespace {

constexpr std::string_view kDeletedMarker = "_deleted_";

// The name with every deletion marker taken out ("Oil_deleted_.001" -> "Oil.001").
std::string WithoutMarkers(std::string name) {
  for (size_t at; (at = name.find(kDeletedMarker)) != std::string::npos;) name.erase(at, kDeletedMarker.size());
  return name;
}

}  // namespace

std::vector<std::string> ListVariationFiles(const TemplateFolders& folders, const std::string& templateFileName) {
  const std::string stem = fs::path(templateFileName).stem().string();
  // User entries first, then stock ones, markers among them where they lie:
  // a marker hides the entries after it, so a user marker hides the stock
  // file of its name and a stock marker never hides a user copy.
  std::vector<std::string> found;
  for (const fs::path& folder : {folders.user, folders.stock}) {
    if (folder.empty()) continue;
    for (const fs::path& p : ListFolder(folder, "*", ListKind::kFiles)) {
      const std::string name = p.filename().string();
      if (name.empty() || name[0] == '.') continue;
      const std::string shown = WithoutMarkers(name);
      const int n = GetVariationNumber(shown);
      if (n < 1 || n > 999 || !EqualsNoCase(fs::path(shown).stem().string(), stem)) continue;
      found.push_back(name);
    }
  }
  std::vector<std::string> names;
  std::vector<std::string> hidden;
  for (const std::string& name : found) {
    if (name.find(kDeletedMarker) != std::string::npos) {
      hidden.push_back(WithoutMarkers(name));
      continue;
    }
    auto same = [&](const std::string& o) { return EqualsNoCase(o, name); };
    if (std::any_of(hidden.begin(), hidden.end(), same) || std::any_of(names.begin(), names.end(), same)) continue;
    names.push_back(name);
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return ToLowerAscii(a) < ToLowerAscii(b);
  });
  return names;
}

TemplateList FillTemplateList(const TemplateFolders& folders, const std::string& templateFileName,
                              const std::string& variationFileName) {
  TemplateList list;
  if (templateFileName.empty()) {
    list.items.push_back({"New Template", "A clever description", "", 0, false, {}});
    return list;
  }
  const std::string file = fs::path(templateFileName).filename().string();
  // Picture: N.jpg (N.hdjpg for N.hdzef, then N.jpg), else the stock default.
  fs::path thumb;
  if (file.size() >= 3) thumb = folders.Resolve(file.substr(0, file.size() - 3) + "jpg");
  if (thumb.empty() && EndsWithNoCase(file, "hdzef"))
    thumb = folders.Resolve(file.substr(0, file.size() - 5) + "jpg");
  if (thumb.empty() && !folders.stockRoot.empty()) {
    fs::path def = FindFileNoCase(folders.stockRoot, "default.jpg");
    if (!def.empty() && FileExists(def)) thumb = def;
  }
  TemplateListItem main;
  main.name = Capitalised(fs::path(file).stem().string());
  main.path = file;
  main.thumbnailPath = thumb;
  // The description without keywords, from the container's description file.
  if (fs::path meta = folders.Resolve(MetaFilePath(file).string()); !meta.empty()) {
    std::vector<uint8_t> bytes;
    MetaFile m;
    if (ReadWholeFile(meta, &bytes) && ParseMetaFile(bytes, &m)) {
      std::string keywords;
      main.info = m.description;
      SplitDescription(main.info, keywords);
    }
  }
  list.items.push_back(std::move(main));

  const std::string current = fs::path(variationFileName).filename().string();
  int value = 0;
  for (const std::string& name : ListVariationFiles(folders, file)) {
    const std::string description = ReadVariationDescription(folders.Resolve(name));
    TemplateListItem v;
    const size_t lf = description.find('\n');
    v.name = description.substr(0, lf);
    if (lf != std::string::npos) v.info = description.substr(lf + 1);
    v.path = name;
    v.value = ++value;
    v.isVariation = true;
    if (!current.empty() && EqualsNoCase(name, current)) list.selectedValue = v.value;
    list.items.push_back(std::move(v));
  }
  return list;
}

void ListThumbnailSize(int width, int height, int* outWidth, int* outHeight) {
  *outWidth = 54;
  if (width < 1) {
    *outHeight = 54;
    return;
  }
  const int64_t h = int64_t(height) * 54 / width;
  *outHeight = h > 54 ? 54 : (h < 1 ? 1 : static_cast<int>(h));
}

bool LoadListThumbnail(const fs::path& path, CISImageEx& out) {
  if (path.empty() || out.LoadFile(path) != kISOk || !out.HasImage()) return false;
  int w = 0, h = 0;
  ListThumbnailSize(int(out.m_nWidth), int(out.m_nHeight), &w, &h);
  return out.Resize(w, h, 1) == kISOk;
}

}  // namespace wyl
