// Control bindings, link groups, published parameters and buttons, and the
// canvas question box they raise.
#include <gtest/gtest.h>

#include "engine/core/graph_master.h"
#include "tests/engine/engine_test_nodes.h"

namespace wyl::engine {
namespace {

using namespace test;

TEST(GraphBinding, SliderBindsTheFirstFreeBindableParameter) {
  CGraphMaster g;
  const int target = g.AddNode(kTestInvert, 100, 100, nullptr);
  const int s1 = g.AddNode(kTestSlider, 100, 300, nullptr);
  const int s2 = g.AddNode(kTestSlider, 300, 300, nullptr);
  g.FindNode(target)->SetParam(0, 25);
  g.Connect(target, s1, 1);
  CGraphNode* c1 = g.FindNode(s1);
  EXPECT_EQ(c1->GetParam(0), 0);
  EXPECT_EQ(c1->GetParamLabel(0), "Amount|Selector|*EditBox");
  EXPECT_DOUBLE_EQ(c1->GetControlPos(), 0.25);
  EXPECT_DOUBLE_EQ(c1->GetParam(2), 25);  // the range parameter took the target's range
  // Parameter 1 is a selector and 2 an edit box: nothing is left for s2.
  g.Connect(target, s2, 1);
  EXPECT_EQ(g.FindNode(s2)->m_nSource1, 0);
  EXPECT_EQ(g.GetMessageBox().m_nCode, 4);
  EXPECT_EQ(g.GetMessageBox().m_sQuestion, "No Suitable Bind found.\nConnect anyway?");
  EXPECT_EQ(g.GetMessageBox().m_nContext1, s2);
  EXPECT_EQ(g.GetMessageBox().m_nContext2, target);
}

TEST(GraphBinding, NodeWithoutParametersIsRefused) {
  CGraphMaster g;
  const int plain = g.AddNode(kTestCounter, 100, 100, nullptr);
  const int s = g.AddNode(kTestSlider, 100, 300, nullptr);
  g.Connect(plain, s, 1);
  EXPECT_EQ(g.FindNode(s)->m_nSource1, 0);
  EXPECT_TRUE(g.GetMessageBox().m_bShown);
  EXPECT_EQ(g.GetMessageBox().m_sQuestion, "Object has no parameters");
  EXPECT_EQ(g.GetMessageBox().m_nCode, 3);
  EXPECT_EQ(g.GetMessageBox().m_nX, g.FindNode(plain)->m_nX + 20);
}

TEST(GraphBinding, SliderOnOnlyOnOffParametersFindsNoBind) {
  CGraphMaster g;
  const int sw = g.AddNode(kTestSwitches, 100, 100, nullptr);
  const int s = g.AddNode(kTestSlider, 100, 300, nullptr);
  g.Connect(sw, s, 1);
  EXPECT_EQ(g.FindNode(s)->m_nSource1, 0);
  EXPECT_EQ(g.GetMessageBox().m_nCode, 4);
}

TEST(GraphBinding, ControlPushesIntoTargetAndLinkGroupsMoveTogether) {
  CGraphMaster g;
  const int t1 = g.AddNode(kTestInvert, 100, 100, nullptr);
  const int t2 = g.AddNode(kTestInvert, 400, 100, nullptr);
  const int t3 = g.AddNode(kTestInvert, 700, 100, nullptr);
  const int k1 = g.AddNode(kTestSlider, 100, 300, nullptr);
  const int k2 = g.AddNode(kTestSlider, 400, 300, nullptr);
  const int k3 = g.AddNode(kTestSlider, 700, 300, nullptr);
  g.Connect(t1, k1, 1);
  g.Connect(t2, k2, 1);
  g.Connect(t3, k3, 1);
  g.FindNode(k1)->SetParam(3, 3);
  g.FindNode(k2)->SetParam(3, 3);
  g.FindNode(k3)->SetParam(3, 0);
  // Moving k1's range parameter moves k1, its target, and every group-3 control.
  CGraphNode* c1 = g.FindNode(k1);
  c1->SetParam(2, 80);
  g.OnNodeParamChanged(c1, 2);
  EXPECT_DOUBLE_EQ(c1->GetControlPos(), 0.8);
  EXPECT_DOUBLE_EQ(g.FindNode(t1)->GetParam(0), 80);
  EXPECT_DOUBLE_EQ(g.FindNode(k2)->GetControlPos(), 0.8);
  EXPECT_DOUBLE_EQ(g.FindNode(t2)->GetParam(0), 80);
  EXPECT_DOUBLE_EQ(g.FindNode(t3)->GetParam(0), 50);  // group 0 stays
  // A change of the target pulls its control.
  CGraphNode* target = g.FindNode(t3);
  target->SetParam(0, 10);
  g.OnNodeParamChanged(target, 0);
  EXPECT_DOUBLE_EQ(g.FindNode(k3)->GetControlPos(), 0.1);
}

TEST(GraphBinding, PublishedEntriesPushValuesTextsAndButtons) {
  CGraphMaster g;
  const int inv = g.AddNode(kTestInvert, 100, 100, nullptr);
  const int fail = g.AddNode(kTestFail, 300, 100, nullptr);
  CGraphParameter table;
  table.Add("Amount", 500, 0, 1000, kKindSlider, 0, inv, 0);
  table.Add("Label", 0, 0, 0, kKindEditBox, 0, inv, 2);
  table.Add("Reset", 1, 0, 1, kKindButton, 0, fail, 0);
  table.Add("Dangling", 1, 0, 1, kKindSlider, 0, 999, 0);
  g.ApplyPublishedParam(table, 0);
  EXPECT_DOUBLE_EQ(g.FindNode(inv)->GetParam(0), 100);  // clamped by the node's own range
  g.ApplyPublishedParam(table, 1);
  EXPECT_EQ(g.FindNode(inv)->GetParamLabel(2), "Label");
  g.ApplyPublishedParam(table, 3);  // names a node that does not exist: nothing
  g.FindNode(fail)->SetParam(0, 1);
  g.PressParamButton(table, 2, 1, nullptr);
  EXPECT_EQ(g.FindNode(fail)->GetParam(0), 0);

  g.MarkPublished(table);
  EXPECT_EQ(g.FindNode(inv)->m_bMarked, 1);
  EXPECT_EQ(g.FindNode(inv)->Params().GetEntry(0)->changed_mark, 1);
  EXPECT_EQ(g.FindNode(1)->m_bMarked, 0);
}

TEST(GraphBinding, AddingANodeInsideAGroupFrameAsks) {
  CGraphMaster g;
  CGraphGroup* grp = g.AddGroup(2);
  grp->m_rcFrame = Rect(0, 0, 1000, 1000);
  const int id = g.AddNode(kTestInvert, 100, 100, nullptr);
  const CMiniBoxDraw& box = g.GetMessageBox();
  EXPECT_TRUE(box.m_bShown);
  EXPECT_EQ(box.m_sQuestion, "Add object to the Group?");
  EXPECT_EQ(box.m_nCode, 1);
  EXPECT_EQ(box.m_nX, 105);
  EXPECT_EQ(box.m_nY, 120);
  EXPECT_EQ(box.m_nContext1, id);
  EXPECT_EQ(box.m_nContext2, 2);
  EXPECT_EQ(g.FindNode(id)->m_nGroupId, 0);  // the engine only asks
}

}  // namespace
}  // namespace wyl::engine
