// The control, preview and annotation nodes drawn on the graph canvas, as a
// golden rendering: group colours and tags, the switch looks, the knobs'
// gauges, a monitor and a scope after a quick run, a label and a note.
#include <gtest/gtest.h>

#include "engine/core/graph_master.h"
#include "engine/nodes/graph_controls.h"
#include "engine/nodes/node_types.h"
#include "engine/windows/dc_graph_painter.h"
#include "engine/windows/graph_canvas.h"
#include "platform/gui/bitmap.h"
#include "tests/engine/engine_test_nodes.h"
#include "tests/support/golden.h"

namespace wyl::engine {
namespace {

using namespace test;

TEST(ControlNodeDrawing, TheCanvasShowsEveryControlAndAnnotation) {
  RegisterTestNodeTypes();
  RegisterNodeTypes();
  CGraphMaster g;
  g.FindNode(1)->m_nX = 20;
  g.FindNode(1)->m_nY = 20;
  g.FindNode(2)->m_nX = 620;
  g.FindNode(2)->m_nY = 20;
  const int inv = g.AddNode(kTestInvert, 320, 20, nullptr);
  const int sws = g.AddNode(kTestSwitches, 320, 120, nullptr);
  const int inv2 = g.AddNode(kTestInvert, 470, 120, nullptr);
  g.Connect(1, inv, 1);
  g.Connect(1, sws, 1);
  g.Connect(1, inv2, 1);
  g.Connect(inv, 2, 1);
  auto add = [&](int type, int x, int y, int target) {
    const int id = g.AddNode(type, x, y, nullptr);
    if (target) g.Connect(target, id, 1);
    return id;
  };
  const int slider = add(24, 20, 240, inv);
  const int knob = add(6, 200, 240, inv2);
  const int log = add(19, 320, 240, 0);
  const int sw = add(25, 440, 240, sws);
  const int bypass = add(51, 560, 240, inv);
  add(69, 680, 240, inv);
  const int mon = add(4, 20, 400, inv);
  add(11, 180, 400, inv);
  const int label = add(9, 420, 420, 0);
  const int note = add(35, 420, 480, 0);
  g.FindNode(slider)->SetParam(7, 2);
  g.FindNode(knob)->SetParam(5, 1);
  g.FindNode(knob)->SetControlPos(0.7);
  g.FindNode(log)->SetControlPos(0.3);
  g.FindNode(sw)->SetControlPos(1);
  g.FindNode(bypass)->SetParam(7, 3);
  g.FindNode(mon)->SetParam(1, 1);
  g.FindNode(label)->Params().SetLabel(0, "Texture input");
  g.FindNode(note)->Params().SetLabel(0, "Keep the radius low for small pictures.");
  auto img = SolidImage(64, 48, 40, 160, 220);
  g.SetInputImage(img.data(), 64, 48);
  g.RunQuickNoMT(nullptr);
  g.m_nSelectedId = note;
  DcGraphPainter target(820, 640);
  CGraphCanvas(g).Draw(target, 0, 0, Rect(0, 0, 820, 640), 1.0f, false);
  EXPECT_TRUE(wyl::test::MatchesGolden(target.GetBitmap(), "engine_control_nodes"));
  // The note's resize handle is there for the selected note.
  EXPECT_FALSE(dynamic_cast<CGraphTextNote*>(g.FindNode(note))->GetHandleRect().IsRectEmpty());
}

}  // namespace
}  // namespace wyl::engine
