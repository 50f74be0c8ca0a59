// The install dialog: the pack's texts and picture, the sub-folder checked
// and made on Install, a refused name keeping the dialog open; and a whole
// installation answered by the windows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "imglib/io.h"
#include "platform/core/files_util.h"
#include "platform/gui/application.h"
#include "platform/gui/message_box.h"
#include "platform/gui/testing/gui_test.h"
#include "templates/pack_dialogs/install_prompts.h"
#include "templates/pack_dialogs/install_template_dlg.h"
#include "templates/packs/template_archive.h"
#include "tests/support/golden.h"
#include "tests/support/scratch_folders.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

void Pump(int ms = 30) { Application::PumpFor(ms); }

std::vector<uint8_t> Thumbnail() {
  CISImageEx im;
  im.Create(200, 150, 24);
  for (uint32_t y = 0; y < 150; ++y)
    for (uint32_t x = 0; x < 200; ++x) {
      uint8_t* p = im.GetPixels() + y * im.GetRowBytes() + x * 3;
      p[0] = uint8_t(40 + x / 2);
      p[1] = uint8_t(60 + y);
      p[2] = uint8_t((x + y) % 200);
    }
  std::vector<uint8_t> bytes;
  auto dst = img::OpenVectorDest(bytes);
  im.WriteToDest(*dst, 0);
  return bytes;
}

class InstallDialogTest : public test::ScratchContentFolders {
 protected:
  void SetUp() override {
    ScratchContentFolders::SetUp();
    previous = SetMessageBoxHook([this](Window*, const std::string& text, const std::string&, unsigned flags) {
      messages.push_back(text);
      return (flags & MB_YESNO) ? answer : IDOK;
    });
  }
  void TearDown() override {
    SetMessageBoxHook(previous);
    ScratchContentFolders::TearDown();
  }
  InstallOffer Offer() {
    InstallOffer o;
    o.templateName = "Oil study";
    o.info = "Thick oil strokes for portraits.\nPaint on a rough canvas.";
    o.copyright = "(c) 2026 A. Painter";
    o.legal = "Free to use";
    o.thumbnail = Thumbnail();
    o.proposedSubFolder = "Oils";
    return o;
  }
  MessageBoxHook previous;
  std::vector<std::string> messages;
  int answer = IDYES;
};

TEST_F(InstallDialogTest, ShowsThePackAndMakesTheSubFolder) {
  CInstallTemplateDlg d(nullptr);
  d.SetOffer(Offer());
  ASSERT_TRUE(d.CreateModeless(nullptr, true));
  ASSERT_TRUE(guitest::ShowAndWait(d));
  Pump();
  EXPECT_EQ(d.GetControlText(CInstallTemplateDlg::kTitle), "Oil study");
  EXPECT_EQ(d.GetControlText(CInstallTemplateDlg::kSubFolder), "Oils");
  EXPECT_EQ(d.Picture().GetImageWidth(), 200);
  EXPECT_FALSE(d.m_thumbnail.HasImage());  // handed to the picture window
  EXPECT_TRUE(test::WindowMatchesGolden(d, "install_template_dlg"));
  // A name with forbidden characters: cleaned and made.
  d.SetControlText(CInstallTemplateDlg::kSubFolder, "My:Pack?");
  guitest::ClickControl(d, IDOK);
  Pump();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(d.m_sSubFolder, "My_Pack_");
  EXPECT_TRUE(fs::is_directory(User("objectpacks") / "My_Pack_"));
  EXPECT_EQ(d.GetResult(), IDOK);
}

TEST_F(InstallDialogTest, ARefusedNameKeepsTheDialogOpenAndEmptyMakesNothing) {
  for (const char* name : {"..", "COM1", "name."}) {
    CInstallTemplateDlg d(nullptr);
    d.SetOffer(Offer());
    ASSERT_TRUE(d.CreateModeless(nullptr, true));
    ASSERT_TRUE(guitest::ShowAndWait(d));
    d.SetControlText(CInstallTemplateDlg::kSubFolder, name);
    messages.clear();
    guitest::ClickControl(d, IDOK);
    Pump();
    ASSERT_EQ(messages.size(), 1u) << name;
    EXPECT_EQ(messages[0], "Error\r\nThe Subfolder cannot be created - check the name");
    EXPECT_TRUE(d.IsWindowVisible()) << name;
  }
  CInstallTemplateDlg d(nullptr);
  ASSERT_TRUE(d.CreateModeless(nullptr, true));
  ASSERT_TRUE(guitest::ShowAndWait(d));
  messages.clear();
  guitest::ClickControl(d, IDOK);
  Pump();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(d.GetResult(), IDOK);
  EXPECT_FALSE(fs::exists(User("objectpacks")));
}

TEST_F(InstallDialogTest, AWholeInstallAnsweredByTheWindows) {
  TemplateArchive a;
  a.header = TemplateArchiveHeaderFor("Oils");
  a.templateFiles = {{"Oil.zef", {'z'}}, {"PREV+Oil.zef.jpg", {'p'}}};
  a.thumbnail = Thumbnail();
  const fs::path archive = test::ScratchDir("install_windows") / "oil.wpk";
  const std::vector<uint8_t> bytes = BuildTemplateArchive(a);
  ASSERT_TRUE(AtomicSave(archive, std::span<const uint8_t>(bytes)));
  guitest::DriveNextModalDialog([](Dialog& dlg) {
    auto* d = dynamic_cast<CInstallTemplateDlg*>(&dlg);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetControlText(CInstallTemplateDlg::kSubFolder), "Oils");
    EXPECT_EQ(d->GetControlText(CInstallTemplateDlg::kTitle), "Oil");
    guitest::ClickControl(dlg, IDOK);
  });
  EXPECT_EQ(InstallTemplateArchiveWithWindows(nullptr, archive), 1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Archive installed\n'oil.wpk' was installed. (Folders will be grouped on the top of Presets)");
  EXPECT_TRUE(fs::exists(User("objectpacks") / "Oils" / "Oil.zef"));
  EXPECT_TRUE(fs::exists(User("Preview") / "Oils_Oil.zef.jpg"));
  // Again, answered No at the question: nothing changes, no message after it.
  messages.clear();
  answer = IDNO;
  guitest::DriveNextModalDialog([](Dialog& dlg) { guitest::ClickControl(dlg, IDOK); });
  EXPECT_EQ(InstallTemplateArchiveWithWindows(nullptr, archive), 0);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("File Exist\n", 0), 0u);
  // Cancel in the install dialog.
  messages.clear();
  guitest::DriveNextModalDialog([](Dialog& dlg) { guitest::ClickControl(dlg, IDCANCEL); });
  EXPECT_EQ(InstallTemplateArchiveWithWindows(nullptr, archive), 0);
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace wyl
