// The two outline effect graphs: picture -> Gaussian Blur -> Canny edges at
// the medium thresholds, and picture -> a stronger Gaussian Blur -> Canny
// edges at the low-sensitivity thresholds (only the long, calm lines stay).
// Both give dark lines on white, which the outline tracer follows.
#include "content/generators/vortrel/outline_effects.h"

#include "content/generators/vortrel/stock_effects.h"
#include "engine/core/graph_master.h"
#include "engine/core/graph_parameter.h"
#include "engine/nodes/node_types.h"

namespace wyl::content {

namespace {

using engine::CGraphMaster;
using engine::CGraphParameter;

constexpr int kMainNode = 1, kOutputNode = 2;
constexpr int kCannyLow = 2, kCannyMedium = 3;  // the edge node's "Canny Low" and "Canny Medium"

// picture -> Gaussian Blur (sigma) -> Canny edges (mode); *blur is the blur node.
void BuildBlurEdges(CGraphMaster& g, double sigma, int mode, int* blur) {
  *blur = g.AddNode(engine::kGaussianBlurType.type_id, 150, 60, nullptr);
  g.FindNode(*blur)->SetParam(0, sigma);
  const int edges = g.AddNode(engine::kSobelType.type_id, 260, 60, nullptr);
  g.FindNode(edges)->SetParam(0, mode);
  g.Connect(kMainNode, *blur, 1);
  g.Connect(*blur, edges, 1);
  g.Connect(edges, kOutputNode, 1);
}

bool WriteCanny(const std::filesystem::path& file, std::string* error) {
  CGraphMaster g;
  int blur = 0;
  BuildBlurEdges(g, 1.5, kCannyMedium, &blur);
  CGraphParameter table;
  table.Add("Detail", 1.5, 0.5, 3, engine::kKindSlider, 0, blur, 0);
  table.Add("Unused", 0, 0, 1, engine::kKindSlider);
  return SaveEffect(file, g, table, "Canny Outline", "Connected curved lines: the edges of the softened picture",
                    error);
}

bool WriteSmoothed(const std::filesystem::path& file, std::string* error) {
  CGraphMaster g;
  int blur = 0;
  BuildBlurEdges(g, 3.0, kCannyLow, &blur);
  CGraphParameter table;
  table.Add("Unused", 0, 0, 1, engine::kKindSlider);
  table.Add("Smoothing", 3.0, 1, 8, engine::kKindSlider, 0, blur, 0);
  return SaveEffect(file, g, table, "Smoothed Outline", "Artistic smoothing: the calm lines of the smoothed picture",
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
