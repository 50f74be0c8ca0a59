// The node icons of the "Modules" folder ("<keyword>.png"): for every node
// type that processes a picture, the type's own node run on the sample scene,
// so that the icon shows what the node does; for the other keywords (inputs,
// outputs, controls, monitors, pins, notes) a drawn symbol.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "content/generators/gen_common.h"

namespace wyl::content {

// Every keyword an icon is written for, sorted.
std::vector<std::string> NodeIconKeywords();
// The icon of one keyword (120 x 60).
gen::Picture MakeNodeIcon(const std::string& keyword);
void WriteNodeIcons(const std::filesystem::path& modules);

}  // namespace wyl::content
