// The document's effect stage: input and output conversions, the resolved
// load (user copy before the program's), the effect-slot record, the three
// runs and the failures that keep the input.
#include <gtest/gtest.h>

#include <vector>

#include "effects_bridge/vf_box_stage.h"
#include "platform/core/known_folders.h"
#include "tests/effects_bridge/bridge_effects.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;
using namespace test::bridge;

class VFBoxStageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = test::ScratchDir("vf_box_stage");
    SetKnownFolderForTests(KnownFolder::kDocuments, root / "docs");
    SetKnownFolderForTests(KnownFolder::kStockContent, root / "stock");
    SetKnownFolderForTests(KnownFolder::kProgram, root / "bin");
    userDir = root / "docs" / "WYL" / "Vortrel";
    stockDir = root / "stock" / "Vortrel";
    ASSERT_TRUE(WriteDesaturate(stockDir / "desaturate.vevev", 2));
    ASSERT_TRUE(WriteHalve(stockDir / "halve.vevev"));
    ASSERT_TRUE(WriteUnconnected(stockDir / "unconnected.vevev"));
    ASSERT_TRUE(WriteDesaturate(stockDir / "twelve.vevev", 11));
    ASSERT_TRUE(WriteIdentity(stockDir / "identity.vevev"));
  }
  void TearDown() override {
    SetKnownFolderForTests(KnownFolder::kDocuments, {});
    SetKnownFolderForTests(KnownFolder::kStockContent, {});
    SetKnownFolderForTests(KnownFolder::kProgram, {});
  }
  fs::path root, userDir, stockDir;
};

TEST_F(VFBoxStageTest, MainValueDrivesTheEffectAndTheResultKeepsTheInputSize) {
  const int w = 48, h = 32;
  const std::vector<uint8_t> input = GradientRGB(w, h);
  struct Case {
    double main;
    bool grey;
  } cases[] = {{0.0, false}, {1.0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.main);
    CVFBoxStage stage;
    ASSERT_FALSE(stage.IsBusy());
    stage.SetInputImage(input.data(), w, h);
    ASSERT_EQ(stage.LoadEffectResolved("desaturate.vevev", c.main), 1);
    ASSERT_EQ(stage.RunWithMainValue(static_cast<IEffectProgress*>(nullptr)), 1);
    std::vector<uint8_t> out(input.size());
    stage.CopyResultTo(out.data(), w, h);
    if (c.grey) {
      EXPECT_LT(Colourfulness(out), 2.0);
    } else {
      int maxDiff = 0;
      for (size_t i = 0; i < out.size(); ++i) maxDiff = std::max(maxDiff, std::abs(int(out[i]) - int(input[i])));
      EXPECT_LE(maxDiff, 2);
    }
  }
}

TEST_F(VFBoxStageTest, AHalvingEffectComesBackAtTheInputSize) {
  const int w = 40, h = 30;
  const std::vector<uint8_t> input = GradientRGB(w, h);
  CVFBoxStage stage;
  stage.SetInputImage(input.data(), w, h);
  ASSERT_EQ(stage.LoadEffect((stockDir / "halve.vevev").string()), 1);
  EXPECT_DOUBLE_EQ(stage.GetMainValue(), 0.5);
  ASSERT_EQ(stage.RunAsIs(nullptr), 1);
  EXPECT_EQ(stage.GetImage().GetWidth(), w);
  EXPECT_EQ(stage.GetImage().GetHeight(), h);
  // The copy out at a larger size resamples the result.
  std::vector<uint8_t> big(static_cast<size_t>(80) * 60 * 3);
  stage.CopyResultTo(big.data(), 80, 60);
  EXPECT_EQ(stage.GetImage().GetWidth(), 80);
}

TEST_F(VFBoxStageTest, ColoursGoInWithoutTheirTopByteAndComeOutWithAZeroTopByte) {
  const int w = 3, h = 2;
  const std::vector<uint32_t> in = {0xAB123456, 0x00FF0000, 0x0000FF00, 0xFF0000FF, 0x00808080, 0x12010203};
  CVFBoxStage stage;
  stage.SetInputFromColors(in.data(), w, h);
  // Bottom-up storage: the first input row is the last stored row.
  const uint8_t* top = stage.GetImage().GetData() + static_cast<size_t>(h - 1) * w * 4;
  EXPECT_EQ(top[0], 0x56);
  EXPECT_EQ(top[1], 0x34);
  EXPECT_EQ(top[2], 0x12);
  EXPECT_EQ(top[3], 255);
  ASSERT_EQ(stage.LoadEffectResolved("identity.vevev", 0.0), 1);
  ASSERT_EQ(stage.RunWithMainValue(static_cast<IEffectProgress*>(nullptr)), 1);
  std::vector<uint32_t> out(in.size());
  stage.GetResultAsColors(out.data(), w, h);
  for (size_t i = 0; i < in.size(); ++i) EXPECT_EQ(out[i], in[i] & 0x00FFFFFF) << i;
}

TEST_F(VFBoxStageTest, EffectSlotRecordsSetParametersOneToNine) {
  struct Case {
    const char* file;
    int32_t words[10];
    // The expected 0..255 value of parameters 1..11 (-1: the file's own, 10 x i).
    std::vector<int> expect;
  } cases[] = {
      {"twelve.vevev", {-1, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
      {"twelve.vevev", {0, 0, 20, 30, 40, -1, 60, 70, 80, 255}, {0, 20, 30, 40, -1, 60, 70, 80, 255, -1, -1}},
      {"desaturate.vevev", {7, 100, 200, 30, 40, 50, 60, 70, 80, 90}, {100, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + std::string(" word0 ") + std::to_string(c.words[0]));
    CVFBoxStage stage;
    ASSERT_EQ(stage.LoadEffectResolved(c.file, 0.25), 1);
    ASSERT_EQ(stage.GetNumParams(), static_cast<int>(c.expect.size()) + 1);
    const double before0 = stage.process.GetParam01(0);
    stage.ApplyEffectSlot(c.words);
    EXPECT_DOUBLE_EQ(stage.process.GetParam01(0), before0);  // parameter 0 is the main value's
    for (size_t i = 0; i < c.expect.size(); ++i) {
      const int index = static_cast<int>(i) + 1;
      const double want = c.expect[i] < 0 ? 10.0 * index : c.expect[i];
      EXPECT_NEAR(stage.process.GetParams(index), want, 1e-6) << index;
    }
  }
}

TEST_F(VFBoxStageTest, TheUserCopyWinsOverTheStockFile) {
  ASSERT_TRUE(WriteHalve(userDir / "desaturate.vevev"));
  CVFBoxStage stage;
  ASSERT_EQ(stage.LoadEffectResolved("desaturate.vevev", 1.0), 1);
  EXPECT_EQ(fs::path(stage.process.GetPath()), userDir / "desaturate.vevev");
  EXPECT_EQ(stage.GetEffectPath(), "desaturate.vevev");
}

TEST_F(VFBoxStageTest, StoredNamesResolveByTheirFileNameOnly) {
  // Windows paths from stored styles, and names that try to climb out.
  const char* names[] = {"C:\\Program Files\\WYL\\Vortrel\\desaturate.vevev", "../../desaturate.vevev",
                         "/elsewhere/desaturate.vevev"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    CVFBoxStage stage;
    ASSERT_EQ(stage.LoadEffectResolved(name, 1.0), 1);
    EXPECT_EQ(fs::path(stage.process.GetPath()), stockDir / "desaturate.vevev");
  }
  for (const char* name : {"", "..", "sub/", "C:\\"}) {
    CVFBoxStage stage;
    EXPECT_EQ(stage.LoadEffectResolved(name, 1.0), 0) << name;
  }
  EXPECT_EQ(CVFBoxStage::EffectFileName("a\\b/c.vevev"), "c.vevev");
}

TEST_F(VFBoxStageTest, TheProgramFolderIsTheLastPlaceLookedIn) {
  ASSERT_TRUE(WriteHalve(root / "bin" / "Vortrel" / "onlyhere.vevev"));
  CVFBoxStage stage;
  ASSERT_EQ(stage.LoadEffectResolved("onlyhere.vevev", 1.0), 1);
  EXPECT_EQ(fs::path(stage.process.GetPath()), root / "bin" / "Vortrel" / "onlyhere.vevev");
}

TEST_F(VFBoxStageTest, FailuresKeepTheInput) {
  const int w = 20, h = 10;
  const std::vector<uint8_t> input = GradientRGB(w, h);
  struct Case {
    const char* name;
    const char* effect;  // nullptr: no load at all
    bool withInput;
  } cases[] = {{"missing effect", "missing.vevev", true},
               {"no load", nullptr, true},
               {"no output", "unconnected.vevev", true},
               {"empty input", "desaturate.vevev", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CVFBoxStage stage;
    if (c.withInput) stage.SetInputImage(input.data(), w, h);
    if (c.effect) stage.LoadEffectResolved(c.effect, 1.0);
    EXPECT_EQ(stage.RunWithMainValue(static_cast<IEffectProgress*>(nullptr)), 0);
    EXPECT_EQ(stage.RunWithParams(nullptr, 1.0, 1.0), 0);
    EXPECT_EQ(stage.RunAsIs(nullptr), 0);
    if (c.withInput) {
      std::vector<uint8_t> out(input.size());
      stage.CopyResultTo(out.data(), w, h);
      EXPECT_EQ(out, input);
    }
  }
}

// Progress as the engine reports it to the stage's receiver.
struct ProgressLog : IEffectProgress {
  std::vector<unsigned> messages, commands;
  void OnEffectMessage(unsigned msg, uintptr_t, intptr_t) override { messages.push_back(msg); }
  void OnEffectCommand(unsigned id) override { commands.push_back(id); }
};

TEST_F(VFBoxStageTest, RunsReportWithTheStageMessageIds) {
  const std::vector<uint8_t> input = GradientRGB(16, 16);
  CVFBoxStage stage;
  stage.SetInputImage(input.data(), 16, 16);
  ASSERT_EQ(stage.LoadEffectResolved("desaturate.vevev", 1.0), 1);
  ProgressLog log;
  ASSERT_EQ(stage.RunWithMainValue(&log), 1);
  ASSERT_FALSE(log.messages.empty());
  for (unsigned m : log.messages) EXPECT_EQ(m, kStageStartMessage);
  ASSERT_FALSE(log.commands.empty());
  EXPECT_EQ(log.commands.back(), kStageFinishCommand);
}

}  // namespace
}  // namespace wyl
