// The input corrections and the mask editor as the main frame's menus run
// them: the grid correction changes the input's height with its ratio fix,
// the lens correction bends the full-size input, the Mask menu keeps what
// the editor painted, and the 360 pane's viewer opens over the view.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/frame_state.h"
#include "app/main_frame_wnd.h"
#include "document/commands/doc_command_set.h"
#include "document/wyl_doc.h"
#include "platform/core/profile.h"
#include "platform/gui/application.h"
#include "platform/gui/message_box.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/app/frame_fixture.h"
#include "tests/support/test_data.h"
#include "painting/windows/pellix_dlg.h"
#include "tools/windows/editor_dlg.h"
#include "tools/windows/pano360_wnd.h"
#include "tools/windows/persp_correct_dlg.h"
#include "tools/windows/plug_lens_dlg.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

void Pump(int ms = 30) { Application::PumpFor(ms); }

std::vector<uint8_t> Pixels(const CISImageEx& image) {
  std::vector<uint8_t> out;
  for (uint32_t y = 0; y < image.m_nHeight; ++y) {
    const uint8_t* row = image.GetPixels() + size_t(y) * image.GetRowBytes();
    out.insert(out.end(), row, row + size_t(image.m_nWidth) * 3);
  }
  return out;
}

class RetouchCommandTest : public test::FrameFixture {
 protected:
  RetouchCommandTest() : FrameFixture("retouchcmd_") {}
};

TEST_F(RetouchCommandTest, TheMenusOfferTheCorrectionsAndMasksOnceThereIsAnInput) {
  const struct {
    int id;
    const char* text;
  } items[] = {{cmd::kLensCorrection, "Lens Correction"},
               {cmd::kViewCorrection, "Pers" "pective Correction"},
               {doccmd::kDefocusMask, "Defocus Mask..."},
               {doccmd::kDetailMask, "Detail Brush Mask..."},
               {doccmd::kRemoveUnwanted, "Remove Unwanted Parts..."}};
  for (const auto& [id, text] : items) {
    const auto st = Item(id);
    EXPECT_TRUE(st.exists) << id;
    EXPECT_EQ(st.text, text);
  }
  EXPECT_FALSE(Item(cmd::kLensCorrection).enabled);
  EXPECT_FALSE(Item(cmd::kViewCorrection).enabled);
  bool opened = false;
  guitest::DriveNextModalDialog([&](Dialog& d) {
    opened = true;
    d.EndDialog(IDCANCEL);
  });
  EXPECT_TRUE(frame->RouteCommand(cmd::kViewCorrection));
  EXPECT_FALSE(opened);
  OpenPhoto();
  EXPECT_TRUE(Item(cmd::kLensCorrection).enabled);
  EXPECT_TRUE(Item(cmd::kViewCorrection).enabled);
  guitest::DriveNextModalDialog({});
}

TEST_F(RetouchCommandTest, GridCorrectionWithTheRatioFixMakesANewInputOfHalfTheHeight) {
  OpenPhoto();
  CISImageEx full;
  ASSERT_EQ(full.LoadFile(doc->InputPath()), 0u);
  const int w = int(full.m_nWidth), h = int(full.m_nHeight);
  int shownWidth = 0;
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    auto& g = static_cast<CPerspecCorrDlg&>(dlg);
    Pump();
    shownWidth = g.DisplayCopy().GetWidth();
    g.SetSliderPos(CPerspecCorrDlg::kRatioSlider, 0);
    g.SendScroll(Orientation::Horizontal, 8, 0, g.GetControl(CPerspecCorrDlg::kRatioSlider));
    guitest::ClickControl(g, IDOK);
  });
  ASSERT_TRUE(frame->RouteCommand(cmd::kViewCorrection));
  EXPECT_GT(shownWidth, 0);
  // The new input is the corrected full-size picture, written to the new-input file.
  EXPECT_EQ(doc->InputPath(), doc->GetNewInputFilePath());
  CISImageEx reread;
  ASSERT_EQ(reread.LoadFile(doc->InputPath()), 0u);
  EXPECT_EQ(int(reread.m_nWidth), w);
  EXPECT_EQ(int(reread.m_nHeight), h / 2);
}

TEST_F(RetouchCommandTest, LensCorrectionBendsTheFullSizeInputAndCancelLeavesIt) {
  OpenPhoto();
  const std::vector<uint8_t> before = Pixels(doc->InputFileImage());
  const fs::path opened = doc->InputPath();
  guitest::DriveNextModalDialog([&](Dialog& dlg) { guitest::ClickControl(dlg, IDCANCEL); });
  ASSERT_TRUE(frame->RouteCommand(cmd::kLensCorrection));
  EXPECT_EQ(Pixels(doc->InputFileImage()), before);
  EXPECT_EQ(doc->InputPath(), opened);
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    Pump();
    EXPECT_EQ(static_cast<CPlugLens&>(dlg).m_nAmount, 10);
    guitest::ClickControl(dlg, IDOK);
  });
  ASSERT_TRUE(frame->RouteCommand(cmd::kLensCorrection));
  EXPECT_NE(Pixels(doc->InputFileImage()), before);
  EXPECT_EQ(doc->InputPath(), doc->GetNewInputFilePath());
}

TEST_F(RetouchCommandTest, TheMaskMenuKeepsWhatTheEditorPaintedAndThe360ViewerOpens) {
  OpenPhoto();
  std::string caption;
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    auto& e = static_cast<CEditorDlg&>(dlg);
    Pump();
    caption = e.GetWindowText();
    guitest::ClickControl(e, CEditorDlg::kAllHigh);  // "All Blur"
    guitest::ClickControl(e, IDOK);
  });
  ASSERT_TRUE(frame->RouteCommand(doccmd::kDefocusMask));
  EXPECT_EQ(caption, "Defocus Mask");
  const CPaintingRun& run = doc->PaintRun();
  ASSERT_FALSE(run.DefocusMask().empty());
  EXPECT_EQ(size_t(run.DefocusMaskW()) * run.DefocusMaskH(), run.DefocusMask().size());
  EXPECT_EQ(*std::min_element(run.DefocusMask().begin(), run.DefocusMask().end()), 255);
  // "Remove Mask" drops it again.
  guitest::DriveNextModalDialog([&](Dialog& dlg) { guitest::ClickControl(dlg, CEditorDlg::kRemoveMask); });
  ASSERT_TRUE(frame->RouteCommand(doccmd::kDefocusMask));
  EXPECT_TRUE(run.DefocusMask().empty());
  // The 360 viewer lies over the whole view and goes with it.
  doc->ShowPanoramaView();
  Pump();
  ASSERT_NE(frame->PanoramaWindow(), nullptr);
  EXPECT_EQ(frame->PanoramaWindow()->GetClientRect(), frame->View().GetClientRect());
  doc->ClosePanoramaWindow();
  Pump();
  EXPECT_EQ(frame->PanoramaWindow(), nullptr);
}

}  // namespace
}  // namespace wyl
