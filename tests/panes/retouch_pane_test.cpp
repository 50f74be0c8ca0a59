// The retouch pane offscreen: over a finished painting a reveal tool whose
// source the run left fills the painting with that source after Apply, and
// Remove brings the painting back; a dab paints the source in under the
// brush only; a tool whose source is missing says so and keeps the tool;
// nothing works while a run goes; its rendering is compared with a golden
// image.
#include <gtest/gtest.h>

#include "panes/windows/painting_tool_panes.h"
#include "platform/gui/application.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/panes/finished_painting.h"
#include "tests/support/golden.h"

namespace wyl {
namespace {

using namespace retouch_id;

class RetouchPane : public test::FinishedPaintingPane {
 protected:
  void SetUp() override {
    FinishedPaintingPane::SetUp();
    CISImageEx::DeleteTempImage("wyltemp_up.tmp");
    // The dry reveal the run left: the painting inverted, at half size.
    CISImageEx dry;
    ASSERT_EQ(dry.Copy(painting), 0u);
    for (uint32_t y = 0; y < dry.m_nHeight; ++y) {
      uint8_t* p = dry.GetPixels() + static_cast<size_t>(y) * dry.GetRowBytes();
      for (uint32_t x = 0; x < dry.m_nWidth * 3; ++x) p[x] = static_cast<uint8_t>(255 - p[x]);
    }
    ASSERT_EQ(dry.ResizeBilinear(static_cast<int32_t>(dry.m_nWidth / 2), static_cast<int32_t>(dry.m_nHeight / 2)), 0u);
    dry.StoreTempImage("wyltemp_dr.tmp");
  }
  void TearDown() override {
    CISImageEx::DeleteTempImage("wyltemp_dr.tmp");
    FinishedPaintingPane::TearDown();
  }
};

TEST_F(RetouchPane, RevealFillAppliesTheSourceAndRemoveRestoresThePainting) {
  PaintingToolPanes panes(doc);
  CRightPaneRetouch& p = panes.Retouch();
  auto content = panes.CreateContent(PaintingToolPanes::kRetouchPane, host, 35);
  ASSERT_TRUE(content);
  ASSERT_TRUE(guitest::ShowAndWait(host));
  uitest::Pump();
  EXPECT_TRUE(p.IsActive());
  EXPECT_EQ(doc.Panes().PaneMode(), 7);
  // No underpaint was left: its brush is off; the dry reveal's is on.
  EXPECT_FALSE(p.GetControl(kUnderpaint)->IsWindowEnabled());
  EXPECT_TRUE(p.GetControl(kSoftReveal)->IsWindowEnabled());
  // Asked anyway (the store changed since), it says why and keeps the tool.
  p.PostCommand(kUnderpaint, 0, nullptr);
  uitest::Pump();
  ASSERT_EQ(docHost.messages.size(), 1u);
  EXPECT_EQ(docHost.messages[0].substr(0, 28), "Underpaint was not calculate");
  EXPECT_EQ(p.Tool(), 1);
  ASSERT_TRUE(guitest::ClickControl(p, kSoftReveal));
  uitest::Pump();
  EXPECT_EQ(p.Tool(), 2);
  EXPECT_EQ(doc.Panes().RetouchTool(), 2);
  // A dab at the centre paints the dry reveal in there only.
  const int w = static_cast<int>(painting.m_nWidth), h = static_cast<int>(painting.m_nHeight);
  doc.Panes().Brush().SetOpacity(100);
  doc.Panes().Brush().Build();
  doc.ApplyRetouchDab(w / 2, h / 2, false);
  ASSERT_TRUE(guitest::ClickControl(panes.RetouchStrip(), 1328));
  uitest::Pump();
  EXPECT_EQ(doc.Composer().RetouchApplied(), 1);
  EXPECT_GT(test::DifferingPixels(doc.Output(), painting, w / 2 - 10, h / 2 - 10, w / 2 + 10, h / 2 + 10), 300);
  EXPECT_EQ(test::DifferingPixels(doc.Output(), painting, 0, 0, w / 4, h / 4), 0);
  ASSERT_TRUE(guitest::ClickControl(panes.RetouchStrip(), 1163));
  uitest::Pump();
  EXPECT_EQ(doc.Composer().RetouchApplied(), 0);
  EXPECT_EQ(test::DifferingPixels(doc.Output(), painting), 0);
  // Fill: the whole painting becomes the dry reveal (resized to the painting).
  p.OnPaneDeactivated();
  p.OnPaneActivated();
  ASSERT_TRUE(guitest::ClickControl(p, kSoftReveal));
  ASSERT_TRUE(guitest::ClickControl(p, kFill));
  uitest::Pump();
  EXPECT_TRUE(p.IsPending());
  ASSERT_TRUE(guitest::ClickControl(panes.RetouchStrip(), 1328));
  uitest::Pump();
  EXPECT_GT(test::DifferingPixels(doc.Output(), painting), w * h * 9 / 10);
  EXPECT_TRUE(test::WindowMatchesGolden(*content, "pane_retouch"));
  ASSERT_TRUE(guitest::ClickControl(panes.RetouchStrip(), 1163));
  uitest::Pump();
  EXPECT_EQ(test::DifferingPixels(doc.Output(), painting), 0);
  // The wheel over the size slider changes the brush.
  Window* size = p.GetControl(kSize);
  const Rect r = size->GetWindowRect();
  const int before = p.GetSliderPos(kSize);
  guitest::Wheel(*size, Point(r.Width() / 2, r.Height() / 2), 120);
  uitest::Pump();
  EXPECT_EQ(doc.Panes().Brush().GetDiameter(), before - 1);
  // The view shows the brush's size while the slider moves, not after.
  EXPECT_TRUE(doc.Panes().BrushPreview());
  EXPECT_TRUE(Application::PumpingWait([&] { return !doc.Panes().BrushPreview(); }, 3000));

  // While a run goes nothing is applied and the preview ends.
  settings.m_bIdle = 0;
  panes.OnRunStateChanged(1);
  EXPECT_FALSE(p.IsEnabled());
  EXPECT_FALSE(p.GetControl(kFill)->IsWindowEnabled());
  EXPECT_EQ(doc.Panes().PaneMode(), 0);
  p.PostCommand(kApply, 0, nullptr);
  uitest::Pump();
  EXPECT_EQ(doc.Composer().RetouchApplied(), 0);
  settings.m_bIdle = 1;
  panes.OnRunStateChanged(0);
  EXPECT_EQ(doc.Panes().PaneMode(), 7);
}

}  // namespace
}  // namespace wyl
