// The brush follow pane offscreen: preview spacing; with custom follow on
// the fill buttons set the edited fields, a ".brf" file saves and loads them,
// choosing "Both" over differing fields asks before merging; nothing changes
// while a run goes; the rendering is compared with a golden image.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "panes/follow_pane_values.h"
#include "panes/windows/painting_tool_panes.h"
#include "platform/gui/application.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/panes/finished_painting.h"
#include "tests/support/golden.h"
#include "ui/black_slider.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;
using namespace follow_id;

TEST(FollowPaneValues, PreviewSpacingFollowsTheDensity) {
  const std::pair<int, int> cases[] = {{0, 20}, {50, 10}, {74, 5}, {75, 5}, {100, 5}};
  for (const auto& [pos, spacing] : cases) EXPECT_EQ(FollowPreviewSpacing(pos), spacing) << pos;
}

TEST(FollowPaneValues, SweepSlidersHoldTheirRangesAndLabelTheirValues) {
  struct Case {
    int smooth, sensitivity, minLength, curvature;
    SweepSliderPositions want;
    const char* smoothText;
    const char* curvatureText;
  } cases[] = {
      {20, 6, 55, 50, {20, 25, 55, 50}, "Structure Smoothness: 20", "Curvature: 5.0 deg"},
      {0, 0, 10, 300, {0, 30, 40, 120}, "Structure Smoothness: Auto", "Curvature: 12.0 deg"},
      {99, 45, 95, 19, {80, 1, 90, 20}, "Structure Smoothness: 80", "Curvature: 2.0 deg"},
  };
  for (const Case& c : cases) {
    const SweepSliderPositions p = SweepPositions(c.smooth, c.sensitivity, c.minLength, c.curvature);
    EXPECT_EQ(p.smooth, c.want.smooth);
    EXPECT_EQ(p.sensitivity, c.want.sensitivity);
    EXPECT_EQ(p.minLength, c.want.minLength);
    EXPECT_EQ(p.curvature, c.want.curvature);
    const auto texts = SweepTexts(p);
    EXPECT_EQ(texts[0], c.smoothText);
    EXPECT_EQ(texts[3], c.curvatureText);
  }
  EXPECT_EQ(SweepTexts(SweepPositions(20, 6, 55, 50))[2], "Minimum Stroke Length: 55%");
  EXPECT_EQ(SweepSensitivityFromSlider(25), 6);
}

// Whether every angle of the field is `a`.
bool AllAngles(const CBrushFlowField& f, uint8_t a) {
  if (!f.HasAngleMap()) return false;
  const size_t n = static_cast<size_t>(f.GetWidth()) * f.GetHeight();
  for (size_t i = 0; i < n; ++i)
    if (f.GetAngleMap()[i] != a) return false;
  return true;
}

class FollowPane : public test::FinishedPaintingPane {};

TEST_F(FollowPane, FillsSaveLoadAndMergeTheFields) {
  PaintingToolPanes panes(doc);
  CRightPaneFollow& p = panes.Follow();
  auto content = panes.CreateContent(PaintingToolPanes::kFollowPane, host, 0);
  ASSERT_TRUE(content);
  ASSERT_TRUE(guitest::ShowAndWait(host));
  uitest::Pump();
  ASSERT_TRUE(p.IsPaintEnabled());
  // Off until "Custom Brush Follow" is checked.
  EXPECT_FALSE(p.GetControl(kSet45)->IsWindowEnabled());
  ASSERT_TRUE(guitest::ClickControl(p, kCustom));
  uitest::Pump();
  CPanePreviews& pv = doc.Panes();
  EXPECT_EQ(pv.CustomBrushFollow(), 1);
  EXPECT_TRUE(p.GetControl(kSet45)->IsWindowEnabled());
  EXPECT_EQ(p.EditedField(), 2);
  ASSERT_TRUE(guitest::ClickControl(p, kSet45));
  uitest::Pump();
  EXPECT_TRUE(AllAngles(pv.FollowFlowUnderpaint(), kFollowAngle45));
  EXPECT_TRUE(AllAngles(pv.FollowFlowDetail(), kFollowAngle45));
  // Saved, overwritten, loaded back.
  const fs::path file = root / "flow.brf";
  p.m_fnChooseFile = [&](bool, const std::string&, std::string* path) {
    *path = file.string();
    return true;
  };
  ASSERT_TRUE(guitest::ClickControl(p, kSave));
  ASSERT_TRUE(fs::exists(file));
  ASSERT_TRUE(guitest::ClickControl(p, kSet0));
  EXPECT_TRUE(AllAngles(pv.FollowFlowUnderpaint(), kFollowAngle0));
  ASSERT_TRUE(guitest::ClickControl(p, kLoad));
  uitest::Pump();
  EXPECT_TRUE(AllAngles(pv.FollowFlowUnderpaint(), kFollowAngle45));
  // A damaged file is refused with a message and changes nothing.
  { std::ofstream(file, std::ios::binary | std::ios::trunc) << "xx"; }
  ASSERT_TRUE(guitest::ClickControl(p, kLoad));
  EXPECT_TRUE(AllAngles(pv.FollowFlowUnderpaint(), kFollowAngle45));
  EXPECT_FALSE(docHost.messages.empty());
  // Only the underpaint field set to 90; "Both" then asks before merging.
  ASSERT_TRUE(guitest::ClickControl(p, kUnderpaint));
  EXPECT_EQ(p.EditedField(), 0);
  ASSERT_TRUE(guitest::ClickControl(p, kSet90));
  EXPECT_TRUE(AllAngles(pv.FollowFlowDetail(), kFollowAngle45));
  docHost.answer = false;
  ASSERT_TRUE(guitest::ClickControl(p, kBoth));
  EXPECT_EQ(docHost.questions.size(), 1u);
  EXPECT_EQ(p.EditedField(), 0);
  EXPECT_TRUE(AllAngles(pv.FollowFlowDetail(), kFollowAngle45));
  docHost.answer = true;
  ASSERT_TRUE(guitest::ClickControl(p, kBoth));
  EXPECT_EQ(p.EditedField(), 2);
  EXPECT_TRUE(AllAngles(pv.FollowFlowDetail(), kFollowAngle90));
  // The same fields: no question.
  ASSERT_TRUE(guitest::ClickControl(p, kDetail));
  ASSERT_TRUE(guitest::ClickControl(p, kBoth));
  EXPECT_EQ(docHost.questions.size(), 2u);
  // The wheel over the density slider changes the preview spacing.
  Window* density = p.GetControl(kDensity);
  const Rect r = density->GetWindowRect();
  guitest::Wheel(*density, Point(r.Width() / 2, r.Height() / 2), -120 * 30);
  uitest::Pump();
  EXPECT_EQ(p.PreviewSpacing(), FollowPreviewSpacing(p.GetSliderPos(kDensity)));
  ASSERT_TRUE(guitest::ClickControl(p, kRandom));
  EXPECT_EQ(p.BrushMode(), 2);
  EXPECT_TRUE(test::WindowMatchesGolden(*content, "pane_follow"));

  // While a run goes the pane is off and changes nothing.
  settings.m_bIdle = 0;
  panes.OnRunStateChanged(1);
  EXPECT_FALSE(p.IsPaintEnabled());
  EXPECT_FALSE(p.GetControl(kCustom)->IsWindowEnabled());
  p.PostCommand(kSet0, 0, nullptr);
  uitest::Pump();
  EXPECT_TRUE(AllAngles(pv.FollowFlowUnderpaint(), kFollowAngle90));
}

TEST_F(FollowPane, CustomSweepStartsFromThePaintingAndSteersIt) {
  // A template with aligned brushes and curved strokes.
  doc.m_brushAngles.Allocate();
  doc.m_brushEngine.m_bSweepEnable = 1;
  doc.m_brushEngine.m_nSweepFieldSmooth = 30;
  doc.m_brushEngine.m_nSweepAmpThresh = 11;
  doc.m_brushEngine.m_nSweepMinLen = 60;
  doc.m_brushEngine.m_nSweepTurnLimit = 70;
  doc.m_brushEngine.m_bSweepFlowing = 0;
  doc.m_brushEngineTemplate = doc.m_brushEngine;
  doc.m_brushEngineTemplate.m_nSweepFieldSmooth = 12;
  doc.m_brushEngineTemplate.m_nSweepTurnLimit = 90;
  PaintingToolPanes panes(doc);
  CRightPaneFollow& p = panes.Follow();
  auto content = panes.CreateContent(PaintingToolPanes::kFollowPane, host, 0);
  ASSERT_TRUE(content);
  ASSERT_TRUE(guitest::ShowAndWait(host));
  uitest::Pump();
  // Off: the painting's own values are shown and cannot be edited.
  EXPECT_TRUE(p.IsSweepAllowed());
  EXPECT_FALSE(p.IsSweepEditable());
  auto* smooth = dynamic_cast<ui::CBlackSlider*>(p.GetControl(kSmooth));
  ASSERT_NE(smooth, nullptr);
  EXPECT_FALSE(smooth->IsEnabledLook());
  EXPECT_EQ(p.GetSliderPos(kSmooth), 30);
  EXPECT_EQ(p.GetSliderPos(kSensitivity), 31 - 11);
  EXPECT_EQ(p.GetControl(kCurvatureLabel)->GetWindowText(), "Curvature: 7.0 deg");
  // On: the custom set starts from the painting's values.
  ASSERT_TRUE(guitest::ClickControl(p, kCustomSweep));
  uitest::Pump();
  CStrokeCanvas& canvas = doc.Canvas();
  ASSERT_TRUE(canvas.IsCustomSweep());
  EXPECT_TRUE(p.IsSweepEditable());
  EXPECT_EQ(canvas.CustomSweep(), canvas.PaintingSweep());
  EXPECT_TRUE(smooth->IsEnabledLook());
  // A drag of the curvature slider: the set takes it at the end.
  Window* curvature = p.GetControl(kCurvature);
  const Rect r = curvature->GetWindowRect();
  guitest::Wheel(*curvature, Point(r.Width() / 2, r.Height() / 2), 120 * 5);
  // The slider ends its track once the wheel has settled.
  EXPECT_TRUE(Application::PumpingWait([&] { return canvas.CustomSweep().curvature != 70; }, 3000));
  EXPECT_EQ(canvas.CustomSweep().curvature, p.GetSliderPos(kCurvature));
  // "Flowing Strokes" and "Template Default" change only the custom set.
  ASSERT_TRUE(guitest::ClickControl(p, kFlowing));
  EXPECT_EQ(canvas.CustomSweep().flowing, 1);
  EXPECT_EQ(doc.m_brushEngine.m_bSweepFlowing, 0);
  ASSERT_TRUE(guitest::ClickControl(p, kTemplateDefault));
  uitest::Pump();
  EXPECT_EQ(canvas.CustomSweep(), canvas.TemplateSweep());
  EXPECT_EQ(p.GetSliderPos(kCurvature), 90);
  EXPECT_EQ(p.GetControl(kSmoothLabel)->GetWindowText(), "Structure Smoothness: 12");
  EXPECT_TRUE(test::WindowMatchesGolden(*content, "pane_follow_sweep"));
  // Off again: the painting's own values come back, the set is kept.
  ASSERT_TRUE(guitest::ClickControl(p, kCustomSweep));
  uitest::Pump();
  EXPECT_FALSE(canvas.IsCustomSweep());
  EXPECT_EQ(p.GetSliderPos(kCurvature), 70);
  EXPECT_EQ(canvas.CustomSweep().curvature, 90);
  // A template without aligned brushes allows no custom sweep.
  doc.m_brushAngles.Release();
  p.ReloadValues();
  EXPECT_FALSE(p.IsSweepAllowed());
  EXPECT_FALSE(p.GetControl(kCustomSweep)->IsWindowEnabled());
}

}  // namespace
}  // namespace wyl
