// CRC-32 over byte buffers, as the engine's nodes use it to notice that an
// input has not changed since their last run.
#pragma once

#include <cstdint>

namespace wyl::engine {

// Table-driven CRC-32 of the reflected polynomial 0xEDB88320. The register
// starts at 0 for every call and is not complemented at the end, so the value
// differs from the usual CRC-32 of zip files: "abc" gives 0xCA6598D0.
class CCRC32fast {
 public:
  CCRC32fast() = default;
  virtual ~CCRC32fast() = default;

  // The register after the bytes, as a signed 32-bit value; 0 for a null
  // buffer or a length of 0 or less. Independent of earlier calls.
  int32_t Update(const uint8_t* data, int length) const;
};

}  // namespace wyl::engine
