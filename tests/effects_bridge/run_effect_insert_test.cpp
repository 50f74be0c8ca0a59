// A painting run whose template names an effect insert: the effect runs
// through libvortrel.so on the prepared input, and the painting shows it
// (a desaturating add-on gives a grey painting of a colour photo, the same
// style without it a coloured one).
#include <gtest/gtest.h>

#include <cmath>

#include "effects_bridge/vf_box_stage.h"
#include "platform/core/known_folders.h"
#include "templates/style_template.h"
#include "tests/document/run_fixture.h"
#include "tests/effects_bridge/bridge_effects.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

// Mean chroma of a 24-bit image: |R - G| + |G - B| per pixel.
double MeanChroma(const CISImageEx& im) {
  double s = 0;
  for (uint32_t y = 0; y < im.m_nHeight; ++y) {
    const uint8_t* p = im.GetPixels() + static_cast<size_t>(y) * im.GetRowBytes();
    for (uint32_t x = 0; x < im.m_nWidth; ++x, p += 3) s += std::abs(p[0] - p[1]) + std::abs(p[1] - p[2]);
  }
  return s / (static_cast<double>(im.m_nWidth) * im.m_nHeight);
}

class RunEffectInsertTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = test::ScratchDir("run_effect_insert");
    SetKnownFolderForTests(KnownFolder::kDocuments, root / "docs");
    SetKnownFolderForTests(KnownFolder::kStockContent, root / "stock");
    ASSERT_TRUE(test::bridge::WriteDesaturate(root / "stock" / "Vortrel" / "grey.vevev"));
  }
  void TearDown() override {
    SetKnownFolderForTests(KnownFolder::kDocuments, {});
    SetKnownFolderForTests(KnownFolder::kStockContent, {});
  }
  // Paints chelsea with the template; the run's messages go to `messages`.
  void Paint(const fs::path& templ, CISImageEx& out, std::vector<std::string>& messages) {
    test::RunDoc r;
    r.doc->m_effectStageFactory = MakeVFBoxStageFactory();
    std::string error;
    ASSERT_TRUE(r.doc->SelectTemplateForRun(templ, 0, &error)) << error;
    r.settings.m_nNumStrokes = 300;
    r.settings.m_nQuality = 2;
    r.settings.m_nPaletteIndex = 100;
    r.settings.m_sProgramFolder = test::BuildShareDir();
    ASSERT_TRUE(r.Load("chelsea.png"));
    ASSERT_TRUE(r.PaintToEnd());
    ASSERT_EQ(r.recorder.Codes().back(), kWorkerStopped);
    messages = r.recorder.Messages();
    ASSERT_EQ(out.Copy(r.doc->m_output), 0u);
  }
  fs::path root;
};

TEST_F(RunEffectInsertTest, AnAddOnEffectOfTheTemplateShowsInThePainting) {
  // The run tests' template, saved once as it is and
  // once with the add-on named, at full strength.
  const fs::path base = test::RunTemplate();
  ASSERT_FALSE(base.empty());
  CStyleTemplate t;
  std::string error;
  ASSERT_TRUE(t.Load(base, &error)) << error;
  ASSERT_TRUE(t.Save(root, "Plain", &error)) << error;
  t.m_settings.m_style.m_sAddonAll = "grey.vevev";
  t.m_settings.m_style.m_nAdditionalAllCycles = 255;
  ASSERT_TRUE(t.Save(root, "Greyed", &error)) << error;

  CISImageEx plain, greyed;
  std::vector<std::string> plainMessages, greyedMessages;
  Paint(root / "Plain.zef", plain, plainMessages);
  Paint(root / "Greyed.zef", greyed, greyedMessages);
  EXPECT_TRUE(plainMessages.empty());
  EXPECT_TRUE(greyedMessages.empty()) << greyedMessages.front();
  const double c0 = MeanChroma(plain), c1 = MeanChroma(greyed);
  EXPECT_GT(c0, 12.0);
  EXPECT_LT(c1, 0.25 * c0) << "plain " << c0 << " greyed " << c1;
}

TEST_F(RunEffectInsertTest, AMissingEffectIsReportedAndThePaintingGoesOn) {
  const fs::path base = test::RunTemplate();
  ASSERT_FALSE(base.empty());
  CStyleTemplate t;
  std::string error;
  ASSERT_TRUE(t.Load(base, &error)) << error;
  t.m_settings.m_style.m_sAddonAll = "not-there.vevev";
  ASSERT_TRUE(t.Save(root, "Missing", &error)) << error;
  CISImageEx out;
  std::vector<std::string> messages;
  Paint(root / "Missing.zef", out, messages);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("not-there.vevev"), std::string::npos) << messages[0];
  EXPECT_GT(MeanChroma(out), 12.0);
}

}  // namespace
}  // namespace wyl
