#include "tests/support/dng_writer.h"

#include <vector>

#include <tiffio.h>

namespace wyl::test {

bool WriteTestDng(const std::filesystem::path& path, const DngShape& s) {
  TIFF* t = TIFFOpen(path.c_str(), "w");
  if (!t) return false;
  const uint32_t pw = s.preview_width, ph = s.preview_height, rw = s.raw_width, rh = s.raw_height;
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
  std::vector<uint8_t> row(pw * 3, 90);
  for (uint32_t y = 0; y < ph; ++y) {
    if (s.gradient_preview) {
      for (uint32_t x = 0; x < pw; ++x) {
        row[x * 3] = uint8_t(x * 4);
        row[x * 3 + 1] = uint8_t(y * 5);
        row[x * 3 + 2] = 100;
      }
    }
    if (TIFFWriteScanline(t, row.data(), y, 0) < 0) {
      TIFFClose(t);
      return false;
    }
  }
  if (!TIFFWriteDirectory(t)) {
    TIFFClose(t);
    return false;
  }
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
    for (uint32_t x = 0; x < rw; ++x)
      raw[x] = uint16_t(((x & 1) + (y & 1)) == 0 ? 3000 : ((x & 1) && (y & 1)) ? 500 : 1500);
    if (TIFFWriteScanline(t, raw.data(), y, 0) < 0) {
      TIFFClose(t);
      return false;
    }
  }
  if (!TIFFWriteDirectory(t)) {
    TIFFClose(t);
    return false;
  }
  TIFFClose(t);
  return true;
}

}  // namespace wyl::test
