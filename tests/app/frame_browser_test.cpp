// The frame's "Image Browser" command: the browser lies over the canvas view,
// a double-click on a photo loads it as the input and closes the browser,
// and the command closes an open browser again; the favourite sheet opens
// and closes from its own tab.
#include <gtest/gtest.h>

#include "app/main_frame_wnd.h"
#include "document/wyl_doc.h"
#include "platform/core/profile.h"
#include "platform/gui/application.h"
#include "platform/gui/message_box.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/document/run_fixture.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

TEST(FrameBrowser, AChosenPhotoBecomesTheInput) {
  const fs::path root = test::ScratchDir("frame_browser");
  Profile::SetProfileRootForTests(root / "config");
  auto previous = SetMessageBoxHook([](Window*, const std::string&, const std::string&, unsigned) { return IDOK; });
  const fs::path photos = root / "photos";
  fs::create_directories(photos);
  fs::copy_file(test::SmallPhoto("coffee.png"), photos / "a coffee.png", fs::copy_options::overwrite_existing);
  fs::copy_file(test::SmallPhoto("coffee.png"), photos / "b coffee.png", fs::copy_options::overwrite_existing);
  Profile::App().WriteProfileString("browser", "init", photos.string());
  {
    Profile profile;
    PainterSettings settings;
    CWYLDoc doc;
    doc.SetPainterSettings(&settings);
    CMainFrame frame(doc, profile);
    ASSERT_TRUE(frame.Build());
    frame.ShowNormal();
    frame.MoveWindow(Rect(0, 0, 1200, 760));
    ASSERT_TRUE(guitest::ShowAndWait(frame));
    ASSERT_TRUE(frame.SendCommand(cmd::kImageBrowser));
    ASSERT_TRUE(frame.IsImageBrowserOpen());
    CBrowserDlg& dlg = *frame.ImageBrowser();
    Application::PumpFor(50);
    auto& grid = dlg.Grid();
    ASSERT_EQ(grid.Items().size(), 3u);  // the up-entry and the two photos
    const int cw = grid.CellWidth(), ch = grid.CellHeight();
    const Point second = grid.ClientToScreen(Point(2 * cw + cw / 2, ch / 2));
    guitest::MouseDoubleClick(frame.View(), frame.View().ScreenToClient(second));
    ASSERT_TRUE(Application::PumpingWait([&] { return doc.HasInput() && !frame.IsImageBrowserOpen(); }, 10000,
                                         PumpMode::All));
    EXPECT_EQ(doc.InputPath(), photos / "b coffee.png");
    // Open again, and the command closes it.
    ASSERT_TRUE(frame.SendCommand(cmd::kImageBrowser));
    EXPECT_TRUE(frame.IsImageBrowserOpen());
    ASSERT_TRUE(frame.SendCommand(cmd::kImageBrowser));
    EXPECT_FALSE(frame.IsImageBrowserOpen());
    // The info pane's button opens and closes it too, and says which it does.
    Window* button = frame.InfoBrowserButton();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->IsWindowEnabled());
    EXPECT_EQ(button->GetWindowText(), "Show Image Browser");
    const Point middle = button->GetClientRect().CenterPoint();
    guitest::MouseClick(*button, middle);
    ASSERT_TRUE(Application::PumpingWait([&] { return frame.IsImageBrowserOpen(); }, 5000, PumpMode::All));
    EXPECT_EQ(button->GetWindowText(), "Hide Image Browser");
    guitest::MouseClick(*button, middle);
    ASSERT_TRUE(Application::PumpingWait([&] { return !frame.IsImageBrowserOpen(); }, 5000, PumpMode::All));
    EXPECT_EQ(button->GetWindowText(), "Show Image Browser");
    // The favourite sheet takes the view's place; its "Close" tab closes it.
    ASSERT_TRUE(frame.SendCommand(cmd::kFavorites));
    ASSERT_TRUE(frame.IsFavoriteSheetOpen());
    frame.FavoriteSheet()->SendCommand(CFavoriteSheet::kClose);
    ASSERT_TRUE(Application::PumpingWait([&] { return !frame.IsFavoriteSheetOpen(); }, 5000, PumpMode::All));
  }
  SetMessageBoxHook(previous);
  Profile::SetProfileRootForTests({});
}

}  // namespace
}  // namespace wyl
