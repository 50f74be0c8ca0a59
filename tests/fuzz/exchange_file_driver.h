// The exchange file reader (CShellReg) as a driver shared by the libFuzzer
// target and the replay test of kept inputs: the bytes are read as an
// exchange file into a list that holds one entry; a refused file must leave
// that entry alone, and what was read, written out and read again, must give
// the same entries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "effects_bridge/shell_reg.h"

namespace wyl::fuzz {

inline bool WriteBytes(const std::filesystem::path& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(out);
}

// True when the file was read. Aborts when a refusal changed the list or a
// written list reads back otherwise.
inline bool ReadExchangeBytes(const uint8_t* data, size_t size) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("wyl_fuzz_exchange_" + std::to_string(::getpid()) + ".tmp");
  if (!WriteBytes(path, data, size)) return false;
  CShellReg reg;
  reg.AddKeyValue("KEEP", "kept");
  std::string error;
  const int read = reg.ReadExchangeFile(path, &error);
  std::error_code ec;
  if (!read) {
    std::filesystem::remove(path, ec);
    if (reg.GetEntries().size() != 1 || reg.GetString("KEEP") != "kept") std::abort();
    return false;
  }
  const std::vector<uint8_t> written = reg.FormatExchangeFile();
  CShellReg again;
  if (!WriteBytes(path, written.data(), written.size()) || again.ReadExchangeFile(path) != 1) std::abort();
  std::filesystem::remove(path, ec);
  const auto& a = reg.GetEntries();
  const auto& b = again.GetEntries();
  if (a.size() != b.size()) std::abort();
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].key != b[i].key || a[i].value != b[i].value || a[i].kind != b[i].kind ||
        std::memcmp(&a[i].number, &b[i].number, sizeof(double)) != 0)
      std::abort();
  return true;
}

}  // namespace wyl::fuzz
