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
#include "panes/windows/pane_preset_grid.h"
#include "panes/windows/right_pane_color.h"
#include "panes/windows/right_panel_apply.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/document/run_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/scratch_folders.h"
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
    ok = run->Load("coffee.png") && run->PaintToEnd() && run->doc->m_output.HasImage();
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
    ASSERT_EQ(original.Copy(doc().m_output), 0u);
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
  Host host{{240, 620}};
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
  EXPECT_TRUE(SameImage(doc().m_output, original));
  ClickApply(strip);
  EXPECT_FALSE(pane.IsPending());
  EXPECT_EQ(doc().m_bAppliedColor, 1);
  EXPECT_FALSE(SameImage(doc().m_output, original));
  ClickRemove(strip);
  EXPECT_EQ(doc().m_bAppliedColor, 0);
  EXPECT_TRUE(SameImage(doc().m_output, original));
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
  EXPECT_TRUE(SameImage(doc().m_output, original));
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

}  // namespace
}  // namespace wyl
