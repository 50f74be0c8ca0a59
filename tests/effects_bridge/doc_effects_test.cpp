// The document's effect inserts and outline effects, wired to the bridge's
// effect stage as the program wires them: status texts around a run, the
// template's slot records, failures that keep the buffer and are reported.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "document/wyl_doc.h"
#include "effects_bridge/vf_box_stage.h"
#include "platform/core/known_folders.h"
#include "tests/effects_bridge/bridge_effects.h"
#include "tests/support/test_data.h"
#include "tests/support/doc_host.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;
using namespace test::bridge;

class DocEffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = test::ScratchDir("doc_effects");
    SetKnownFolderForTests(KnownFolder::kDocuments, root / "docs");
    SetKnownFolderForTests(KnownFolder::kStockContent, root / "stock");
    SetKnownFolderForTests(KnownFolder::kProgram, root / "bin");
    const fs::path stock = root / "stock" / "Vortrel";
    ASSERT_TRUE(WriteDesaturate(stock / "grey.vevev", 3));
    ASSERT_TRUE(WriteUnconnected(stock / "broken.vevev"));
    ASSERT_TRUE(WriteDesaturate(root / "stock" / "Outline" / "canny.vevev", 1));
    ASSERT_TRUE(WriteDesaturate(root / "stock" / "Outline" / "smoothed.vevev", 1));
    doc = std::make_unique<CWYLDoc>();
    RecordingHost& host = test::HostOf(*doc);
    host.effectStageFactory = MakeVFBoxStageFactory();
    host.showOverlayText = [this](const std::string& t) { log.push_back("overlay " + t); };
    host.statusLine1 = [this](const std::string& t) { log.push_back("line1 " + t); };
    host.statusLine2 = [this](const std::string& t) { log.push_back("line2 " + t); };
    host.exchangePaintState = [this](int code) {
      log.push_back("state " + std::to_string(code) + (doc->Effects().IsEffectStepRunning() ? " running" : ""));
      const int old = paintState;
      paintState = code;
      return old;
    };
    host.reportEffectFailure = [this](const std::string& t) { failures.push_back(t); };
  }
  void TearDown() override {
    SetKnownFolderForTests(KnownFolder::kDocuments, {});
    SetKnownFolderForTests(KnownFolder::kStockContent, {});
    SetKnownFolderForTests(KnownFolder::kProgram, {});
  }
  fs::path root;
  std::unique_ptr<CWYLDoc> doc;
  std::vector<std::string> log, failures;
  int paintState = 6;
};

TEST_F(DocEffectsTest, AnInsertRunsWithItsStatusTextsAndSlotRecord) {
  const int w = 32, h = 24;
  std::vector<uint8_t> rgb = GradientRGB(w, h);
  VEVevEffectSlot slot;
  for (int i = 0; i < 10; ++i) slot.words[i] = -1;
  slot.words[0] = 0;
  slot.words[2] = 51;
  ASSERT_TRUE(doc->RunVortrelEffectStep(rgb.data(), w, h, "C:\\Styles\\Vortrel\\grey.vevev", 1.0, &slot));
  EXPECT_LT(Colourfulness(rgb), 2.0);
  const std::vector<std::string> want = {"overlay Vortrel Run...", "line1 Vortrel", "line2 Run", "state 11",
                                         "state 6 running",        "line1 Continue", "line2 "};
  EXPECT_EQ(log, want);
  EXPECT_EQ(paintState, 6);
  EXPECT_EQ(doc->GetRunningEffectName(), "grey.vevev");
  EXPECT_FALSE(doc->Effects().IsEffectStepRunning());
  EXPECT_TRUE(failures.empty());
}

TEST_F(DocEffectsTest, ColourBuffersGoThroughTheSameStage) {
  const int w = 4, h = 3;
  std::vector<uint32_t> colors(w * h, 0xFF2080E0);
  ASSERT_TRUE(doc->RunVortrelEffectStepColors(colors.data(), w, h, "grey.vevev", 1.0, nullptr));
  for (uint32_t c : colors) {
    EXPECT_EQ(c >> 24, 0u);
    EXPECT_NEAR(int(c & 0xFF), int((c >> 16) & 0xFF), 1);
  }
}

TEST_F(DocEffectsTest, AMissingEffectChangesNothingAndSaysNothing) {
  std::vector<uint8_t> rgb = GradientRGB(8, 8);
  const std::vector<uint8_t> before = rgb;
  EXPECT_FALSE(doc->RunVortrelEffectStep(rgb.data(), 8, 8, "nowhere.vevev", 1.0, nullptr));
  EXPECT_FALSE(doc->RunVortrelEffectStep(rgb.data(), 8, 8, "", 1.0, nullptr));
  EXPECT_EQ(rgb, before);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(failures.empty());
}

TEST_F(DocEffectsTest, AFailedRunKeepsTheBufferAndIsReported) {
  std::vector<uint8_t> rgb = GradientRGB(8, 8);
  const std::vector<uint8_t> before = rgb;
  EXPECT_FALSE(doc->RunVortrelEffectStep(rgb.data(), 8, 8, "broken.vevev", 1.0, nullptr));
  EXPECT_EQ(rgb, before);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].substr(0, 8), "Vortrel\n");
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "line2 ");
  EXPECT_EQ(paintState, 6);
}

TEST_F(DocEffectsTest, NoFactoryMeansNoInsert) {
  test::HostOf(*doc).effectStageFactory = nullptr;
  std::vector<uint8_t> rgb = GradientRGB(8, 8);
  EXPECT_FALSE(doc->RunVortrelEffectStep(rgb.data(), 8, 8, "grey.vevev", 1.0, nullptr));
}

TEST_F(DocEffectsTest, OutlineMethodsTwoAndThreeRunTheirEffectFiles) {
  const int w = 30, h = 20;
  const std::vector<uint8_t> rgb = GradientRGB(w, h);
  struct Case {
    int method;
    bool grey;  // the fixture's parameter 0 desaturates
  } cases[] = {{2, true}, {3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    CISImageEx img;
    img.Create(w, h, 24);
    std::memcpy(img.GetPixels(), rgb.data(), rgb.size());
    ASSERT_TRUE(doc->RunOutlineEffect(img, c.method, 1.0));
    const std::vector<uint8_t> out(img.GetPixels(), img.GetPixels() + rgb.size());
    if (c.grey)
      EXPECT_LT(Colourfulness(out), 2.0);
    else
      EXPECT_GT(Colourfulness(out), Colourfulness(rgb) * 0.9);
  }
  CISImageEx img;
  img.Create(w, h, 24);
  EXPECT_FALSE(doc->RunOutlineEffect(img, 1, 1.0));
  doc->Effects().SetOutlineEffectFolder(root / "empty");
  EXPECT_FALSE(doc->RunOutlineEffect(img, 2, 1.0));
}

}  // namespace
}  // namespace wyl
