// What the knobs pane works out without a window: the picture of each
// catalogue entry, the group state of each list row, the knob panel file of
// a preset, and where the pane's buttons and list go when it is sized.
#pragma once

#include <string>
#include <vector>

#include "painting/knob_panel.h"
#include "platform/core/geometry.h"

namespace wyl {

// The sixteen element pictures, by file name without ".png".
const std::vector<std::string>& KnobPictureNames();
// The picture of a catalogue entry ("GLOBMOD" first, then by type).
std::string KnobPictureFor(const CKnobItem& entry);

// Row group states of the catalogue list: 0 group head, 1 last of its
// group, 2 member.
std::vector<int> KnobListStates(const CKnobPanel& catalogue);

// The knob panel file name of a preset path (its last three characters
// replaced by "pnl"), and the preset's name without folder and extension;
// empty when the path is too short.
std::string KnobPanelFileName(const std::string& presetPath);
std::string PresetDisplayName(const std::string& presetPath);

// The pane's layout for a client size: the two buttons (left x and height h
// of "Save Panel to Preset" as they stand) and the list from its left/top.
struct KnobsPaneLayout {
  Rect save, create, list;
};
KnobsPaneLayout LayKnobsPane(int cx, int cy, int buttonX, int buttonH, Point listTopLeft, bool buttons);

}  // namespace wyl
