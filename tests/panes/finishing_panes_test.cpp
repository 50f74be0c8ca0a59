// The panes that adjust the finished painting, offscreen over a real small
// painting: each changes the output through Apply and gives it back through
// Remove, is locked while a painting runs, and is driven by mouse, wheel and
// keys. The shared preset grid saves, lists, loads and deletes in the user
// side of the overlay. Renderings are compared with golden images.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "document/wyl_doc.h"
#include "panes/windows/finishing_panes.h"
#include "panes/windows/pane_preset_grid.h"
#include "panes/windows/right_pane_dlg.h"
#include "panes/windows/right_pane_360.h"
#include "panes/windows/right_pane_3d.h"
#include "panes/windows/right_pane_canvas.h"
#include "panes/windows/right_pane_color.h"
#include "panes/windows/right_pane_grade.h"
#include "panes/windows/right_panel_apply.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/document/run_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/scratch_folders.h"
#include "tests/support/doc_host.h"
#include "tests/support/test_data.h"
#include "tests/ui/ui_test_host.h"
#include "ui/black_double_panel.h"
#include "ui/black_dlg.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;
using uitest::Host;

bool SameImage(const CISImageEx& a, const CISImageEx& b) {
  return a.HasImage() && b.HasImage() && a.m_nWidth == b.m_nWidth && a.m_nHeight == b.m_nHeight &&
         a.m_nBits == b.m_nBits &&
         std::memcmp(a.GetPixels(), b.GetPixels(), size_t(a.GetRowBytes()) * a.m_nHeight) == 0;
}

// One painting for the whole program: painting is the slow part, and every
// test starts from a copy of its finished state.
class FinishedPainting : public test::ScratchContentFolders {
 protected:
  static void SetUpTestSuite() {
    run = new test::RunDoc();
    ok = run->Load("coffee.png") && run->PaintToEnd() && run->doc->Output().HasImage();
  }
  static void TearDownTestSuite() {
    delete run;
    run = nullptr;
  }
  void SetUp() override {
    test::ScratchContentFolders::SetUp();
    ASSERT_TRUE(ok) << "the small painting did not finish";
    run->settings.m_bIdle = 1;
    // Every test starts with nothing applied.
    doc().RemoveColorFromPainting();
    ASSERT_EQ(original.Copy(doc().Output()), 0u);
  }
  void TearDown() override {
    run->settings.m_bIdle = 1;
    test::ScratchContentFolders::TearDown();
  }
  static CWYLDoc& doc() { return *run->doc; }
  // A pane with its apply strip in a docking pane's place.
  template <class Pane>
  std::unique_ptr<ui::CBlackDoublePanel> Show(Pane& pane, CRightPanelApply& strip) {
    pane.SetDocument(&doc());
    pane.SetStrip(&strip);
    auto panel = std::make_unique<ui::CBlackDoublePanel>(&host);
    EXPECT_TRUE(panel->CreateDouble(&host, &pane, &strip, 52));
    panel->MoveWindow(host.GetClientRect(), true);
    EXPECT_TRUE(guitest::ShowAndWait(host));
    uitest::Pump();
    return panel;
  }
  void ClickApply(CRightPanelApply& strip) {
    ASSERT_TRUE(guitest::ClickControl(strip, 1328));
    uitest::Pump();
  }
  void ClickRemove(CRightPanelApply& strip) {
    ASSERT_TRUE(guitest::ClickControl(strip, 1163));
    uitest::Pump();
  }
  static inline test::RunDoc* run = nullptr;
  static inline bool ok = false;
  Host host{{240, 640}};
  CISImageEx original;
};

// --- the colour pane ---------------------------------------------------------------------

TEST(ColorPane, GammaMarkerFollowsTheDial) {
  EXPECT_EQ(CRightPaneColor::GammaMarker(1.0), 127);
  EXPECT_EQ(CRightPaneColor::GammaMarker(0.1), 255);
  EXPECT_EQ(CRightPaneColor::GammaMarker(10.0), 0);
}

TEST_F(FinishedPainting, ColorPaneAppliesItsTableAndRemoveGivesThePaintingBack) {
  CRightPaneColor pane;
  CRightPanelApply strip;
  auto panel = Show(pane, strip);
  pane.OnPaneActivated();
  uitest::Pump();
  ASSERT_TRUE(pane.IsActive());
  ASSERT_TRUE(pane.IsEnabled());
  EXPECT_EQ(pane.Histogram().GetBlack(), 0);
  EXPECT_EQ(pane.Histogram().GetWhite(), 255);
  ui::CMultiControl& p = pane.Panel();
  p.RedrawWindow();
  ASSERT_GE(p.GetRowCount(), 10);
  EXPECT_EQ(p.GetRowText(CRightPaneColor::kShadowRow), "Shadow");
  // Drag the Shadow slider to the right: the levels marker follows, the strip lights.
  const Rect r = p.GetRowRect(CRightPaneColor::kShadowRow);
  ASSERT_FALSE(r.IsRectEmpty());
  const Point start(r.left + 8, r.top + r.Height() / 2);
  guitest::MousePress(p, start);
  guitest::MouseMove(p, Point(start.x + 30, start.y), MK_LBUTTON);
  guitest::MouseMove(p, Point(start.x + 60, start.y), MK_LBUTTON);
  guitest::MouseRelease(p, Point(start.x + 60, start.y));
  uitest::Pump();
  const double shadow = p.GetValue(CRightPaneColor::kShadowRow);
  ASSERT_GT(shadow, 20);
  EXPECT_EQ(pane.Histogram().GetBlack(), static_cast<int>(shadow));
  EXPECT_TRUE(pane.IsPending());
  EXPECT_TRUE(strip.IsApplyHighlighted());
  EXPECT_DOUBLE_EQ(doc().m_postColorSteps.GetValue(CRightPaneColor::kShadowRow), shadow);
  // The preview alone leaves the painting as it was.
  EXPECT_TRUE(SameImage(doc().Output(), original));
  ClickApply(strip);
  EXPECT_FALSE(pane.IsPending());
  EXPECT_EQ(doc().m_bAppliedColor, 1);
  EXPECT_FALSE(SameImage(doc().Output(), original));
  ClickRemove(strip);
  EXPECT_EQ(doc().m_bAppliedColor, 0);
  EXPECT_TRUE(SameImage(doc().Output(), original));
  // The document holds the start values again.
  EXPECT_DOUBLE_EQ(doc().m_postColorSteps.GetValue(CRightPaneColor::kShadowRow), 0);
}

TEST_F(FinishedPainting, ColorPaneIsLockedWhileAPaintingRuns) {
  CRightPaneColor pane;
  CRightPanelApply strip;
  auto panel = Show(pane, strip);
  pane.OnPaneActivated();
  doc().m_postColorSteps.SetValue(CRightPaneColor::kShadowRow, 80);
  run->settings.m_bIdle = 0;  // as while the worker runs
  pane.OnRunStateChanged(1);
  EXPECT_FALSE(pane.IsEnabled());
  EXPECT_FALSE(strip.GetControl(1328)->IsWindowEnabled());
  // A command that arrives all the same is refused.
  pane.SendCommand(CRightPaneColor::kApply);
  uitest::Pump();
  EXPECT_EQ(doc().m_bAppliedColor, 0);
  EXPECT_TRUE(SameImage(doc().Output(), original));
  // Keys never close or trigger the pane.
  guitest::KeyClick(pane, vk::kReturn);
  guitest::KeyClick(pane, vk::kEscape);
  uitest::Pump();
  EXPECT_TRUE(pane.IsWindowVisible());
  run->settings.m_bIdle = 1;
  pane.OnRunStateChanged(0);
  EXPECT_TRUE(pane.IsEnabled());
  doc().RemoveColorFromPainting();
}

TEST_F(FinishedPainting, ColorPaneLooksFinished) {
  CRightPaneColor pane;
  CRightPanelApply strip;
  auto panel = Show(pane, strip);
  pane.OnPaneActivated();
  uitest::Pump();
  EXPECT_TRUE(test::WindowMatchesGolden(*panel, "pane_color"));
}

// --- the grade pane ----------------------------------------------------------------------

// The mean of red minus blue over the image (24-bit, R first).
double RedOverBlue(const CISImageEx& im) {
  double sum = 0;
  const uint32_t row = im.GetRowBytes();
  for (uint32_t y = 0; y < im.m_nHeight; ++y)
    for (uint32_t x = 0; x < im.m_nWidth; ++x) {
      const uint8_t* p = im.GetPixels() + y * row + 3 * x;
      sum += p[0] - p[2];
    }
  return sum / (double(im.m_nWidth) * im.m_nHeight);
}

class GradePane : public FinishedPainting {
 protected:
  std::unique_ptr<ui::CBlackDoublePanel> ShowGrade() {
    pane.SetDocument(&doc());
    pane.SetStartStrip(&start);
    auto panel = std::make_unique<ui::CBlackDoublePanel>(&host);
    EXPECT_TRUE(panel->CreateDouble(&host, &pane, &start, 52));
    panel->MoveWindow(host.GetClientRect(), true);
    EXPECT_TRUE(guitest::ShowAndWait(host));
    uitest::Pump();
    return panel;
  }
  void TearDown() override {
    doc().ResetColorAdjustments();
    FinishedPainting::TearDown();
  }
  CRightPaneGrade pane;
  CRightPanelStartDlg start;
};

TEST_F(GradePane, WheelsTintTheNextPaintingAndTheResetsClearThem) {
  auto panel = ShowGrade();
  pane.OnPaneActivated();
  ASSERT_TRUE(pane.IsEnabled());
  // A drag on the highlights wheel towards red, strong.
  ui::CColourWheelCtrl& w = pane.Wheel(2);
  const Point centre = w.MarkerPoint(0, 0), target = w.MarkerPoint(0, 230);
  guitest::MousePress(w, centre);
  guitest::MouseMove(w, Point((centre.x + target.x) / 2, (centre.y + target.y) / 2), MK_LBUTTON);
  guitest::MouseMove(w, target, MK_LBUTTON);
  guitest::MouseRelease(w, target);
  uitest::Pump();
  EXPECT_GT(doc().m_nGradeAmount[2], 150);
  EXPECT_EQ(doc().m_nGradeAmount[0], 0);
  const int hue = doc().m_nGradeHue[2];
  EXPECT_TRUE(hue <= 10 || hue >= 350) << hue;
  // The shadows wheel too, so that the whole picture warms.
  ui::CColourWheelCtrl& s = pane.Wheel(0);
  const Point st = s.MarkerPoint(0, 230);
  guitest::MouseClick(s, st);
  uitest::Pump();
  EXPECT_GT(doc().m_nGradeAmount[0], 150);
  // The graded input is painted: the painting turns redder.
  const double before = RedOverBlue(original);
  pane.OnPaneDeactivated();
  ASSERT_TRUE(run->PaintToEnd());
  EXPECT_GT(RedOverBlue(doc().Output()), before + 5);
  // Reset Color clears the wheels and the document's six values.
  pane.OnPaneActivated();
  ASSERT_TRUE(guitest::ClickControl(pane, CRightPaneGrade::kResetColor));
  uitest::Pump();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(doc().m_nGradeAmount[i], 0);
    EXPECT_EQ(pane.Wheel(i).GetMagnitude(), 0);
  }
}

TEST_F(GradePane, ACurveOffTheStraightLineSwitchesTheCurveOnAndResetSwitchesItOff) {
  auto panel = ShowGrade();
  pane.OnPaneActivated();
  ui::CBlackProfile& c = pane.Curve();
  EXPECT_TRUE(CRightPaneGrade::IsStraightCurve(c));
  const Rect r = c.GetClientRect();
  // Grab the line in the middle and pull it up.
  const Point mid(r.Width() / 2, r.Height() / 2);
  guitest::MousePress(c, mid);
  guitest::MouseMove(c, Point(mid.x, mid.y - r.Height() / 4), MK_LBUTTON);
  guitest::MouseRelease(c, Point(mid.x, mid.y - r.Height() / 4));
  uitest::Pump();
  EXPECT_EQ(c.GetPointCount(), 3);
  EXPECT_EQ(doc().m_bGradeCurve, 1);
  EXPECT_GT(doc().m_gradeCurve[128], 150);
  // Three points on the straight line keep the curve on.
  c.RemoveAllPoints();
  c.AddPoint(0, 0), c.AddPoint(0.5, 0.5), c.AddPoint(1, 1);
  c.UpdateCurve();
  EXPECT_FALSE(CRightPaneGrade::IsStraightCurve(c));
  ASSERT_TRUE(guitest::ClickControl(pane, CRightPaneGrade::kResetCurves));
  uitest::Pump();
  EXPECT_EQ(doc().m_bGradeCurve, 0);
  EXPECT_EQ(doc().m_gradeCurve[128], 128);
  EXPECT_TRUE(CRightPaneGrade::IsStraightCurve(c));
  // A new input shows the straight line again and leaves the table alone.
  c.AddPoint(0.5, 0.9), c.UpdateCurve();
  doc().m_gradeCurve[10] = 99;
  pane.OnDocumentEvent(5, 15);
  EXPECT_TRUE(CRightPaneGrade::IsStraightCurve(c));
  EXPECT_EQ(doc().m_gradeCurve[10], 99);
}

TEST_F(GradePane, ARunLocksTheWheelsAndLeavesThePreview) {
  auto panel = ShowGrade();
  pane.OnPaneActivated();
  run->settings.m_bIdle = 0;
  pane.OnRunStateChanged(1);
  EXPECT_FALSE(pane.IsEnabled());
  EXPECT_EQ(start.IsRunning(), 1);
  EXPECT_FALSE(pane.GetControl(CRightPaneGrade::kResetColor)->IsWindowEnabled());
  ui::CColourWheelCtrl& w = pane.Wheel(1);
  guitest::MouseClick(w, w.MarkerPoint(120, 200));
  uitest::Pump();
  EXPECT_EQ(doc().m_nGradeAmount[1], 0);
  run->settings.m_bIdle = 1;
  pane.OnRunStateChanged(0);
  EXPECT_TRUE(pane.IsEnabled());
  EXPECT_TRUE(test::WindowMatchesGolden(pane, "pane_grade"));
}

// --- the canvas pane ---------------------------------------------------------------------

// A JPEG of w x h, grey with a strong weave (a texture) or a plain colour.
void WriteJpeg(const fs::path& path, int w, int h, bool weave, uint8_t grey = 128) {
  fs::create_directories(path.parent_path());
  CISImageEx im;
  ASSERT_EQ(im.Create(uint32_t(w), uint32_t(h), 24), 0u);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = im.GetPixels() + size_t(y) * im.GetRowBytes() + 3 * size_t(x);
      const uint8_t v = weave ? ((x / 4 + y / 4) % 2 ? 200 : 128) : grey;
      p[0] = p[1] = p[2] = v;
    }
  ASSERT_EQ(im.SaveFile(path, 0), 0u);
}

bool IsJpegFile(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  unsigned char b[2] = {};
  f.read(reinterpret_cast<char*>(b), 2);
  return f && b[0] == 0xFF && b[1] == 0xD8;
}

class CanvasPane : public FinishedPainting {
 protected:
  void SetUp() override {
    FinishedPainting::SetUp();
    WriteJpeg(stock / "objectpacks" / "canvas1.bgp", 64, 64, true);
    WriteJpeg(stock / "Canvas" / "linen.jpg", 32, 32, true);
    WriteJpeg(stock / "canvas" / "_default_.ppg", 120, 80, false, 170);
    WriteJpeg(stock / "canvas" / "_defaultmask_.ppg", 120, 80, false, 255);
    doc().RemoveCanvasFromPainting();
    pane.Presets().m_fnAsk = [this](const std::string& text, unsigned) {
      questions.push_back(text);
      return answer;
    };
    pane.Presets().m_fnAskName = [this](const std::string& proposal, std::string* name) {
      proposed = proposal;
      *name = typed;
      return !typed.empty();
    };
  }
  void TearDown() override {
    doc().RemoveCanvasFromPainting();
    FinishedPainting::TearDown();
  }
  void Key(Window& w, int key) {
    w.SetFocus();
    guitest::KeyClick(w, key);
    uitest::Pump();
  }
  CRightPaneCanvas pane;
  CRightPanelApply strip;
  std::vector<std::string> questions;
  int answer = 6;
  std::string typed, proposed;
};

TEST_F(CanvasPane, ATextureAppliesToThePaintingAndRemoveGivesItBack) {
  auto panel = Show(pane, strip);
  pane.OnPaneActivated();
  ASSERT_TRUE(pane.IsEnabled());
  EXPECT_EQ(pane.CanvasNames(),
            (std::vector<std::string>{"No Canvas", "WYL Oil Canvas", "WYL Paper Canvas", "Linen"}));
  // The keyboard picks the oil canvas: the working canvas and the strip follow.
  Key(pane.CanvasCombo(), vk::kDown);
  EXPECT_EQ(pane.CanvasCombo().GetCurSel(), 1);
  EXPECT_EQ(doc().Composer().CanvasTextureLive(), fs::path(pane.CanvasPaths()[1]));
  EXPECT_TRUE(pane.IsPending());
  EXPECT_TRUE(SameImage(doc().Output(), original));  // the preview alone changes nothing
  ClickApply(strip);
  EXPECT_FALSE(pane.IsPending());
  EXPECT_EQ(doc().m_bAppliedCanvas, 1);
  EXPECT_FALSE(SameImage(doc().Output(), original));
  // The wheel and keys move the strength; 0 leaves the painting as it was.
  Window* slider = pane.GetControl(CRightPaneCanvas::kStrength);
  ASSERT_NE(slider, nullptr);
  Key(*slider, vk::kRight);
  EXPECT_EQ(doc().Composer().CanvasStrengthLive(), 101);
  guitest::Wheel(*slider, Point(20, 5), 120);
  uitest::Pump();
  EXPECT_NE(pane.GetSliderPos(CRightPaneCanvas::kStrength), 101);
  // Dragged to the far left, then applied.
  const Rect sr = slider->GetClientRect();
  guitest::MousePress(*slider, Point(sr.left + 2, sr.Height() / 2));
  guitest::MouseMove(*slider, Point(sr.left - 80, sr.Height() / 2), MK_LBUTTON);
  guitest::MouseRelease(*slider, Point(sr.left - 80, sr.Height() / 2));
  uitest::Pump();
  EXPECT_EQ(doc().Composer().CanvasStrengthLive(), 0);
  // At strength 0 the texture presses nothing in: another texture gives the
  // same painting (the pane's canvas replaces the run's own).
  ClickApply(strip);
  CISImageEx atZero;
  ASSERT_EQ(atZero.Copy(doc().Output()), 0u);
  Key(pane.CanvasCombo(), vk::kDown);
  Key(pane.CanvasCombo(), vk::kDown);
  EXPECT_EQ(pane.CanvasCombo().GetCurSel(), 3);
  ClickApply(strip);
  EXPECT_EQ(doc().Composer().CanvasTexture(), fs::path(pane.CanvasPaths()[3]));
  EXPECT_TRUE(SameImage(doc().Output(), atZero));
  ClickRemove(strip);
  EXPECT_EQ(doc().m_bAppliedCanvas, 0);
  EXPECT_TRUE(SameImage(doc().Output(), original));
  // "Canvas in Flat Areas" locks the tenuity list and opens the profile.
  ASSERT_TRUE(guitest::ClickControl(pane, CRightPaneCanvas::kFlatAreas));
  uitest::Pump();
  EXPECT_EQ(doc().Composer().CanvasInFlatAreas(), 1);
  EXPECT_FALSE(pane.TenuityCombo().IsWindowEnabled());
  ASSERT_TRUE(guitest::ClickControl(pane, CRightPaneCanvas::kFlatAreas));
  uitest::Pump();
  EXPECT_EQ(doc().Composer().CanvasInFlatAreas(), 0);
  EXPECT_TRUE(pane.TenuityCombo().IsWindowEnabled());
}

TEST_F(CanvasPane, PresetsAreSavedLoadedAndDeletedInTheUserFolder) {
  auto panel = Show(pane, strip);
  pane.OnPaneActivated();
  EXPECT_EQ(pane.Presets().Grid().GetItemCount(), 0);
  Key(pane.CanvasCombo(), vk::kDown);
  Key(pane.TenuityCombo(), vk::kDown);  // "Thin Dark paint"
  EXPECT_EQ(doc().Composer().CanvasModeLive(), 1);
  // A name that would leave the folder is refused and writes nothing.
  typed = "../escape";
  ASSERT_TRUE(guitest::ClickControl(pane, PanePresetGrid::kSaveButton));
  uitest::Pump();
  EXPECT_EQ(proposed, "new preset");
  EXPECT_FALSE(fs::exists(docs / "WYL" / "escape.prs"));
  EXPECT_FALSE(fs::exists(User("canvas") / "../escape.prs"));
  typed = "oil look";
  questions.clear();
  ASSERT_TRUE(guitest::ClickControl(pane, PanePresetGrid::kSaveButton));
  uitest::Pump();
  EXPECT_TRUE(questions.empty());
  ASSERT_TRUE(fs::exists(User("canvas") / "oil look.prs"));
  ASSERT_TRUE(IsJpegFile(User("canvas") / "oil look.ppg"));
  CanvasPresetRecord saved;
  ASSERT_TRUE(saved.Load((User("canvas") / "oil look.prs").string()));
  EXPECT_EQ(saved.reference, "objectpacks\\canvas1.bgp");
  EXPECT_EQ(saved.tenuity, 1);
  // The thumbnail carries the weave on the plain sample.
  CISImageEx thumb;
  ASSERT_EQ(thumb.LoadFile(User("canvas") / "oil look.ppg", 0), 0u);
  int lo = 255, hi = 0;
  for (uint32_t x = 0; x < thumb.m_nWidth; ++x) {
    const int v = thumb.GetPixels()[3 * x];
    lo = std::min(lo, v), hi = std::max(hi, v);
  }
  EXPECT_GT(hi - lo, 20);
  ASSERT_EQ(pane.Presets().Grid().GetItemCount(), 1);
  EXPECT_EQ(pane.Presets().Listing().displayNames[0], "Oil look");
  // Saving again under the same name asks first; No keeps the file.
  answer = 7;
  ASSERT_TRUE(guitest::ClickControl(pane, PanePresetGrid::kSaveButton));
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0], "Style already Exist\nDo you want to overwrite the existing style: 'oil look' ?");
  // Back to no canvas, then a click on the preset's cell loads it.
  Key(pane.CanvasCombo(), vk::kUp);
  Key(pane.TenuityCombo(), vk::kUp);
  EXPECT_TRUE(doc().Composer().CanvasTextureLive().empty());
  CMultipleSelector& grid = pane.Presets().Grid();
  const Rect cell = grid.GetCellRect(grid.ComputeLayout(), 0);
  const Point at((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
  guitest::MouseClick(grid, at);
  uitest::Pump();
  EXPECT_EQ(pane.Presets().CurrentName(), "oil look");
  EXPECT_EQ(pane.CanvasCombo().GetCurSel(), 1);
  EXPECT_EQ(pane.TenuityCombo().GetCurSel(), 1);
  EXPECT_EQ(doc().Composer().CanvasModeLive(), 1);
  EXPECT_EQ(doc().Composer().CanvasTextureLive(), fs::path(pane.CanvasPaths()[1]));
  EXPECT_TRUE(pane.IsPending());
  grid.FinishSelectionGrowth();
  EXPECT_TRUE(test::WindowMatchesGolden(pane, "pane_canvas"));  // the strip blinks while pending
  // Delete asks as for a user file, then removes both files.
  answer = 6;
  questions.clear();
  ASSERT_TRUE(guitest::ClickControl(pane, PanePresetGrid::kDeleteButton));
  uitest::Pump();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0], "Confirm Delete\nDo you want to delete the User file: 'Oil look' ?");
  EXPECT_FALSE(fs::exists(User("canvas") / "oil look.prs"));
  EXPECT_FALSE(fs::exists(User("canvas") / "oil look.ppg"));
  EXPECT_EQ(pane.Presets().Grid().GetItemCount(), 0);
}

TEST_F(CanvasPane, AStockPresetIsListedAndCannotBeDeleted) {
  CanvasPresetRecord r;
  r.reference = "Canvas\\linen.jpg";
  r.strength = 150;
  ASSERT_TRUE(r.Save((stock / "canvas" / "default.prs").string()));
  auto panel = Show(pane, strip);
  pane.OnPaneActivated();
  ASSERT_EQ(pane.Presets().Grid().GetItemCount(), 1);
  EXPECT_EQ(pane.Presets().Listing().displayNames[0], "Default");
  ASSERT_TRUE(pane.LoadPreset(0));
  EXPECT_EQ(pane.CanvasCombo().GetCurSel(), 3);
  EXPECT_EQ(pane.GetSliderPos(CRightPaneCanvas::kStrength), 150);
  ASSERT_TRUE(guitest::ClickControl(pane, PanePresetGrid::kDeleteButton));
  uitest::Pump();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_NE(questions[0].find("Factory File"), std::string::npos);
  EXPECT_TRUE(fs::exists(stock / "canvas" / "default.prs"));
  // Saving under the stock name asks before making the user copy.
  typed = "default";
  answer = 6;
  ASSERT_TRUE(guitest::ClickControl(pane, PanePresetGrid::kSaveButton));
  uitest::Pump();
  ASSERT_EQ(questions.size(), 2u);
  EXPECT_TRUE(fs::exists(User("canvas") / "default.prs"));
  // A run locks the pane.
  run->settings.m_bIdle = 0;
  pane.OnRunStateChanged(1);
  EXPECT_FALSE(pane.IsEnabled());
  EXPECT_FALSE(pane.LoadPreset(0));
  EXPECT_FALSE(pane.CanvasCombo().IsWindowEnabled());
  run->settings.m_bIdle = 1;
  pane.OnRunStateChanged(0);
}

TEST_F(CanvasPane, APresetThatCannotBeWrittenShowsTheErrorGuide) {
  auto panel = Show(pane, strip);
  pane.OnPaneActivated();
  RecordingHost& docHost = test::HostOf(doc());
  docHost.ClearCalls();
  fs::create_directories(User("canvas") / "blocked.prs");  // a folder where the file would go
  typed = "blocked";
  std::string why;
  EXPECT_FALSE(pane.SavePreset(&why));
  EXPECT_FALSE(why.empty());
  EXPECT_EQ(docHost.CallsOf("GuideDialog"), std::vector<std::string>{"GuideDialog guide_error.htm"});
  EXPECT_FALSE(fs::exists(User("canvas") / "blocked.ppg"));
  EXPECT_TRUE(fs::is_directory(User("canvas") / "blocked.prs"));
  // A save that works shows no guide.
  docHost.ClearCalls();
  typed = "open";
  EXPECT_TRUE(pane.SavePreset());
  EXPECT_TRUE(docHost.CallsOf("GuideDialog").empty());
}

// --- the material and lights pane --------------------------------------------------------

class MaterialPane : public FinishedPainting {
 protected:
  void SetUp() override {
    FinishedPainting::SetUp();
    WriteJpeg(stock / "lights" / "_default_.ppg", 120, 80, false, 150);
    WriteJpeg(stock / "lights" / "_defaultmask_.ppg", 120, 80, true);
    pane.Presets().m_fnAsk = [this](const std::string& text, unsigned) {
      questions.push_back(text);
      return 6;
    };
    pane.Presets().m_fnAskName = [this](const std::string&, std::string* name) {
      *name = typed;
      return true;
    };
  }
  void TearDown() override {
    doc().RemoveLightFromPainting();
    FinishedPainting::TearDown();
  }
  CRightPane3D pane;
  CRightPanelApply strip;
  std::vector<std::string> questions;
  std::string typed = "soft relief";
};

TEST_F(MaterialPane, LightsAndMaterialApplyToThePaintingAndRemoveGivesItBack) {
  auto panel = Show(pane, strip);
  pane.OnPaneActivated();
  ASSERT_TRUE(pane.IsEnabled());
  EXPECT_EQ(doc().Composer().PaneReliefLight(), &pane.Model());
  ASSERT_EQ(pane.LightList().GetCount(), 1);
  EXPECT_EQ(pane.LightList().GetText(0), "Distant 1");
  // Lights by the buttons: numbered by kind, at most ten.
  ASSERT_TRUE(guitest::ClickControl(pane, CRightPane3D::kAddPoint));
  uitest::Pump();
  EXPECT_EQ(pane.LightList().GetText(1), "Point 1");
  EXPECT_EQ(pane.LightList().GetCurSel(), 1);
  EXPECT_EQ(pane.GetSliderPos(CRightPane3D::kIntensity), 100);
  EXPECT_TRUE(pane.IsPending());
  for (int i = 0; i < 9; ++i) ASSERT_TRUE(guitest::ClickControl(pane, CRightPane3D::kAddDistant));
  uitest::Pump();
  EXPECT_EQ(pane.Model().GetLightCount(), 10);
  EXPECT_EQ(pane.LightList().GetText(9), "Distant 9");
  ASSERT_TRUE(guitest::ClickControl(pane, CRightPane3D::kRemoveLight));
  uitest::Pump();
  EXPECT_EQ(pane.Model().GetLightCount(), 9);
  // The keyboard raises the shine (the third reflectivity) by one step.
  Window* shine = pane.GetControl(CRightPane3D::kGloss);
  ASSERT_NE(shine, nullptr);
  const int before = pane.GetSliderPos(CRightPane3D::kGloss);
  shine->SetFocus();
  guitest::KeyClick(*shine, vk::kRight);
  uitest::Pump();
  EXPECT_DOUBLE_EQ(pane.Model().m_coef.m_dSpecular, (before + 1) / 128.0);
  EXPECT_DOUBLE_EQ(pane.Ball().m_dSpecular, (before + 1) / 128.0);
  EXPECT_TRUE(SameImage(doc().Output(), original));
  ClickApply(strip);
  EXPECT_EQ(doc().m_bAppliedMaterial, 1);
  EXPECT_FALSE(SameImage(doc().Output(), original));
  ClickRemove(strip);
  EXPECT_EQ(doc().m_bAppliedMaterial, 0);
  EXPECT_TRUE(SameImage(doc().Output(), original));
  // While a painting runs nothing reaches the model or the painting.
  run->settings.m_bIdle = 0;
  pane.OnRunStateChanged(1);
  EXPECT_FALSE(pane.IsEnabled());
  pane.SendCommand(CRightPane3D::kAddDistant);
  pane.SendCommand(CRightPane3D::kApply);
  uitest::Pump();
  EXPECT_EQ(pane.Model().GetLightCount(), 9);
  EXPECT_EQ(doc().m_bAppliedMaterial, 0);
  run->settings.m_bIdle = 1;
  pane.OnRunStateChanged(0);
}

TEST_F(MaterialPane, TheThicknessCurveReachesThePainting) {
  auto panel = Show(pane, strip);
  pane.OnPaneActivated();
  uitest::Pump();
  // The relief from the painting's brightness, not from a brush height map.
  doc().Composer().SetUseHeightMap(0);
  ASSERT_TRUE(guitest::ClickControl(pane, CRightPane3D::kAddDistant));
  uitest::Pump();
  ClickApply(strip);
  ASSERT_EQ(doc().m_bAppliedMaterial, 1);
  EXPECT_EQ(doc().Composer().GetHeightCurve(), ThicknessCurve::Identity());
  CISImageEx straight;
  ASSERT_EQ(straight.Copy(doc().Output()), 0u);
  // A curve that flattens the dark half: the relief, and so the painting, change.
  ThicknessCurve& c = pane.Thickness();
  c.x = {0, 5000, 10000};
  c.y = {0, 0, 10000};
  for (int i = 0; i < 256; ++i) c.table[size_t(i)] = uint8_t(i < 128 ? 0 : (i - 128) * 2);
  ClickApply(strip);
  EXPECT_EQ(doc().Composer().GetHeightCurve(), c.table);
  EXPECT_FALSE(SameImage(doc().Output(), straight));
  // The straight line again gives the first result.
  c = ThicknessCurve();
  ClickApply(strip);
  EXPECT_TRUE(SameImage(doc().Output(), straight));
}

TEST_F(MaterialPane, PresetsKeepTheModelAndADamagedOneChangesNothing) {
  auto panel = Show(pane, strip);
  pane.OnPaneActivated();
  ASSERT_TRUE(guitest::ClickControl(pane, CRightPane3D::kAddPoint));
  pane.Model().m_nDepthPercent = 80;
  pane.Thickness().x = {0, 5000, 10000};
  pane.Thickness().y = {0, 7000, 10000};
  ASSERT_TRUE(guitest::ClickControl(pane, PanePresetGrid::kSaveButton));
  uitest::Pump();
  ASSERT_TRUE(fs::exists(User("lights") / "soft relief.mat"));
  ASSERT_TRUE(IsJpegFile(User("lights") / "soft relief.jpg"));
  ASSERT_EQ(pane.Presets().Grid().GetItemCount(), 1);
  // The thumbnail is lit: it differs from the plain sample.
  CISImageEx thumb;
  ASSERT_EQ(thumb.LoadFile(User("lights") / "soft relief.jpg", 0), 0u);
  int off = 0;
  for (uint32_t i = 0; i < thumb.m_nWidth * thumb.m_nHeight; ++i) off += std::abs(thumb.GetPixels()[3 * i] - 150) > 12;
  EXPECT_GT(off, int(thumb.m_nWidth * thumb.m_nHeight / 10));
  // Change the model, then load the preset by a click on its cell.
  SetStartingMaterial(pane.Model());
  pane.Thickness() = ThicknessCurve();
  pane.Model().m_nEffectChainPos = 2;
  CMultipleSelector& grid = pane.Presets().Grid();
  const Rect cell = grid.GetCellRect(grid.ComputeLayout(), 0);
  guitest::MouseClick(grid, Point((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
  uitest::Pump();
  EXPECT_EQ(pane.Model().GetLightCount(), 2);
  EXPECT_EQ(pane.Model().m_nDepthPercent, 80);
  EXPECT_EQ(pane.Model().m_nEffectChainPos, 2);  // not part of a preset
  EXPECT_EQ(pane.GetSliderPos(CRightPane3D::kThickness), 80);
  EXPECT_EQ(pane.LightList().GetText(1), "Point 1");
  EXPECT_EQ(pane.Thickness().x, (std::vector<int>{0, 5000, 10000}));
  EXPECT_EQ(pane.Presets().CurrentName(), "soft relief");
  grid.FinishSelectionGrowth();
  EXPECT_TRUE(test::WindowMatchesGolden(pane, "pane_material"));  // the strip blinks while pending
  // A record cut short is refused whole.
  {
    std::ifstream in(User("lights") / "soft relief.mat", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(User("lights") / "soft relief.mat", std::ios::binary | std::ios::trunc)
        .write(bytes.data(), std::streamsize(bytes.size() - 40));
  }
  pane.Model().m_nDepthPercent = 33;
  EXPECT_FALSE(pane.LoadPreset(0));
  EXPECT_EQ(pane.Model().m_nDepthPercent, 33);
  EXPECT_EQ(pane.Thickness().x.size(), 3u);
}

TEST_F(MaterialPane, APresetThatCannotBeWrittenShowsTheErrorGuide) {
  auto panel = Show(pane, strip);
  pane.OnPaneActivated();
  RecordingHost& docHost = test::HostOf(doc());
  docHost.ClearCalls();
  fs::create_directories(User("lights") / "soft relief.mat");
  std::string why;
  EXPECT_FALSE(pane.SavePreset(&why));
  EXPECT_FALSE(why.empty());
  EXPECT_EQ(docHost.CallsOf("GuideDialog"), std::vector<std::string>{"GuideDialog guide_error.htm"});
  EXPECT_FALSE(fs::exists(User("lights") / "soft relief.jpg"));
}

// The effect chain's places show as their pictures from the program's
// "Modules" folder; without them, as their names.
TEST_F(MaterialPane, TheEffectChainListShowsItsPictures) {
  auto panel = Show(pane, strip);
  pane.OnPaneActivated();
  CChainComboBox& chain = pane.Chain();
  ASSERT_EQ(chain.GetCount(), 3);
  EXPECT_FALSE(chain.HasPicture(0));
  SetKnownFolderForTests(KnownFolder::kStockContent, {});
  const fs::path modules = GetStockContentFolder() / "Modules";
  SetKnownFolderForTests(KnownFolder::kStockContent, stock);
  fs::create_directories(stock / "Modules");
  for (const char* name : {"chain1.bmp", "chain2.bmp", "chain3.bmp"}) {
    ASSERT_TRUE(fs::exists(modules / name)) << name;
    fs::copy_file(modules / name, stock / "Modules" / name, fs::copy_options::overwrite_existing);
  }
  chain.LoadPictures();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(chain.HasPicture(i)) << i;
  EXPECT_EQ(chain.GetItemHeight(), CChainComboBox::kPictureHeight);
  chain.SetCurSel(1);
  chain.ShowDropDown(true);
  uitest::Pump();
  Window* list = chain.GetPopup();
  ASSERT_NE(list, nullptr);
  list->Render().SavePng(test::ArtefactDir() / "pane_material_chain_list.png");
  EXPECT_TRUE(test::WindowMatchesGolden(*list, "pane_material_chain_list"));
  chain.ShowDropDown(false);
  uitest::Pump();
  chain.Render().SavePng(test::ArtefactDir() / "pane_material_chain_face.png");
  pane.Render().SavePng(test::ArtefactDir() / "pane_material_with_chain.png");
}

// --- the 360 pane ------------------------------------------------------------------------

TEST(PanoramaSteps, EachStepOpensOnlyWhenItMakesSense) {
  struct Case {
    PanoramaState s;
    PanoramaControls want;
  } cases[] = {
      {{false, false, false, false}, {false, false, false, false, false, false}},
      {{true, false, false, false}, {true, true, true, false, false, false}},
      {{true, true, false, false}, {true, false, false, true, false, false}},
      {{true, true, false, true}, {true, false, false, true, true, false}},
      {{true, true, true, true}, {true, true, false, false, false, true}},
      {{false, true, true, true}, {false, false, false, false, false, false}},
  };
  for (const Case& c : cases) {
    const PanoramaControls got = PanoramaEnabled(c.s);
    EXPECT_EQ(got.zoom, c.want.zoom);
    EXPECT_EQ(got.viewer, c.want.viewer);
    EXPECT_EQ(got.toCubic, c.want.toCubic);
    EXPECT_EQ(got.paint, c.want.paint);
    EXPECT_EQ(got.toEquirect, c.want.toEquirect);
    EXPECT_EQ(got.finish, c.want.finish);
  }
  EXPECT_EQ(PanoramaPaneValues::FaceSize(2), 1920);
  PanoramaPaneValues v;
  v.width = 50, v.ClampWidth();
  EXPECT_EQ(v.width, 200);
  v.width = 20000, v.ClampWidth();
  EXPECT_EQ(v.width, 10000);
}

class PanoramaPane : public test::ScratchContentFolders {
 protected:
  Host host{{240, 420}};
  test::RunDoc run;
  CRightPane360 pane;
};

TEST_F(PanoramaPane, FourStepsPaintAPanoramaAndSaveIt) {
  CWYLDoc& doc = *run.doc;
  pane.SetDocument(&doc);
  ASSERT_TRUE(pane.CreateModeless(&host, true));
  pane.MoveWindow(host.GetClientRect());
  ASSERT_TRUE(guitest::ShowAndWait(host));
  pane.OnPaneActivated();
  EXPECT_FALSE(pane.GetControl(CRightPane360::kToCubic)->IsWindowEnabled());  // no input yet
  // A 2:1 panorama as the input.
  const fs::path photo = test::ScratchDir("pano") / "pano.png";
  {
    CISImageEx im;
    ASSERT_EQ(im.Create(480, 240, 24), 0u);
    for (uint32_t y = 0; y < 240; ++y)
      for (uint32_t x = 0; x < 480; ++x) {
        uint8_t* p = im.GetPixels() + (size_t(y) * 480 + x) * 3;
        p[0] = uint8_t(x / 2), p[1] = uint8_t(y), p[2] = uint8_t(255 - x / 2);
      }
    ASSERT_EQ(im.SaveFile(photo, 2), 0u);
  }
  ASSERT_TRUE(doc.LoadInput(photo));
  pane.EnableSteps();
  EXPECT_TRUE(pane.GetControl(CRightPane360::kToCubic)->IsWindowEnabled());
  EXPECT_FALSE(pane.GetControl(CRightPane360::kPaint)->IsWindowEnabled());
  // Step 1 with the 2K faces.
  ASSERT_TRUE(guitest::ClickControl(pane, CRightPane360::kSize2K));
  ASSERT_TRUE(guitest::ClickControl(pane, CRightPane360::kToCubic));
  uitest::Pump();
  EXPECT_EQ(doc.Panes().CubeCross(), 1);
  EXPECT_EQ(doc.InputFileImage().m_nWidth, 4u * 512);
  EXPECT_FALSE(pane.GetControl(CRightPane360::kToCubic)->IsWindowEnabled());
  EXPECT_FALSE(pane.GetControl(CRightPane360::kSize8K)->IsWindowEnabled());
  EXPECT_TRUE(pane.GetControl(CRightPane360::kPaint)->IsWindowEnabled());
  EXPECT_FALSE(pane.GetControl(CRightPane360::kToEquirect)->IsWindowEnabled());
  EXPECT_TRUE(test::WindowMatchesGolden(pane, "pane_360"));
  // Step 2: the painting (the pane starts it through the Painter pane).
  ASSERT_TRUE(run.PaintToEnd());
  pane.EnableSteps();
  EXPECT_TRUE(pane.GetControl(CRightPane360::kToEquirect)->IsWindowEnabled());
  // Step 3 with a width below the least: 200 is used.
  Window* width = pane.GetControl(CRightPane360::kWidth);
  ASSERT_NE(width, nullptr);
  pane.SetControlText(CRightPane360::kWidth, "50");
  ASSERT_TRUE(guitest::ClickControl(pane, CRightPane360::kToEquirect));
  uitest::Pump();
  EXPECT_EQ(pane.Values().width, 200);
  ASSERT_TRUE(doc.Panes().Panorama().HasImage());
  EXPECT_EQ(doc.Panes().Panorama().m_nWidth, 200u);
  EXPECT_EQ(doc.Panes().Panorama().m_nHeight, 100u);
  EXPECT_FALSE(pane.GetControl(CRightPane360::kPaint)->IsWindowEnabled());
  EXPECT_FALSE(pane.GetControl(CRightPane360::kToEquirect)->IsWindowEnabled());
  EXPECT_TRUE(pane.GetControl(CRightPane360::kSave)->IsWindowEnabled());
  // Step 4 saves the result where the dialog says.
  const fs::path target = test::ScratchDir("pano") / "out.jpg";
  test::HostOf(doc).saveDialog = [&](const SaveDialogRequest& r, fs::path& chosen) {
    EXPECT_EQ(r.title, "Save 360 image");
    chosen = target;
    return true;
  };
  ASSERT_TRUE(guitest::ClickControl(pane, CRightPane360::kSave));
  uitest::Pump();
  CISImageEx saved;
  ASSERT_EQ(saved.LoadFile(target), 0u);
  EXPECT_EQ(saved.m_nWidth, 200u);
  // A run closes every step.
  run.settings.m_bIdle = 0;
  pane.OnRunStateChanged(1);
  for (int id : {CRightPane360::kFit, CRightPane360::kViewer, CRightPane360::kSave, CRightPane360::kResetStep3})
    EXPECT_FALSE(pane.GetControl(id)->IsWindowEnabled()) << id;
  run.settings.m_bIdle = 1;
  pane.OnRunStateChanged(0);
  // Reset Step 3 discards the result: step 3 opens again.
  ASSERT_TRUE(guitest::ClickControl(pane, CRightPane360::kResetStep3));
  uitest::Pump();
  EXPECT_FALSE(doc.Panes().Panorama().HasImage());
  EXPECT_TRUE(pane.GetControl(CRightPane360::kToEquirect)->IsWindowEnabled());
}

// --- the set the main frame holds --------------------------------------------------------

TEST_F(FinishedPainting, ShowingOneFinishingPaneLeavesTheOthersPreview) {
  CRightPaneDlg painter;
  FinishingPanes set(doc(), painter);
  Host colorHost{{240, 640}}, gradeHost{{240, 640}};
  auto c = set.CreateContent(FinishingPanes::kColorPane, colorHost, 52);
  auto g = set.CreateContent(FinishingPanes::kGradePane, gradeHost, 52);
  ASSERT_TRUE(c && g);
  EXPECT_EQ(set.CreateContent(4001, colorHost, 52), nullptr);
  ASSERT_TRUE(guitest::ShowAndWait(colorHost));
  ASSERT_TRUE(guitest::ShowAndWait(gradeHost));
  set.OnPaneShown(FinishingPanes::kColorPane);
  EXPECT_TRUE(set.Color().IsActive());
  EXPECT_EQ(doc().Panes().PaneMode(), 4);
  set.OnPaneShown(FinishingPanes::kGradePane);
  EXPECT_FALSE(set.Color().IsActive());
  EXPECT_TRUE(set.Grade().IsActive());
  EXPECT_EQ(doc().Panes().PaneMode(), 9);
  run->settings.m_bIdle = 0;
  set.OnRunStateChanged(1);
  EXPECT_FALSE(set.Grade().IsEnabled());
  run->settings.m_bIdle = 1;
  set.OnRunStateChanged(0);
  set.OnPaneShown(4001);
  EXPECT_FALSE(set.Grade().IsActive());
}

}  // namespace
}  // namespace wyl
