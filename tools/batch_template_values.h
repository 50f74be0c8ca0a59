// The values of the template batch dialog without its window: the "Batch"
// settings, the template batch file (".bt1": the settings and the list of
// templates), the adding rules of the list and the checks of Start.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/archive.h"
#include "platform/core/profile.h"

namespace wyl {

class CUserDiffData;

// One template of the template batch's selector, with its variations.
struct BatchTemplateItem {
  std::string label;      // the title (first letter upper case), "[Sub] name" for a sub-folder
  std::string info;       // the template's description
  std::string path;       // relative to the template folder
  std::string thumbnail;  // full path of its picture (or of the placeholder)
  std::vector<std::pair<std::string, std::string>> variations;  // file, name
};
// The templates and numbered variations of the overlay, in its order.
std::vector<BatchTemplateItem> ListBatchTemplateItems(CUserDiffData& overlay);

struct BatchTemplateValues {
  std::string m_strInputPath;
  std::string m_strOutputFolder;
  int m_nNameType = 0;  // 0 verbose, 1 the template's file name
  int m_nFormat = 0;
  int m_nStopAfter = 0;
  std::string m_strPrefix;
  std::string m_strExample;
  int m_nResizeTo = 0;
  int m_bResize = 0;
  std::vector<std::string> m_entries;  // the batch list, in order, each once

  void ReadDefaults(const Profile& profile);
  // The example for the selected entry (-1: none), from the stored settings
  // (the handlers store a naming setting before they refresh it).
  void UpdateExample(int selected, const Profile& profile);
  // Adds unless listed; true when added.
  bool AddEntry(const std::string& entry);
  // The selector's item: state 100, 0 or 20 adds its path, 10 (collapsed)
  // its path and then its variations; other states add nothing.
  void AddToBatch(int state, const std::string& path, const std::vector<std::string>& variations);
  // Start's checks: an output folder (made when missing) and entries; empty
  // when the batch may start, else the "title\nbody" message.
  std::string CheckStart() const;

  // The ".bt1" record; reading checks it whole before it changes anything.
  void Serialize(Archive& ar);
  bool LoadBatchFile(const std::filesystem::path& file, std::string* error);
  bool SaveBatchFile(const std::filesystem::path& file, std::string* error);
};

}  // namespace wyl
