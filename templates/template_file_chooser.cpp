// Listing, completion, navigation and the OK checks of the template file
// dialog.
#include "templates/template_file_chooser.h"

#include <algorithm>
#include <optional>

#include "files/path_functions.h"
#include "files/user_diff_data.h"
#include "platform/core/archive.h"
#include "platform/core/files_util.h"
#include "platform/core/text.h"
#include "templates/make_zef_model.h"
#include "templates/template_files.h"

namespace wyl {

namespace fs = std::filesystem;

namespace {

std::string StripType(std::string ext) {
  size_t i = 0;
  while (i < ext.size() && ext[i] == '*') ++i;
  while (i < ext.size() && ext[i] == '.') ++i;
  return ToLowerAscii(ext.substr(i));
}

bool BeginsWithNoCase(const std::string& s, const std::string& head) {
  return s.size() >= head.size() && EqualsNoCase(std::string_view(s).substr(0, head.size()), head);
}

}  // namespace

TemplateFileChooser::TemplateFileChooser(CUserDiffData& overlay, fs::path stockRoot)
    : m_overlay(overlay), m_stockRoot(std::move(stockRoot)) {}

void TemplateFileChooser::AddFileType(const std::string& description, const std::string& extension) {
  m_typeDescriptions.push_back(description);
  m_typeExtensions.push_back(extension);
}

std::string TemplateFileChooser::TypeExtension() const {
  if (m_typeExtensions.empty()) return {};
  const size_t i = m_nType < 0 || m_nType >= static_cast<int>(m_typeExtensions.size()) ? 0 : size_t(m_nType);
  return StripType(m_typeExtensions[i]);
}

void TemplateFileChooser::SetInitialName(const std::string& nameOrPath) {
  std::string n = nameOrPath;
  const size_t slash = n.find_last_of("/\\");
  if (slash != std::string::npos) n = n.substr(slash + 1);
  const size_t dot = n.rfind('.');
  if (dot != std::string::npos) n = n.substr(0, dot);
  m_sFileName = n;
}

std::string TemplateFileChooser::GetFileName() const {
  const std::string ext = TypeExtension();
  return ext == "0" ? m_sFileName : m_sFileName + "." + ext;
}

std::string TemplateFileChooser::Description(const fs::path& file, bool variation) const {
  if (!variation) {
    std::optional<Archive> ar = Archive::OpenForLoading(MetaFilePath(file));
    if (!ar) return m_sDefaultDescription;
    try {
      return LoadMetaFile(*ar).description;
    } catch (const ArchiveError&) {
      return m_sDefaultDescription;  // a description file cut short counts as none
    }
  }
  std::optional<Archive> ar = Archive::OpenForLoading(file);
  if (!ar) return "Can't open";
  try {
    if (ar->ReadInt32() != kVariationMagic) return "Can't read description";
    std::string text = ar->ReadString();
    const size_t lf = text.rfind('\n');
    if (lf != std::string::npos) text.erase(lf);
    const int n = files::ParseNumericExtension(files::GetFileExtension(file.filename().string()));
    return "(" + std::to_string(n) + ") " + text;
  } catch (const ArchiveError&) {
    return "Can't read description";
  }
}

fs::path TemplateFileChooser::Picture(const std::string& name) const {
  auto resolve = [&](const std::string& n) -> fs::path {
    const std::string p = m_overlay.ResolvePath(n);
    return p.empty() ? fs::path() : fs::path(p);
  };
  fs::path p;
  if (name.size() >= 3) p = resolve(name.substr(0, name.size() - 3) + "jpg");
  const bool hd = name.size() >= 5 && ToLowerAscii(name.substr(name.size() - 5)) == "hdzef";
  if (p.empty() && hd) p = resolve(name.substr(0, name.size() - 5) + "jpg");
  if (p.empty() && !m_stockRoot.empty()) {
    const std::string stem = fs::path(name).stem().string();
    const std::string base = stem.rfind("X_", 0) == 0 ? "defaultx" : "default";
    const fs::path def = FindFileNoCase(m_stockRoot, base + (hd ? ".hdjpg" : ".jpg"));
    if (!def.empty() && FileExists(def)) p = def;
  }
  return p;
}

const std::vector<TemplateFileRow>& TemplateFileChooser::FillList() {
  m_rows.clear();
  const std::string ext = TypeExtension();
  auto matches = [&](const std::string& name) {
    const std::string e = ToLowerAscii(files::GetFileExtension(name));
    if (ext == "0") return files::ParseNumericExtension(e) > 0;
    return !ext.empty() && e == ext;
  };
  struct Entry {
    std::string name;
    int origin;
  };
  // Deletion markers ("Oil_deleted_.zef") hide the stock file of their name
  // and are never listed themselves; a stock marker never hides a user file.
  const std::string kMarker = "_deleted_";
  auto withoutMarkers = [&](std::string n) {
    for (size_t at; (at = n.find(kMarker)) != std::string::npos;) n.erase(at, kMarker.size());
    return n;
  };
  const std::string user = m_overlay.GetUserDir();
  const std::vector<fs::path> stockFiles = ListFolder(m_overlay.GetStockDir(), "*", ListKind::kFiles);
  const std::vector<fs::path> userFiles = ListFolder(user, "*", ListKind::kFiles);
  std::vector<std::string> hidden;
  for (const auto* files : {&userFiles, &stockFiles})
    for (const fs::path& p : *files)
      if (p.filename().string().find(kMarker) != std::string::npos) hidden.push_back(withoutMarkers(p.filename().string()));
  auto isHidden = [&](const std::string& name) {
    return std::any_of(hidden.begin(), hidden.end(), [&](const std::string& h) { return EqualsNoCase(h, name); });
  };
  std::vector<Entry> list;
  for (const fs::path& p : stockFiles) {
    const std::string name = p.filename().string();
    if (matches(name) && name.find(kMarker) == std::string::npos && !isHidden(name)) list.push_back({name, 0});
  }
  for (const fs::path& p : userFiles) {
    const std::string name = p.filename().string();
    if (!matches(name) || name.find(kMarker) != std::string::npos) continue;
    auto same = std::find_if(list.begin(), list.end(), [&](const Entry& e) { return EqualsNoCase(e.name, name); });
    if (same != list.end() && same->origin == 0)
      same->origin = 1;  // a user copy of a stock file: listed once, under the stock name
    else if (same == list.end())
      list.push_back({name, 2});
  }
  // Sub-folders come from the user tree, and only at the root: navigation
  // goes one level deep.
  std::vector<std::string> folders;
  if (!m_overlay.HasRelativeFolder())
    for (const fs::path& p : ListFolder(user, "*", ListKind::kFolders))
      if (!p.filename().string().empty() && p.filename().string()[0] != '.') folders.push_back(p.filename().string());
  auto byLower = [](const std::string& a, const std::string& b) { return ToLowerAscii(a) < ToLowerAscii(b); };
  std::stable_sort(list.begin(), list.end(), [&](const Entry& a, const Entry& b) { return byLower(a.name, b.name); });
  std::stable_sort(folders.begin(), folders.end(), byLower);

  if (m_overlay.HasRelativeFolder()) {
    TemplateFileRow up;
    up.kind = TemplateFileRow::kFolderUp;
    up.itemText = m_overlay.GetRelativeFolder();
    up.infoText = "[FOLDER]";
    up.pathText = "..";
    up.picture = m_stockRoot / "FolderUp.jpg";
    m_rows.push_back(std::move(up));
  }
  for (size_t i = 0; i < folders.size(); ++i) {
    TemplateFileRow f;
    f.kind = TemplateFileRow::kFolder;
    f.itemText = "/" + folders[i];
    f.infoText = "[FOLDER]";
    f.pathText = folders[i];
    f.value = static_cast<int>(i);
    f.picture = m_stockRoot / "Folder.jpg";
    m_rows.push_back(std::move(f));
  }
  static const char* const kNotes[3] = {"", "Modified", "User"};
  for (const Entry& e : list) {
    TemplateFileRow r;
    if (ext == "0") {
      r.pathText = e.name;
    } else {
      const size_t dot = e.name.rfind('.');
      r.pathText = dot == std::string::npos ? std::string() : e.name.substr(0, dot);
    }
    r.picture = Picture(e.name);
    const std::string resolved = m_overlay.ResolvePath(e.name);
    std::string d = Description(resolved, ext == "0");
    const size_t bar = d.rfind('|');
    if (bar != std::string::npos) d.erase(bar);
    r.itemText = d;
    r.infoText = e.origin == 2 ? "" : "Factory";
    r.origin = e.origin;
    r.note = kNotes[e.origin];
    m_rows.push_back(std::move(r));
  }
  return m_rows;
}

std::string TemplateFileChooser::Complete(const std::string& typed) const {
  if (typed.empty()) return {};
  for (const TemplateFileRow& r : m_rows)
    if (BeginsWithNoCase(r.pathText, typed)) return r.pathText;
  return {};
}

bool TemplateFileChooser::IsListed(const std::string& name) const {
  return std::any_of(m_rows.begin(), m_rows.end(), [&](const TemplateFileRow& r) { return EqualsNoCase(r.pathText, name); });
}

void TemplateFileChooser::Choose(const TemplateFileRow& row) {
  if (row.kind == TemplateFileRow::kFile) {
    m_sFileName = row.pathText;
    return;
  }
  m_overlay.SetRelativeFolder(row.pathText == ".." ? std::string() : row.pathText, true);
  FillList();
}

bool TemplateFileChooser::Accept(const std::function<bool(const std::string&)>& ask,
                                 const std::function<void(const std::string&)>& tell) {
  if (m_sFileName == "..") {
    m_sFileName.clear();
    return false;
  }
  if (m_bConfirmOverwrite && IsListed(m_sFileName) &&
      !(ask && ask("Confirm Overwrite?\n'" + GetFileName() + "' already exist\n\nDo you want to replace it ? ")))
    return false;
  if (m_bSave) {
    if (m_sFileName.empty()) {
      if (tell) tell("You need to specify file name or select a file to overwrite");
      return false;
    }
    return true;
  }
  if (m_sFileName.empty()) {
    if (tell) tell("Nothing to load\nYou didn't select any file");
    return false;
  }
  if (m_bMustExist && !IsListed(m_sFileName)) {
    if (tell) tell("File Does not Exist\nYou typed a non existing file...");
    return false;
  }
  return true;
}

}  // namespace wyl
