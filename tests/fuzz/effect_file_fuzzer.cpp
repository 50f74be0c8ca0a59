// libFuzzer target for the effect-file loader: any bytes are read as an
// effect file into a fresh graph; damaged data must end in ArchiveError (or
// "not an effect file"), never in a crash, a leak or undefined behaviour.
// A loaded graph is also run once on a small image and written back.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/core/effect_file.h"
#include "engine/core/graph_master.h"
#include "engine/core/record.h"
#include "engine/nodes/node_types.h"

using namespace wyl;
using namespace wyl::engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path textures = [] {
    RegisterNodeTypes();
    auto p = std::filesystem::temp_directory_path() / "vortrel_fuzz_textures";
    std::filesystem::create_directories(p);
    return p;
  }();
  CGraphMaster graph;
  CGraphParameter table;
  CVFBoxHeader header;
  Archive ar = Archive::BorrowForLoading(data, size);
  CRecord rec(ar);
  try {
    if (SerializeVEVev(rec, &graph, &table, &header, 0, TextureOptions{textures}) != EffectFileResult::kOk)
      return 0;
  } catch (const ArchiveError&) {
    return 0;
  }
  std::vector<uint8_t> img(8 * 8 * 4, 128);
  graph.SetInputImage(img.data(), 8, 8);
  graph.SetRenderContext(8, 8, 0, 0, 1, 1, 1);
  graph.RunQuickNoMT(nullptr);
  for (int i = 0; i < table.GetCount(); ++i) graph.ApplyPublishedParam(table, i);
  Archive out = Archive::ForStoring();
  CRecord w(out);
  SerializeVEVev(w, &graph, &table, &header, 0);
  return 0;
}
