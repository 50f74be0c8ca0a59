// The preset browser's keyword rules: parsing '#' texts, which presets each
// keyword lists (tags, stock versions, recent and starred presets), the text
// a tag click leaves, and rows of two heights with their hit testing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browsers/preset_browser_search.h"

namespace wyl {
namespace {

using Words = std::vector<std::string>;

TEST(PresetBrowserSearch, KeywordTextsParseTheSameWhateverTheirMarks) {
  struct { const char* text; bool keyword; Words words; } cases[] = {
      {"#new,#follow", true, {"new", "follow"}},
      {"#NEW,follow", true, {"new", "follow"}},
      {"##new, follow ,", true, {"new", "follow"}},
      {"#", true, {}},
      {"new", false, {}},
      {"", false, {}},
  };
  for (const auto& c : cases) {
    Words got{"stale"};
    EXPECT_EQ(ParseTagSearch(c.text, got), c.keyword) << c.text;
    EXPECT_EQ(got, c.words) << c.text;
  }
}

struct Grid : SelectorGrid {};

void Fill(Grid& g) {
  // name, path, flags
  struct { const char* name; const char* path; uint8_t flags; } rows[] = {
      {"Quorrin", "Quorrin.zef", 2},      // version 9, curved
      {"Foliage", "Foliage.zef", 1 | 4},  // version 9, follow, pellix
      {"Pointillist", "Pointillist.zef", 8},
      {"Mine", "Mine.zef", 0x80},         // not a stock preset, starred
      {"Folder", "Folder", 0}};
  for (const auto& r : rows) {
    const int i = g.AddItem(nullptr, r.name, "", r.path, 0);
    g.SetItemFlags(i, r.flags);
  }
  g.SetItemInfo(4, SelectorGrid::kFolderMark);
}

TEST(PresetBrowserSearch, KeywordsAreAlternativesOverTagsVersionsRecentAndStars) {
  Grid g;
  Fill(g);
  const Words recent{"mine.ZEF", "quorrin.zef", "gone.zef"};
  struct { Words words; std::vector<unsigned> rows; } cases[] = {
      {{"new"}, {0, 1}},
      {{"v9"}, {0, 1}},
      {{"follow", "curved"}, {0, 1}},
      {{"sweep"}, {0}},
      {{"px"}, {1}},
      {{"ink"}, {2}},
      {{"fav"}, {3}},
      {{"v8"}, {2}},
      {{"va"}, {3}},  // a non-digit reads as version 0: the presets outside the stock table
      {{"recent"}, {3, 0}},  // in the order of the recent list
      {{"recent", "star"}, {0, 3}},
      {{"nothing"}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(KeywordSearch(g, c.words, recent), c.rows) << c.words[0];
}

TEST(PresetBrowserSearch, ATagClickAddsOrRemovesItsKeyword) {
  EXPECT_EQ(ToggleTagSearch("", 0), "#new");
  EXPECT_EQ(ToggleTagSearch("#new", 1), "#new,#follow");
  EXPECT_EQ(ToggleTagSearch("#new,#follow", 0), "#follow");
  EXPECT_EQ(ToggleTagSearch("#new", 0), "");
  EXPECT_EQ(ToggleTagSearch("oil", 0), "#new");  // a plain text is replaced
  EXPECT_EQ(ToggleTagSearch("#px", 3), "#px,#pellix");
  EXPECT_EQ(ToggleTagSearch("#new", 9), "#new");
  EXPECT_EQ(PresetTags().size(), 9u);
}

TEST(PresetBrowserSearch, VariationRowsAreLowerAndHitTestByTheirTops) {
  Grid g;
  g.AddItem(nullptr, "A", "", "a.zef", 0);
  g.AddSubItem(0, "a.001", "one");
  g.AddSubItem(0, "a.002", "two");
  g.AddItem(nullptr, "B", "", "b.zef", 1);
  g.ToggleSubItems(0);
  std::vector<int> tops, heights;
  EXPECT_EQ(ComputeVariableRows(g, 62, tops, heights), 62 + 44 + 44 + 62);
  EXPECT_EQ(tops, (std::vector<int>{0, 62, 106, 150}));
  struct { int y; int row; } hits[] = {{0, 0}, {61, 0}, {62, 1}, {149, 2}, {150, 3}, {211, 3}, {212, 4}};
  for (const auto& h : hits) EXPECT_EQ(HitTestVariableRows(tops, heights, h.y), h.row) << h.y;
}

}  // namespace
}  // namespace wyl
