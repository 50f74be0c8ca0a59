// The quick-tool pane's pages offscreen. The layer page follows the layer the
// Layers pane chooses: knobs for an effect layer, the curve editor for a
// curve layer; a knob or curve dragged with the mouse changes the layer,
// previews the stack and leaves one undo snapshot when it ends; the
// histogram follows the previews. The three pages switch with the run and
// the layers preview. Renderings are compared with golden images.
#include <gtest/gtest.h>

#include "app/panel_layer_gui.h"
#include "app/panel_quick_tool.h"
#include "help/windows/help_pane_dlg.h"
#include "layers/layer.h"
#include "layers/layer_master.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/panes/finished_painting.h"
#include "tests/support/golden.h"

namespace wyl {
namespace {

// Hands the document's events to the page, as the main frame does.
struct ForwardingHost : test::PaneDocHost {
  void BroadcastToPanes(int a, int b, int c) override {
    if (panel) panel->OnDocEvent(a, b, c);
  }
  CPanelLayerGUI* panel = nullptr;
};

class LayerPanelTest : public test::FinishedPaintingPane {
 protected:
  void TearDown() override {
    doc.SetHost(&docHost);
    FinishedPaintingPane::TearDown();
  }
  void Build() {
    CLayerMaster& s = doc.Composer().Layers();
    s.ResetToDefault();
    blur = s.AddLayer(12, -1);
    curves = s.AddLayer(13, -1);
    ASSERT_TRUE(blur && curves);
    panel = std::make_unique<CPanelLayerGUI>(&host);
    panel->SetDocument(&doc);
    forward.panel = panel.get();
    doc.SetHost(&forward);
    ASSERT_TRUE(panel->CreateModeless(&host, true));
    panel->MoveWindow(host.GetClientRect(), true);
    ASSERT_TRUE(guitest::ShowAndWait(host));
    uitest::Pump();
  }
  int SliderRow() const {
    for (int i = 0; i < panel->Knobs().GetRowCount(); ++i)
      if ((panel->Knobs().GetRowType(i) == 0 || panel->Knobs().GetRowType(i) == 14) && panel->Knobs().IsRowEditable(i))
        return i;
    return -1;
  }
  ForwardingHost forward;
  CLayer* blur = nullptr;
  CLayer* curves = nullptr;
  std::unique_ptr<CPanelLayerGUI> panel;
};

TEST_F(LayerPanelTest, KnobsAndCurvesOfTheChosenLayerEditItWithOneUndoStepPerEdit) {
  Build();
  CLayerMaster& s = doc.Composer().Layers();
  doc.Panes().SetPaneMode(3);
  // A Blur layer shows its knobs.
  panel->OnDocEvent(1, 10, blur->m_nUniqueId);
  uitest::Pump();
  EXPECT_EQ(panel->ShownLayerId(), blur->m_nUniqueId);
  EXPECT_EQ(panel->Header().GetWindowText(), "Gaussian Blur");
  EXPECT_TRUE(panel->Knobs().IsWindowVisible());
  EXPECT_FALSE(panel->CurveEditor(13).IsWindowVisible());
  ASSERT_EQ(panel->Knobs().GetRowCount(), blur->GetParams().GetCount());
  const int row = SliderRow();
  ASSERT_GE(row, 0);
  const double before = blur->GetParams().GetEntry(row)->value;
  const size_t undo0 = s.GetUndoCount();
  // Dragging the knob: the layer follows, one snapshot when it is let go.
  const Rect r = panel->Knobs().GetRowRect(row);
  const Point start(r.left + 20, r.top + 5);
  guitest::MousePress(panel->Knobs(), start);
  guitest::MouseMove(panel->Knobs(), Point(start.x + 30, start.y), MK_LBUTTON);
  guitest::MouseMove(panel->Knobs(), Point(start.x + 60, start.y), MK_LBUTTON);
  guitest::MouseRelease(panel->Knobs(), Point(start.x + 60, start.y));
  uitest::Pump();
  EXPECT_NE(blur->GetParams().GetEntry(row)->value, before);
  EXPECT_EQ(s.GetUndoCount(), undo0 + 1);
  EXPECT_EQ(s.GetRedoCount(), 0u);
  EXPECT_EQ(s.m_nSelectedLayerId, blur->m_nUniqueId);
  // The full preview's histogram holds the painting's pixels.
  uint64_t counted = 0;
  for (int i = 0; i < 256; ++i) counted += panel->Counts().Red()[i];
  EXPECT_GT(counted, 0u);
  EXPECT_TRUE(test::WindowMatchesGolden(*panel, "quick_tool_layer_knobs"));

  // The Curves layer shows the curve editor with its points.
  curves->ClearCurvePoints();
  curves->AddCurvePoint(0.0, 0.0);
  curves->AddCurvePoint(0.5, 0.7);
  curves->AddCurvePoint(1.0, 1.0);
  panel->OnDocEvent(1, 10, curves->m_nUniqueId);
  uitest::Pump();
  ui::CBlackProfile& editor = panel->CurveEditor(13);
  EXPECT_FALSE(panel->Knobs().IsWindowVisible());
  EXPECT_TRUE(editor.IsWindowVisible());
  ASSERT_EQ(editor.GetPointCount(), 3);
  EXPECT_DOUBLE_EQ(editor.GetPointY(1), 0.7);
  // The middle point dragged down: the layer takes the points and the table.
  const Rect er = editor.GetClientRect();
  const auto at = [&](double x, double y) {
    return Point(er.left + int(x * er.Width()), er.top + int((1.0 - y) * er.Height()));
  };
  const size_t undo1 = s.GetUndoCount();
  guitest::MousePress(editor, at(0.5, 0.7));
  guitest::MouseMove(editor, at(0.5, 0.5), MK_LBUTTON);
  guitest::MouseMove(editor, at(0.5, 0.3), MK_LBUTTON);
  guitest::MouseRelease(editor, at(0.5, 0.3));
  uitest::Pump();
  ASSERT_EQ(curves->GetCurvePointCount(), 3);
  double x = 0, y = 0;
  curves->GetCurvePoint(1, x, y);
  EXPECT_NEAR(y, 0.3, 0.03);
  ASSERT_EQ(curves->m_LUT.size(), 256u);
  EXPECT_EQ(curves->m_LUT[128], editor.m_table[128]);
  EXPECT_LT(curves->m_LUT[128], 110);
  EXPECT_EQ(s.GetUndoCount(), undo1 + 1);
  EXPECT_TRUE(test::WindowMatchesGolden(*panel, "quick_tool_layer_curve"));

  // Back to Blur: the knobs again, the editor hidden.
  panel->OnDocEvent(1, 10, blur->m_nUniqueId);
  uitest::Pump();
  EXPECT_TRUE(panel->Knobs().IsWindowVisible());
  EXPECT_FALSE(editor.IsWindowVisible());
  // A curve edit reaching a layer of another type changes nothing.
  const std::vector<uint8_t> blurTable = blur->m_LUT;
  const size_t undo2 = s.GetUndoCount();
  panel->PostScroll(Orientation::Horizontal, 8, 0, &editor);
  uitest::Pump();
  EXPECT_EQ(blur->m_LUT, blurTable);
  EXPECT_EQ(s.GetUndoCount(), undo2);
  // An unknown layer id leaves the page as it is.
  panel->OnDocEvent(1, 10, 999);
  EXPECT_EQ(panel->ShownLayerId(), blur->m_nUniqueId);
}

TEST_F(LayerPanelTest, TheHistogramFollowsThePreviewsAndIsEmptyWithoutAPicture) {
  Build();
  doc.Panes().DisplayBitmap().Free();
  panel->OnDocEvent(1, 11, 0);
  uint64_t counted = 0;
  for (int i = 0; i < 256; ++i) counted += panel->Counts().Red()[i];
  EXPECT_EQ(counted, 0u);
  // A live preview without a picture keeps what was shown.
  doc.Panes().DisplayBitmap().Create(40, 30);
  panel->OnDocEvent(1, 11, 0);
  EXPECT_EQ(panel->Counts().Extra()[0], 12u);  // every 10th pixel of every 10th row: 4 x 3 black ones
  doc.Panes().LayersPreview().Free();
  panel->OnDocEvent(1, 12, 0);
  EXPECT_EQ(panel->Counts().Extra()[0], 12u);
  // Events of another source, and events before a document, do nothing.
  doc.Panes().DisplayBitmap().Free();
  panel->OnDocEvent(2, 11, 0);
  EXPECT_EQ(panel->Counts().Extra()[0], 12u);
}

TEST_F(LayerPanelTest, PagesSwitchWithTheRunAndTheLayersPreview) {
  help::CHelpPaneDlg help;
  QuickToolPages pages(help);
  pages.SetDocument(&doc);
  int opened = 0;
  pages.m_fnOpenPane = [&] { ++opened; };
  auto content = pages.CreateContent(host);
  ASSERT_TRUE(content);
  ASSERT_TRUE(guitest::ShowAndWait(host));
  uitest::Pump();
  EXPECT_EQ(pages.CurrentPage(), QuickToolPages::kHelpPage);
  EXPECT_TRUE(help.IsWindowVisible());
  EXPECT_FALSE(pages.Painting().IsWindowVisible());
  // A run: the painting panel with its busy animation, its reveal brushes off.
  pages.OnRunStarted();
  uitest::Pump();
  EXPECT_EQ(pages.CurrentPage(), QuickToolPages::kPaintingPage);
  EXPECT_TRUE(pages.Painting().IsWindowVisible());
  EXPECT_FALSE(help.IsWindowVisible());
  EXPECT_FALSE(pages.Painting().GetControl(CPanelPainting::kSoftRevealId)->IsWindowEnabled());
  pages.OnRunReport(5);
  EXPECT_TRUE(pages.Painting().GetControl(CPanelPainting::kSoftRevealId)->IsWindowEnabled());
  pages.OnRunReport(9);
  EXPECT_FALSE(pages.Painting().GetControl(CPanelPainting::kRepaintId)->IsWindowEnabled());
  // Its end: the help again.
  pages.OnRunStopped();
  uitest::Pump();
  EXPECT_EQ(pages.CurrentPage(), QuickToolPages::kHelpPage);
  EXPECT_TRUE(help.IsWindowVisible());
  // The layers preview asks for the layer page; leaving it for the help.
  doc.SetHost(nullptr);
  pages.ShowPage(QuickToolPages::kLayerPage, false);
  uitest::Pump();
  EXPECT_TRUE(pages.Layers().IsWindowVisible());
  EXPECT_FALSE(pages.Painting().IsWindowVisible());
  pages.ShowPage(7, false);  // no such page
  EXPECT_EQ(pages.CurrentPage(), QuickToolPages::kLayerPage);
  EXPECT_EQ(opened, 3);
  doc.SetHost(&docHost);
}

}  // namespace
}  // namespace wyl
