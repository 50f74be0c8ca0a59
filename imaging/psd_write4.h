// CPSDWrite4: the program's own writer of layered Photoshop documents
// (version 1, RGB, 8 bits per channel): a list of layers, each an image with a
// position, name, blend mode, opacity, visibility and either transparency or
// a layer mask, followed by the flattened picture.
//
// The caller owns the layer records and their images; the writer never frees
// or changes them. The file is built in memory and written through a
// temporary file and a rename, so a failed write leaves no partial file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace wyl {

class CISImageEx;

struct PSDLayerRecord {
  CISImageEx* image = nullptr;  // 24 or 32 bits; an empty image is allowed
  int32_t left = 0, top = 0;
  std::string name;             // UTF-8; written in Windows-1252
  int32_t blend = 0;            // the program's blend number
  uint8_t mask = 0;             // non-zero: alpha written as a layer mask
};

class CPSDWrite4 {
 public:
  CPSDWrite4();
  virtual ~CPSDWrite4();

  // 1 when written, -1 when the file cannot be created or written.
  int WriteFile(const std::filesystem::path& path, const uint8_t* merged, int32_t width, int32_t height,
                int32_t bytes_per_pixel);

  void GetBlendKey(int32_t layer, char key[4]) const;
  static const char* BlendKeyFor(int32_t blend);
  // Opacity of a layer (the table grows to hold it; a PSD holds at most
  // 32767 layers); layers without an entry stay 255.
  void SetOpacity(int32_t layer, uint8_t value);
  uint8_t GetOpacity(int32_t layer) const;

  // PackBits of one row; returns the packed bytes.
  static std::vector<uint8_t> PackRow(const uint8_t* begin, const uint8_t* end);

  // The file is built in memory; these append to that stream. Numbers are
  // big-endian.
  using Stream = std::vector<uint8_t>;
  struct PackedPlane {
    std::vector<std::vector<uint8_t>> rows;  // PackBits of each row, top first
    uint64_t packed = 0;                     // sum of the row sizes
    bool countsFit = true;                   // every row count fits in 16 bits
  };
  static PackedPlane PackRows(const uint8_t* plane, int32_t width, int32_t height);
  // Interleaved pixels (3 or 4 bytes each, `count` bytes in all) to planes.
  static void SplitRGB(const uint8_t* pixels, size_t count, std::vector<uint8_t> planes[3]);
  static void SplitRGBA(const uint8_t* pixels, size_t count, std::vector<uint8_t> planes[4]);
  static void Write32(Stream& s, uint32_t v);
  static void Write16(Stream& s, uint32_t v);
  static void WriteByte(Stream& s, uint32_t v);
  static void WriteBytes(Stream& s, const void* p, size_t n);
  // Length byte (text cut to 255 bytes), the bytes, zeros until length + 1
  // is a multiple of `multiple`.
  static void WriteCountedStringPadded(Stream& s, const std::string& narrow, size_t multiple);
  static void WriteCountedString(Stream& s, const std::string& narrow);
  // 4-byte count (length + 1), then each byte and the terminating zero as
  // 2-byte values.
  static void WriteUnicodeString(Stream& s, const std::string& narrow);

  std::vector<PSDLayerRecord*> m_Layers;  // bottom layer first
  int32_t m_bUseOpacity = 0;
  std::vector<uint32_t> m_Visibility;     // 0 hidden
  int32_t m_bUseVisibility = 0;
  std::vector<uint8_t> m_Opacity;

 private:
  void WriteHeader(Stream& b) const;
  void WriteColorModeData(Stream& b) const;
  void WriteImageResources(Stream& b) const;
  void WriteLayerAndMaskInfo(Stream& b);
  void WriteMergedImage(Stream& b, const uint8_t* merged, int32_t w, int32_t h, int32_t bpp) const;
  void WriteChannel(Stream& b, const std::vector<uint8_t>& plane, int32_t w, int32_t h, size_t length_at) const;

  int32_t m_nRows = 0, m_nColumns = 0, m_nLayers = 0;
  std::vector<int32_t> m_Rects;  // left, top, width, height per layer
};

}  // namespace wyl
