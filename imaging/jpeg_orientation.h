// CJpegOrientation: the program's own minimal reader of the Exif orientation
// value of a JPEG file, looked for only in an APP1 segment that follows the
// start-of-image marker at once.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace wyl {

class CJpegOrientation {
 public:
  CJpegOrientation();
  virtual ~CJpegOrientation();
  CJpegOrientation(const CJpegOrientation&) = delete;
  CJpegOrientation& operator=(const CJpegOrientation&) = delete;

  // The orientation value 1 to 8, or 0 when none is found.
  int ReadOrientation(const std::filesystem::path& path);
  // The next byte; 0 and the error flag at the end of the file.
  uint8_t ReadByte();
  // The next two bytes, big-endian.
  uint16_t ReadWord();
  int GetErrorFlag() const { return m_nError; }

 private:
  FILE* m_pFile = nullptr;
  uint8_t* m_pBuffer = nullptr;  // 65536 bytes
  int32_t m_nError = 0;
};

}  // namespace wyl
