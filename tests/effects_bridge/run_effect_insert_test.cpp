// A painting run whose template names an effect insert: the effect runs
// through libvortrel.so on the prepared input, and the painting shows it
// (a desaturating add-on gives a grey painting of a colour photo, the same
// style without it a coloured one).
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "effects_bridge/vf_box_stage.h"
#include "platform/core/known_folders.h"
#include "templates/style_template.h"
#include "tests/document/run_fixture.h"
#include "tests/effects_bridge/bridge_effects.h"
#include "tests/support/doc_host.h"
#include "tests/document/doc_status_code.h"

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
  // Paints chelsea with the template in r (hooks set on r beforehand stay).
  void Paint(const fs::path& templ, test::RunDoc& r) {
    test::HostOf(*r.doc).effectStageFactory = MakeVFBoxStageFactory();
    std::string error;
    ASSERT_TRUE(StatusCode(r.doc->SelectTemplateForRun(templ, 0), &error)) << error;
    r.settings.m_nNumStrokes = 300;
    r.settings.m_nQuality = 2;
    r.settings.m_nPaletteIndex = 100;
    r.settings.m_sProgramFolder = test::BuildShareDir();
    ASSERT_TRUE(r.Load("chelsea.png"));
    ASSERT_TRUE(r.PaintToEnd());
    ASSERT_EQ(r.recorder.Codes().back(), kWorkerStopped);
  }
  // The same, keeping the output and the run's messages.
  void Paint(const fs::path& templ, CISImageEx& out, std::vector<std::string>& messages) {
    test::RunDoc r;
    Paint(templ, r);
    messages = r.recorder.Messages();
    ASSERT_EQ(out.Copy(r.doc->Output()), 0u);
  }
  // The tests' base style saved under `name` after `edit` changed it.
  template <class F>
  fs::path SaveStyle(const std::string& name, F&& edit) {
    const fs::path base = test::RunTemplate();
    EXPECT_FALSE(base.empty());
    CStyleTemplate t;
    std::string error;
    EXPECT_TRUE(t.Load(base, &error)) << error;
    edit(t.m_settings.m_style);
    EXPECT_TRUE(t.Save(root, name, &error)) << error;
    return root / (name + ".zef");
  }
  fs::path root;
};

TEST_F(RunEffectInsertTest, AnAddOnEffectOfTheTemplateShowsInThePainting) {
  // The run tests' template, saved once as it is and
  // once with the add-on named, at full strength.
  const fs::path plainStyle = SaveStyle("Plain", [](auto&) {});
  const fs::path greyedStyle = SaveStyle("Greyed", [](auto& style) {
    style.m_sAddonAll = "grey.vevev";
    style.m_nAdditionalAllCycles = 255;
  });
  CISImageEx plain, greyed;
  std::vector<std::string> plainMessages, greyedMessages;
  Paint(plainStyle, plain, plainMessages);
  Paint(greyedStyle, greyed, greyedMessages);
  EXPECT_TRUE(plainMessages.empty());
  EXPECT_TRUE(greyedMessages.empty()) << greyedMessages.front();
  const double c0 = MeanChroma(plain), c1 = MeanChroma(greyed);
  EXPECT_GT(c0, 12.0);
  EXPECT_LT(c1, 0.25 * c0) << "plain " << c0 << " greyed " << c1;
}

TEST_F(RunEffectInsertTest, AMissingEffectIsReportedAndThePaintingGoesOn) {
  const fs::path missing = SaveStyle("Missing", [](auto& style) { style.m_sAddonAll = "not-there.vevev"; });
  CISImageEx out;
  std::vector<std::string> messages;
  Paint(missing, out, messages);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("not-there.vevev"), std::string::npos) << messages[0];
  EXPECT_GT(MeanChroma(out), 12.0);
}

TEST_F(RunEffectInsertTest, TheMosaicHoldsTheUnderpaintBackWhereItsEffectMaskSays) {
  // The underpaint mask of a greying effect: its inverse (the grey of the
  // picture) fills the mosaic before the first stroke, and at the end of the
  // underpaint it is taken out of the mosaic again.
  const fs::path mosaic = SaveStyle("Mosaic", [](auto& style) {
    style.m_sAddonUnderpaint = "grey.vevev";
    style.m_nAdditionalUnderpaint = 255;
    style.m_bMakeUnderpaintMask = 1;
    style.m_nEnableMosaic = 1;
  });
  test::RunDoc r;
  CWYLDoc& d = *r.doc;
  std::vector<uint8_t> atDetail;
  test::HostOf(d).onRunStage = [&](int stage) {
    if (stage == CWYLDoc::kStageDetail && atDetail.empty()) atDetail = d.PaintRun().RunMosaicMask();
  };
  Paint(mosaic, r);
  ASSERT_TRUE(r.recorder.Messages().empty()) << r.recorder.Messages().front();
  ASSERT_FALSE(atDetail.empty()) << "the run reached no detail phase";
  ASSERT_EQ(atDetail.size(), d.PaintRun().RunMosaicMask().size());
  // Besides the footprints (255) the mosaic holds the picture's greys.
  EXPECT_GT(std::set<uint8_t>(atDetail.begin(), atDetail.end()).size(), 20u);
  // Where no underpaint stroke fell, the grey went out again: the detail
  // strokes' footprints (255) or nothing remain.
  size_t open = 0;
  for (size_t k = 0; k < atDetail.size(); ++k)
    if (atDetail[k] > 0 && atDetail[k] < 255) {
      ++open;
      ASSERT_TRUE(d.PaintRun().RunMosaicMask()[k] == 0 || d.PaintRun().RunMosaicMask()[k] == 255) << k << " " << int(d.PaintRun().RunMosaicMask()[k]);
    }
  EXPECT_GT(open, atDetail.size() / 10);
}

}  // namespace
}  // namespace wyl
