// Camera raw files through LibRaw: the embedded preview written to a file,
// and the full decode.
#pragma once

#include <cstdint>
#include <filesystem>

namespace wyl::img {

// Writes the raw file's embedded preview to `out` (through a temporary file
// and a rename). Returns 1 for a JPEG preview, 2 for a bitmap preview written
// as TIFF, 0 when the file has no preview or cannot be read.
int ExtractRawPreview(const std::filesystem::path& raw, const std::filesystem::path& out);

// Decodes the raw data (camera white balance, sRGB, 8 bits) into a 24-bit
// block from the C heap; null on failure (last error kErrBadRaw).
uint8_t* ReadCameraRaw(const std::filesystem::path& raw, uint32_t& w, uint32_t& h);

}  // namespace wyl::img
