#include "templates/brush_graph_edit.h"

#include "platform/core/archive.h"
#include "platform/core/files_util.h"

namespace wyl {

double GraphCurveX(int32_t storedX) { return storedX / 10000.0; }
double GraphCurveY(int32_t storedY) { return (storedY - 10) * 0.0078; }
int32_t GraphStoredX(double curveX) { return int32_t(curveX * 10000); }
int32_t GraphStoredY(double curveY) { return int32_t(curveY / 0.0078 + 10); }

bool SaveBrushGraphFile(const BrushGraph& g, const std::filesystem::path& path, std::string* error) {
  Archive ar = Archive::ForStoring();
  StoreBrushGraph(ar, g);
  const std::vector<uint8_t> bytes = ar.TakeBuffer();
  return AtomicSave(path, std::span<const uint8_t>(bytes), error);
}

}  // namespace wyl
