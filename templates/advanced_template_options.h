// The values of the "Advanced ZEF Settings" dialog: brush rotation, size and
// mirroring switches, the rotation limit, the placement grid, the
// cross-hatch overlay with its method, strength and coverage shift, and the
// mode of the mosaic engine. Taken from a template and given back to it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace wyl {

class CMakeZefModel;

struct AdvancedTemplateOptions {
  int32_t disableRotation = 0, disableRandomSize = 0, disableMirroring = 0;
  int32_t gridX = 0, gridY = 0;
  int32_t hatchMethod = 0, hatchStrength = 0, coverageShift = 0;
  std::string hatchStyle;  // empty: no cross-hatch overlay
  int32_t mosaicMode = 0;
  int32_t rotationLimit = 0, rotationOffset = 0;

  // The template's mirrored switch arrives inverted as disableMirroring.
  void ReadFrom(const CMakeZefModel& m);
  void WriteTo(CMakeZefModel& m) const;
};

// The blend methods and the mosaic modes, by index.
const std::vector<std::string>& CrossHatchMethods();
const std::vector<std::string>& MosaicModes();
// "Disabled" first, then the styles of the folder's ".pn1" files (the file
// name without extension, first letter in upper case), sorted by their
// lower-case names. A missing folder gives only "Disabled".
std::vector<std::string> ListCrossHatchStyles(const std::filesystem::path& folder);
// The folder of the cross-hatch overlay images ("oversketch" of the stock content).
std::filesystem::path CrossHatchFolder();

}  // namespace wyl
