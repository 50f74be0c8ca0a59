// The impressions browser's windowless parts: which impression files of the
// impressions folder a filter lists and in what order, their display names,
// the table of file names aligned with the list ("_original_" first), which
// entry the current impression selects, what choosing a position does, and
// the write test before a change of the folder.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "imaging/is_image_ex.h"

namespace wyl {

struct ImpressionEntry {
  std::string name;  // shown in the list
  CISImageEx thumbnail;
};

class ImpressionsCatalog {
 public:
  // folder: the impressions folder (empty: the stock content's objectpacks/Profiles).
  explicit ImpressionsCatalog(std::filesystem::path folder = {});
  const std::filesystem::path& Folder() const { return m_folder; }

  // Rebuilds the items and the table for the filter ("*" or a template key).
  // `original` is the picture of the "Original" item (null: the last one kept).
  void Fill(const std::string& filter, const CISImageEx* original, const std::string& currentImpression);

  // "blue_sky.ab12" -> "Blue_sky" (path without its last four characters,
  // its file name, cut before its last '.', first letter upper case).
  static std::string DisplayName(const std::string& path);
  // The template key of a template path: without its last four characters,
  // the file name, lower case.
  static std::string TemplateKey(const std::string& templatePath);
  // Whether a file can be written in the folder (a probe file, removed at once).
  bool CanWrite() const;

  enum class Choice { kNone, kImpression, kAllImpressions };
  // What choosing position p means; for kImpression *name is the new current
  // impression ("_original_" for the first item).
  Choice Choose(int p, std::string* name) const;
  // An impression item (not "Original", not "All Impressions") is at p.
  bool IsImpressionItem(int p) const { return p >= 1 && p < int(m_table.size()); }

  std::vector<std::unique_ptr<ImpressionEntry>> items;
  const std::vector<std::string>& Table() const { return m_table; }
  int selection = 0;
  bool hasAllItem = false;

 private:
  std::filesystem::path m_folder;
  std::vector<std::string> m_table;
  CISImageEx m_kept;  // the "Original" picture of the last fill
};

}  // namespace wyl
