// The brush size graph as its dialog edits it: the stored points (x in
// 1/10000 of the painting, y a size value) against the curve's unit square,
// the flat reset line, and the variation's own copy of the graph.
#pragma once

#include <filesystem>
#include <string>

#include "templates/template_files.h"

namespace wyl {

inline constexpr double kBrushGraphFlatY = 0.6999999993;

// Stored to curve: x / 10000, (y - 10) * 0.0078; and back, truncated.
double GraphCurveX(int32_t storedX);
double GraphCurveY(int32_t storedY);
int32_t GraphStoredX(double curveX);
int32_t GraphStoredY(double curveY);

// Writes the graph record (the ".grf" layout) to `path` atomically.
bool SaveBrushGraphFile(const BrushGraph& g, const std::filesystem::path& path, std::string* error = nullptr);

}  // namespace wyl
