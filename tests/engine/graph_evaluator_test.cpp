// The evaluator: sweep order, progress and finish notifications, errors,
// size mismatch, group masks, bypass, quick and test runs, the threaded run,
// the stop request, the 300 ms rule and the quick-run zoom.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/graph_master.h"
#include "tests/engine/engine_test_nodes.h"

namespace wyl::engine {
namespace {

using namespace test;

const uint8_t* Px(CGraphMaster& g, int id) { return g.FindNode(id)->GetOutputImage().GetData(); }

TEST(GraphEvaluator, TwoNodeGraphReportsProgressThenFinish) {
  CGraphMaster g;
  auto img = SolidImage(8, 6, 10, 20, 30);
  g.SetInputImage(img.data(), 8, 6);
  auto rec = std::make_shared<RecordingNotify>();
  g.RunQuickNoMT(rec);
  ASSERT_EQ(rec->msgs.size(), 3u);
  EXPECT_FALSE(rec->msgs[0].command);
  EXPECT_EQ(rec->msgs[0].id, kDefaultStartMessage);
  EXPECT_EQ(rec->msgs[0].w, 0u);
  EXPECT_EQ(rec->msgs[1].w, 100u);  // counter 2 of 2 nodes
  EXPECT_EQ(rec->msgs[1].l, 2);
  EXPECT_TRUE(rec->msgs[2].command);
  EXPECT_EQ(rec->msgs[2].id, kDefaultFinishId);
  EXPECT_TRUE(g.OutputProducedThisRun());
  EXPECT_EQ(std::memcmp(Px(g, 2), img.data(), img.size()), 0);
}

TEST(GraphEvaluator, FullRunWithoutStartMessageAndChainResult) {
  CGraphMaster g;
  const int a = g.AddNode(kTestInvert, 100, 100, nullptr);
  const int b = g.AddNode(kTestAverage, 200, 100, nullptr);
  g.Connect(1, a, 1);
  g.Connect(a, b, 1);
  g.Connect(1, b, 2);
  g.Connect(b, 2, 1);
  auto img = SolidImage(4, 4, 0, 100, 200);
  g.SetInputImage(img.data(), 4, 4);
  auto rec = std::make_shared<RecordingNotify>();
  g.RunFullNoMT(rec);
  ASSERT_FALSE(rec->msgs.empty());
  EXPECT_NE(rec->msgs[0].w, 0u);  // the synchronous full run sends no (0, 0)
  EXPECT_TRUE(rec->msgs.back().command);
  EXPECT_EQ(g.CountErrors(), 0);
  const uint8_t* out = Px(g, 2);
  EXPECT_EQ(out[0], (255 + 0) / 2);
  EXPECT_EQ(out[1], (155 + 100) / 2);
  EXPECT_EQ(out[2], (55 + 200) / 2);
  EXPECT_FALSE(g.GetStepPreview().IsValid() && g.GetStepPreview().GetWidth() > 155);
  EXPECT_TRUE(g.IsFinalRun());
}

TEST(GraphEvaluator, MissingSourceGivesInputErrorAndNoOutput) {
  CGraphMaster g;
  const int a = g.AddNode(kTestInvert, 100, 100, nullptr);
  g.Connect(a, 2, 1);  // a has no source
  auto img = SolidImage(4, 4, 1, 1, 1);
  g.SetInputImage(img.data(), 4, 4);
  g.RunFullNoMT(nullptr);
  EXPECT_EQ(g.FindNode(a)->GetErrorStatus(), kErrorInput);
  // Its consumer waits for an output that never comes.
  EXPECT_EQ(g.FindNode(2)->GetErrorStatus(), kErrorLoop);
  EXPECT_EQ(g.CountErrors(), 2);
  // The placeholder checkerboard is still in the output node, but the run
  // did not produce it.
  EXPECT_TRUE(g.FindNode(2)->GetOutputImage().IsValid());
  EXPECT_FALSE(g.OutputProducedThisRun());
}

TEST(GraphEvaluator, MutuallyDependentNodesEndWithLoopErrors) {
  CGraphMaster g;
  const int a = g.AddNode(kTestInvert, 100, 100, nullptr);
  const int b = g.AddNode(kTestInvert, 200, 100, nullptr);
  g.Connect(b, a, 1);
  g.Connect(a, b, 1);
  g.Connect(b, 2, 1);
  auto img = SolidImage(4, 4, 1, 1, 1);
  g.SetInputImage(img.data(), 4, 4);
  g.RunQuickNoMT(nullptr);
  EXPECT_EQ(g.FindNode(a)->GetErrorStatus(), kErrorLoop);
  EXPECT_EQ(g.FindNode(b)->GetErrorStatus(), kErrorLoop);
}

TEST(GraphEvaluator, SizeMismatchScalesTheWiderInput) {
  // A 1-input shrinking node feeds input 2 with 100 x 50 while input 1 gets
  // the 200 x 100 main image.
  struct Shrink : CGraphNode {
    using CGraphNode::CGraphNode;
    int Process(CQuickBitmap* in) override {
      CopyImage(m_Output, *in);
      m_Output.Resize(in->GetWidth() / 2, in->GetHeight() / 2);
      return 1;
    }
  };
  static const NodeTypeInfo kShrink = {.type_id = 5101, .display_name = "Shrink", .create = &MakeNode<Shrink>};
  CNodeTypeTable::Register(kShrink);
  CGraphMaster g;
  const int s = g.AddNode(5101, 100, 300, nullptr);
  const int avg = g.AddNode(kTestAverage, 200, 100, nullptr);
  g.Connect(1, s, 1);
  g.Connect(1, avg, 1);
  g.Connect(s, avg, 2);
  g.Connect(avg, 2, 1);
  auto img = SolidImage(200, 100, 50, 50, 50);
  g.SetInputImage(img.data(), 200, 100);
  g.RunQuickNoMT(nullptr);
  CGraphNode* n = g.FindNode(avg);
  EXPECT_EQ(n->GetErrorStatus(), kErrorSize);
  EXPECT_EQ(n->GetOutputImage().GetWidth(), 100);
  EXPECT_EQ(n->GetOutputImage().GetHeight(), 50);
  EXPECT_TRUE(g.OutputProducedThisRun());
}

// The wider input reaches a two-input node as the bitmap's own bilinear
// resize of it, tags included.
TEST(GraphEvaluator, SizeMismatchResamplesTheWiderInputBilinearly) {
  struct Half : CGraphNode {
    using CGraphNode::CGraphNode;
    int Process(CQuickBitmap* in) override {
      m_Output.Create(in->GetWidth() / 2, in->GetHeight() / 2);
      return 1;
    }
  };
  struct TakeFirst : CGraphNode {
    using CGraphNode::CGraphNode;
    int Process2(CQuickBitmap* in1, CQuickBitmap*) override {
      CopyImage(m_Output, *in1);
      return 1;
    }
  };
  static const NodeTypeInfo kHalf = {.type_id = 5171, .display_name = "Half", .create = &MakeNode<Half>};
  static const NodeTypeInfo kTakeFirst = {
      .type_id = 5172, .display_name = "Take First", .inputs = 2, .create = &MakeNode<TakeFirst>};
  CNodeTypeTable::Register(kHalf);
  CNodeTypeTable::Register(kTakeFirst);
  CGraphMaster g;
  const int half = g.AddNode(5171, 100, 300, nullptr);
  const int take = g.AddNode(5172, 200, 100, nullptr);
  g.Connect(1, half, 1);
  g.Connect(1, take, 1);
  g.Connect(half, take, 2);
  g.Connect(take, 2, 1);
  std::vector<uint8_t> img(static_cast<size_t>(210) * 90 * 4);
  for (size_t i = 0; i < img.size(); ++i) img[i] = static_cast<uint8_t>((i * 29) ^ (i >> 6));
  g.SetInputImage(img.data(), 210, 90);
  g.FindNode(1)->GetOutputImage().SetTag1(41);
  g.FindNode(1)->GetOutputImage().SetTag2(42);
  g.RunQuickNoMT(nullptr);
  const CQuickBitmap& got = g.FindNode(take)->GetOutputImage();
  ASSERT_EQ(got.GetWidth(), 105);
  ASSERT_EQ(got.GetHeight(), 45);
  CQuickBitmap want;
  want.CopyFrom(g.FindNode(1)->GetOutputImage());
  want.Resize(105, 45);
  EXPECT_EQ(std::memcmp(got.GetData(), want.GetData(), want.PixelCount() * 4), 0);
  EXPECT_EQ(got.GetTag1(), 41);
  EXPECT_EQ(got.GetTag2(), 42);
}

TEST(GraphEvaluator, BypassCopiesInputOne) {
  CGraphMaster g;
  const int a = g.AddNode(kTestInvert, 100, 100, nullptr);
  g.Connect(1, a, 1);
  g.Connect(a, 2, 1);
  g.FindNode(a)->m_bBypass = 1;
  auto img = SolidImage(4, 4, 9, 8, 7);
  g.SetInputImage(img.data(), 4, 4);
  g.RunFullNoMT(nullptr);
  EXPECT_EQ(std::memcmp(Px(g, 2), img.data(), img.size()), 0);
  EXPECT_EQ(g.FindNode(a)->m_fBypassedMark, 1.0f);
}

TEST(GraphEvaluator, GroupMaskBlendsInputAndOutputByMaskIntensity) {
  CGraphMaster g;
  const int fill = g.AddNode(kTestFill, 100, 300, nullptr);
  const int inv = g.AddNode(kTestInvert, 200, 100, nullptr);
  g.Connect(1, inv, 1);
  g.Connect(inv, 2, 1);
  g.FindNode(fill)->SetParam(0, RGB(128, 128, 128));
  CGraphGroup* grp = g.AddGroup(1);
  grp->m_nKind = 1;
  grp->m_nMaskNodeId = fill;
  g.FindNode(inv)->m_nGroupId = 1;
  auto img = SolidImage(4, 4, 0, 0, 0);
  g.SetInputImage(img.data(), 4, 4);
  g.RunQuickNoMT(nullptr);
  EXPECT_EQ(grp->m_nMaskStatus, 0);
  // out = (in * (255 - m) + inverted * m) >> 8 with in 0, inverted 255, m 128.
  EXPECT_EQ(Px(g, 2)[0], (0 * 127 + 255 * 128) >> 8);
  EXPECT_EQ(g.FindNode(inv)->m_nMaskMode, 1);

  grp->m_nMaskNodeId = 0;
  g.RunQuickNoMT(nullptr);
  EXPECT_EQ(grp->m_nMaskStatus, 2);
  EXPECT_EQ(Px(g, 2)[0], 255);
}

TEST(GraphEvaluator, TestRunCallsTestOperationsAndSendsNothing) {
  CGraphMaster g;
  const int f = g.AddNode(kTestFail, 100, 100, nullptr);
  g.Connect(1, f, 1);
  g.Connect(f, 2, 1);
  auto img = SolidImage(10, 10, 255, 255, 255);
  g.SetInputImage(img.data(), 10, 10);
  g.RunTestNoMT();
  // The failing node's test operation copies its input.
  EXPECT_EQ(g.FindNode(f)->GetErrorStatus(), 0);
  EXPECT_TRUE(g.OutputProducedThisRun());
  g.RunFullNoMT(nullptr);
  EXPECT_EQ(g.FindNode(f)->GetErrorStatus(), kErrorLoop);
  EXPECT_FALSE(g.OutputProducedThisRun());
}

TEST(GraphEvaluator, QuickRunsKeepSlowOutputsFullRunsFreeThem) {
  CGraphMaster g;
  const int a = g.AddNode(kTestCounter, 100, 100, nullptr);
  g.Connect(1, a, 1);
  g.Connect(a, 2, 1);
  g.FindNode(a)->SetSlow(1);
  auto img = SolidImage(4, 4, 1, 2, 3);
  g.SetInputImage(img.data(), 4, 4);
  g.RunQuickNoMT(nullptr);
  ASSERT_TRUE(g.FindNode(a)->GetOutputImage().IsValid());
  g.PrepareQuickRun();
  EXPECT_TRUE(g.FindNode(a)->GetOutputImage().IsValid());
  g.PrepareFullRun();
  EXPECT_FALSE(g.FindNode(a)->GetOutputImage().IsValid());
}

TEST(GraphEvaluator, ThreadedRunFinishesOnTheWorkerAndCanBeStopped) {
  CGraphMaster g;
  const int a = g.AddNode(kTestInvert, 100, 100, nullptr);
  g.Connect(1, a, 1);
  g.Connect(a, 2, 1);
  auto img = SolidImage(16, 16, 1, 2, 3);
  g.SetInputImage(img.data(), 16, 16);
  auto rec = std::make_shared<RecordingNotify>();
  g.StartFull(rec);
  g.Join();
  EXPECT_FALSE(g.IsRunning());
  ASSERT_FALSE(rec->msgs.empty());
  EXPECT_EQ(rec->msgs.front().w, 0u);
  EXPECT_TRUE(rec->msgs.back().command);
  EXPECT_EQ(rec->msgs.back().id, kDefaultFinishId);
  EXPECT_TRUE(g.OutputProducedThisRun());

  // A stop request set before the first node ends the run with the abort
  // command; the next run clears it.
  struct StopOnStart : CNotifyWindow {
    CGraphMaster* g = nullptr;
    std::vector<unsigned> commands;
    void SendMessage(unsigned, uintptr_t, intptr_t) override { g->RequestStop(); }
    void SendCommand(unsigned id) override { commands.push_back(id); }
  };
  auto stopper = std::make_shared<StopOnStart>();
  stopper->g = &g;
  g.RunQuickNoMT(stopper);
  ASSERT_EQ(stopper->commands.size(), 1u);
  EXPECT_EQ(stopper->commands[0], kDefaultAbortId);
  g.RunQuickNoMT(nullptr);
  EXPECT_TRUE(g.OutputProducedThisRun());
}

TEST(GraphEvaluator, StartsWithin300msAreRefused) {
  CGraphMaster g;
  g.SetLastStartTime(CGraphMaster::TickCount());
  EXPECT_EQ(g.CanStart(), 0);
  g.SetLastStartTime(CGraphMaster::TickCount() - 350);
  EXPECT_EQ(g.CanStart(), 1);
  // Every request restarts the interval.
  EXPECT_EQ(g.CanStart(), 0);
}

TEST(GraphEvaluator, QuickZoomFollowsTheScaleIfNode) {
  static const NodeParamDecl kScaleIfParams[] = {
      {"Scale", 0, 0, 1, kKindSlider, 0},         {"Larger Size|Smaller Size", 0, 0, 1, kKindSelector, 0},
      {"Is Bigger than", 1080, 0, 4000, 0, 1},     {"x", 0, 0, 1, 0, 0},
      {"y", 0, 0, 1, 0, 0},                        {"Correlate Effects in Preview", 1, 0, 1, kKindOnOff, 0},
  };
  static const NodeTypeInfo kScaleIfStandIn = {.type_id = 5102, .display_name = "Scale If stand-in",
                                               .params = kScaleIfParams, .create = &MakeNode<CGraphNode>};
  CNodeTypeTable::Register(kScaleIfStandIn);
  CGraphMaster g;
  const int id = g.AddNode(5102, 10, 10, nullptr);
  g.FindNode(id)->SetTypeId(kTypeScaleIf);
  EXPECT_NEAR(g.GetQuickZoom(0.5, 1600, 900), 800.0 / 1080.0, 1e-12);
  g.FindNode(id)->SetParam(2, 2000);
  EXPECT_DOUBLE_EQ(g.GetQuickZoom(0.5, 1600, 900), 0.5);
  EXPECT_DOUBLE_EQ(g.GetQuickZoom(1.0, 1600, 900), 1.0);
}

TEST(GraphEvaluator, StepPreviewKeepsTheAspectWithin155x135) {
  CQuickBitmap preview, img;
  img.Create(400, 100);
  CGraphMaster::FitStepPreview(preview, img, 155, 135);
  EXPECT_EQ(preview.GetWidth(), 155);
  EXPECT_EQ(preview.GetHeight(), 38);
  CQuickBitmap tall_preview, tall;
  tall.Create(100, 400);
  CGraphMaster::FitStepPreview(tall_preview, tall, 155, 135);
  EXPECT_EQ(tall_preview.GetWidth(), 33);
  EXPECT_EQ(tall_preview.GetHeight(), 135);
}

// The preview holds the image resampled by the bitmap's own bilinear resize,
// into the size the first image of the run gave it; the image is untouched.
TEST(GraphEvaluator, StepPreviewIsTheBilinearResizeOfTheImage) {
  auto patterned = [](CQuickBitmap& img, int w, int h, int seed) {
    img.Create(w, h);
    uint8_t* p = img.GetData();
    for (size_t i = 0; i < img.PixelCount() * 4; ++i) p[i] = static_cast<uint8_t>((i * 37 + seed) ^ (i >> 7));
  };
  CQuickBitmap preview;
  for (const auto& [w, h] : {std::pair{640, 480}, std::pair{300, 500}, std::pair{155, 116}}) {
    CQuickBitmap img;
    patterned(img, w, h, w);
    CQuickBitmap before;
    before.CopyFrom(img);
    CGraphMaster::FitStepPreview(preview, img, 155, 135);
    ASSERT_EQ(preview.GetWidth(), 155);
    ASSERT_EQ(preview.GetHeight(), 116);
    CQuickBitmap want;
    want.CopyFrom(img);
    want.Resize(155, 116);
    EXPECT_EQ(std::memcmp(preview.GetData(), want.GetData(), want.PixelCount() * 4), 0) << w << " x " << h;
    EXPECT_EQ(std::memcmp(img.GetData(), before.GetData(), img.PixelCount() * 4), 0);
  }
}

}  // namespace
}  // namespace wyl::engine
