// The Virtual Effect and Parameters Group nodes, and a stop request reaching
// a synchronous run from another thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "engine/api/vortrel.h"
#include "engine/core/effect_file.h"
#include "engine/core/graph_master.h"
#include "engine/core/record.h"
#include "engine/nodes/host_request.h"
#include "engine/nodes/params_group_node.h"
#include "engine/nodes/virtual_effect_node.h"
#include "tests/engine/engine_test_nodes.h"
#include "tests/support/test_data.h"

namespace wyl::engine {
namespace {

using namespace test;
namespace fs = std::filesystem;

// An inverting effect with one published parameter, written to a file.
fs::path WriteInvertEffect(const fs::path& dir, int width, int height) {
  CGraphMaster g;
  const int inv = g.AddNode(kTestInvert, 150, 60, nullptr);
  g.Connect(1, inv, 1);
  g.Connect(inv, 2, 1);
  const int params = g.AddNode(kTypeParamsGroup, 150, 200, nullptr);
  g.FindNode(params)->Params().Add("Amount", 20, 0, 100, kKindSlider, 0, inv, 0);
  CGraphParameter table;
  table.Add("Amount", 20, 0, 100, kKindSlider, 0, inv, 0);
  CVFBoxHeader h;
  h.Name = "Inverter";
  h.Description = "inverts";
  h.NodeColor = 0x102030;
  h.NodeWidth = width;
  h.NodeHeight = height;
  h.Preview.Create(12, 8);
  h.Preview.Fill(RGB(9, 9, 9), 255);
  EXPECT_TRUE(SaveEffectFile(dir / "inv.vevev", g, table, h, 0));
  return dir / "inv.vevev";
}

TEST(VirtualEffectNode, LoadsAnEffectAndRunsItAsOneNode) {
  const fs::path dir = wyl::test::ScratchDir("virtual_effect");
  const fs::path file = WriteInvertEffect(dir, 30, 400);
  CGraphMaster g;
  const int v = g.AddNode(kTypeVirtualEffect, 150, 60, nullptr);
  auto* node = dynamic_cast<CGraphVirtualDevice*>(g.FindNode(v));
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->GetParamLabel(0), "Load Virtual Effect (.vevev)");
  ASSERT_TRUE(node->LoadEffectFile(file));
  EXPECT_EQ(node->m_sName, "Inverter");
  EXPECT_EQ(node->m_nWidth, 50);    // clamped to 50..150
  EXPECT_EQ(node->m_nHeight, 150);
  EXPECT_EQ(node->GetParamCount(), 1);
  EXPECT_TRUE(node->GetIconImage().IsValid());
  EXPECT_FALSE(node->LoadEffectFile(dir / "missing.vevev"));
  EXPECT_EQ(node->m_sName, "Inverter");

  g.Connect(1, v, 1);
  g.Connect(v, 2, 1);
  auto img = SolidImage(8, 8, 10, 20, 30);
  g.SetInputImage(img.data(), 8, 8);
  g.SetRenderContext(8, 8, 0, 0, 1, 1, 1);
  g.RunFullNoMT(nullptr);
  ASSERT_TRUE(g.OutputProducedThisRun());
  const uint8_t* out = g.FindNode(2)->GetOutputImage().GetData();
  EXPECT_EQ(out[0], 245);
  EXPECT_EQ(out[1], 235);
  EXPECT_EQ(out[2], 225);

  // The whole node, inner graph included, survives a graph record.
  Archive a = Archive::ForStoring();
  CRecord w(a);
  g.SerializeGraph(w, 0);
  auto bytes = a.TakeBuffer();
  CGraphMaster h;
  Archive in = Archive::ForLoading(bytes);
  CRecord r(in);
  h.SerializeGraph(r, 0);
  auto* back = dynamic_cast<CGraphVirtualDevice*>(h.FindNode(v));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetInnerGraph()->GetNodeCount(), node->GetInnerGraph()->GetNodeCount());
  h.SetInputImage(img.data(), 8, 8);
  h.RunFullNoMT(nullptr);
  EXPECT_EQ(h.FindNode(2)->GetOutputImage().GetData()[0], 245);
  // A published value reaches the inner node.
  back->Params().SetValue(0, 70);
  back->UpdateParams(0);
  EXPECT_EQ(back->GetInnerGraph()->FindNode(3)->GetParam(0), 70);
}

// The empty node's button asks the host for a file in the user's VEVEV folder;
// a cancel, a file that is not an effect and a good effect file.
TEST(VirtualEffectNode, ButtonChoosesTheEffectThroughTheHostsDialog) {
  const fs::path dir = wyl::test::ScratchDir("virtual_effect_choose");
  const fs::path good = WriteInvertEffect(dir, 100, 100);
  const fs::path text = dir / "text.vevev";
  std::ofstream(text) << "not an effect";
  // The user's folders go to the scratch folder.
  setenv("XDG_DOCUMENTS_DIR", dir.c_str(), 1);
  struct Case {
    std::string answer;  // empty: the user cancels
    bool loads;
    std::string message;
  };
  const Case cases[] = {{"", false, ""},
                        {text.string(), false, "Error\nThis is not Virtual Device compatible file."},
                        {(dir / "gone.vevev").string(), false, ""},
                        {good.string(), true, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    std::string asked_folder, asked_title, message;
    SetHostOpenDialogHandler([&](const std::string& title, const std::string& filter, const std::string& name,
                                 const std::string& folder, std::string* chosen) {
      asked_title = title;
      asked_folder = folder;
      EXPECT_EQ(filter, "Vortrel Virtual Device|*.vevev||");
      EXPECT_EQ(name, "*.vevev");
      *chosen = c.answer;
      return !c.answer.empty();
    });
    SetHostMessageBoxHandler([&](const std::string& t, unsigned) {
      message = t;
      return kHostIdOk;
    });
    CGraphMaster g;
    CGraphNode* node = g.FindNode(g.AddNode(kTypeVirtualEffect, 150, 60, nullptr));
    node->SetParam(0, 1);
    node->FireButtons();
    EXPECT_EQ(asked_title, "Load VEvev file");
    EXPECT_EQ(fs::path(asked_folder), dir / "Vortrel" / "VEVEV");
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(node->m_sName, c.loads ? "Inverter" : "Virtual Effect");
    EXPECT_EQ(node->GetInnerGraph()->GetNodeCount(), c.loads ? 4 : 2);
  }
  SetHostOpenDialogHandler(nullptr);
  SetHostMessageBoxHandler(nullptr);
  unsetenv("XDG_DOCUMENTS_DIR");
}

// Through the library: a published button of an empty Virtual Effect node
// asks the host's open_file service, and the chosen effect runs.
TEST(VirtualEffectNode, LibraryButtonLoadsTheEffectTheHostChose) {
  const fs::path dir = wyl::test::ScratchDir("virtual_effect_library");
  setenv("XDG_DOCUMENTS_DIR", dir.c_str(), 1);
  // The library knows only its own node types: the stock Invert (22).
  static std::string effect;
  effect = (dir / "invert22.vevev").string();
  {
    CGraphMaster inner;
    const int inv = inner.AddNode(22, 150, 60, nullptr);
    inner.Connect(1, inv, 1);
    inner.Connect(inv, 2, 1);
    CGraphParameter none;
    CVFBoxHeader header;
    ASSERT_TRUE(SaveEffectFile(effect, inner, none, header, 0));
  }
  CGraphMaster g;
  const int v = g.AddNode(kTypeVirtualEffect, 150, 60, nullptr);
  g.Connect(1, v, 1);
  g.Connect(v, 2, 1);
  CGraphParameter table;
  table.Add("Load Virtual Effect (.vevev)", 0, 0, 1, kKindButton, 0, v, 0);
  CVFBoxHeader h;
  ASSERT_TRUE(SaveEffectFile(dir / "outer.vevev", g, table, h, 0));
  ASSERT_EQ(vortrel_LoadVeVev((dir / "outer.vevev").c_str()), 1);
  VortrelHost host{};
  host.open_file = [](void*, const char*, const char*, const char*, const char*, char* out, int size) {
    snprintf(out, size, "%s", effect.c_str());
    return 1;
  };
  vortrel_SetHost(&host);
  vortrel_SetParams(0, 1);
  vortrel_SetHost(nullptr);
  std::vector<unsigned char> img = SolidImage(8, 8, 10, 20, 30);
  ASSERT_EQ(vortrel_ProcessFullImageNoMT(img.data(), 8, 8, nullptr), 1);
  std::vector<unsigned char> out(8 * 8 * 4);
  ASSERT_EQ(vortrel_GetOutputBuffer(out.data(), 8, 8), 1);
  EXPECT_EQ(out[0], 245);
  EXPECT_EQ(out[2], 225);
  vortrel_CleanMemory();
  unsetenv("XDG_DOCUMENTS_DIR");
}

TEST(VirtualEffectNode, DeeplyNestedRecordsAreRefused) {
  // A Virtual Effect whose inner graph holds a Virtual Effect, and so on.
  std::unique_ptr<CGraphMaster> g = std::make_unique<CGraphMaster>();
  CGraphMaster* cur = g.get();
  for (int depth = 0; depth < CGraphVirtualDevice::kMaxNesting + 2; ++depth) {
    const int v = cur->AddNode(kTypeVirtualEffect, 100, 100, nullptr);
    cur = cur->FindNode(v)->GetInnerGraph();
  }
  Archive a = Archive::ForStoring();
  CRecord w(a);
  g->SerializeGraph(w, 0);
  auto bytes = a.TakeBuffer();
  CGraphMaster h;
  Archive in = Archive::ForLoading(bytes);
  CRecord r(in);
  EXPECT_THROW(h.SerializeGraph(r, 0), ArchiveError);
}

TEST(ParamsGroupNode, PublishedEntriesGoToTheirNodes) {
  CGraphMaster g;
  const int inv = g.AddNode(kTestInvert, 150, 60, nullptr);
  const int fail = g.AddNode(kTestFail, 300, 60, nullptr);
  const int p = g.AddNode(kTypeParamsGroup, 150, 200, nullptr);
  CGraphNode* params = g.FindNode(p);
  EXPECT_TRUE(params->IsPassive());
  params->Params().Add("Amount", 80, 0, 100, kKindSlider, 0, inv, 0);
  params->Params().Add("Reset", 0, 0, 1, kKindButton, 0, fail, 0);
  params->Params().Add("Gone", 1, 0, 1, kKindSlider, 0, 999, 0);
  params->UpdateParams(0);
  EXPECT_EQ(g.FindNode(inv)->GetParam(0), 80);
  params->UpdateParams(2);  // names no node: nothing
  g.FindNode(fail)->SetParam(0, 1);
  EXPECT_EQ(params->OnParamChanged(1, 1), 1);
  EXPECT_EQ(g.FindNode(fail)->GetParam(0), 0);
  g.RefreshPublishedMarks();
  EXPECT_EQ(g.FindNode(inv)->m_bMarked, 1);
  EXPECT_EQ(params->m_bMarked, 0);
}

TEST(GraphEvaluator, StopRequestFromAnotherThreadEndsASynchronousRun) {
  static std::atomic<bool> started{false};
  static CGraphMaster* running = nullptr;
  struct Waiter : CGraphNode {
    using CGraphNode::CGraphNode;
    int Process(CQuickBitmap* in) override {
      started = true;
      // Waits until the stop request is there (bounded, so a fault cannot hang).
      for (int i = 0; i < 5000 && !running->IsStopRequested(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      CopyImage(m_Output, *in);
      return 1;
    }
  };
  static const NodeTypeInfo kWaiter = {.type_id = 5103, .display_name = "Waiter", .create = &MakeNode<Waiter>};
  CNodeTypeTable::Register(kWaiter);
  CGraphMaster g;
  running = &g;
  const int a = g.AddNode(5103, 100, 100, nullptr);
  const int b = g.AddNode(kTestCounter, 200, 100, nullptr);
  g.Connect(1, a, 1);
  g.Connect(a, b, 1);
  g.Connect(b, 2, 1);
  auto img = SolidImage(4, 4, 1, 1, 1);
  g.SetInputImage(img.data(), 4, 4);
  auto rec = std::make_shared<RecordingNotify>();
  auto token = g.StopToken();
  std::thread stopper([&] {
    while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    token->store(true);
  });
  g_counter_calls = 0;
  g.RunFullNoMT(rec);
  stopper.join();
  ASSERT_FALSE(rec->msgs.empty());
  EXPECT_TRUE(rec->msgs.back().command);
  EXPECT_EQ(rec->msgs.back().id, kDefaultAbortId);
  EXPECT_EQ(g_counter_calls, 0);  // the node after the waiter never ran
  EXPECT_FALSE(g.OutputProducedThisRun());
}

}  // namespace
}  // namespace wyl::engine
