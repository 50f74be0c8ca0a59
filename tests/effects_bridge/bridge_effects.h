// Small effect files for the bridge tests, written with the engine's own
// record code (the test links the engine's static libraries for that; the
// runs themselves go through libvortrel.so).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/effect_file.h"
#include "engine/core/graph_master.h"
#include "engine/core/graph_parameter.h"
#include "engine/nodes/node_types.h"
#include "imaging/quick_bitmap.h"

namespace wyl::test {

namespace bridge {

namespace fs = std::filesystem;
using engine::CGraphMaster;
using engine::CGraphParameter;

constexpr int kTypeDesaturate = 2;
constexpr int kTypeGaussianBlur = 12;
constexpr int kTypeResize = 41;

inline bool Save(const fs::path& file, CGraphMaster& g, CGraphParameter& table, const std::string& name) {
  engine::CVFBoxHeader header;
  header.Name = name;
  fs::create_directories(file.parent_path());
  return engine::SaveEffectFile(file, g, table, header, 0);
}

// main -> Desaturate -> output. Published entry 0 "Amount" is the node's
// "Desaturation %" (0..100, stored 0); then `extra` unbound sliders 0..255
// stored at 10 x their index, so that a test can read back what a slot set.
inline bool WriteDesaturate(const fs::path& file, int extra = 0) {
  engine::RegisterNodeTypes();
  CGraphMaster g;
  const int bw = g.AddNode(kTypeDesaturate, 150, 60, nullptr);
  g.FindNode(bw)->SetParam(0, 0);
  g.Connect(1, bw, 1);
  g.Connect(bw, 2, 1);
  CGraphParameter table;
  table.Add("Amount", 0, 0, 100, engine::kKindSlider, 0, bw, 0);
  for (int i = 1; i <= extra; ++i) table.Add("Extra " + std::to_string(i), 10.0 * i, 0, 255, engine::kKindSlider);
  return Save(file, g, table, "Desaturate");
}

// main -> Resize 50 % -> output (half-size result).
inline bool WriteHalve(const fs::path& file) {
  engine::RegisterNodeTypes();
  CGraphMaster g;
  const int r = g.AddNode(kTypeResize, 150, 60, nullptr);
  g.Connect(1, r, 1);
  g.Connect(r, 2, 1);
  CGraphParameter table;
  return Save(file, g, table, "Halve");
}

// main -> Gaussian Blur -> output; entry 0 the blur radius (0.1..30),
// entry 1 unbound.
inline bool WriteBlur(const fs::path& file, double radius = 8) {
  engine::RegisterNodeTypes();
  CGraphMaster g;
  const int b = g.AddNode(kTypeGaussianBlur, 150, 60, nullptr);
  g.FindNode(b)->SetParam(0, radius);
  g.Connect(1, b, 1);
  g.Connect(b, 2, 1);
  CGraphParameter table;
  table.Add("Radius", radius, 0.1, 30, engine::kKindSlider, 0, b, 0);
  table.Add("Unused", 0, 0, 1, engine::kKindSlider);
  return Save(file, g, table, "Blur");
}

// A graph whose output node has no source: every run produces nothing.
inline bool WriteUnconnected(const fs::path& file) {
  engine::RegisterNodeTypes();
  CGraphMaster g;
  const int b = g.AddNode(kTypeGaussianBlur, 150, 60, nullptr);
  g.Connect(1, b, 1);
  g.FindNode(2)->ReplaceSource(0, 1);  // a new graph starts with main -> output
  CGraphParameter table;
  return Save(file, g, table, "Unconnected");
}

// main -> output: the picture unchanged.
inline bool WriteIdentity(const fs::path& file) {
  engine::RegisterNodeTypes();
  CGraphMaster g;
  CGraphParameter table;
  table.Add("Unused", 0, 0, 1, engine::kKindSlider);
  return Save(file, g, table, "Identity");
}

// A top-down 24-bit RGB picture of w x h with a colour gradient and a dot.
inline std::vector<uint8_t> GradientRGB(int w, int h) {
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
      p[0] = static_cast<uint8_t>(x * 255 / (w > 1 ? w - 1 : 1));
      p[1] = static_cast<uint8_t>(y * 255 / (h > 1 ? h - 1 : 1));
      p[2] = static_cast<uint8_t>(((x / 4 + y / 4) & 1) ? 200 : 30);
    }
  return rgb;
}

// The mean absolute difference between red and green+blue over a picture:
// zero for a grey picture.
inline double Colourfulness(const std::vector<uint8_t>& rgb) {
  double sum = 0;
  for (size_t i = 0; i + 2 < rgb.size(); i += 3)
    sum += std::abs(int(rgb[i]) - int(rgb[i + 1])) + std::abs(int(rgb[i + 1]) - int(rgb[i + 2]));
  return rgb.empty() ? 0 : sum / (rgb.size() / 3);
}

}  // namespace bridge
}  // namespace wyl::test
