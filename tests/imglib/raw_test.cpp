// Camera raw files: a small DNG made here with libtiff (a 16-bit Bayer mosaic
// in a sub-directory and an 8-bit RGB preview in the main directory) is
// decoded by LibRaw, and its preview is extracted and loaded as the image
// object's raw thumbnail.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>


#include "imaging/is_image_ex.h"
#include "imglib/raw.h"
#include "tests/support/dng_writer.h"
#include "tests/support/test_data.h"

namespace wyl::img {
namespace {

bool WriteDng(const std::filesystem::path& path) { return test::WriteTestDng(path); }

TEST(ImglibRaw, DngIsDecodedAndItsPreviewExtracted) {
  const auto dir = test::ScratchDir("raw_dng");
  const auto dng = dir / "IMG_0001.DNG";
  ASSERT_TRUE(WriteDng(dng));
  uint32_t w = 0, h = 0;
  uint8_t* px = ReadCameraRaw(dng, w, h);
  ASSERT_NE(px, nullptr) << GetLastError();
  EXPECT_EQ(w, 128u);
  EXPECT_EQ(h, 96u);
  // Red dominates the mosaic's colour.
  uint64_t r = 0, b = 0;
  for (uint32_t i = 0; i < w * h; ++i) { r += px[i * 3]; b += px[i * 3 + 2]; }
  EXPECT_GT(r, b);
  FreeBlock(px);

  const auto preview = dir / "preview.tmp";
  ASSERT_EQ(ExtractRawPreview(dng, preview), 2);
  CISImageEx th;
  ASSERT_EQ(th.LoadFile(preview, 10, 0), 0u);
  EXPECT_EQ(th.m_nWidth, 64u);
  EXPECT_EQ(th.GetPixels()[(10 * 64 + 20) * 3], 80);

  CISImageEx im;
  EXPECT_TRUE(CISImageEx::IsCameraRawFile(dng));
  ASSERT_EQ(im.LoadCameraRawThumbnail(dng), 0u);
  EXPECT_EQ(im.m_nWidth, 64u);
  EXPECT_EQ(im.m_nHeight, 48u);
  EXPECT_EQ(im.LoadCameraRawThumbnail(dir / "not_raw.jpg"), kISNoRawPreview);
  // A file with a raw name but no raw content has no preview.
  const auto fake = dir / "fake.nef";
  std::filesystem::copy_file(preview, fake);
  std::filesystem::resize_file(fake, 100);
  EXPECT_EQ(im.LoadCameraRawThumbnail(fake), kISNoRawPreview);
}

}  // namespace
}  // namespace wyl::img
