// The graph container, the factory and its type table, node basics, groups,
// the graph record and undo.
#include "engine/core/graph_master.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "engine/core/graph_pin.h"
#include "engine/core/record.h"
#include "tests/engine/engine_test_nodes.h"

namespace wyl::engine {
namespace {

using namespace test;

TEST(GraphMaster, NewGraphHoldsMainImageAndOutputWiredTogether) {
  CGraphMaster g;
  ASSERT_EQ(g.GetNodeCount(), 2);
  CGraphNode* main = g.FindNode(1);
  CGraphNode* out = g.FindNode(2);
  ASSERT_TRUE(main && out);
  EXPECT_EQ(main->GetTypeId(), kTypeMainImage);
  EXPECT_EQ(out->GetTypeId(), kTypeOutput);
  EXPECT_EQ(main->m_nX, 15);
  EXPECT_EQ(main->m_nY, 15);
  EXPECT_EQ(out->m_nX, 300);
  EXPECT_EQ(out->m_nY, 200);
  EXPECT_EQ(out->m_nSource1, 1);
  EXPECT_EQ(out->GetNumOutputs(), 0);
  EXPECT_EQ(main->m_crBody, 0x25285Au);
  EXPECT_EQ(out->m_crBody, 0x5F3221u);
  EXPECT_EQ(g.m_nSelectedId, 0);
  g.Clear();
  EXPECT_EQ(g.GetNodeCount(), 2);
  EXPECT_EQ(g.m_nSelectedId, 1);
}

TEST(GraphMaster, UnknownTypeIdsBecomeBridgePinsWithoutInitialize) {
  CGraphMaster g;
  for (int id : {118, -1, 16777216}) {
    std::unique_ptr<CGraphNode> n(g.CreateNode(id, true));
    ASSERT_NE(dynamic_cast<CGraphPin*>(n.get()), nullptr) << id;
    EXPECT_EQ(n->GetTypeId(), kTypeBridgePin);
    EXPECT_EQ(n->m_nWidth, 40);
    EXPECT_EQ(n->m_nHeight, 15);
  }
}

TEST(GraphMaster, IdsFollowTheCounterAndPositionsAreClamped) {
  CGraphMaster g;
  EXPECT_EQ(g.AddNode(kTestInvert, 0, 5000, nullptr), 3);
  EXPECT_EQ(g.AddNode(kTestInvert, 5000, 0, nullptr), 4);
  CGraphNode* a = g.FindNode(3);
  EXPECT_EQ(a->m_nX, 10);
  EXPECT_EQ(a->m_nY, 1940);
  CGraphNode* b = g.FindNode(4);
  EXPECT_EQ(b->m_nX, 2890);
  EXPECT_EQ(b->m_nY, 10);
  EXPECT_EQ(g.m_nSelectedId, 4);
}

TEST(GraphMaster, EveryRegisteredTypeMatchesItsDeclaration) {
  CGraphMaster g;
  for (const NodeTypeInfo* t : CNodeTypeTable::All()) {
    std::unique_ptr<CGraphNode> n(g.CreateNode(t->type_id, true));
    EXPECT_EQ(n->GetTypeId(), t->type_id) << t->class_name;
    EXPECT_EQ(n->m_sName, t->display_name);
    EXPECT_EQ(n->m_sKeyword, t->keyword);
    EXPECT_EQ(n->GetNumInputs(), t->inputs);
    EXPECT_EQ(n->GetNumOutputs(), t->outputs);
    EXPECT_EQ(n->m_nWidth, t->width);
    EXPECT_EQ(n->m_nHeight, t->height);
    ASSERT_EQ(n->GetParamCount(), static_cast<int>(t->params.size())) << t->class_name;
    for (int i = 0; i < n->GetParamCount(); ++i) {
      EXPECT_EQ(n->GetParamLabel(i), t->params[i].label) << t->class_name << " " << i;
      EXPECT_EQ(n->GetParamKind(i), t->params[i].kind);
      // Section, note, button and divider rows carry no ranged value (a section's
      // value is its own setting), so only value rows must sit inside their range.
      const int kind = t->params[i].kind;
      if (kind == kKindSection || kind == kKindNote || kind == kKindButton || kind == kKindDivider) continue;
      EXPECT_LE(t->params[i].min, t->params[i].max) << t->class_name << " " << i;
      EXPECT_GE(t->params[i].value, t->params[i].min) << t->class_name << " " << i;
      EXPECT_LE(t->params[i].value, t->params[i].max) << t->class_name << " " << i;
    }
    EXPECT_TRUE(t->inputs >= 0 && t->inputs <= 2);
  }
}

TEST(GraphMaster, MainImageAndOutputDeclarationsHoldTheirTexts) {
  CGraphMaster g;
  CGraphNode* main = g.FindNode(1);
  EXPECT_EQ(main->m_sName, "Main Image");
  EXPECT_EQ(main->m_sKeyword, "input");
  EXPECT_EQ(main->GetParamLabel(0), "Resize Input:");
  EXPECT_EQ(main->GetParamLabel(1), "Resize Input %");
  EXPECT_EQ(main->GetParam(1), 100);
  CGraphNode* out = g.FindNode(2);
  EXPECT_EQ(out->m_sName, "Output");
  EXPECT_EQ(out->m_sDescription,
            "This is the final output and it is shown on the the right monitor.<br>If you want to save the "
            "output use 'Export Output Image' form menu File.");
}

TEST(GraphNode, AnchorsBadgesAndColours) {
  CGraphMaster g;
  const int id = g.AddNode(kTestAverage, 100, 100, nullptr);
  CGraphNode* n = g.FindNode(id);
  EXPECT_EQ(n->GetInputPinPoint(1).y, 100 + 12);
  EXPECT_EQ(n->GetInputPinPoint(2).y, 100 + 36);
  n->m_nHeight = 15;
  EXPECT_EQ(n->GetInputPinPoint(1).y, 100 + 1);
  EXPECT_EQ(n->GetInputPinPoint(2).y, 100 + 14);
  n->SetControlPos(1.7);
  EXPECT_EQ(n->GetControlPos(), 1);
  n->SetControlPos(-0.2);
  EXPECT_EQ(n->GetControlPos(), 0);
  n->SetControlPos(std::nan(""));
  EXPECT_EQ(n->GetControlPos(), 0);
  EXPECT_EQ(CGraphNode::LightenColor(RGB(0, 20, 236)), RGB(20, 40, 255));
  EXPECT_EQ(CGraphNode::GetPaletteColor(-5), 0xE4A88Au);
  EXPECT_EQ(CGraphNode::GetPaletteColor(15), 0x75DBFFu);
  EXPECT_EQ(CGraphNode::GetChannelNames(4, true, true),
            "CMYK|C (Cyan) Channel|M (Magenta) Channel|Y (Yellow) Channel|K (Black) Channel");
  EXPECT_EQ(CGraphNode::GetChannelNames(7, true, true), "");
  EXPECT_EQ(CGraphNode::GetChannelShortName(3, 2), "Laba");
  EXPECT_EQ(CGraphNode::GetChannelShortName(0, 0), "RGB");
}

TEST(GraphNode, FireButtonsResetsAndReportsTheValue) {
  struct Probe : CGraphNode {
    using CGraphNode::CGraphNode;
    int OnParamChanged(int index, int value) override {
      got_index = index;
      got_value = value;
      return 1;
    }
    int got_index = -1, got_value = -1;
  } p;
  p.AddParam("Go", 3, 0, 5, kKindButton);
  p.AddParam("Idle", 0, 0, 5, kKindButton);
  EXPECT_EQ(p.FireButtons(), 1);
  EXPECT_EQ(p.got_index, 0);
  EXPECT_EQ(p.got_value, 3);
  EXPECT_EQ(p.GetParam(0), 0);
  EXPECT_EQ(p.FireButtons(), 0);
}

TEST(GraphNode, CountUseFreesExactlyAtThePreviousCount) {
  CGraphMaster g;
  CGraphNode* n = g.FindNode(1);
  auto img = SolidImage(4, 4, 1, 2, 3);
  n->SetOutputPixels(img.data(), 4, 4);
  n->m_nConsumersLastRun = 2;
  n->CountUse(true);
  EXPECT_TRUE(n->GetOutputImage().IsValid());
  n->CountUse(true);
  EXPECT_FALSE(n->GetOutputImage().IsValid());
  n->SetOutputPixels(img.data(), 4, 4);
  n->m_nConsumersLastRun = 0;
  n->m_nConsumersThisRun = 0;
  for (int i = 0; i < 3; ++i) n->CountUse(true);
  EXPECT_TRUE(n->GetOutputImage().IsValid());
}

TEST(GraphMaster, GroupsAreFoundInBothIdForms) {
  CGraphMaster g;
  CGraphGroup* grp = g.AddGroup(3);
  EXPECT_EQ(grp->GetName(), "Group 3");
  EXPECT_EQ(g.FindGroup(1000003), grp);
  EXPECT_EQ(g.FindGroup(3), grp);
  EXPECT_EQ(g.HasGroup(1000003), 0);
  EXPECT_EQ(g.FindGroup(1500000), nullptr);
  EXPECT_EQ(CGraphGroup::PaletteEntry(1), 14985354u);
  EXPECT_EQ(CGraphGroup::PaletteEntry(15), 14985354u);
  EXPECT_EQ(CGraphGroup::PaletteEntry(0), 14985354u);
}

TEST(GraphMaster, SwitchBypassSkipsControlsAndTheFixedNodes) {
  CGraphMaster g;
  const int a = g.AddNode(kTestInvert, 50, 50, nullptr);
  const int s = g.AddNode(kTestSlider, 50, 150, nullptr);
  for (int id : {1, 2, a, s}) g.FindNode(id)->m_nGroupId = 4;
  g.SetGroupBypass(4, 1);
  EXPECT_EQ(g.FindNode(1)->m_bBypass, 0);
  EXPECT_EQ(g.FindNode(2)->m_bBypass, 0);
  EXPECT_EQ(g.FindNode(a)->m_bBypass, 1);
  EXPECT_EQ(g.FindNode(s)->m_bBypass, 0);
}

std::vector<uint8_t> Store(CGraphMaster& g, int no_images) {
  Archive a = Archive::ForStoring();
  CRecord r(a);
  g.SerializeGraph(r, no_images);
  return a.TakeBuffer();
}

TEST(GraphRecord, ReadsBackNodesLinksGroupsAndTheIdCounter) {
  CGraphMaster g;
  const int inv = g.AddNode(kTestInvert, 100, 100, nullptr);
  const int avg = g.AddNode(kTestAverage, 200, 100, nullptr);
  g.Connect(1, inv, 1);
  g.Connect(inv, avg, 1);
  g.Connect(1, avg, 2);
  g.Connect(avg, 2, 1);
  g.FindNode(inv)->SetParam(0, 33);
  g.FindNode(inv)->m_nGroupId = 5;
  g.FindNode(avg)->m_bBypass = 1;
  g.FindNode(avg)->m_nWireStyle = 1;
  g.FindNode(avg)->m_crCaption = 0x123456;
  std::vector<uint8_t> bytes = Store(g, 0);
  // Group 5 was named by a node only; the save repaired it.
  ASSERT_EQ(g.GetGroupCount(), 1);
  EXPECT_EQ(g.GetGroupAt(0)->GetName(), "Group 5");

  CGraphMaster h;
  Archive in = Archive::ForLoading(bytes);
  CRecord r(in);
  h.SerializeGraph(r, 0);
  EXPECT_EQ(in.GetRemaining(), 0u);
  ASSERT_EQ(h.GetNodeCount(), 4);
  EXPECT_EQ(h.FindNode(inv)->GetParam(0), 33);
  EXPECT_EQ(h.FindNode(inv)->m_nSource1, 1);
  EXPECT_EQ(h.FindNode(avg)->m_nSource1, inv);
  EXPECT_EQ(h.FindNode(avg)->m_nSource2, 1);
  EXPECT_EQ(h.FindNode(2)->m_nSource1, avg);
  EXPECT_EQ(h.FindNode(avg)->m_bBypass, 1);
  EXPECT_EQ(h.FindNode(avg)->m_nWireStyle, 1);
  EXPECT_EQ(h.FindNode(avg)->m_crCaption, 0x123456u);
  EXPECT_EQ(h.FindNode(inv)->m_bNeedsProcessing, 0);
  EXPECT_EQ(h.GetGroupCount(), 1);
  EXPECT_EQ(h.GetNextId(), avg);
  EXPECT_EQ(h.AddNode(kTestInvert, 10, 10, nullptr), avg + 1);
}

TEST(GraphRecord, EmptyAndResetGraphsWriteTheirFixedForms) {
  CGraphMaster g;
  std::vector<uint8_t> bytes = Store(g, 0);
  Archive in = Archive::ForLoading(bytes);
  EXPECT_EQ(in.ReadInt32(), 1);
  EXPECT_EQ(in.ReadInt32(), 2);
  EXPECT_EQ(in.ReadInt32(), 2);
  EXPECT_EQ(in.ReadInt32(), 0);  // type of the first node
}

TEST(GraphRecord, SavingRemovesOnlyOneUnreferencedGroup) {
  CGraphMaster g;
  g.AddGroup(7);
  g.AddGroup(8);
  Store(g, 0);
  ASSERT_EQ(g.GetGroupCount(), 1);
  EXPECT_EQ(g.GetGroupAt(0)->GetId(), 8);
}

TEST(GraphRecord, OlderNodeRecordWithoutExtensionKeepsDefaults) {
  CGraphMaster g;
  const int id = g.AddNode(kTestInvert, 10, 10, nullptr);
  CGraphNode* n = g.FindNode(id);
  n->m_bBypass = 1;
  Archive a = Archive::ForStoring();
  CRecord w(a);
  n->SerializeNode(w, 0);
  std::vector<uint8_t> bytes = a.TakeBuffer();
  // Cut the extension (five ints) and end with a non-255 int.
  bytes.resize(bytes.size() - 5 * 4);
  const uint8_t seven[4] = {7, 0, 0, 0};
  bytes.insert(bytes.end(), seven, seven + 4);
  Archive in = Archive::ForLoading(bytes);
  CRecord r(in);
  std::unique_ptr<CGraphNode> back(g.CreateNode(kTestInvert, true));
  back->SerializeNode(r, 0);
  EXPECT_EQ(in.GetRemaining(), 0u);
  EXPECT_EQ(back->m_bBypass, 0);
  EXPECT_EQ(back->m_crCaption, kDefaultCaptionColor);
  EXPECT_EQ(back->m_nWireStyle, 0);
}

TEST(GraphUndo, UndoRestoresTheGraphAndRedoReappliesIt) {
  CGraphMaster g;
  g.Checkpoint();
  const int id = g.AddNode(kTestInvert, 100, 100, nullptr);
  g.Connect(1, id, 1);
  g.Connect(id, 2, 1);
  g.FindNode(id)->SetParam(0, 80);
  ASSERT_EQ(g.GetNodeCount(), 3);
  ASSERT_TRUE(g.Undo());
  EXPECT_EQ(g.GetNodeCount(), 2);
  EXPECT_EQ(g.FindNode(2)->m_nSource1, 1);
  ASSERT_TRUE(g.Redo());
  ASSERT_EQ(g.GetNodeCount(), 3);
  EXPECT_EQ(g.FindNode(id)->GetParam(0), 80);
  EXPECT_EQ(g.FindNode(2)->m_nSource1, id);
  EXPECT_FALSE(g.Redo());
}

}  // namespace
}  // namespace wyl::engine
