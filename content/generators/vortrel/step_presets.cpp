#include "content/generators/vortrel/step_presets.h"

#include <algorithm>

#include "content/generators/vortrel/stock_effects.h"
#include "engine/core/graph_master.h"
#include "engine/core/graph_parameter.h"
#include "engine/nodes/node_types.h"

namespace wyl::content {

namespace {

using engine::CGraphMaster;
using engine::CGraphParameter;

constexpr int kMainNode = 1, kOutputNode = 2;
constexpr int kBlendDifference = 17;  // the blend node's "Blending Type" list
constexpr int kCannyMedium = 3;

int Node(CGraphMaster& g, const engine::NodeTypeInfo& type, int x, int y,
         std::initializer_list<std::pair<int, double>> params = {}) {
  const int id = g.AddNode(type.type_id, x, y, nullptr);
  for (const auto& [i, v] : params) g.FindNode(id)->SetParam(i, v);
  return id;
}

// White where the picture's intensity is above `level`.
int Above(CGraphMaster& g, int source, double level, int x, int y) {
  const int t = Node(g, engine::kThresholdType, x, y, {{0, level}, {4, 1}});
  g.Connect(source, t, 1);
  return t;
}

// The paint `picture` where `mask` is white, saved as step number n.
void WriteStep(CGraphMaster& g, int picture, int mask, int n, int x, int y) {
  const int merge = Node(g, engine::kAlphaMergeType, x, y, {{1, 0}});
  g.Connect(picture, merge, 1);
  g.Connect(mask, merge, 2);
  const int write = Node(g, engine::kWriteFileType, x + 110, y, {{1, 1}, {3, 0}, {5, 1}, {6, n}});
  g.FindNode(write)->Params().SetLabel(2, "step");
  g.Connect(merge, write, 1);
}

// Value bands of the simplified picture, painted one band a step: from the
// darks up (`darkFirst`) as in oil, or from the lights down as in watercolour.
bool WriteValueSteps(const std::filesystem::path& file, const std::vector<double>& levels, bool darkFirst,
                     const std::string& name, const std::string& description, std::string* error) {
  CGraphMaster g;
  const int simple = Node(g, engine::kFastBilateralType, 150, 60, {{0, 60}, {1, 0.5}});
  g.Connect(kMainNode, simple, 1);
  g.Connect(simple, kOutputNode, 1);
  std::vector<int> above;
  for (size_t i = 0; i < levels.size(); ++i) above.push_back(Above(g, simple, levels[i], 260, 60 + 80 * int(i)));
  // Band masks from dark to light: below the first level, between each two,
  // above the last.
  std::vector<int> bands;
  const int darkest = Node(g, engine::kInvertType, 370, 40);
  g.Connect(above.front(), darkest, 1);
  bands.push_back(darkest);
  for (size_t i = 0; i + 1 < above.size(); ++i) {
    const int diff = Node(g, engine::kBlendType, 370, 120 + 80 * int(i), {{0, 100}, {3, kBlendDifference}});
    g.Connect(above[i], diff, 1);
    g.Connect(above[i + 1], diff, 2);
    bands.push_back(diff);
  }
  bands.push_back(above.back());
  if (!darkFirst) std::reverse(bands.begin(), bands.end());
  for (size_t i = 0; i < bands.size(); ++i) WriteStep(g, simple, bands[i], int(i) + 1, 480, 40 + 80 * int(i));
  CGraphParameter table;
  table.Add("Simplify", 0.5, 0, 1, engine::kKindSlider, 0, simple, 1);
  for (size_t i = 0; i < levels.size(); ++i)
    table.Add("Value Limit " + std::to_string(i + 1), levels[i], 1, 254, engine::kKindSlider, 0, above[i], 0);
  return SaveEffect(file, g, table, name, description, error);
}

// Step 1 blocks in the whole picture with broad, simplified colour; step 2
// adds the sharper picture along its edges.
bool WriteBlockInDetail(const std::filesystem::path& file, std::string* error) {
  CGraphMaster g;
  const int block = Node(g, engine::kFastBilateralType, 150, 40, {{0, 90}, {1, 0.8}});
  g.Connect(kMainNode, block, 1);
  const int write = Node(g, engine::kWriteFileType, 480, 40, {{1, 1}, {3, 0}, {5, 1}, {6, 1}});
  g.FindNode(write)->Params().SetLabel(2, "step");
  g.Connect(block, write, 1);
  // Edges of the photo, dark on white, widened into a soft band.
  const int edges = Node(g, engine::kSobelType, 150, 140, {{0, kCannyMedium}});
  g.Connect(kMainNode, edges, 1);
  const int lines = Node(g, engine::kInvertType, 260, 140);
  g.Connect(edges, lines, 1);
  const int widen = Node(g, engine::kGaussianBlurType, 370, 140, {{0, 3.0}});
  g.Connect(lines, widen, 1);
  const int band = Above(g, widen, 30, 480, 140);
  WriteStep(g, kMainNode, band, 2, 590, 140);
  g.Connect(block, kOutputNode, 1);
  CGraphParameter table;
  table.Add("Block In", 0.8, 0, 1, engine::kKindSlider, 0, block, 1);
  table.Add("Detail Width", 3.0, 0.5, 10, engine::kKindSlider, 0, widen, 0);
  return SaveEffect(file, g, table, "Block In and Detail",
                    "Two steps: broad simplified colour over the whole canvas, then the detail along the edges",
                    error);
}

}  // namespace

const std::vector<StepPresetInfo>& StepPresets() {
  static const std::vector<StepPresetInfo> presets = {
      {"three_values_dark_to_light.vevev", 3},
      {"four_values_light_to_dark.vevev", 4},
      {"block_in_and_detail.vevev", 2},
  };
  return presets;
}

bool WriteStepPresets(const std::filesystem::path& folder, std::string* error) {
  engine::RegisterNodeTypes();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return WriteValueSteps(folder / StepPresets()[0].file, {85, 170}, true, "Three Values, Dark to Light",
                         "Three steps as in oil: the darks first, then the middle values, then the lights", error) &&
         WriteValueSteps(folder / StepPresets()[1].file, {64, 128, 192}, false, "Four Values, Light to Dark",
                         "Four steps as in watercolour: the palest washes first, the darkest accents last",
                         error) &&
         WriteBlockInDetail(folder / StepPresets()[2].file, error);
}

bool WriteArtUpscale(const std::filesystem::path& file, std::string* error) {
  engine::RegisterNodeTypes();
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  CGraphMaster g;
  // The enlarged pixels' steps melt into smooth paint while the strokes'
  // edges stay; then the strokes are crisped at a small radius.
  const int smooth = Node(g, engine::kFastBilateralType, 150, 60, {{0, 20}, {1, 0.45}});
  const int crisp = Node(g, engine::kUnsharpMaskType, 260, 60, {{0, 0.7}, {1, 1.5}, {2, 2}});
  g.Connect(kMainNode, smooth, 1);
  g.Connect(smooth, crisp, 1);
  g.Connect(crisp, kOutputNode, 1);
  CGraphParameter table;
  table.Add("Smoothing", 0.45, 0, 1, engine::kKindSlider, 0, smooth, 1);
  table.Add("Crispness", 0.7, 0, 2, engine::kKindSlider, 0, crisp, 0);
  return SaveEffect(file, g, table, "Art Upscale",
                    "Smooths the steps of an enlarged painting into paint and crisps its strokes again", error);
}

}  // namespace wyl::content
