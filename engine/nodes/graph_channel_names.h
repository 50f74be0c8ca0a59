// The one-letter channel captions of the colour-space tags ("R", "G", "B",
// "A"; "H", "S", "L"; "L", "a", "b"; "C", "M", "Y", "K"), and the model's
// name for channel 0, as the tone and math nodes show them.
#pragma once

#include <string>

#include "engine/core/graph_node.h"

namespace wyl::engine {

inline std::string ChannelLetter(int model, int channel) {
  static const char* const kModels[5] = {"RGB", "HSL", "HSV", "Lab", "CMYK"};
  static const char* const kLetters[5] = {"RGBA", "HSLA", "HSVA", "LabA", "CMYK"};
  if (model < 0 || model > 4) return "";
  if (channel >= 1 && channel <= 4) return std::string(1, kLetters[model][channel - 1]);
  return kModels[model];
}

}  // namespace wyl::engine
