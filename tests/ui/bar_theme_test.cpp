// The dark bar theme: the faces of bar buttons by state, the tool-bar body
// and its edge, the status bar, the grippers, the recoloured tool-bar
// pictures, and a whole frame with a menu, a tool bar and status panes.
#include <gtest/gtest.h>

#include <functional>

#include "platform/gui/bitmap.h"
#include "platform/gui/dc.h"
#include "platform/gui/main_frame.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/support/golden.h"
#include "tests/ui/ui_test_host.h"
#include "ui/xtp_office2003_black_theme.h"

using namespace wyl;
using namespace wyl::ui;

namespace {

Bitmap Canvas(int w, int h, Colorref c = RGB(1, 2, 3)) {
  Bitmap b(w, h);
  Dc dc(b);
  dc.FillSolidRect(Rect(0, 0, w, h), c);
  return b;
}

TEST(BarTheme, ButtonFacesFollowTheStateTable) {
  struct Case {
    bool enabled, checked;
    int selected, pressed;
    bool face;
    Colorref fill, frame;
  };
  const Colorref none = 0;
  const Case cases[] = {
      {false, false, 2, 0, true, RGB(62, 62, 71), RGB(70, 70, 80)},
      {false, true, 1, 1, false, none, none},
      {true, true, 0, 0, true, RGB(14, 99, 156), RGB(14, 99, 156)},
      {true, true, 1, 0, true, RGB(17, 119, 187), RGB(14, 99, 156)},
      {true, false, 0, 2, true, RGB(17, 119, 187), RGB(14, 99, 156)},
      {true, false, 0, 0, false, none, none},
      {true, true, 0, 1, true, RGB(62, 62, 71), RGB(70, 70, 80)},
      {true, false, 1, 0, true, RGB(62, 62, 71), RGB(70, 70, 80)},
      {true, false, 1, 1, true, RGB(17, 119, 187), RGB(14, 99, 156)},
  };
  CXTPOffice2003BlackTheme theme;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "enabled " << c.enabled << " checked " << c.checked << " selected "
                                    << c.selected << " pressed " << c.pressed);
    Bitmap b = Canvas(24, 24);
    {
      Dc dc(b);
      BarControlState st;
      st.enabled = c.enabled, st.checked = c.checked, st.selected = c.selected, st.pressed = c.pressed;
      theme.DrawButtonFace(dc, Rect(2, 2, 22, 22), st, BarType::ToolBar, BarPosition::Top);
    }
    if (!c.face) {
      EXPECT_EQ(b.GetColor(12, 12), RGB(1, 2, 3));
      continue;
    }
    EXPECT_EQ(b.GetColor(12, 12), c.fill);
    EXPECT_EQ(b.GetColor(12, 2), c.frame);
    // Rounded: the corners take the dock colour.
    EXPECT_EQ(b.GetColor(2, 2), RGB(30, 30, 30));
    EXPECT_EQ(b.GetColor(21, 21), RGB(30, 30, 30));
  }
  // A popped menu-bar item: flat grey with the menu border, corners square.
  Bitmap b = Canvas(24, 24);
  {
    Dc dc(b);
    BarControlState st;
    st.popped = true;
    theme.DrawButtonFace(dc, Rect(2, 2, 22, 22), st, BarType::MenuBar, BarPosition::Top);
  }
  EXPECT_EQ(b.GetColor(12, 12), RGB(60, 60, 60));
  EXPECT_EQ(b.GetColor(2, 2), RGB(60, 60, 60));
}

TEST(BarTheme, DockedToolBarBodyEdgeAndGripper) {
  CXTPOffice2003BlackTheme theme;
  BarInfo bar;
  bar.type = BarType::ToolBar;
  bar.position = BarPosition::Top;
  bar.rect = Rect(0, 0, 120, 26);
  bar.dock_area = Rect(-10, 0, 300, 26);
  bar.controls_end = 24;
  Bitmap b = Canvas(120, 26);
  {
    Dc dc(b);
    theme.FillCommandBar(dc, bar);
    EXPECT_EQ(theme.DrawGripper(&dc, bar, true), Size(0, 0));
  }
  EXPECT_EQ(b.GetColor(1, 10), RGB(30, 30, 30));   // the three left columns show the dock
  EXPECT_EQ(b.GetColor(3, 1), RGB(30, 30, 30));    // a cut corner
  EXPECT_EQ(b.GetColor(60, 10), RGB(37, 37, 38));  // the body
  EXPECT_EQ(b.GetColor(60, 24), RGB(30, 30, 30));  // the edge line along the bottom
  EXPECT_EQ(b.GetColor(5, 5), RGB(37, 37, 38));    // gripper dots in kit colour 38
  EXPECT_EQ(theme.DrawGripper(nullptr, bar, false), Size(6, 0));
  bar.position = BarPosition::Left;
  EXPECT_EQ(theme.DrawGripper(nullptr, bar, false), Size(0, 9));
  EXPECT_EQ(theme.GetBarBorders(bar), Rect(2, 2, 2, 2));
  bar.position = BarPosition::Bottom;
  EXPECT_EQ(theme.GetBarBorders(bar), Rect(4, 2, 2, 2));
  // The expand button takes the last 12 pixels.
  Rect rc;
  bar.position = BarPosition::Top;
  theme.DrawExpandButton(nullptr, bar, &rc, BarControlState{}, false);
  EXPECT_EQ(rc, Rect(108, 0, 120, 26));
}

TEST(BarTheme, StatusBarBackgroundPaneAndGripper) {
  CXTPOffice2003BlackTheme theme;
  StatusBarPaintManager* s = theme.GetStatusBarPaintManager();
  ASSERT_NE(s, nullptr);
  EXPECT_NE(dynamic_cast<CXTPStatusBarBlackTheme*>(s), nullptr);
  Bitmap b = Canvas(200, 22);
  {
    Dc dc(b);
    s->DrawBackground(dc, Rect(0, 0, 200, 22));
    theme.DrawStatusPane(dc, Rect(100, 3, 160, 20), 0, "");
    theme.DrawStatusPane(dc, Rect(4, 3, 60, 20), 0, "");
    s->DrawSizeGripper(dc, Rect(180, 2, 200, 22));
  }
  EXPECT_EQ(b.GetColor(50, 0), RGB(60, 60, 60));    // top line
  EXPECT_EQ(b.GetColor(50, 10), RGB(45, 45, 48));   // background
  EXPECT_EQ(b.GetColor(100, 10), RGB(60, 60, 60));  // pane frame (left edge beyond 10)
  EXPECT_EQ(b.GetColor(130, 2), RGB(60, 60, 60));   // moved up by one pixel
  EXPECT_EQ(b.GetColor(4, 10), RGB(45, 45, 48));    // a pane at the left edge has no frame
  EXPECT_EQ(b.GetColor(186, 10), RGB(45, 45, 48));
  int dots = 0;
  for (int y = 14; y < 22; ++y)
    for (int x = 192; x < 200; ++x) dots += b.GetColor(x, y) == RGB(60, 60, 60);
  EXPECT_GE(dots, 10);
}

TEST(BarTheme, PopupSeparatorAndColumn) {
  CXTPOffice2003BlackTheme theme;
  BarInfo bar;
  bar.type = BarType::Popup;
  bar.position = BarPosition::Popup;
  bar.rect = Rect(0, 0, 160, 60);
  bar.popup_column = 22;
  Bitmap b = Canvas(160, 60);
  {
    Dc dc(b);
    theme.FillCommandBar(dc, bar);
    theme.DrawSeparator(dc, bar, Rect(0, 32, 160, 50));
  }
  EXPECT_EQ(b.GetColor(0, 30), RGB(60, 60, 60));   // border, kit colour 43
  EXPECT_EQ(b.GetColor(10, 10), RGB(30, 30, 30));  // icon column in the dock colour
  EXPECT_EQ(b.GetColor(100, 10), RGB(37, 37, 38)); // the menu face
  EXPECT_EQ(b.GetColor(100, 30), RGB(60, 60, 60)); // separator at control top - 2
  EXPECT_EQ(b.GetColor(100, 31), RGB(37, 37, 38));
  EXPECT_EQ(b.GetColor(30, 30), RGB(37, 37, 38));  // starts at the column + 14
}

TEST(BarTheme, PopupExpandItemAndGripper) {
  CXTPOffice2003BlackTheme theme;
  const Rect item(0, 0, 120, 18);
  EXPECT_EQ(theme.DrawPopupExpandItem(nullptr, item, BarControlState{}, false), Size(0, 18));
  EXPECT_EQ(theme.DrawPopupExpandGripper(nullptr, Rect(0, 0, 120, 9), false, false), Size(0, 9));
  // Resting and hot expand items above each other, then the two grippers.
  Bitmap strip = Canvas(120, 58, RGB(37, 37, 38));
  {
    Dc dc(strip);
    dc.SelectPen(Pen(PenStyle::Solid, 1, RGB(212, 212, 212)));
    theme.DrawPopupExpandItem(&dc, item, BarControlState{}, true);
    BarControlState hot;
    hot.selected = 1;
    theme.DrawPopupExpandItem(&dc, Rect(0, 20, 120, 38), hot, true);
  }
  const int cx = 60;
  EXPECT_EQ(strip.GetColor(cx, 7), RGB(212, 212, 212));   // the first chevron's tip, in the pen
  EXPECT_EQ(strip.GetColor(cx, 11), RGB(212, 212, 212));  // the second one, four rows lower
  EXPECT_EQ(strip.GetColor(cx - 7, 1), RGB(37, 37, 38));  // the glyph's corner is transparent
  EXPECT_EQ(strip.GetColor(4, 24), RGB(62, 62, 71));      // the hot face
  EXPECT_EQ(strip.GetColor(0, 20), RGB(30, 30, 30));      // its rounded corner
  EXPECT_EQ(strip.GetColor(cx, 27), RGB(212, 212, 212));
  Bitmap grip(120, 9);
  for (bool selected : {false, true}) {
    {
      Dc dc(grip);
      dc.FillSolidRect(Rect(0, 0, 120, 9), RGB(1, 2, 3));
      theme.DrawPopupExpandGripper(&dc, Rect(0, 0, 118, 7), selected, true);
    }
    EXPECT_EQ(grip.GetColor(40, 4), selected ? RGB(14, 99, 156) : RGB(37, 37, 38));
    Dc dc(strip);
    dc.DrawBitmap(grip, Point(0, selected ? 49 : 40));
  }
  EXPECT_TRUE(test::MatchesGolden(strip, "bar_theme_popup_expand"));
}

TEST(BarTheme, ExpandButtonFaceAndGlyphAndFloatingCaption) {
  CXTPOffice2003BlackTheme theme;
  BarInfo bar;
  bar.type = BarType::ToolBar;
  bar.position = BarPosition::Top;
  bar.rect = Rect(0, 0, 60, 26);
  bar.has_hidden = true;
  Rect rc;
  theme.DrawExpandButton(nullptr, bar, &rc, BarControlState{}, false);
  ASSERT_EQ(rc, Rect(48, 0, 60, 26));
  auto draw = [&](const BarControlState& st) {
    Bitmap b = Canvas(60, 26);
    Dc dc(b);
    theme.DrawExpandButton(&dc, bar, &rc, st, true);
    return b;
  };
  Bitmap rest = draw(BarControlState{});
  EXPECT_EQ(rest.GetColor(50, 20), RGB(45, 45, 48));  // the expand colours
  EXPECT_EQ(rest.GetColor(48, 20), RGB(1, 2, 3));     // the column where it joins the bar is left out
  EXPECT_EQ(rest.GetColor(59, 0), RGB(1, 2, 3));      // and its right corners
  const int cx = 48 + 6;
  EXPECT_EQ(rest.GetColor(cx, 26 - 10), RGB(212, 212, 212));  // the short line of the glyph
  EXPECT_EQ(rest.GetColor(cx, 26 - 5), RGB(212, 212, 212));   // the tip of its triangle
  EXPECT_EQ(rest.GetColor(51, 5), RGB(212, 212, 212));        // hidden controls: the arrows at the top
  BarControlState hot;
  hot.selected = 1;
  EXPECT_EQ(draw(hot).GetColor(50, 20), RGB(14, 99, 156));
  BarControlState pressed;
  pressed.pressed = 1;
  EXPECT_EQ(draw(pressed).GetColor(50, 20), RGB(14, 99, 156));
  // A floating bar's caption: its size, and the title on the caption colour.
  bar.position = BarPosition::Floating;
  bar.rect = Rect(0, 0, 120, 60);
  bar.title = "Main";
  Bitmap f = Canvas(120, 60);
  Size cap;
  {
    Dc dc(f);
    cap = theme.DrawGripper(&dc, bar, true);
  }
  EXPECT_EQ(cap.cx, 114);
  EXPECT_GE(cap.cy, 15);
  EXPECT_EQ(f.GetColor(110, 6), RGB(45, 45, 48));
}

TEST(BarTheme, RecolouringSwapsClassicColoursButNotTheMask) {
  Bitmap b(4, 2);
  b.SetPixel(0, 0, 0xFF008000u);  // green
  b.SetPixel(1, 0, 0xFFC0C0C0u);  // silver
  b.SetPixel(2, 0, 0xFFFF00FFu);  // the mask colour
  b.SetPixel(3, 0, 0xFF123456u);  // not a classic colour
  b.SetPixel(0, 1, 0xFFFFFF00u);  // yellow
  RecolourClassicColours(b, RGB(255, 0, 255));
  EXPECT_EQ(b.GetColor(0, 0), RGB(0, 151, 94));
  EXPECT_EQ(b.GetColor(1, 0), RGB(205, 198, 187));
  EXPECT_EQ(b.GetColor(2, 0), RGB(255, 0, 255));
  EXPECT_EQ(b.GetColor(3, 0), RGB(0x12, 0x34, 0x56));
  EXPECT_EQ(b.GetColor(0, 1), RGB(33, 218, 255));
  // A silver mask keeps silver.
  Bitmap m(1, 1);
  m.SetPixel(0, 0, 0xFFC0C0C0u);
  RecolourClassicColours(m, RGB(192, 192, 192));
  EXPECT_EQ(m.GetColor(0, 0), RGB(192, 192, 192));
  EXPECT_TRUE(LoadRecolouredBitmap(987654).IsEmpty());
}

TEST(BarTheme, GlyphIsRebuiltWithATransparentMask) {
  CXTPOffice2003BlackTheme theme;
  const Bitmap& g = theme.GetGlyph();
  ASSERT_EQ(g.GetSize(), Size(16, 16));
  EXPECT_EQ(g.GetPixel(0, 0) >> 24, 0u);
  EXPECT_EQ(g.GetPixel(8, 8) >> 24, 255u);
}

constexpr int kOpen = 32771, kSave = 32772, kStart = 32773, kStop = 32774, kGuide = 32775;

class ThemedFrame : public MainFrame {
 public:
  Window view;
  std::function<void(ThemedFrame&)> before_theme;  // runs just before the theme goes in
  bool Build() {
    if (!CreateFrame("Dark bars", Rect(0, 0, 480, 200))) return false;
    SetMenu({MenuItem::Popup("&File", {{kOpen, "&Open...\tCtrl+O"}, {kSave, "&Save"}, MenuItem::Separator(),
                                       {kStart, "S&tart"}, {kStop, "Sto&p"}}),
             MenuItem::Popup("&View", {{kGuide, "&Guide"}})});
    AddToolBar(1, "Main", {{kOpen, "Open"}, {kSave, "Save"}, ToolItem::Separator(), {kStart, "Start"},
                           {kStop, "Stop"}, {kGuide, "Guide", 0, true}});
    // Tool pictures in the classic 16 colours, recoloured as the frame loads them.
    const Colorref classic[] = {RGB(0, 128, 0), RGB(0, 0, 255), RGB(255, 0, 0), RGB(128, 128, 0), RGB(255, 255, 0)};
    const int ids[] = {kOpen, kSave, kStart, kStop, kGuide};
    for (int i = 0; i < 5; ++i) {
      Bitmap b(16, 16);
      {
        Dc dc(b);
        dc.SelectPen(Pen(PenStyle::Solid, 1, classic[i]));
        dc.SelectBrush(Brush(classic[i]));
        dc.Ellipse(Rect(2, 2, 14, 14));
      }
      RecolourClassicColours(b, RGB(255, 0, 255));
      SetToolItemBitmap(ids[i], b);
    }
    SetStatusPanes({{0, 0, true, "Ready"}, {59137, 90, false, "1200 x 800"}, {59138, 60, false, "100%"}});
    if (!view.Create(this, Rect(0, 0, 100, 100), 59648)) return false;
    view.SetBackgroundColor(RGB(20, 20, 20));
    SetView(&view);
    if (before_theme) before_theme(*this);
    InstallDarkBarTheme(*this);
    return true;
  }

 protected:
  bool OnUpdateCommand(CommandUi& ui) override {
    if (ui.id() == kGuide) ui.SetCheck(1);
    if (ui.id() == kStop) ui.Enable(false);
    return ui.id() == kGuide || ui.id() == kStop;
  }
  bool OnCommand(int, int, Window*) override { return true; }
};

TEST(BarTheme, FrameBarsAreDrawnByTheTheme) {
  ThemedFrame f;
  ASSERT_TRUE(f.Build());
  ASSERT_NE(dynamic_cast<CXTPOffice2003BlackTheme*>(f.GetBarPaintManager()), nullptr);
  ASSERT_TRUE(guitest::ShowAndWait(f));
  f.UpdateCommandUi();
  uitest::Pump(50);
  Bitmap img = f.Render();
  const Rect rc = f.GetClientRect();
  EXPECT_EQ(img.GetColor(rc.right - 5, 4), RGB(30, 30, 30));            // menu bar: the dock colours
  EXPECT_EQ(img.GetColor(rc.right - 5, rc.bottom - 8), RGB(45, 45, 48)); // status bar
  EXPECT_TRUE(test::MatchesGolden(img, "bar_theme_frame"));

  Bitmap menu = guitest::RenderMenu(f, 0, 1);
  ASSERT_FALSE(menu.IsEmpty());
  EXPECT_EQ(menu.GetColor(0, menu.Height() / 2), RGB(60, 60, 60));        // popup border
  EXPECT_EQ(menu.GetColor(menu.Width() - 10, menu.Height() - 4), RGB(37, 37, 38));
  EXPECT_TRUE(test::MatchesGolden(menu, "bar_theme_menu"));
  f.SetBarPaintManager(nullptr);
  EXPECT_EQ(f.GetBarPaintManager(), nullptr);
}

// The caption strip of a docked pane in the frame's render: the rows just
// above the pane's host window, over its width.
Rect CaptionOf(const MainFrame& f, int pane) {
  const Rect host = f.ScreenToClient(const_cast<MainFrame&>(f).Panes().GetHost(pane)->GetWindowRect());
  return Rect(host.left, host.top - 14, host.right, host.top - 2);
}

struct CaptionLook {
  int dark = 0;   // pixels of the floating caption colour
  int light = 0;  // pixels of light text
};
CaptionLook LookOf(const Bitmap& img, const Rect& rc) {
  CaptionLook l;
  for (int y = rc.top; y < rc.bottom; ++y)
    for (int x = rc.left; x < rc.right; ++x) {
      const Colorref c = img.GetColor(x, y);
      if (c == RGB(45, 45, 48)) ++l.dark;
      if (GetRValue(c) > 150 && GetGValue(c) > 150 && GetBValue(c) > 150) ++l.light;
    }
  return l;
}

TEST(BarTheme, DockPaneCaptionsAreDrawnDarkWithLightText) {
  ThemedFrame f;
  // One pane made before the theme goes in, one after: both take it.
  f.before_theme = [](ThemedFrame& t) {
    EXPECT_TRUE(t.Panes().CreatePane(4000, "Presets", DockSide::Left, Size(150, 150)));
  };
  ASSERT_TRUE(f.Build());
  ASSERT_TRUE(f.Panes().CreatePane(4002, "Info", DockSide::Right, Size(150, 150)));
  f.Panes().ShowPane(4000);
  f.Panes().ShowPane(4002);
  ASSERT_TRUE(guitest::ShowAndWait(f));
  uitest::Pump(50);
  Bitmap img = f.Render();
  for (int pane : {4000, 4002}) {
    const Rect cap = CaptionOf(f, pane);
    ASSERT_GT(cap.Width(), 40) << pane;
    const CaptionLook l = LookOf(img, cap);
    // Mostly the dark caption, with the title's light strokes on it.
    EXPECT_GT(l.dark, cap.Width() * cap.Height() / 2) << pane;
    EXPECT_GT(l.light, 5) << pane;
  }
  // Given back to the toolkit's look, the caption is no longer the theme's.
  f.SetBarPaintManager(nullptr);
  uitest::Pump(50);
  Bitmap plain = f.Render();
  const Rect cap = CaptionOf(f, 4000);
  EXPECT_LT(LookOf(plain, cap).dark, cap.Width() * cap.Height() / 2);
}

}  // namespace
