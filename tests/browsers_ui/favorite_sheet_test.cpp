// The favourite sheet offscreen: a preset added through the sheet is dragged
// about the board with the mouse, a rectangle is drawn with its tool, the page
// tabs switch pages, the item menu recolours, the Delete key asks first, and
// closing writes the file that the next sheet reads; the rendering is
// compared with its golden image.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "browsers/windows/favorite_sheet.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/message_box.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/support/golden.h"
#include "ui/my_color_dlg.h"
#include "tests/ui/ui_test_host.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;
using uitest::Host;
using uitest::Pump;
using uitest::PumpUntil;

struct SheetFile {
  fs::path dir = test::ScratchDir("sheet");  // a test's own, run by run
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
    wnd.m_fnTrackMenu = [](const Menu&) { return 32915; };  // "Red Bright"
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

TEST(FavoriteSheet, TheBoardScrollsWithItsBarsAndTheWheel) {
  SheetFile f;
  Host host({700, 460});
  CFavoriteSheet sheet(f.file);
  ASSERT_TRUE(sheet.ShowOver(&host));
  ASSERT_TRUE(guitest::ShowAndWait(host));
  auto& wnd = sheet.BoardWnd();
  auto& v = wnd.VerticalBar();
  auto& h = wnd.HorizontalBar();
  const Rect board = wnd.GetClientRect();
  EXPECT_EQ(v.GetScrollMax(), 2500 - (board.Height() - CFavoritesWnd::kBar));
  EXPECT_EQ(h.GetScrollMax(), 2500 - (board.Width() - CFavoritesWnd::kBar));
  // The lower arrow of the vertical bar moves 5 pixels, the right arrow of the
  // horizontal one too; the track below the thumb moves further.
  const Rect vr = v.GetClientRect();
  guitest::MouseClick(v, Point(vr.Width() / 2, vr.Height() - 4));
  Pump();
  EXPECT_EQ(wnd.ScrollOffset(), Point(0, 5));
  const Rect hr = h.GetClientRect();
  guitest::MouseClick(h, Point(hr.Width() - 4, hr.Height() / 2));
  Pump();
  EXPECT_EQ(wnd.ScrollOffset(), Point(5, 5));
  guitest::MouseClick(v, Point(vr.Width() / 2, vr.Height() - 40));
  Pump();
  const int y = wnd.ScrollOffset().y;
  EXPECT_GT(y, 5);
  EXPECT_EQ(v.GetScrollPos(), y);
  // The wheel scrolls back up, and the offset never passes the board's edge.
  guitest::Wheel(host, OnBoard(200, 200), 120);
  Pump();
  EXPECT_EQ(wnd.ScrollOffset(), Point(5, std::max(0, y - 60)));
  EXPECT_EQ(v.GetScrollPos(), std::max(0, y - 60));
  wnd.ScrollTo(99999, 99999);
  EXPECT_EQ(wnd.ScrollOffset(), Point(h.GetScrollMax(), v.GetScrollMax()));
}

TEST(FavoriteSheet, ASheetThatCannotBeSavedSaysSo) {
  SheetFile f;
  // The file's folder cannot be made: a plain file stands where it would be.
  std::ofstream(f.dir / "blocked") << "x";
  const std::string file = (f.dir / "blocked" / "WYLfavorites.fav").string();
  std::vector<std::string> told;
  const MessageBoxHook old = SetMessageBoxHook([&](Window*, const std::string& text, const std::string&, unsigned) {
    told.push_back(text);
    return IDOK;
  });
  Host host({600, 400});
  {
    CFavoriteSheet sheet(file);
    ASSERT_TRUE(sheet.ShowOver(&host));
    sheet.AddFavorite("/presets/Blue_sky_night.003", "");
  }
  SetMessageBoxHook(old);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].rfind("Favorite Sheet\nThe favorite sheet could not be saved to " + file, 0), 0u) << told[0];
}

TEST(FavoriteSheet, TheTextToolAsksForTheTextInTheEnterTextDialog) {
  SheetFile f;
  Host host({640, 400});
  CFavoriteSheet sheet(f.file);
  ASSERT_TRUE(sheet.ShowOver(&host));
  ASSERT_TRUE(guitest::ShowAndWait(host));
  auto& board = sheet.BoardWnd().Board();
  // The large-text tool, then a click on the board opens the dialog with "Large Text".
  guitest::MouseClick(host, Point(26, 6 + 41 + 6 + 20));
  Pump();
  ASSERT_EQ(board.GetTool(), FavoriteBoard::kLargeText);
  std::string shown;
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    EXPECT_EQ(dlg.GetWindowText(), "Enter Text");
    Window* edit = dlg.GetControl(1001);
    ASSERT_NE(edit, nullptr);
    shown = edit->GetWindowText();
    Pump(30);
    EXPECT_TRUE(test::WindowMatchesGolden(dlg, "browsers_favorite_text", {40, 0.03}));
    edit->SetFocus();
    guitest::KeyClick(*edit, vk::kEnd);
    guitest::KeyClick(*edit, vk::kBack);
    guitest::KeyClick(*edit, vk::kBack);
    guitest::KeyClick(*edit, vk::kBack);
    guitest::KeyClick(*edit, vk::kBack);
    guitest::TypeText(*edit, "Dusk");
    guitest::ClickControl(dlg, IDOK);
  });
  guitest::MouseClick(host, OnBoard(200, 150));
  Pump();
  EXPECT_EQ(shown, "Large Text");
  ASSERT_EQ(board.Page().size(), 1u);
  EXPECT_EQ(board.Page()[0]->m_sTextOrPath, "Large Dusk");
  EXPECT_EQ(board.GetTool(), FavoriteBoard::kArrow);
  // Cancelled, a new text item goes again.
  guitest::MouseClick(host, Point(26, 6 + 41 + 6 + 41 + 20));
  Pump();
  guitest::DriveNextModalDialog([](Dialog& dlg) { guitest::ClickControl(dlg, IDCANCEL); });
  guitest::MouseClick(host, OnBoard(200, 250));
  Pump();
  EXPECT_EQ(board.Page().size(), 1u);
}

// The item menu of a rectangle and a text on the board, chosen with the right button.
struct MenuBoard {
  SheetFile f;
  Host host{{640, 400}};
  CFavoriteSheet sheet{f.file};
  FavoriteItem* rect = nullptr;
  FavoriteItem* text = nullptr;
  MenuBoard() {
    EXPECT_TRUE(sheet.ShowOver(&host));
    EXPECT_TRUE(guitest::ShowAndWait(host));
    auto& board = sheet.BoardWnd().Board();
    board.SetTool(FavoriteBoard::kFilledRect);
    board.Press(Point(100, 100), false);
    board.Drag(Point(200, 160));
    board.Release(Point(200, 160));
    board.editText = [](std::string& t) { t = "Note"; return true; };
    board.SetTool(FavoriteBoard::kLargeText);
    board.Press(Point(300, 110), false);
    board.Release(Point(300, 110));
    rect = board.Page()[0].get();
    text = board.Page()[1].get();
    sheet.BoardWnd().Invalidate();
    Pump(20);  // the text is measured when painted
  }
  void RightClick(const FavoriteItem& it) {
    guitest::MouseClick(host, OnBoard(it.x + 3, it.y + 3), MouseButton::Right);
    Pump();
  }
};

TEST(FavoriteSheetMenu, TheItemMenuHoldsItsEntriesAndTheRealPopupDeletes) {
  const Menu m = CFavoritesWnd::ItemMenu();
  std::vector<std::string> top;
  for (auto& it : m.Items()) top.push_back(it.text);
  EXPECT_EQ(top, (std::vector<std::string>{"Delete Item", "", "Change Color", "Text Size"}));
  std::vector<std::string> colours;
  for (auto& it : m.Items()[2].children) colours.push_back(it.IsSeparator() ? "-" : it.text);
  EXPECT_EQ(colours, (std::vector<std::string>{"Light", "Semi Light", "Semi Dark", "Dark", "-", "Red Dim", "Green Dim",
                                               "Yellow Dim", "-", "Red Bright", "Gren Bright", "Yellow Bright", "-",
                                               "Custom Color...", "Set Outline..."}));
  MenuBoard b;
  auto& board = b.sheet.BoardWnd().Board();
  // Dismissing the popup changes nothing but clears the red frame.
  guitest::ChooseFromNextPopup(0);
  b.RightClick(*b.rect);
  EXPECT_EQ(board.Page().size(), 2u);
  EXPECT_FALSE(board.m_bMenuHighlight);
  EXPECT_EQ(board.m_pSelected, nullptr);
  guitest::ChooseFromNextPopup(CFavoritesWnd::kDeleteItem);
  b.RightClick(*b.rect);
  ASSERT_EQ(board.Page().size(), 1u);
  EXPECT_EQ(board.Page()[0].get(), b.text);
  // Deleting writes the file at once.
  FavoriteSheetFile back(b.f.file);
  ASSERT_TRUE(back.Load());
  EXPECT_EQ(back.m_Pages[0].size(), 1u);
}

TEST(FavoriteSheetMenu, ColoursOutlinesAndTextSizes) {
  struct Case {
    int command;
    Colorref colour, outline;
  } cases[] = {
      {32909, RGB(179, 202, 227), RGB(179, 202, 227)}, {32914, RGB(75, 129, 190), RGB(75, 129, 190)},
      {32912, RGB(35, 89, 150), RGB(35, 89, 150)},     {32908, RGB(14, 37, 62), RGB(14, 37, 62)},
      {32910, RGB(75, 89, 150), RGB(75, 89, 150)},     {32911, RGB(35, 129, 150), RGB(35, 129, 150)},
      {32913, RGB(122, 168, 146), RGB(122, 168, 146)}, {32915, RGB(179, 37, 62), RGB(179, 37, 62)},
      {32916, RGB(14, 202, 62), RGB(14, 202, 62)},     {32917, RGB(179, 202, 62), RGB(179, 202, 62)},
  };
  MenuBoard b;
  auto& wnd = b.sheet.BoardWnd();
  for (const Case& c : cases) {
    int shown = 0;
    wnd.m_fnTrackMenu = [&](const Menu& m) {
      shown += 1;
      Menu copy = m;
      EXPECT_NE(copy.Find(c.command), nullptr);
      return c.command;
    };
    b.RightClick(*b.rect);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(b.rect->m_crColor, c.colour) << c.command;
    EXPECT_EQ(b.rect->m_crOutline, c.outline) << c.command;
  }
  // "Set Outline..." asks for a colour starting at the item's and changes the outline only.
  Colorref asked = 0;
  wnd.m_fnPickColor = [&](Colorref* c) { asked = *c, *c = RGB(200, 10, 10); return true; };
  wnd.m_fnTrackMenu = [](const Menu&) { return int(CFavoritesWnd::kSetOutline); };
  b.RightClick(*b.rect);
  EXPECT_EQ(asked, RGB(179, 202, 62));
  EXPECT_EQ(b.rect->m_crColor, RGB(179, 202, 62));
  EXPECT_EQ(b.rect->m_crOutline, RGB(200, 10, 10));
  // A cancelled dialog changes nothing.
  wnd.m_fnPickColor = [](Colorref* c) { *c = RGB(1, 2, 3); return false; };
  wnd.m_fnTrackMenu = [](const Menu&) { return int(CFavoritesWnd::kCustomColor); };
  b.RightClick(*b.rect);
  EXPECT_EQ(b.rect->m_crColor, RGB(179, 202, 62));
  // Text sizes: up one step, then down past the floor, which the drawing holds at -10.
  wnd.m_fnTrackMenu = [](const Menu&) { return int(CFavoritesWnd::kIncrease); };
  b.RightClick(*b.text);
  EXPECT_EQ(b.text->m_nSizeStep, 1);
  wnd.m_fnTrackMenu = [](const Menu&) { return int(CFavoritesWnd::kDecrease); };
  for (int i = 0; i < 14; ++i) {
    b.RightClick(*b.text);
    wnd.Invalidate();
    Pump(5);
  }
  EXPECT_EQ(b.text->m_nSizeStep, -10);
}

TEST(FavoriteSheetMenu, CustomColorRunsTheProgramsColourDialog) {
  MenuBoard b;
  auto& wnd = b.sheet.BoardWnd();
  wnd.m_fnTrackMenu = [](const Menu&) { return int(CFavoritesWnd::kCustomColor); };
  Colorref chosen = 0;
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    EXPECT_EQ(dlg.GetWindowText(), "Color");
    // A drag in the wheel's square picks a colour, OK takes it.
    auto& d = static_cast<ui::CMyColorDlg&>(dlg);
    const Rect w = d.Wheel().GetRectInParent();
    const Point centre(w.Width() / 2, w.Height() / 2 - 10);
    guitest::MousePress(d.Wheel(), centre);
    guitest::MouseMove(d.Wheel(), Point(centre.x + 18, centre.y - 22), MK_LBUTTON);
    guitest::MouseRelease(d.Wheel(), Point(centre.x + 18, centre.y - 22));
    Pump(5);
    chosen = d.GetColor();
    guitest::ClickControl(dlg, IDOK);
  });
  const Colorref before = b.rect->m_crColor;
  b.RightClick(*b.rect);
  EXPECT_NE(chosen, before);
  EXPECT_EQ(b.rect->m_crColor, chosen);
  EXPECT_EQ(b.rect->m_crOutline, chosen);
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
  // The third carries a settings snapshot and shows its mark.
  for (int i = 0; i < 3; ++i)
    board.AddPreset("/presets/Sketch_" + std::to_string(i + 1) + ".hdzef", i == 2 ? f.dir.string() + "/snapshot.wst" : "",
                    Point(400 + i * 75, 110));
  board.m_nArrowCountdown = -1;
  sheet.BoardWnd().Invalidate();
  Pump(30);
  EXPECT_TRUE(test::MatchesGolden(host.Render(), "browsers_favorite_sheet"));
}

}  // namespace
}  // namespace wyl
