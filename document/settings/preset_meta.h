// The preset metadata file (".meta" beside a template, in the user folder):
// the stored description, the HD flag, a byte 0, the magic "WYLF", the format
// byte 1 and the badge word (bit 0 follow, 1 curved, 2 colour randomizer,
// 3 flow ink).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace wyl {

class Archive;

struct PresetMeta {
  std::string description;
  int32_t hd = 0;
  int32_t badges = 0;  // 0 when the file predates the magic
};

void StorePresetMeta(Archive& ar, const PresetMeta& meta);
// Reads a record; an older record without the magic gives badges 0. Throws
// ArchiveError when the description or the HD flag is cut off.
PresetMeta LoadPresetMeta(Archive& ar);

// 1 on success, 0 when the file cannot be written.
int WritePresetMetaFile(const std::filesystem::path& metaPath, const std::string& description,
                        int hd, int badges);
// The description; empty when the file cannot be opened or read.
std::string ReadPresetMetaDescription(const std::filesystem::path& metaPath);

// The metadata file of a preset: its path up to the last dot, plus ".meta".
std::filesystem::path PresetMetaPath(const std::filesystem::path& presetPath);

}  // namespace wyl
