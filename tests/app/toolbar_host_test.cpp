// The program's own tool bar: where its buttons and separators go at two
// pixel densities and on narrow bars, the tooltip texts of a command's
// string entry, icon file names, greyed icons, and the main tool bar driven
// with the mouse over a window that answers its command states.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "app/toolbar_host_layout.h"
#include "app/toolbar_host_wnd.h"
#include "platform/core/command_ui.h"
#include "platform/gui/application.h"
#include "platform/core/known_folders.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/dc.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/support/golden.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

Size SquareIcon(const CToolbarItem&, int h) { return Size(h, h); }

ToolbarMetrics ProgramMetrics(int dpi) {
  ToolbarMetrics m;
  m.barHeight = 40, m.iconPadding = 4, m.itemSpacing = 1, m.edgePadding = 6, m.dpi = dpi;
  return m;
}

TEST(ToolbarLayout, ButtonsAndSeparatorsAlongTheBar) {
  const std::vector<CToolbarItem> items = BuildMainToolbarItems();
  ASSERT_EQ(items.size(), 25u);
  const std::vector<Rect> r = LayoutToolbar(items, Size(700, 40), ProgramMetrics(96), SquareIcon);
  EXPECT_EQ(r[0], Rect(6, 5, 38, 35));  // 24 px icon + 2 x 4 padding, 30 px thick at y 5
  EXPECT_EQ(r[1], Rect(39, 5, 71, 35));
  EXPECT_EQ(r[2], Rect(72, 5, 78, 35));  // a separator adds no spacing
  EXPECT_EQ(r[3], Rect(78, 5, 110, 35));
  EXPECT_EQ(r[24], Rect(582, 5, 614, 35));
  EXPECT_EQ(ToolbarDrawIconHeight(30, 96), 22);
  EXPECT_EQ(ToolbarLayoutIconHeight(30, 96), 24);

  // Narrow bars hide the last buttons; separators stay placed.
  struct Narrow {
    int width;
    std::set<size_t> hidden;
  };
  const Narrow narrow[] = {{620, {}}, {619, {24}}, {587, {24}}, {586, {23, 24}}};
  for (const Narrow& n : narrow) {
    const std::vector<Rect> nr = LayoutToolbar(items, Size(n.width, 40), ProgramMetrics(96), SquareIcon);
    for (size_t i = 0; i < items.size(); ++i) {
      const bool hidden = items[i].kind == 0 && nr[i].IsRectEmpty();
      EXPECT_EQ(hidden, n.hidden.count(i) == 1) << n.width << " item " << i;
    }
    EXPECT_EQ(nr[22], Rect(543, 5, 549, 35)) << n.width;  // the separator before them stays
  }

  // 144 DPI, 60 across: 45 thick, buttons at least 42 long, separators 9.
  EXPECT_EQ(ToolbarItemThickness(60, 144), 45);
  const std::vector<Rect> big =
      LayoutToolbar(items, Size(2000, 60), ProgramMetrics(144), [](const CToolbarItem&, int) { return Size(); });
  EXPECT_EQ(big[0].Width(), 42);
  EXPECT_EQ(big[0].Height(), 45);
  EXPECT_EQ(big[2].Width(), 9);

  // A vertical bar stacks the same items downwards.
  ToolbarMetrics v = ProgramMetrics(96);
  v.orientation = 1;
  const std::vector<Rect> col = LayoutToolbar(items, Size(40, 400), v, SquareIcon);
  EXPECT_EQ(col[0], Rect(5, 6, 35, 38));
  EXPECT_TRUE(col[24].IsRectEmpty());
}

TEST(ToolbarLayout, ToolTipTextsIconNamesAndGreyedIcons) {
  struct Tip {
    const char* entry;
    const char* title;
    const char* text;
  };
  const Tip tips[] = {{"Open an existing document\nOpen", "Open", "Open an existing document"},
                      {"Just one line", "Just one line", ""},
                      {" Save it \r\nSave\r", "Save", "Save it"},
                      {"Pause\npause", "pause", ""}};
  for (const Tip& t : tips) {
    std::string title, text;
    ToolbarToolTipTexts(t.entry, title, text);
    EXPECT_EQ(title, t.title) << t.entry;
    EXPECT_EQ(text, t.text) << t.entry;
  }
  EXPECT_EQ(MakeIconFileName("open"), "open.png");
  EXPECT_EQ(MakeIconFileName("  open "), "open.png");
  EXPECT_EQ(MakeIconFileName("pause.bmp"), "pause.bmp");
  const uint8_t white[4] = {255, 255, 255, 255};
  uint8_t grey[4] = {};
  MakeGreyedPixels(white, 1, RGB(133, 133, 133), grey);
  EXPECT_EQ(grey[0], 224);
  EXPECT_EQ(grey[1], 224);
  EXPECT_EQ(grey[2], 224);
  EXPECT_EQ(grey[3], 115);
}

// A window that answers the bar's questions and records its commands.
class Target : public Window {
 public:
  std::vector<int> commands;
  std::set<int> disabled, checkedIds;
  bool OnUpdateCommand(CommandUi& ui) override {
    ui.Enable(disabled.count(ui.id()) == 0);
    ui.SetCheck(checkedIds.count(ui.id()) ? 1 : 0);
    return true;
  }

 protected:
  bool OnCommand(int id, int, Window*) override {
    commands.push_back(id);
    return true;
  }
};

TEST(ToolbarHost, TheMainBarClicksHoversAndGreysItsButtons) {
  Target top;
  ASSERT_TRUE(top.Create(nullptr, Rect(0, 0, 700, 60), 0, "toolbar", ws::kPopup));
  top.disabled = {32839, 32860};  // Stop and Pause while nothing paints
  top.checkedIds = {32831};       // the input is shown
  CWylToolbarBar bar;
  ASSERT_TRUE(bar.Create(&top, 4025));
  EXPECT_EQ(bar.CalcHeight(), bar.Host().GetBarThickness());
  bar.MoveWindow(Rect(0, 0, 700, bar.CalcHeight()));
  ASSERT_TRUE(guitest::ShowAndWait(top));
  Application::PumpFor(30);
  CToolbarHostWnd& host = bar.Host();
  ASSERT_EQ(host.ItemCount(), 25u);
  EXPECT_EQ(host.ItemTitle(0), "Open");
  EXPECT_EQ(host.ItemText(0), "Open an existing document");
  EXPECT_TRUE(host.IsItemChecked(7));
  EXPECT_FALSE(host.IsItemEnabled(19));

  // A click on Open sends its command; the disabled Stop sends nothing.
  const auto centre = [&](size_t i) {
    const Rect r = host.ItemRect(i);
    return Point(r.left + r.Width() / 2, r.top + r.Height() / 2);
  };
  guitest::MouseClick(host, centre(0));
  EXPECT_EQ(top.commands, std::vector<int>{57601});
  guitest::MouseClick(host, centre(19));
  EXPECT_EQ(top.commands.size(), 1u);
  // Pressed on Save and released over Favorites: nothing.
  guitest::MousePress(host, centre(3));
  EXPECT_EQ(host.PressedIndex(), 3);
  guitest::MouseMove(host, centre(5), MK_LBUTTON);
  guitest::MouseRelease(host, centre(5));
  EXPECT_EQ(top.commands.size(), 1u);
  EXPECT_EQ(host.PressedIndex(), -1);
  // The states follow the target's answers after a refresh.
  top.disabled.clear();
  host.UpdateCommandStates();
  EXPECT_TRUE(host.IsItemEnabled(19));
  guitest::MouseClick(host, centre(19));
  EXPECT_EQ(top.commands.back(), 32839);
  top.disabled = {32839, 32860};
  host.UpdateCommandStates();

  // Hovering the browser button: its look, for the golden.
  guitest::MouseMove(host, centre(1));
  EXPECT_EQ(host.HoverIndex(), 1);
  Application::PumpFor(30);
  EXPECT_TRUE(test::WindowMatchesGolden(bar, "app_toolbar_host"));
  std::string tip, title;
  EXPECT_TRUE(host.GetToolTipAt(centre(20), &tip, &title));
  EXPECT_EQ(title, "Start/Continue");
  EXPECT_EQ(tip, "Start or Continue Paint");
}

}  // namespace

// The icons are found where the program finds its other installed content:
// the "resources" folder of the stock content (share/wylvora), which the
// build tree holds too. A PNG there wins over the drawn icon; a key without
// a file falls back to the drawing.
TEST(ToolbarHost, TheIconsAreTheInstalledPngFiles) {
  EXPECT_EQ(CToolbarHostWnd::GetIconFolder(), GetStockContentFolder() / "resources");
  for (const CToolbarItem& it : BuildMainToolbarItems()) {
    if (it.kind != 0) continue;
    EXPECT_TRUE(std::filesystem::is_regular_file(CToolbarHostWnd::GetIconFolder() / MakeIconFileName(it.button.iconKey)))
        << it.button.iconKey;
  }

  const std::filesystem::path share = test::ScratchDir("toolbar_icons");
  std::filesystem::create_directories(share / "resources");
  Bitmap red(24, 24);
  {
    Dc dc(red);
    dc.FillSolidRect(Rect(0, 0, 24, 24), RGB(250, 0, 0));
  }
  ASSERT_TRUE(red.SavePng(share / "resources" / "open.png"));
  SetKnownFolderForTests(KnownFolder::kStockContent, share);
  Target top;
  ASSERT_TRUE(top.Create(nullptr, Rect(0, 0, 700, 60), 0, "toolbar", ws::kPopup));
  CWylToolbarBar bar;
  ASSERT_TRUE(bar.Create(&top, 4025));
  bar.MoveWindow(Rect(0, 0, 700, bar.CalcHeight()));
  ASSERT_TRUE(guitest::ShowAndWait(top));
  Application::PumpFor(30);
  const Bitmap shot = bar.Render();
  SetKnownFolderForTests(KnownFolder::kStockContent, {});
  const auto at = [&](size_t i) {
    const Rect r = bar.Host().ItemRect(i);
    const uint32_t p = shot.GetPixel(r.left + r.Width() / 2, r.top + r.Height() / 2);
    return RGB((p >> 16) & 255, (p >> 8) & 255, p & 255);
  };
  EXPECT_EQ(at(0), RGB(250, 0, 0));          // open.png of the folder
  EXPECT_NE(at(3), RGB(250, 0, 0));          // "save": no file there, the drawn icon
  EXPECT_NE(at(3), RGB(45, 45, 48));
}

}  // namespace wyl
