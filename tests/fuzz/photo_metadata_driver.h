// The photo readers beside the picture decoders, as one driver shared by the
// libFuzzer target and the replay test of kept inputs: camera raw files
// (LibRaw: the embedded preview and the full decode), the Exif and IPTC
// lists and the orientation rewrite (Exiv2), and the program's own JPEG
// orientation parser. The first byte picks the reader, the rest is the file.
// A reader must refuse cleanly or read, never crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

#include "imaging/jpeg_orientation.h"
#include "imglib/errors.h"
#include "imglib/metadata.h"
#include "imglib/raw.h"

namespace wyl::fuzz {

enum class PhotoReader : uint8_t { kRawPreview, kRawDecode, kExifLists, kIptcList, kExifOrientation, kJpegOrientation, kCount };

// True when the reader found something in the file.
inline bool ReadPhotoMetadata(PhotoReader kind, const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("wyl_fuzz_photo_" + std::to_string(::getpid()));
  std::error_code ec;
  fs::create_directories(folder, ec);
  const bool raw = kind == PhotoReader::kRawPreview || kind == PhotoReader::kRawDecode;
  const fs::path path = folder / (raw ? "input.dng" : "input.jpg");
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) return false;
  }
  bool found = false;
  switch (kind) {
    case PhotoReader::kRawPreview: {
      const fs::path preview = folder / "preview.jpg";
      found = img::ExtractRawPreview(path, preview) != 0;
      fs::remove(preview, ec);
      break;
    }
    case PhotoReader::kRawDecode: {
      uint32_t w = 0, h = 0;
      uint8_t* rgb = img::ReadCameraRaw(path, w, h);
      found = rgb != nullptr;
      img::FreeBlock(rgb);
      break;
    }
    case PhotoReader::kExifLists:
      for (uint32_t selector : {img::kExifMain, img::kExifPhoto, img::kExifGPS, img::kExifInterop, img::kExifThumbnail})
        found = !img::GetExifTagList(path, selector).empty() || found;
      break;
    case PhotoReader::kIptcList: found = !img::GetIptcTagList(path).empty(); break;
    case PhotoReader::kExifOrientation: found = !img::MakeExifWithOrientation(path, 6).empty(); break;
    case PhotoReader::kJpegOrientation: {
      CJpegOrientation o;
      found = o.ReadOrientation(path) != 0;
      break;
    }
    case PhotoReader::kCount: break;
  }
  fs::remove(path, ec);
  return found;
}

inline bool ReadPhotoMetadataInput(const uint8_t* data, size_t size) {
  if (size == 0) return false;
  const auto kind = static_cast<PhotoReader>(data[0] % static_cast<uint8_t>(PhotoReader::kCount));
  return ReadPhotoMetadata(kind, data + 1, size - 1);
}

}  // namespace wyl::fuzz
