// The records the program keeps about presets outside their files: which
// program version introduced a stock preset (and the badge text that
// follows), the user's starred presets and the most recent presets, both
// ';'-separated lists in the settings section "Settings". Nothing is kept in
// memory; the settings store holds the state.
#pragma once

#include <string>
#include <vector>

namespace wyl {

class Profile;

// The version (2 to 9) that introduced a stock preset of this title, 0 for
// any other title. Titles compare in lower case.
int GetPresetIntroducedVersion(const std::string& title);
// "NEW" for the current version (9), "V%d" for 2 to 8, "" otherwise.
std::string MakePresetVersionBadge(const std::string& title);
std::string MakePresetVersionTooltip(const std::string& title);
bool IsNewPreset(const std::string& title);
bool IsV8Preset(const std::string& title);
bool IsV7Preset(const std::string& title);
bool IsV6Preset(const std::string& title);
// The titles of the version table, for the tests.
std::vector<std::string> StockPresetTitles();

// Stars ("StarredPresets"): membership ignores case; a toggle removes every
// entry equal to the name (and every empty one) or, when none was there,
// appends the name as given.
bool IsPresetStarred(const std::string& file_name, const Profile& profile);
bool IsPresetStarred(const std::string& file_name);
void ToggleStarredPreset(const std::string& file_name, Profile& profile);
void ToggleStarredPreset(const std::string& file_name);

// Recent presets ("RecentPresets"): at most 5, most recent first.
void ReadRecentPresets(std::vector<std::string>& out, const Profile& profile);
void ReadRecentPresets(std::vector<std::string>& out);
void AddRecentPreset(const std::string& file_name, Profile& profile);
void AddRecentPreset(const std::string& file_name);

// Three-digit variation numbers: "001" and ".001" give 1, "000" gives 0,
// anything else -1. The extension form looks after the last '.' (the last
// three characters when there is none or it is the first character).
int ParseVariationNumber(const std::string& text);
int ParseVariationExtension(const std::string& file_name);

}  // namespace wyl
