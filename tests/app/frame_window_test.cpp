// The main frame offscreen: its bars, panes and view, the photo it opens,
// a real (small) painting shown as it grows, Stop and Close during the run,
// and the paths a second start hands over.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>
#include <cstdlib>
#include <unistd.h>

#include "ui/black_double_panel.h"
#include "tools/windows/draw_signature_dlg.h"
#include "app/about_dlg.h"
#include "app/desktop_app.h"
#include "app/rot_cube.h"
#include "imaging/is_image_ex.h"
#include "app/frame_state.h"
#include "app/main_frame_wnd.h"
#include "effects_bridge/vf_box_process.h"
#include "platform/core/known_folders.h"
#include "app/matrix_text.h"
#include "app/measure_dialog_units.h"
#include "app/options_dialog.h"
#include "app/options_values.h"
#include "app/splash_wnd.h"
#include "app/toolbar_icons.h"
#include "app/ui_text.h"
#include "document/wyl_doc.h"
#include "platform/core/process.h"
#include "platform/core/profile.h"
#include "platform/core/wakeup_channel.h"
#include "platform/gui/application.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/dc.h"
#include "platform/gui/graphics.h"
#include "platform/gui/message_box.h"
#include "platform/gui/testing/gui_test.h"
#include "ui/xtp_office2003_black_theme.h"
#include "tests/document/run_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

// A button of the frame's main tool bar as it shows now.
struct ButtonState {
  bool exists = false, enabled = false, checked = false;
};
ButtonState ToolState(CMainFrame& frame, int id) {
  CToolbarHostWnd& host = frame.ToolBar().Host();
  const int i = host.FindCommand(unsigned(id));
  if (i < 0) return {};
  return {true, host.IsItemEnabled(size_t(i)), host.IsItemChecked(size_t(i))};
}

namespace fs = std::filesystem;

void SaveArtefact(const Bitmap& b, const std::string& name) {
  b.SavePng(test::ArtefactDir() / (name + ".png"));
}

// Message boxes are answered at once and remembered.
struct BoxCatcher {
  BoxCatcher() {
    previous = SetMessageBoxHook([this](Window*, const std::string& text, const std::string& caption, unsigned) {
      texts.push_back(caption + "\n" + text);
      return IDOK;
    });
  }
  ~BoxCatcher() { SetMessageBoxHook(previous); }
  MessageBoxHook previous;
  std::vector<std::string> texts;
};

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = test::ScratchDir("frame_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    Profile::SetProfileRootForTests(root / "config");
    profile = std::make_unique<Profile>();
    doc = std::make_unique<CWYLDoc>();
    doc->SetPainterSettings(&settings);
    frame = std::make_unique<CMainFrame>(*doc, *profile);
    ASSERT_TRUE(frame->Build());
    frame->ShowNormal();
    frame->MoveWindow(Rect(0, 0, 1280, 800));
    ASSERT_TRUE(guitest::ShowAndWait(*frame));
    Application::PumpFor(50);
  }
  void TearDown() override {
    frame.reset();
    doc.reset();
    profile.reset();
    Profile::SetProfileRootForTests({});
  }
  // The run tests' template and a photo of at most 240 pixels a side.
  void PrepareRun(int strokes) {
    std::string error;
    ASSERT_TRUE(frame->SelectTemplate(test::RunTemplate(), &error)) << error;
    settings.m_nNumStrokes = strokes;
    settings.m_nResolution = 0;
    settings.m_nPaletteIndex = 100;
    settings.m_bRealCanvas = 0;
    settings.m_bCoverPaint = 0;
    ASSERT_TRUE(frame->OpenImage(test::SmallPhoto("coffee.png")));
  }
  static Colorref At(const Bitmap& b, int x, int y) {
    const uint32_t p = b.GetPixel(x, y);
    return RGB((p >> 16) & 255, (p >> 8) & 255, p & 255);
  }
  BoxCatcher boxes;
  fs::path root;
  PainterSettings settings;
  std::unique_ptr<Profile> profile;
  std::unique_ptr<CWYLDoc> doc;
  std::unique_ptr<CMainFrame> frame;
};

TEST_F(FrameTest, OpensWithBarsPanesAndThePhoto) {
  // Menu and toolbar commands exist; the tab bar has its pane buttons.
  for (int id : {cmd::kOpen, cmd::kSave, cmd::kStart, cmd::kStop, cmd::kAbout})
    EXPECT_TRUE(frame->GetMenuItemState(id).exists) << id;
  for (int id : {cmd::kOpen, cmd::kImageBrowser, cmd::kStop, cmd::kStart, cmd::kPause, cmd::kCheckUpdate})
    EXPECT_TRUE(ToolState(*frame, id).exists) << id;
  EXPECT_EQ(frame->TabBar().GetTabCount(), 15);
  EXPECT_EQ(frame->TabBar().GetCurSel(), 0);  // "Presets"
  // Every pane exists; the first arrangement shows Presets, Info and Quick Tool.
  std::vector<int> visible;
  for (const PaneEntry& p : PaneTable()) {
    ASSERT_TRUE(frame->Panes().HasPane(p.id)) << p.id;
    if (frame->Panes().IsPaneVisible(p.id)) visible.push_back(p.id);
  }
  std::sort(visible.begin(), visible.end());
  EXPECT_EQ(visible, (std::vector<int>{4000, 4002, 4010}));
  EXPECT_EQ(frame->Panes().GetPaneTitle(4013), "Final Output");
  // Without a photo: the welcome screen; the commands follow their rules.
  Application::Instance()->RunIdleNow();
  EXPECT_FALSE(ToolState(*frame, cmd::kStart).enabled);
  EXPECT_FALSE(ToolState(*frame, cmd::kStop).enabled);
  Bitmap welcome = frame->View().Render();
  EXPECT_EQ(At(welcome, 20, 20), RGB(30, 30, 30));
  SaveArtefact(frame->Render(), "app_frame_welcome");
  EXPECT_TRUE(test::MatchesGolden(frame->View().Render(), "app_view_welcome"));

  // The photo.
  ASSERT_TRUE(frame->OpenImage(test::TestDataFile("photos/coffee.png")));
  Application::PumpFor(50);
  Bitmap shown = frame->View().Render();
  const Rect img = frame->View().GetImageRect();
  ASSERT_FALSE(img.IsRectEmpty());
  const Rect client = frame->View().GetClientRect();
  // Fitted into 90 % of the view, centred.
  EXPECT_TRUE(img.Width() * 10 <= client.Width() * 9 + 10 && img.Height() * 10 <= client.Height() * 9 + 10);
  EXPECT_TRUE(std::abs(img.Width() - client.Width() * 9 / 10) <= 2 ||
              std::abs(img.Height() - client.Height() * 9 / 10) <= 2);
  EXPECT_NE(At(shown, img.left + img.Width() / 2, img.top + img.Height() / 2), RGB(30, 30, 30));
  EXPECT_EQ(frame->GetWindowText(), "coffee.png - Wylvora PRO");
  Application::Instance()->RunIdleNow();
  EXPECT_TRUE(ToolState(*frame, cmd::kViewInput).checked);
  SaveArtefact(frame->Render(), "app_frame_photo");
  EXPECT_TRUE(test::MatchesGolden(shown, "app_view_photo"));
  // A file that is no photo is refused with a message and changes nothing.
  const fs::path bad = root / "bad.png";
  std::ofstream(bad) << "not a picture";
  EXPECT_FALSE(frame->OpenImage(bad));
  EXPECT_FALSE(boxes.texts.empty());
  EXPECT_EQ(doc->InputPath().filename(), "coffee.png");
}

TEST_F(FrameTest, PaneCommandsKeepOneLeftPane) {
  // The painter pane's first showing switches to the Presets pane; later ones stay.
  ASSERT_TRUE(frame->RouteCommand(cmd::kShowPainter));
  Application::PumpFor(50);
  EXPECT_TRUE(frame->Panes().IsPaneVisible(4010));
  EXPECT_FALSE(frame->Panes().IsPaneVisible(4001));
  EXPECT_TRUE(frame->Panes().IsPaneCreated(4001));
  ASSERT_TRUE(frame->RouteCommand(cmd::kShowPainter));
  Application::PumpFor(50);
  EXPECT_TRUE(frame->Panes().IsPaneVisible(4001));
  ASSERT_TRUE(frame->RouteCommand(cmd::kShowFinal));
  Application::PumpFor(20);
  int left = 0;
  for (const PaneEntry& p : PaneTable())
    if (p.left && frame->Panes().IsPaneVisible(p.id)) ++left;
  EXPECT_EQ(left, 1);
  EXPECT_TRUE(frame->Panes().IsPaneVisible(4013));
  EXPECT_TRUE(frame->Panes().IsPaneCreated(4013));
  Application::Instance()->RunIdleNow();
  EXPECT_TRUE(frame->GetMenuItemState(cmd::kShowFinal).checked);
  EXPECT_FALSE(frame->GetMenuItemState(cmd::kShowPresets).checked);
  EXPECT_EQ(frame->TabBar().GetCurSel(), 14);  // its button: "Final Output"
  // The user cannot close a pane; the right side stays.
  ASSERT_TRUE(guitest::ClosePaneAsUser(*frame, 4000));
  EXPECT_TRUE(frame->Panes().IsPaneVisible(4000));
}

// The frame's bars and the pane captions are one dark look: the bar theme
// draws the menu bar, the tool bars, the status bar and every docked pane's
// caption (dark, with its light title).
TEST_F(FrameTest, BarsAndPaneCaptionsAreDrawnByTheDarkTheme) {
  ASSERT_NE(dynamic_cast<ui::CXTPOffice2003BlackTheme*>(frame->GetBarPaintManager()), nullptr);
  Bitmap img = frame->Render();
  const Rect client = frame->GetClientRect();
  EXPECT_EQ(At(img, client.right - 5, 4), RGB(30, 30, 30));             // menu bar
  EXPECT_EQ(At(img, client.right - 40, client.bottom - 6), RGB(45, 45, 48));  // status bar
  for (int pane : {4000, 4002, 4010}) {
    ASSERT_TRUE(frame->Panes().IsPaneVisible(pane)) << pane;
    const Rect host = frame->ScreenToClient(frame->Panes().GetHost(pane)->GetWindowRect());
    const Rect cap(host.left, host.top - 14, host.right, host.top - 2);
    int dark = 0, light = 0;
    for (int y = cap.top; y < cap.bottom; ++y)
      for (int x = cap.left; x < cap.right; ++x) {
        const Colorref c = At(img, x, y);
        if (c == RGB(45, 45, 48)) ++dark;
        if (GetRValue(c) > 150 && GetGValue(c) > 150 && GetBValue(c) > 150) ++light;
      }
    EXPECT_GT(dark, cap.Width() * cap.Height() / 2) << pane;
    EXPECT_GT(light, 5) << pane;
  }
  SaveArtefact(img, "app_frame_bars");
  // The File menu: the theme's popup border and body.
  Bitmap menu = guitest::RenderMenu(*frame, 0, 1);
  ASSERT_FALSE(menu.IsEmpty());
  SaveArtefact(menu, "app_frame_file_menu");
  EXPECT_EQ(At(menu, 0, menu.Height() / 2), RGB(60, 60, 60));
  EXPECT_EQ(At(menu, menu.Width() - 10, menu.Height() - 4), RGB(37, 37, 38));
  // The menu bar, the main tool bar and the top of the left pane's caption.
  EXPECT_TRUE(test::MatchesGolden(img.Copy(Rect(0, 0, 480, 80)), "app_frame_bars"));
}

// The frame's own tool bar under the menu and its row of pane buttons:
// clicks run the same commands as the menu, the buttons' looks follow the
// commands' rules, and the pressed tab shows its pane.
TEST_F(FrameTest, TheToolBarAndThePaneButtonsRunTheirCommands) {
  CToolbarHostWnd& host = frame->ToolBar().Host();
  ASSERT_TRUE(host.IsCreated());
  EXPECT_EQ(frame->GetControlBar(CMainFrame::kToolbarBarId), &frame->ToolBar());
  EXPECT_EQ(frame->ToolBar().GetClientRect().Height(), 40);
  // The bar runs across the frame under the menu, the pane buttons under it.
  const Rect bar = frame->ScreenToClient(frame->ToolBar().GetWindowRect());
  const Rect tabs = frame->ScreenToClient(frame->TabBar().GetWindowRect());
  EXPECT_EQ(bar.Width(), frame->GetClientRect().Width());
  EXPECT_LE(bar.bottom, tabs.top);
  EXPECT_EQ(tabs.Height(), ui::CTabBar::kHeight);
  const auto centre = [&](int id) {
    const Rect r = host.ItemRect(size_t(host.FindCommand(unsigned(id))));
    return Point(r.left + r.Width() / 2, r.top + r.Height() / 2);
  };
  // No photo: crop is disabled, and a click on it does nothing.
  Application::Instance()->RunIdleNow();
  EXPECT_FALSE(ToolState(*frame, cmd::kCropInput).enabled);
  guitest::MouseClick(host, centre(cmd::kCropInput));
  EXPECT_FALSE(frame->View().IsCropMode());

  ASSERT_TRUE(frame->OpenImage(test::TestDataFile("photos/coffee.png")));
  Application::Instance()->RunIdleNow();
  EXPECT_TRUE(ToolState(*frame, cmd::kViewInput).checked);
  EXPECT_TRUE(ToolState(*frame, cmd::kCropInput).enabled);
  EXPECT_FALSE(ToolState(*frame, cmd::kCropInput).checked);
  // A click switches crop mode on; the button shows it checked at once.
  guitest::MouseMove(host, centre(cmd::kCropInput));
  EXPECT_EQ(host.HoverIndex(), host.FindCommand(cmd::kCropInput));
  guitest::MouseClick(host, centre(cmd::kCropInput));
  EXPECT_TRUE(frame->View().IsCropMode());
  EXPECT_TRUE(ToolState(*frame, cmd::kCropInput).checked);
  EXPECT_EQ(frame->GetMenuItemState(cmd::kCropInput).checked, true);
  std::string tip, title;
  ASSERT_TRUE(host.GetToolTipAt(centre(cmd::kCropInput), &tip, &title));
  EXPECT_EQ(title, "Crop Input");
  EXPECT_EQ(tip, "Crop the input image before painting");
  guitest::MouseMove(host, Point(host.GetClientRect().right - 3, 3));
  EXPECT_EQ(host.HoverIndex(), -1);
  // A second click ends it.
  guitest::MouseClick(host, centre(cmd::kCropInput));
  EXPECT_FALSE(frame->View().IsCropMode());
  // The tool bar can be hidden from the View menu and shown again.
  ASSERT_TRUE(frame->RouteCommand(cmd::kToolbar));
  EXPECT_FALSE(frame->IsToolBarVisible(CMainFrame::kToolbarBarId));
  Application::Instance()->RunIdleNow();
  EXPECT_FALSE(frame->GetMenuItemState(cmd::kToolbar).checked);
  ASSERT_TRUE(frame->RouteCommand(cmd::kToolbar));
  EXPECT_TRUE(frame->IsToolBarVisible(CMainFrame::kToolbarBarId));

  // The pane buttons: "Final Output" shows its pane and stays selected.
  ui::CTabBar& tb = frame->TabBar();
  int finalX = -1;
  for (int x = 0; x < tb.GetClientRect().right && finalX < 0; ++x)
    if (tb.HitTest(x) == 14) finalX = x + 10;
  ASSERT_GE(finalX, 0);
  guitest::MouseClick(tb, Point(finalX, tb.GetClientRect().Height() / 2));
  Application::PumpFor(30);
  EXPECT_TRUE(frame->Panes().IsPaneVisible(4013));
  EXPECT_EQ(tb.GetCurSel(), 14);
  // Showing a pane from the menu moves the selection to its button.
  ASSERT_TRUE(frame->RouteCommand(cmd::kShowPresets));
  EXPECT_EQ(tb.GetCurSel(), 0);
  Application::PumpFor(30);
  Bitmap img = frame->Render();
  EXPECT_TRUE(test::MatchesGolden(img.Copy(Rect(0, 0, 640, 100)), "app_frame_toolbar"));
}

// A real painting: the view grows the canvas, the status lines follow the
// run, and Stop from the toolbar ends it with the wait window shown and gone
// again.
TEST_F(FrameTest, PaintsLiveAndStopsFromTheUi) {
  PrepareRun(200000);
  Application::Instance()->RunIdleNow();
  ASSERT_TRUE(ToolState(*frame, cmd::kStart).enabled);
  const Bitmap before = frame->View().Render();
  ASSERT_TRUE(frame->RouteCommand(cmd::kStart));
  // Wait for the canvas to be shown and to change between two repaints.
  ASSERT_TRUE(Application::PumpingWait([&] { return frame->View().SnapshotWidth() > 0; }, 120000, PumpMode::All));
  ASSERT_TRUE(Application::PumpingWait(
      [&] { return !frame->GetStatusLine2().empty() && doc->PaintRun().RunStage() >= CWYLDoc::kStageUnderpaint; },
      120000, PumpMode::All));
  const Bitmap early = frame->View().Render();
  Application::PumpFor(400);
  const Bitmap later = frame->View().Render();
  SaveArtefact(frame->Render(), "app_frame_painting");
  // The run's background and the canvas drawn over it.
  EXPECT_EQ(At(later, 3, 3), RGB(53, 65, 83));
  const Rect img = frame->View().GetImageRect();
  ASSERT_FALSE(img.IsRectEmpty());
  int changed = 0, changedFromPhoto = 0;
  for (int y = img.top; y < img.bottom; y += 7)
    for (int x = img.left; x < img.right; x += 7) {
      changed += At(early, x, y) != At(later, x, y);
      changedFromPhoto += At(before, x, y) != At(later, x, y);
    }
  EXPECT_GT(changed, 0);
  EXPECT_GT(changedFromPhoto, 0);
  EXPECT_FALSE(frame->GetStatusLine1().empty() && frame->GetStatusLine2().empty());
  // The info pane's displays show the same lines.
  EXPECT_EQ(frame->InfoLine1(), frame->GetStatusLine1());
  EXPECT_EQ(frame->InfoLine2(), frame->GetStatusLine2());
  Application::Instance()->RunIdleNow();
  EXPECT_TRUE(ToolState(*frame, cmd::kStop).enabled);
  EXPECT_FALSE(ToolState(*frame, cmd::kOpen).enabled);
  EXPECT_EQ(frame->GetPaneText(0).rfind("Painting", 0), 0u) << frame->GetPaneText(0);

  ASSERT_TRUE(frame->RouteCommand(cmd::kStop));
  // The worker ended on the stop request within the frame's grace.
  EXPECT_FALSE(doc->IsPainting());
  EXPECT_EQ(frame->GetPaneText(0), "Stopped");
  // The info pane says so too, not the "Finished" of the run's finish.
  EXPECT_EQ(frame->GetStatusLine1(), "Stopped");
  EXPECT_EQ(frame->InfoLine1(), "Stopped");
  EXPECT_EQ(frame->StopWaitShownCount(), 1);
  EXPECT_FALSE(frame->IsStopWaitOpen());
  Application::PumpFor(50);
  Application::Instance()->RunIdleNow();
  EXPECT_FALSE(ToolState(*frame, cmd::kStop).enabled);
  EXPECT_TRUE(ToolState(*frame, cmd::kStart).enabled);
  SaveArtefact(frame->Render(), "app_frame_stopped");
}

TEST_F(FrameTest, ARightClickOnTheCanvasPausesAndResumesTheRun) {
  PrepareRun(200000);
  ASSERT_TRUE(frame->RouteCommand(cmd::kStart));
  ASSERT_TRUE(Application::PumpingWait([&] { return frame->View().SnapshotWidth() > 0; }, 120000, PumpMode::All));
  // The picture's place is the one of the view's last paint.
  frame->View().RedrawWindow();
  const Rect img = frame->View().GetImageRect();
  const Point inside(img.left + img.Width() / 2, img.top + img.Height() / 2);
  guitest::MouseClick(frame->View(), inside, MouseButton::Right);
  EXPECT_EQ(doc->App().m_bPaused.load(), 1);
  Application::Instance()->RunIdleNow();
  EXPECT_TRUE(ToolState(*frame, cmd::kPause).checked);
  frame->View().RedrawWindow();
  Application::PumpFor(50);
  // The paused background and the picture that says how to go on.
  EXPECT_EQ(At(frame->View().Render(), 3, 3), RGB(80, 55, 64));
  EXPECT_EQ(frame->View().StatusPictureName(), "pausedrclick.jpg");
  SaveArtefact(frame->Render(), "app_frame_paused");
  // A left click while painting leaves the picture alone.
  guitest::MouseClick(frame->View(), inside);
  EXPECT_EQ(frame->View().StatusPictureName(), "pausedrclick.jpg");
  // The pause turns the loupe on; it magnifies the canvas under the pointer
  // at the top right.
  EXPECT_TRUE(frame->View().IsLoupeOn());
  guitest::MouseMove(frame->View(), Point(inside.x + 30, inside.y + 20));
  EXPECT_NEAR(doc->Canvas().LoupeX(), 0.5 + 30.0 / img.Width(), 0.01);
  EXPECT_NEAR(doc->Canvas().LoupeY(), 0.5 + 20.0 / img.Height(), 0.01);
  ASSERT_TRUE(doc->Canvas().ZoomLoupe().IsValid());
  frame->View().RedrawWindow();
  const Rect loupe = frame->View().LoupeRect();
  const Rect client = frame->View().GetClientRect();
  EXPECT_EQ(loupe, Rect(client.right - 220, 10, client.right - 20, 210));
  EXPECT_EQ(At(frame->View().Render(), loupe.left - 1, loupe.top + 50), RGB(21, 22, 26));
  SaveArtefact(frame->Render(), "app_frame_loupe");
  guitest::MouseClick(frame->View(), inside, MouseButton::Right);
  EXPECT_EQ(doc->App().m_bPaused.load(), 0);
  EXPECT_FALSE(frame->View().IsLoupeOn());
  Application::Instance()->RunIdleNow();
  EXPECT_FALSE(ToolState(*frame, cmd::kPause).checked);
  ASSERT_TRUE(frame->RouteCommand(cmd::kStop));
  EXPECT_FALSE(doc->IsPainting());
}

TEST_F(FrameTest, ClosingDuringARunStopsItAndKeepsTheWindow) {
  PrepareRun(200000);
  ASSERT_TRUE(frame->RouteCommand(cmd::kStart));
  ASSERT_TRUE(Application::PumpingWait([&] { return frame->View().SnapshotWidth() > 0; }, 120000, PumpMode::All));
  frame->Dispatch(msg::kClose, 0, 0);
  EXPECT_FALSE(doc->IsPainting());
  EXPECT_TRUE(frame->IsCreated());
  EXPECT_TRUE(frame->IsWindowVisible());
  // No placement was stored by the refused close.
  EXPECT_EQ(profile->GetProfileInt("Frame", "Status", -1), -1);
}

TEST_F(FrameTest, APaintingToItsEndShowsTheOutput) {
  PrepareRun(300);
  ASSERT_TRUE(frame->RouteCommand(cmd::kStart));
  ASSERT_TRUE(Application::PumpingWait([&] { return !doc->IsPainting() && doc->Output().HasImage(); },
                                       test::kRunWaitSeconds * 1000, PumpMode::All));
  Application::PumpFor(50);
  Application::Instance()->RunIdleNow();
  SaveArtefact(frame->Render(), "app_frame_finished");  // the frame after a whole painting
  EXPECT_TRUE(ToolState(*frame, cmd::kViewOutputFit).enabled);
  EXPECT_TRUE(ToolState(*frame, cmd::kViewOutputFit).checked);
  EXPECT_TRUE(ToolState(*frame, cmd::kSave).enabled);
  ASSERT_TRUE(frame->RouteCommand(cmd::kViewOutputFull));
  Application::PumpFor(20);
  EXPECT_EQ(frame->View().GetViewMode(), 2);
  const Rect img = frame->View().GetImageRect();
  EXPECT_EQ(img.Width(), doc->Output().m_nWidth);
  ASSERT_TRUE(frame->RouteCommand(cmd::kViewInput));
  EXPECT_EQ(frame->View().GetViewMode(), 0);
}

TEST_F(FrameTest, DroppedFilesOpenTheFirstPhoto) {
  // A second photo of its own, so the path told apart from the one SetUp opened.
  const fs::path photo = root / "second photo.png";
  fs::copy_file(test::SmallPhoto("coffee.png"), photo);
  const fs::path jpeg = root / "skipped.jpeg";
  std::ofstream(jpeg) << "x";
  const Point centre = frame->View().GetClientRect().CenterPoint();
  ASSERT_TRUE(guitest::DropFiles(frame->View(), centre, {jpeg}));
  EXPECT_FALSE(doc->HasInput());  // only four-character endings count
  ASSERT_TRUE(guitest::DropFiles(frame->View(), centre, {jpeg, photo}));
  ASSERT_TRUE(Application::PumpingWait([&] { return doc->HasInput(); }, 10000, PumpMode::All));
  EXPECT_EQ(doc->InputPath(), photo);
}

TEST_F(FrameTest, PauseHoldsTheRunAndStartContinuesIt) {
  PrepareRun(200000);
  ASSERT_TRUE(frame->RouteCommand(cmd::kStart));
  ASSERT_TRUE(Application::PumpingWait([&] { return frame->View().SnapshotWidth() > 0; }, 120000, PumpMode::All));
  ASSERT_TRUE(frame->RouteCommand(cmd::kPause));
  Application::Instance()->RunIdleNow();
  EXPECT_TRUE(ToolState(*frame, cmd::kPause).checked);
  EXPECT_TRUE(ToolState(*frame, cmd::kStart).enabled);
  frame->View().RedrawWindow();
  EXPECT_EQ(At(frame->View().Render(), 3, 3), RGB(80, 55, 64));
  ASSERT_TRUE(frame->RouteCommand(cmd::kStart));
  EXPECT_EQ(doc->App().m_bPaused.load(), 0);
  EXPECT_TRUE(doc->IsPainting());
  ASSERT_TRUE(frame->RouteCommand(cmd::kStop));
  EXPECT_FALSE(doc->IsPainting());
}

// A run's stroke counts and its repaints of a picture the view already holds
// do not hold the worker up: it reports on while the window is busy, and the
// window shows the last count once it runs again. A report with a new
// picture still waits until the view has copied it.
TEST_F(FrameTest, StrokeCountsGoOnWhileTheWindowIsBusy) {
  ASSERT_TRUE(frame->OpenImage(test::TestDataFile("photos/coffee.png")));
  DocumentHost& host = *frame;
  const auto fromWorker = [&](const std::function<void()>& reports, int busyMs) {
    std::atomic<bool> done{false};
    std::thread worker([&] {
      reports();
      done = true;
    });
    // The window thread is busy and serves nobody meanwhile.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(busyMs);
    while (!done && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const bool doneWhileBusy = done.load();
    EXPECT_TRUE(Application::PumpingWait([&] { return done.load(); }, 10000, PumpMode::All));
    worker.join();
    return doneWhileBusy;
  };
  // The first report of the run brings the picture.
  frame->View().ForgetRunSnapshot();
  EXPECT_FALSE(fromWorker([&] { host.OnWorkerMessage(kWorkerRepaint, 0, ""); }, 200));
  EXPECT_GT(frame->View().SnapshotWidth(), 0);
  EXPECT_TRUE(fromWorker(
      [&] {
        for (int i = 1; i <= 300; ++i) {
          host.StatusLine2(std::to_string(i));
          host.OnWorkerMessage(kWorkerRepaint, 0, "");
        }
      },
      10000));
  Application::PumpFor(30);
  EXPECT_EQ(frame->GetStatusLine2(), "300");
  EXPECT_EQ(frame->InfoLine2(), "300");
  // A refreshed picture waits for its copy again.
  doc->Panes().TouchDisplay();
  EXPECT_FALSE(fromWorker([&] { host.OnWorkerMessage(kWorkerRepaint, 0, ""); }, 200));
  EXPECT_EQ(frame->View().CopiedDisplayVersion(), doc->Panes().DisplayVersion());
}

TEST_F(FrameTest, EngineProgressPaintsTheBandAndTheSecondLine) {
  ASSERT_TRUE(frame->OpenImage(test::TestDataFile("photos/coffee.png")));
  IEffectProgress* progress = static_cast<DocumentHost&>(*frame).EffectProgress();
  ASSERT_NE(progress, nullptr);
  // From the thread that runs the effect; handled before the call returns.
  std::atomic<bool> done{false};
  std::thread sender([&] {
    progress->OnEffectMessage(2052, 40, 7);
    done = true;
  });
  ASSERT_TRUE(Application::PumpingWait([&] { return done.load(); }, 10000, PumpMode::All));
  sender.join();
  EXPECT_EQ(frame->View().EngineProgress(), 40);
  EXPECT_EQ(frame->View().EngineNode(), 7);
  EXPECT_EQ(frame->GetStatusLine2(), " 40 *---  ");
  const Bitmap shot = frame->View().Render();
  SaveArtefact(shot, "app_view_engine_progress");
  const Rect img = frame->View().GetImageRect();
  ASSERT_GT(img.Width(), 200) << img.left << "," << img.top << "," << img.right << "," << img.bottom;
  // Segment 0 is filled, segment 40 (80 %) is only outlined.
  const int step = (img.Width() - 20) / 50;
  EXPECT_EQ(At(shot, img.left + 10 + 2, img.bottom - 20), RGB(82, 108, 181));
  EXPECT_NE(At(shot, img.left + 10 + 40 * step + 3, img.bottom - 20), RGB(82, 108, 181));
  // With an effect in the engine, the view shows the card of the node it runs.
  CVFBoxProcess box;
  ASSERT_EQ(box.Load((GetStockContentFolder() / "Vortrel" / "addon_sharpen.vevev").string()), 1);
  progress->OnEffectMessage(2052, 60, 0);
  EXPECT_TRUE(frame->View().HasNodeThumbnail());
  const Bitmap card = frame->View().Render();
  SaveArtefact(card, "app_view_engine_node");
  EXPECT_EQ(At(card, img.left + 10 + 1, img.bottom - 30 - 120 - 10), RGB(32, 106, 181));  // the card's caption band
  progress->OnEffectCommand(1);  // on the UI thread it is handled at once
  EXPECT_EQ(frame->View().EngineProgress(), 0);
  EXPECT_FALSE(frame->View().HasNodeThumbnail());
  EXPECT_NE(At(frame->View().Render(), img.left + 12, img.bottom - 20), RGB(82, 108, 181));
}

TEST_F(FrameTest, HandedOverPathsAreCheckedThenOpened) {
  // A second photo of its own, so the path told apart from the one SetUp opened.
  const fs::path photo = root / "second photo.png";
  fs::copy_file(test::SmallPhoto("coffee.png"), photo);
  frame->OnWakeupPath((root / "missing.png").string());
  frame->OnWakeupPath((root).string());
  ASSERT_TRUE(Application::PumpingWait([&] { return boxes.texts.size() >= 2; }, 10000, PumpMode::All));
  EXPECT_FALSE(doc->HasInput());
  // From another thread, as the listener hands it.
  std::thread([&] { frame->OnWakeupPath(photo.string()); }).join();
  ASSERT_TRUE(Application::PumpingWait([&] { return doc->HasInput(); }, 10000, PumpMode::All));
  EXPECT_EQ(doc->InputPath(), photo);
  // A template pack goes to the installer, which refuses a file that is no archive.
  const fs::path pack = root / "styles.wpk";
  std::ofstream(pack) << "x";
  boxes.texts.clear();
  frame->OnWakeupPath(pack.string());
  ASSERT_TRUE(Application::PumpingWait([&] { return !boxes.texts.empty(); }, 10000, PumpMode::All));
  EXPECT_NE(boxes.texts[0].find("is not a WYL Archive file"), std::string::npos) << boxes.texts[0];
}

TEST_F(FrameTest, PlacementAndLayoutSurviveARestart) {
  frame->MoveWindow(Rect(30, 40, 1130, 840));
  ASSERT_TRUE(frame->RouteCommand(cmd::kShowLayers));
  Application::PumpFor(20);
  frame->Dispatch(msg::kClose, 0, 0);
  EXPECT_EQ(profile->GetProfileInt("Frame", "Status", -1), FramePlacement::kShowNormal);
  EXPECT_FALSE(profile->GetProfileString("Frame", "Layout", "").empty());
  frame.reset();
  frame = std::make_unique<CMainFrame>(*doc, *profile);
  ASSERT_TRUE(frame->Build());
  ASSERT_TRUE(guitest::ShowAndWait(*frame));
  EXPECT_EQ(frame->GetWindowRect().Width(), 1100);
  EXPECT_TRUE(frame->Panes().IsPaneVisible(4008));
  EXPECT_FALSE(frame->Panes().IsPaneVisible(4010));
}

TEST(UiText, FontCacheBySizeAndWeightClass) {
  const Font& a = GetCachedUiFont(-12, 400);
  EXPECT_EQ(&a, &GetCachedUiFont(12, 500));
  EXPECT_NE(&a, &GetCachedUiFont(12, 600));
  EXPECT_EQ(&GetCachedUiFont(12, 600), &GetCachedUiFont(12, 700));
  EXPECT_EQ(GetCachedUiFont(12, 700).weight, FW_BOLD);
  for (int s = 1; s < 40; ++s) GetCachedUiFont(s, 400);
  EXPECT_EQ(CachedUiFontCount(), 16);
  const Font& far = GetCachedUiFont(99, 400);  // beyond the table, still kept
  EXPECT_EQ(&far, &GetCachedUiFont(99, 400));
  // Centred both ways (flags 5) versus right-aligned at the top (flags 2).
  Bitmap b(200, 60);
  {
    Dc dc(b);
    dc.FillSolidRect(Rect(0, 0, 200, 60), RGB(0, 0, 0));
    Graphics g(dc);
    DrawTextGdiplus(g, Rect(0, 0, 200, 60), "MM", 14, 700, RGB(255, 255, 255), 5);
  }
  int minX = 200, maxX = 0, minY = 60, maxY = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 200; ++x)
      if ((b.GetPixel(x, y) & 0xFF) > 128) minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
  ASSERT_LT(minX, maxX);
  EXPECT_NEAR((minX + maxX) / 2.0, 100, 4);
  EXPECT_NEAR((minY + maxY) / 2.0, 30, 4);
}

TEST(ToolbarIcons, EveryKeyIsDrawnAndAnUnknownOneIsAFrame) {
  for (const char* key : {"open", "browser", "save", "favorites", "view_input", "view_output_fit", "view_output_full",
                          "view_output_1to1", "calc100", "rotate_cw", "rotate_ccw", "crop", "stop", "start", "pause",
                          "help_manual", "update"}) {
    const Bitmap b = DrawnToolbarIcon(key, 22);
    ASSERT_FALSE(b.IsEmpty()) << key;
    int inked = 0;
    for (int y = 0; y < 22; ++y)
      for (int x = 0; x < 22; ++x) inked += (b.GetPixel(x, y) >> 24) > 0;
    EXPECT_GT(inked, 20) << key;
  }
  EXPECT_TRUE(DrawnToolbarIcon("nothing", 22).IsEmpty());
  const Bitmap frame = ToolbarIcon("nothing", 22);
  EXPECT_EQ(frame.GetPixel(2, 2) & 0xFFFFFF, 0x858585u);
  EXPECT_EQ((frame.GetPixel(11, 11) >> 24), 0u);
}

TEST(DesktopArguments, FileAndQuitAfter) {
  DesktopArguments a;
  std::string error;
  {
    const char* argv[] = {"wylvora", "--quit-after", "250", "/x/p.jpg"};
    ASSERT_TRUE(ParseDesktopArguments(4, const_cast<char**>(argv), a, &error)) << error;
    EXPECT_EQ(a.quitAfterMs, 250);
    EXPECT_EQ(a.open, "/x/p.jpg");
  }
  for (std::vector<const char*> bad : {std::vector<const char*>{"wylvora", "--quit-after"},
                                       {"wylvora", "--quit-after", "-4"},
                                       {"wylvora", "--quit-after", "12x"},
                                       {"wylvora", "a.jpg", "b.jpg"},
                                       {"wylvora", "--paintx"}})
    EXPECT_FALSE(ParseDesktopArguments(int(bad.size()), const_cast<char**>(bad.data()), a, &error)) << bad.back();
}

// A second start hands its (absolute) path to the running program and ends.
TEST(SingleInstance, TheSecondStartHandsItsPathOver) {
  const fs::path root = test::ScratchDir("single_instance");
  // A socket's path is short: the runtime folder lies in the system's temporary folder.
  std::string pattern = (fs::temp_directory_path() / "wylsi-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path run = pattern;
  const fs::path sockets = run / ("wylvora-" + std::to_string(::getuid()));
  fs::create_directories(sockets);
  fs::permissions(sockets, fs::perms::owner_all);
  SetWakeupFolderForTests(sockets);
  std::mutex lock;
  std::vector<std::string> got;
  WakeupListener listener;
  std::string error;
  ASSERT_TRUE(listener.Start(
      [&](const std::string& p) {
        std::lock_guard<std::mutex> l(lock);
        got.push_back(p);
      },
      &error))
      << error;
  const fs::path photo = test::TestDataFile("photos/coffee.png");
  ProcessOptions options;
  options.output_file = root / "out.txt";
  options.working_folder = photo.parent_path();
  const std::optional<int> rc =
      RunProcess({"/usr/bin/env", "QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + run.string(),
                  "XDG_CONFIG_HOME=" + (root / "config").string(), "XDG_DATA_HOME=" + (root / "data").string(),
                  WYL_PROGRAM_FILE, "coffee.png"},
                 options, &error);
  ASSERT_TRUE(rc.has_value()) << error;
  EXPECT_EQ(*rc, 0);
  ASSERT_TRUE(Application::PumpingWait(
      [&] {
        std::lock_guard<std::mutex> l(lock);
        return !got.empty();
      },
      10000));
  EXPECT_EQ(fs::path(got.front()), photo);
  listener.Stop();
  SetWakeupFolderForTests({});
  std::error_code ec;
  fs::remove_all(run, ec);
}

}  // namespace
}  // namespace wyl

namespace wyl {
namespace {

TEST(OptionsValues, RangesOnReadAndWriteAndTheStore) {
  const fs::path root = test::ScratchDir("options_values");
  Profile::SetProfileRootForTests(root);
  PainterSettings s;
  CWYLDoc doc;
  doc.SetPainterSettings(&s);
  s.m_nCrispLevel = 250;
  s.m_fResizeRadius = 4294967.0f;  // a negative value stored and read back unsigned
  s.m_fResizeAmount = 0;
  doc.SetVideoCycleSkips(0, doc.VideoDetailCycleSkipClick(), doc.VideoUnderCycleSkipClick());
  OptionsValues v;
  v.Read(doc);
  EXPECT_EQ(v.crispLevel, 100);
  EXPECT_DOUBLE_EQ(v.resizeRadius, OptionsValues::kRadiusMax);
  EXPECT_DOUBLE_EQ(v.resizeAmount, OptionsValues::kAmountMin);
  EXPECT_EQ(v.videoDetailCycleSkip, 1);  // an interval of 0 would divide by zero
  v.resizeRadius = 2.25;
  v.videoUnderCycleSkipClick = 7;
  v.dryReveal = false;
  {
    Profile p;
    v.Write(doc, p);
  }
  Profile p;
  EXPECT_EQ(p.GetProfileInt("Settings", "ResizeRadius", 0), 2250);
  EXPECT_EQ(p.GetProfileInt("Settings", "VideoUnderCycleSkipClick", 0), 7);
  EXPECT_EQ(p.GetProfileInt("Settings", "CrispLevel", 0), 100);
  EXPECT_EQ(doc.VideoUnderCycleSkipClick(), 7);
  EXPECT_EQ(s.m_bDryReveal, 0);
  EXPECT_EQ(p.GetValueKind("Settings", "DryReveal"), Profile::Kind::kNone);  // never stored
  p.WriteProfileInt("Settings", "VideoDetailCycleSkip", -3);
  OptionsValues back;
  back.ReadVideo(p);
  EXPECT_EQ(back.videoDetailCycleSkip, 1);
  Profile::SetProfileRootForTests({});
}

TEST(OptionsDialog, ShowsTheValuesAndRefusesAFieldOutOfRange) {
  BoxCatcher boxes;
  COptionsDlg dlg;
  dlg.m_values.crispLevel = 30;
  dlg.m_values.resizeRadius = 1.5;
  std::string shown;
  int refused = 0;
  guitest::DriveNextModalDialog([&](Dialog& d) {
    shown = d.GetControl(1001)->GetWindowText() + " " + d.GetControl(1009)->GetWindowText() + " " +
            d.GetControl(1004)->GetWindowText();
    SaveArtefact(d.Render(), "app_options_dialog");
    EXPECT_TRUE(test::MatchesGolden(d.Render(), "app_options_dialog"));
    d.GetControl(1001)->SetWindowText("abc");
    guitest::ClickControl(d, IDOK);  // refused: the dialog stays
    refused = int(boxes.texts.size());
    d.GetControl(1001)->SetWindowText("44");
    d.GetControl(1005)->SetWindowText("9");
    guitest::ClickControl(d, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(shown, "30 1.5 20");
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(dlg.m_values.crispLevel, 44);
  EXPECT_EQ(dlg.m_values.videoUnderCycleSkipClick, 9);
}

}  // namespace
}  // namespace wyl

namespace wyl {
namespace {

TEST(Splash, ShownOnceClosesItselfAndShowsAgain) {
  CSplashWnd::EnableSplashScreen(false);
  CSplashWnd::ShowSplashScreen(nullptr);
  EXPECT_EQ(CSplashWnd::Current(), nullptr);
  CSplashWnd::EnableSplashScreen(true);
  CSplashWnd::ShowSplashScreen(nullptr);
  CSplashWnd* first = CSplashWnd::Current();
  ASSERT_NE(first, nullptr);
  CSplashWnd::ShowSplashScreen(nullptr);
  EXPECT_EQ(CSplashWnd::Current(), first);  // no second window
  EXPECT_EQ(first->GetClientRect().Width(), 500);
  EXPECT_EQ(first->GetClientRect().Height(), 500);
  const Bitmap shot = first->Render();
  EXPECT_EQ(shot.GetPixel(0, 250) & 0xFFFFFF, 0u);  // the black frame
  EXPECT_EQ(shot.GetPixel(499, 0) & 0xFFFFFF, 0u);
  EXPECT_TRUE(test::MatchesGolden(shot, "app_splash"));
  guitest::MouseClick(*first, Point(250, 250));
  EXPECT_NE(CSplashWnd::Current(), nullptr);  // a click does not dismiss it
  EXPECT_TRUE(Application::PumpingWait([] { return CSplashWnd::Current() == nullptr; }, 20000, PumpMode::All));
  CSplashWnd::ShowSplashScreen(nullptr);
  EXPECT_NE(CSplashWnd::Current(), nullptr);
  CSplashWnd::Current()->HideSplashScreen();
  CSplashWnd::EnableSplashScreen(false);
}

}  // namespace
}  // namespace wyl

namespace wyl {
namespace {

void Solid(CISImageEx& img, uint8_t r, uint8_t g, uint8_t b) {
  img.Create(8, 8, 24);
  for (uint32_t y = 0; y < 8; ++y)
    for (uint32_t x = 0; x < 8; ++x) {
      uint8_t* p = img.GetPixels() + y * img.GetRowBytes() + x * 3;
      p[0] = r, p[1] = g, p[2] = b;
    }
}

struct CubeHost : Window {};

TEST(RotCube, EaseDownsampleAndTheIntroThroughNinePictures) {
  EXPECT_DOUBLE_EQ(CRotCube::EaseIntro(0), 0);
  EXPECT_NEAR(CRotCube::EaseIntro(1), 1, 1e-9);
  for (double x : {0.16, 0.66}) EXPECT_NEAR(CRotCube::EaseIntro(x - 1e-9), CRotCube::EaseIntro(x + 1e-9), 1e-6) << x;
  std::vector<uint8_t> white(9 * 3, 255), out;
  int w = 0, h = 0;
  CRotCube::Downsample(white, 3, 3, out, w, h);
  ASSERT_EQ(w, 1);
  EXPECT_EQ(out[0], 254);  // nine samples of 255 give 254

  CubeHost host;
  ASSERT_TRUE(host.Create(nullptr, Rect(0, 0, 80, 80), 0, {}, ws::kPopup));
  CRotCube cube;
  ASSERT_TRUE(cube.CreateCube(&host, Rect(0, 0, 60, 60)));
  for (int i = 0; i < 9; ++i) {
    CISImageEx img;
    Solid(img, uint8_t(20 * i), 200, uint8_t(255 - 20 * i));
    cube.SetFaceImage(i, img);
  }
  EXPECT_EQ(cube.ImageCount(), 9);
  cube.Start();
  cube.KillTimer(CRotCube::kTimer);
  const auto start = std::chrono::steady_clock::now();
  const double t0 =
      std::chrono::duration<double, std::milli>(start.time_since_epoch()).count();
  for (double t = 0; t <= 8100 && cube.IntroRunning(); t += 16) cube.Tick(t0 + t);
  cube.Tick(t0 + 8200);
  EXPECT_FALSE(cube.IntroRunning());
  EXPECT_NEAR(cube.Yaw(), 8 * 3.14159265358979 / 2, 1e-6);
  // Picture 8 in front and on the top face, picture 0 on the bottom.
  EXPECT_EQ(cube.FaceTexture(cube.FrontFace()), 8);
  EXPECT_EQ(cube.FaceTexture(4), 8);
  EXPECT_EQ(cube.FaceTexture(5), 0);
  // The centre of the output shows picture 8's colour, lit (red 160, green 200, blue 95 before light).
  cube.Render();
  const auto& o = cube.Output();
  const size_t c = (size_t(cube.OutputHeight() / 2) * cube.OutputWidth() + cube.OutputWidth() / 2) * 3;
  EXPECT_GT(o[c + 1], o[c + 2]);
  EXPECT_GT(o[c], o[c + 2]);
  // A click without dragging plays the intro again.
  guitest::MouseClick(cube, Point(30, 30));
  EXPECT_TRUE(cube.IntroRunning());
}

TEST(RotCube, WithoutPicturesTheFacesTakeTheFallbackColour) {
  CubeHost host;
  ASSERT_TRUE(host.Create(nullptr, Rect(0, 0, 80, 80), 0, {}, ws::kPopup));
  CRotCube cube;
  ASSERT_TRUE(cube.CreateCube(&host, Rect(0, 0, 60, 60)));
  cube.Start();
  cube.KillTimer(CRotCube::kTimer);
  const auto& o = cube.Output();
  ASSERT_EQ(cube.OutputWidth(), 60);
  const size_t c = (size_t(30) * 60 + 30) * 3;
  EXPECT_GT(o[c + 2], o[c]);  // blue above red: RGB(14,99,156), lit
  EXPECT_GT(o[c + 1], o[c]);
  EXPECT_EQ(o[0], 36);  // the background 37, through the downsample
}

TEST(AboutDialog, ShowsTheCubeAndTheCount) {
  CAboutDlg dlg;
  dlg.m_nTemplateCount = 12;
  std::string count;
  bool cube = false;
  guitest::DriveNextModalDialog([&](Dialog& d) {
    count = d.GetControl(1051)->GetWindowText();
    cube = static_cast<CAboutDlg&>(d).Cube().IsCreated() && static_cast<CAboutDlg&>(d).Cube().IsWindowVisible();
    SaveArtefact(d.Render(), "app_about");
    EXPECT_TRUE(guitest::ClickControl(d, IDOK));
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(count, "Loaded Templates and Variations: 12");
  EXPECT_TRUE(cube);
}

}  // namespace
}  // namespace wyl

namespace wyl {
namespace {

Colorref PixelAt(const std::vector<uint8_t>& bits, int w, int h, int x, int y) {
  const uint8_t* p = bits.data() + (size_t(h - 1 - y) * w + x) * 4;
  return RGB(p[2], p[1], p[0]);
}

TEST(BitmapText, CellsDotsScalesAndTheBox) {
  const int w = 64, h = 40;
  std::vector<uint8_t> bits(size_t(w) * h * 4, 0xAB);
  CBitmapText().StampText(bits.data(), w, h, 8, 8, 1.0f, "A!", RGB(255, 0, 0));
  // "A": its first row 01110 - the first dot unlit, the second lit (2 x 2 px at pitch 3).
  EXPECT_EQ(PixelAt(bits, w, h, 8, 8), RGB(51, 0, 0));
  EXPECT_EQ(PixelAt(bits, w, h, 9, 9), RGB(51, 0, 0));
  EXPECT_EQ(PixelAt(bits, w, h, 11, 8), RGB(255, 0, 0));
  EXPECT_EQ(PixelAt(bits, w, h, 10, 8), RGB(0, 0, 0));  // the gap between dots
  // "!" in the next cell (16 px on): its top dot is the third column.
  EXPECT_EQ(PixelAt(bits, w, h, 24 + 6, 8), RGB(255, 0, 0));
  // The box: cleared to 0, alpha too; m = 4 columns to the left, 3 rows above, one below.
  const uint8_t* p = bits.data() + (size_t(h - 1 - 6) * w + 4) * 4;
  EXPECT_EQ(p[0] | p[1] | p[2] | p[3], 0);
  EXPECT_EQ(bits[(size_t(h - 1 - 4) * w + 4) * 4], 0xAB);  // above the box
  // The cell rectangles.
  EXPECT_EQ(CBitmapText::GetGlyphCell('A').left, 16);
  EXPECT_EQ(CBitmapText::GetGlyphCell('A').top, 22);
  EXPECT_EQ(CBitmapText::GetGlyphCell('a').top, 44);
  // Scale 0 draws at 0.1 and writes nothing outside the buffer.
  std::vector<uint8_t> tiny(4 * 4 * 4, 7);
  CBitmapText().StampText(tiny.data(), 4, 4, 0, 0, 0.0f, std::string(50, '\x7f'), RGB(0, 255, 0));
  EXPECT_EQ(PixelAt(tiny, 4, 4, 0, 0), RGB(0, 255, 0));
}

TEST(MatrixTextDisp, CentresScrollsAndKeepsItsText) {
  Window parent;
  ASSERT_TRUE(parent.Create(nullptr, Rect(0, 0, 300, 60), 0, {}, ws::kPopup));
  CMatrixTextDisp d;
  d.SetText("Welcome!");  // before the window: kept
  ASSERT_TRUE(d.CreateDisplay(&parent, Rect(0, 0, 200, 30)));
  EXPECT_EQ(d.Shown(), "  Welcome!  ");  // 12 cells
  EXPECT_EQ(d.GetText(), "Welcome!");
  d.SetText("Thirteen char");
  EXPECT_EQ(d.Minimum(), -2);
  std::vector<int> offsets;
  for (int i = 0; i < 30; ++i) {
    d.ScrollStep();
    if (offsets.empty() || offsets.back() != d.LastOffset()) offsets.push_back(d.LastOffset());
  }
  EXPECT_EQ(std::vector<int>(offsets.begin(), offsets.begin() + 5), (std::vector<int>{0, 1, 2, 1, 0}));
  d.KillTimer(CMatrixTextDisp::kTimer);
}

}  // namespace
}  // namespace wyl

namespace wyl {
namespace {

TEST(MeasureDialogUnits, ConvertsWithTheDialogFontAndStaysHidden) {
  CMeasureDialogUnits m;
  EXPECT_EQ(m.DluToPixelsX(133), 0);  // no window yet
  ASSERT_TRUE(m.CreateHidden(nullptr));
  EXPECT_FALSE(m.IsWindowVisible());
  EXPECT_EQ(m.DluToPixelsX(0), 0);
  EXPECT_EQ(m.DluToPixelsY(0), 0);
  // The classic dialog font: 6 x 13 base units, so 4 x 8 units are 6 x 13
  // pixels (rounded to the nearest pixel).
  EXPECT_EQ(m.DluToPixelsX(133), 200);
  EXPECT_EQ(m.DluToPixelsX(159), 239);
  EXPECT_EQ(m.DluToPixelsY(22), 36);
  m.DestroyWindow();
}

}  // namespace
}  // namespace wyl

namespace wyl {
namespace {

// "Draw Signature" of the signature pane opens the drawing dialog; what is
// drawn there (here an SVG read through its Trace) comes back to the pane.
TEST_F(FrameTest, TheSignaturePaneDrawsThroughTheDrawingDialog) {
  const fs::path svg = root / "sig.svg";
  std::ofstream(svg) << "<svg xmlns='http://www.w3.org/2000/svg' width='400' height='120'>"
                        "<path d='M20 90 C 60 10, 120 10, 160 70 S 260 110, 380 30' fill='none' stroke='black' "
                        "stroke-width='8'/></svg>";
  auto& draw = frame->ToolPanes()->Signature().m_fnDrawSignature;
  ASSERT_TRUE(draw);
  guitest::DriveNextModalDialog([&](Dialog& d) {
    auto* dlg = dynamic_cast<CDrawSignatureDlg*>(&d);
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->LoadTraceFile(svg.string()));
    d.EndDialog(IDOK);
  });
  CSignatureStrokes drawn;
  EXPECT_TRUE(draw(frame.get(), &drawn));
  EXPECT_TRUE(drawn.HasPoints());
  guitest::DriveNextModalDialog([](Dialog& d) { d.EndDialog(IDCANCEL); });
  CSignatureStrokes none;
  EXPECT_FALSE(draw(frame.get(), &none));
  EXPECT_FALSE(none.HasPoints());
}

// The painting tool panes and the quick help are the frame's own panes: their
// buttons show them over their strips, and a run started or stopped reaches them.
TEST_F(FrameTest, ThePaintingToolPanesAreMadeWhenShown) {
  const std::pair<int, int> panes[] = {{cmd::kShowOutline, 4014}, {cmd::kShowLayers, 4008},
                                       {cmd::kShowRetouch, 4016}, {cmd::kShowInpaint, 4017},
                                       {cmd::kShowFollow, 4023},  {cmd::kShowSignature, 4024}};
  for (const auto& [command, id] : panes) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(frame->RouteCommand(command));
    Application::PumpFor(20);
    EXPECT_TRUE(frame->Panes().IsPaneVisible(id));
    ASSERT_NE(frame->Panes().GetContent(id), nullptr);
    EXPECT_NE(dynamic_cast<ui::CBlackDoublePanel*>(frame->Panes().GetContent(id)), nullptr);
  }
  EXPECT_NE(dynamic_cast<ui::CBlackDoublePanel*>(frame->Panes().GetContent(4002)), nullptr);
}

}  // namespace
}  // namespace wyl

namespace wyl {
namespace {

TEST_F(FrameTest, TheRightSideLeavesTheOutlinePreviewAlone) {
  // A finished painting: the photo as output.
  ASSERT_TRUE(doc->LoadInput(test::SmallPhoto("coffee.png")));
  ASSERT_EQ(doc->Output().Copy(doc->InputImage2()), 0u);
  ASSERT_EQ(doc->Composer().UnprocessedOutput().Copy(doc->Output()), 0u);
  ASSERT_EQ(doc->Composer().FinalCanvasRGB().Copy(doc->Output()), 0u);
  ASSERT_TRUE(frame->RouteCommand(cmd::kShowOutline));
  Application::PumpFor(20);
  const int mode = doc->Panes().PaneMode();
  EXPECT_EQ(mode, 5);
  ASSERT_TRUE(frame->RouteCommand(cmd::kShowQuickHelp));
  Application::PumpFor(20);
  EXPECT_EQ(doc->Panes().PaneMode(), mode);
  ASSERT_TRUE(frame->RouteCommand(cmd::kShowFinal));
  Application::PumpFor(20);
  EXPECT_EQ(doc->Panes().PaneMode(), 0);
}

}  // namespace
}  // namespace wyl
