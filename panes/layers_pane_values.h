// The layers pane's windowless rules: the blend-mode names in combo order,
// the short info text a layer row shows for its blend mode, the row's state
// and marker values, and how list rows map onto stack indexes (row 0 is the
// top of the stack).
#pragma once

#include <string>

namespace wyl {

inline constexpr int kLayerBlendCount = 27, kMaskLayerBlend = 26;
extern const char* const kLayerBlendNames[kLayerBlendCount];

// "" for Normal; "<b>.<initial><two consonants>" otherwise ("1.MLT", "18.HUE").
std::string LayerBlendInfo(int blend);
// 20 clipped; 1 mask of a source-image layer; 2 mask of an effect layer; else 0.
int LayerRowState(int blend, bool clipped, bool sourceImage);
// The visible flag, raised to 2 for a visible layer with a blend mode.
int LayerRowMarker(int blend, bool visible);
inline int StackIndexOfRow(int row, int count) { return count - 1 - row; }
inline int StackIndexOfGap(int gap, int count) { return count - gap; }

}  // namespace wyl
