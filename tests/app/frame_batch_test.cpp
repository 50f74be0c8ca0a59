// The batch commands of the main frame offscreen: they are in the File menu
// by their rules, each opens its dialog, and a batch of files chosen there
// paints every file one after another on the frame's timer, with its
// progress shown in the view.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/main_frame_wnd.h"
#include "document/commands/doc_command_set.h"
#include "document/wyl_doc.h"
#include "imaging/is_image_ex.h"
#include "platform/core/profile.h"
#include "platform/gui/application.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/message_box.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/document/run_fixture.h"
#include "tests/support/golden.h"
#include "tests/app/frame_fixture.h"
#include "tests/support/test_data.h"
#include "tools/windows/batch_modulation_dlg.h"
#include "tools/windows/batch_process_dlg.h"
#include "tools/windows/batch_template_dlg.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

class FrameBatchTest : public test::FrameFixture {
 protected:
  FrameBatchTest() : FrameFixture("framebatch_") {}
  void BeforeFrame() override { doc->Batch().SetBatchListFile(root / "batch.save"); }
};

TEST_F(FrameBatchTest, MenuItemsFollowTheirRulesAndOpenTheirDialogs) {
  const std::pair<int, const char*> items[] = {{doccmd::kBatchFiles, "Batch (Multiple Files)..."},
                                               {doccmd::kBatchTemplates, "Batch (Multiple Templates)..."},
                                               {doccmd::kBatchModulation, "Batch (Modulation)..."}};
  for (const auto& [id, text] : items) {
    const auto st = Item(id);
    EXPECT_TRUE(st.exists) << id;
    EXPECT_EQ(st.text, text);
  }
  EXPECT_TRUE(Item(doccmd::kBatchFiles).enabled);
  EXPECT_FALSE(Item(doccmd::kBatchTemplates).enabled);  // no input yet
  int opened = 0;
  guitest::DriveNextModalDialog([&](Dialog& d) {
    EXPECT_NE(dynamic_cast<CBatchProcessDlg*>(&d), nullptr);
    ++opened;
    guitest::ClickControl(d, IDCANCEL);
  });
  EXPECT_TRUE(frame->RouteCommand(doccmd::kBatchFiles));
  EXPECT_EQ(opened, 1);
  // Close saves the list.
  EXPECT_TRUE(fs::exists(root / "batch.save"));
  ASSERT_TRUE(frame->OpenImage(test::SmallPhoto("coffee.png")));
  Application::PumpFor(30);
  EXPECT_TRUE(Item(doccmd::kBatchTemplates).enabled);
  guitest::DriveNextModalDialog([&](Dialog& d) {
    EXPECT_NE(dynamic_cast<CBatchTemplateDlg*>(&d), nullptr);
    ++opened;
    guitest::ClickControl(d, IDCANCEL);
  });
  EXPECT_TRUE(frame->RouteCommand(doccmd::kBatchTemplates));
  EXPECT_EQ(opened, 2);
  // Without a modulator on the panel the modulation batch says so.
  boxes.clear();
  EXPECT_TRUE(frame->RouteCommand(doccmd::kBatchModulation));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("For the Batch Modulation you need to add modulation object"), std::string::npos) << boxes[0];
  EXPECT_FALSE(doc->IsPainting());
}

TEST_F(FrameBatchTest, FileBatchPaintsEveryFileOnTheTimerAndShowsItsProgress) {
  std::string error;
  ASSERT_TRUE(frame->SelectTemplate(test::RunTemplate(), &error)) << error;
  settings.m_nNumStrokes = 200;
  settings.m_nResolution = 0;
  settings.m_nPaletteIndex = 100;
  settings.m_bRealCanvas = 0;
  settings.m_bCoverPaint = 0;
  const fs::path in = root / "in", out = root / "out";
  fs::create_directories(in);
  for (const char* name : {"coffee.png", "chelsea.png"}) fs::copy_file(test::SmallPhoto(name), in / name);
  doc->Batch().SetBatchStopStrokes(60);
  guitest::DriveNextModalDialog([&](Dialog& d) {
    auto& dlg = static_cast<CBatchProcessDlg&>(d);
    Application::PumpFor(30);
    dlg.AddFolder(in.string());
    guitest::ClickControl(dlg, CBatchProcessDlg::kOneFolder);
    dlg.SetControlText(CBatchProcessDlg::kPath, out.string());
    dlg.SetControlText(CBatchProcessDlg::kStopAfter, "60");
    guitest::ClickControl(dlg, IDOK);
  });
  ASSERT_TRUE(frame->RouteCommand(doccmd::kBatchFiles));
  EXPECT_EQ(doc->BatchMode(), 1);
  // While it goes the view shows the batch box over the painting.
  ASSERT_TRUE(Application::PumpingWait([&] { return doc->IsPainting() && frame->View().SnapshotWidth() > 0; },
                                       60000, PumpMode::All));
  const Bitmap view = frame->View().Render();
  ASSERT_TRUE(view.SavePng(test::ArtefactDir() / "app_batch_view.png"));
  // The box stands at the top right; a point right of its progress line.
  const uint32_t p = view.GetPixel(view.Width() - 30, 20 + 30);
  EXPECT_EQ(RGB((p >> 16) & 255, (p >> 8) & 255, p & 255), RGB(82, 108, 181));
  EXPECT_EQ(doc->Batch().GetBatchProgressText(), "Processing File 1 of 2");
  ASSERT_TRUE(Application::PumpingWait([&] { return doc->Batch().HasEnded() && !doc->IsPainting(); },
                                       test::kRunWaitSeconds * 1000, PumpMode::All));
  const auto& saved = doc->Batch().BatchSaved();
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0], (out / "chelsea_wyl.jpg").string());
  EXPECT_EQ(saved[1], (out / "coffee_wyl.jpg").string());
  for (const auto& s : saved) EXPECT_TRUE(fs::exists(s)) << s;
  EXPECT_TRUE(boxes.empty()) << boxes.front();
}

}  // namespace
}  // namespace wyl
