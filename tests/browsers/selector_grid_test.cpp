// The selector grid's model without a window: selection by position and by
// item, the visible list of a search, groups unfolded into sub-entry rows,
// the cell geometry and hit testing, wheel and spring-back scrolling, the
// tile sheet cut and the pixel rules of the disabled and tinted looks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browsers/selector_grid.h"

namespace wyl {
namespace {

struct Recorder : SelectorGrid {
  std::vector<std::pair<int, int>> notes;
  int repaints = 0;
 protected:
  void NotifyParent(int code, int number) override { notes.push_back({code, number}); }
  void RequestRepaint() override { ++repaints; }
};

void Fill(SelectorGrid& g, const std::vector<std::string>& names) {
  for (size_t i = 0; i < names.size(); ++i)
    g.AddItem(nullptr, names[i], "info " + names[i], "/p/" + names[i] + ".wpk", int(i) * 10);
}

void Solid(CISImageEx& im, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  im.Create(uint32_t(w), uint32_t(h), 24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = im.GetPixels() + y * im.GetRowBytes() + x * 3;
      p[0] = r, p[1] = g, p[2] = b;
    }
}

TEST(SelectorGrid, NewControlSelectsTheFirstCellAndQueriesCheckRange) {
  Recorder g;
  Fill(g, {"Oil", "Water"});
  EXPECT_EQ(g.GetCurSel(), 0);
  EXPECT_EQ(g.GetItemName(1), "Water");
  EXPECT_EQ(g.GetItemName(2), "");
  EXPECT_EQ(g.GetItemValue(-1), -1);
  EXPECT_FALSE(g.IsItemEnabled(9));
  EXPECT_EQ(g.FindIndexByValue(12345), 0);  // 0, not -1
  EXPECT_EQ(g.GetItemFileName(0), "Oil.wpk");
  g.SetItemInfo(1, SelectorGrid::kFolderMark);
  EXPECT_TRUE(g.IsFolderItem(1));
}

TEST(SelectorGrid, SearchBuildsTheVisibleListAndReselectsByName) {
  Recorder g;
  Fill(g, {"Oil", "Pastel", "Oil Soft", "Ink"});
  g.SetCurSel(2);
  g.m_strSearch = "OIL";
  g.ApplySearch();
  EXPECT_EQ(g.m_strSearch, "oil");
  ASSERT_EQ(g.VisibleList(), (std::vector<unsigned>{0, 2}));
  EXPECT_EQ(g.GetCurSel(), 1);           // "Oil Soft" is position 1 now
  EXPECT_EQ(g.GetItemIndex(1), 2);
  EXPECT_EQ(g.GetItemName(1), "Oil Soft");
  // A select-by that finds a hidden item clears the selection.
  g.SelectByName("Ink");
  EXPECT_EQ(g.GetCurSel(), -1);
  EXPECT_EQ(g.m_nOffset, 0);
  // SetCurSel empties the text but keeps the old list: positions read item indices.
  g.SetCurSel(1);
  EXPECT_TRUE(g.m_strSearch.empty());
  EXPECT_EQ(g.GetItemName(1), "Pastel");
}

TEST(SelectorGrid, SearchMatchesSubEntryLabelsAndThePathInMultiColumnRows) {
  Recorder g;
  Fill(g, {"Oil", "Pastel"});
  g.AddSubItem(1, "/p/Pastel.001", "Chalky\nsoft");
  g.m_strSearch = "chalk";
  g.ApplySearch();
  EXPECT_EQ(g.VisibleList(), (std::vector<unsigned>{1}));
  g.m_bMultiColumn = true;
  g.m_strSearch = "/p/oil";
  g.ApplySearch();
  EXPECT_EQ(g.VisibleList(), (std::vector<unsigned>{0}));
}

TEST(SelectorGrid, TypedKeysEditTheSearchWithinTheirLimits) {
  struct Case {
    std::string start;
    int vk;
    bool shift;
    std::string expect;
  } cases[] = {
      {"", 'A', false, "a"},
      {"abcdefghi", 'J', false, "abcdefghij"},
      {"abcdefghij", 'K', false, "abcdefghij"},       // 10 is the limit
      {"#abcdefghijklmnopqrstuv", 'W', false, "#abcdefghijklmnopqrstuvw"},  // 24 with '#'
      {"#abcdefghijklmnopqrstuvw", 'X', false, "#abcdefghijklmnopqrstuvw"},
      {"", '3', true, "#"},
      {"ab", 0xBC, false, "ab,"},
      {"ab", 0x08, false, "a"},
      {"ab", 0x1B, false, ""},
  };
  for (const auto& c : cases) {
    Recorder g;
    g.m_strSearch = c.start;
    EXPECT_TRUE(g.SearchKeyDown(c.vk, c.shift, false, false));
    EXPECT_EQ(g.m_strSearch, c.expect) << c.start << " + " << c.vk;
  }
  Recorder g;
  EXPECT_FALSE(g.SearchKeyDown('A', false, true, false));  // Ctrl keys go on
  g.m_strSearch = "abc";
  g.m_bSearchMarked = true;  // a click marked it: the next key replaces it
  g.SearchKeyDown('Z', false, false, false);
  EXPECT_EQ(g.m_strSearch, "z");
  g.m_strSearch = "abcdefghij";
  EXPECT_TRUE(g.SearchChar('#'));
  EXPECT_EQ(g.m_strSearch, "abcdefghij");  // a typed '#' only below 10
}

TEST(SelectorGrid, UnfoldingAGroupInsertsNumberedRowsAndFoldingKeepsTheSelectionByValue) {
  Recorder g;
  g.AddItem(nullptr, "Before", "", "/p/a.wpk", 3);
  g.AddItem(nullptr, "Group", "", "/p/g.wpk", 7);
  g.AddItem(nullptr, "After", "", "/p/z.wpk", 9);
  g.AddSubItem(1, "/p/g.000", "First\nquiet");
  g.AddSubItem(1, "/p/g.001", "Second");
  g.AddSubItem(1, "/p/g.002", "Third\nbold");
  EXPECT_EQ(g.GetSubItemState(1), 10);
  ASSERT_TRUE(g.ToggleSubItems(1));
  ASSERT_EQ(g.GetCount(), 6);
  EXPECT_EQ(g.GetSubItemState(1), 20);
  const int values[] = {70002, 70001, 70000};
  const char* names[] = {"First", "Second", "Third"};
  const char* infos[] = {"quiet", "", "bold"};
  for (int k = 0; k < 3; ++k) {
    const CSelectorItem* row = g.Item(2 + k);
    EXPECT_EQ(row->value, values[k]);
    EXPECT_EQ(row->group_key, 7);
    EXPECT_EQ(row->group_state, 100);
    EXPECT_EQ(row->name, names[k]);
    EXPECT_EQ(row->info, infos[k]);
  }
  EXPECT_FALSE(g.ToggleSubItems(3));  // a sub-entry row is no group
  // Folding while a sub-entry row is selected falls back to the first item.
  g.SetCurSel(3);
  ASSERT_TRUE(g.ToggleSubItems(1));
  EXPECT_EQ(g.GetCount(), 3);
  EXPECT_EQ(g.GetSubItemState(1), 10);
  EXPECT_EQ(g.GetCurSel(), 0);
  // Folding while the item after the group is selected keeps it.
  g.ToggleSubItems(1);
  g.SetCurSel(5);
  g.CollapseAllGroups();
  EXPECT_EQ(g.GetCount(), 3);
  EXPECT_EQ(g.GetCurSel(), 2);
  EXPECT_EQ(g.FindGroupOfSubItem("/elsewhere/G.001"), 1);
}

TEST(SelectorGrid, SelectByOperationsCompareWithoutCase) {
  Recorder g;
  Fill(g, {"Oil", "Pastel", "Ink"});
  g.SelectByPath("/P/PASTEL.WPK");
  EXPECT_EQ(g.GetCurSel(), 1);
  EXPECT_EQ(g.m_strSelName, "Pastel");
  g.SelectByValue(20);
  EXPECT_EQ(g.GetCurSel(), 2);
  EXPECT_EQ(g.SelectByFileName("/other/oil.WPK"), 0);
  EXPECT_EQ(g.SelectByFileName("/p/none.wpk"), -1);
  int idx = 5;
  EXPECT_EQ(g.FindItemByPathPrefix("/p/pa", &idx), "/p/Pastel.wpk");
  EXPECT_EQ(idx, 1);
  EXPECT_EQ(g.FindItemByPathPrefix("/q", &idx), "");
  EXPECT_EQ(idx, -1);
}

// A grid of one column whose cells are 100 pixels wide: the client is
// 110 wide (item area 108, less 8).
TEST(SelectorGrid, GeometryHitTestAndWheelFollowTheCellSize) {
  Recorder g;
  g.SetColumnCount(1);
  g.SetClientSize(110, 200);
  Fill(g, {"a", "b", "c", "d", "e", "f"});
  SelectorLayout L = g.ComputeLayout();
  EXPECT_EQ(L.W, 100);
  EXPECT_EQ(L.H, 75);
  EXPECT_EQ(L.area, Rect(2, 2, 110, 191));
  EXPECT_EQ(L.min_offset, 191 - 6 * 75 - 2);
  EXPECT_EQ(g.WheelStep(), 56);  // int(100 x 0.75 x 0.75)
  g.WheelScroll(-240);
  EXPECT_EQ(g.m_nOffset, -112);
  g.WheelScroll(600);
  EXPECT_EQ(g.m_nOffset, 0);
  g.WheelScroll(-12000);
  EXPECT_EQ(g.m_nOffset, L.min_offset);
  g.m_nOffset = 0;
  struct { Point p; int pos; } hits[] = {{{5, 10}, 0}, {{5, 80}, 1}, {{500, 160}, 2}, {{5, 0}, 0}};
  for (const auto& h : hits) EXPECT_EQ(g.HitTest(h.p), h.pos) << h.p.x << "," << h.p.y;
  g.m_nSel = 4;
  g.EnsureSelVisible();
  EXPECT_EQ(g.m_nOffset, 191 - 75 * 5 - 2);
  g.m_nSel = 0;
  g.EnsureSelVisible();
  EXPECT_EQ(g.m_nOffset, 0);
  g.m_nSel = -1;
  g.m_nOffset = -40;
  g.EnsureSelVisible();
  EXPECT_EQ(g.m_nOffset, 0);
}

TEST(SelectorGrid, SpringBackReturnsTheOffsetIntoRange) {
  Recorder g;
  g.SetClientSize(110, 200);
  Fill(g, {"a"});
  g.ComputeLayout();  // content shorter than the area: the minimum counts as 0
  g.m_nOffset = 30;
  std::vector<int> steps;
  while (g.SpringBackStep()) steps.push_back(g.m_nOffset);
  steps.push_back(g.m_nOffset);
  EXPECT_EQ(steps, (std::vector<int>{21, 15, 10, 7, 5, 0}));
  g.m_nOffset = -12;
  EXPECT_TRUE(g.SpringBackStep());
  EXPECT_EQ(g.m_nOffset, -10);
  g.m_nOffset = -3;
  EXPECT_FALSE(g.SpringBackStep());
  EXPECT_EQ(g.m_nOffset, 0);
}

TEST(SelectorGrid, FittedThumbnailsKeepTheirShapeWithinTheCell) {
  Recorder g;
  g.SetColumnCount(1);
  g.SetClientSize(110, 200);  // cell 100 x 75, picture room 75 - 17 = 58
  CISImageEx wide, tall;
  Solid(wide, 200, 50, 1, 2, 3);
  Solid(tall, 50, 200, 1, 2, 3);
  g.AddItem(&wide, "w", "", "", 0, true);
  g.AddItem(&tall, "t", "", "", 1, true);
  g.AddItem(&tall, "copy", "", "", 2, false);
  EXPECT_EQ(g.Item(0)->thumbnail.m_nWidth, 100u);
  EXPECT_EQ(g.Item(0)->thumbnail.m_nHeight, 25u);
  EXPECT_EQ(g.Item(1)->thumbnail.m_nWidth, 14u);  // int(58 / 4)
  EXPECT_EQ(g.Item(1)->thumbnail.m_nHeight, 58u);
  EXPECT_EQ(g.Item(2)->thumbnail.m_nHeight, 200u);
}

TEST(SelectorGrid, TileSheetTilesAreCutOverTheDarkBackground) {
  // Two tiles of 2 x 1: red opaque, then white at alpha 128 and alpha 4.
  const uint8_t bgra[] = {0, 0, 255, 255, 0, 0, 255, 255, 255, 255, 255, 128, 255, 255, 255, 4};
  Recorder g;
  g.SetTileSheet(bgra, 4, 1, 2, 1, 2);
  ASSERT_EQ(g.GetCount(), 2);
  EXPECT_EQ(g.GetItemName(1), "2");
  EXPECT_EQ(g.GetItemValue(1), 1);
  CISImageEx t;
  ASSERT_TRUE(g.CutTile(1, 0, t));
  const uint8_t* p = t.GetPixels();
  EXPECT_EQ(p[0], (255 * 128 + 16 * 127) >> 8);
  EXPECT_EQ(p[3], 16 * 255 >> 8);  // alpha 4 counts as 0
  ASSERT_TRUE(g.CutTile(1, 2, t));
  EXPECT_EQ(t.GetPixels()[0], 64);  // dim mask: half of the alpha
  ASSERT_TRUE(g.CutTile(0, 3, t));
  EXPECT_EQ(t.GetPixels()[0], t.GetPixels()[2]);  // grey
  g.GreyTileThumbnails();
  EXPECT_EQ(g.GetTileLook(), 3);
}

TEST(SelectorGrid, DarkPaintTilesLieOnALightBackdrop) {
  // A near-black brush at half cover beside a mid-grey one: the dark one
  // would vanish on the lists' dark backdrop and lies on the light grey;
  // its greyed look too. The transparent pixel shows the backdrop itself.
  const uint8_t bgra[] = {20, 24, 30, 128, 0, 0, 0, 0, 120, 120, 120, 255, 0, 0, 0, 0};
  Recorder g;
  g.SetTileSheet(bgra, 4, 1, 2, 1, 2);
  CISImageEx t;
  for (const int look : {0, 3}) {
    ASSERT_TRUE(g.CutTile(0, look, t));
    EXPECT_EQ(t.GetPixels()[3], SelectorGrid::kTileBackdropForDarkPaint * 255 >> 8) << look;
    EXPECT_LT(t.GetPixels()[0], SelectorGrid::kTileBackdropForDarkPaint - 50) << look;
    ASSERT_TRUE(g.CutTile(1, look, t));
    EXPECT_EQ(t.GetPixels()[3], SelectorGrid::kTileBackdrop * 255 >> 8) << look;
  }
  // The masks are the cover alone, whatever the paint.
  ASSERT_TRUE(g.CutTile(0, 1, t));
  EXPECT_EQ(t.GetPixels()[0], 128);
  EXPECT_EQ(t.GetPixels()[3], 0);
}

TEST(SelectorGrid, DisabledAndTintedLooksFollowTheirFormulas) {
  CISImageEx black, white, out;
  Solid(black, 1, 1, 0, 0, 0);
  Solid(white, 1, 1, 255, 255, 255);
  ASSERT_TRUE(SelectorGrid::MakeDisabledLook(black, out));
  EXPECT_EQ(out.GetPixels()[0], 64);
  EXPECT_EQ(out.GetPixels()[1], 69);
  EXPECT_EQ(out.GetPixels()[2], 82);
  ASSERT_TRUE(SelectorGrid::TintImage(white, RGB(100, 0, 0), 160, out));
  EXPECT_EQ(out.GetPixels()[0], (100 * 95 + 160 * 255) >> 8);
  EXPECT_EQ(out.GetPixels()[1], (160 * 255) >> 8);
  EXPECT_EQ(SelectorGrid::BlendColours(RGB(255, 0, 100), RGB(0, 255, 100), 0.25), RGB(63, 191, 100));
  EXPECT_EQ(SelectorGrid::GetTagColour(15), RGB(255, 219, 117));
  EXPECT_EQ(SelectorGrid::GetTagColour(-3), RGB(138, 168, 228));
  EXPECT_EQ(SelectorGrid::StripName("/a/Big_Oil_v2.wpk"), "Big Oil v2");
  EXPECT_EQ(SelectorGrid::SubEntryNumber("/p/x.007"), 7);
  EXPECT_EQ(SelectorGrid::SubEntryNumber("/p/x.abc"), 0);
}

TEST(SelectorGrid, DropsAreTakenOnlyWithAcceptDropsOn) {
  Recorder g;
  EXPECT_EQ(g.ReceiveDrop(42), 1);
  EXPECT_TRUE(g.notes.empty());
  EXPECT_EQ(g.m_nLastDropped, -1);
  g.m_bAcceptDrops = true;
  g.ReceiveDragOver(5);
  EXPECT_EQ(g.m_nLastDropped, 5);
  g.ReceiveDrop(42);
  EXPECT_EQ(g.m_nLastDropped, 42);
  EXPECT_EQ(g.notes, (std::vector<std::pair<int, int>>{{SelectorGrid::kDropReceived, 42}}));
}

TEST(SelectorGrid, FindAndMarkTextSelectsTheFirstMatchAndMarksCells) {
  Recorder g;
  Fill(g, {"Oil", "Pastel Dry", "Pastel Wet"});
  g.FindAndMarkText("Pastel", false);
  EXPECT_EQ(g.GetCurSel(), 1);
  EXPECT_EQ(g.m_nMarkerCountdown, 80);
  EXPECT_TRUE(g.IsMarked(2));
  EXPECT_FALSE(g.IsMarked(0));
  g.FindAndMarkText("pastel wet", false);
  EXPECT_EQ(g.GetCurSel(), 1);  // the first word "pastel" matches first
}

}  // namespace
}  // namespace wyl

namespace wyl {
namespace {

TEST(SelectorKinds, VariationChipsSpreadAroundTheHueCircle) {
  const Colorref want[] = {RGB(158, 71, 71), RGB(114, 158, 71), RGB(71, 158, 158), RGB(114, 71, 158)};
  for (int p = 0; p < 4; ++p) EXPECT_EQ(HsvToColour(float(p) * 360.0f / 4.0f, 0.55f, 0.62f), want[p]) << p;
  EXPECT_EQ(HsvToColour(-60.0f, 0.55f, 0.62f), HsvToColour(300.0f, 0.55f, 0.62f));
}

TEST(SelectorKinds, SwitchedOffBrushTipsTurnIntoDarkSilhouettes) {
  struct { uint8_t in; Colorref out; } cases[] = {
      {255, RGB(75, 75, 76)}, {128, RGB(48, 48, 49)}, {0, RGB(21, 21, 21)}};
  for (const auto& c : cases) {
    CISImageEx src, out;
    Solid(src, 2, 1, c.in, c.in, c.in);
    ASSERT_TRUE(SelectorGrid::MakeDarkDisabledLook(src, out));
    const uint8_t* p = out.GetPixels();
    EXPECT_EQ(RGB(p[0], p[1], p[2]), c.out) << int(c.in);
  }
}

}  // namespace
}  // namespace wyl
