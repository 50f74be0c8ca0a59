// Outline methods 2 ("canny.vevev") and 3 ("smoothed.vevev") through the
// effect engine on a real photo, with the stock effect files: the fixtures
// here are the files the content generator ships.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "document/wyl_doc.h"
#include "effects_bridge/vf_box_stage.h"
#include "platform/core/known_folders.h"
#include "tests/support/test_data.h"
#include "tests/support/doc_host.h"
#include "tests/document/doc_test_access.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

std::vector<char> Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class DocOutlineEffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = test::ScratchDir("doc_outline_effects");
    SetKnownFolderForTests(KnownFolder::kDocuments, root / "docs");
    SetKnownFolderForTests(KnownFolder::kStockContent, root / "stock");
    SetKnownFolderForTests(KnownFolder::kProgram, root / "bin");
    doc = std::make_unique<CWYLDoc>();
    doc->SetPainterSettings(&settings);
    test::HostOf(*doc).effectStageFactory = MakeVFBoxStageFactory();
    doc->Effects().SetOutlineEffectFolder(test::FixtureDir() / "engine" / "outline");
    CISImageEx::DeleteTempImage("wyltempinp.tmp");
    CISImageEx::DeleteTempImage("wyltemp_dr.tmp");
    ASSERT_TRUE(doc->LoadInput(test::TestDataFile("photos/chelsea.png")));
    ASSERT_EQ(doc->Output().Copy(doc->InputImage2()), 0u);
    DocTestAccess::HasOutput(*doc) = true;
    CISImageEx brush;
    // A dark line along a white strip, as brush images are.
    ASSERT_EQ(brush.Create(32, 8, 24), 0u);
    std::fill(brush.GetPixels(), brush.GetPixels() + brush.GetRowBytes() * 8, 255);
    std::fill(brush.GetPixels() + brush.GetRowBytes() * 3, brush.GetPixels() + brush.GetRowBytes() * 5, 0);
    ASSERT_EQ(brush.SaveFile(root / "strip.png"), 0u);
    doc->m_outline.brushPath = (root / "strip.png").string();
    doc->m_outline.brushSize = 1.0;
    doc->m_outline.source = 0;
    doc->m_outline.simplify = 5;
    doc->m_outline.density = 15;
  }
  void TearDown() override {
    SetKnownFolderForTests(KnownFolder::kDocuments, {});
    SetKnownFolderForTests(KnownFolder::kStockContent, {});
    SetKnownFolderForTests(KnownFolder::kProgram, {});
  }
  int Inked() const {
    const auto& m = doc->Panes().OutlineMask();
    int n = 0;
    for (int i = 0; i < m.GetWidth() * m.GetHeight(); ++i) n += m.GetData()[i] > 64;
    return n;
  }
  fs::path root;
  PainterSettings settings;
  std::unique_ptr<CWYLDoc> doc;
};

TEST_F(DocOutlineEffectsTest, TheEffectMethodsGiveAnOutlineOnARealPhoto) {
  for (int method : {2, 3}) {
    SCOPED_TRACE(method);
    // The effect itself runs and turns the photo into dark lines on white.
    CISImageEx probe;
    ASSERT_EQ(probe.ScaleBilinearFrom(doc->InputImage(), 300, 200), 0u);
    CISImageEx original;
    ASSERT_EQ(original.Copy(probe), 0u);
    ASSERT_TRUE(doc->RunOutlineEffect(probe, method, 0.5));
    double mean = 0;
    for (uint32_t y = 0; y < probe.m_nHeight; ++y)
      for (uint32_t x = 0; x < probe.m_nWidth * 3; ++x) mean += probe.GetPixels()[y * probe.GetRowBytes() + x];
    mean /= probe.m_nWidth * probe.m_nHeight * 3.0;
    EXPECT_GT(mean, 150);
    // The whole outline: curves traced and painted into the mask.
    doc->m_outline.method = method;
    doc->Panes().SetOutlineDirty(1);
    doc->Panes().Tracer().ClearPoints();
    doc->Panes().ComputeOutlineMask();
    EXPECT_TRUE(doc->Panes().Tracer().HasPoints());
    const int inked = Inked();
    EXPECT_GT(inked, 1000);
    EXPECT_LT(inked, doc->Panes().OutlineMask().GetWidth() * doc->Panes().OutlineMask().GetHeight() * 3 / 4);
    // Rendered over the picture with the solid colour.
    CISImageEx image;
    ASSERT_EQ(image.Copy(doc->Output()), 0u);
    doc->m_outline.colour = RGB(255, 0, 0);
    doc->m_outline.mixMode = 0;
    doc->RenderOutline(&image, &doc->Panes().OutlineMask());
    int red = 0;
    for (uint32_t y = 0; y < image.m_nHeight; ++y)
      for (uint32_t x = 0; x < image.m_nWidth; ++x) {
        const uint8_t* p = image.GetPixels() + y * image.GetRowBytes() + 3 * x;
        red += p[0] == 255 && p[1] == 0 && p[2] == 0;
      }
    EXPECT_GT(red, 100);
  }
}

TEST_F(DocOutlineEffectsTest, AMissingEffectLeavesTheSourceToTheTracer) {
  doc->Effects().SetOutlineEffectFolder(root / "nothing");
  CISImageEx probe, original;
  ASSERT_EQ(probe.ScaleBilinearFrom(doc->InputImage(), 120, 80), 0u);
  ASSERT_EQ(original.Copy(probe), 0u);
  EXPECT_FALSE(doc->RunOutlineEffect(probe, 2, 0.5));
  EXPECT_EQ(std::memcmp(probe.GetPixels(), original.GetPixels(), probe.GetRowBytes() * probe.m_nHeight), 0);
}

TEST_F(DocOutlineEffectsTest, TheShippedEffectsAreTheFixtures) {
  const fs::path shipped = test::BuildShareDir() / "Outline";
  if (!fs::exists(shipped / "canny.vevev")) GTEST_SKIP() << "stock content not generated";
  for (const char* name : {"canny.vevev", "smoothed.vevev"})
    EXPECT_EQ(Bytes(shipped / name), Bytes(test::FixtureDir() / "engine" / "outline" / name)) << name;
}

}  // namespace
}  // namespace wyl
