// The preset browser's rules without its window: the keyword tags of its tag
// bar, the parsing of a '#' search text into keywords, which presets a
// keyword search lists, the search text a tag click leaves, and the rows of
// two heights (variations are lower than presets) with their hit testing.
#pragma once

#include <string>
#include <vector>

#include "browsers/selector_grid.h"

namespace wyl {

struct PresetTag {
  const char* keyword;
  const char* label;
  Colorref colour;
};
// The nine tags of the tag bar, in their order.
const std::vector<PresetTag>& PresetTags();

// FALSE (and no keywords) unless the text starts with '#'; else the
// ','-separated keywords in lower case, leading '#' and white space trimmed.
bool ParseTagSearch(const std::string& text, std::vector<std::string>& keywords);
// Whether one keyword matches an item (recent: the recent presets' file names).
bool PresetKeywordMatches(const std::string& keyword, const CSelectorItem& item,
                          const std::vector<std::string>& recent);
// The visible list of a keyword search: with "recent" alone in the order of
// the recent list, else in item order, an item listed when any keyword matches.
std::vector<unsigned> KeywordSearch(const SelectorGrid& grid, const std::vector<std::string>& keywords,
                                    const std::vector<std::string>& recent);
// The search text after a click on tag k: its keyword added at the end, or
// its first occurrence removed; a plain text counts as no keywords.
std::string ToggleTagSearch(const std::string& search, int k);

// Rows of two heights: 44 for a variation row (group state 100), else
// `height`. Fills tops (from 0) and heights; returns their sum.
int ComputeVariableRows(const SelectorGrid& grid, int height, std::vector<int>& tops, std::vector<int>& heights);
// The row under a content y (0 at the top of the unscrolled rows): the first
// row that holds it, the row count past the last one.
int HitTestVariableRows(const std::vector<int>& tops, const std::vector<int>& heights, int y);

}  // namespace wyl
