// The brush follow pane offscreen: preview spacing; with custom follow on
// the fill buttons set the edited fields, a ".brf" file saves and loads them,
// choosing "Both" over differing fields asks before merging; nothing changes
// while a run goes; the rendering is compared with a golden image.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "panes/follow_pane_values.h"
#include "panes/windows/painting_tool_panes.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/panes/finished_painting.h"
#include "tests/support/golden.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;
using namespace follow_id;

TEST(FollowPaneValues, PreviewSpacingFollowsTheDensity) {
  const std::pair<int, int> cases[] = {{0, 20}, {50, 10}, {74, 5}, {75, 5}, {100, 5}};
  for (const auto& [pos, spacing] : cases) EXPECT_EQ(FollowPreviewSpacing(pos), spacing) << pos;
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
  EXPECT_EQ(pv.m_bCustomBrushFollow, 1);
  EXPECT_TRUE(p.GetControl(kSet45)->IsWindowEnabled());
  EXPECT_EQ(p.EditedField(), 2);
  ASSERT_TRUE(guitest::ClickControl(p, kSet45));
  uitest::Pump();
  EXPECT_TRUE(AllAngles(pv.m_FollowFlowUnderpaint, kFollowAngle45));
  EXPECT_TRUE(AllAngles(pv.m_FollowFlowDetail, kFollowAngle45));
  // Saved, overwritten, loaded back.
  const fs::path file = root / "flow.brf";
  p.m_fnChooseFile = [&](bool, const std::string&, std::string* path) {
    *path = file.string();
    return true;
  };
  ASSERT_TRUE(guitest::ClickControl(p, kSave));
  ASSERT_TRUE(fs::exists(file));
  ASSERT_TRUE(guitest::ClickControl(p, kSet0));
  EXPECT_TRUE(AllAngles(pv.m_FollowFlowUnderpaint, kFollowAngle0));
  ASSERT_TRUE(guitest::ClickControl(p, kLoad));
  uitest::Pump();
  EXPECT_TRUE(AllAngles(pv.m_FollowFlowUnderpaint, kFollowAngle45));
  // A damaged file is refused with a message and changes nothing.
  { std::ofstream(file, std::ios::binary | std::ios::trunc) << "xx"; }
  ASSERT_TRUE(guitest::ClickControl(p, kLoad));
  EXPECT_TRUE(AllAngles(pv.m_FollowFlowUnderpaint, kFollowAngle45));
  EXPECT_FALSE(docHost.messages.empty());
  // Only the underpaint field set to 90; "Both" then asks before merging.
  ASSERT_TRUE(guitest::ClickControl(p, kUnderpaint));
  EXPECT_EQ(p.EditedField(), 0);
  ASSERT_TRUE(guitest::ClickControl(p, kSet90));
  EXPECT_TRUE(AllAngles(pv.m_FollowFlowDetail, kFollowAngle45));
  docHost.answer = false;
  ASSERT_TRUE(guitest::ClickControl(p, kBoth));
  EXPECT_EQ(docHost.questions.size(), 1u);
  EXPECT_EQ(p.EditedField(), 0);
  EXPECT_TRUE(AllAngles(pv.m_FollowFlowDetail, kFollowAngle45));
  docHost.answer = true;
  ASSERT_TRUE(guitest::ClickControl(p, kBoth));
  EXPECT_EQ(p.EditedField(), 2);
  EXPECT_TRUE(AllAngles(pv.m_FollowFlowDetail, kFollowAngle90));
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
  EXPECT_TRUE(AllAngles(pv.m_FollowFlowUnderpaint, kFollowAngle90));
}

}  // namespace
}  // namespace wyl
