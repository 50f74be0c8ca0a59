// The file checksum: the standard CRC-32 value, piecewise updates, block
// boundaries of file reads, and refusals that leave the output untouched.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "platform/core/crc32_hash.h"
#include "tests/support/test_data.h"

using namespace wyl;

namespace {

// Bit-at-a-time reference of the same checksum.
uint32_t ReferenceCrc(const std::vector<uint8_t>& bytes) {
  uint32_t c = 0xFFFFFFFFu;
  for (uint8_t b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
  }
  return ~c;
}

std::vector<uint8_t> Pattern(size_t n) {
  std::vector<uint8_t> v(n);
  uint32_t x = 12345;
  for (auto& b : v) {
    x = x * 1103515245u + 12345u;
    b = uint8_t(x >> 16);
  }
  return v;
}

void WriteFile(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
  std::ofstream f(p, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace

TEST(Crc32Hash, StandardCheckValueAndPiecewiseUpdates) {
  const char* text = "123456789";
  Crc32Hash h;
  h.Update(text, 9);
  EXPECT_EQ(h.GetValue(), 0xCBF43926u);
  // Any split of the input gives the checksum of the whole.
  const auto bytes = Pattern(1000);
  for (size_t cut : {0u, 1u, 7u, 8u, 9u, 500u, 999u, 1000u}) {
    Crc32Hash p;
    p.Update(bytes.data(), cut);
    p.Update(bytes.data() + cut, bytes.size() - cut);
    EXPECT_EQ(p.GetValue(), ReferenceCrc(bytes)) << "cut at " << cut;
  }
  h.Reset();
  EXPECT_EQ(h.GetValue(), 0u);
}

TEST(Crc32Hash, FilesAcrossBlockBoundariesMostSignificantByteFirst) {
  const auto dir = test::ScratchDir("crc32_files");
  for (size_t n : {size_t(0), size_t(65535), size_t(65536), size_t(65537), size_t(200003)}) {
    const auto bytes = Pattern(n);
    const auto file = dir / ("f" + std::to_string(n));
    WriteFile(file, bytes);
    uint8_t out[4] = {9, 9, 9, 9};
    Crc32Hash h;
    ASSERT_TRUE(h.HashFile(file, out)) << n;
    const uint32_t want = n ? ReferenceCrc(bytes) : 0u;
    EXPECT_EQ(out[0], uint8_t(want >> 24)) << n;
    EXPECT_EQ(out[1], uint8_t(want >> 16)) << n;
    EXPECT_EQ(out[2], uint8_t(want >> 8)) << n;
    EXPECT_EQ(out[3], uint8_t(want)) << n;
  }
}

TEST(Crc32Hash, UnreadableFilesAreRefusedAndLeaveTheOutput) {
  const auto dir = test::ScratchDir("crc32_refused");
  uint8_t out[4] = {1, 2, 3, 4};
  Crc32Hash h;
  EXPECT_FALSE(h.HashFile(dir / "missing.bin", out));
  // A folder opens but every read fails: that is no checksum of the file.
  EXPECT_FALSE(h.HashFile(dir, out));
  EXPECT_EQ(std::memcmp(out, "\x01\x02\x03\x04", 4), 0);
}
