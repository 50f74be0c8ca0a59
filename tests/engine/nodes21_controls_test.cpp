// The control, preview and annotation nodes: their type declarations and
// parameter tables (checked row by row against tests/data/engine/
// nodes21_params.tsv, made from the node descriptions), binding and both-way
// sync with a target, link groups and bridge pins, the knobs' dials, the
// switches, the recall banks, the previews and the annotations, and effect
// files that hold every one of them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/effect_file.h"
#include "engine/core/graph_master.h"
#include "engine/core/graph_pin.h"
#include "engine/core/record.h"
#include "engine/nodes/graph_controls.h"
#include "engine/nodes/node_types.h"
#include "platform/core/archive.h"
#include "tests/engine/engine_test_nodes.h"
#include "tests/support/test_data.h"

namespace wyl::engine {
namespace {

using namespace test;

// --- a target node with one parameter of each bindable sort -------------------------------

constexpr int kTarget = 5101;

const NodeParamDecl kTargetParams[] = {
    {"Radius", 2, 0, 10, kKindSlider, 0},       // 0
    {"Enabled:", 0, 0, 1, kKindOnOff, 0},       // 1
    {"Level", 0, 0, 255, kKindSlider, 0},       // 2
    {"Mix", 0.5, 0, 1, kKindSlider, 0},         // 3
    {"/tmp/a.png", 0, 0, 1, kKindFile, 0},      // 4
    {"Fixed", 5, 5, 5, kKindSlider, 0},         // 5
    {"Mode|A|B", 1, 0, 2, kKindSelector, 0},    // 6
    {"Pad", 0.25, 0, 1, kKindPosition, 0.75},   // 7
};

// Adds param 2 ("Level") to blue, green and red.
class TargetNode : public CGraphNode {
 public:
  using CGraphNode::CGraphNode;
  int Process(CQuickBitmap* in) override {
    if (!in || !in->IsValid()) return 0;
    CopyImage(m_Output, *in);
    const int add = static_cast<int>(GetParam(2));
    uint8_t* p = m_Output.GetData();
    for (size_t i = 0; i < m_Output.PixelCount(); ++i, p += 4)
      for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(std::min(255, p[c] + add));
    return 1;
  }
};

const NodeTypeInfo kTargetType = {.type_id = kTarget, .class_name = "Target", .display_name = "Target",
                                  .keyword = "target", .params = kTargetParams, .create = &MakeNode<TargetNode>};

void Register() {
  static bool once = [] {
    RegisterTestNodeTypes();
    RegisterNodeTypes();
    CNodeTypeTable::Register(kTargetType);
    return true;
  }();
  (void)once;
}

template <class T>
T* As(CGraphMaster& g, int id) {
  return dynamic_cast<T*>(g.FindNode(id));
}

// --- the type table -------------------------------------------------------------------------

struct FixtureRow {
  std::string cols[6];  // label, value, min, max, kind, aux
};

std::map<int, std::vector<FixtureRow>> LoadFixture() {
  std::map<int, std::vector<FixtureRow>> out;
  std::ifstream f(wyl::test::FixtureDir() / "engine" / "nodes21_params.tsv");
  EXPECT_TRUE(f.good()) << "missing fixture nodes21_params.tsv";
  std::string line;
  while (std::getline(f, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> cols;
    std::stringstream ss(line);
    std::string c;
    while (std::getline(ss, c, '\t')) cols.push_back(c);
    EXPECT_EQ(cols.size(), 8u) << line;
    if (cols.size() != 8) continue;
    auto& rows = out[std::stoi(cols[0])];
    EXPECT_EQ(rows.size(), std::stoul(cols[1])) << line;
    FixtureRow r;
    for (int i = 0; i < 6; ++i) r.cols[i] = cols[static_cast<size_t>(i) + 2];
    rows.push_back(r);
  }
  return out;
}

TEST(ControlNodes, EveryTypeCarriesTheTableOfItsDescription) {
  Register();
  const auto fixture = LoadFixture();
  ASSERT_EQ(fixture.size(), 10u);
  CGraphMaster g;
  for (const auto& [type, rows] : fixture) {
    CGraphNode* n = g.FindNode(g.AddNode(type, 500, 500, nullptr));
    ASSERT_NE(n, nullptr);
    ASSERT_EQ(n->GetTypeId(), type) << "type " << type << " fell back to another node";
    ASSERT_EQ(n->GetParamCount(), static_cast<int>(rows.size())) << n->m_sName;
    for (int i = 0; i < n->GetParamCount(); ++i) {
      SCOPED_TRACE(n->m_sName + " #" + std::to_string(i));
      const FixtureRow& r = rows[static_cast<size_t>(i)];
      const CGraphParamEntry* e = n->GetParamEntry(i);
      EXPECT_EQ(e->label, r.cols[0]);
      const double got[] = {e->value, e->min, e->max, static_cast<double>(e->kind), e->aux};
      for (int c = 0; c < 5; ++c)
        if (r.cols[c + 1] != "*") {
          EXPECT_DOUBLE_EQ(got[c], std::stod(r.cols[c + 1])) << "column " << c + 1;
        }
    }
  }
}

TEST(ControlNodes, EveryTypeHasTheNamesSizesAndFlagsOfItsDescription) {
  Register();
  struct Row {
    int type;
    const char *cls, *name, *keyword, *search;
    int w, h, category, inputs;
    bool control, utility, passive, preview;
    int range_param, link_param;
    Colorref body;
  };
  const Row rows[] = {
      {24, "CGraphSlider", "Slider", "slider", "binding", 150, 40, 2, 1, true, true, false, false, 2, 7, RGB(48, 48, 48)},
      {6, "CGraphRotary", "Knob", "knob", "binding", 90, 108, 2, 1, true, true, false, false, 2, 5, RGB(64, 64, 64)},
      {19, "CGraphRotaryLog", "Knob (log)", "knoblog", "binding", 90, 108, 2, 1, true, true, false, false, 2, -1,
       RGB(85, 64, 64)},
      {25, "CGraphSwitch", "Switch", "switch", "binding", 80, 40, 1, 1, true, true, false, false, 2, -1, RGB(48, 48, 48)},
      {51, "CGraphSwitchBypass", "Switch Bypass", "Switchb", "binding", 80, 40, 1, 1, false, true, false, false, 0, 7,
       RGB(48, 48, 48)},
      {69, "CGraphRecall", "Recall Parameters", "recall", "", 50, 50, 1, 1, false, true, false, false, 0, -1,
       RGB(56, 61, 72)},
      {4, "CGraphMonitor", "Monitor", "monitor", "", 120, 120, 2, 1, false, true, false, true, 0, -1, RGB(64, 64, 64)},
      {11, "CGraphMonitorVect", "Scope Monitor", "scope", "vectorscope waveform", 200, 220, 2, 1, false, true, false,
       true, 0, -1, RGB(64, 64, 64)},
      {9, "CGraphLabel", "Label", "label", "text note", 40, 15, 2, 0, false, true, true, false, 0, -1, RGB(64, 64, 64)},
      {35, "CGraphTextNote", "Text Note", "note", "", 130, 50, 1, 0, false, true, true, false, 0, -1, RGB(56, 61, 72)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const NodeTypeInfo* info = CNodeTypeTable::Find(r.type);
    ASSERT_NE(info, nullptr);
    EXPECT_STREQ(info->class_name, r.cls);
    EXPECT_STREQ(info->display_name, r.name);
    EXPECT_STREQ(info->keyword, r.keyword);
    EXPECT_STREQ(info->search_words, r.search);
    std::unique_ptr<CGraphNode> n(info->create(*info));
    EXPECT_EQ(n->m_nWidth, r.w);
    EXPECT_EQ(n->m_nHeight, r.h);
    EXPECT_EQ(n->GetCategory(), r.category);
    EXPECT_EQ(n->GetNumInputs(), r.inputs);
    EXPECT_EQ(n->GetNumOutputs(), 0);
    EXPECT_EQ(n->IsControl() != 0, r.control);
    EXPECT_EQ(n->m_bUtility != 0, r.utility);
    EXPECT_EQ(n->IsPassive() != 0, r.passive);
    EXPECT_EQ(n->IsPreviewOnly() != 0, r.preview);
    if (r.control) {
      EXPECT_EQ(n->GetPositionParamIndex(), r.range_param);
    }
    EXPECT_EQ(n->GetLinkParamIndex(), r.link_param);
    EXPECT_EQ(n->m_crBody, r.body);
    EXPECT_EQ(n->m_crCaption, RGB(130, 130, 130));
    EXPECT_DOUBLE_EQ(n->GetControlPos(), 0.5);
  }
}

// --- binding and sync ---------------------------------------------------------------------------

struct Bound {
  CGraphMaster g;
  int target = 0;
  int Control(int type, int x = 100) {
    const int id = g.AddNode(type, x, 400, nullptr);
    g.Connect(target, id, 1);
    return id;
  }
  Bound() {
    Register();
    target = g.AddNode(kTarget, 100, 100, nullptr);
    g.Connect(1, target, 1);
    g.Connect(target, 2, 1);
  }
};

TEST(ControlNodes, SlidersBindFreeParametersAndFollowTheirTarget) {
  Bound b;
  const int s1 = b.Control(24);
  CGraphNode* c1 = b.g.FindNode(s1);
  // The first suitable parameter, its range and current value taken over.
  EXPECT_EQ(c1->GetParam(0), 0);
  EXPECT_EQ(c1->GetParamLabelItem(0, 1), "(On/Off) Enabled:");
  EXPECT_DOUBLE_EQ(c1->GetControlPos(), 0.2);
  const CGraphParamEntry* range = c1->GetParamEntry(2);
  EXPECT_DOUBLE_EQ(range->min, 0);
  EXPECT_DOUBLE_EQ(range->max, 10);
  EXPECT_DOUBLE_EQ(range->value, 2);
  // A second slider takes the next one that nobody binds (Level; the on/off
  // parameter suits only switches).
  const int s2 = b.Control(24, 300);
  EXPECT_EQ(b.g.FindNode(s2)->GetParam(0), 2);
  // Control to target: a published value for the range parameter steers the target.
  CGraphParameter published;
  published.Add("Radius", 7.5, 0, 10, kKindSlider, 0, s1, 2);
  b.g.ApplyPublishedParam(published, 0);
  EXPECT_DOUBLE_EQ(b.g.FindNode(b.target)->GetParam(0), 7.5);
  EXPECT_DOUBLE_EQ(c1->GetControlPos(), 0.75);
  // Target to control: a change in the target moves the slider.
  b.g.FindNode(b.target)->SetParam(0, 4);
  b.g.OnNodeParamChanged(b.g.FindNode(b.target), 0);
  EXPECT_DOUBLE_EQ(c1->GetControlPos(), 0.4);
  EXPECT_DOUBLE_EQ(c1->GetParam(2), 4);
  // A new binding takes over the newly bound value instead of overwriting it.
  c1->SetParam(0, 3);
  b.g.OnNodeParamChanged(c1, 0);
  EXPECT_DOUBLE_EQ(b.g.FindNode(b.target)->GetParam(3), 0.5);
  EXPECT_DOUBLE_EQ(c1->GetControlPos(), 0.5);
  EXPECT_TRUE(c1->Params().IsStepped(2) == false);
  EXPECT_DOUBLE_EQ(c1->GetParamEntry(2)->max, 1);
  // An empty bound range gives position 0 and a range of min .. min + 1.
  c1->SetParam(0, 5);
  b.g.OnNodeParamChanged(c1, 0);
  EXPECT_DOUBLE_EQ(c1->GetControlPos(), 0);
  EXPECT_DOUBLE_EQ(c1->GetParamEntry(2)->min, 5);
  EXPECT_DOUBLE_EQ(c1->GetParamEntry(2)->max, 6);
}

TEST(ControlNodes, SwitchesBindOnlyOnOffParameters) {
  Bound b;
  const int sw = b.Control(25);
  CGraphNode* s = b.g.FindNode(sw);
  EXPECT_EQ(s->GetParam(0), 1);
  // A node without on/off parameters refuses it with the question.
  const int plain = b.g.AddNode(kTestInvert, 600, 100, nullptr);
  const int sw2 = b.g.AddNode(25, 600, 400, nullptr);
  b.g.Connect(plain, sw2, 1);
  EXPECT_EQ(b.g.FindNode(sw2)->m_nSource1, 0);
  EXPECT_EQ(b.g.GetMessageBox().m_nCode, 4);
  EXPECT_EQ(b.g.GetMessageBox().m_sQuestion, "No Suitable Bind found.\nConnect anyway?");
}

TEST(ControlNodes, LinkGroupsMoveTogetherInEachTargetsOwnUnits) {
  Bound b;
  const int other = b.g.AddNode(kTarget, 500, 100, nullptr);
  const int k1 = b.Control(24);
  const int k2 = b.g.AddNode(6, 500, 400, nullptr);
  b.g.Connect(other, k2, 1);
  const int lone = b.Control(24, 300);  // group A: not moved by group B
  b.g.FindNode(k1)->SetParam(7, 2);
  b.g.FindNode(k2)->SetParam(5, 2);
  b.g.FindNode(lone)->SetParam(7, 1);
  const double lone_pos = b.g.FindNode(lone)->GetControlPos();
  // Pushing the slider moves the group-B knob and writes the fraction into
  // the knob's target (Radius 0..10 on both).
  CGraphNode* s = b.g.FindNode(k1);
  s->SetParam(2, 8);
  b.g.OnNodeParamChanged(s, 2);
  EXPECT_DOUBLE_EQ(b.g.FindNode(b.target)->GetParam(0), 8);
  EXPECT_DOUBLE_EQ(b.g.FindNode(k2)->GetControlPos(), 0.8);
  EXPECT_DOUBLE_EQ(b.g.FindNode(other)->GetParam(0), 8);
  EXPECT_DOUBLE_EQ(b.g.FindNode(lone)->GetControlPos(), lone_pos);
  // A change in the target pulls the slider and then the whole group.
  b.g.FindNode(b.target)->SetParam(0, 3);
  b.g.OnNodeParamChanged(b.g.FindNode(b.target), 0);
  EXPECT_DOUBLE_EQ(b.g.FindNode(k2)->GetControlPos(), 0.3);
  EXPECT_DOUBLE_EQ(b.g.FindNode(other)->GetParam(0), 3);
}

TEST(ControlNodes, ABindingThroughAGroupPinReachesTheNodeBehindIt) {
  Bound b;
  const int pin = b.g.AddNode(kTypeBridgePin, 300, 250, nullptr);
  b.g.Connect(b.target, pin, 1);
  const int s = b.g.AddNode(24, 300, 400, nullptr);
  b.g.Connect(pin, s, 1);
  CGraphNode* c = b.g.FindNode(s);
  EXPECT_EQ(c->m_nSource1, pin);
  EXPECT_EQ(c->GetParamLabelItem(0, 0), "Radius");
  c->SetParam(2, 9);
  b.g.OnNodeParamChanged(c, 2);
  EXPECT_DOUBLE_EQ(b.g.FindNode(b.target)->GetParam(0), 9);
}

TEST(ControlNodes, ControlsAreNeverProcessedAndBoundValuesReachTheRun) {
  Bound b;
  const int s = b.Control(24);
  CGraphNode* c = b.g.FindNode(s);
  c->SetParam(0, 2);  // Level 0..255
  b.g.OnNodeParamChanged(c, 0);
  c->SetParam(2, 51);
  b.g.OnNodeParamChanged(c, 2);
  auto img = SolidImage(4, 4, 10, 20, 30);
  b.g.SetInputImage(img.data(), 4, 4);
  b.g.RunFullNoMT(nullptr);
  int w = 0, h = 0;
  const uint8_t* px = b.g.GetOutputImage(w, h);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(px[0], 61);
  EXPECT_EQ(px[2], 81);
  EXPECT_EQ(c->GetErrorStatus(), 0);
  EXPECT_FALSE(c->m_bNeedsProcessing);
}

// --- captions and value texts -----------------------------------------------------------------------

TEST(ControlNodes, CaptionsFollowTheBoundNameAndCustomTexts) {
  Bound b;
  CGraphSlider* s = As<CGraphSlider>(b.g, b.Control(24));
  EXPECT_EQ(s->Caption(), "Radius");
  s->SetParam(0, 1);  // the on/off parameter, with its leading blank
  s->SetControlPos(1.0);
  EXPECT_EQ(s->Caption(), " Enabled: (On)");
  s->SetControlPos(0.99);
  EXPECT_EQ(s->Caption(), " Enabled: (Off)");
  s->Params().SetLabel(5, "Strength");
  EXPECT_EQ(s->Caption(), "Strength");
  s->SetParam(0, 2);
  EXPECT_EQ(s->Caption(), "Strength");

  CGraphSwitch* sw = As<CGraphSwitch>(b.g, b.Control(25, 300));
  EXPECT_EQ(sw->Caption(), " Enabled");  // trailing ':' cut, no (On)/(Off)
  sw->Params().SetLabel(4, "Glow");
  EXPECT_EQ(sw->Caption(), "Glow");
}

TEST(ControlNodes, ValueTextsFollowTheBoundRange) {
  Bound b;
  CGraphSlider* s = As<CGraphSlider>(b.g, b.Control(24));
  struct Case {
    int param;
    double pos;
    const char* slider;
  };
  const Case cases[] = {{0, 0.25, "2.50"}, {3, 0.25, "0.250"}, {2, 0.5, "127"}};
  for (const Case& c : cases) {
    s->SetParam(0, c.param);
    b.g.OnNodeParamChanged(s, 0);
    s->SetControlPos(c.pos);
    EXPECT_EQ(s->ValueText(), c.slider) << c.param;
  }
  // The knob shows two decimals below 100 and no three-decimal form.
  CGraphRotary* k = As<CGraphRotary>(b.g, b.Control(6, 300));
  k->SetParam(0, 3);
  b.g.OnNodeParamChanged(k, 0);
  k->SetControlPos(0.25);
  EXPECT_EQ(k->ValueText(), "0.25");
}

// --- knobs ---------------------------------------------------------------------------------------------

TEST(ControlNodes, TheLogarithmicDialKeepsItsWorkedNumbers) {
  Bound b;
  CGraphRotaryLog* k = As<CGraphRotaryLog>(b.g, b.Control(19));
  k->GetParamEntry(2)->min = 0;
  k->GetParamEntry(2)->max = 100;
  k->SetLogPosition(0.5);
  EXPECT_NEAR(k->GetControlPos(), 0.9 / 9.9, 1e-12);
  EXPECT_EQ(k->ValueText(), "9.09");
  k->SetLogPosition(0.25);  // 10^-0.5 = 0.316 kept to whole hundredths: 0.32
  EXPECT_NEAR(k->GetControlPos(), 0.22 / 9.9, 1e-12);
  EXPECT_EQ(k->ValueText(), "2.22");
  k->SetLogPosition(0);
  EXPECT_DOUBLE_EQ(k->GetControlPos(), 0);
  EXPECT_NEAR(k->GetLogPosition(), 0, 1e-12);
  k->SetLogPosition(1);
  EXPECT_DOUBLE_EQ(k->GetControlPos(), 1);
  EXPECT_NEAR(k->GetLogPosition(), 1, 1e-12);
  // Bound range 0..5: two decimals; 0..1000: whole numbers from 100 up.
  k->GetParamEntry(2)->max = 5;
  k->SetControlPos(1);
  EXPECT_EQ(k->ValueText(), "5.00");
  k->GetParamEntry(2)->max = 1000;
  k->SetControlPos(0.1);
  EXPECT_EQ(k->ValueText(), "100");
  k->SetControlPos(0.05);
  EXPECT_EQ(k->ValueText(), "50.0");
}

TEST(ControlNodes, KnobsTurnWithinTheirBandAndDoNotJumpTheGap) {
  Bound b;
  CGraphRotary* k = As<CGraphRotary>(b.g, b.Control(6));
  const int x = k->m_nX, y = k->m_nY, w = k->m_nWidth;
  const Point centre{x + w / 2, y + w / 2};
  EXPECT_EQ(k->OnLButtonDown({centre.x, y + 20}), 0);  // title band
  EXPECT_EQ(k->OnLButtonDown({centre.x, y + k->m_nHeight - 4}), 0);
  ASSERT_EQ(k->OnLButtonDown({centre.x, y + 60}), 1);
  // Straight above the pointer centre is the middle of the travel.
  EXPECT_EQ(k->OnMouseMove({centre.x, centre.y - 30}), 1);
  EXPECT_NEAR(k->GetControlPos(), 0.5, 1e-9);
  EXPECT_NEAR(k->GetParam(2), 5, 1e-9);
  // To the right: three quarters of the way (270 degrees).
  k->OnMouseMove({centre.x + 30, centre.y});
  EXPECT_NEAR(k->GetControlPos(), 250.0 / 320, 1e-9);
  // Near the maximum, past the gap at the bottom: it stays at the maximum.
  k->OnMouseMove({centre.x + 1, centre.y + 40});
  EXPECT_DOUBLE_EQ(k->GetControlPos(), 1.0);
  k->OnMouseMove({centre.x - 2, centre.y + 40});
  EXPECT_DOUBLE_EQ(k->GetControlPos(), 1.0);
  EXPECT_EQ(k->OnLButtonUp(), 1);
  EXPECT_EQ(k->OnMouseMove({centre.x, centre.y - 30}), 0);
  // The wheel: toward the user raises by 0.05, without touching parameter 2.
  const double p2 = k->GetParam(2);
  k->SetControlPos(0.5);
  EXPECT_EQ(k->OnMouseWheel(0, -120), 1);
  EXPECT_NEAR(k->GetControlPos(), 0.55, 1e-12);
  EXPECT_DOUBLE_EQ(k->GetParam(2), p2);
}

TEST(ControlNodes, SliderPointerAndWheel) {
  Bound b;
  CGraphSlider* s = As<CGraphSlider>(b.g, b.Control(24));
  const int x = s->m_nX, y = s->m_nY;
  s->SetControlPos(0.3);
  EXPECT_EQ(s->OnLButtonDown({x + 100, y + 17}), 0);  // caption band
  EXPECT_DOUBLE_EQ(s->GetControlPos(), 0.3);
  ASSERT_EQ(s->OnLButtonDown({x + 4 + 71, y + 30}), 1);  // (71) / (150 - 8) = 0.5
  EXPECT_DOUBLE_EQ(s->GetControlPos(), 0.5);
  EXPECT_DOUBLE_EQ(s->GetStoredControlPos(), 0.5);
  EXPECT_DOUBLE_EQ(s->GetParam(2), 5);
  s->OnMouseMove({x + 500, y + 30});
  EXPECT_DOUBLE_EQ(s->GetControlPos(), 1.0);
  EXPECT_EQ(s->OnLButtonUp(), 1);
  EXPECT_EQ(s->OnMouseWheel(0, 0), 0);
  EXPECT_EQ(s->OnMouseWheel(0, 120), 1);
  EXPECT_NEAR(s->GetControlPos(), 0.95, 1e-12);
  s->ResetParams();
  EXPECT_EQ(s->GetParam(0), 0);
  EXPECT_EQ(s->GetParam(2), 0);
}

// --- switches ------------------------------------------------------------------------------------------

TEST(ControlNodes, TheSwitchLookNeedsExactlyOne) {
  Bound b;
  CGraphSwitch* s = As<CGraphSwitch>(b.g, b.Control(25));
  s->SetControlPos(0.7);
  EXPECT_FALSE(s->IsOn());
  ASSERT_EQ(s->OnLButtonDown({s->m_nX + 40, s->m_nY + 25}), 1);
  EXPECT_DOUBLE_EQ(s->GetControlPos(), 0);
  s->OnLButtonUp();
  s->OnLButtonDown({s->m_nX + 40, s->m_nY + 25});
  EXPECT_TRUE(s->IsOn());
  EXPECT_DOUBLE_EQ(s->GetParam(2), 1);
  EXPECT_EQ(s->OnMouseMove({0, 0}), 1);
  EXPECT_EQ(s->OnMouseWheel(0, 120), 1);
  EXPECT_FALSE(s->IsOn());
  s->ResetParams();
  EXPECT_EQ(s->GetParam(1), 16776960);
}

struct BypassGraph {
  CGraphMaster g;
  int a = 0, c = 0, s1 = 0, s2 = 0;
  BypassGraph() {
    Register();
    a = g.AddNode(kTarget, 100, 100, nullptr);
    c = g.AddNode(kTarget, 300, 100, nullptr);
    g.Connect(1, a, 1);
    g.Connect(a, c, 1);
    g.Connect(c, 2, 1);
    s1 = g.AddNode(51, 100, 400, nullptr);
    s2 = g.AddNode(51, 300, 400, nullptr);
    g.Connect(a, s1, 1);
    g.Connect(c, s2, 1);
  }
  CGraphSwitchBypass* S(int id) { return As<CGraphSwitchBypass>(g, id); }
};

TEST(ControlNodes, BypassSwitchesOfOneGroupSwitchTogether) {
  BypassGraph b;
  b.S(b.s1)->SetParam(7, 2);
  b.S(b.s2)->SetParam(7, 2);
  ASSERT_EQ(b.S(b.s1)->OnLButtonDown({b.S(b.s1)->m_nX + 40, b.S(b.s1)->m_nY + 25}), 1);
  EXPECT_EQ(b.g.FindNode(b.a)->m_bBypass, 1);
  EXPECT_EQ(b.g.FindNode(b.c)->m_bBypass, 1);
  EXPECT_EQ(b.S(b.s2)->GetParam(1), 1);
  EXPECT_TRUE(b.S(b.s1)->LookOn());
  // Inverted label: bypassed shows "OFF".
  b.S(b.s1)->SetParam(5, 1);
  EXPECT_FALSE(b.S(b.s1)->LookOn());
  // A change of the state through the panel applies it.
  b.S(b.s1)->SetParam(1, 0);
  b.S(b.s1)->UpdateParams(1);
  EXPECT_EQ(b.g.FindNode(b.a)->m_bBypass, 0);
  EXPECT_EQ(b.g.FindNode(b.c)->m_bBypass, 0);
}

TEST(ControlNodes, BypassOfAWholeGroupNeedsTheLinkedNodeInOne) {
  BypassGraph b;
  b.S(b.s1)->SetParam(3, 1);
  b.S(b.s1)->SetParam(1, 1);
  b.S(b.s1)->ApplyBypass();
  EXPECT_EQ(b.g.FindNode(b.a)->m_bBypass, 1);
  EXPECT_EQ(b.g.FindNode(b.c)->m_bBypass, 0);
  b.g.AddGroup(1);
  b.g.FindNode(b.a)->m_nGroupId = 1;
  b.g.FindNode(b.c)->m_nGroupId = 1;
  b.S(b.s1)->ApplyBypass();
  EXPECT_EQ(b.g.FindNode(b.c)->m_bBypass, 1);
}

// --- recall ----------------------------------------------------------------------------------------------

TEST(ControlNodes, RecallBanksStoreAndRestoreByTokenClass) {
  Register();
  CGraphMaster g;
  const int t = g.AddNode(kTarget, 100, 100, nullptr);
  const int r = g.AddNode(69, 100, 300, nullptr);
  g.Connect(t, r, 1);
  CGraphRecall* rec = As<CGraphRecall>(g, r);
  CGraphNode* n = g.FindNode(t);
  n->SetParam(0, 2.5);
  n->SetParam(1, 1);
  n->SetParam(2, 12.5);
  n->Params().SetLabel(4, "/data/tex.png");
  n->SetParam(6, 2);
  rec->OnParamChanged(1, 2);  // store bank 2
  EXPECT_EQ(rec->GetParamLabel(9),
            "##D2.500##C1##D12.500##D0.500##S/data/tex.png##D5.000##I2##P0.25|0.75");
  EXPECT_EQ(rec->GetParamLabel(1), "1|2*|3");
  EXPECT_EQ(rec->GetParamLabel(4), "1|2~|3");
  rec->OnParamChanged(1, 2);
  EXPECT_EQ(rec->GetParamLabel(1), "1|2*|3");
  rec->OnParamChanged(2, 2);  // bank 5
  EXPECT_EQ(rec->GetParamLabel(2), "4|5*|6");
  EXPECT_EQ(rec->GetParamLabel(5), "4|5~|6");
  // Change everything, recall: back as stored.
  n->SetParam(0, 9);
  n->SetParam(1, 0);
  n->SetParam(2, 1);
  n->Params().SetLabel(4, "other");
  n->SetParam(6, 0);
  n->Params().SetAux(7, 0.1);
  rec->OnParamChanged(4, 2);
  EXPECT_DOUBLE_EQ(n->GetParam(0), 2.5);
  EXPECT_DOUBLE_EQ(n->GetParam(1), 1);
  EXPECT_DOUBLE_EQ(n->GetParam(2), 12.5);
  EXPECT_EQ(n->GetParamLabel(4), "/data/tex.png");
  EXPECT_DOUBLE_EQ(n->GetParam(6), 2);
  EXPECT_DOUBLE_EQ(n->GetParamAux(7), 0.75);
  // An empty bank changes nothing.
  n->SetParam(0, 7);
  rec->OnParamChanged(4, 3);
  EXPECT_DOUBLE_EQ(n->GetParam(0), 7);
}

TEST(ControlNodes, RecallIntoAnotherLayoutWritesOnlyMatchingTokens) {
  Register();
  CGraphMaster g;
  const int t = g.AddNode(kTarget, 100, 100, nullptr);
  const int inv = g.AddNode(kTestInvert, 300, 100, nullptr);  // Amount (D), Mode (I), Label (S)
  const int r = g.AddNode(69, 100, 300, nullptr);
  g.Connect(t, r, 1);
  CGraphRecall* rec = As<CGraphRecall>(g, r);
  rec->StoreBank(0);
  // D (Radius 2) -> Amount; C (Enabled) does not fit Mode: skipped;
  // D (Level) does not fit Label: skipped.
  rec->m_nSource1 = inv;
  g.FindNode(inv)->Params().SetLabel(2, "keep");
  rec->RecallBank(0);
  EXPECT_DOUBLE_EQ(g.FindNode(inv)->GetParam(0), 2);
  EXPECT_DOUBLE_EQ(g.FindNode(inv)->GetParam(1), 0);
  EXPECT_EQ(g.FindNode(inv)->GetParamLabel(2), "keep");
}

TEST(ControlNodes, HidingTheStoreButtonsKeepsRecallRows) {
  Register();
  CGraphMaster g;
  CGraphRecall* rec = As<CGraphRecall>(g, g.AddNode(69, 100, 300, nullptr));
  rec->SetParam(7, 1);
  rec->UpdateParams(7);
  EXPECT_EQ(rec->GetParamKind(1), 19);
  EXPECT_EQ(rec->GetParamKind(2), 19);
  EXPECT_EQ(rec->GetParamKind(4), kKindButton);
  rec->SetParam(7, 0);
  rec->UpdateParams(7);
  EXPECT_EQ(rec->GetParamKind(1), kKindButton);
  // A published button press reaches the node and is reset.
  CGraphParameter published;
  published.Add("1|2|3", 1, 0, 3, kKindButton, 0, rec->GetId(), 1);
  g.PressParamButton(published, 0, 1, nullptr);
  EXPECT_EQ(rec->GetParamLabel(1), "1*|2|3");
  EXPECT_EQ(rec->GetParam(1), 0);
  EXPECT_EQ(rec->OnLButtonDblClk(), 1);
  EXPECT_EQ(rec->m_nWidth, 140);
  rec->OnLButtonDblClk();
  EXPECT_EQ(rec->m_nWidth, 70);
  EXPECT_EQ(rec->m_nHeight, 50);
}

TEST(ControlNodes, RecallPassesAGreyCopy) {
  Register();
  CGraphMaster g;
  CGraphRecall* rec = As<CGraphRecall>(g, g.AddNode(69, 100, 300, nullptr));
  CQuickBitmap in;
  in.Create(2, 1);
  const uint8_t px[] = {10, 20, 40, 77, 255, 255, 254, 5};
  std::copy(px, px + 8, in.GetData());
  ASSERT_EQ(rec->Process(&in), 1);
  const uint8_t* o = rec->GetOutputImage().GetData();
  EXPECT_EQ(o[0], 23);
  EXPECT_EQ(o[2], 23);
  EXPECT_EQ(o[3], 77);
  EXPECT_EQ(o[4], 254);
  EXPECT_EQ(rec->Process(nullptr), 0);
  EXPECT_EQ(rec->GetStatusText(), "Serious Error");
}

// --- previews ----------------------------------------------------------------------------------------------

TEST(ControlNodes, MonitorThumbnailsChannelsAndSizes) {
  Register();
  CGraphMaster g;
  CGraphMonitor* m = As<CGraphMonitor>(g, g.AddNode(4, 100, 100, nullptr));
  CQuickBitmap in;
  in.Create(400, 100);
  in.Fill(RGB(200, 100, 50), 255);
  ASSERT_EQ(m->Process(&in), 1);
  CQuickBitmap t;
  m->CopyThumbnail(t);
  EXPECT_EQ(t.GetWidth(), 112);
  EXPECT_EQ(t.GetHeight(), 28);
  // R channel: grey of the red channel, opaque.
  m->SetParam(1, 2);
  ASSERT_EQ(m->Process(&in), 1);
  m->CopyThumbnail(t);
  EXPECT_EQ(t.GetData()[0], 200);
  EXPECT_EQ(t.GetData()[1], 200);
  // Transparency over the checkerboard: the first cell is 244.
  in.Fill(RGB(0, 0, 0), 0);
  m->SetParam(1, 0);
  m->Process(&in);
  m->CopyThumbnail(t);
  const uint8_t* top_left = t.GetData() + static_cast<size_t>(t.GetHeight() - 1) * t.GetWidth() * 4;
  EXPECT_EQ(top_left[0], (255 * 244) >> 8);
  EXPECT_EQ(top_left[9 * 4], (255 * 204) >> 8);
  // Caption follows the selector only while the text is the default.
  m->SetParam(1, 4);
  EXPECT_EQ(m->Caption(), "B Channel");
  m->Params().SetLabel(0, "Mine");
  EXPECT_EQ(m->Caption(), "Mine");
  // Sizes.
  m->OnLButtonDblClk();
  EXPECT_EQ(m->m_nWidth, 250);
  m->SetParam(3, 0);
  m->UpdateParams(3);
  EXPECT_EQ(m->m_nWidth, 120);
  EXPECT_EQ(m->m_nHeight, 120);
  EXPECT_EQ(m->Process(nullptr), 0);
  CQuickBitmap empty;
  EXPECT_EQ(m->Process(&empty), 0);
  EXPECT_EQ(m->GetStatusText(), "No Valid Input");
}

// Counts the pixels brighter than the background, and their mean distance
// from the centre.
void ScopeDots(const CQuickBitmap& s, int& count, double& mean_distance) {
  count = 0;
  double sum = 0;
  for (int y = 0; y < s.GetHeight(); ++y)
    for (int x = 0; x < s.GetWidth(); ++x) {
      const uint8_t* p = s.GetData() + (static_cast<size_t>(y) * s.GetWidth() + x) * 4;
      if (p[0] + p[1] + p[2] == 0) continue;
      ++count;
      sum += std::hypot(x - s.GetWidth() / 2.0, y - s.GetHeight() / 2.0);
    }
  mean_distance = count ? sum / count : 0;
}

// Points the engine's module folder somewhere else for one test.
class ModulesFolderOverride {
 public:
  explicit ModulesFolderOverride(const std::filesystem::path& p) {
    if (const char* old = std::getenv("VORTREL_MODULES_DIR")) m_old = old;
    setenv("VORTREL_MODULES_DIR", p.c_str(), 1);
  }
  ~ModulesFolderOverride() {
    if (m_old.empty()) unsetenv("VORTREL_MODULES_DIR");
    else setenv("VORTREL_MODULES_DIR", m_old.c_str(), 1);
  }

 private:
  std::string m_old;
};

TEST(ControlNodes, VectorscopeDotsSitWhereTheirChromaPutsThem) {
  Register();
  // Without graticule pictures the scope is drawn on black.
  ModulesFolderOverride no_modules(wyl::test::ScratchDir("nodes21_no_modules"));
  CGraphMaster g;
  CGraphMonitorVect* m = As<CGraphMonitorVect>(g, g.AddNode(11, 100, 100, nullptr));
  CQuickBitmap in;
  in.Create(50, 50);
  in.Fill(RGB(128, 128, 128), 255);
  ASSERT_EQ(m->Process(&in), 1);
  CQuickBitmap s;
  m->CopyScope(s);
  ASSERT_EQ(s.GetWidth(), 200);
  int count = 0;
  double d = 0;
  ScopeDots(s, count, d);  // no graticule files: a black background
  EXPECT_EQ(count, 2);     // every dot on one pixel and its right neighbour
  EXPECT_LT(d, 2.0);
  in.Fill(RGB(128, 128, 150), 255);  // weakly blue
  m->Process(&in);
  m->CopyScope(s);
  double d1 = 0;
  ScopeDots(s, count, d1);
  m->SetParam(3, 1);
  m->Process(&in);
  m->CopyScope(s);
  double d2 = 0;
  ScopeDots(s, count, d2);
  EXPECT_NEAR(d2 / d1, 2.0, 0.15);
  // Saturated colours with the doubling stay inside the picture.
  in.Fill(RGB(0, 0, 255), 255);
  EXPECT_EQ(m->Process(&in), 1);
  for (int t : {1, 2}) {
    m->SetParam(1, t);
    EXPECT_EQ(m->Process(&in), 1);
  }
  m->OnLButtonDblClk();
  EXPECT_EQ(m->m_nWidth, 100);
  EXPECT_EQ(m->m_nHeight, 120);
}

TEST(ControlNodes, PreviewsRunInQuickRunsOnlyAndKeepTheirPicture) {
  Bound b;
  const int mon = b.g.AddNode(4, 500, 500, nullptr);
  b.g.Connect(b.target, mon, 1);
  auto img = SolidImage(40, 20, 10, 20, 30);
  b.g.SetInputImage(img.data(), 40, 20);
  b.g.RunQuickNoMT(nullptr);
  CQuickBitmap t;
  As<CGraphMonitor>(b.g, mon)->CopyThumbnail(t);
  ASSERT_TRUE(t.IsValid());
  b.g.RunFullNoMT(nullptr);
  As<CGraphMonitor>(b.g, mon)->CopyThumbnail(t);
  EXPECT_TRUE(t.IsValid());
}

// --- annotations ------------------------------------------------------------------------------------------

TEST(ControlNodes, NotesResizeOnlyByTheirHandle) {
  Register();
  CGraphMaster g;
  CGraphTextNote* n = As<CGraphTextNote>(g, g.AddNode(35, 100, 100, nullptr));
  CGraphLabel* l = As<CGraphLabel>(g, g.AddNode(9, 100, 300, nullptr));
  EXPECT_EQ(l->Text(), "Text");
  l->Params().SetLabel(0, "");
  EXPECT_EQ(l->Text(), "empty label");
  EXPECT_EQ(n->OnLButtonDown({n->m_nX + n->m_nWidth - 5, n->m_nY + n->m_nHeight - 5}), 0);  // not drawn yet
  EXPECT_EQ(n->ApplyEditorResult(nullptr), 1);
}

// --- effect files -------------------------------------------------------------------------------------------

std::vector<uint8_t> Save(CGraphMaster& g, CGraphParameter& t) {
  CVFBoxHeader h;
  h.Name = "controls";
  Archive a = Archive::ForStoring();
  CRecord r(a);
  SerializeVEVev(r, &g, &t, &h, 0);
  return a.TakeBuffer();
}

TEST(ControlNodes, AnEffectFileHoldingEveryTypeLoadsSavesIdenticallyAndRuns) {
  Bound b;
  CGraphMaster& g = b.g;
  const int s = b.Control(24, 100);
  b.Control(6, 200);
  b.Control(19, 300);
  const int sw = b.Control(25, 400);
  const int bp = g.AddNode(51, 500, 400, nullptr);
  g.Connect(b.target, bp, 1);
  const int rec = g.AddNode(69, 600, 400, nullptr);
  g.Connect(b.target, rec, 1);
  for (int type : {4, 11}) g.Connect(b.target, g.AddNode(type, 700, 400, nullptr), 1);
  g.FindNode(g.AddNode(9, 800, 400, nullptr))->Params().SetLabel(0, "A label");
  g.AddNode(35, 900, 400, nullptr);
  g.FindNode(s)->SetParam(7, 3);
  g.FindNode(s)->SetControlPos(0.25);
  g.FindNode(sw)->SetControlPos(1);
  As<CGraphRecall>(g, rec)->OnParamChanged(1, 3);
  g.FindNode(bp)->SetParam(1, 1);  // the stored state bypasses the target
  g.FindNode(bp)->UpdateParams(1);
  CGraphParameter table;
  table.Add("Slider", 5, 0, 10, kKindSlider, 0, s, 2);
  const std::vector<uint8_t> bytes = Save(g, table);

  CGraphMaster back;
  CGraphParameter t2;
  CVFBoxHeader h2;
  Archive in = Archive::ForLoading(bytes);
  CRecord r(in);
  ASSERT_EQ(SerializeVEVev(r, &back, &t2, &h2, 0), EffectFileResult::kOk);
  ASSERT_EQ(back.GetNodeCount(), g.GetNodeCount());
  for (int i = 0; i < g.GetNodeCount(); ++i) {
    EXPECT_EQ(back.GetNodeAt(i)->GetTypeId(), g.GetNodeAt(i)->GetTypeId()) << i;
  }
  EXPECT_DOUBLE_EQ(back.FindNode(s)->GetControlPos(), 0.25);
  EXPECT_EQ(back.FindNode(b.target)->m_bBypass, 1);
  EXPECT_EQ(Save(back, t2), bytes);

  auto img = SolidImage(8, 8, 10, 20, 30);
  back.FindNode(b.target)->SetParam(2, 100);
  back.SetInputImage(img.data(), 8, 8);
  back.RunQuickNoMT(nullptr);
  EXPECT_EQ(back.CountErrors(), 0);
  int w = 0, h = 0;
  const uint8_t* px = back.GetOutputImage(w, h);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(px[0], 10);  // bypassed: passed through unchanged
}

}  // namespace
}  // namespace wyl::engine

namespace wyl::engine {
namespace {

TEST(ControlNodes, LoadingAppliesABypassSwitchBeforeTheFirstRun) {
  BypassGraph b;
  b.S(b.s1)->SetParam(1, 1);  // stored on, its target not yet bypassed
  CGraphParameter t;
  const std::vector<uint8_t> bytes = Save(b.g, t);
  CGraphMaster back;
  CGraphParameter t2;
  CVFBoxHeader h2;
  Archive in = Archive::ForLoading(bytes);
  CRecord r(in);
  ASSERT_EQ(SerializeVEVev(r, &back, &t2, &h2, 0), EffectFileResult::kOk);
  EXPECT_EQ(back.FindNode(b.a)->m_bBypass, 1);
  EXPECT_EQ(back.FindNode(b.c)->m_bBypass, 0);
}

}  // namespace
}  // namespace wyl::engine
