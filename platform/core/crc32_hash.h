// CRC-32 of byte runs and whole files, as dialogs use it to learn whether an
// external editor changed a file they handed over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace wyl {

// The standard CRC-32 (ISO-HDLC / IEEE 802.3: reflected polynomial
// 0xEDB88320, initial value and final exclusive-or 0xFFFFFFFF), eight bytes
// at a time. The state is always a finished checksum (0 for no bytes), so
// updates over consecutive pieces give the checksum of their concatenation.
class Crc32Hash {
 public:
  Crc32Hash() = default;
  void Reset() { m_nState = 0; }
  void Update(const void* bytes, size_t count);
  uint32_t GetValue() const { return m_nState; }
  // Checksum of a whole file, written to `out` most significant byte first.
  // False, with `out` untouched, when the file cannot be opened or a read
  // fails part-way (a partly read file must not pass for unchanged).
  bool HashFile(const std::filesystem::path& path, uint8_t out[4]);

 private:
  uint32_t m_nState = 0;
};

}  // namespace wyl
