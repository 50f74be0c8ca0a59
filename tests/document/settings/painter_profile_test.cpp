// The application's stored painting settings: the defaults of a first start,
// what each writer stores and reads back, stored values outside their range,
// and a painting run that follows the loaded high-frequency boost.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "document/settings/painter_profile.h"
#include "tests/document/run_fixture.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

struct StoreFixture {
  explicit StoreFixture(const std::string& name) : root(test::ScratchDir("painter_profile_" + name)) {
    Profile::SetProfileRootForTests(root);
    profile = std::make_unique<Profile>("painter profile test");
  }
  ~StoreFixture() { Profile::SetProfileRootForTests({}); }
  // A second store on the same file, as the next start of the program sees it.
  std::unique_ptr<Profile> Reopened() const { return std::make_unique<Profile>("painter profile test"); }
  fs::path root;
  std::unique_ptr<Profile> profile;
};

// Values no default has, so that a value the read leaves alone shows.
PainterSettings Scrambled() {
  PainterSettings s;
  s.m_nSharpen = s.m_nBorderSize = s.m_nCanvasStrength = s.m_nCrispLevel = s.m_nCrispLevelResize = 77;
  s.m_bCrisp = s.m_bAutoTablet = s.m_bUpdatePreview = s.m_bScaleBr = s.m_bDoBackup = 1;
  s.m_bThickBorder = 0;
  s.m_nResolution = 5;
  s.m_nSaveType = 3;
  s.m_sSavePath = "/somewhere";
  s.m_fResizeRadius = s.m_fResizeAmount = 7.0f;
  s.m_bMultithreading = s.m_bNonStop = s.m_bDryReveal = 0;
  return s;
}

TEST(PainterProfile, AFirstStartHasTheApplicationDefaults) {
  StoreFixture f("defaults");
  PainterSettings s = Scrambled();
  LoadPainterSettings(*f.profile, s);
  EXPECT_EQ(s.m_nSharpen, 128);
  EXPECT_EQ(s.m_nBorderSize, 120);
  EXPECT_EQ(s.m_nCanvasStrength, 100);
  EXPECT_EQ(s.m_bCrisp, 0);
  EXPECT_EQ(s.m_nCrispLevel, 30);
  EXPECT_EQ(s.m_nCrispLevelResize, 15);
  EXPECT_FLOAT_EQ(s.m_fResizeRadius, 1.5f);
  EXPECT_FLOAT_EQ(s.m_fResizeAmount, 1.0f);
  EXPECT_EQ(s.m_bAutoTablet, 0);
  EXPECT_EQ(s.m_bUpdatePreview, 0);
  EXPECT_EQ(s.m_bThickBorder, 1);
  EXPECT_EQ(s.m_nResolution, 2);
  EXPECT_EQ(s.m_bScaleBr, 0);
  EXPECT_EQ(s.m_bDoBackup, 0);
  EXPECT_EQ(s.m_nSaveType, 0);
  EXPECT_TRUE(s.m_sSavePath.empty());
  // Fixed at every start.
  EXPECT_EQ(s.m_bMultithreading, 1);
  EXPECT_EQ(s.m_bNonStop, 1);
  EXPECT_EQ(s.m_bDryReveal, 1);
  // Reading writes nothing.
  EXPECT_TRUE(f.profile->GetSectionNames().empty());
}

TEST(PainterProfile, EachWriterStoresItsValuesAndTheNextStartReadsThem) {
  StoreFixture f("round_trip");
  PainterSettings s;
  s.m_nSharpen = 255;
  s.m_nBorderSize = 300;
  s.m_nResolution = 4;
  s.m_bScaleBr = 1;
  s.m_nCanvasStrength = 40;
  s.m_bCrisp = 1;
  s.m_nCrispLevel = 64;
  s.m_nCrispLevelResize = 9;
  s.m_fResizeRadius = 1.234f;  // 1233.99996 when multiplied in floats
  s.m_fResizeAmount = 2.5f;
  s.m_bAutoTablet = 1;
  s.m_bUpdatePreview = 1;
  s.m_bDoBackup = 1;
  s.m_nSaveType = 1;
  s.m_sSavePath = f.root / "saved paintings";
  s.m_bThickBorder = 0;

  // The Painter pane's commit stores only its own four values.
  ASSERT_TRUE(SavePainterSettings(*f.profile, s, PainterSettingsWriter::kPainterPane));
  EXPECT_EQ(f.profile->GetEntryNames("Settings"),
            (std::vector<std::string>{"Sharpen", "Border", "Resolution", "ScaleWithResolution"}));
  for (PainterSettingsWriter w : {PainterSettingsWriter::kAdvancedPane, PainterSettingsWriter::kOptions,
                                  PainterSettingsWriter::kBackup, PainterSettingsWriter::kExit})
    ASSERT_TRUE(SavePainterSettings(*f.profile, s, w));
  EXPECT_EQ(f.profile->GetProfileInt("Settings", "ResizeRadius", 0), 1234);
  EXPECT_EQ(f.profile->GetProfileInt("Settings", "ResizeAmount", 0), 2500);
  EXPECT_EQ(f.profile->GetValueKind("Settings", "ThickBorder"), Profile::Kind::kNone) << "never written";

  PainterSettings back = Scrambled();
  LoadPainterSettings(*f.Reopened(), back);
  EXPECT_EQ(back.m_nSharpen, 255);
  EXPECT_EQ(back.m_nBorderSize, 300);
  EXPECT_EQ(back.m_nResolution, 4);
  EXPECT_EQ(back.m_bScaleBr, 1);
  EXPECT_EQ(back.m_nCanvasStrength, 40);
  EXPECT_EQ(back.m_bCrisp, 1);
  EXPECT_EQ(back.m_nCrispLevel, 64);
  EXPECT_EQ(back.m_nCrispLevelResize, 9);
  EXPECT_FLOAT_EQ(back.m_fResizeRadius, 1.234f);
  EXPECT_FLOAT_EQ(back.m_fResizeAmount, 2.5f);
  EXPECT_EQ(back.m_bAutoTablet, 1);
  EXPECT_EQ(back.m_bUpdatePreview, 1);
  EXPECT_EQ(back.m_bDoBackup, 1);
  EXPECT_EQ(back.m_nSaveType, 1);
  EXPECT_EQ(back.m_sSavePath, s.m_sSavePath);
  EXPECT_EQ(back.m_bThickBorder, 1) << "not stored: the default";

  // A negative output size index is stored as 1.
  s.m_nResolution = -1;
  ASSERT_TRUE(SavePainterSettings(*f.profile, s, PainterSettingsWriter::kPainterPane));
  EXPECT_EQ(f.profile->GetProfileInt("Settings", "Resolution", 0), 1);
}

TEST(PainterProfile, StoredValuesOutsideTheirRangeAreBroughtIntoIt) {
  struct Case {
    const char* section;
    const char* key;
    int stored;
    int32_t PainterSettings::*field;
    int32_t expected;
  };
  const Case cases[] = {
      {"Settings", "Resolution", -1, &PainterSettings::m_nResolution, 2},
      {"Settings", "Resolution", INT_MIN, &PainterSettings::m_nResolution, 2},
      {"Settings", "Resolution", 6, &PainterSettings::m_nResolution, 6},
      {"Settings", "Resolution", 1000000, &PainterSettings::m_nResolution, 6},
      {"Settings", "CrispLevel", INT_MAX, &PainterSettings::m_nCrispLevel, 100},
      {"Settings", "CrispLevel", -40, &PainterSettings::m_nCrispLevel, 0},
      {"Settings", "CrispLevelResize", 5000, &PainterSettings::m_nCrispLevelResize, 100},
      {"Settings", "Sharpen", 100000, &PainterSettings::m_nSharpen, 255},
      {"Settings", "Sharpen", -1, &PainterSettings::m_nSharpen, 0},
      {"Settings", "Border", INT_MAX, &PainterSettings::m_nBorderSize, 1000},
      {"Settings", "CanvasStrength", INT_MAX, &PainterSettings::m_nCanvasStrength, 1000},
      {"Settings", "CanvasStrength", -3, &PainterSettings::m_nCanvasStrength, 0},
      {"Settings", "Crisp", 7, &PainterSettings::m_bCrisp, 1},
      {"Backup", "DoBackup", -2, &PainterSettings::m_bDoBackup, 1},
  };
  StoreFixture f("range");
  for (const Case& c : cases) {
    f.profile->WriteProfileInt(c.section, c.key, c.stored);
    PainterSettings s;
    LoadPainterSettings(*f.profile, s);
    EXPECT_EQ(s.*c.field, c.expected) << c.key << " stored as " << c.stored;
    f.profile->DeleteProfileValue(c.section, c.key);
  }
  // Thousandths are unsigned: -1 is 4294967295 / 1000; a text where a
  // number belongs reads as the default.
  f.profile->WriteProfileInt("Settings", "ResizeRadius", -1);
  f.profile->WriteProfileString("Settings", "ResizeAmount", "lots");
  PainterSettings s;
  LoadPainterSettings(*f.profile, s);
  EXPECT_FLOAT_EQ(s.m_fResizeRadius, 4294967.295f);
  EXPECT_FLOAT_EQ(s.m_fResizeAmount, 1.0f);
}

// Two paintings of one photo, same template and seed, whose stores differ
// only in "Crisp": the run takes the boost and its level from the loaded
// settings, and so does the canvas strength.
TEST(PainterProfile, ARunFollowsTheLoadedCrispSettings) {
  StoreFixture f("run");
  f.profile->WriteProfileInt("Settings", "CrispLevel", 100);
  f.profile->WriteProfileInt("Settings", "CanvasStrength", 40);
  CISImageEx outputs[2];
  for (int crisp = 0; crisp < 2; ++crisp) {
    f.profile->WriteProfileInt("Settings", "Crisp", crisp);
    test::RunDoc r;
    LoadPainterSettings(*f.profile, r.settings);
    // The test's small, finite run (a start paints on non-stop).
    r.settings.m_nResolution = 0;
    r.settings.m_bNonStop = 0;
    r.settings.m_bDryReveal = 0;
    r.settings.m_nNumStrokes = 200;
    ASSERT_TRUE(r.Load("coffee.png"));
    ASSERT_TRUE(r.PaintToEnd());
    ASSERT_TRUE(r.doc->Output().HasImage());
    EXPECT_EQ(r.doc->PaintRun().Crisp(), crisp);
    EXPECT_EQ(r.doc->PaintRun().CrispLevel(), 100);
    EXPECT_EQ(r.doc->PaintRun().CanvasStrength(), 40);
    ASSERT_EQ(outputs[crisp].Copy(r.doc->Output()), 0u);
  }
  EXPECT_FALSE(test::SamePixels(outputs[0], outputs[1]));
  EXPECT_LT(test::MeanAbsDiff(outputs[0], outputs[1]), 12.0) << "sharpened, not repainted";
}

}  // namespace
}  // namespace wyl
