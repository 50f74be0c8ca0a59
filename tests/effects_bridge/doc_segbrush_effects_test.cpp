// The segmentation brush's effect sources through the effect engine: with
// the dry-reveal source mode 3 the reveal fades in the effect's output
// instead of the segment averages.
#include <gtest/gtest.h>

#include "document/wyl_doc.h"
#include "effects_bridge/vf_box_stage.h"
#include "platform/core/known_folders.h"
#include "tests/effects_bridge/bridge_effects.h"
#include "tests/support/test_data.h"
#include "tests/support/doc_host.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

TEST(DocSegbrushEffects, EffectSourceRevealsTheEffectOutput) {
  const fs::path root = test::ScratchDir("doc_segbrush_effects");
  SetKnownFolderForTests(KnownFolder::kDocuments, root / "docs");
  SetKnownFolderForTests(KnownFolder::kStockContent, root / "stock");
  SetKnownFolderForTests(KnownFolder::kProgram, root / "bin");
  ASSERT_TRUE(test::bridge::WriteDesaturate(root / "stock" / "Vortrel" / "grey.vevev"));
  PainterSettings settings;
  settings.m_bIdle = 0;
  CWYLDoc doc;
  doc.SetPainterSettings(&settings);
  test::HostOf(doc).effectStageFactory = MakeVFBoxStageFactory();
  const int32_t W = 64, H = 48;
  ASSERT_TRUE(doc.Canvas().PrepareStrokeSlots(W, H));
  auto* in = doc.Canvas().GetImageSlot(1100);
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x)
      in->pixels()[y * W + x] = (static_cast<uint32_t>(x * 4) << 16) | (static_cast<uint32_t>(y * 5) << 8) | 200;
  auto* canvas = doc.Canvas().GetImageSlot(1110);
  std::fill(canvas->pixels(), canvas->pixels() + static_cast<size_t>(canvas->width) * canvas->height, 0xFF000000u);
  doc.m_sDryRevealVEVEV = "grey.vevev";
  doc.m_nDryRevealVortrel = 3;
  doc.m_nDryRevealVortrelValue = 255;
  SearchRandom rng(291);
  doc.PaintRun().RunSegmentationBrushProcess(2, 0, "P", 0, 0, rng, nullptr, 128, 255, 255, 0, 0, 0, 6, 100.0f, 0, 0, 0, nullptr);
  // Full strength at the end: the canvas is the desaturated picture.
  int coloured = 0, lit = 0;
  for (size_t i = 0; i < static_cast<size_t>(canvas->width) * canvas->height; ++i) {
    const uint32_t p = canvas->pixels()[i];
    const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
    coloured += std::max({r, g, b}) - std::min({r, g, b}) > 6;
    lit += r + g + b > 30;
  }
  EXPECT_EQ(coloured, 0);
  EXPECT_GT(lit, canvas->width * canvas->height / 2);
  SetKnownFolderForTests(KnownFolder::kDocuments, {});
  SetKnownFolderForTests(KnownFolder::kStockContent, {});
  SetKnownFolderForTests(KnownFolder::kProgram, {});
}

}  // namespace
}  // namespace wyl
