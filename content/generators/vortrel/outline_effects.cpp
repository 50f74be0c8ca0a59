// The two outline effect graphs: picture -> Gaussian Blur -> Canny edges at
// the medium thresholds, and picture -> a stronger Gaussian Blur -> Canny
// edges at the low-sensitivity thresholds (only the long, calm lines stay).
// Both give dark lines on white, which the outline tracer follows.
#include "content/generators/vortrel/outline_effects.h"

#include "engine/core/effect_file.h"
#include "engine/core/graph_master.h"
#include "engine/core/graph_parameter.h"
#include "engine/nodes/node_types.h"

namespace wyl::content {

namespace {

using engine::CGraphMaster;
using engine::CGraphParameter;

constexpr int kMainNode = 1, kOutputNode = 2;
constexpr int kCannyLow = 2, kCannyMedium = 3;  // the edge node's "Canny Low" and "Canny Medium"

bool Save(const std::filesystem::path& file, CGraphMaster& g, CGraphParameter& table, const std::string& name,
          const std::string& description, std::string* error) {
  engine::CVFBoxHeader header;
  header.Name = name;
  header.Description = description;
  if (!engine::SaveEffectFile(file, g, table, header, 0)) {
    if (error) *error = "cannot write " + file.string();
    return false;
  }
  return true;
}

bool WriteCanny(const std::filesystem::path& file, std::string* error) {
  CGraphMaster g;
  const int blur = g.AddNode(engine::kGaussianBlurType.type_id, 150, 60, nullptr);
  g.FindNode(blur)->SetParam(0, 1.5);
  const int edges = g.AddNode(engine::kSobelType.type_id, 260, 60, nullptr);
  g.FindNode(edges)->SetParam(0, kCannyMedium);
  g.Connect(kMainNode, blur, 1);
  g.Connect(blur, edges, 1);
  g.Connect(edges, kOutputNode, 1);
  CGraphParameter table;
  table.Add("Detail", 1.5, 0.5, 3, engine::kKindSlider, 0, blur, 0);
  table.Add("Unused", 0, 0, 1, engine::kKindSlider);
  return Save(file, g, table, "Canny Outline", "Connected curved lines: the edges of the softened picture", error);
}

bool WriteSmoothed(const std::filesystem::path& file, std::string* error) {
  CGraphMaster g;
  const int blur = g.AddNode(engine::kGaussianBlurType.type_id, 150, 60, nullptr);
  g.FindNode(blur)->SetParam(0, 3.0);
  const int edges = g.AddNode(engine::kSobelType.type_id, 260, 60, nullptr);
  g.FindNode(edges)->SetParam(0, kCannyLow);
  g.Connect(kMainNode, blur, 1);
  g.Connect(blur, edges, 1);
  g.Connect(edges, kOutputNode, 1);
  CGraphParameter table;
  table.Add("Unused", 0, 0, 1, engine::kKindSlider);
  table.Add("Smoothing", 3.0, 1, 8, engine::kKindSlider, 0, blur, 0);
  return Save(file, g, table, "Smoothed Outline", "Artistic smoothing: the calm lines of the smoothed picture",
              error);
}

}  // namespace

bool WriteOutlineEffects(const std::filesystem::path& folder, std::string* error) {
  engine::RegisterNodeTypes();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return WriteCanny(folder / "canny.vevev", error) && WriteSmoothed(folder / "smoothed.vevev", error);
}

}  // namespace wyl::content
