// The favourite sheet offscreen: a preset added through the sheet is dragged
// about the board with the mouse, a rectangle is drawn with its tool, the page
// tabs switch pages, the item menu recolours, the Delete key asks first, and
// closing writes the file that the next sheet reads; the rendering is
// compared with its golden image.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "browsers/windows/favorite_sheet.h"
#include "platform/gui/bitmap.h"
#include "tests/support/golden.h"
#include "tests/ui/ui_test_host.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;
using uitest::Host;
using uitest::Pump;
using uitest::PumpUntil;

struct SheetFile {
  fs::path dir = fs::temp_directory_path() /
                 ("wyl-sheet-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::string file = (dir / "WYLfavorites.fav").string();
  // An empty sheet of the user's own, so the program's copy is not read instead.
  SheetFile() {
    fs::create_directories(dir);
    EXPECT_TRUE(FavoriteSheetFile(file).Save());
  }
  ~SheetFile() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

// Board client point -> host point (the board starts at the tool column's right, under the tabs).
Point OnBoard(int x, int y) { return Point(CFavoriteSheet::kToolWidth + x, 20 + y); }

TEST(FavoriteSheet, ArrangesWithTheMouseSavesAndReloads) {
  SheetFile f;
  Host host({800, 500});
  {
    CFavoriteSheet sheet(f.file);
    ASSERT_TRUE(sheet.ShowOver(&host));
    ASSERT_TRUE(guitest::ShowAndWait(host));
    auto& wnd = sheet.BoardWnd();
    sheet.AddFavorite("/presets/Blue_sky_night.003", "");
    FavoriteItem* preset = wnd.Board().Page().back().get();
    const Point at(preset->x + 20, preset->y + 20);  // board = client at scroll 0
    guitest::MousePress(host, OnBoard(at.x, at.y));
    guitest::MouseMove(host, OnBoard(at.x - 200, at.y - 100), MK_LBUTTON);
    guitest::MouseRelease(host, OnBoard(at.x - 200, at.y - 100));
    Pump();
    EXPECT_EQ(preset->x, at.x - 20 - 200);
    EXPECT_EQ(preset->y, at.y - 20 - 100);
    // A filled rectangle with its tool button.
    guitest::MouseClick(host, Point(26, 6 + 41 + 6 + 41 + 41 + 6 + 20));
    Pump();
    ASSERT_EQ(wnd.Board().GetTool(), FavoriteBoard::kFilledRect);
    guitest::MousePress(host, OnBoard(400, 200));
    guitest::MouseMove(host, OnBoard(520, 280), MK_LBUTTON);
    guitest::MouseRelease(host, OnBoard(520, 280));
    Pump();
    ASSERT_EQ(wnd.Board().Page().size(), 2u);
    const FavoriteItem& rect = *wnd.Board().Page()[1];
    EXPECT_EQ((std::vector<int>{rect.x, rect.y, rect.width, rect.height}), (std::vector<int>{400, 200, 120, 80}));
    // The item menu recolours it.
    wnd.chooseMenuCommand = [] { return 32915; };  // "Red Bright"
    guitest::MouseClick(host, OnBoard(450, 240), MouseButton::Right);
    Pump();
    EXPECT_EQ(rect.m_crColor, RGB(179, 37, 62));
    // Delete asks; Esc keeps the item.
    guitest::MouseClick(host, OnBoard(450, 240));
    guitest::KeyClick(wnd, vk::kDelete);
    Pump();
    EXPECT_TRUE(wnd.Board().m_bDeletePrompt);
    guitest::KeyClick(wnd, vk::kEscape);
    Pump();
    EXPECT_FALSE(wnd.Board().m_bDeletePrompt);
    EXPECT_EQ(wnd.Board().Page().size(), 2u);
    // The "Sheet 2" tab shows an empty page.
    sheet.SendCommand(CFavoriteSheet::kFirstPage + 2);
    EXPECT_EQ(wnd.Board().CurrentPage(), 2);
    EXPECT_TRUE(wnd.Board().Page().empty());
    sheet.SendCommand(CFavoriteSheet::kFirstPage);
  }
  // Closed: the file holds the arrangement.
  CFavoriteSheet again(f.file);
  ASSERT_TRUE(again.ShowOver(&host));
  auto& page = again.BoardWnd().Board().File().m_Pages[0];
  ASSERT_EQ(page.size(), 2u);
  EXPECT_EQ(page[1]->m_crColor, RGB(179, 37, 62));
  EXPECT_EQ(page[0]->m_sTextOrPath, "/presets/Blue_sky_night.003");
}

TEST(FavoriteSheetLook, SheetMatchesItsGoldenImage) {
  SheetFile f;
  Host host({720, 420});
  CFavoriteSheet sheet(f.file);
  ASSERT_TRUE(sheet.ShowOver(&host));
  ASSERT_TRUE(guitest::ShowAndWait(host));
  auto& board = sheet.BoardWnd().Board();
  board.editText = [](std::string& t) { t = "Evening light"; return true; };
  board.SetTool(FavoriteBoard::kFilledRect);
  board.Press(Point(40, 60), false);
  board.Drag(Point(330, 250));
  board.Release(Point(330, 250));
  board.SetTool(FavoriteBoard::kOutlinedRect);
  board.Press(Point(370, 60), false);
  board.Drag(Point(620, 250));
  board.Release(Point(620, 250));
  board.SetTool(FavoriteBoard::kLargeText);
  board.Press(Point(60, 90), false);
  board.Release(Point(60, 90));
  board.editText = [](std::string& t) { t = "Warm tones for portraits"; return true; };
  board.SetTool(FavoriteBoard::kSmallText);
  board.Press(Point(60, 130), false);
  board.Release(Point(60, 130));
  for (int i = 0; i < 3; ++i) board.AddPreset("/presets/Sketch_" + std::to_string(i + 1) + ".hdzef", "", Point(400 + i * 75, 110));
  board.m_nArrowCountdown = -1;
  sheet.BoardWnd().Invalidate();
  Pump(30);
  EXPECT_TRUE(test::MatchesGolden(host.Render(), "browsers_favorite_sheet"));
}

}  // namespace
}  // namespace wyl
