// CSmartBuffer: heap below the threshold, mappings above it, kept blocks and
// the refused request that leaves no block.

#include "imaging/smart_buffer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace wyl {
namespace {

TEST(SmartBuffer, HeapBelowAndMappingAboveTheThreshold) {
  CSmartBuffer b;
  ASSERT_TRUE(b.Allocate(1000));
  EXPECT_FALSE(b.IsMapped());
  ASSERT_TRUE(b.Allocate(7000000));
  EXPECT_TRUE(b.IsMapped());
  EXPECT_EQ(b.GetMappedLength(), 7006000u);
  EXPECT_EQ(b.GetData()[6999999], 0);  // a new mapping reads as zeros
  b.GetData()[123] = 77;
  uint8_t* p = b.GetData();
  ASSERT_TRUE(b.Allocate(7000000));
  EXPECT_EQ(b.GetData(), p);
  EXPECT_EQ(b.GetData()[123], 77);
  b.Free();
  EXPECT_FALSE(b.IsAllocated());
  EXPECT_EQ(b.GetSize(), 0);
  b.SetThreshold(10);
  ASSERT_TRUE(b.Allocate(11));
  EXPECT_TRUE(b.IsMapped());
}

TEST(SmartBuffer, RefusedRequestLeavesNoBlockEveryTime) {
  std::string message;
  CSmartBuffer::SetMessageHook([&](const std::string& m) { message = m; });
  CSmartBuffer b;
  const int64_t huge = int64_t{1} << 62;
  EXPECT_FALSE(b.Allocate(huge));
  EXPECT_EQ(message, "Out of memory");
  EXPECT_FALSE(b.IsAllocated());
  EXPECT_FALSE(b.Allocate(huge));  // the size was not recorded
  EXPECT_EQ(b.GetData(), nullptr);
  EXPECT_FALSE(b.Allocate(0));
  CSmartBuffer::SetMessageHook(nullptr);
}

}  // namespace
}  // namespace wyl
