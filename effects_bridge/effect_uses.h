// Which style templates and variations name an effect file in their effect
// slots: the list the effect details dialog shows.
#pragma once

#include <string>
#include <vector>

namespace wyl {

// Scans the template overlay ("objectpacks", sub folders included): first
// every settings file ("ze3", "hdze3"), then every numbered variation
// (".000" to ".999"), the user copy of each read in place of the stock one.
// An entry is listed once for each of its slots (the twelve of the record and
// the input-changing one) whose effect name
// equals `effectName` without regard to case (a slot naming a folder too is
// compared by its file name). Unreadable entries are passed over.
std::vector<std::string> CollectEffectUses(const std::string& effectName);

}  // namespace wyl
