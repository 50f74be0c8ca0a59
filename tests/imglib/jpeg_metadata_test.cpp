// JPEG metadata read back through the image object: the IPTC text of a file
// whose IPTC block Exiv2 wrote, and the input-marker store primed from a
// file whose comment and application markers libjpeg wrote.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <exiv2/exiv2.hpp>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "imaging/is_image_ex.h"
#include "imglib/settings.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

// A small grey JPEG with the given comment (none when empty) and an APP2 marker.
void WriteJpeg(const std::filesystem::path& path, const std::string& comment) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, f);
  c.image_width = 16;
  c.image_height = 8;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_start_compress(&c, TRUE);
  if (!comment.empty())
    jpeg_write_marker(&c, JPEG_COM, reinterpret_cast<const JOCTET*>(comment.data()), unsigned(comment.size()));
  const char app2[] = "WYLTEST";
  jpeg_write_marker(&c, JPEG_APP0 + 2, reinterpret_cast<const JOCTET*>(app2), sizeof app2);
  std::vector<uint8_t> row(16 * 3, 128);
  while (c.next_scanline < c.image_height) {
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::fclose(f);
}

TEST(JpegMetadata, IptcTextComesBackAppended) {
  const auto dir = test::ScratchDir("jpeg_metadata_iptc");
  const auto with = dir / "caption.jpg", without = dir / "plain.jpg";
  WriteJpeg(with, "");
  WriteJpeg(without, "");
  {
    auto image = Exiv2::ImageFactory::open(with.string());
    image->readMetadata();
    Exiv2::IptcData iptc;
    iptc["Iptc.Application2.Caption"] = "Harbour at dusk";
    iptc["Iptc.Application2.Byline"] = "M. Painter";
    image->setIptcData(iptc);
    image->writeMetadata();
  }
  std::vector<std::string> out{"kept"};
  ASSERT_TRUE(CISImageEx::GetIptcText(with, out));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0], "kept");
  EXPECT_NE(out[1].find("Harbour at dusk"), std::string::npos);
  EXPECT_NE(out[1].find("M. Painter"), std::string::npos);
  EXPECT_FALSE(CISImageEx::GetIptcText(without, out));
  EXPECT_FALSE(CISImageEx::GetIptcText(dir / "missing.jpg", out));
  EXPECT_EQ(out.size(), 2u);
}

TEST(JpegMetadata, LoadJPGMarkersPrimesTheInputStore) {
  const auto dir = test::ScratchDir("jpeg_metadata_markers");
  const auto commented = dir / "commented.jpg", bare = dir / "bare.jpg";
  WriteJpeg(commented, "painted by hand");
  WriteJpeg(bare, "");
  CISImageEx::LoadJPGMarkers(commented);
  ASSERT_EQ(img::GetJPGInputTextCount(), 1u);
  EXPECT_EQ(img::GetJPGInputText(0), "painted by hand");
  // A file that cannot be opened leaves the store as it was.
  CISImageEx::LoadJPGMarkers(dir / "missing.jpg");
  EXPECT_EQ(img::GetJPGInputTextCount(), 1u);
  // The store then serves the copy of input metadata to the output: the
  // comment becomes an output text and the APP2 marker an output marker.
  img::ClearJPGOutputMarkers();
  img::ClearJPGOutputText();
  img::CopyJPGInputMetadataToOutputMetadata();
  const img::JpegWriteSettings s = img::SnapshotJPGWriteSettings();
  ASSERT_EQ(s.texts.size(), 1u);
  EXPECT_EQ(s.texts[0], "painted by hand");
  bool app2 = false;
  for (const auto& m : s.markers) app2 |= m.code == JPEG_APP0 + 2 && std::memcmp(m.data.data(), "WYLTEST", 7) == 0;
  EXPECT_TRUE(app2);
  img::ClearJPGOutputMarkers();
  img::ClearJPGOutputText();
  // A file without comments replaces the store.
  CISImageEx::LoadJPGMarkers(bare);
  EXPECT_EQ(img::GetJPGInputTextCount(), 0u);
}

}  // namespace
}  // namespace wyl
