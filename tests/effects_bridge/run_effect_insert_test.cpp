// A painting run whose template names an effect insert: the effect runs
// through libvortrel.so on the prepared input, and the painting shows it
// (a desaturating add-on gives a grey painting of a colour photo, the same
// style without it a coloured one).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>

#include "effects_bridge/vf_box_stage.h"
#include "painting/style_material.h"
#include "platform/core/archive.h"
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
  // Paints chelsea (or `photo`) with the template in r (hooks set on r
  // beforehand stay).
  void Paint(const fs::path& templ, test::RunDoc& r, const char* photo = "chelsea.png") {
    test::HostOf(*r.doc).effectStageFactory = MakeVFBoxStageFactory();
    std::string error;
    ASSERT_TRUE(StatusCode(r.doc->SelectTemplateForRun(templ, 0), &error)) << error;
    r.settings.m_nNumStrokes = 300;
    r.settings.m_nQuality = 2;
    r.settings.m_nPaletteIndex = 100;
    r.settings.m_sProgramFolder = test::BuildShareDir();
    ASSERT_TRUE(r.Load(photo));
    ASSERT_TRUE(r.PaintToEnd());
    ASSERT_EQ(r.recorder.Codes().back(), kWorkerStopped);
  }
  // The same, keeping the output and the run's messages.
  void Paint(const fs::path& templ, CISImageEx& out, std::vector<std::string>& messages,
             const char* photo = "chelsea.png") {
    test::RunDoc r;
    Paint(templ, r, photo);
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

// A style whose material spares faces the add-on paints the astronaut's face
// in her colour while the rest of the picture goes grey; without it the face
// goes grey with the rest.
TEST_F(RunEffectInsertTest, AStyleCanSpareFacesItsAddOn) {
  auto greyed = [&](const std::string& name) {
    return SaveStyle(name, [](auto& style) {
      style.m_sAddonAll = "grey.vevev";
      style.m_nAdditionalAllCycles = 255;
    });
  };
  const fs::path plainStyle = greyed("Greyed"), sparingStyle = greyed("Sparing");
  StyleMaterial material;
  material.addonFaceKeep = 100;
  Archive ar = Archive::ForStoring();
  material.Write(ar);
  const std::vector<uint8_t> bytes = ar.TakeBuffer();
  std::ofstream(StyleMaterialPath(sparingStyle), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  CISImageEx plain, sparing;
  std::vector<std::string> messages;
  Paint(plainStyle, plain, messages, "astronaut.png");
  Paint(sparingStyle, sparing, messages, "astronaut.png");
  EXPECT_TRUE(messages.empty());
  // The face lies about 215, 110 of the photo's 512; the flag's top corner
  // and the helmet are no face.
  auto chroma = [](const CISImageEx& im, double fx, double fy) {
    const int32_t half = static_cast<int32_t>(im.m_nWidth) / 40;
    const int32_t cx = static_cast<int32_t>(fx * im.m_nWidth), cy = static_cast<int32_t>(fy * im.m_nHeight);
    double s = 0;
    int n = 0;
    for (int32_t y = cy - half; y <= cy + half; ++y)
      for (int32_t x = cx - half; x <= cx + half; ++x, ++n) {
        const uint8_t* p = im.GetPixels() + static_cast<size_t>(y) * im.GetRowBytes() + 3 * static_cast<size_t>(x);
        s += std::abs(p[0] - p[1]) + std::abs(p[1] - p[2]);
      }
    return s / n;
  };
  const double cheek = 215.0 / 512, brow = 110.0 / 512;
  EXPECT_LT(chroma(plain, cheek, brow), 12.0) << "the face goes grey";
  EXPECT_GT(chroma(sparing, cheek, brow), 40.0) << "the face keeps its colour";
  for (const auto& [x, y] : {std::pair{0.08, 0.55}, std::pair{0.8, 0.9}}) {
    SCOPED_TRACE(x);
    EXPECT_LT(chroma(sparing, x, y), 12.0) << "the rest goes grey";
  }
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
