// What the layer stack finds without the program setting anything up: data
// files through the content overlay (the user copy first), and the layer
// icons, sharpened again when reduced for a list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "imaging/is_image_ex.h"
#include "layers/layer_filter.h"
#include "platform/core/files_util.h"
#include "platform/core/known_folders.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

TEST(LayerDefaults, DataFilesResolveThroughTheContentOverlay) {
  const fs::path root = test::ScratchDir("layer_defaults_data");
  SetKnownFolderForTests(KnownFolder::kDocuments, root / "docs");
  SetKnownFolderForTests(KnownFolder::kStockContent, root / "stock");
  SetLayerDataResolver({});  // the default
  CreateFolders(root / "stock" / "ColorMatch");
  CreateFolders(root / "docs" / "WYL" / "ColorMatch");
  ASSERT_TRUE(AtomicSave(root / "stock" / "ColorMatch" / "sunset.png", std::string("stock")));
  EXPECT_EQ(CLayer::ResolveDataPath("sunset.png", "WYL", "ColorMatch"), root / "stock" / "ColorMatch" / "sunset.png");
  ASSERT_TRUE(AtomicSave(root / "docs" / "WYL" / "ColorMatch" / "sunset.png", std::string("user")));
  EXPECT_EQ(CLayer::ResolveDataPath("Sunset.PNG", "WYL", "ColorMatch"),
            root / "docs" / "WYL" / "ColorMatch" / "sunset.png");
  EXPECT_TRUE(CLayer::ResolveDataPath("missing.png", "WYL", "ColorMatch").empty());
  EXPECT_TRUE(CLayer::ResolveDataPath("../ColorMatch/sunset.png", "WYL", "ColorMatch").empty());
  SetKnownFolderForTests(KnownFolder::kDocuments, {});
  SetKnownFolderForTests(KnownFolder::kStockContent, {});
}

TEST(LayerDefaults, ReducedIconsAreSharpened) {
  const fs::path root = test::ScratchDir("layer_defaults_icons");
  // A 64 x 64 icon: dark left half, light right half.
  std::vector<uint8_t> px(64 * 64 * 3);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) std::fill_n(&px[(size_t(y) * 64 + x) * 3], 3, uint8_t(x < 32 ? 60 : 190));
  CISImageEx icon;
  ASSERT_EQ(icon.CreateFromRGB(px.data(), 64, 64), kISOk);
  CreateFolders(root / "Modules");
  ASSERT_EQ(icon.SaveFile(root / "Modules" / "blur.png"), kISOk);
  const fs::path before = GetLayerProgramFolder();
  SetLayerProgramFolder(root);
  CLayerBlur layer;
  std::vector<uint8_t> buf(24 * 24 * 3);
  layer.CopyImageTo(buf.data(), 24, 24);
  // The plain reduction of the same picture, for comparison.
  CISImageEx plain;
  ASSERT_EQ(plain.ResizeFrom(icon, 24, 24, 20, false, false), kISOk);
  // Sharpening overshoots beside the edge: darker than the dark half or
  // lighter than the light half, which the plain reduction never is.
  int sharpSwing = 0, plainSwing = 0;
  for (int x = 0; x < 24; ++x) {
    sharpSwing = std::max(sharpSwing, std::abs(buf[(12 * 24 + x) * 3] - 125));
    plainSwing = std::max(plainSwing, std::abs(plain.GetPixels()[(12 * 24 + x) * 3] - 125));
  }
  EXPECT_GT(sharpSwing, plainSwing);
  // At its own size the icon is copied as it is.
  std::vector<uint8_t> same(64 * 64 * 3);
  layer.CopyImageTo(same.data(), 64, 64);
  EXPECT_EQ(same, px);
  SetLayerProgramFolder(before);
}

}  // namespace
}  // namespace wyl
