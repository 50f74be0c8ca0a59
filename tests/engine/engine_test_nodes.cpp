// The engine tests' own node types.
#include "tests/engine/engine_test_nodes.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include <gtest/gtest.h>

#include "engine/nodes/node_types.h"
#include "platform/gui/application.h"

namespace wyl::engine::test {

int g_counter_calls = 0;

namespace {

class TestInvert : public CGraphNode {
 public:
  using CGraphNode::CGraphNode;
  int Process(CQuickBitmap* in) override {
    if (!in || !in->IsValid()) return 0;
    CopyImage(m_Output, *in);
    uint8_t* p = m_Output.GetData();
    for (size_t i = 0; i < m_Output.PixelCount(); ++i)
      for (int c = 0; c < 3; ++c) p[i * 4 + c] = static_cast<uint8_t>(255 - p[i * 4 + c]);
    return 1;
  }
};

class TestAverage : public CGraphNode {
 public:
  using CGraphNode::CGraphNode;
  int Process2(CQuickBitmap* a, CQuickBitmap* b) override {
    if (!a || !b || !a->IsValid() || !b->IsValid()) return 0;
    CopyImage(m_Output, *a);
    uint8_t* p = m_Output.GetData();
    const uint8_t* q = b->GetData();
    for (size_t i = 0; i < m_Output.PixelCount() * 4; ++i) p[i] = static_cast<uint8_t>((p[i] + q[i]) / 2);
    return 1;
  }
};

class TestFill : public CGraphNode {
 public:
  using CGraphNode::CGraphNode;
  int Process(CQuickBitmap* ref) override {
    if (!ref || !ref->IsValid()) return 0;
    m_Output.Create(ref->GetWidth(), ref->GetHeight());
    m_Output.Fill(static_cast<Colorref>(GetParam(0)), 255);
    return 1;
  }
};

class TestFail : public CGraphNode {
 public:
  using CGraphNode::CGraphNode;
  int Process(CQuickBitmap*) override {
    m_sStatus = "always fails";
    return 0;
  }
};

class TestCounter : public CGraphNode {
 public:
  using CGraphNode::CGraphNode;
  int Process(CQuickBitmap* in) override {
    ++g_counter_calls;
    if (!in || !in->IsValid()) return 0;
    CopyImage(m_Output, *in);
    return 1;
  }
};

const NodeParamDecl kInvertParams[] = {
    {"Amount", 50, 0, 100, kKindSlider, 1},
    {"Mode|A|B", 0, 0, 2, kKindSelector, 0},
    {"Label", 0, 0, 0, kKindEditBox, 0},
};
const NodeParamDecl kFillParams[] = {{"Color", 0x336699, 0, 16777215, kKindColor, 0x336699}};
const NodeParamDecl kSliderParams[] = {
    {"No Link", 0, 0, 0, kKindSelector, 0},
    {"Group Link", 0, 0, 0, kKindSection, 0},
    {"Value", 0, 0, 1, kKindSlider, 0},
    {"No Linked Group |Link with Group A |Link with Group B|Link with Group C|Link with Group D", 0, 0, 4,
     kKindDropDown, 0},
};
const NodeParamDecl kSwitchParams[] = {
    {"On A", 0, 0, 1, kKindOnOff, 0},
    {"On B", 1, 0, 1, kKindOnOff, 0},
};
const NodeParamDecl kButtonParams[] = {{"Reset", 0, 0, 1, kKindButton, 0}};

const NodeTypeInfo kTypes[] = {
    {.type_id = kTestInvert, .class_name = "TestInvert", .display_name = "Test Invert", .keyword = "invert",
     .params = kInvertParams, .create = &MakeNode<TestInvert>},
    {.type_id = kTestAverage, .class_name = "TestAverage", .display_name = "Test Average", .keyword = "blend",
     .inputs = 2, .create = &MakeNode<TestAverage>},
    {.type_id = kTestFill, .class_name = "TestFill", .display_name = "Test Fill", .keyword = "generator",
     .inputs = 0, .params = kFillParams, .create = &MakeNode<TestFill>},
    {.type_id = kTestSlider, .class_name = "TestSlider", .display_name = "Test Slider", .keyword = "slider",
     .category = 2, .inputs = 1, .outputs = 0, .flags = kNodeControl | kNodeUtility, .width = 150, .height = 40,
     .params = kSliderParams, .position_param_index = 2, .link_param_index = 3,
     .create = &MakeNode<CGraphNode>},
    {.type_id = kTestSwitches, .class_name = "TestSwitches", .display_name = "Test Switches",
     .params = kSwitchParams, .create = &MakeNode<TestCounter>},
    {.type_id = kTestFail, .class_name = "TestFail", .display_name = "Test Fail", .params = kButtonParams,
     .create = &MakeNode<TestFail>},
    {.type_id = kTestCounter, .class_name = "TestCounter", .display_name = "Test Counter",
     .create = &MakeNode<TestCounter>},
};

}  // namespace

void RegisterTestNodeTypes() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterNodeTypes();
    for (const NodeTypeInfo& t : kTypes) CNodeTypeTable::Register(t);
  });
}

std::vector<uint8_t> SolidImage(int w, int h, uint8_t b, uint8_t g, uint8_t r, uint8_t a) {
  std::vector<uint8_t> v(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < v.size(); i += 4) {
    v[i] = b;
    v[i + 1] = g;
    v[i + 2] = r;
    v[i + 3] = a;
  }
  return v;
}

// Every engine test runs with the node types registered.
class EngineTypesEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    RegisterTestNodeTypes();
    // The drawing tests draw through the window layer, which needs the
    // toolkit's application (offscreen when there is no display).
    if (!wyl::Application::Instance()) {
      setenv("QT_QPA_PLATFORM", "offscreen", 0);
      static int argc = 1;
      static char name[] = "test_engine";
      static char* argv[] = {name, nullptr};
      app_ = std::make_unique<wyl::Application>(argc, argv, "test_engine");
    }
  }
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<wyl::Application> app_;
};
static ::testing::Environment* const kEnv = ::testing::AddGlobalTestEnvironment(new EngineTypesEnvironment);

}  // namespace wyl::engine::test
