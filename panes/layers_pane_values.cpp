#include "panes/layers_pane_values.h"

#include <cctype>

namespace wyl {

const char* const kLayerBlendNames[kLayerBlendCount] = {
    "Normal",      "Multiply",   "Screen",     "Overlay",      "Darken",      "Lighten",      "Soft Light",
    "Hard Light",  "Difference", "Color Dodge", "Color Burn",  "Linear Dodge", "Linear Burn", "Linear Light",
    "Vivid Light", "Pin Light",  "Reflect",    "Glow",         "Hue",         "Saturation",   "Color",
    "Luminosity",  "Negation",   "Exclusion",  "Add",          "Subtract",    "Mask Layer"};

std::string LayerBlendInfo(int b) {
  if (b <= 0 || b >= kLayerBlendCount) return {};
  const std::string name = kLayerBlendNames[b];
  const char initial = char(std::toupper(static_cast<unsigned char>(name[0])));
  std::string rest;
  for (size_t i = 1; i < name.size(); ++i) rest += char(std::tolower(static_cast<unsigned char>(name[i])));
  for (char v : {'a', 'e', 'o', 'u', 'i'}) {
    std::string kept;
    for (char c : rest)
      if (c != v) kept += c;
    rest = kept;
  }
  for (char& c : rest) c = char(std::toupper(static_cast<unsigned char>(c)));
  if (rest.empty() && initial == 'H') rest = "UE";
  return std::to_string(b) + "." + initial + rest.substr(0, 2);
}

int LayerRowState(int blend, bool clipped, bool sourceImage) {
  if (blend == kMaskLayerBlend) return sourceImage ? 1 : 2;
  return clipped ? 20 : 0;
}

int LayerRowMarker(int blend, bool visible) { return visible ? (blend > 0 ? 2 : 1) : 0; }

}  // namespace wyl
