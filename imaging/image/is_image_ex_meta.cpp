// CISImageEx metadata: the Exif tag lists, the IPTC text and the texts of the
// imaging layer's error codes.
#include <cstdio>

#include "imaging/is_image_ex.h"
#include "imglib/metadata.h"

namespace wyl {

bool CISImageEx::GetExifTagList(const std::filesystem::path& name, std::vector<std::string>& out) {
  if (!img::OpenFileSource(name)) return false;
  bool found = false;
  for (uint32_t sel : {257u, 258u, 260u, 264u, 272u}) {
    std::string text = img::GetExifTagList(name, sel);
    if (text.empty()) continue;
    out.push_back(std::move(text));
    found = true;
  }
  return found;
}

bool CISImageEx::GetIptcText(const std::filesystem::path& name, std::vector<std::string>& out) {
  if (!img::OpenFileSource(name)) return false;
  std::string text = img::GetIptcTagList(name);
  if (text.empty()) return false;
  out.push_back(std::move(text));
  return true;
}

std::string CISImageEx::GetErrorText(uint32_t code) {
  static const struct { uint32_t code; const char* text; } kTexts[] = {
      {0, "no err"},
      {1, "out of memory"},
      {2, "error on file open"},
      {3, "error on file read"},
      {4, "error on file write"},
      {5, "bad user param"},
      {6, "bad BMP file"},
      {7, "some RLE variations are not supported"},
      {9, "bad JPG file"},
      {10, "error with device context"},
      {11, "problem with a GetDIBits call"},
      {12, "bad GIF file"},
      {13, "resource not found"},
      {14, "callback returned FALSE - operation aborted"},
      {15, "bad PNG file"},
      {16, "internal PNG lib behavior - contact smaller animals s.w."},
      {17, "misc unexpected behavior error - contact smaller animals s.w."},
      {18, "trouble creating a font object"},
      {19, "misc internal TIFF error"},
      {20, "invalid TIFF file"},
      {21, "this will not read TIFF-LZW images"},
      {22, "invalid PCX image"},
      {23, "a call to the fn CreateCompatibleBitmap failed"},
      {24, "end of an image while using single-line de/compression"},
      {25, "error during a call to GetDIBits"},
      {26, "device does not support an operation required by this function"},
      {27, "invalid windows metafile"},
      {28, "the image was not of the required bit-depth"},
      {29, "a call to BitBlt failed."},
      {30, "output buffer is too small for this operation"},
      {31, "not enough room in the output palette to store the colors from this image"},
      {32, "bad TGA File"},
      {35, "a call to the fn CreateDIBitmap failed"},
  };
  char buf[32];
  std::snprintf(buf, sizeof buf, "Error #%u!", code);
  for (const auto& t : kTexts)
    if (t.code == code) return t.text;
  return buf;
}

}  // namespace wyl
