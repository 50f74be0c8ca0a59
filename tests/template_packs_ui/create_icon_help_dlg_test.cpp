// The preset asset window: what it opens with, the artwork from the
// document's output, the help image cropped by dragging in the crop window,
// the control states of the two boxes, and Create writing into the user folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/files_util.h"
#include "platform/gui/application.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/message_box.h"
#include "platform/gui/testing/gui_test.h"
#include "templates/pack_dialogs/create_icon_help_dlg.h"
#include "tests/support/golden.h"
#include "tests/support/scratch_folders.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

void Pump(int ms = 30) { Application::PumpFor(ms); }

bool Put(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  return AtomicSave(p, std::string_view(text));
}

class AssetDialogTest : public test::ScratchContentFolders {
 protected:
  void SetUp() override {
    ScratchContentFolders::SetUp();
    ASSERT_TRUE(Put(stock / "Help" / "template.htm",
                    "<html><body><p>##TITLE##</p><p><img src=\"##IMAGE##\" width=\"##WIDTH##\" height=\"##HEIGHT##\"></p>"
                    "<p>##TEXT##</p></body></html>"));
    ASSERT_TRUE(Put(stock / "Help" / "templatenoimg.htm", "<html><body><p>##TITLE##</p><p>##TEXT##</p></body></html>"));
    ASSERT_TRUE(Put(stock / "objectpacks" / "oil.zef", "zef"));
    previous = SetMessageBoxHook([this](Window*, const std::string& text, const std::string&, unsigned) {
      messages.push_back(text);
      return IDOK;
    });
    output.Create(600, 400, 24);
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 600; ++x) {
        uint8_t* p = output.GetPixels() + size_t(y) * output.GetRowBytes() + x * 3;
        p[0] = uint8_t(x * 255 / 600);
        p[1] = uint8_t(120 + (y % 50));
        p[2] = uint8_t(y * 255 / 400);
      }
  }
  void TearDown() override {
    SetMessageBoxHook(previous);
    ScratchContentFolders::TearDown();
  }
  MessageBoxHook previous;
  std::vector<std::string> messages;
  CISImageEx output;
};

TEST_F(AssetDialogTest, ArtworkCropAndCreate) {
  CCreateIconHelpDlg d(nullptr, stock / "objectpacks" / "oil.zef", "Oil Study", "Thick strokes", "", &output);
  ASSERT_TRUE(d.CreateModeless(nullptr, true));
  ASSERT_TRUE(guitest::ShowAndWait(d));
  Pump();
  EXPECT_TRUE(d.Assets().createIcon);
  EXPECT_TRUE(d.Assets().createHelp);
  EXPECT_EQ(d.GetControlText(CCreateIconHelpDlg::kHelpTitle), "Oil");
  // The preset as the one item of a preset list, selected.
  CPresetSelector& list = d.PresetList();
  ASSERT_TRUE(list.IsCreated());
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.GetItemName(0), "Oil Study");
  EXPECT_EQ(list.GetItemInfo(0), "Thick strokes");
  EXPECT_EQ(list.GetItemPath(0), "oil.zef");
  EXPECT_EQ(list.GetCurSel(), 0);
  EXPECT_TRUE(d.GetControl(CCreateIconHelpDlg::kUseOutput)->IsWindowEnabled());
  EXPECT_FALSE(d.GetControl(CCreateIconHelpDlg::kUseQuickPreview)->IsWindowEnabled());

  guitest::ClickControl(d, CCreateIconHelpDlg::kUseOutput);
  Pump();
  EXPECT_EQ(d.Assets().newIcon.m_nWidth, 54u);
  EXPECT_EQ(d.Assets().helpPreview.m_nWidth, 175u);
  EXPECT_EQ(d.Assets().helpPreview.m_nHeight, 116u);

  // Crop on: drag the crop's left edge to the middle of the picture.
  guitest::ClickControl(d, CCreateIconHelpDlg::kCropHelp);
  Pump();
  EXPECT_TRUE(d.CropWindow().Crop().enabled);
  const Rect image = d.CropWindow().GetImageRect();
  const Point left(image.left, (image.top + image.bottom) / 2);
  EXPECT_EQ(d.CropWindow().HitTest(left), HelpCrop::kLeft);
  guitest::MousePress(d.CropWindow(), left);
  guitest::MouseMove(d.CropWindow(), Point(image.left + image.Width() / 2, left.y), 1);
  guitest::MouseRelease(d.CropWindow(), Point(image.left + image.Width() / 2, left.y));
  Pump();
  EXPECT_NEAR(d.CropWindow().Crop().x0, 0.5, 0.02);
  Rect px;
  ASSERT_TRUE(d.CropWindow().GetCropRectPixels(&px));
  EXPECT_NEAR(px.left, 300, 12);
  EXPECT_LT(d.Assets().helpPreview.m_nWidth, 175u);  // the preview follows the crop
  EXPECT_TRUE(test::WindowMatchesGolden(d, "create_icon_help_dlg"));

  guitest::ClickControl(d, IDOK);
  Pump();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Assets created\r\nIcon: oil.jpg\r\nHelp: oil.htm\r\nImage: oil_art.jpg");
  EXPECT_TRUE(fs::exists(User("objectpacks") / "oil.jpg"));
  EXPECT_TRUE(fs::exists(User("objectpacks") / "oil_art.jpg"));
  EXPECT_FALSE(fs::exists(stock / "objectpacks" / "oil.jpg"));

  // Both boxes off: Create and Load disabled.
  guitest::ClickControl(d, CCreateIconHelpDlg::kCreateIcon);
  guitest::ClickControl(d, CCreateIconHelpDlg::kCreateHelp);
  Pump();
  EXPECT_FALSE(d.GetControl(IDOK)->IsWindowEnabled());
  EXPECT_FALSE(d.GetControl(CCreateIconHelpDlg::kLoad)->IsWindowEnabled());
}

TEST_F(AssetDialogTest, AnExistingIconTurnsCreateIconOffAndABadFileIsTold) {
  ASSERT_TRUE(Put(stock / "objectpacks" / "oil.jpg", "not a picture"));
  CCreateIconHelpDlg d(nullptr, stock / "objectpacks" / "oil.zef", "", "", "", nullptr);
  const fs::path bad = stock / "bad.jpg";
  ASSERT_TRUE(Put(bad, "nope"));
  d.m_chooseArtwork = [bad] { return std::make_optional(bad); };
  ASSERT_TRUE(d.CreateModeless(nullptr, true));
  ASSERT_TRUE(guitest::ShowAndWait(d));
  Pump();
  EXPECT_FALSE(d.Assets().createIcon);
  EXPECT_FALSE(d.GetControl(CCreateIconHelpDlg::kUseOutput)->IsWindowEnabled());
  ASSERT_EQ(d.PresetList().GetCount(), 1);
  EXPECT_EQ(d.PresetList().GetItemName(0), "Oil");
  // Without a picture the crop window answers no mouse and shows its ground and frame only.
  CHelpCropWnd& crop = d.CropWindow();
  const Rect rc = crop.GetClientRect();
  EXPECT_EQ(crop.HitTest(rc.CenterPoint()), HelpCrop::kNone);
  const Bitmap shot = crop.Render();
  EXPECT_EQ(shot.GetColor(rc.Width() / 2, rc.Height() / 2), RGB(16, 16, 16));
  EXPECT_EQ(shot.GetColor(0, rc.Height() / 2), RGB(60, 60, 60));
  guitest::ClickControl(d, CCreateIconHelpDlg::kLoad);
  Pump();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Cannot load the selected artwork image:\r\n" + bad.string());
}

}  // namespace
}  // namespace wyl
