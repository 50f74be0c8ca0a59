// The informational JSON file written beside every saved template and
// variation: a header, the preset's identity, the engine flags, the editor's
// brush settings and the values of the editor's tab sheets under their member
// names. Nothing in the program reads it back; the template or variation file
// stays the one that counts.
#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace wyl {

class CStyleTemplate;

// The engine flag word: bits 0-1 are 3 with curved sweep, else 1 with
// feature follow; bit 2 with a colour-randomizer palette; bit 3 when an
// edge layer, flow lines or the sky vortex is on with a strength above 0.
int ComputeEngineFlags(const CStyleTemplate& t);

// The whole document for the saved file `savedPath`.
nlohmann::json BuildPresetJson(const CStyleTemplate& t, const std::filesystem::path& savedPath, bool isVariation,
                               const std::string& variationDescription);
// The document's text: indentation 2, UTF-8 as is, no final line break.
std::string PresetJsonText(const nlohmann::json& root);

// Writes folder/<saved file name>.json (atomically). An empty saved path
// writes nothing. A failure leaves any earlier file as it was and returns
// false with *error set; the template save itself does not depend on it.
bool WritePresetJson(const CStyleTemplate& t, const std::filesystem::path& savedPath, bool isVariation,
                     const std::string& variationDescription, const std::filesystem::path& folder,
                     std::string* error = nullptr);
// The sidecar's path for a saved file in a folder.
std::filesystem::path PresetJsonPath(const std::filesystem::path& savedPath, const std::filesystem::path& folder);

// Reads a sidecar and checks its frame: one object, format 1, the sections
// with the member types the writer gives them. A damaged, truncated or
// oversized file is refused with a message naming the file and the fault.
bool ReadPresetJson(const std::filesystem::path& path, nlohmann::json* out, std::string* error = nullptr);
bool ParsePresetJson(const std::string& text, nlohmann::json* out, std::string* error = nullptr);

}  // namespace wyl
