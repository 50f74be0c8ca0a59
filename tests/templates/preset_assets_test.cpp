// The preset asset window's values: what it finds of a preset's icon, page
// and artwork, the help image's size and crop, and what Create writes or
// keeps, always in the user's folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/files_util.h"
#include "templates/packs/help_markup.h"
#include "templates/packs/pack_assets.h"
#include "templates/packs/preset_assets.h"
#include "tests/support/scratch_folders.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

void Image(CISImageEx& im, int w, int h) {
  im.Create(w, h, 24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w * 3; ++x) im.GetPixels()[size_t(y) * im.GetRowBytes() + x] = uint8_t((x + 2 * y) & 0xFF);
}

bool Put(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  return AtomicSave(p, std::string_view(text));
}

class PresetAssetsTest : public test::ScratchContentFolders {
 protected:
  void SetUp() override {
    ScratchContentFolders::SetUp();
    ASSERT_TRUE(Put(stock / "Help" / "template.htm",
                    "<html><head><title>##TITLE##</title></head><body><p>##TITLE##</p>\r\n"
                    "<p><img src=\"##IMAGE##\" width=\"##WIDTH##\" height=\"##HEIGHT##\"></p>\r\n<p>##TEXT##</p></body></html>"));
    ASSERT_TRUE(Put(stock / "Help" / "templatenoimg.htm",
                    "<html><body><p>##TITLE##</p>\r\n<p>##TEXT##</p></body></html>"));
    ASSERT_TRUE(Put(stock / "objectpacks" / "oil.zef", "zef"));
  }
  PresetAssets Assets() { return PresetAssets(stock / "objectpacks" / "oil.zef", "", "", ""); }
  fs::path U(const std::string& name) { return User("objectpacks") / name; }
};

TEST_F(PresetAssetsTest, TheStockTemplateFormTitleInAHeadingWrittenAsUtf8) {
  ASSERT_TRUE(Put(stock / "Help" / "templatenoimg.htm",
                  "<html><head><meta charset=\"utf-8\"><title>##TITLE##</title></head>\n<body>\n<h1>##TITLE##</h1>\n"
                  "<p>##TEXT##</p>\n</body></html>"));
  PresetAssets a = Assets();
  a.LoadPresetAssets();
  a.createIcon = false;
  a.helpTitle = "Caf\xC3\xA9 **au lait**";
  a.helpText = "Cr\xC3\xA8me";
  std::string message;
  ASSERT_TRUE(a.Create(&message)) << message;
  std::string raw;
  ASSERT_TRUE(ReadWholeFile(U("oil.htm"), &raw));
  EXPECT_NE(raw.find("<h1>Caf\xC3\xA9 <b>au lait</b></h1>"), std::string::npos) << raw;
  EXPECT_NE(raw.find("<p>Cr\xC3\xA8me</p>"), std::string::npos) << raw;
  PresetAssets b = Assets();
  b.LoadPresetAssets();
  EXPECT_EQ(b.helpTitle, "Caf\xC3\xA9 **au lait**");
  EXPECT_EQ(b.helpText, "Cr\xC3\xA8me");
}

TEST_F(PresetAssetsTest, APresetWithoutAssets) {
  PresetAssets a = Assets();
  a.LoadPresetAssets();
  EXPECT_TRUE(a.createIcon);
  EXPECT_TRUE(a.createHelp);
  EXPECT_EQ(a.helpTitle, "Oil");
  EXPECT_EQ(a.helpText, "**Inspired by:** Type here\r\nType more info here");
  // Help only, without artwork: the page of the template without a picture.
  a.createIcon = false;
  std::string message;
  ASSERT_TRUE(a.Create(&message));
  EXPECT_EQ(message, "Assets created\r\nHelp: oil.htm");
  std::string page, error;
  ASSERT_TRUE(ReadTextFileAnsi(U("oil.htm"), &page, &error));
  EXPECT_EQ(page, "<html><body><p>Oil</p>\r\n<p><b>Inspired by:</b> Type here</p>\r\n\t\t<p>Type more info here</p></body></html>");
  EXPECT_FALSE(fs::exists(U("oil_art.jpg")));
  // With the icon too, it fails after the page was written.
  a.createIcon = true;
  EXPECT_FALSE(a.Create(&message));
  EXPECT_EQ(message, "Icon was not created.\r\nLoad artwork before creating an icon.");
  a.createIcon = a.createHelp = false;
  EXPECT_FALSE(a.Create(&message));
  EXPECT_EQ(message, "Select Create Icon, Create Help File, or both.");
  // Nothing went to the stock tree.
  EXPECT_FALSE(fs::exists(stock / "objectpacks" / "oil.htm"));
}

TEST_F(PresetAssetsTest, HelpImageSizesAndTheIcon) {
  PresetAssets a = Assets();
  a.LoadPresetAssets();
  struct Case {
    int w, h, ow, oh;
  } cases[] = {{100, 80, 100, 80}, {700, 350, 175, 87}, {350, 700, 87, 175}};
  for (const Case& c : cases) {
    CISImageEx im;
    Image(im, c.w, c.h);
    a.SetArtwork(im, true);
    EXPECT_EQ(a.helpPreview.m_nWidth, uint32_t(c.ow)) << c.w << "x" << c.h;
    EXPECT_EQ(a.helpPreview.m_nHeight, uint32_t(c.oh));
    EXPECT_EQ(a.newIcon.m_nWidth, 54u);
  }
  // A crop of the left half: the help image shows that half.
  a.cropHelp = true;
  a.crop.x1 = 0.5;
  a.UpdateHelpPreview();
  EXPECT_EQ(a.GetHelpCropRect(), Rect(0, 0, 175, 700));
  EXPECT_EQ(a.helpPreview.m_nWidth, 43u);
  std::string message;
  ASSERT_TRUE(a.Create(&message));
  EXPECT_EQ(message, "Assets created\r\nIcon: oil.jpg\r\nHelp: oil.htm\r\nImage: oil_art.jpg");
  CISImageEx art;
  ASSERT_EQ(art.LoadFile(U("oil_art.jpg")), 0u);
  EXPECT_EQ(art.m_nWidth, 43u);
  CISImageEx icon;
  ASSERT_EQ(icon.LoadFile(U("oil.jpg")), 0u);
  EXPECT_EQ(icon.m_nWidth, 54u);
  std::string page, e;
  ASSERT_TRUE(ReadTextFileAnsi(U("oil.htm"), &page, &e));
  EXPECT_NE(page.find("<img src=\"oil_art.jpg\" width=\"43\" height=\"175\">"), std::string::npos) << page;
  // Unchanged, Create keeps that image; a new sharpening writes a new one.
  ASSERT_TRUE(a.Create(&message));
  EXPECT_EQ(message.find("Image:"), std::string::npos) << message;
  a.sharpen = true;
  ASSERT_TRUE(a.Create(&message));
  EXPECT_NE(message.find("Image: oil_art.jpg"), std::string::npos) << message;
}

TEST_F(PresetAssetsTest, AnExistingPageAndItsPicture) {
  // A stock page whose picture lies beside it: opened unchanged, the
  // picture is copied into the user folder under the preset's name.
  CISImageEx im;
  Image(im, 120, 90);
  fs::create_directories(stock / "objectpacks" / "pics");
  ASSERT_TRUE(SaveJpegFile(im, stock / "objectpacks" / "pics" / "shot.jpg", 90, false));
  ASSERT_TRUE(Put(stock / "objectpacks" / "oil.htm",
                  "<html><body><p>My <b>Oil</b></p><p><img src='pics/shot.jpg'></p><p>Salt &amp; pepper</p></body></html>"));
  ASSERT_TRUE(SaveJpegFile(im, stock / "objectpacks" / "oil.jpg", 90, false));
  PresetAssets a = Assets();
  a.LoadPresetAssets();
  EXPECT_FALSE(a.createIcon);  // the icon exists
  EXPECT_TRUE(a.existingIcon.HasImage());
  EXPECT_EQ(a.helpTitle, "My **Oil**");
  EXPECT_EQ(a.helpText, "Salt & pepper");
  EXPECT_EQ(a.artwork.m_nWidth, 120u);
  EXPECT_FALSE(a.HelpArtworkChanged());
  std::string message;
  ASSERT_TRUE(a.Create(&message));
  EXPECT_EQ(message, "Assets created\r\nHelp: oil.htm");
  EXPECT_TRUE(fs::exists(U("oil_art.jpg")));
  std::string page, e;
  ASSERT_TRUE(ReadTextFileAnsi(U("oil.htm"), &page, &e));
  EXPECT_NE(page.find("<img src=\"oil_art.jpg\" width=\"120\" height=\"90\">"), std::string::npos) << page;
  EXPECT_NE(page.find("<p>Salt &amp; pepper</p>"), std::string::npos);
  // Opened again from the user's page that shows oil_art.jpg beside it: reused as it is.
  PresetAssets b = Assets();
  b.LoadPresetAssets();
  EXPECT_EQ(b.artworkSourcePath, U("oil_art.jpg"));
  // The page written from the template (its title in a heading) reads back the same.
  EXPECT_EQ(b.helpTitle, "My **Oil**");
  EXPECT_EQ(b.helpText, "Salt & pepper");
  ASSERT_TRUE(b.Create(&message));
  EXPECT_EQ(message, "Assets created\r\nHelp: oil.htm");
}

TEST_F(PresetAssetsTest, APageShowingTheIconGetsItsOwnPicture) {
  CISImageEx im;
  Image(im, 54, 54);
  fs::create_directories(User("objectpacks"));
  ASSERT_TRUE(SaveJpegFile(im, U("oil.jpg"), 90, false));
  ASSERT_TRUE(Put(U("oil.htm"), "<body><p>Oil</p><p><img src=\"oil.jpg\"></p><p>x</p></body>"));
  PresetAssets a = Assets();
  a.LoadPresetAssets();
  EXPECT_EQ(a.artworkSourcePath, U("oil.jpg"));
  a.createIcon = false;
  std::string message;
  ASSERT_TRUE(a.Create(&message));
  EXPECT_TRUE(fs::exists(U("oil_art.jpg")));
  std::string page, e;
  ASSERT_TRUE(ReadTextFileAnsi(U("oil.htm"), &page, &e));
  EXPECT_NE(page.find("src=\"oil_art.jpg\""), std::string::npos);
}

}  // namespace
}  // namespace wyl
