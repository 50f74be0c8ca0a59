// The knob panel window: drops from the catalogue, the mouse on each kind of
// element, keys, the wheel, the Properties dialogs and the panel's look.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "painting/knob_panel_look.h"
#include "painting/param_catalogue.h"
#include "painting/windows/knob_panel_draw.h"
#include "painting/windows/remote_props_dlg.h"
#include "painting/windows/remote_wnd.h"
#include "platform/gui/application.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/dc.h"
#include "platform/gui/dialog.h"
#include "platform/gui/gui_defs.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/support/golden.h"

using namespace wyl;

namespace {

void Pump(int ms = 30) { Application::PumpFor(ms); }

// A host with the window over its client area, the catalogue and an empty panel.
struct PanelFixture : ::testing::Test {
  Window host;
  CKnobPanel catalogue, panel;
  CRemoteWnd wnd{12};
  bool idle = true;
  int applied = -100;
  void SetUp() override {
    BuildParamCatalogue(catalogue);
    host.Create(nullptr, Rect(30, 30, 30 + 760, 30 + 560), 0, "host", ws::kPopup);
    wnd.m_pPanel = &panel;
    wnd.m_pCatalogue = &catalogue;
    wnd.m_fnIsIdle = [this] { return idle; };
    wnd.m_fnApplyChanged = [this](int id) { applied = id; };
    ASSERT_TRUE(wnd.Create(host.GetClientRect(), &host));
    ASSERT_TRUE(guitest::ShowAndWait(host));
  }
  // Drops a key at a client point and paints once, as the timer would.
  CKnobItem* Drop(const std::string& key, Point at) {
    const int before = panel.NextId();
    wnd.DropKey(key, at);
    Paint();
    return panel.NextId() > before ? panel.FindById(panel.NextId() - 1) : nullptr;
  }
  Bitmap Paint() {
    Pump();
    return wnd.Render();
  }
  // The client point of a panel point.
  Point At(int x, int y) const { return Point(x + wnd.OffsetX(), y + wnd.OffsetY()); }
};

TEST(RemoteWndSizes, FollowTheMenuFontWithLowerBounds) {
  CRemoteWnd a(12), b(6);
  EXPECT_EQ(a.m_nFontHeight, 12);
  EXPECT_EQ(a.m_nUnit, 22);
  EXPECT_EQ(b.m_nFontHeight, 10);
  EXPECT_EQ(b.m_nUnit, 18);
  // A landscape preview of 1200 x 800 is drawn 300 x 200, centred below the band.
  const Rect box = CRemoteWnd::PreviewBox(Rect(0, 0, 311, 333), 22, 1200, 800);
  EXPECT_EQ(box.Width(), 300);
  EXPECT_EQ(box.Height(), 200);
  EXPECT_EQ(box.left, 5);
  EXPECT_EQ(box.top, 22 + (311 - 200) / 2);
  EXPECT_EQ(CRemoteWnd::PreviewBox(Rect(0, 0, 311, 333), 22, 800, 1200).Width(), 200);
}

TEST_F(PanelFixture, EmptyPanelShowsTheHintUntilAnElementExists) {
  EXPECT_TRUE(test::WindowMatchesGolden(wnd, "knob_panel_empty"));
  ASSERT_TRUE(Drop("m_nSureal", {40, 40}));
  Bitmap b = Paint();
  // The hint's grey text is gone from the middle of the window.
  int grey = 0;
  for (int x = 100; x < 660; ++x)
    if (b.GetColor(x, 270) == RGB(133, 133, 133)) ++grey;
  EXPECT_EQ(grey, 0);
}

TEST_F(PanelFixture, DropsOfParametersModulatorsBypassesAndGroups) {
  CKnobItem* slider = Drop("m_nSureal", {40, 40});
  ASSERT_TRUE(slider);
  EXPECT_EQ(slider->m_nX, 40);
  EXPECT_EQ(slider->m_nY, 40);
  // The same parameter again adds nothing and marks the existing one.
  EXPECT_EQ(Drop("m_nSureal", {300, 300}), nullptr);
  EXPECT_EQ(panel.m_nDropTargetId, slider->m_nId);
  EXPECT_EQ(panel.GetCount(), 1);

  struct Refused {
    const char* key;
    Point at;
    const char* message;
  };
  CKnobItem* text = Drop("TEXT", {40, 300});
  ASSERT_TRUE(text);
  const Refused refused[] = {
      {"MOD", {600, 500}, "You need to drop the object over the parameter you want to modulate."},
      {"RND", {45, 305}, "This parameter cannot be used for modulation"},
      {"BYPASS", {700, 500}, "You need to drop the object over the parameter you want to modulate."},
  };
  for (const Refused& r : refused) {
    const int count = panel.GetCount();
    wnd.DropKey(r.key, r.at);
    EXPECT_EQ(panel.m_sMessage, r.message) << r.key;
    EXPECT_EQ(panel.GetCount(), count) << r.key;
    Paint();  // shows the box once and clears the message
    EXPECT_TRUE(panel.m_sMessage.empty());
  }

  // A randomizer on the slider lands two units right of it, linked to it.
  CKnobItem* rnd = Drop("RND", {50, 70});
  ASSERT_TRUE(rnd);
  EXPECT_EQ(rnd->m_nX, slider->m_nX + slider->m_nWidth + 2 * wnd.m_nUnit);
  EXPECT_EQ(rnd->m_nY, slider->m_nY);
  EXPECT_EQ(rnd->m_sLink, "m_nSureal");
  // A bypass on the randomizer renames it "RND<id><random>" and links to it.
  CKnobItem* bypass = Drop("BYPASS", {rnd->m_nX + 10, rnd->m_nY + 10});
  ASSERT_TRUE(bypass);
  EXPECT_EQ(rnd->m_sKey.rfind("RND" + std::to_string(bypass->m_nId), 0), 0u) << rnd->m_sKey;
  EXPECT_EQ(bypass->m_sLink, rnd->m_sKey);
  // A bypass on a bypass is refused.
  wnd.DropKey("BYPASS", {bypass->m_nX + 5, bypass->m_nY + 5});
  EXPECT_EQ(panel.m_sMessage, "This parameter cannot be bypassed");
  Paint();

  // A group of five parameters ("Canvas" has more; count what it holds).
  const int div = catalogue.IndexOfKey("DIV" + std::to_string(catalogue.GetItem(0)->m_nId));
  ASSERT_EQ(div, 0);
  int members = 0;
  for (int i = 1; i < catalogue.GetCount() && catalogue.GetItem(i)->Type() != KnobType::Divider; ++i) ++members;
  const int before = panel.GetCount();
  wnd.DropKey(catalogue.GetItem(0)->m_sKey, {20, 400});
  EXPECT_EQ(panel.GetCount(), before + members);
  const CKnobItem* first = panel.GetItem(before);
  const CKnobItem* second = panel.GetItem(before + 1);
  EXPECT_EQ(first->m_nX, 20);
  EXPECT_EQ(second->m_nX, 20 + first->GetDefaultWidth(wnd.m_nUnit) + wnd.m_nUnit / 4);
  EXPECT_EQ(second->m_nY, first->m_nY);
  if (members > 2) {
    EXPECT_EQ(panel.GetItem(before + 2)->m_nY, 400 + second->GetDefaultHeight(wnd.m_nUnit) + wnd.m_nUnit / 4);
  }
  // A drop above and left of the origin lands at the origin.
  CKnobItem* corner = Drop("m_bBorder", {-40, -30});
  ASSERT_TRUE(corner);
  EXPECT_EQ(corner->m_nX, 0);
  EXPECT_EQ(corner->m_nY, 0);
  // A key the catalogue does not hold changes nothing.
  const int count = panel.GetCount();
  wnd.DropKey("no such key", {10, 10});
  EXPECT_EQ(panel.GetCount(), count);
}

TEST_F(PanelFixture, MouseMovesElementsAndChangesValues) {
  CKnobItem* slider = Drop("nSmudgeOverlay", {40, 40});  // a slider, 0..255
  ASSERT_TRUE(slider);
  const int u = wnd.m_nUnit;
  // A press on the bar sets the value at once, a drag follows, release hands it on.
  const Rect a = slider->m_rcActive;
  guitest::MousePress(wnd, {a.left + a.Width() / 2, a.top + 3});
  Pump();
  EXPECT_NEAR(slider->GetPosition(), 0.5, 0.01);
  guitest::MouseMove(wnd, {a.left + a.Width() / 4, a.top + 3}, MK_LBUTTON);
  Pump();
  EXPECT_NEAR(slider->GetPosition(), 0.25, 0.01);
  guitest::MouseRelease(wnd, {a.left + a.Width() / 4, a.top + 3});
  Pump();
  EXPECT_EQ(applied, slider->m_nId);
  EXPECT_EQ(panel.m_bChanged, 0);
  EXPECT_EQ(panel.m_nSelectedId, -1);
  // A press in the label band selects and drags the element; x stops at 0.
  guitest::MousePress(wnd, {60, 45});
  guitest::MouseMove(wnd, {100, 95}, MK_LBUTTON);
  guitest::MouseRelease(wnd, {100, 95});
  Pump();
  EXPECT_EQ(panel.m_nSelectedId, slider->m_nId);
  EXPECT_EQ(slider->m_nX, 80);
  EXPECT_EQ(slider->m_nY, 90);
  guitest::MousePress(wnd, {85, 95});
  guitest::MouseMove(wnd, {-200, 95}, MK_LBUTTON);
  guitest::MouseRelease(wnd, {-200, 95});
  Pump();
  EXPECT_EQ(slider->m_nX, 0);
  // While a painting runs a press on the bar moves the element instead.
  idle = false;
  Paint();
  const double pos = slider->GetPosition();
  const Point bar(slider->m_nX + 30, slider->m_nY + u + 6);
  guitest::MousePress(wnd, bar);
  guitest::MouseMove(wnd, {bar.x + 40, bar.y}, MK_LBUTTON);
  guitest::MouseRelease(wnd, {bar.x + 40, bar.y});
  Pump();
  EXPECT_EQ(slider->GetPosition(), pos);
  EXPECT_EQ(slider->m_nX, 40);
  // Delete while a painting runs removes nothing; idle, it removes the selection.
  panel.m_nSelectedId = slider->m_nId;
  guitest::KeyPress(wnd, vk::kDelete);
  Pump();
  EXPECT_EQ(panel.GetCount(), 1);
  idle = true;
  guitest::KeyPress(wnd, vk::kDelete);
  Pump();
  EXPECT_EQ(panel.GetCount(), 0);
}

TEST_F(PanelFixture, KnobSwitchLevelAndModulatorBounds) {
  CKnobItem* knob = Drop("m_nDynamic", {40, 40});       // a knob, 0..255
  CKnobItem* sw = Drop("m_bCoverPaint", {300, 40});     // a switch
  CKnobItem* level = Drop("m_nArtsy", {40, 200});       // a level, 0..8
  ASSERT_TRUE(knob && sw && level);
  ASSERT_EQ(knob->Type(), KnobType::Knob);
  ASSERT_EQ(sw->Type(), KnobType::Switch);
  ASSERT_EQ(level->Type(), KnobType::Level);
  const int u = wnd.m_nUnit;
  // Straight left of the knob's centre: 90 degrees, 70/320 of the range.
  const Point centre(knob->m_nX + knob->m_nWidth / 2, knob->m_nY + u + knob->m_nWidth / 2);
  knob->m_fValue = 100;
  guitest::MouseClick(wnd, {centre.x - 20, centre.y});
  Pump();
  EXPECT_NEAR(knob->GetPosition(), 70.0 / 320.0, 0.005);
  // From 0.9, a point near the bottom left keeps the value.
  knob->SetPosition(0.9);
  guitest::MouseClick(wnd, {centre.x - 3, centre.y + 20});
  Pump();
  EXPECT_NEAR(knob->GetPosition(), 0.9, 0.005);
  // A switch toggles once per press, not again while dragged.
  const double s0 = sw->GetPosition();
  const Point pill(sw->m_rcActive.left + 5, sw->m_rcActive.top + 5);
  guitest::MousePress(wnd, pill);
  guitest::MouseMove(wnd, {pill.x + 20, pill.y}, MK_LBUTTON);
  guitest::MouseMove(wnd, {pill.x + 2, pill.y}, MK_LBUTTON);
  guitest::MouseRelease(wnd, pill);
  Pump();
  EXPECT_EQ(sw->GetPosition(), 1 - s0);
  // Level 0..8: the third cell gives 2; the left edge gives the minimum.
  const Rect la = level->m_rcActive;
  const int cell = la.Width() / 9;
  guitest::MouseClick(wnd, {la.left + 2 * cell + cell / 2, la.top + 3});
  Pump();
  EXPECT_EQ(level->m_fValue, 2.0f);
  guitest::MouseClick(wnd, {la.left, la.top + 3});
  Pump();
  EXPECT_EQ(level->m_fValue, 0.0f);
  // A modulator's lower row at a quarter of its width sets To 25 and drives the
  // target to a quarter of its range.
  CKnobItem* mod = Drop("MOD", {knob->m_nX + 5, knob->m_nY + 5});
  ASSERT_TRUE(mod);
  Paint();
  const Rect ma = mod->m_rcActive;
  guitest::MouseClick(wnd, {ma.left + ma.Width() / 4, mod->m_nY + 2 * u + 4 + 8});
  Pump();
  EXPECT_NEAR(mod->m_fMax, 25.0, 0.6);
  EXPECT_NEAR(knob->GetPosition(), 0.25, 0.01);
}

TEST_F(PanelFixture, ColourPressOpensTheChooserOnReleaseOnlyWhenEnabled) {
  CKnobItem* colour = Drop("cBGColor", {40, 40});
  ASSERT_TRUE(colour);
  ASSERT_EQ(colour->Type(), KnobType::Color);
  int asked = 0;
  wnd.m_fnChooseColor = [&](Colorref& c) {
    ++asked;
    c = RGB(1, 2, 3);
    return true;
  };
  colour->m_fValue = 0;
  Paint();
  const Point p(colour->m_rcActive.left + 5, colour->m_rcActive.top + 4);
  guitest::MouseClick(wnd, p);
  Pump();
  EXPECT_EQ(asked, 0);
  colour->m_fValue = 1;
  guitest::MouseClick(wnd, p);
  Pump();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(colour->m_crFore, RGB(1, 2, 3));
  // During a run the release opens nothing.
  idle = false;
  guitest::MouseClick(wnd, p);
  Pump();
  EXPECT_EQ(asked, 1);
}

TEST_F(PanelFixture, DoubleClickOpensThePropertiesDialogs) {
  CKnobItem* slider = Drop("m_nSureal", {40, 40});
  ASSERT_TRUE(slider);
  // OK without unlocking keeps the range; the label changes.
  guitest::DriveNextModalDialog([](Dialog& d) {
    EXPECT_FALSE(d.GetControl(CRemotePSlDlg::kMin)->IsWindowEnabled());
    EXPECT_TRUE(test::WindowMatchesGolden(d, "knob_range_props_dlg"));
    d.GetControl(CRemotePSlDlg::kLabel)->SetWindowText("Edge");
    guitest::ClickControl(d, IDOK);
  });
  guitest::MouseDoubleClick(wnd, {60, 45});
  Pump();
  EXPECT_EQ(slider->m_sShortLabel, "Edge");
  EXPECT_EQ(slider->m_fMax, 255.0f);
  // Unlocked, the range is written.
  guitest::DriveNextModalDialog([](Dialog& d) {
    guitest::ClickControl(d, CRemotePSlDlg::kUnlock);
    EXPECT_TRUE(d.GetControl(CRemotePSlDlg::kMax)->IsWindowEnabled());
    d.GetControl(CRemotePSlDlg::kMax)->SetWindowText("100");
    guitest::ClickControl(d, IDOK);
  });
  guitest::MouseDoubleClick(wnd, {60, 45});
  Pump();
  EXPECT_EQ(slider->m_fMax, 100.0f);
  // Cancel changes nothing.
  guitest::DriveNextModalDialog([](Dialog& d) {
    d.GetControl(CRemotePSlDlg::kLabel)->SetWindowText("Other");
    guitest::ClickControl(d, IDCANCEL);
  });
  guitest::MouseDoubleClick(wnd, {60, 45});
  Pump();
  EXPECT_EQ(slider->m_sShortLabel, "Edge");
  // A text element: a multiplier below 1 becomes 1.
  CKnobItem* text = Drop("TEXT", {40, 200});
  ASSERT_TRUE(text);
  guitest::DriveNextModalDialog([](Dialog& d) {
    d.GetControl(CRemotePTxtDlg::kTextEdit)->SetWindowText("Night\r\nsky");
    d.GetControl(CRemotePTxtDlg::kMultiplier)->SetWindowText("0.5");
    EXPECT_TRUE(test::WindowMatchesGolden(d, "knob_text_props_dlg"));
    guitest::ClickControl(d, IDOK);
  });
  guitest::MouseDoubleClick(wnd, {text->m_nX + 5, text->m_nY + 5});
  Pump();
  EXPECT_EQ(text->m_fValue, 1.0f);
  EXPECT_NE(text->m_sShortLabel.find("sky"), std::string::npos);
}

TEST_F(PanelFixture, WheelScrollsAndDropsLandUnderTheCursor) {
  // Content taller than the window, so that the panel scrolls.
  ASSERT_TRUE(Drop("m_nSureal", {40, 40}));
  ASSERT_TRUE(Drop("MONITORPOROUT", {40, 500}));
  Paint();
  guitest::Wheel(wnd, {300, 300}, -120);
  Pump();
  EXPECT_LT(wnd.OffsetY(), 0);
  EXPECT_EQ(wnd.OffsetY() % wnd.m_nUnit, 0);
  CKnobItem* sw = Drop("m_bBorder", {400, 200});
  ASSERT_TRUE(sw);
  EXPECT_EQ(sw->m_nY, 200 - wnd.OffsetY());
}

// One element of each kind, live, with a link, the selection and the drop arrow.
TEST_F(PanelFixture, GoldenPanelOfEveryKind) {
  struct Place {
    const char* key;
    int x, y;
  };
  const Place places[] = {
      {"nSmudgeOverlay", 20, 20},  {"m_nNumStrokes", 260, 20}, {"m_bCoverPaint", 500, 20},
      {"m_bBorder", 610, 20},      {"m_nDynamic", 20, 90},     {"m_nArtsy", 130, 90},
      {"nArtsyType", 130, 160},    {"m_sRealVEVEV", 20, 230},  {"cBGColor", 260, 230},
      {"LABEL", 380, 236},         {"GLOBMOD", 20, 300},       {"TEXT", 260, 300},
      {"MONITORPREP", 520, 300},
  };
  for (const Place& p : places) ASSERT_TRUE(Drop(p.key, {p.x, p.y})) << p.key;
  panel.FindByKey("nSmudgeOverlay")->SetPosition(0.6);
  panel.FindByKey("m_nNumStrokes")->SetPosition(0.5);
  panel.FindByKey("m_nDynamic")->SetPosition(0.35);
  panel.FindByKey("m_bBorder")->SetPosition(1);
  panel.FindByKey("m_nArtsy")->m_fValue = 5;
  panel.FindByKey("nArtsyType")->m_fValue = 1;
  panel.FindByKey("cBGColor")->m_fValue = 1;
  panel.FindByKey("GLOBMOD")->m_fValue = 30;
  panel.FindByKey("m_sRealVEVEV")->m_sChoice = "Ripple.vev";
  panel.FindByKey("LABEL")->m_sShortLabel = "Brush";
  panel.FindByKey("TEXT")->m_sShortLabel = "Sea at dusk\nsoft strokes";
  ASSERT_TRUE(Drop("MOD", {140, 100}));  // on the level
  CKnobItem* mod = panel.GetItem(panel.GetCount() - 1);
  mod->m_fMin = 20, mod->m_fMax = 75;
  panel.m_nSelectedId = panel.FindByKey("m_nDynamic")->m_nId;
  panel.m_nDropTargetId = panel.FindByKey("nArtsyType")->m_nId;
  Paint();
  EXPECT_TRUE(test::WindowMatchesGolden(wnd, "knob_panel_live"));
  // The same panel while a painting runs, with one element bypassed.
  idle = false;
  panel.m_nDropTargetId = -1;
  EXPECT_TRUE(test::MatchesGolden(Paint(), "knob_panel_running"));
  idle = true;
  panel.FindByKey("nSmudgeOverlay")->m_bBypassed = 1;
  EXPECT_TRUE(test::MatchesGolden(Paint(), "knob_panel_bypassed"));
}

// Values a hostile panel file may still carry after loading (ranges out to
// 1e7, positions out to 1e6) draw and take presses without harm.
TEST_F(PanelFixture, ExtremeElementsDrawAndTakePresses) {
  CKnobItem* level = Drop("m_nArtsy", {20, 20});
  CKnobItem* label = Drop("LABEL", {20, 120});
  CKnobItem* far = Drop("nSmudgeOverlay", {20, 200});
  ASSERT_TRUE(level && label && far);
  level->m_fMin = -1e7f, level->m_fMax = 1e7f, level->m_fValue = 3;
  label->m_fMax = 1e7f, label->m_fValue = 1e7f;
  label->m_sShortLabel = std::string(5000, 'W');
  far->m_nX = 1000000, far->m_nY = 1000000;
  Paint();
  EXPECT_LE(label->m_nHeight, 12 * 10 * 2);
  const Rect a = level->m_rcActive;
  guitest::MouseClick(wnd, {a.left + a.Width() / 2, a.top + 3});
  Paint();
  EXPECT_GE(level->m_fValue, -1e7f);
  EXPECT_LE(level->m_fValue, 1e7f);
}

// The body texts and tints of single elements, drawn into a bitmap.
TEST(KnobPanelDraw, ValueTextsGradientAndTints) {
  CKnobItem s;
  s.m_fMin = 0, s.m_fMax = 255, s.m_fValue = 127.5f;
  EXPECT_EQ(KnobValueText(s), "127");
  s.m_fMax = 1, s.m_fValue = 0.5f;
  EXPECT_EQ(KnobValueText(s), "0.50");
  s.m_fMax = 10, s.m_fValue = 3.7f, s.m_nIntegral = 1;
  EXPECT_EQ(KnobValueText(s), "3");
  Bitmap bmp;
  bmp.Create(40, 10);
  {
    Dc dc(bmp);
    FillGradientRect(dc, Rect(0, 0, 40, 10), RGB(9, 8, 7), RGB(9, 8, 7), 1);
  }
  EXPECT_EQ(bmp.GetColor(39, 9), RGB(9, 8, 7));
  {
    Dc dc(bmp);
    FillGradientRect(dc, Rect(0, 0, 40, 10), RGB(200, 0, 0), RGB(0, 0, 0), 1);
  }
  EXPECT_EQ(bmp.GetColor(0, 5), RGB(200, 0, 0));    // line 0 in a
  EXPECT_EQ(bmp.GetColor(20, 5), RGB(100, 0, 0));   // halfway
  // A switch at 0.9 is drawn off: the pill is track grey where the on colour would be.
  CKnobItem sw;
  sw.m_nType = static_cast<int32_t>(KnobType::Switch);
  sw.m_fMin = 0, sw.m_fMax = 1, sw.m_fValue = 0.9f;
  Bitmap b2;
  b2.Create(120, 60);
  {
    Dc dc(b2);
    dc.FillSolidRect(Rect(0, 0, 120, 60), RGB(0, 0, 0));
    DrawItem(sw, dc, 0, 0, 22, 12, 1, 0);
  }
  EXPECT_EQ(sw.m_nWidth, 88);
  EXPECT_EQ(b2.GetColor(sw.m_rcActive.left + sw.m_rcActive.Width() / 2, sw.m_rcActive.bottom - 3), knob_colors::kTrack);
}

}  // namespace
