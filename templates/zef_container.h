// The template container ("ZEF" + two version digits): object header, the
// settings area, a description and the two brush maps (a colour JPEG and an
// alpha JPEG stored whole). One layout serves templates (.zef/.hdzef),
// embedded palettes (.zek/.hdzek) and substitute probes (.apb/.hdapb).
//
// The container is built and parsed in memory: a parse checks every offset,
// size and count against the bytes there are before using it, and a save
// writes the finished bytes beside the target and renames them into place.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace wyl {

inline constexpr size_t kZefSettingsBytes = 1600;  // settings area of version 21 and later

struct ZefContainer {
  int version = 21;             // 0..99; writers write 21
  uint8_t objectCount = 0;      // n, 1..100 for a template the editor accepts
  uint16_t minSize = 0;         // minimum object size (the painting run reads value / 1000)
  uint16_t maxSize = 0;
  uint8_t mirrored = 0;
  // The settings area: 1600 bytes for version 21 and later, 16 * n bytes for
  // older ones. BuildZefContainer pads or cuts it to the version's size.
  std::vector<uint8_t> settings = std::vector<uint8_t>(kZefSettingsBytes, 0);
  // The stored description text, UTF-8 here, Windows-1252 in the file;
  // "description|keywords" when the template has keywords.
  std::string description;
  std::vector<uint8_t> colourMap;  // a JPEG file's bytes
  std::vector<uint8_t> alphaMap;   // a JPEG file's bytes

  // Bytes of the settings area for this version and object count.
  size_t SettingsAreaSize() const;
  // The first 1600 bytes of the settings block, zero-padded (the readers'
  // cleared buffer): what UnpackSettingsBlock is given.
  std::vector<uint8_t> SettingsBlock() const;
  // True when the settings area carries the block's meaning (version > 10).
  bool SettingsInterpreted() const { return version > 10; }
};

// Parses a whole container. False (with *error) for a file without the
// magic, one cut short, or one whose offsets or total length contradict each
// other or the size of the bytes; *out is then unchanged. The whole stored
// description is kept (it is bounded by the colour map's offset).
bool ParseZefContainer(std::span<const uint8_t> bytes, ZefContainer* out, std::string* error = nullptr);
// The container's bytes, total length and offsets filled in.
std::vector<uint8_t> BuildZefContainer(const ZefContainer& c);

// Reads and parses a file. False when it cannot be read or is refused.
bool LoadZefContainer(const std::filesystem::path& path, ZefContainer* out,
                      std::string* error = nullptr);
// Writes the container atomically: the old file stays whole on failure.
bool SaveZefContainer(const std::filesystem::path& path, const ZefContainer& c,
                      std::string* error = nullptr);

// Writes the two maps to `colourName` and `alphaName` in `folder` (the
// template's "zeftmp1.tmp"/"zeftmp2.tmp", the probe's "apbtmp1.tmp"/
// "apbtmp2.tmp"), replacing files of those names.
bool ExtractZefMaps(const ZefContainer& c, const std::filesystem::path& folder,
                    const std::string& colourName, const std::string& alphaName,
                    std::string* error = nullptr);

// The editor's split of a stored description at its last "|" (a bar at
// position 0 does not split).
void SplitDescription(std::string& description, std::string& keywords);
// Joins them again: the description alone when there are no keywords.
std::string JoinDescription(const std::string& description, const std::string& keywords);

}  // namespace wyl
