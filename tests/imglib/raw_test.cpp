// Camera raw files: a small DNG made here with libtiff (a 16-bit Bayer mosaic
// in a sub-directory and an 8-bit RGB preview in the main directory) is
// decoded by LibRaw, and its preview is extracted and loaded as the image
// object's raw thumbnail.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <tiffio.h>

#include "imaging/is_image_ex.h"
#include "imglib/raw.h"
#include "tests/support/test_data.h"

namespace wyl::img {
namespace {

bool WriteDng(const std::filesystem::path& path) {
  TIFF* t = TIFFOpen(path.c_str(), "w");
  if (!t) return false;
  const uint32_t pw = 64, ph = 48, rw = 128, rh = 96;
  // Main directory: the preview.
  uint64_t sub_offsets[1] = {0};
  TIFFSetField(t, TIFFTAG_SUBFILETYPE, FILETYPE_REDUCEDIMAGE);
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, pw);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, ph);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
  TIFFSetField(t, TIFFTAG_MAKE, "Wylvora");
  TIFFSetField(t, TIFFTAG_MODEL, "Test Camera");
  const uint8_t version[4] = {1, 4, 0, 0}, backward[4] = {1, 1, 0, 0};
  TIFFSetField(t, TIFFTAG_DNGVERSION, version);
  TIFFSetField(t, TIFFTAG_DNGBACKWARDVERSION, backward);
  TIFFSetField(t, TIFFTAG_UNIQUECAMERAMODEL, "Wylvora Test Camera");
  const float matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  TIFFSetField(t, TIFFTAG_COLORMATRIX1, 9, matrix);
  TIFFSetField(t, TIFFTAG_CALIBRATIONILLUMINANT1, 21);
  const float neutral[3] = {1, 1, 1};
  TIFFSetField(t, TIFFTAG_ASSHOTNEUTRAL, 3, neutral);
  TIFFSetField(t, TIFFTAG_SUBIFD, 1, sub_offsets);
  std::vector<uint8_t> row(pw * 3);
  for (uint32_t y = 0; y < ph; ++y) {
    for (uint32_t x = 0; x < pw; ++x) {
      row[x * 3] = uint8_t(x * 4);
      row[x * 3 + 1] = uint8_t(y * 5);
      row[x * 3 + 2] = 100;
    }
    if (TIFFWriteScanline(t, row.data(), y, 0) < 0) return false;
  }
  if (!TIFFWriteDirectory(t)) return false;
  // Sub-directory: the raw mosaic, RGGB, 12 bits in 16.
  TIFFSetField(t, TIFFTAG_SUBFILETYPE, 0);
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, rw);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, rh);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 16);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, 32803);  // CFA
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
  const uint16_t dim[2] = {2, 2};
  TIFFSetField(t, TIFFTAG_CFAREPEATPATTERNDIM, dim);
  const uint8_t pattern[4] = {0, 1, 1, 2};
  TIFFSetField(t, TIFFTAG_CFAPATTERN, 4, pattern);
  const uint32_t white = 4095;
  TIFFSetField(t, TIFFTAG_WHITELEVEL, 1, &white);
  std::vector<uint16_t> raw(rw);
  for (uint32_t y = 0; y < rh; ++y) {
    for (uint32_t x = 0; x < rw; ++x) raw[x] = uint16_t(((x & 1) + (y & 1)) == 0 ? 3000 : ((x & 1) && (y & 1)) ? 500 : 1500);
    if (TIFFWriteScanline(t, raw.data(), y, 0) < 0) return false;
  }
  if (!TIFFWriteDirectory(t)) return false;
  TIFFClose(t);
  return true;
}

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
