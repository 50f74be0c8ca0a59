// The remix window: the list of the chosen kind, the slots filled and
// cleared, the status line, and Generate writing the new template.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "imglib/io.h"
#include "platform/gui/application.h"
#include "platform/gui/message_box.h"
#include "platform/gui/testing/gui_test.h"
#include "templates/pack_dialogs/mix_zefs_dlg.h"
#include "templates/zef_container.h"
#include "tests/support/golden.h"
#include "tests/support/scratch_folders.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

void Pump(int ms = 30) { Application::PumpFor(ms); }

std::vector<uint8_t> Jpeg(uint8_t value) {
  CISImageEx im;
  im.Create(160, 160, 24);
  for (uint32_t y = 0; y < 160; ++y)
    for (uint32_t x = 0; x < 480; ++x) im.GetPixels()[y * im.GetRowBytes() + x] = value;
  std::vector<uint8_t> bytes;
  auto dst = img::OpenVectorDest(bytes);
  im.WriteToDest(*dst, 0);
  return bytes;
}

void WriteTemplate(const fs::path& path, uint8_t value) {
  ZefContainer c;
  c.objectCount = 100;
  c.description = "parent";
  c.colourMap = Jpeg(value);
  c.alphaMap = Jpeg(200);
  fs::create_directories(path.parent_path());
  ASSERT_TRUE(SaveZefContainer(path, c));
}

class RemixDialogTest : public test::ScratchContentFolders {
 protected:
  void SetUp() override {
    ScratchContentFolders::SetUp();
    WriteTemplate(stock / "objectpacks" / "alpha.zef", 60);
    WriteTemplate(stock / "objectpacks" / "Beta.zef", 180);
    WriteTemplate(stock / "objectpacks" / "Wide.hdzef", 120);
    previous = SetMessageBoxHook([this](Window*, const std::string& text, const std::string&, unsigned) {
      messages.push_back(text);
      return IDYES;
    });
  }
  void TearDown() override {
    SetMessageBoxHook(previous);
    ScratchContentFolders::TearDown();
  }
  MessageBoxHook previous;
  std::vector<std::string> messages;
};

TEST_F(RemixDialogTest, SlotsStatusAndGenerate) {
  CMixZefsDlg d(nullptr, 9);
  ASSERT_TRUE(d.CreateModeless(nullptr, true));
  ASSERT_TRUE(guitest::ShowAndWait(d));
  Pump();
  auto* list = d.Control<ui::CBlackListBox>(CMixZefsDlg::kList);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetCount(), 2);
  EXPECT_EQ(list->GetText(0), "Alpha");
  EXPECT_EQ(d.GetControlText(CMixZefsDlg::kStatus), "Add at least one Underpaint+Detail");
  EXPECT_EQ(d.GetControlText(CMixZefsDlg::kPrefix), "X_");
  list->SetCurSel(0);
  guitest::ClickControl(d, CMixZefsDlg::kAddUnderpaint);
  list->SetCurSel(1);
  guitest::ClickControl(d, CMixZefsDlg::kAddDetail);
  guitest::ClickControl(d, CMixZefsDlg::kAddDetail);
  Pump();
  EXPECT_EQ(d.GetControlText(CMixZefsDlg::kUnderpaintName), "Alpha");
  EXPECT_EQ(d.GetControlText(CMixZefsDlg::kDetailName + 1), "Beta");
  EXPECT_EQ(d.GetControlText(CMixZefsDlg::kStatus), "Ready ... (or add more to the Mix)");
  d.SetControlText(CMixZefsDlg::kFileName, "Mix");
  d.SetControlText(CMixZefsDlg::kDescription, "Two parents");
  EXPECT_TRUE(test::WindowMatchesGolden(d, "mix_zefs_dlg"));
  guitest::ClickControl(d, IDOK);
  Pump();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back(), "Remix Finished\nThe new remix was saved under the name: 'X_Mix'\nGood luck with it!");
  ZefContainer c;
  ASSERT_TRUE(LoadZefContainer(User("objectpacks") / "X_Mix.zef", &c));
  EXPECT_EQ(c.description, "Two parents");
  EXPECT_EQ(d.Progress().GetPos(), 0);
  EXPECT_EQ(d.GetControlText(CMixZefsDlg::kStatus), "Finished...");
  // Clearing slot 1 keeps a typed name; the HD kind relists and empties every slot.
  guitest::ClickControl(d, CMixZefsDlg::kClearUnderpaint);
  Pump();
  EXPECT_EQ(d.GetControlText(CMixZefsDlg::kUnderpaintName), "");
  EXPECT_EQ(d.GetControlText(CMixZefsDlg::kFileName), "Mix");
  EXPECT_EQ(d.GetControlText(CMixZefsDlg::kStatus), "Add at least one Underpaint");
  guitest::ClickControl(d, CMixZefsDlg::kHD);
  Pump();
  ASSERT_EQ(list->GetCount(), 1);
  EXPECT_EQ(list->GetText(0), "Wide");
  EXPECT_EQ(d.GetControlText(CMixZefsDlg::kDetailName), "");
}

}  // namespace
}  // namespace wyl
