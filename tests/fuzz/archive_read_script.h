// Drives the archive reader over arbitrary bytes: each byte read picks the
// next primitive to read, so one input exercises every read path, every string
// length form and every way the data can end early. Shared by the fuzzer and
// the regression test that replays kept inputs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/archive.h"

namespace wyl::fuzz {

// Reads until the data ends. Returns true when it ended with ArchiveError (the
// expected end for almost every input); any other exception escapes.
inline bool RunArchiveReadScript(const uint8_t* data, size_t size) {
  Archive ar = Archive::BorrowForLoading(data, size);
  try {
    for (;;) {
      uint8_t op = ar.ReadByte();
      switch (op % 12) {
        case 0: (void)ar.ReadInt32(); break;
        case 1: (void)ar.ReadUInt16(); break;
        case 2: (void)ar.ReadDouble(); break;
        case 3: (void)ar.ReadFloat(); break;
        case 4: (void)ar.ReadBool(); break;
        case 5: (void)ar.ReadString(); break;
        case 6: (void)ar.ReadString16(); break;
        case 7: (void)ar.ReadInt64(); break;
        case 8: {
          // A counted block as records store them: a count, checked first.
          uint32_t n = ar.ReadUInt32();
          ar.RequireRemaining(n, 4);
          for (uint32_t i = 0; i < n; ++i) (void)ar.ReadInt32();
          break;
        }
        case 9: (void)ar.ReadBytes(ar.ReadByte()); break;
        case 10: ar.Skip(ar.ReadByte()); break;
        default: (void)ar.ReadUInt32(); break;
      }
    }
  } catch (const ArchiveError&) {
    return true;
  }
}

}  // namespace wyl::fuzz
