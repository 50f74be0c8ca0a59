// The distribution window: Load Preset fills the lists from a stock
// template, the artwork and the icon follow the controls, the list buttons,
// and Create Distribution Archive writes an archive that reads back.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/core/files_util.h"
#include "platform/core/known_folders.h"
#include "platform/gui/application.h"
#include "platform/gui/message_box.h"
#include "platform/gui/testing/gui_test.h"
#include "templates/pack_dialogs/pack_template_dlg.h"
#include "templates/packs/template_archive.h"
#include "tests/support/golden.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

void Pump(int ms = 30) { Application::PumpFor(ms); }

void Gradient(CISImageEx& im, int w, int h) {
  im.Create(w, h, 24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = im.GetPixels() + size_t(y) * im.GetRowBytes() + x * 3;
      p[0] = uint8_t(x * 255 / w);
      p[1] = uint8_t(y * 255 / h);
      p[2] = uint8_t(((x / 40 + y / 40) % 2) * 120 + 60);
    }
}

std::vector<std::string> Rows(ui::CBlackListBox* box) {
  std::vector<std::string> out;
  for (int i = 0; i < box->GetCount(); ++i) out.push_back(box->GetText(i));
  return out;
}

class PackDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    share = test::BuildShareDir();
    if (!fs::exists(share / "objectpacks" / "Pastel.zef")) GTEST_SKIP() << "no stock content in " << share;
    docs = test::ScratchDir("pack_dialog_docs");
    SetKnownFolderForTests(KnownFolder::kStockContent, share);
    SetKnownFolderForTests(KnownFolder::kDocuments, docs);
    previous = SetMessageBoxHook([this](Window*, const std::string& text, const std::string&, unsigned) {
      messages.push_back(text);
      return IDOK;
    });
    Gradient(output, 800, 600);
  }
  void TearDown() override {
    SetMessageBoxHook(previous);
    SetKnownFolderForTests(KnownFolder::kStockContent, {});
    SetKnownFolderForTests(KnownFolder::kDocuments, {});
  }
  void Wire(CPackTemplateDlg& d) {
    d.m_chooseTemplate = [] { return std::make_optional(std::make_pair(std::string("Pastel.zef"), std::string())); };
    d.m_choosePath = [this](int id) -> std::optional<fs::path> {
      auto it = paths.find(id);
      if (it == paths.end()) return std::nullopt;
      return it->second;
    };
  }
  fs::path share, docs;
  CISImageEx output;
  MessageBoxHook previous;
  std::vector<std::string> messages;
  std::map<int, fs::path> paths;
};

TEST_F(PackDialogTest, LoadPresetArtworkIconAndArchive) {
  CPackTemplateDlg d(nullptr, &output);
  Wire(d);
  ASSERT_TRUE(d.CreateModeless(nullptr, true));
  ASSERT_TRUE(guitest::ShowAndWait(d));
  Pump();
  // Icon controls off until "Create Icon from Artwork" is checked.
  EXPECT_FALSE(d.GetControl(CPackTemplateDlg::kExportIcon)->IsWindowEnabled());
  EXPECT_FALSE(d.GetControl(CPackTemplateDlg::kHelpTitle)->IsWindowEnabled());
  EXPECT_TRUE(d.GetControl(CPackTemplateDlg::kUseOutput)->IsWindowEnabled());
  EXPECT_EQ(d.GetControlText(CPackTemplateDlg::kInfo), "This is my template....");

  guitest::ClickControl(d, CPackTemplateDlg::kLoadPreset);
  Pump();
  auto* list = d.Control<ui::CBlackListBox>(CPackTemplateDlg::kTemplateList);
  ASSERT_NE(list, nullptr);
  const std::vector<std::string> rows = Rows(list);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front(), "Pastel.zef");
  EXPECT_NE(std::find(rows.begin(), rows.end(), "Pastel.000"), rows.end());
  EXPECT_EQ(Rows(d.Control<ui::CBlackListBox>(CPackTemplateDlg::kHelpList)), (std::vector<std::string>{"Pastel.htm"}));
  EXPECT_TRUE(d.m_icon.HasImage());  // the template's own icon

  guitest::ClickControl(d, CPackTemplateDlg::kUseOutput);
  Pump();
  EXPECT_EQ(d.m_artworkPreview.m_nWidth, 250u);
  EXPECT_EQ(d.m_artworkPreview.m_nHeight, 187u);
  guitest::ClickControl(d, CPackTemplateDlg::kCreateIcon);
  Pump();
  EXPECT_TRUE(d.m_values.createIcon);
  EXPECT_TRUE(d.GetControl(CPackTemplateDlg::kExportIcon)->IsWindowEnabled());
  EXPECT_EQ(d.m_icon.m_nWidth, 54u);
  EXPECT_TRUE(test::WindowMatchesGolden(d, "pack_template_dlg"));

  // A layer preset brings its thumbnail along; "-" removes the selected row.
  const fs::path layers = test::ScratchDir("pack_dialog_layers");
  ASSERT_TRUE(AtomicSave(layers / "Canvas.prf", std::string_view("p")));
  ASSERT_TRUE(AtomicSave(layers / "Canvas.ppg", std::string_view("t")));
  paths[CPackTemplateDlg::kLayerAdd] = layers / "Canvas.prf";
  guitest::ClickControl(d, CPackTemplateDlg::kLayerAdd);
  Pump();
  auto* layerList = d.Control<ui::CBlackListBox>(CPackTemplateDlg::kLayerList);
  EXPECT_EQ(Rows(layerList), (std::vector<std::string>{"Canvas.prf", "Canvas.ppg"}));
  layerList->SetCurSel(0);
  guitest::ClickControl(d, CPackTemplateDlg::kLayerRemove);
  Pump();
  EXPECT_EQ(Rows(layerList), (std::vector<std::string>{"Canvas.ppg"}));

  // Create: the archive with the template first, the generated icon last, the thumbnail.
  const fs::path target = test::ScratchDir("pack_dialog_out") / "pastel.wpk";
  paths[IDOK] = target;
  d.SetControlText(CPackTemplateDlg::kSubFolder, "Soft");
  guitest::ClickControl(d, IDOK);
  Pump();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back(), "Done\nArchive file has been created.\n" + target.string());
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadWholeFile(target, &bytes));
  TemplateArchive a;
  ASSERT_EQ(ReadTemplateArchive(bytes, &a), ArchiveReadStatus::kOk);
  EXPECT_EQ(a.header, "WYL archive file:Soft");
  ASSERT_FALSE(a.templateFiles.empty());
  EXPECT_EQ(a.templateFiles.front().name, "Pastel.zef");
  EXPECT_EQ(a.templateFiles.back().name, "Pastel.jpg");
  EXPECT_FALSE(a.thumbnail.empty());
  EXPECT_EQ(a.layerFiles.size(), 1u);
  EXPECT_EQ(d.GetResult(), IDOK);
}

TEST_F(PackDialogTest, NothingLoadedOnlyTellsAndCancelWritesNothing) {
  CPackTemplateDlg d(nullptr, nullptr);
  Wire(d);
  ASSERT_TRUE(d.CreateModeless(nullptr, true));
  ASSERT_TRUE(guitest::ShowAndWait(d));
  paths[IDOK] = test::ScratchDir("pack_dialog_none") / "x.wpk";
  guitest::ClickControl(d, IDOK);
  Pump();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Error\nYou need to load the ZEF first, then you can archive it.");
  EXPECT_FALSE(fs::exists(paths[IDOK]));
  // Load Preset, then a cancelled save dialog: nothing written, the dialog stays.
  guitest::ClickControl(d, CPackTemplateDlg::kLoadPreset);
  Pump();
  paths.erase(IDOK);
  messages.clear();
  guitest::ClickControl(d, IDOK);
  Pump();
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(d.IsWindowVisible());
}

}  // namespace
}  // namespace wyl
