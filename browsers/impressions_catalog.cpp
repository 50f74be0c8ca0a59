#include "browsers/impressions_catalog.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "imaging/color_match.h"
#include "platform/core/files_util.h"
#include "platform/core/known_folders.h"
#include "platform/core/text.h"

namespace wyl {

namespace fs = std::filesystem;

ImpressionsCatalog::ImpressionsCatalog(fs::path folder)
    : m_folder(folder.empty() ? GetStockContentFolder() / "objectpacks" / "Profiles" : std::move(folder)) {}

std::string ImpressionsCatalog::DisplayName(const std::string& path) {
  std::string s = path.size() > 4 ? path.substr(0, path.size() - 4) : std::string();
  const size_t slash = s.find_last_of("/\\");
  if (slash != std::string::npos) s = s.substr(slash + 1);
  const size_t dot = s.rfind('.');
  if (dot != std::string::npos) s.resize(dot);
  if (!s.empty()) s[0] = char(std::toupper(static_cast<unsigned char>(s[0])));
  return s;
}

std::string ImpressionsCatalog::TemplateKey(const std::string& templatePath) {
  std::string s = templatePath.size() > 4 ? templatePath.substr(0, templatePath.size() - 4) : std::string();
  const size_t slash = s.find_last_of("/\\");
  if (slash != std::string::npos) s = s.substr(slash + 1);
  return ToLowerAscii(s);
}

void ImpressionsCatalog::Fill(const std::string& filterIn, const CISImageEx* original, const std::string& current) {
  const std::string filter = ToLowerAscii(filterIn);
  if (!original && !items.empty() && items[0]->thumbnail.HasImage()) m_kept.Copy(items[0]->thumbnail);
  if (original && original->HasImage()) m_kept.Copy(*original);
  items.clear();
  m_table.clear();
  hasAllItem = false;
  std::vector<std::string> paths;
  std::error_code ec;
  for (fs::directory_iterator it(m_folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code e2;
    if (it->is_directory(e2)) continue;
    const std::string name = it->path().filename().string();
    if (name.empty() || name == "." || name == "..") continue;
    if (name.size() >= 4 && ToLowerAscii(name.substr(name.size() - 4)) == ".jpg") continue;
    // "*." + filter: the key after the last dot (any key for "*").
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) continue;
    if (filter != "*" && !MatchWildcard(filter, name.substr(dot + 1))) continue;
    paths.push_back(it->path().string());
  }
  std::sort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) { return ToLowerAscii(a) < ToLowerAscii(b); });
  m_table.push_back("_original_");
  auto orig = std::make_unique<ImpressionEntry>();
  orig->name = "Original";
  if (m_kept.HasImage()) orig->thumbnail.Copy(m_kept);
  else orig->thumbnail.Create(10, 10, 24);
  items.push_back(std::move(orig));
  for (const auto& p : paths) {
    CColorMatch cm;
    if (!cm.LoadImageOnly(p) || !cm.m_Reference.HasImage()) continue;
    auto e = std::make_unique<ImpressionEntry>();
    e->name = DisplayName(p);
    e->thumbnail.TakeOver(cm.m_Reference);
    items.push_back(std::move(e));
    m_table.push_back(fs::path(p).filename().string());
  }
  if (filter != "*") {
    auto all = std::make_unique<ImpressionEntry>();
    all->name = "All Impressions";
    if (all->thumbnail.LoadFile(m_folder / "all.jpg", 0) != kISOk) all->thumbnail.Free();
    items.push_back(std::move(all));
    hasAllItem = true;
  }
  selection = 0;
  for (size_t i = 0; i < m_table.size(); ++i)
    if (m_table[i] == current) selection = int(i);
}

bool ImpressionsCatalog::CanWrite() const { return CanSaveTo(m_folder / "temp.bak"); }

ImpressionsCatalog::Choice ImpressionsCatalog::Choose(int p, std::string* name) const {
  if (p >= 0 && p < int(m_table.size())) {
    *name = m_table[size_t(p)];
    return Choice::kImpression;
  }
  if (p == int(m_table.size()) && hasAllItem) return Choice::kAllImpressions;
  return Choice::kNone;
}

}  // namespace wyl
