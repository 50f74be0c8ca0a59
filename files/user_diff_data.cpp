#include "files/user_diff_data.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "files/path_functions.h"
#include "platform/core/files_util.h"
#include "platform/core/known_folders.h"

namespace wyl {

namespace {

namespace fs = std::filesystem;
using files::FileExists;

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return s;
}

std::string StripStarsDots(std::string s) {
  size_t n = s.find_first_not_of('*');
  s = n == std::string::npos ? std::string() : s.substr(n);
  n = s.find_first_not_of('.');
  return n == std::string::npos ? std::string() : s.substr(n);
}

void MakeFolder(const std::string& path) {
  std::error_code ec;
  fs::create_directory(path, ec);  // one level; failures show up as missing folders later
}

// The entries of a folder by name (deterministic), with their kind.
std::vector<std::pair<std::string, bool>> Entries(const std::string& folder) {
  std::vector<std::pair<std::string, bool>> out;
  std::error_code ec;
  fs::directory_iterator it(folder, ec), end;
  if (ec) return out;
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    std::string name = it->path().filename().string();
    if (name.empty() || name == "." || name == "..") continue;
    std::error_code ec2;
    out.emplace_back(name, it->is_directory(ec2));
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

CUserDiffData::CUserDiffData(std::string product, std::string sub)
    : m_strProduct(std::move(product)), m_strSub(std::move(sub)) {
  CreateUserFolders();
}

void CUserDiffData::SetFolders(std::string product, std::string sub) {
  m_strProduct = std::move(product);
  m_strSub = std::move(sub);
  CreateUserFolders();
}

void CUserDiffData::SetRelativeFolder(std::string relative, bool create) {
  if (!relative.empty() && relative[0] != '/') relative.insert(relative.begin(), '/');
  m_strRelative = std::move(relative);
  if (create) CreateUserFolders();
}

std::string CUserDiffData::GetMyDocumentsFolder() {
  if (m_strDocuments.empty()) {
    m_strDocuments = GetDocumentsFolder().string();
    if (m_strDocuments.empty()) m_strDocuments = "/";
  }
  return m_strDocuments;
}

std::string CUserDiffData::CreateUserFolders() {
  std::string docs = files::RemoveTrailingBackslash(GetMyDocumentsFolder());
  std::string product = docs + "/" + m_strProduct;
  std::string root = product + "/" + m_strSub;
  if (!FileExists(root)) {
    if (!FileExists(product)) MakeFolder(product);
    MakeFolder(root);
  }
  if (FileExists(root) && !m_strRelative.empty()) {
    root += m_strRelative;
    if (!FileExists(root)) MakeFolder(root);
  }
  return root;
}

std::string CUserDiffData::MakeUserFolder(const std::string& extra) {
  std::string docs = files::RemoveTrailingBackslash(GetMyDocumentsFolder());
  std::string product = docs + "/" + m_strProduct;
  std::string folder = product + "/" + extra;
  if (!FileExists(product)) MakeFolder(product);
  if (!extra.empty() && !FileExists(folder)) MakeFolder(folder);
  return folder;
}

std::string CUserDiffData::GetUserDir() {
  std::string docs = files::RemoveTrailingBackslash(GetMyDocumentsFolder());
  if (m_strSub.empty()) return docs + "/" + m_strProduct;
  return docs + "/" + m_strProduct + "/" + m_strSub + m_strRelative;
}

std::string CUserDiffData::GetStockRoot() const {
  return GetStockContentFolder().string() + "/" + m_strSub;
}

std::string CUserDiffData::GetStockDir() const { return GetStockRoot() + m_strRelative; }

std::string CUserDiffData::FileNameOf(const std::string& path) {
  return files::GetFileNameFromPath(path);
}

std::string CUserDiffData::Existing(const std::string& folder, const std::string& name) {
  if (name == "." || name == "..") return {};
  std::string exact = folder + "/" + name;
  if (FileExists(exact)) return exact;
  if (name.empty() || exact.size() >= files::kMaxPathChars) return {};
  fs::path found = FindFileNoCase(folder, name);
  return found.empty() ? std::string() : folder + "/" + found.filename().string();
}

int CUserDiffData::GetFileOrigin(const std::string& name) {
  if (name.empty()) return kNowhere;
  std::string file = FileNameOf(name);
  bool user = !Existing(GetUserDir(), file).empty();
  bool stock = !Existing(GetStockDir(), file).empty();
  return user && stock ? kUserOverridesStock : stock ? kStockOnly : user ? kUserOnly : kNowhere;
}

std::string CUserDiffData::ResolvePath(const std::string& name) {
  std::string file = FileNameOf(name);
  std::string p = Existing(GetUserDir(), file);
  if (p.empty()) p = Existing(GetStockDir(), file);
  return p;
}

std::string CUserDiffData::ResolveRelativePath(const std::string& relName) {
  fs::path rel(relName);
  if (rel.is_absolute()) return {};
  for (const fs::path& part : rel)
    if (part == "..") return {};
  for (const std::string& folder : {GetUserDir(), GetStockDir()}) {
    std::string exact = folder + "/" + relName;
    if (FileExists(exact)) return exact;
    if (relName.empty() || exact.size() >= files::kMaxPathChars) continue;
    fs::path found = FindPathNoCase(folder, rel);
    if (!found.empty()) return found.string();
  }
  return {};
}

std::string CUserDiffData::ResolvePreferredVariant(const std::string& base,
                                                   const std::string& preferred,
                                                   const std::string& fallback) {
  std::string file = FileNameOf(base);
  for (const std::string& folder : {GetUserDir(), GetStockDir()}) {
    std::string p = Existing(folder, file + preferred);
    if (p.empty() && !fallback.empty()) p = Existing(folder, file + fallback);
    if (!p.empty()) return p;
  }
  return {};
}

std::string CUserDiffData::GetUserFilePath(const std::string& name) {
  return GetUserDir() + "/" + FileNameOf(name);
}

std::string CUserDiffData::GetStockFilePath(const std::string& name) const {
  return GetStockDir() + "/" + FileNameOf(name);
}

std::string CUserDiffData::EnsureUserCopy(const std::string& name, int* copied) {
  std::string file = FileNameOf(name);
  if (copied) *copied = 0;
  std::string user = Existing(GetUserDir(), file);
  if (!user.empty()) return user;
  std::string stock = Existing(GetStockDir(), file);
  if (stock.empty()) return {};
  // The user copy takes the stock file's own spelling, so later lookups of
  // either spelling find it first.
  std::string target = GetUserDir() + "/" + FileNameOf(stock);
  CopyFileTo(stock, target, true);
  if (copied) *copied = 1;
  return target;
}

void CUserDiffData::CollectFiles(const std::string& folderIn, const std::string& patternIn,
                                 std::vector<std::string>& out, const std::string& filterIn,
                                 bool recursive, const std::string& prefix) {
  const std::string original = patternIn;
  std::string pattern = StripStarsDots(patternIn);
  std::string folder = files::RemoveTrailingBackslash(folderIn);
  bool numbered = false;
  if (pattern == "999") {
    numbered = true;
    pattern = "*";
  }
  std::vector<std::string> tokens;
  size_t start = 0;
  while (start <= pattern.size()) {
    size_t semi = pattern.find(';', start);
    std::string tok = pattern.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
    if (semi != std::string::npos || !tok.empty()) tokens.push_back(StripStarsDots(Lower(tok)));
    if (semi == std::string::npos) break;
    start = semi + 1;
  }
  const std::string filter = Lower(filterIn);
  for (const auto& [name, isFolder] : Entries(folder)) {
    if (isFolder) {
      if (recursive) CollectFiles(folder + "/" + name, original, out, filterIn, false, name + "/");
      continue;
    }
    if (!filter.empty() && Lower(files::RemoveFileExtension(name)) != filter) continue;
    if (numbered) {
      std::string last3 = Lower(name.size() > 3 ? name.substr(name.size() - 3) : name);
      if (!last3.empty() && files::ParseNumericExtension(last3) > 0) out.push_back(prefix + name);
      continue;
    }
    std::string ext = Lower(files::GetFileExtension(name));
    for (const std::string& tok : tokens) {
      bool match = tok == "999" ? (!ext.empty() && files::ParseNumericExtension(ext) > 0) : tok == ext;
      if (match) out.push_back(prefix + name);
    }
  }
}

void CUserDiffData::ListFiles(const std::string& patternIn, std::vector<std::string>& out,
                              bool sort, const std::string& filter, bool hideMarkers,
                              bool recursive) {
  std::string pattern = StripStarsDots(patternIn);
  std::vector<std::string> list;
  CollectFiles(GetUserDir(), pattern, list, filter, recursive, "");
  CollectFiles(GetStockDir(), pattern, list, filter, false, "");

  for (size_t i = 0; i < list.size(); ++i)
    list.erase(std::remove(list.begin() + i + 1, list.end(), list[i]), list.end());

  if (hideMarkers) {
    static const std::string kMarker = "_deleted_";
    for (size_t i = 0; i < list.size();) {
      if (list[i].find(kMarker) == std::string::npos) {
        ++i;
        continue;
      }
      std::string hidden = list[i];
      for (size_t p; (p = hidden.find(kMarker)) != std::string::npos;) hidden.erase(p, kMarker.size());
      list.erase(list.begin() + i);
      list.erase(std::remove(list.begin() + i, list.end(), hidden), list.end());
    }
  }

  if (sort) {
    auto inSub = [](const std::string& s) { size_t p = s.find('/'); return p != std::string::npos && p > 0; };
    std::stable_sort(list.begin(), list.end(), [&](const std::string& a, const std::string& b) {
      bool sa = inSub(a), sb = inSub(b);
      if (sa != sb) return sa;
      return Lower(a) < Lower(b);
    });
  }
  out.insert(out.end(), list.begin(), list.end());
}

void ListFolderFiles(const std::string& folderIn, const std::string& extIn,
                     std::vector<std::string>& out) {
  std::string ext = StripStarsDots(extIn);
  std::string folder = files::RemoveTrailingBackslash(folderIn);
  for (const fs::path& p : ListFolder(folder, "*." + ext, ListKind::kFiles))
    out.push_back(folder + "/" + p.filename().string());
}

}  // namespace wyl
