#include "templates/advanced_template_options.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "platform/core/known_folders.h"
#include "platform/core/text.h"
#include "templates/make_zef_model.h"

namespace wyl {

namespace fs = std::filesystem;

void AdvancedTemplateOptions::ReadFrom(const CMakeZefModel& m) {
  disableRotation = m.bDisableRotate;
  disableRandomSize = m.bDisableSize;
  disableMirroring = m.m_nMirrored ? 0 : 1;
  gridX = m.m_nGridX;
  gridY = m.m_nGridY;
  hatchMethod = m.m_nHatchMethod;
  hatchStrength = m.m_nHatchStrength;
  coverageShift = m.m_nHatchShift;
  hatchStyle = m.m_sHatchStyle;
  mosaicMode = m.m_style.m_nEnableMosaic;
  rotationLimit = m.m_style.m_nBrushLimitAngle;
  rotationOffset = m.m_style.m_nBrushLimitAngleOffset;
}

void AdvancedTemplateOptions::WriteTo(CMakeZefModel& m) const {
  m.bDisableRotate = disableRotation;
  m.bDisableSize = disableRandomSize;
  m.m_nMirrored = disableMirroring ? 0 : 1;
  m.m_nGridX = gridX;
  m.m_nGridY = gridY;
  m.m_nHatchMethod = hatchMethod;
  m.m_nHatchStrength = hatchStrength;
  m.m_nHatchShift = coverageShift;
  m.m_sHatchStyle = hatchStyle;
  m.m_style.m_nEnableMosaic = mosaicMode;
  m.m_style.m_nBrushLimitAngle = rotationLimit;
  m.m_style.m_nBrushLimitAngleOffset = rotationOffset;
}

const std::vector<std::string>& CrossHatchMethods() {
  static const std::vector<std::string> v{"Multiply", "Multiply, heavy in dark", "Multiply, heavy in light", "Tint",
                                          "Darken"};
  return v;
}

const std::vector<std::string>& MosaicModes() {
  static const std::vector<std::string> v{"Mosaic Engine OFF", "Mosaic FULL", "Underpaint ON, Deetail OFF",
                                          "Underpaint OFF, Deetail ON", "Reset Mosaic after Undderpaint"};
  return v;
}

namespace {
}  // namespace

std::vector<std::string> ListCrossHatchStyles(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_directory(ec)) continue;
    const std::string name = it->path().filename().string();
    if (name.size() > 4 && ToLowerAscii(name.substr(name.size() - 4)) == ".pn1") names.push_back(name);
  }
  // Stable by lower-case name: equal names keep their order.
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return ToLowerAscii(a) < ToLowerAscii(b); });
  std::vector<std::string> out{"Disabled"};
  for (std::string n : names) {
    n = n.substr(0, n.size() - 4);
    if (!n.empty()) n[0] = char(std::toupper(static_cast<unsigned char>(n[0])));
    out.push_back(n);
  }
  return out;
}

fs::path CrossHatchFolder() { return GetStockContentFolder() / "oversketch"; }

}  // namespace wyl
