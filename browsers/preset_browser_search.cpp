// Keyword tags and search, tag clicks and the variable rows of the preset browser.
#include "browsers/preset_browser_search.h"

#include <algorithm>

#include "files/preset_records.h"

namespace wyl {

const std::vector<PresetTag>& PresetTags() {
  static const std::vector<PresetTag> tags = {
      {"new", "NEW", RGB(255, 77, 77)},      {"follow", "Follow", RGB(78, 201, 138)},
      {"curved", "Curved", RGB(74, 156, 212)}, {"pellix", "Pellix", RGB(197, 134, 192)},
      {"v8", "V8", RGB(255, 255, 255)},      {"v7", "V7", RGB(255, 255, 255)},
      {"v6", "V6", RGB(255, 255, 255)},      {"recent", "Recent", RGB(255, 255, 255)},
      {"star", "\xE2\x98\x85", RGB(226, 185, 59)}};
  return tags;
}

bool ParseTagSearch(const std::string& text, std::vector<std::string>& keywords) {
  keywords.clear();
  const std::string l = SelectorGrid::Lower(text);
  if (l.empty() || l[0] != '#') return false;
  size_t start = 1;
  while (start <= l.size()) {
    size_t end = l.find(',', start);
    if (end == std::string::npos) end = l.size();
    std::string word = l.substr(start, end - start);
    size_t a = 0;
    while (a < word.size() && word[a] == '#') ++a;
    word = word.substr(a);
    const size_t b = word.find_first_not_of(" \t\r\n");
    const size_t e = word.find_last_not_of(" \t\r\n");
    word = b == std::string::npos ? std::string() : word.substr(b, e - b + 1);
    if (!word.empty()) keywords.push_back(word);
    start = end + 1;
  }
  return true;
}

bool PresetKeywordMatches(const std::string& k, const CSelectorItem& it, const std::vector<std::string>& recent) {
  const uint8_t f = it.tag_flags;
  if (k == "curved" || k == "sweep") return f & 2;
  if (k == "follow") return f & 1;
  if (k == "pellix" || k == "px") return f & 4;
  if (k == "ink" || k == "flowink") return f & 8;
  if (k == "star" || k == "fav") return f & 0x80;
  if (k == "recent") {
    const std::string p = SelectorGrid::Lower(it.path);
    for (const std::string& r : recent)
      if (SelectorGrid::Lower(r) == p) return true;
    return false;
  }
  if (k == "new") return GetPresetIntroducedVersion(it.name) == 9;
  if (k.size() == 2 && k[0] == 'v') {
    const int v = (k[1] >= '0' && k[1] <= '9') ? k[1] - '0' : 0;
    return GetPresetIntroducedVersion(it.name) == v;
  }
  return false;
}

std::vector<unsigned> KeywordSearch(const SelectorGrid& grid, const std::vector<std::string>& keywords,
                                    const std::vector<std::string>& recent) {
  std::vector<unsigned> out;
  auto is_folder = [](const CSelectorItem& it) { return it.info == SelectorGrid::kFolderMark; };
  if (keywords.size() == 1 && keywords[0] == "recent") {
    for (const std::string& r : recent) {
      const std::string l = SelectorGrid::Lower(r);
      for (int i = 0; i < grid.GetCount(); ++i) {
        const CSelectorItem& it = *grid.Item(i);
        if (!is_folder(it) && SelectorGrid::Lower(it.path) == l) {
          out.push_back(unsigned(i));
          break;
        }
      }
    }
    return out;
  }
  for (int i = 0; i < grid.GetCount(); ++i) {
    const CSelectorItem& it = *grid.Item(i);
    if (is_folder(it)) continue;
    for (const std::string& k : keywords)
      if (PresetKeywordMatches(k, it, recent)) {
        out.push_back(unsigned(i));
        break;
      }
  }
  return out;
}

std::string ToggleTagSearch(const std::string& search, int k) {
  const auto& tags = PresetTags();
  if (k < 0 || k >= int(tags.size())) return search;
  std::vector<std::string> kw;
  ParseTagSearch(search, kw);
  auto f = std::find(kw.begin(), kw.end(), tags[size_t(k)].keyword);
  if (f != kw.end()) kw.erase(f);
  else kw.push_back(tags[size_t(k)].keyword);
  std::string out;
  for (size_t i = 0; i < kw.size(); ++i) out += (i ? ",#" : "#") + kw[i];
  return out;
}

int ComputeVariableRows(const SelectorGrid& grid, int height, std::vector<int>& tops, std::vector<int>& heights) {
  tops.clear();
  heights.clear();
  int y = 0;
  for (int i = 0; i < grid.GetCount(); ++i) {
    const int h = grid.Item(i)->group_state == 100 ? 44 : height;
    tops.push_back(y);
    heights.push_back(h);
    y += h;
  }
  return y;
}

int HitTestVariableRows(const std::vector<int>& tops, const std::vector<int>& heights, int y) {
  for (size_t i = 0; i < tops.size(); ++i)
    if (tops[i] <= y && y < tops[i] + heights[i]) return int(i);
  return int(tops.size());
}

}  // namespace wyl
