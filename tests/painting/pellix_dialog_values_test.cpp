// The randomizer dialog's values: slider positions both ways, the file name a
// typed name becomes, the names shown, and the palette folder overlay with
// the user copy winning.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "files/user_diff_data.h"
#include "painting/pellix_dialog_values.h"
#include "painting/pellix_palette.h"
#include "platform/core/known_folders.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

TEST(PellixDialogValues, PositionsAreTheSettingsTimesTheirFactorsTruncated) {
  CPellixPalette p;
  p.m_dMinRegion = 2.57;       // x 20 = 51.4
  p.m_dSegThreshold = 37.9;    // x 2 = 75.8
  p.m_dEdgeBlurSigma = 1.239;  // x 100
  p.m_dEdgeStrength = 0.5;     // x 200
  p.m_nEdgeThreshold = 300;    // beyond the range: clamped
  p.m_dEdgeBoost = 0.2;        // below the range's 100
  EXPECT_EQ(PellixSliderPositions(p), (std::array<int, 6>{51, 75, 123, 100, 250, 100}));
  p.m_dMinRegion = 1e300;  // a hand-made file: no overflow, the end of the range
  EXPECT_EQ(PellixSliderPositions(p)[0], 200);
}

TEST(PellixDialogValues, ReleasedSlidersSetAllSevenSettings) {
  CPellixPalette p;
  p.m_dSegSigma = 3.5;  // a loaded palette's own sigma
  ApplyPellixSliderPositions({40, 75, 250, 100, 60, 140}, p);
  EXPECT_DOUBLE_EQ(p.m_dMinRegion, 2.0);
  EXPECT_DOUBLE_EQ(p.m_dSegThreshold, 37.5);
  EXPECT_DOUBLE_EQ(p.m_dSegSigma, 1.0);
  EXPECT_DOUBLE_EQ(p.m_dEdgeBlurSigma, 2.5);
  EXPECT_DOUBLE_EQ(p.m_dEdgeStrength, 0.5);
  EXPECT_EQ(p.m_nEdgeThreshold, 60);
  EXPECT_DOUBLE_EQ(p.m_dEdgeBoost, 1.4);
  // The stock settings survive the way there and back.
  CPellixPalette q;
  ApplyPellixSliderPositions(PellixSliderPositions(CPellixPalette()), q);
  EXPECT_DOUBLE_EQ(q.m_dEdgeBoost, CPellixPalette().m_dEdgeBoost);
  EXPECT_EQ(q.m_nEdgeThreshold, CPellixPalette().m_nEdgeThreshold);
}

TEST(PellixDialogValues, TypedNamesBecomeFileNamesInsideTheFolder) {
  const struct {
    const char* typed;
    const char* file;
  } cases[] = {
      {"a/b", "a_b.pellix"},
      {"warm tones", "warm tones.pellix"},
      {"<>:\"/\\|?*", "_________.pellix"},
      {"../../etc/x", ".._.._etc_x.pellix"},
      {"  sunset  ", "sunset.pellix"},
      {"tab\there", "tab_here.pellix"},
      {"", ""},
      {"   ", ""},
      {"..", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PellixFileNameFor(c.typed), c.file) << c.typed;
  EXPECT_EQ(PellixDisplayName("warm tones.pellix"), "Warm tones");
  EXPECT_EQ(PellixLoadedText(0), "Loaded Source Palette: 0 colors");
  EXPECT_EQ(PellixChosenText(12), "Source Palette: 12 colors");
  EXPECT_NE(PellixHelpText().find("\r\nThe colors are matched from predefined palette (another image)\r\n\r\n"
                                  "Select Palette"),
            std::string::npos);
}

TEST(PellixDialogValues, TheFolderMergesStockAndUserCopiesTheUserWinning) {
  const fs::path root = test::ScratchDir("pellix_folder");
  SetKnownFolderForTests(KnownFolder::kDocuments, root / "docs");
  SetKnownFolderForTests(KnownFolder::kStockContent, root / "stock");
  setenv("XDG_DOCUMENTS_DIR", (root / "docs").c_str(), 1);
  fs::create_directories(root / "stock" / "pellix");
  CPellixPalette stock, user;
  stock.AddColor(10, 10, 10);
  user.AddColor(200, 100, 50);
  user.AddColor(20, 30, 40);
  ASSERT_TRUE(stock.SaveFile(root / "stock" / "pellix" / "shared.pellix"));
  ASSERT_TRUE(stock.SaveFile(root / "stock" / "pellix" / "stock only.pellix"));
  PellixPaletteFolder folder;
  const fs::path userPath = folder.UserPath("shared.pellix");
  EXPECT_EQ(userPath, root / "docs" / "WYL" / "pellix" / "shared.pellix");
  ASSERT_TRUE(user.SaveFile(userPath));
  std::ofstream(root / "stock" / "pellix" / "notes.txt") << "not a palette";
  EXPECT_EQ(folder.List(), (std::vector<std::string>{"shared.pellix", "stock only.pellix"}));
  CPellixPalette loaded;
  ASSERT_TRUE(loaded.LoadFile(folder.Resolve("shared.pellix")));
  EXPECT_EQ(loaded.GetColorCount(), 2);
  EXPECT_EQ(folder.Origin("shared.pellix"), CUserDiffData::kUserOverridesStock);
  EXPECT_EQ(folder.Origin("stock only.pellix"), CUserDiffData::kStockOnly);
  EXPECT_EQ(folder.Resolve("missing.pellix"), "");
  SetKnownFolderForTests(KnownFolder::kDocuments, {});
  SetKnownFolderForTests(KnownFolder::kStockContent, {});
  unsetenv("XDG_DOCUMENTS_DIR");
}

}  // namespace
}  // namespace wyl
