#include "content/generators/vortrel/node_icons.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>

#include "content/generators/extras.h"
#include "engine/core/graph_master.h"
#include "engine/core/graph_node.h"
#include "engine/core/node_type.h"
#include "engine/nodes/effect_node.h"
#include "engine/nodes/node_types.h"

namespace wyl::content {

namespace {

using gen::Picture;
using gen::Rgb;

constexpr int kW = 120, kH = 60;

// Keywords of the nodes drawn without a picture run: sources, sinks,
// controls, monitors and helpers, and the node types that read or write
// files or start programs.
const std::vector<std::string>& SymbolKeywords() {
  static const std::vector<std::string> k = {
      "input",   "input2",  "output", "generator", "monitor", "knob",    "knoblog", "slider",  "switch",
      "Switchb", "recall",  "scope",  "label",     "note",    "pin",     "virtual", "Script",  "write",
      "setdpi",  "editextern", "neural", "Math",   "expression", "default"};
  return k;
}

bool Runs(const engine::NodeTypeInfo& t) {
  using namespace engine;
  const uint32_t skip = kNodeUtility | kNodeControl | kNodePassive | kNodePreviewOnly | kNodeBridgePin | kNodePassThrough;
  if (t.flags & skip) return false;
  if (t.inputs < 1 || t.inputs > 2 || t.outputs < 1) return false;
  const std::string k = t.keyword ? t.keyword : "";
  return std::find(SymbolKeywords().begin(), SymbolKeywords().end(), k) == SymbolKeywords().end();
}

void ToBitmap(const Picture& p, CQuickBitmap& b) {
  b.Create(p.w, p.h);
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) {
      uint8_t* q = engine::PixelAt(b, x, p.h - 1 - y);  // memory rows run bottom-up
      Rgb c = p.At(x, y);
      q[0] = uint8_t(std::lround(c.b));
      q[1] = uint8_t(std::lround(c.g));
      q[2] = uint8_t(std::lround(c.r));
      q[3] = 255;
    }
}

bool FromBitmap(const CQuickBitmap& b, Picture& p) {
  if (!b.IsValid() || b.GetWidth() != kW || b.GetHeight() != kH) return false;
  p = Picture(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const uint8_t* q = engine::PixelAt(b, x, kH - 1 - y);
      // Where the node left the picture transparent, the icon shows the
      // dark ground (alpha is not kept in the icon).
      float a = q[3] / 255.f;
      p.Set(x, y, {q[2] * a + 30 * (1 - a), q[1] * a + 31 * (1 - a), q[0] * a + 35 * (1 - a)});
    }
  return true;
}

// The node of type `t` run on the sample scene (a second input gets a soft
// horizontal ramp). False when the node gives no picture of the same size.
bool RunNode(const engine::NodeTypeInfo& t, Picture& out) {
  static const Picture scene = gen::SampleScene(kW, kH);
  static const Picture ramp = [] {
    Picture r(kW, kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        float v = 40 + 200.f * x / (kW - 1);
        r.Set(x, y, {v, v * 0.8f + 20, 255 - v * 0.7f});
      }
    return r;
  }();
  engine::CGraphMaster g;
  std::unique_ptr<engine::CGraphNode> node(g.CreateNode(t.type_id, true));
  if (!node) return false;
  node->SetRenderContext(kW, kH, kW, kH, 0, 0, 1, 1, 1);
  CQuickBitmap a, b;
  ToBitmap(scene, a);
  ToBitmap(ramp, b);
  const int ok = t.inputs == 2 ? node->Process2(&a, &b) : node->Process(&a);
  return ok == 1 && FromBitmap(node->GetOutputImage(), out);
}

Picture Symbol(const std::string& keyword) {
  Picture p = gen::PanelGround(kW, kH);
  const Rgb ink{225, 225, 228}, accent{240, 170, 60};
  auto disc = [&](double cx, double cy, double r, Rgb c) { gen::Dab(p, cx, cy, r, c, 1.f); };
  auto bar = [&](int x0, int y0, int x1, int y1, Rgb c) { gen::FillRect(p, x0, y0, x1, y1, c); };
  const Picture scene = gen::SampleScene(48, 32);
  auto photo = [&](int ox, int oy) {
    for (int y = 0; y < scene.h; ++y)
      for (int x = 0; x < scene.w; ++x) p.Set(ox + x, oy + y, scene.At(x, y));
  };
  auto arrow = [&](int x0, int x1, int y) {
    bar(x0, y - 1, x1, y + 2, accent);
    for (int k = 0; k < 6; ++k) bar(x1 - 6 + k, y - 5 + k, x1 - 5 + k, y + 6 - k, accent);
  };
  if (keyword == "input" || keyword == "input2") {
    photo(12, 14);
    arrow(66, 104, 30);
    if (keyword == "input2") disc(100, 12, 6, ink);
  } else if (keyword == "output" || keyword == "write" || keyword == "setdpi" || keyword == "editextern") {
    arrow(14, 54, 30);
    photo(60, 14);
  } else if (keyword == "knob" || keyword == "knoblog") {
    disc(60, 30, 20, Rgb{20, 20, 24});
    disc(60, 30, 16, Rgb{90, 92, 100});
    for (int k = 0; k < 12; ++k) disc(60 + 9 * std::cos(-0.8) * k / 12.0, 30 + 9 * std::sin(-0.8) * k / 12.0, 2, accent);
  } else if (keyword == "slider") {
    bar(14, 28, 106, 32, Rgb{20, 20, 24});
    bar(14, 28, 70, 32, accent);
    bar(66, 18, 74, 42, ink);
  } else if (keyword == "switch" || keyword == "Switchb") {
    bar(40, 20, 80, 40, Rgb{90, 196, 120});
    disc(70, 30, 8, ink);
  } else if (keyword == "monitor" || keyword == "scope") {
    bar(30, 8, 90, 52, Rgb{16, 16, 18});
    if (keyword == "monitor") {
      photo(36, 14);
    } else {
      for (int x = 34; x < 86; ++x) disc(x, 30 + 12 * std::sin((x - 34) / 52.0 * 6.28), 1.2, Rgb{90, 196, 120});
    }
  } else if (keyword == "label" || keyword == "note") {
    bar(16, 16, 100, 22, ink);
    bar(16, 30, 84, 35, Rgb{140, 142, 150});
    bar(16, 40, 92, 45, Rgb{140, 142, 150});
  } else if (keyword == "pin" || keyword == "recall") {
    disc(60, 30, 10, accent);
    disc(60, 30, 5, ink);
  } else if (keyword == "generator" || keyword == "neural" || keyword == "Math" || keyword == "expression") {
    for (int y = 10; y < 50; ++y)
      for (int x = 12; x < 108; ++x) {
        double v = 0.5 + 0.5 * std::sin(x * 0.21) * std::cos(y * 0.27 + x * 0.05);
        p.Set(x, y, gen::Mix(Rgb{40, 60, 110}, Rgb{240, 200, 120}, float(v)));
      }
  } else {  // virtual, Script and any other keyword: a small graph
    bar(14, 18, 44, 42, Rgb{72, 61, 56});
    bar(76, 18, 106, 42, Rgb{72, 61, 56});
    bar(44, 29, 76, 31, accent);
    disc(44, 30, 3, ink);
    disc(76, 30, 3, ink);
  }
  return p;
}

}  // namespace

std::vector<std::string> NodeIconKeywords() {
  engine::RegisterNodeTypes();
  std::set<std::string> k(SymbolKeywords().begin(), SymbolKeywords().end());
  for (const engine::NodeTypeInfo* t : engine::CNodeTypeTable::All())
    if (t && t->keyword && *t->keyword) k.insert(t->keyword);
  return {k.begin(), k.end()};
}

Picture MakeNodeIcon(const std::string& keyword) {
  engine::RegisterNodeTypes();
  // The first type of the keyword by type id speaks for it.
  std::vector<const engine::NodeTypeInfo*> all = engine::CNodeTypeTable::All();
  std::sort(all.begin(), all.end(), [](auto* a, auto* b) { return a->type_id < b->type_id; });
  for (const engine::NodeTypeInfo* t : all) {
    if (!t || !t->keyword || keyword != t->keyword) continue;
    Picture p;
    if (Runs(*t) && RunNode(*t, p)) return p;
    break;
  }
  return Symbol(keyword);
}

void WriteNodeIcons(const std::filesystem::path& modules) {
  const std::vector<std::string> drawn = gen::ExtrasModuleNames();
  for (const std::string& k : NodeIconKeywords()) {
    // A file name is the keyword itself: only plain names are written, and
    // the names the layer list and the panels own keep their own pictures.
    if (k.find_first_of("/\\.") != std::string::npos) continue;
    if (std::find(drawn.begin(), drawn.end(), k) != drawn.end()) continue;
    gen::SavePng(MakeNodeIcon(k), modules / (k + ".png"));
  }
}

}  // namespace wyl::content
