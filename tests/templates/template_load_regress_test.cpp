// The whole-template load driven as the fuzzer drives it: a well-formed
// template read through the driver loads and saves back to its own files,
// and every input the fuzzer kept (tests/data/regress/template_load/) is
// refused cleanly or loaded, never a crash.
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "imaging/quick_bitmap.h"
#include "platform/core/files_util.h"
#include "tests/fuzz/template_load_driver.h"
#include "tests/support/kept_inputs.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

// A small template of every part the driver can hold.
std::vector<uint8_t> FramedTemplate(bool hd) {
  CStyleTemplate t;
  t.m_bHD = hd;
  t.m_settings.m_nObjectCount = 4;
  t.m_sDescription = "Fuzz seed";
  CQuickBitmap sheet;
  sheet.Create(40, 40);
  for (size_t i = 0; i < sheet.PixelCount(); ++i) {
    uint8_t* p = sheet.GetData() + i * 4;
    p[0] = uint8_t(i * 7);
    p[1] = uint8_t(i);
    p[2] = 90;
    p[3] = (i % 40) < 20 ? 255 : 0;
  }
  EXPECT_TRUE(t.SetBrushSheet(sheet, 60));
  t.m_mainLayerPart = {1, 2, 3};
  t.m_bWritePreview = false;
  TemplateVariation& v = t.AddVariation(1, "Loose", "Fewer strokes");
  v.hasGraph = true;
  t.AddVariation(2, "Tight", "");
  const fs::path c = fs::path("/seed") / (hd ? "t.hdzef" : "t.zef");
  std::vector<std::pair<fs::path, std::vector<uint8_t>>> files;
  EXPECT_TRUE(t.BuildFiles(c, &files));
  return fuzz::FrameTemplateFiles(hd, c, files);
}

TEST(TemplateLoadRegress, WellFormedTemplateLoadsThroughTheDriver) {
  for (bool hd : {false, true}) {
    const std::vector<uint8_t> in = FramedTemplate(hd);
    EXPECT_TRUE(fuzz::RunWholeTemplateLoad(in.data(), in.size())) << hd;
    // The framed seed, for the fuzzer's corpus.
    ASSERT_TRUE(AtomicSave(test::ScratchDir(hd ? "template_load_seed_hd" : "template_load_seed") / "seed.bin",
                           std::span<const uint8_t>(in)));
  }
  const std::vector<uint8_t> none{0};
  EXPECT_FALSE(fuzz::RunWholeTemplateLoad(none.data(), none.size()));  // no container
}

TEST(TemplateLoadRegress, KeptFuzzInputsAreRefusedCleanly) {
  if (!test::ReplayKeptInputs("template_load", [](const uint8_t* data, size_t size) { fuzz::RunWholeTemplateLoad(data, size); }))
    GTEST_SKIP() << "no kept inputs for template_load";
}

}  // namespace
}  // namespace wyl
