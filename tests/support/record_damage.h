// A sweep over damaged copies of a good record for a reader test: every
// shortened copy must be refused with the archive's error, and copies with
// one byte changed (seeded, so a failure can be replayed) must be read or
// refused with that error, never with any other exception or a crash.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/core/archive.h"

namespace wyl::test {

// `read` loads one record from the archive and may raise ArchiveError.
template <typename Read>
void ExpectDamagedCopiesRefusedCleanly(const std::vector<uint8_t>& good, Read read, uint32_t seed = 20261217,
                                       int changes = 400) {
  for (size_t n = 0; n < good.size(); ++n) {
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(n));
    Archive ar = Archive::ForLoading(cut);
    EXPECT_THROW(read(ar), ArchiveError) << "cut to " << n << " of " << good.size() << " bytes";
  }
  std::mt19937 rng(seed);
  for (int k = 0; k < changes && !good.empty(); ++k) {
    std::vector<uint8_t> bytes = good;
    const size_t at = rng() % bytes.size();
    bytes[at] = static_cast<uint8_t>(bytes[at] ^ (1 + rng() % 255));
    Archive ar = Archive::ForLoading(bytes);
    try {
      read(ar);
    } catch (const ArchiveError&) {
    } catch (const std::exception& e) {
      ADD_FAILURE() << "seed " << seed << " change " << k << " at byte " << at << ": " << e.what();
    }
  }
}

}  // namespace wyl::test
