// The preset icon's crop, scale, sharpening and patch, and the quick-help
// page and picture made for packing or beside a template.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/files_util.h"
#include "platform/core/known_folders.h"
#include "platform/core/temp_folder.h"
#include "templates/packs/pack_assets.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

TEST(PackAssets, IconSquare) {
  struct Case {
    int w, h, zoom;
    double px, py;
    int left, top, side;
  } cases[] = {
      {1000, 500, 50, 0.5, 0.5, 362, 112, 275},
      {1000, 500, 5, 0.0, 0.0, 0, 0, 500},
      {1000, 500, 100, 1.0, 1.0, 975, 475, 25},
      {10, 10, 100, 0.5, 0.5, 4, 4, 1},
      {1000, 600, 50, 0.0, 1.0, 0, 270, 330},
  };
  for (const Case& c : cases) {
    const IconSquare q = IconCropSquare(c.w, c.h, c.zoom, c.px, c.py);
    EXPECT_EQ(q.left, c.left) << c.w << "x" << c.h << " zoom " << c.zoom;
    EXPECT_EQ(q.top, c.top);
    EXPECT_EQ(q.side, c.side);
  }
}

TEST(PackAssets, HelpPictureSizeAndPatchBlend) {
  int w = 0, h = 0;
  QuickHelpPictureSize(250, 200, &w, &h);
  EXPECT_EQ(w, 175);
  EXPECT_EQ(h, 140);
  QuickHelpPictureSize(168, 210, &w, &h);
  EXPECT_EQ(w, 140);
  EXPECT_EQ(h, 175);

  CISImageEx icon, patch;
  ASSERT_EQ(icon.Create(2, 1, 24), 0u);
  ASSERT_EQ(patch.Create(2, 1, 32), 0u);
  uint8_t* d = icon.GetPixels();
  uint8_t* p = patch.GetPixels();
  for (int i = 0; i < 6; ++i) d[i] = 100;
  const uint8_t px[8] = {200, 200, 200, 0, 200, 200, 200, 255};
  std::copy(px, px + 8, p);
  BlendIconPatch(icon, patch);
  EXPECT_EQ(d[0], 99);             // a 0: (100 x 255) >> 8
  EXPECT_EQ(d[3], 200 * 255 / 256);  // a 255: patch x 255 / 256
}

TEST(PackAssets, IconAndQuickHelpFiles) {
  const fs::path share = test::BuildShareDir();
  if (!fs::exists(share / "Help" / "template.htm")) GTEST_SKIP() << "no stock content in " << share;
  SetKnownFolderForTests(KnownFolder::kStockContent, share);
  CISImageEx art;
  ASSERT_EQ(art.Create(250, 200, 24), 0u);
  for (uint32_t y = 0; y < 200; ++y)
    for (uint32_t x = 0; x < 250 * 3; ++x) art.GetPixels()[y * art.GetRowBytes() + x] = uint8_t((x + y) & 0xFF);
  CISImageEx icon;
  IconSettings s;
  s.overlay = 1;
  ASSERT_TRUE(MakePresetIcon(art, s, false, icon));
  EXPECT_EQ(icon.m_nWidth, 54u);
  EXPECT_EQ(icon.m_nHeight, 54u);
  ASSERT_TRUE(MakePresetIcon(art, s, true, icon));
  EXPECT_EQ(icon.m_nWidth, 54u);
  std::vector<fs::path> templates;
  ASSERT_TRUE(WritePackIcon(icon, "Oil.hdzef", templates));
  ASSERT_EQ(templates.size(), 1u);
  EXPECT_EQ(templates[0], GetTempFolder() / "Oil.jpg");
  CISImageEx back;
  ASSERT_EQ(back.LoadFile(templates[0]), 0u);
  EXPECT_EQ(back.m_nWidth, 54u);

  // Packing: the picture and the page in the temporary folder, in the help list.
  std::vector<fs::path> help;
  ASSERT_TRUE(WriteQuickHelp("/x/Oil.zef", true, art, "My Oil", "<b>Inspired</b>", &help));
  ASSERT_EQ(help.size(), 2u);
  EXPECT_EQ(help[0].filename(), "Oil_art.jpg");
  EXPECT_EQ(help[1].filename(), "Oil.htm");
  std::string page;
  ASSERT_TRUE(ReadWholeFile(help[1], &page));
  EXPECT_NE(page.find("<title>My Oil</title>"), std::string::npos);
  EXPECT_NE(page.find("<b>Inspired</b>"), std::string::npos);
  EXPECT_NE(page.find("src=\"Oil_art.jpg\" width=\"175\" height=\"140\""), std::string::npos);
  // Exported beside a template; without artwork the page of the other template.
  const fs::path dir = test::ScratchDir("quick_help");
  CISImageEx none;
  ASSERT_TRUE(WriteQuickHelp(dir / "Bare.zef", false, none, "", "text", nullptr));
  ASSERT_TRUE(ReadWholeFile(dir / "Bare.htm", &page));
  EXPECT_EQ(page.find("##"), std::string::npos);
  EXPECT_EQ(page.find("<img"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "Bare_art.jpg"));
  SetKnownFolderForTests(KnownFolder::kStockContent, {});
}

}  // namespace
}  // namespace wyl
