// The inpaint pane offscreen: a spot marked with the heal brush is healed
// into the working input, a cancelled heal changes nothing, "Reset All"
// brings the entry image back, leaving the pane hands a healed input to the
// document; nothing works while a run goes; the rendering is compared with a
// golden image.
#include <gtest/gtest.h>

#include "panes/windows/painting_tool_panes.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/panes/finished_painting.h"
#include "tests/support/golden.h"

namespace wyl {
namespace {

using namespace inpaint_id;

class InpaintPane : public test::FinishedPaintingPane {
 protected:
  // Marks a spot of the working input with the heal brush.
  void MarkSpot(int x, int y) {
    doc.Panes().Brush().SetDiameter(16);
    doc.Panes().Brush().Build();
    doc.ApplyInpaintDab(x, y, false, false);
  }
  int Marked() const {
    const auto& m = doc.Panes().InpaintMask();
    int n = 0;
    for (int i = 0; i < m.GetWidth() * m.GetHeight(); ++i) n += m.GetData()[i] == 0;
    return n;
  }
};

TEST_F(InpaintPane, HealChangesTheMarkedSpotAndResetBringsTheEntryImageBack) {
  PaintingToolPanes panes(doc);
  CRightPaneInpaint& p = panes.Inpaint();
  auto content = panes.CreateContent(PaintingToolPanes::kInpaintPane, host, 0);
  ASSERT_TRUE(content);
  ASSERT_TRUE(guitest::ShowAndWait(host));
  uitest::Pump();
  ASSERT_TRUE(p.IsActive());
  ASSERT_TRUE(p.IsEnabled());
  CPanePreviews& pv = doc.Panes();
  CISImageEx input;
  ASSERT_EQ(input.Copy(doc.InputImage()), 0u);
  EXPECT_EQ(pv.PaneMode(), 8);
  ASSERT_TRUE(pv.InputWork().HasImage());
  CISImageEx entry;
  ASSERT_EQ(entry.Copy(pv.InputWork()), 0u);
  const int w = static_cast<int>(entry.m_nWidth), h = static_cast<int>(entry.m_nHeight);
  // "1. Paint Mask" of the heal brush: tool 6 with a hard opaque brush.
  ASSERT_TRUE(guitest::ClickControl(p, kHealMask));
  uitest::Pump();
  EXPECT_EQ(p.Tool(), 6);
  EXPECT_EQ(pv.InpaintTool(), 6);
  EXPECT_EQ(p.GetSliderPos(kOpacity), 100);
  MarkSpot(w / 2, h / 3);
  ASSERT_GT(Marked(), 50);
  // A cancelled heal changes nothing.
  p.m_fnHealProgress = [](int) { return true; };
  ASSERT_TRUE(guitest::ClickControl(p, kHeal));
  uitest::Pump();
  EXPECT_EQ(test::DifferingPixels(pv.InputWork(), entry), 0);
  // A finished heal changes the spot only.
  MarkSpot(w / 2, h / 3);
  int calls = 0;
  p.m_fnHealProgress = [&](int) { return ++calls < 0; };
  ASSERT_TRUE(guitest::ClickControl(p, kHeal));
  uitest::Pump();
  EXPECT_GT(calls, 0);
  EXPECT_EQ(Marked(), 0);
  EXPECT_EQ(pv.InputEdited(), 1);
  EXPECT_GT(test::DifferingPixels(pv.InputWork(), entry, w / 2 - 8, h / 3 - 8, w / 2 + 8, h / 3 + 8), 20);
  EXPECT_EQ(test::DifferingPixels(pv.InputWork(), entry, 0, 0, w / 4, h / 4), 0);
  EXPECT_TRUE(test::WindowMatchesGolden(*content, "pane_inpaint"));
  // Reset All: the entry image again.
  ASSERT_TRUE(guitest::ClickControl(p, kReset));
  uitest::Pump();
  EXPECT_EQ(test::DifferingPixels(pv.InputWork(), entry), 0);
  EXPECT_EQ(pv.InputEdited(), 0);
  // Healed again and the pane left: the document's input is the healed one.
  ASSERT_TRUE(guitest::ClickControl(p, kHealMask));
  MarkSpot(w / 2, h / 3);
  ASSERT_TRUE(guitest::ClickControl(p, kHeal));
  uitest::Pump();
  panes.OnPaneShown(PaintingToolPanes::kOutlinePane);
  EXPECT_FALSE(p.IsActive());
  EXPECT_NE(test::DifferingPixels(doc.InputImage(), input), 0);
}

TEST_F(InpaintPane, NothingWorksWhileARunGoes) {
  PaintingToolPanes panes(doc);
  CRightPaneInpaint& p = panes.Inpaint();
  auto content = panes.CreateContent(PaintingToolPanes::kInpaintPane, host, 0);
  ASSERT_TRUE(content);
  ASSERT_TRUE(guitest::ShowAndWait(host));
  settings.m_bIdle = 0;
  panes.OnRunStateChanged(1);
  EXPECT_FALSE(p.IsEnabled());
  EXPECT_FALSE(p.IsActive());
  EXPECT_FALSE(p.GetControl(kHeal)->IsWindowEnabled());
  p.PostCommand(kHealMask, 0, nullptr);
  uitest::Pump();
  EXPECT_EQ(p.Tool(), 20);
}

}  // namespace
}  // namespace wyl
