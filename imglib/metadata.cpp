// Exif and IPTC metadata through Exiv2. Exiv2 reports problems by exceptions;
// none leaves this file.
#include "imglib/metadata.h"

#include <cstring>
#include <sstream>

#include <exiv2/exiv2.hpp>

#include "imglib/errors.h"

namespace wyl::img {

namespace {
const char* GroupFor(uint32_t selector) {
  switch (selector) {
    case kExifMain: return "Image";
    case kExifPhoto: return "Photo";
    case kExifGPS: return "GPSInfo";
    case kExifInterop: return "Iop";
    case kExifThumbnail: return "Thumbnail";
    default: return nullptr;
  }
}

Exiv2::Image::AutoPtr Open(const std::filesystem::path& file) {
  auto im = Exiv2::ImageFactory::open(file.string());
  if (im.get()) im->readMetadata();
  return im;
}
}  // namespace

std::string GetExifTagList(const std::filesystem::path& file, uint32_t selector) {
  const char* group = GroupFor(selector);
  if (!group) {
    SetLastError(kErrBadParam);
    return {};
  }
  try {
    auto im = Open(file);
    if (!im.get()) return {};
    std::ostringstream out;
    for (const auto& d : im->exifData()) {
      if (d.groupName() != group) continue;
      out << d.tagName() << ": " << d.print(&im->exifData()) << "\n";
    }
    SetLastError(kErrNone);
    return out.str();
  } catch (...) {
    SetLastError(kErrFileRead);
    return {};
  }
}

std::string GetIptcTagList(const std::filesystem::path& file) {
  try {
    auto im = Open(file);
    if (!im.get()) return {};
    std::ostringstream out;
    for (const auto& d : im->iptcData()) out << d.tagName() << ": " << d.print() << "\n";
    SetLastError(kErrNone);
    return out.str();
  } catch (...) {
    SetLastError(kErrFileRead);
    return {};
  }
}

std::vector<uint8_t> MakeExifWithOrientation(const std::filesystem::path& file, uint16_t value) {
  try {
    Exiv2::ExifData exif;
    Exiv2::ByteOrder order = Exiv2::littleEndian;
    try {
      auto im = Open(file);
      if (im.get()) {
        exif = im->exifData();
        order = im->byteOrder() == Exiv2::invalidByteOrder ? Exiv2::littleEndian : im->byteOrder();
      }
    } catch (...) {
      // A file without readable metadata gets a block with just the tag.
    }
    exif["Exif.Image.Orientation"] = Exiv2::UShortValue(value);
    Exiv2::Blob blob;
    Exiv2::ExifParser::encode(blob, order, exif);
    std::vector<uint8_t> out = {'E', 'x', 'i', 'f', 0, 0};
    out.insert(out.end(), blob.begin(), blob.end());
    if (out.size() > 65533) {
      SetLastError(kErrBadParam);
      return {};
    }
    SetLastError(kErrNone);
    return out;
  } catch (...) {
    SetLastError(kErrMisc);
    return {};
  }
}

}  // namespace wyl::img
