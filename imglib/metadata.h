// Exif and IPTC metadata through Exiv2.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace wyl::img {

// Exif directory selectors.
enum ExifList : uint32_t {
  kExifMain = 257,      // the main image's directory
  kExifPhoto = 258,     // the Exif sub-directory
  kExifGPS = 260,
  kExifInterop = 264,
  kExifThumbnail = 272, // the thumbnail's directory
};

// The tags of one directory as text, one "Name: value" line per tag; empty
// when the file has none (or cannot be read).
std::string GetExifTagList(const std::filesystem::path& file, uint32_t selector);
// The IPTC data set as text lines; empty when none.
std::string GetIptcTagList(const std::filesystem::path& file);
// The APP1 payload ("Exif\0\0" and the TIFF block) of the file's Exif data
// (all tags and the thumbnail) with the orientation tag (274, SHORT, count
// 1) set to `value`; a file without Exif gives a block with just that tag.
// Empty on failure.
std::vector<uint8_t> MakeExifWithOrientation(const std::filesystem::path& file, uint16_t value);

}  // namespace wyl::img
