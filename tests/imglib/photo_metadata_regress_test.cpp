// The photo readers beside the decoders driven as the fuzzer drives them
// (tests/fuzz/photo_metadata_driver.h): a camera raw file and a JPEG with
// Exif data read through the driver, and every input the fuzzer kept
// (tests/data/regress/photo_metadata/) is refused cleanly or read, never a
// crash.
#include <algorithm>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "imaging/is_image_ex.h"
#include "platform/core/files_util.h"
#include "tests/fuzz/photo_metadata_driver.h"
#include "tests/support/dng_writer.h"
#include "tests/support/kept_inputs.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;
using fuzz::PhotoReader;

std::vector<uint8_t> Framed(PhotoReader kind, const std::vector<uint8_t>& file) {
  std::vector<uint8_t> in(1 + file.size(), static_cast<uint8_t>(kind));
  std::copy(file.begin(), file.end(), in.begin() + 1);
  return in;
}

// A small JPEG with an Exif block whose orientation is 6.
std::vector<uint8_t> JpegWithExif(const fs::path& dir) {
  CISImageEx im;
  EXPECT_EQ(im.Create(16, 8, 24), 0u);
  for (uint32_t i = 0; i < 8 * im.GetRowBytes(); ++i) im.GetPixels()[i] = static_cast<uint8_t>(i * 3);
  const fs::path plain = dir / "plain.jpg";
  EXPECT_EQ(im.SaveFile(plain, 0), 0u);
  std::vector<uint8_t> jpeg;
  EXPECT_TRUE(ReadWholeFile(plain, &jpeg));
  const std::vector<uint8_t> exif = img::MakeExifWithOrientation(plain, 6);
  EXPECT_FALSE(exif.empty());
  if (jpeg.size() < 2 || exif.empty()) return jpeg;
  const size_t len = exif.size() + 2;
  // The APP1 segment goes right after the SOI marker.
  std::vector<uint8_t> out(6 + exif.size() + jpeg.size() - 2);
  const uint8_t head[6] = {jpeg[0], jpeg[1], 0xFF, 0xE1, uint8_t(len >> 8), uint8_t(len & 0xFF)};
  std::copy(std::begin(head), std::end(head), out.begin());
  std::copy(exif.begin(), exif.end(), out.begin() + 6);
  std::copy(jpeg.begin() + 2, jpeg.end(), out.begin() + 6 + static_cast<std::ptrdiff_t>(exif.size()));
  return out;
}

TEST(PhotoMetadataRegress, RawAndExifFilesReadThroughTheDriver) {
  const fs::path dir = test::ScratchDir("photo_metadata_seeds");
  ASSERT_TRUE(test::WriteTestDng(dir / "small.dng"));
  std::vector<uint8_t> dng;
  ASSERT_TRUE(ReadWholeFile(dir / "small.dng", &dng));
  const std::vector<uint8_t> jpeg = JpegWithExif(dir);
  struct Case {
    PhotoReader kind;
    const std::vector<uint8_t>& file;
  } cases[] = {{PhotoReader::kRawPreview, dng},        {PhotoReader::kRawDecode, dng},
               {PhotoReader::kExifLists, jpeg},        {PhotoReader::kExifOrientation, jpeg},
               {PhotoReader::kJpegOrientation, jpeg}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    const std::vector<uint8_t> in = Framed(c.kind, c.file);
    EXPECT_TRUE(fuzz::ReadPhotoMetadataInput(in.data(), in.size()));
    // Cut short, the file is refused (or read as far as it goes), never a crash.
    EXPECT_NO_THROW(fuzz::ReadPhotoMetadataInput(in.data(), 1 + c.file.size() / 3));
    ASSERT_TRUE(AtomicSave(dir / ("seed-" + std::to_string(static_cast<int>(c.kind)) + ".bin"),
                           std::span<const uint8_t>(in)));
  }
  // A JPEG without IPTC data has no IPTC list.
  const std::vector<uint8_t> iptc = Framed(PhotoReader::kIptcList, jpeg);
  EXPECT_FALSE(fuzz::ReadPhotoMetadataInput(iptc.data(), iptc.size()));
}

TEST(PhotoMetadataRegress, KeptFuzzInputsAreRefusedCleanly) {
  if (!test::ReplayKeptInputs("photo_metadata", [](const uint8_t* data, size_t size) { fuzz::ReadPhotoMetadataInput(data, size); }))
    GTEST_SKIP() << "no kept inputs for photo_metadata";
}

}  // namespace
}  // namespace wyl
