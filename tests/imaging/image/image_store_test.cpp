// The named temporary-image store: replacement, deletion, exact names, the
// file fallback, and two threads storing and fetching the same names at once
// (run under ThreadSanitizer with -DWYL_TSAN=ON).
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "imaging/is_image_ex.h"

namespace wyl {
namespace {

void Solid(CISImageEx& im, uint32_t w, uint32_t h, uint8_t v) {
  ASSERT_EQ(im.Create(w, h, 24), 0u);
  std::memset(im.GetPixels(), v, size_t(w) * h * 3);
}

TEST(ImageStore, StoreReplaceLoadDelete) {
  CISImageEx a, b, out;
  Solid(a, 4, 4, 10);
  Solid(b, 6, 2, 20);
  EXPECT_EQ(a.StoreTempImage("wyltemp_up.tmp"), "wyltemp_up.tmp");
  EXPECT_EQ(CISImageEx::TempImageExists("wyltemp_up.tmp"), 1u);
  EXPECT_EQ(CISImageEx::TempImageExists("WYLTEMP_UP.TMP"), 0u);
  EXPECT_EQ(b.StoreTempImage("wyltemp_up.tmp"), "wyltemp_up.tmp");
  ASSERT_EQ(out.LoadTempImage("wyltemp_up.tmp"), 1u);
  EXPECT_EQ(out.m_nWidth, 6u);
  EXPECT_EQ(out.GetPixels()[0], 20);
  // An empty image stores nothing and leaves the older entry.
  CISImageEx empty;
  EXPECT_EQ(empty.StoreTempImage("wyltemp_up.tmp"), "");
  EXPECT_EQ(CISImageEx::TempImageExists("wyltemp_up.tmp"), 1u);
  EXPECT_EQ(out.LoadTempImage(""), 0u);
  EXPECT_EQ(CISImageEx::TempImageExists(""), 0u);
  CISImageEx::DeleteTempImage("wyltemp_up.tmp");
  EXPECT_EQ(CISImageEx::TempImageExists("wyltemp_up.tmp"), 0u);
  CISImageEx gone;
  EXPECT_EQ(gone.LoadTempImage("wyltemp_up.tmp"), 0u);
  // Storing into memory leaves the stored image's settings alone.
  EXPECT_EQ(a.m_nJPGQuality, 92);
}

TEST(ImageStore, BackupBmpFiles) {
  CISImageEx a, b;
  Solid(a, 3, 5, 77);
  CISImageEx::SaveTempBMP(a, "wylbackup1.tmp");
  EXPECT_EQ(a.m_nJPGQuality, 98);
  ASSERT_EQ(b.LoadTempBMP("wylbackup1.tmp"), 1u);
  EXPECT_EQ(b.m_nHeight, 5u);
  EXPECT_EQ(b.GetPixels()[7], 77);
  EXPECT_EQ(CISImageEx::TempImageExists("wylbackup1.tmp"), 1u);  // its file exists
  CISImageEx::DeleteTempImage("wylbackup1.tmp");
  EXPECT_EQ(b.LoadTempBMP("wylbackup1.tmp"), 0u);
  EXPECT_TRUE(b.HasImage());  // unchanged
}

TEST(ImageStore, TwoThreadsStoreAndFetchTheSameNames) {
  const char* names[] = {"wyltempinp.tmp", "wyltempdlr.tmp", "wyltempcanv.tmp"};
  std::atomic<int> bad{0};
  auto worker = [&](uint8_t value, uint32_t w) {
    CISImageEx im, got;
    Solid(im, w, 8, value);
    for (int i = 0; i < 300; ++i) {
      const char* n = names[i % 3];
      im.StoreTempImage(n);
      if (got.LoadTempImage(n)) {
        // Whatever thread stored last, the copy is whole: one size, one value.
        const uint8_t v = got.GetPixels()[0];
        const bool ok = (v == 1 && got.m_nWidth == 16) || (v == 2 && got.m_nWidth == 24);
        if (!ok || got.GetPixels()[got.m_nWidth * 8 * 3 - 1] != v) ++bad;
      }
      if (i % 50 == 49) CISImageEx::DeleteTempImage(n);
      CISImageEx::TempImageExists(n);
    }
  };
  std::thread t1(worker, uint8_t(1), 16u), t2(worker, uint8_t(2), 24u);
  t1.join();
  t2.join();
  EXPECT_EQ(bad.load(), 0);
  for (const char* n : names) CISImageEx::DeleteTempImage(n);
}

}  // namespace
}  // namespace wyl
