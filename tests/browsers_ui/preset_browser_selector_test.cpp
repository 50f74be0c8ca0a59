// The preset browser offscreen: the tag bar filters and lights its tags, a
// star click stores the star and selects only another row, the variations
// button is what reports a fold click, variation rows are lower, and the
// rendering matches its golden image.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "browsers/windows/preset_browser_selector.h"
#include "files/preset_records.h"
#include "platform/core/profile.h"
#include "platform/gui/bitmap.h"
#include "tests/support/golden.h"
#include "tests/support/test_data.h"
#include "tests/ui/ui_test_host.h"

namespace wyl {
namespace {

using uitest::Host;
using uitest::Pump;

void Picture(CISImageEx& im, int seed) {
  im.Create(54, 36, 24);
  for (int y = 0; y < 36; ++y)
    for (int x = 0; x < 54; ++x) {
      uint8_t* p = im.GetPixels() + y * im.GetRowBytes() + x * 3;
      p[0] = uint8_t(90 + (x * 2 + seed * 50) % 140);
      p[1] = uint8_t(80 + (y * 3 + seed * 30) % 150);
      p[2] = uint8_t(60 + (x + y + seed * 70) % 160);
    }
}

class PresetBrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Profile::SetProfileRootForTests(test::ScratchDir("preset_browser_" + std::string(
        ::testing::UnitTest::GetInstance()->current_test_info()->name())));
    profile = std::make_unique<Profile>("PresetBrowserTest");
    grid.SetProfile(profile.get());
    grid.m_bListMode = true;
    grid.SetColumnCount(1);
    grid.m_nRowHeight = 62;
    grid.m_dCellRatio = 1.19;
    grid.m_nPopSize = 0;
    grid.m_bBorder = true;
    grid.m_bShowSearchLine = true;
    grid.m_bTwoLine = true;
    grid.m_bGroups = true;
    grid.m_bHoverNotify = true;
    struct { const char* name; const char* info; uint8_t flags; const char* note; } rows[] = {
        {"Quorrin", "Thick oil with a knife", 2, "NEW"},
        {"Foliage", "Fan and sponge textures", 1 | 4, "NEW"},
        {"Pointillist", "Dots of pure colour", 0, "V8"},
        {"Mine", "My own", 0, ""}};
    for (int i = 0; i < 4; ++i) {
      CISImageEx pic;
      Picture(pic, i);
      const int n = grid.AddItem(&pic, rows[i].name, rows[i].info, std::string(rows[i].name) + ".zef", i);
      grid.SetItemFlags(n, rows[i].flags);
      grid.SetItemNote(n, rows[i].note);
    }
    for (int v = 1; v <= 3; ++v) grid.AddSubItem(0, "Quorrin.00" + std::to_string(v), "Variation " + std::to_string(v));
    ASSERT_TRUE(grid.CreateInRect(Rect(0, 0, 260, 420), &host));
    ASSERT_TRUE(guitest::ShowAndWait(host));
    Pump();
  }
  void TearDown() override {
    profile.reset();
    Profile::SetProfileRootForTests({});
  }
  Point Centre(const Rect& r) const { return Point((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
  Host host{{260, 420}};
  CPresetBrowserSelector grid;
  std::unique_ptr<Profile> profile;
};

TEST_F(PresetBrowserTest, TagsFilterTheListAndLightUp) {
  ASSERT_EQ(grid.TagRects().size(), 9u);
  EXPECT_GT(grid.TagBarHeight(), 18);
  guitest::MouseClick(grid, Centre(grid.TagRects()[1]));  // Follow
  Pump();
  EXPECT_EQ(grid.m_strSearch, "#follow");
  EXPECT_EQ(grid.VisibleList(), (std::vector<unsigned>{1}));
  guitest::MouseClick(grid, Centre(grid.TagRects()[2]));  // Curved
  Pump();
  EXPECT_EQ(grid.m_strSearch, "#follow,#curved");
  EXPECT_EQ(grid.VisibleList(), (std::vector<unsigned>{0, 1}));
  EXPECT_TRUE(host.notes.empty());  // tag clicks report nothing
  guitest::MouseClick(grid, Centre(grid.TagRects()[1]));
  guitest::MouseClick(grid, Centre(grid.TagRects()[2]));
  Pump();
  EXPECT_TRUE(grid.m_strSearch.empty());
}

TEST_F(PresetBrowserTest, AStarClickStoresTheStarAndSelectsOnlyAnotherRow) {
  grid.SetCurSel(0);
  int top = 0;
  ASSERT_TRUE(grid.GetRowTop(2, top));
  guitest::MouseMove(grid, Centre(grid.GetStarRect(top)));
  EXPECT_EQ(grid.HoveredStarRow(), 2);
  guitest::MouseClick(grid, Centre(grid.GetStarRect(top)));
  Pump();
  EXPECT_TRUE(IsPresetStarred("pointillist.zef", *profile));
  EXPECT_TRUE(grid.Item(2)->tag_flags & 0x80);
  EXPECT_EQ(grid.GetCurSel(), 2);
  // On the selected row the star alone toggles.
  host.Clear();
  guitest::MouseClick(grid, Centre(grid.GetStarRect(top)));
  Pump();
  EXPECT_FALSE(IsPresetStarred("Pointillist.zef", *profile));
  EXPECT_TRUE(host.notes.empty());
}

TEST_F(PresetBrowserTest, TheVariationsButtonIsTheFoldZoneAndVariationRowsAreLower) {
  int top = 0;
  ASSERT_TRUE(grid.GetRowTop(0, top));
  guitest::MouseClick(grid, Point(60, top + 20));
  Pump();
  EXPECT_EQ(grid.m_bExpandZoneClick, 0);
  guitest::MouseClick(grid, Centre(grid.GetVariationsButtonRect(top)));
  Pump();
  EXPECT_EQ(grid.m_bExpandZoneClick, 1);
  EXPECT_FALSE(grid.HasVariationsButton(*grid.Item(1)));
  grid.ToggleSubItems(0);
  grid.SelectByPath("Quorrin.002");
  Pump();
  int a = 0, b = 0;
  ASSERT_TRUE(grid.GetRowTop(1, a));
  ASSERT_TRUE(grid.GetRowTop(2, b));
  EXPECT_EQ(b - a, 44);
  EXPECT_FALSE(grid.HasStar(*grid.Item(1)));
  profile->WriteProfileString("Settings", "StarredPresets", "Mine.zef");
  grid.SetItemFlags(5, 0x80);
  grid.RedrawWindow();
  EXPECT_TRUE(test::MatchesGolden(grid.Render(), "browsers_preset_browser"));
}

}  // namespace
}  // namespace wyl
