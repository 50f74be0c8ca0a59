// The preset records kept in the settings: the stock version table and its
// badge texts, stars toggled without regard to case, the recent presets list
// of at most five, and the three-digit variation numbers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "files/preset_records.h"
#include "platform/core/profile.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

class PresetRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    Profile::SetProfileRootForTests(test::ScratchDir("preset_records"));
    profile = std::make_unique<Profile>("PresetRecordsTest");
  }
  void TearDown() override {
    profile.reset();
    Profile::SetProfileRootForTests({});
  }
  std::string Stored(const char* entry) const { return profile->GetProfileString("Settings", entry, ""); }
  std::unique_ptr<Profile> profile;
};

TEST(PresetVersions, BadgesFollowTheVersionOfTheTitle) {
  EXPECT_EQ(MakePresetVersionBadge("QUORRIN"), "NEW");
  EXPECT_EQ(MakePresetVersionBadge("Pointillist"), "V8");
  EXPECT_EQ(MakePresetVersionBadge("Gouache"), "V4");
  EXPECT_EQ(MakePresetVersionBadge("Quorrin "), "");  // an extra blank finds nothing
  EXPECT_EQ(MakePresetVersionBadge("Mine"), "");
  EXPECT_EQ(MakePresetVersionTooltip("Impasto"), "Introduced in version 6");
  EXPECT_EQ(MakePresetVersionTooltip("Mine"), "Untracked or custom preset");
  EXPECT_TRUE(IsNewPreset("foliage"));
  EXPECT_TRUE(IsV7Preset("Dry Brush"));
  EXPECT_TRUE(IsV6Preset("impasto"));
  for (const std::string& t : StockPresetTitles()) {
    const int v = GetPresetIntroducedVersion(t);
    EXPECT_GE(v, 2) << t;
    EXPECT_LE(v, 9) << t;
    EXPECT_EQ(t.find('.'), std::string::npos);
    EXPECT_LE(t.size(), 17u);
  }
}

TEST_F(PresetRecords, StarsToggleWithoutRegardToCase) {
  profile->WriteProfileString("Settings", "StarredPresets", "Oil.zef;;Ink.zef");
  EXPECT_TRUE(IsPresetStarred("oil.ZEF", *profile));
  EXPECT_FALSE(IsPresetStarred("", *profile));
  ToggleStarredPreset("OIL.zef", *profile);
  EXPECT_EQ(Stored("StarredPresets"), "Ink.zef");
  ToggleStarredPreset("New.zef", *profile);
  EXPECT_EQ(Stored("StarredPresets"), "Ink.zef;New.zef");
  ToggleStarredPreset("New.zef", *profile);
  EXPECT_EQ(Stored("StarredPresets"), "Ink.zef");
}

TEST_F(PresetRecords, RecentPresetsKeepFiveMostRecentFirst) {
  profile->WriteProfileString("Settings", "RecentPresets", "a;b;c;d;e");
  AddRecentPreset("c", *profile);
  EXPECT_EQ(Stored("RecentPresets"), "c;a;b;d;e");
  AddRecentPreset("f", *profile);
  EXPECT_EQ(Stored("RecentPresets"), "f;c;a;b;d");
  AddRecentPreset("", *profile);
  EXPECT_EQ(Stored("RecentPresets"), "f;c;a;b;d");
  AddRecentPreset("A", *profile);
  std::vector<std::string> got;
  ReadRecentPresets(got, *profile);
  EXPECT_EQ(got, (std::vector<std::string>{"A", "f", "c", "b", "d"}));
}

TEST(PresetVariations, ThreeDigitNumbersOnly) {
  struct { const char* text; int number; } cases[] = {
      {"001", 1}, {".001", 1}, {"0001", -1}, {"abc", -1}, {"000", 0}, {"00x", 0}, {"", -1}};
  for (const auto& c : cases) EXPECT_EQ(ParseVariationNumber(c.text), c.number) << c.text;
  EXPECT_EQ(ParseVariationExtension("Oil.007"), 7);
  EXPECT_EQ(ParseVariationExtension("Oil.zef"), -1);
  EXPECT_EQ(ParseVariationExtension("x123"), 123);
}

}  // namespace
}  // namespace wyl
