// A small camera raw file for tests: a DNG written with libtiff, holding an
// 8-bit RGB preview in the main directory and a 16-bit RGGB Bayer mosaic
// (12 bits used, red strongest) in a sub-directory.
#pragma once

#include <cstdint>
#include <filesystem>

namespace wyl::test {

struct DngShape {
  uint32_t preview_width = 64, preview_height = 48;
  uint32_t raw_width = 128, raw_height = 96;
  // A gradient preview (x * 4, y * 5, 100) when true, a flat grey 90 otherwise.
  bool gradient_preview = true;
};

bool WriteTestDng(const std::filesystem::path& path, const DngShape& shape = {});

}  // namespace wyl::test
