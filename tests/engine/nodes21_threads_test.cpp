// What the UI thread does to bypass switches, recall banks and monitors
// while the graph runs on its worker: the run's result stays one of the
// states the UI set, and under ThreadSanitizer (WYL_TSAN) no access races.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/graph_master.h"
#include "engine/core/graph_painter.h"
#include "engine/nodes/graph_controls.h"
#include "engine/nodes/node_types.h"
#include "tests/engine/engine_test_nodes.h"

namespace wyl::engine {
namespace {

constexpr int kSlowTarget = 5102;

const NodeParamDecl kSlowParams[] = {
    {"Level", 0, 0, 255, kKindSlider, 0},
    {"Mix", 0.5, 0, 1, kKindSlider, 0},
};

// Adds "Level" to every colour channel, reading the parameter for every
// pixel so that a write from another thread meets the reads.
class SlowTarget : public CGraphNode {
 public:
  using CGraphNode::CGraphNode;
  int Process(CQuickBitmap* in) override {
    if (!in || !in->IsValid()) return 0;
    CopyImage(m_Output, *in);
    uint8_t* p = m_Output.GetData();
    for (size_t i = 0; i < m_Output.PixelCount(); ++i, p += 4) {
      const int add = static_cast<int>(GetParam(0));
      for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(std::min(255, p[c] + add));
    }
    return 1;
  }
};

const NodeTypeInfo kSlowTargetType = {.type_id = kSlowTarget, .class_name = "SlowTarget",
                                      .display_name = "Slow Target", .keyword = "target", .params = kSlowParams,
                                      .create = &MakeNode<SlowTarget>};

// A surface that draws nothing but reads every picture it is given.
class ReadingPainter : public GraphPainter {
 public:
  int Width() const override { return 800; }
  int Height() const override { return 600; }
  void FillRect(const Rect&, Colorref) override {}
  void RoundRect(const Rect&, double, const Brush&, const Pen&) override {}
  void Ellipse(const Rect&, const Brush&, const Pen&) override {}
  void Line(Point, Point, const Pen&) override {}
  void Polyline(const std::vector<Point>&, const Pen&) override {}
  void Polygon(const std::vector<Point>&, const Brush&, const Pen&) override {}
  void Text(const Rect&, const std::string&, Colorref, const Font&, unsigned) override {}
  int TextWidth(const std::string& t, const Font& f) override { return static_cast<int>(t.size()) * f.height / 2; }
  void DrawImage(const CQuickBitmap& img, const Rect&, bool, Colorref) override {
    const uint8_t* p = img.GetData();
    for (size_t i = 0; i < img.PixelCount() * 4; ++i) sum += p[i];
  }
  std::unique_ptr<GraphPainter> CreateOffscreen(int, int) override { return std::make_unique<ReadingPainter>(); }
  void DrawFrom(GraphPainter&, const Rect&) override {}
  uint64_t sum = 0;
};

class CountingNotify : public CNotifyWindow {
 public:
  void SendMessage(unsigned, uintptr_t, intptr_t) override {}
  void SendCommand(unsigned id) override {
    if (id == kDefaultFinishId) finished.fetch_add(1);
  }
  std::atomic<int> finished{0};
};

TEST(ControlNodeThreads, UiWritesMeetTheEvaluatorOnlyUnderItsLocks) {
  static bool once = [] {
    test::RegisterTestNodeTypes();
    RegisterNodeTypes();
    return CNodeTypeTable::Register(kSlowTargetType);
  }();
  ASSERT_TRUE(once);
  CGraphMaster g;
  const int target = g.AddNode(kSlowTarget, 100, 100, nullptr);
  g.Connect(1, target, 1);
  g.Connect(target, 2, 1);
  const int bypass = g.AddNode(51, 100, 400, nullptr);
  g.Connect(target, bypass, 1);
  const int recall = g.AddNode(69, 300, 400, nullptr);
  g.Connect(target, recall, 1);
  const int monitor = g.AddNode(4, 500, 400, nullptr);
  g.Connect(target, monitor, 1);
  const int scope = g.AddNode(11, 700, 400, nullptr);
  g.Connect(target, scope, 1);
  auto* sw = dynamic_cast<CGraphSwitchBypass*>(g.FindNode(bypass));
  auto* rec = dynamic_cast<CGraphRecall*>(g.FindNode(recall));
  auto* mon = dynamic_cast<CGraphMonitor*>(g.FindNode(monitor));
  auto* vec = dynamic_cast<CGraphMonitorVect*>(g.FindNode(scope));
  ASSERT_TRUE(sw && rec && mon && vec);

  // Bank 1 holds Level 40, bank 2 Level 80.
  CGraphNode* t = g.FindNode(target);
  t->SetParam(0, 40);
  rec->OnParamChanged(1, 1);
  t->SetParam(0, 80);
  rec->OnParamChanged(1, 2);

  const int w = 400, h = 300;  // long enough a target for the UI to act during it
  auto img = test::SolidImage(w, h, 10, 10, 10);
  g.SetInputImage(img.data(), w, h);
  auto notify = std::make_shared<CountingNotify>();
  ReadingPainter painter;
  int ui_steps = 0;
  const int runs = 6;
  for (int run = 0; run < runs; ++run) {
    g.StartQuick(notify);
    // The UI works until the run has finished, and at least a few steps.
    for (int step = 0; g.IsRunning() || step < 4; ++step, ++ui_steps) {
      // Each writer in turn comes first, so that none of them waits behind
      // another writer's lock and only its own guard orders it.
      switch (step % 4) {
        case 0: rec->OnParamChanged(4, 1 + (step / 4) % 2); break;
        case 1: sw->OnLButtonDown({sw->m_nX + 40, sw->m_nY + 25}); sw->OnLButtonUp(); break;
        case 2: mon->Draw(painter, 0, 0, 0, 1.0f); vec->Draw(painter, 0, 0, 0, 1.0f); break;
        default: mon->OnLButtonDblClk(); sw->Draw(painter, 0, 0, 0, 1.0f); rec->OnParamChanged(2, 1); break;
      }
      std::this_thread::yield();
    }
    g.Join();
  }
  EXPECT_EQ(notify->finished.load(), runs);
  EXPECT_GT(ui_steps, runs * 4 - 1);
  // The last run's output is one of the states the UI left: bypassed (10),
  // or Level 40 or 80 added.
  int ow = 0, oh = 0;
  const uint8_t* px = g.GetOutputImage(ow, oh);
  ASSERT_NE(px, nullptr);
  ASSERT_EQ(ow, w);
  for (int i = 0; i < ow * oh; ++i) {
    const int v = px[i * 4];
    ASSERT_TRUE(v == 10 || v == 50 || v == 90) << v;
    ASSERT_EQ(px[i * 4 + 1], v);
  }
}

}  // namespace
}  // namespace wyl::engine
