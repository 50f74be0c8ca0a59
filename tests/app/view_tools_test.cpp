// The canvas view's in-canvas controls, driven with the mouse, keys and the
// wheel over a shown frame: the retouch brush's outline and clone source,
// the inpaint patch, the live-adjustment strip and reveal bar, the
// flashback bar, the video-capture badge, and keys handed to the image
// browser. Their renderings are compared with golden images.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/view_overlays.h"
#include "app/wyl_view.h"
#include "document/wyl_doc.h"
#include "imaging/is_image_ex.h"
#include "layers/layer_master.h"
#include "panes/windows/painting_tool_panes.h"
#include "panes/windows/right_pane_outline.h"
#include "platform/gui/application.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/document/doc_test_access.h"
#include "tests/app/frame_fixture.h"
#include "app/frame_state.h"
#include "tests/support/golden.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

void Pump(int ms = 30) { Application::PumpFor(ms); }

// --- the rules ------------------------------------------------------------------------------

TEST(ViewOverlayRules, FlashbackCellsAndPositionLine) {
  // 1040 wide client: the bar runs 20..1020, 41 cells of 24 px.
  const FlashbackBar bar = FlashbackBar::Make(Rect(0, 0, 1040, 700), 40, 150);
  EXPECT_EQ(bar.bar, Rect(20, 650, 1020, 670));
  EXPECT_EQ(bar.cells, 41);
  EXPECT_EQ(bar.cellWidth, 24);
  struct Hit {
    Point pt;
    int cell;
  };
  const Hit hits[] = {{{20, 660}, 0}, {{43, 660}, 0}, {{44, 660}, 1}, {{19, 660}, -1}, {{500, 649}, -1},
                      {{1019, 669}, 40}, {{1020, 660}, -1}};
  for (const Hit& h : hits) EXPECT_EQ(bar.CellAt(h.pt), h.cell) << h.pt.x << "," << h.pt.y;
  // 12 snapshots draw cells 1..12; 40 or more fill all 41.
  EXPECT_EQ(bar.DrawnCells(12), 12);
  EXPECT_EQ(bar.DrawnCells(39), 39);
  EXPECT_EQ(bar.DrawnCells(40), 41);
  EXPECT_EQ(bar.CellRect(2), Rect(44, 650, 68, 670));
  EXPECT_TRUE(bar.Holds(2, 150));
  EXPECT_TRUE(bar.Holds(2, 300));
  EXPECT_FALSE(bar.Holds(2, 301));
  // 375 strokes: cell 2, half way through its 150.
  EXPECT_EQ(bar.PositionX(2, 375, 0), 20 + 48 + 12);
}

TEST(ViewOverlayRules, RevealBarSetsAndCaptureBadge) {
  const Rect bar(20, 640, 620, 670);  // 600 wide: 50 cells, none left over
  struct Value {
    int x, value;
  };
  for (const Value& v : {Value{20, 0}, Value{320, 127}, Value{620, 255}, Value{700, 255}, Value{0, 0}})
    EXPECT_EQ(RevealValueAt(bar, v.x), v.value) << v.x;
  const RevealCells cells = RevealCellsOf(bar, 255, 128);
  EXPECT_EQ(cells.count, 50);
  EXPECT_EQ(cells.first, 0);
  EXPECT_EQ(cells.value, 50);
  EXPECT_EQ(cells.marker, 25);
  EXPECT_EQ(RevealCellsOf(Rect(0, 0, 130, 30), 0, 0).first, 5);

  // Flipping the control set keeps what was tuned for the set left.
  RevealSets sets;
  sets.Begin({10, 20, 30, 40}, 0);
  const RevealValues portrait = sets.Flip({11, 21, 31, 41});
  EXPECT_EQ(portrait, (RevealValues{10, 20, 30, 40}));
  EXPECT_EQ(sets.active, 1);
  EXPECT_EQ(sets.Flip({1, 2, 3, 4}), (RevealValues{11, 21, 31, 41}));
  EXPECT_EQ(sets.set[1], (RevealValues{1, 2, 3, 4}));

  struct Look {
    bool paused, blink, pressed;
    Colorref text, fill, button;
    const char* caption;
  };
  const Look looks[] = {
      {false, false, false, RGB(255, 255, 255), RGB(180, 0, 0), RGB(222, 114, 136), "Capturing"},
      {false, true, false, RGB(0, 0, 0), RGB(255, 128, 128), RGB(222, 114, 136), "Capturing"},
      {false, false, true, RGB(255, 255, 255), RGB(180, 0, 0), RGB(177, 85, 42), "Capturing"},
      {true, false, false, RGB(0, 0, 0), RGB(128, 185, 255), RGB(125, 170, 217), "PAUSED"},
      {true, true, false, RGB(0, 0, 0), RGB(128, 185, 255), RGB(105, 150, 197), "PAUSED"},
      {true, false, true, RGB(0, 0, 0), RGB(128, 185, 255), RGB(85, 130, 177), "PAUSED"},
  };
  for (const Look& l : looks) {
    const CaptureLook c = CaptureLookOf(l.paused, l.blink, l.pressed);
    EXPECT_EQ(c.text, l.text);
    EXPECT_EQ(c.fill, l.fill);
    EXPECT_EQ(c.buttonFill, l.button);
    EXPECT_EQ(c.button, l.caption);
  }
  EXPECT_EQ(CaptureBadgeRect(Rect(0, 0, 800, 600), Size(60, 14), false, Rect()), Rect(340, 0, 414, 14));
  EXPECT_EQ(CaptureBadgeRect(Rect(0, 0, 800, 600), Size(60, 14), true, Rect(100, 50, 700, 550)),
            Rect(626, 50, 700, 64));
  EXPECT_EQ(CaptureButtonRect(Rect(340, 40, 414, 54), 18), Rect(334, 17, 414, 35));

  // The brush outline: the brush's size in picture pixels.
  EXPECT_EQ(BrushOutlineRect(Point(100, 100), 80, 400, 800), Rect(80, 80, 120, 120));
  EXPECT_TRUE(BrushOutlineRect(Point(100, 100), 80, 400, 0).IsRectEmpty());
  Point a, b;
  ASSERT_TRUE(CloneLink(Point(0, 0), 10, Point(100, 0), 20, a, b));
  EXPECT_EQ(a, Point(10, 0));
  EXPECT_EQ(b, Point(80, 0));
  EXPECT_FALSE(CloneLink(Point(0, 0), 50, Point(60, 0), 20, a, b));
}

TEST(ViewOverlayRules, TheCursorFollowsThePaneTheToolAndTheRun) {
  struct Case {
    const char* what;
    ViewCursorState s;
    int cursor;
  };
  const auto st = [](auto&& set) {
    ViewCursorState s;
    set(s);
    return s;
  };
  const Case cases[] = {
      {"idle", {}, 0},
      {"window over the view", st([](auto& s) { s.favoritesOpen = true, s.paneMode = 7; }), 0},
      {"retouch brush", st([](auto& s) { s.paneMode = 7; }), 275},
      {"retouch canvas reveal", st([](auto& s) { s.paneMode = 7, s.retouchTool = 5; }), 193},
      {"inpaint patch", st([](auto& s) { s.paneMode = 8, s.inpaintTool = 4; }), 21820},
      {"inpaint revert", st([](auto& s) { s.paneMode = 8, s.inpaintTool = 5; }), 193},
      {"inpaint none", st([](auto& s) { s.paneMode = 8, s.inpaintTool = 20; }), 0},
      {"inpaint mask", st([](auto& s) { s.paneMode = 8, s.inpaintTool = 1; }), 275},
      {"100 % view", st([](auto& s) { s.painting = true, s.view100 = true; }), 21809},
      {"layer handle", st([](auto& s) { s.paneMode = 3, s.layerHover = 2; }), 443},
      {"layer other code", st([](auto& s) { s.paneMode = 3, s.layerHover = 9; }), -1},
      {"outline mask erase", st([](auto& s) { s.paneMode = 5, s.outlineMask = true, s.rightPressed = true; }), 193},
      {"pan", st([](auto& s) { s.dragging = true; }), 21809},
      {"steer", st([](auto& s) { s.dragging = true, s.painting = true; }), 21819},
      {"painting", st([](auto& s) { s.painting = true; }), 275},
      {"flashback bar", st([](auto& s) { s.painting = true, s.overFlashback = true; }), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ViewCursorFor(c.s), c.cursor) << c.what;
}

// --- the windows ----------------------------------------------------------------------------

class ViewToolsTest : public test::FrameFixture {
 protected:
  ViewToolsTest() : FrameFixture("viewtools_") {}
  CWYLView& View() { return frame->View(); }
  // A finished painting to retouch: the photo itself.
  void FinishedPainting() {
    OpenPhoto();
    ASSERT_EQ(doc->Output().Copy(doc->InputImage()), 0u);
    ASSERT_EQ(doc->Composer().FinalCanvasRGB().Copy(doc->InputImage()), 0u);
    DocTestAccess::HasOutput(*doc) = true;
  }
  // The view as while a run goes (the worker's report gives it its copy).
  void AsIfPainting() {
    OpenPhoto();
    doc->App().m_bIdle = 0;
    View().OnWorkerRepaint();
  }
  void TearDown() override {
    if (doc) doc->App().m_bIdle = 1;
    FrameFixture::TearDown();
  }
};

TEST_F(ViewToolsTest, TheRetouchBrushOutlineFollowsThePointerAndTheCloneSource) {
  FinishedPainting();
  doc->Panes().SetRetouchTool(6);  // clone
  doc->EnterRetouchPreview();
  Pump();
  ASSERT_EQ(doc->Panes().PaneMode(), 7);
  View().RedrawWindow();
  const Rect img = View().GetImageRect();
  ASSERT_FALSE(img.IsRectEmpty());
  const int size = doc->Panes().Brush().GetSize();
  const int shown = int(std::lround(double(size) * img.Width() / doc->Output().m_nWidth));
  // The outline sits on the pointer with the brush's size in the picture.
  const Point a(img.left + img.Width() / 3, img.top + img.Height() / 2);
  guitest::MouseMove(View(), a);
  View().RedrawWindow();
  EXPECT_EQ(View().BrushOutline().CenterPoint().x, a.x);
  EXPECT_EQ(View().BrushOutline().Width(), shown);
  EXPECT_TRUE(View().CloneMarker().IsRectEmpty());  // no source yet
  EXPECT_EQ(View().CursorId(), 275);
  // Alt and a click set the source there.
  guitest::MouseClick(View(), a, MouseButton::Left, MK_ALT);
  Pump();
  EXPECT_NE(doc->Panes().CloneAnchor()[0], -1);
  // A stroke elsewhere links the source to the brush and paints.
  const Point b(img.left + img.Width() * 2 / 3, img.top + img.Height() / 2);
  guitest::MouseMove(View(), b);
  guitest::MousePress(View(), b);
  guitest::MouseMove(View(), Point(b.x + 10, b.y), MK_LBUTTON);
  guitest::MouseRelease(View(), Point(b.x + 10, b.y));
  Pump();
  EXPECT_TRUE(doc->Panes().CloneOffset()[0] != 0 || doc->Panes().CloneOffset()[1] != 0);
  // Moving on: the source follows the brush at the same offset.
  const int anchorBefore = doc->Panes().CloneAnchor()[0];
  guitest::MouseMove(View(), Point(b.x + 40, b.y));
  EXPECT_GT(doc->Panes().CloneAnchor()[0], anchorBefore);
  View().RedrawWindow();
  EXPECT_FALSE(View().CloneMarker().IsRectEmpty());
  EXPECT_EQ(View().BrushOutline().CenterPoint().x, b.x + 40);
  // The wheel neither zooms nor moves the picture.
  guitest::Wheel(View(), b, -120);
  View().RedrawWindow();
  EXPECT_EQ(View().GetImageRect(), img);
  EXPECT_TRUE(test::MatchesGolden(View().Render(), "app_view_retouch_brush"));
  // While a brush slider moves, the brush's size shows in the middle of the
  // view; the next dab ends it.
  doc->Panes().SetBrushPreview(true);
  View().RedrawWindow();
  const Rect c = View().GetClientRect();
  EXPECT_EQ(View().BrushOutline().CenterPoint(), Point((c.left + c.right) / 2, (c.top + c.bottom) / 2));
  EXPECT_EQ(View().BrushOutline().Width(), shown);
  guitest::MouseClick(View(), b);
  Pump();
  EXPECT_FALSE(doc->Panes().BrushPreview());
  // Leaving the pane takes the outline away.
  doc->LeaveRetouchPreview();
  View().RedrawWindow();
  EXPECT_TRUE(View().BrushOutline().IsRectEmpty());
}

TEST_F(ViewToolsTest, TheInpaintPatchIsPlacedThenApplied) {
  OpenPhoto();
  doc->ActivateInpaintPane();
  Pump();
  ASSERT_EQ(doc->Panes().PaneMode(), 8);
  ASSERT_TRUE(doc->Panes().InputWork().HasImage());
  View().RedrawWindow();
  const Rect img = View().GetImageRect();
  const Point c = img.CenterPoint();
  // Tool 20 (none): no outline.
  doc->Panes().SetInpaintTool(20);
  guitest::MouseMove(View(), c);
  View().RedrawWindow();
  EXPECT_TRUE(View().BrushOutline().IsRectEmpty());
  // The mask brush shows its outline.
  doc->Panes().SetInpaintTool(1);
  guitest::MouseMove(View(), Point(c.x + 1, c.y));
  View().RedrawWindow();
  EXPECT_FALSE(View().BrushOutline().IsRectEmpty());
  // The patch: a source, then a first click places it and the second applies.
  doc->Panes().SetInpaintTool(4);
  doc->SetCloneSource(10, 10);
  guitest::MouseClick(View(), c);
  Pump();
  const int dx = doc->Panes().CloneOffset()[0];
  EXPECT_NE(dx, 0);
  guitest::MouseMove(View(), Point(c.x + 20, c.y));
  EXPECT_GT(doc->Panes().CloneOffset()[0], dx);  // the patch follows the pointer
  View().RedrawWindow();
  EXPECT_FALSE(View().CloneMarker().IsRectEmpty());
  guitest::MouseClick(View(), Point(c.x + 20, c.y));
  Pump();
  // Applied: the next move does not carry a patch any more.
  const int applied = doc->Panes().CloneOffset()[0];
  guitest::MouseMove(View(), Point(c.x + 60, c.y));
  EXPECT_EQ(doc->Panes().CloneOffset()[0], applied);
  doc->LeaveInpaintMode();
}

TEST_F(ViewToolsTest, TheLiveStripAndTheRevealBarTuneTheDryReveal) {
  AsIfPainting();
  CPaintingRun& run = doc->PaintRun();
  run.SetRevealHardLight(100), run.SetRevealDarken(60), run.SetRevealLighten(40), run.SetRevealOpacity(200);
  DocTestAccess::RevealTuning(run) = 1;
  run.SetRevealTuningChanged(0);
  View().RedrawWindow();
  const Rect rc = View().GetClientRect();
  const Rect bar = View().RevealBarRect();
  EXPECT_EQ(bar, Rect(rc.left + 20, rc.bottom - 60, rc.right - 20, rc.bottom - 30));
  const Rect strip = View().StripRect();
  ASSERT_FALSE(strip.IsRectEmpty());
  EXPECT_EQ(strip.left, rc.left + 20);
  EXPECT_EQ(strip.Width(), 160);
  EXPECT_TRUE(View().FlashbackBarRect().IsRectEmpty());  // the strip takes its place
  const Bitmap shot = View().Render();
  EXPECT_TRUE(test::MatchesGolden(shot, "app_view_live_strip"));

  // A click three quarters along the bar sets the reveal value.
  guitest::MouseClick(View(), Point(bar.left + bar.Width() * 3 / 4, bar.top + 10));
  EXPECT_NEAR(run.RevealOpacity(), 191, 1);
  EXPECT_EQ(run.RevealTuningChanged(), 1);
  // Dragging along the bar follows the pointer.
  guitest::MousePress(View(), Point(bar.left + 10, bar.top + 10));
  guitest::MouseMove(View(), Point(bar.left + bar.Width() / 2, bar.top + 10), MK_LBUTTON);
  guitest::MouseRelease(View(), Point(bar.left + bar.Width() / 2, bar.top + 10));
  EXPECT_NEAR(run.RevealOpacity(), 127, 1);
  // The control set's toggle: the portrait set starts from the same values,
  // and flipping back brings the normal set's tuning again.
  run.SetRevealTuningChanged(0);
  View().RedrawWindow();
  const Rect toggle = View().LiveStrip().GetHitRect(4);
  ASSERT_FALSE(toggle.IsRectEmpty());
  guitest::MouseClick(View(), toggle.CenterPoint());
  EXPECT_EQ(run.RevealPortraitSet(), 1);
  EXPECT_EQ(run.RevealTuningChanged(), 1);
  run.SetRevealDarken(5);  // tuned for the portrait set
  View().RedrawWindow();
  guitest::MouseClick(View(), View().LiveStrip().GetHitRect(4).CenterPoint());
  EXPECT_EQ(run.RevealPortraitSet(), 0);
  EXPECT_EQ(run.RevealDarken(), 60);
  EXPECT_EQ(View().LiveSets().set[1].dark, 5);
  // A sideways drag on the first row changes the overlay strength.
  View().RedrawWindow();
  const Rect row0 = View().LiveStrip().GetHitRect(0);
  const int before = run.RevealHardLight();
  guitest::MousePress(View(), row0.CenterPoint());
  guitest::MouseMove(View(), Point(row0.CenterPoint().x + 40, row0.CenterPoint().y), MK_LBUTTON);
  guitest::MouseRelease(View(), Point(row0.CenterPoint().x + 40, row0.CenterPoint().y));
  EXPECT_NE(run.RevealHardLight(), before);
  // A painting of type 7: the three strengths do not move.
  DocTestAccess::PaintType(run) = 7;
  View().RedrawWindow();
  const int rested = run.RevealHardLight();
  guitest::MousePress(View(), row0.CenterPoint());
  guitest::MouseMove(View(), Point(row0.CenterPoint().x - 60, row0.CenterPoint().y), MK_LBUTTON);
  guitest::MouseRelease(View(), Point(row0.CenterPoint().x - 60, row0.CenterPoint().y));
  EXPECT_EQ(run.RevealHardLight(), rested);
  DocTestAccess::PaintType(run) = 0;
  DocTestAccess::RevealTuning(run) = 0;
}

TEST_F(ViewToolsTest, TheEngineRowShowsInEngineModeAndTunesTheShownSet) {
  AsIfPainting();
  CPaintingRun& run = doc->PaintRun();
  run.SetRevealHardLight(100), run.SetRevealDarken(60), run.SetRevealLighten(40), run.SetRevealOpacity(200);
  run.SetRevealPortraitSet(0);
  DocTestAccess::RevealTuning(run) = 1;
  const Rect rc = View().GetClientRect();
  // Another mode: the row is hidden and the strip sits 30 px lower.
  run.OfferRevealEngine(0, 90, -20);
  View().RedrawWindow();
  EXPECT_TRUE(View().LiveStrip().GetHitRect(3).IsRectEmpty());
  EXPECT_EQ(View().StripRect().top, rc.bottom - 180);
  // Engine mode 2: the row shows the normal set's strength.
  run.OfferRevealEngine(2, 90, -20);
  View().RedrawWindow();
  EXPECT_EQ(View().StripRect().top, rc.bottom - 210);
  const Rect row3 = View().LiveStrip().GetHitRect(3);
  ASSERT_FALSE(row3.IsRectEmpty());
  EXPECT_EQ(View().LiveStrip().GetValue(3), 90);
  EXPECT_TRUE(test::MatchesGolden(View().Render(), "app_view_live_strip_engine"));
  const auto drag = [&](const Rect& row, int dx) {
    guitest::MousePress(View(), row.CenterPoint());
    guitest::MouseMove(View(), Point(row.CenterPoint().x + dx, row.CenterPoint().y), MK_LBUTTON);
    guitest::MouseRelease(View(), Point(row.CenterPoint().x + dx, row.CenterPoint().y));
  };
  run.SetRevealTuningChanged(0);
  drag(row3, 40);
  EXPECT_NE(run.RevealEngineStrength(0), 90);
  EXPECT_EQ(run.RevealEngineStrength(1), -20);
  EXPECT_EQ(run.RevealTuningChanged(), 1);
  const int normal = run.RevealEngineStrength(0);
  // A drag on another row of the portrait set leaves its strength as it was,
  // even one below the row's range.
  guitest::MouseClick(View(), View().LiveStrip().GetHitRect(4).CenterPoint());
  ASSERT_EQ(run.RevealPortraitSet(), 1);
  View().RedrawWindow();
  EXPECT_EQ(View().LiveStrip().GetValue(3), 0);
  drag(View().LiveStrip().GetHitRect(0), 30);
  EXPECT_EQ(run.RevealEngineStrength(1), -20);
  // Its own row tunes the portrait set alone.
  View().RedrawWindow();
  drag(View().LiveStrip().GetHitRect(3), 40);
  EXPECT_GT(run.RevealEngineStrength(1), 0);
  EXPECT_EQ(run.RevealEngineStrength(0), normal);
  DocTestAccess::RevealTuning(run) = 0;
}

TEST_F(ViewToolsTest, ShiftShowsTheButtonThatSkipsTheDryReveal) {
  AsIfPainting();
  CPaintingRun& run = doc->PaintRun();
  run.SetRevealHardLight(100), run.SetRevealDarken(60), run.SetRevealLighten(40), run.SetRevealOpacity(200);
  DocTestAccess::RevealTuning(run) = 1;
  View().RedrawWindow();
  EXPECT_TRUE(View().DebugButtonRect().IsRectEmpty());  // hidden without Shift
  // Shift held over the view (as the pointer's moves report it).
  const Rect rc = View().GetClientRect();
  guitest::MouseMove(View(), Point(rc.CenterPoint().x, rc.top + 10), MK_SHIFT);
  View().RedrawWindow();
  const Rect strip = View().StripRect();
  const Rect button = View().DebugButtonRect();
  ASSERT_FALSE(button.IsRectEmpty());
  EXPECT_EQ(button, Rect(strip.left, strip.top - 25, strip.left + strip.Width(), strip.top - 5));
  EXPECT_TRUE(test::MatchesGolden(View().Render(), "app_view_skip_dry_reveal"));
  EXPECT_FALSE(run.SkipDryRevealRequested());
  guitest::MouseClick(View(), button.CenterPoint(), MouseButton::Left, MK_SHIFT);
  EXPECT_TRUE(run.SkipDryRevealRequested());
  EXPECT_EQ(run.RevealOpacity(), 200);  // the strip under it took nothing
  // Shift let go: the button goes, and a click there is no request.
  guitest::MouseMove(View(), Point(rc.CenterPoint().x, rc.top + 10));
  View().RedrawWindow();
  EXPECT_TRUE(View().DebugButtonRect().IsRectEmpty());
  // A new run starts without the request.
  run.ResetRunState();
  EXPECT_FALSE(run.SkipDryRevealRequested());
  DocTestAccess::RevealTuning(run) = 0;
}

TEST_F(ViewToolsTest, APressWhilePaintingShowsThePainterWhereToPaint) {
  AsIfPainting();
  View().RedrawWindow();
  const Rect img = View().GetImageRect();
  ASSERT_FALSE(img.IsRectEmpty());
  CPaintingRun& run = doc->PaintRun();
  const Point q(img.left + img.Width() / 4, img.top + img.Height() / 2);
  guitest::MousePress(View(), q);
  EXPECT_EQ(run.ClickPainting(), 1);
  EXPECT_NEAR(run.MouseX(), 0.25, 0.01);
  EXPECT_NEAR(run.MouseY(), 0.5, 0.01);
  EXPECT_EQ(View().CursorId(), 21819);
  // It follows the pointer, and outside the picture the painter chooses again.
  guitest::MouseMove(View(), Point(img.left + img.Width() * 3 / 4, q.y), MK_LBUTTON);
  EXPECT_NEAR(run.MouseX(), 0.75, 0.01);
  guitest::MouseMove(View(), Point(img.left - 5, q.y), MK_LBUTTON);
  EXPECT_EQ(run.MouseX(), 0.0);
  EXPECT_EQ(run.MouseY(), 0.0);
  guitest::MouseMove(View(), q, MK_LBUTTON);
  guitest::MouseRelease(View(), q);
  EXPECT_EQ(run.ClickPainting(), 0);
  EXPECT_EQ(run.MouseX(), 0.0);
  // With the 100 % view a drag pans instead.
  doc->Set100PercentView(true);
  guitest::MousePress(View(), q);
  guitest::MouseMove(View(), Point(q.x + 30, q.y), MK_LBUTTON);
  EXPECT_EQ(run.MouseX(), 0.0);
  guitest::MouseRelease(View(), Point(q.x + 30, q.y));
  doc->Set100PercentView(false);
}

TEST_F(ViewToolsTest, TheSignatureFollowsADragInItsPane) {
  FinishedPainting();
  doc->Panes().SetPaneMode(12);
  View().RedrawWindow();
  COutputComposer& c = doc->Composer();
  c.SetSignatureCorner(1);
  c.SetSignatureMarginX(0.5), c.SetSignatureMarginY(0.5);
  const Point p = View().GetImageRect().CenterPoint();
  guitest::MousePress(View(), p);
  guitest::MouseMove(View(), Point(p.x + 20, p.y - 10), MK_LBUTTON);
  guitest::MouseRelease(View(), Point(p.x + 20, p.y - 10));
  EXPECT_GT(c.SignatureMarginX(), 0.5);  // right from the left corner
  EXPECT_GT(c.SignatureMarginY(), 0.5);  // up from the bottom
  doc->Panes().SetPaneMode(0);
}

TEST_F(ViewToolsTest, TheFlashbackBarShowsTheSnapshotsAndPicksOne) {
  AsIfPainting();
  CFlashbackStates& fb = doc->Flashback();
  fb.SetFlashback(true);
  fb.SetFlashbackMax(20);
  fb.SetFlashbackInterval(200);
  doc->PaintRun().SetStrokesLaid(1300);
  for (int i = 0; i < 6; ++i) View().NoteFlashbackWritten(i);
  EXPECT_EQ(View().FlashbackCount(), 6);
  View().RedrawWindow();
  const Rect rc = View().GetClientRect();
  const Rect bar = View().FlashbackBarRect();
  EXPECT_EQ(bar, Rect(rc.left + 20, rc.bottom - 50, rc.right - 20, rc.bottom - 30));
  const FlashbackBar cells = FlashbackBar::Make(rc, 20, 200);
  // The pointer over cell 3.
  const Point over3(bar.left + 3 * cells.cellWidth + 2, bar.top + 10);
  guitest::MouseMove(View(), over3);
  EXPECT_EQ(View().FlashbackHover(), 3);
  EXPECT_EQ(View().CursorId(), 0);  // the arrow over the bar
  guitest::MouseMove(View(), Point(bar.left + 2, bar.top - 30));
  EXPECT_EQ(View().FlashbackHover(), -1);
  EXPECT_EQ(View().CursorId(), 275);  // the painter's cursor over the canvas
  // While paused a click takes the painting back to a snapshot taken...
  doc->App().m_bPaused = 1;
  guitest::MouseMove(View(), over3);
  guitest::MouseClick(View(), over3);
  EXPECT_EQ(fb.PendingFlashbackRestore(), 3);
  // ...and one not taken yet is refused.
  fb.RequestFlashbackRestore(-1);
  guitest::MouseClick(View(), Point(bar.left + 12 * cells.cellWidth + 2, bar.top + 10));
  EXPECT_EQ(fb.PendingFlashbackRestore(), -1);
  guitest::MouseMove(View(), over3);
  View().RedrawWindow();
  EXPECT_TRUE(test::MatchesGolden(View().Render(), "app_view_flashback_bar"));
  // The painting taken back: the cell holding that stroke count is marked;
  // a new run starts with no snapshots.
  View().NoteFlashbackRestored();
  View().ResetFlashbacks();
  EXPECT_EQ(View().FlashbackCount(), 0);
  doc->App().m_bPaused = 0;
  fb.SetFlashback(false);
}

TEST_F(ViewToolsTest, TheCaptureBadgeShowsTheFrameAndItsButtonHoldsTheCapture) {
  CPaintingRun& run = doc->PaintRun();
  run.SetAppCaptureVideo(1);
  DocTestAccess::CaptureCaption(run) = "Frame 12";
  AsIfPainting();
  EXPECT_EQ(View().CaptureText(), "Frame 12");
  View().RedrawWindow();
  const Rect badge = View().CaptureBadgeRect(), button = View().CaptureButtonRect();
  ASSERT_FALSE(badge.IsRectEmpty());
  ASSERT_FALSE(button.IsRectEmpty());
  EXPECT_EQ(button.right, badge.right);
  EXPECT_EQ(button.bottom, badge.top - 5);
  EXPECT_EQ(button.Width(), 80);
  // The input shown: the badge starts 60 px left of the middle.
  EXPECT_EQ(View().GetViewMode(), 0);
  EXPECT_EQ(badge.left, View().GetClientRect().Width() / 2 - 60);
  const Bitmap running = View().Render();
  EXPECT_TRUE(test::MatchesGolden(running, "app_view_capture_badge"));
  // The button holds the capture, a second click lets it go.
  guitest::MouseClick(View(), button.CenterPoint());
  EXPECT_EQ(run.CaptureFrameLabel(), 1);
  View().RedrawWindow();
  const Bitmap held = View().Render();
  EXPECT_EQ(held.GetColor(badge.left + 1, badge.top + 1), RGB(128, 185, 255));
  guitest::MouseClick(View(), View().CaptureButtonRect().CenterPoint());
  EXPECT_EQ(run.CaptureFrameLabel(), 0);
  // No capture: no badge.
  run.SetAppCaptureVideo(0);
  View().OnWorkerRepaint();
  Application::PumpFor(50);  // the report's paint
  EXPECT_TRUE(View().CaptureBadgeRect().IsRectEmpty());
}

// The outline over the painting in the Outline pane (pane mode 5), its mask
// tool switched with the pane's own buttons.
class ViewOutlineMaskTest : public ViewToolsTest {
 protected:
  static constexpr int kHandButton = 1303, kMaskButton = 1302;
  void OutlineShown() {
    FinishedPainting();
    // A dark line along a white strip, as brush images are.
    CISImageEx brush;
    ASSERT_EQ(brush.Create(40, 8, 24), 0u);
    std::fill(brush.GetPixels(), brush.GetPixels() + brush.GetRowBytes() * 8, 255);
    std::fill(brush.GetPixels() + brush.GetRowBytes() * 3, brush.GetPixels() + brush.GetRowBytes() * 5, 0);
    const fs::path brushPath = root / "strip.png";
    ASSERT_EQ(brush.SaveFile(brushPath), 0u);
    doc->m_outline.brushPath = brushPath.string();
    doc->m_outline.brushSize = 1.0;
    doc->m_outline.method = 4;
    ASSERT_TRUE(frame->RouteCommand(cmd::kShowOutline));
    Pump(60);
    ASSERT_NE(frame->ToolPanes(), nullptr);
    pane = &frame->ToolPanes()->Outline();
    ASSERT_TRUE(pane->IsCreated());
    doc->Panes().SetOutlineDirty(1);
    doc->UpdateOutlinePreview();
    Pump();
    ASSERT_EQ(doc->Panes().PaneMode(), 5);
    ASSERT_TRUE(doc->Panes().OutlineMask().IsValid());
    ASSERT_TRUE(doc->Panes().DisplayBitmap().IsValid());
    View().RedrawWindow();
  }
  void Press(int id) {
    Window* b = pane->GetControl(id);
    ASSERT_NE(b, nullptr);
    guitest::MouseClick(*b, b->GetClientRect().CenterPoint());
    Pump();
  }
  // The erase mask at a fraction of the painting (0 when there is none).
  int Erased(double fx, double fy) const {
    const CQuickBitmap8& e = doc->Panes().OutlineErase();
    if (!e.IsValid()) return 0;
    return e.GetData()[size_t(fy * (e.GetHeight() - 1)) * e.GetWidth() + size_t(fx * (e.GetWidth() - 1))];
  }
  CRightPaneOutline* pane = nullptr;
};

TEST_F(ViewOutlineMaskTest, TheMaskBrushErasesTheOutlineAndTheRightButtonBringsItBack) {
  OutlineShown();
  const Rect img = View().GetImageRect();
  ASSERT_FALSE(img.IsRectEmpty());
  const Point c = img.CenterPoint();
  // With the hand a press pans and paints nothing.
  EXPECT_EQ(doc->PaintRun().OutlineMaskTool(), 0);
  guitest::MouseMove(View(), c);
  EXPECT_EQ(View().CursorId(), 0);
  guitest::MouseClick(View(), c);
  EXPECT_FALSE(doc->Panes().OutlineErase().IsValid());
  // The pane's Mask button gives the view the brush.
  Press(kMaskButton);
  EXPECT_EQ(doc->PaintRun().OutlineMaskTool(), 1);
  guitest::MouseMove(View(), c);
  EXPECT_EQ(View().CursorId(), 275);
  // A stroke: the dabs tint the picture while the button is down...
  guitest::MousePress(View(), c);
  EXPECT_EQ(doc->PaintRun().ClickPainting(), 1);
  guitest::MouseMove(View(), Point(c.x + 30, c.y), MK_LBUTTON);
  guitest::MouseMove(View(), Point(c.x + 60, c.y), MK_LBUTTON);
  const CQuickBitmap& d = doc->Panes().DisplayBitmap();
  EXPECT_EQ(d.GetData()[(size_t(d.Height() / 2) * d.Width() + d.Width() / 2) * 4 + 3], 255);
  View().RedrawWindow();
  EXPECT_TRUE(test::MatchesGolden(View().Render(), "app_view_outline_mask_stroke"));
  // ...and the release folds them into the erase mask.
  guitest::MouseRelease(View(), Point(c.x + 60, c.y));
  Pump();
  EXPECT_EQ(doc->PaintRun().ClickPainting(), 0);
  ASSERT_TRUE(doc->Panes().OutlineErase().IsValid());
  EXPECT_GT(Erased(0.5, 0.5), 200);
  EXPECT_EQ(Erased(0.02, 0.02), 0);
  EXPECT_EQ(View().CursorId(), 275);
  // A press outside the picture neither paints nor pans.
  const Point off(img.left - 10, c.y);
  const Point scroll = View().GetScrollOffset();
  guitest::MousePress(View(), off);
  guitest::MouseMove(View(), Point(off.x - 40, off.y), MK_LBUTTON);
  guitest::MouseRelease(View(), Point(off.x - 40, off.y));
  EXPECT_EQ(View().GetScrollOffset(), scroll);
  EXPECT_EQ(doc->PaintRun().ClickPainting(), 0);
  // The right button restores where it paints, with its own cursor.
  guitest::MousePress(View(), c, MouseButton::Right);
  EXPECT_EQ(View().CursorId(), 193);
  guitest::MouseRelease(View(), c, MouseButton::Right);
  Pump();
  EXPECT_EQ(Erased(0.5, 0.5), 0);
  EXPECT_EQ(View().CursorId(), 275);
  // Back to the hand: the brush is gone from the view.
  Press(kHandButton);
  EXPECT_EQ(doc->PaintRun().OutlineMaskTool(), 0);
  guitest::MouseMove(View(), c);
  EXPECT_EQ(View().CursorId(), 0);
  guitest::MouseClick(View(), Point(c.x + 60, c.y));
  EXPECT_EQ(Erased(0.5, 0.5), 0);
}

TEST_F(ViewToolsTest, APlacedLayerShowsItsFrameWhoseHandlesMoveAndResizeIt) {
  FinishedPainting();
  CLayerMaster& stack = doc->Composer().Layers();
  CLayer* layer = stack.AddLayer(31);  // a solid colour placed in its own rectangle
  ASSERT_NE(layer, nullptr);
  ASSERT_EQ(doc->Composer().UnprocessedOutput().Copy(doc->InputImage()), 0u);
  ASSERT_EQ(doc->Composer().PreLayers().Copy(doc->InputImage()), 0u);
  layer->SetParamValue(0, double(RGB(90, 140, 200)));
  layer->SetParamValue(1, 1e6);
  ASSERT_TRUE(layer->IsParamAtMax(1));
  layer->m_bWholeFrame = 0;
  layer->m_x0 = 0.2, layer->m_y0 = 0.2, layer->m_x1 = 0.6, layer->m_y1 = 0.5;
  doc->EnterLayersPreview();
  Pump();
  stack.SetRegionLayer(layer->m_nUniqueId);  // as the Layers pane does for its chosen layer
  ASSERT_EQ(doc->Panes().PaneMode(), 3);
  View().RedrawWindow();
  const Rect img = View().GetImageRect();
  const Rect frameRc = View().LayerFrameRect();
  ASSERT_FALSE(frameRc.IsRectEmpty());
  EXPECT_NEAR(frameRc.left, img.left + img.Width() * 0.2, 1);
  EXPECT_NEAR(frameRc.bottom, img.top + img.Height() * 0.5, 1);
  EXPECT_TRUE(test::MatchesGolden(View().Render(), "app_view_layer_frame"));
  // Each handle has its cursor: the diagonals, the edges, inside.
  struct Hover {
    const char* what;
    Point pt;
    int cursor;
  };
  const int mx = (frameRc.left + frameRc.right) / 2, my = (frameRc.top + frameRc.bottom) / 2;
  const Hover hovers[] = {
      {"top-left", frameRc.TopLeft(), 444},          {"bottom-right", frameRc.BottomRight(), 444},
      {"top-right", {frameRc.right, frameRc.top}, 443}, {"top edge", {mx, frameRc.top}, 439},
      {"right edge", {frameRc.right, my}, 440},       {"inside", {mx + 20, my + 10}, 0},
      {"outside", {frameRc.left - 30, my}, 0},
  };
  for (const Hover& h : hovers) {
    guitest::MouseMove(View(), h.pt);
    EXPECT_EQ(View().CursorId(), h.cursor) << h.what;
  }
  // Dragging inside moves the rectangle, keeping its size.
  const Point grab(mx + 20, my + 10);
  guitest::MouseMove(View(), grab);
  guitest::MousePress(View(), grab);
  EXPECT_EQ(View().CursorId(), 442);
  const int dx = img.Width() / 10;
  guitest::MouseMove(View(), Point(grab.x + dx, grab.y), MK_LBUTTON);
  guitest::MouseRelease(View(), Point(grab.x + dx, grab.y));
  EXPECT_NEAR(layer->m_x0, 0.3, 0.01);
  EXPECT_NEAR(layer->m_x1 - layer->m_x0, 0.4, 1e-9);
  EXPECT_EQ(View().GetScrollOffset(), Point(0, 0));  // the drag did not pan
  // The right edge dragged left stops at the smallest width.
  View().RedrawWindow();
  const Rect moved = View().LayerFrameRect();
  const Point edge(moved.right, (moved.top + moved.bottom) / 2);
  guitest::MouseMove(View(), edge);
  guitest::MousePress(View(), edge);
  guitest::MouseMove(View(), Point(img.left, edge.y), MK_LBUTTON);
  guitest::MouseRelease(View(), Point(img.left, edge.y));
  EXPECT_NEAR(layer->m_x1 - layer->m_x0, 0.05, 1e-9);
  // A whole-frame layer shows no frame and a press pans again.
  layer->m_bWholeFrame = 1;
  View().RedrawWindow();
  EXPECT_TRUE(View().LayerFrameRect().IsRectEmpty());
  doc->LeaveLayersPreview();
}

TEST_F(ViewToolsTest, KeysOverTheViewGoToTheOpenImageBrowser) {
  const fs::path photos = root / "photos";
  fs::create_directories(photos);
  for (int i = 0; i < 60; ++i)
    fs::copy_file(test::SmallPhoto("coffee.png"), photos / ("p" + std::to_string(100 + i) + ".png"),
                  fs::copy_options::overwrite_existing);
  Profile::App().WriteProfileString("browser", "init", photos.string());
  ASSERT_TRUE(frame->SendCommand(cmd::kImageBrowser));
  ASSERT_TRUE(frame->IsImageBrowserOpen());
  Pump(50);
  auto& grid = frame->ImageBrowser()->Grid();
  ASSERT_GT(grid.Items().size(), 50u);
  const int start = grid.GetOffset();
  View().SetFocus();
  guitest::KeyClick(View(), vk::kEnd);
  Pump();
  const int atEnd = grid.GetOffset();
  EXPECT_LT(atEnd, start);  // the grid went down to its last row
  guitest::KeyClick(View(), vk::kHome);
  Pump();
  EXPECT_GE(grid.GetOffset(), start);  // and back up to the first
  // Esc over the view closes nothing.
  guitest::KeyClick(View(), vk::kEscape);
  EXPECT_TRUE(frame->IsImageBrowserOpen());
  ASSERT_TRUE(frame->SendCommand(cmd::kImageBrowser));
  EXPECT_FALSE(frame->IsImageBrowserOpen());
  // With the browser closed the keys do nothing.
  guitest::KeyClick(View(), vk::kEnd);
}

}  // namespace
}  // namespace wyl
