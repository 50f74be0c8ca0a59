// CRC-32 with a zero start and no final complement, and the packed RGB buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/algo/crc32_fast.h"
#include "engine/algo/quick_bitmap24.h"
#include "platform/core/crt_rand.h"

using wyl::engine::CCRC32fast;
using wyl::engine::CQuickBitmap24;

namespace {

// Bit-at-a-time form of the same register, as a second way to the answer.
uint32_t BitwiseCrc(const uint8_t* p, size_t n) {
  uint32_t reg = 0;
  for (size_t i = 0; i < n; ++i) {
    reg ^= p[i];
    for (int k = 0; k < 8; ++k) reg = (reg & 1) ? (reg >> 1) ^ 0xEDB88320u : reg >> 1;
  }
  return reg;
}

int32_t Crc(const std::string& s) {
  return CCRC32fast().Update(reinterpret_cast<const uint8_t*>(s.data()), static_cast<int>(s.size()));
}

}  // namespace

TEST(CRC32fast, WorkedValues) {
  EXPECT_EQ(static_cast<uint32_t>(Crc("abc")), 0xCA6598D0u);
  EXPECT_EQ(Crc(""), 0);
  const std::vector<uint8_t> zeros(1000, 0);
  EXPECT_EQ(CCRC32fast().Update(zeros.data(), 1000), 0);
  EXPECT_EQ(CCRC32fast().Update(nullptr, 10), 0);
  EXPECT_EQ(CCRC32fast().Update(reinterpret_cast<const uint8_t*>("abc"), -3), 0);
  // The standard CRC-32 of "abc" (0x352441C2) is not what this register gives.
  EXPECT_NE(static_cast<uint32_t>(Crc("abc")), 0x352441C2u);
}

TEST(CRC32fast, MatchesBitwiseRegisterAndIgnoresEarlierCalls) {
  wyl::crt_srand(11);
  std::vector<uint8_t> a(4099), b(517);
  for (auto& v : a) v = static_cast<uint8_t>(wyl::crt_rand());
  for (auto& v : b) v = static_cast<uint8_t>(wyl::crt_rand());
  CCRC32fast one;
  const int32_t ca = one.Update(a.data(), static_cast<int>(a.size()));
  const int32_t cb = one.Update(b.data(), static_cast<int>(b.size()));
  EXPECT_EQ(static_cast<uint32_t>(ca), BitwiseCrc(a.data(), a.size()));
  EXPECT_EQ(static_cast<uint32_t>(cb), BitwiseCrc(b.data(), b.size()));
  EXPECT_EQ(cb, CCRC32fast().Update(b.data(), static_cast<int>(b.size())));
  // One changed byte changes the checksum.
  a[2000] ^= 1;
  EXPECT_NE(ca, one.Update(a.data(), static_cast<int>(a.size())));
}

TEST(QuickBitmap24, CreateZeroesAndKeepsBufferAtSameSize) {
  CQuickBitmap24 b;
  EXPECT_FALSE(b.IsValid());
  EXPECT_EQ(b.GetData(), nullptr);
  b.Create(5, 3);
  ASSERT_TRUE(b.IsValid());
  EXPECT_EQ(b.GetWidth(), 5);
  EXPECT_EQ(b.GetHeight(), 3);
  uint8_t* first = b.GetData();
  std::memset(first, 0x5A, 5 * 3 * 3);
  b.Create(5, 3);
  EXPECT_EQ(b.GetData(), first);
  for (int i = 0; i < 45; ++i) ASSERT_EQ(b.GetData()[i], 0) << i;
  b.Create(2, 2);
  EXPECT_EQ(b.GetWidth(), 2);
  for (int i = 0; i < 12; ++i) ASSERT_EQ(b.GetData()[i], 0) << i;
  // A side of 0 or less changes nothing.
  b.Create(0, 7);
  b.Create(4, -1);
  EXPECT_EQ(b.GetWidth(), 2);
  EXPECT_EQ(b.GetHeight(), 2);
  EXPECT_TRUE(b.IsValid());
}
