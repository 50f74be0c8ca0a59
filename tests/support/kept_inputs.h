// The replay of the inputs kept from fuzzing (tests/data/regress/<area>/):
// every file of the folder, its README aside, goes through the reader the
// fuzzer drives, under a trace that names the file.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/files_util.h"
#include "tests/support/test_data.h"

namespace wyl::test {

// False when the area has no folder of kept inputs (the caller skips).
inline bool ReplayKeptInputs(const std::string& area, const std::function<void(const uint8_t*, size_t)>& read) {
  namespace fs = std::filesystem;
  const fs::path dir = RegressDir(area);
  if (!fs::is_directory(dir)) return false;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file() || entry.path().filename() == "README") continue;
    SCOPED_TRACE(entry.path().string());
    std::vector<uint8_t> bytes;
    const bool loaded = ReadWholeFile(entry.path(), &bytes);
    EXPECT_TRUE(loaded);
    if (loaded) {
      EXPECT_NO_THROW(read(bytes.data(), bytes.size()));
    }
  }
  return true;
}

}  // namespace wyl::test
