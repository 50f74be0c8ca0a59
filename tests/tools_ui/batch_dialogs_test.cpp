// The three batch dialogs offscreen: their controls filled from the values,
// driven by clicks and typing, Start's refusals and what Start stores, and
// a golden rendering of each.
#include <gtest/gtest.h>

#include <fstream>

#include "imaging/is_image_ex.h"
#include "platform/gui/application.h"
#include "platform/gui/message_box.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/support/golden.h"
#include "tests/support/test_data.h"
#include "platform/core/archive.h"
#include "tests/support/scratch_folders.h"
#include "tools/windows/batch_modulation_dlg.h"
#include "tools/windows/batch_template_dlg.h"
#include "tools/windows/batch_process_dlg.h"
#include <tuple>

using namespace wyl;

namespace {

void Pump(int ms = 30) { Application::PumpFor(ms); }

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

struct ScratchProfile {
  explicit ScratchProfile(const std::string& name) : root(test::ScratchDir(name)) {
    Profile::SetProfileRootForTests(root / "config");
    profile = std::make_unique<Profile>("batch dialogs test");
  }
  ~ScratchProfile() { Profile::SetProfileRootForTests({}); }
  std::filesystem::path root;
  std::unique_ptr<Profile> profile;
};

// Records the message boxes and answers OK.
struct MessageRecorder {
  MessageRecorder() {
    previous = SetMessageBoxHook([this](Window*, const std::string& text, const std::string&, unsigned) {
      texts.push_back(text);
      return IDOK;
    });
  }
  ~MessageRecorder() { SetMessageBoxHook(previous); }
  std::vector<std::string> texts;
  MessageBoxHook previous;
};

void WritePicture(const std::filesystem::path& path, uint8_t r, uint8_t g, uint8_t b, int type = 6) {
  CISImageEx im;
  ASSERT_EQ(im.Create(64, 48, 24), 0u);
  for (uint32_t i = 0; i < 64 * 48; ++i) {
    im.GetPixels()[3 * i] = r, im.GetPixels()[3 * i + 1] = g, im.GetPixels()[3 * i + 2] = b;
  }
  ASSERT_EQ(im.SaveFile(path, type), 0u);
}

// The centre of a list row, from the list's top (rows are 16 pixels).
Point RowPoint(int row, int x) { return {x, row * ui::CBlackSimpleList::kRow + 8}; }

TEST(BatchProcessDlg, ListEditingChecksPreviewAndStart) {
  ScratchProfile sp("batch_process_dlg");
  const std::filesystem::path in = sp.root / "in";
  std::filesystem::create_directories(in);
  WritePicture(in / "a.png", 200, 60, 60);
  WritePicture(in / "b.png", 60, 200, 60);
  WritePicture(in / "c.png", 60, 60, 200);
  CBatchList list;
  list.Add((in / "gone.png").string());
  MessageRecorder messages;
  CBatchProcessDlg d(nullptr, *sp.profile);
  d.m_pBatchList = &list;
  d.m_Values.m_nStopAfter = 1500;
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    auto& r = static_cast<CBatchProcessDlg&>(dlg);
    Pump();
    EXPECT_EQ(r.GetControlText(CBatchProcessDlg::kPath), BatchProcessValues::kSameAsOriginal);
    r.AddFolder(in.string());
    Pump();
    ASSERT_EQ(list.GetCount(), 4);
    EXPECT_EQ(r.m_List.GetCurSel(), 1);  // the first new entry
    EXPECT_TRUE(EndsWith(r.GetControlText(CBatchProcessDlg::kInputLabel), "/in/a.png"));
    EXPECT_TRUE(EndsWith(r.GetControlText(CBatchProcessDlg::kOutputLabel), "/in/a_wyl.jpg"));
    // The same folder again adds nothing.
    r.AddFolder(in.string());
    EXPECT_EQ(list.GetCount(), 4);
    // A click on the missing file's row marks it skipped.
    guitest::MouseClick(r.m_List, RowPoint(0, 60));
    Pump();
    EXPECT_EQ(list.GetStatus(0), kBatchSkipped);
    EXPECT_EQ(r.GetControlText(CBatchProcessDlg::kInputLabel), "Error");
    EXPECT_EQ(r.GetControlText(CBatchProcessDlg::kOutputLabel), "Skipped");
    // A click in the check column unchecks a queued entry.
    guitest::MouseClick(r.m_List, RowPoint(2, 6));
    Pump();
    EXPECT_EQ(list.GetStatus(2), kBatchDone);
    EXPECT_TRUE(test::WindowMatchesGolden(r, "batch_process_dlg"));
    // ... and checks a skipped one again.
    guitest::MouseClick(r.m_List, RowPoint(0, 6));
    Pump();
    EXPECT_EQ(list.GetStatus(0), kBatchSkipped);  // still missing: marked again when shown
    guitest::ClickControl(r, CBatchProcessDlg::kInvert);
    EXPECT_EQ(list.GetStatus(1), kBatchDone);
    EXPECT_EQ(list.GetStatus(2), kBatchQueued);
    guitest::ClickControl(r, CBatchProcessDlg::kCheckAll);
    EXPECT_EQ(list.GetStatus(1), kBatchQueued);
    EXPECT_EQ(list.GetStatus(0), kBatchSkipped);
    r.m_List.SetCurSel(0);
    guitest::ClickControl(r, CBatchProcessDlg::kRemoveBefore);  // nothing before the first row
    EXPECT_EQ(list.GetCount(), 4);
    r.m_List.SetCurSel(0);
    guitest::ClickControl(r, CBatchProcessDlg::kRemoveSel);
    EXPECT_EQ(list.GetCount(), 3);
    // Mode 2 with a bad sub-folder is refused, and the settings are stored all the same.
    guitest::ClickControl(r, CBatchProcessDlg::kSubFolders);
    Pump();
    EXPECT_EQ(r.GetControlText(CBatchProcessDlg::kPath), "Processed\\");
    r.SetControlText(CBatchProcessDlg::kPath, "a\\b");
    guitest::ClickControl(r, IDOK);
    Pump();
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "Error Sub-path\nSome of the characters in the sub path are invalid.");
    EXPECT_EQ(sp.profile->GetProfileInt("Batch", "OutputType", 0), 2);
    r.SetControlText(CBatchProcessDlg::kPath, "Processed\\");
    r.SetControlText(CBatchProcessDlg::kStopAfter, "777");
    guitest::ClickControl(r, IDOK);
  });
  EXPECT_EQ(d.DoModal(), IDOK);
  EXPECT_EQ(d.m_Values.m_nStopAfter, 777);
  EXPECT_EQ(sp.profile->GetProfileString("Batch", "SubFolder", ""), "Processed\\");
  EXPECT_EQ(sp.profile->GetProfileString("Batch", "Suffix", ""), "_wyl");
}

TEST(BatchProcessDlg, EmptyListRefusesStartAndABatchFileLoadsItsModeFolder) {
  ScratchProfile sp("batch_process_file");
  sp.profile->WriteProfileString("Batch", "TempOut", "/stored/out");
  CBatchList list;
  MessageRecorder messages;
  // A batch file whose path differs from the stored folder of its mode.
  BatchProcessValues v;
  v.m_nOutputType = 1;
  v.m_strPath = "/file/path";
  CBatchList fileList;
  fileList.Add("/in/x.jpg");
  ASSERT_TRUE(v.SaveBatchFile(sp.root / "x.bt2", fileList, nullptr));
  std::ofstream(sp.root / "bad.bt2") << "not a batch";
  CBatchProcessDlg d(nullptr, *sp.profile);
  d.m_pBatchList = &list;
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    auto& r = static_cast<CBatchProcessDlg&>(dlg);
    Pump();
    guitest::ClickControl(r, IDOK);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "Error\nNo images from input folder loaded (Use Add Folder first)");
    EXPECT_FALSE(r.LoadBatchFile(sp.root / "bad.bt2"));
    ASSERT_EQ(messages.texts.size(), 2u);
    EXPECT_EQ(messages.texts[1].rfind("Batch file not loaded\n", 0), 0u);
    EXPECT_EQ(list.GetCount(), 0);
    ASSERT_TRUE(r.LoadBatchFile(sp.root / "x.bt2"));
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(r.GetControlText(CBatchProcessDlg::kPath), "/stored/out");
    guitest::ClickControl(r, IDCANCEL);
  });
  EXPECT_EQ(d.DoModal(), IDCANCEL);
}

}  // namespace

namespace {

TEST(BatchModulationDlg, ListsTheModulatedRangesShowsTheExampleAndChecksStart) {
  ScratchProfile sp("batch_modulation_dlg");
  sp.profile->WriteProfileString("Batch", "TempOut", "");
  CKnobPanel panel;
  auto add = [&](const char* key, double mn, double mx, int type) {
    return panel.FindById(panel.AddParam(key, key, key, mn, mx, type, 0, 0, 0));
  };
  add("Brush Size", 0, 255, 0);
  add("Wet Mix", 0, 1, 0);
  add("Flip", 0, 1, 2);
  int n = 0;
  for (auto [link, from, to] : {std::tuple{"Brush Size", 0.f, 50.f}, std::tuple{"Wet Mix", 25.f, 75.f},
                                std::tuple{"Flip", 0.f, 100.f}}) {
    CKnobItem* m = add(("MOD" + std::to_string(n++)).c_str(), 0, 100, 13);
    m->m_sLink = link;
    m->m_fMin = from;
    m->m_fMax = to;
  }
  MessageRecorder messages;
  const std::filesystem::path out = sp.root / "out";
  CBatchModulationDlg d(nullptr, *sp.profile);
  d.m_pKnobPanel = &panel;
  d.m_Values.m_strInputPath = "/photos/cat.jpg";
  d.m_Values.m_strTemplatePath = "/styles/Oil Soft.zef";
  d.m_Values.m_nSteps = 4;
  d.m_Values.m_nResizeTo = 800;
  d.m_Values.m_nStopAfter = 2000;
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    auto& r = static_cast<CBatchModulationDlg&>(dlg);
    Pump();
    ASSERT_EQ(r.m_List.GetCount(), 3);
    EXPECT_EQ(r.m_List.m_arrTexts[0], "Brush Size (0 - 127)");
    EXPECT_EQ(r.m_List.m_arrTexts[1], "Wet Mix (0.25 - 0.75)");
    EXPECT_EQ(r.m_List.m_arrTexts[2], "Flip (FALSE - TRUE)");
    guitest::ClickControl(r, IDOK);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "Error\nSet output path");
    r.SetControlText(CBatchModulationDlg::kOutputFolder, out.string());
    r.SetControlText(CBatchModulationDlg::kPrefix, "my:");
    Pump();
    EXPECT_EQ(r.GetControlText(CBatchModulationDlg::kExample), (out / "mycat_Oil_Soft_000.jpg").string());
    // The rendering with a folder that is the same on every machine.
    r.SetControlText(CBatchModulationDlg::kOutputFolder, "/home/me/Paintings");
    Pump();
    EXPECT_EQ(r.GetControlText(CBatchModulationDlg::kExample), "/home/me/Paintings/mycat_Oil_Soft_000.jpg");
    EXPECT_TRUE(test::WindowMatchesGolden(r, "batch_modulation_dlg"));
    r.SetControlText(CBatchModulationDlg::kOutputFolder, out.string());
    r.SetControlText(CBatchModulationDlg::kSteps, "5");
    guitest::ClickControl(r, IDOK);
  });
  EXPECT_EQ(d.DoModal(), IDOK);
  EXPECT_EQ(d.m_Values.m_nSteps, 5);
  EXPECT_TRUE(std::filesystem::is_directory(out));
  EXPECT_EQ(sp.profile->GetProfileString("Batch", "TempOut", ""), out.string());
  EXPECT_EQ(sp.profile->GetProfileString("Batch", "Prefix", ""), "my:");
}

}  // namespace

namespace {

void WriteVariation(const std::filesystem::path& path, const std::string& name) {
  Archive ar = Archive::ForStoring();
  ar << int32_t{898989} << name;
  ASSERT_TRUE(ar.SaveToFile(path));
}

struct TemplateFolders : test::ScratchContentFolders {
  void SetUp() override {
    test::ScratchContentFolders::SetUp();
    const std::filesystem::path t = stock / "objectpacks";
    std::filesystem::create_directories(t);
    for (const char* name : {"Quorrin.zef", "oil.zef"}) std::ofstream(t / name) << "ZEF";
    WritePicture(t / "Quorrin.jpg", 180, 120, 60, 0);
    WriteVariation(t / "Quorrin.001", "QuorrinOnWhite");
    WriteVariation(t / "Quorrin.002", "My Oil, No.2");
    WriteVariation(t / "Quorrin.003", "Third");
    Archive meta = Archive::ForStoring();
    meta << std::string("Warm oil strokes") << int32_t{0} << uint8_t{0};
    ASSERT_TRUE(meta.SaveToFile(t / "Quorrin.meta"));
  }
};

TEST_F(TemplateFolders, TemplateBatchDlgAddsTemplatesWithVariationsAndHandsThemBack) {
  ScratchProfile sp("batch_template_dlg");
  sp.profile->WriteProfileString("Batch", "TempOut", "/home/me/Paintings");
  MessageRecorder messages;
  std::vector<std::string> entries = {"oil.zef"};
  CBatchTemplateDlg d(nullptr, *sp.profile);
  d.m_Values.m_strInputPath = "/photos/Image.jpg";
  d.m_pBatchEntries = &entries;
  d.m_Values.m_nStopAfter = 2000;
  d.m_Values.m_nResizeTo = 800;
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    auto& r = static_cast<CBatchTemplateDlg&>(dlg);
    Pump();
    ASSERT_EQ(r.m_Selector.GetItemCount(), 2);
    EXPECT_EQ(r.GetControlText(CBatchTemplateDlg::kExample), "/photos/Image.jpg");
    const int q = r.m_Selector.Item(0)->path == "Quorrin.zef" ? 0 : 1;
    EXPECT_EQ(r.m_Selector.Item(q)->name, "Quorrin");
    EXPECT_EQ(r.m_Selector.GetSubItemState(q), 10);
    // A collapsed template adds itself and its three variations, and the
    // last entry becomes the example.
    r.AddToBatch(q, r.m_Selector.GetSubItemState(q), "Quorrin.zef");
    Pump();
    ASSERT_EQ(r.m_List.GetCount(), 5);
    EXPECT_EQ(r.m_List.GetKey(4), "Quorrin.003");
    EXPECT_EQ(r.GetControlText(CBatchTemplateDlg::kExample), "/home/me/Paintings/Image_Quorrin_Third.jpg");
    r.m_List.SetCurSel(2);
    guitest::ClickControl(r, CBatchTemplateDlg::kFileName);
    Pump();
    EXPECT_EQ(r.GetControlText(CBatchTemplateDlg::kExample), "/home/me/Paintings/Quorrin.001.jpg");
    guitest::ClickControl(r, CBatchTemplateDlg::kVerbose);
    Pump();
    EXPECT_EQ(r.GetControlText(CBatchTemplateDlg::kExample), "/home/me/Paintings/Image_Quorrin_QuorrinOnWhite.jpg");
    EXPECT_TRUE(test::WindowMatchesGolden(r, "batch_template_dlg"));
    guitest::ClickControl(r, CBatchTemplateDlg::kRemoveAll);
    guitest::ClickControl(r, IDOK);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "Error\nYou have to add some templates into the list on right.");
    EXPECT_TRUE(entries.empty());
    r.AddToBatch(q, 20, "Quorrin.zef");  // expanded: the template alone
    EXPECT_EQ(r.m_List.GetCount(), 1);
    r.SetControlText(CBatchTemplateDlg::kOutputFolder, (sp.root / "out").string());
    guitest::ClickControl(r, IDOK);
  });
  EXPECT_EQ(d.DoModal(), IDOK);
  EXPECT_EQ(entries, (std::vector<std::string>{"Quorrin.zef"}));
  EXPECT_TRUE(std::filesystem::is_directory(sp.root / "out"));
  EXPECT_EQ(sp.profile->GetProfileString("Batch", "TempOut", ""), (sp.root / "out").string());
}

}  // namespace
