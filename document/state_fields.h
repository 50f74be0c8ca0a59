// The 23 Painter settings that state files and settings snapshots carry, in
// their stored order, and the ranges a stored value is brought into on load.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "document/painter_settings.h"

namespace wyl {

constexpr int kStateFieldCount = 23;
std::array<int32_t*, kStateFieldCount> PainterStateFields(PainterSettings& a);
// Brings every field into its range (switches to 0 or 1), so that a file
// from elsewhere cannot steer an index or a size out of bounds.
void ClampPainterStateFields(PainterSettings& a);
// The state file record of the settings as they stand, written atomically.
bool WriteStateRecord(PainterSettings& a, const std::filesystem::path& path, std::string* error);

}  // namespace wyl
