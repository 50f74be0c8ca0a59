// CISImageEx writing: files and destinations by type code with the depth each
// format needs, the writers' resolution records, the direct alpha writers,
// JPEG into memory, the JPEG and PNG archive records and the two JPEG
// metadata operations.
#include <algorithm>
#include <cstring>

#include "imaging/is_image_ex.h"
#include "imglib/errors.h"
#include "imglib/metadata.h"
#include "imglib/pixel_ops.h"
#include "imglib/settings.h"
#include "platform/core/archive.h"

namespace wyl {

namespace {

inline uint32_t Last() { return img::GetLastError(); }

img::Resolution ToLib(const ISResolution& r) { return {r.x, r.y, r.unit}; }

bool Writable(int32_t type) {
  return (type >= 0 && type <= 7) || type == 9 || type == 10 || type == 11 || (type >= 13 && type <= 24) || type == 26;
}

}  // namespace

void CISImageEx::GetOutputResolution(int32_t type, ISResolution& r) const {
  const double x = m_dOutResX, y = m_dOutResY;
  const int32_t u = m_nOutResUnit;
  switch (type) {
    case 0: case 1:
      r = {x, y, u == 2 ? 1 : u == 3 ? 2 : 0};
      break;
    case 2: case 3: case 24:
      if (u == 2) r = {x * 39.37, y * 39.37, 0};
      else if (u == 3) r = {x * 100, y * 100, 0};
      else r = {0, 0, 0};
      break;
    case 6: case 7: case 9: case 23:
      if (u == 2) r = {x * 39.37, y * 39.37, 1};
      else if (u == 3) r = {double(int64_t(x * 100)), double(int64_t(y * 100)), 1};
      else r = {0, 0, 0};
      break;
    case 10: case 11: case 13: case 22:
      r = {x, y, u == 2 ? 2 : u == 3 ? 3 : 1};
      break;
    default:
      r = {0, 0, 1};
      break;
  }
}

uint32_t CISImageEx::Write24Bit(img::Dest& dst, int32_t type) const {
  if (!HasImage() || m_nBits != 24) return kISEmpty;
  ISResolution r;
  GetOutputResolution(type, r);
  const img::Resolution res = ToLib(r);
  const uint8_t* px = GetPixels();
  const uint32_t w = m_nWidth, h = m_nHeight, rb = GetRowBytes();
  switch (type) {
    case 0: {
      // Clearing the markers and writing are one step for other threads.
      auto lock = img::LockSettings();
      img::ClearJPGOutputMarkers();
      img::ClearJPGOutputText();
      img::WriteJPG(dst, px, w, h, 24, rb, uint32_t(m_nJPGQuality), res, m_bProgressive ? 1 : 0);
      break;
    }
    case 2: img::WriteBMP(dst, px, w, h, 24, rb, 16777216, nullptr, res, 0); break;
    case 4: img::WritePCX(dst, px, w, h, 24, rb, nullptr, res, 0); break;
    case 6: {
      auto lock = img::LockSettings();
      img::ClearPNGOutputText();
      img::WritePNG(dst, px, w, h, rb, 8, 0, nullptr, 2, 0.345, res, 0);
      break;
    }
    case 10: img::WriteTIFF(dst, px, w, h, 24, rb, nullptr, uint32_t(m_nTIFFCompression), res, 0); break;
    case 14: img::WriteTGA(dst, px, w, h, 24, rb, nullptr, nullptr, 0); break;
    case 17: img::WriteRGBToMetafile(dst, px, w, h, rb, 0, 0); break;
    case 18: img::WriteRGBToMetafile(dst, px, w, h, rb, 1, 0); break;
    case 19: img::WritePSD(dst, px, w, h, 24, rb, nullptr, 0); break;
    default: return kISEmpty;
  }
  return Last();
}

uint32_t CISImageEx::Write32Bit(img::Dest& dst, int32_t type) const {
  if (!HasImage() || m_nBits != 32) return kISEmpty;
  ISResolution r;
  GetOutputResolution(type, r);
  const img::Resolution res = ToLib(r);
  const uint8_t* px = GetPixels();
  const uint32_t w = m_nWidth, h = m_nHeight, rb = GetRowBytes();
  switch (type) {
    case 7: {
      auto lock = img::LockSettings();
      img::ClearPNGOutputText();
      img::WritePNG(dst, px, w, h, rb, 8, 0, nullptr, 6, 0.345, res, 0);
      break;
    }
    case 13: img::WriteTIFF(dst, px, w, h, 32, rb, nullptr, uint32_t(m_nTIFFCompression), res, 0); break;
    case 16: img::WriteTGA(dst, px, w, h, 32, rb, nullptr, nullptr, 0); break;
    default: return kISEmpty;
  }
  return Last();
}

uint32_t CISImageEx::Write8Bit(img::Dest& dst, int32_t type) const {
  if (!HasImage() || m_nBits != 8) return kISEmpty;
  ISResolution r;
  GetOutputResolution(type, r);
  const img::Resolution res = ToLib(r);
  const img::Palette pal = GetPalette();
  const uint8_t* px = GetPixels();
  const uint32_t w = m_nWidth, h = m_nHeight, rb = GetRowBytes();
  switch (type) {
    case 1: {
      auto lock = img::LockSettings();
      img::ClearJPGOutputText();
      img::ClearJPGOutputMarkers();
      img::WriteJPG(dst, px, w, h, 8, rb, uint32_t(m_nJPGQuality), res, m_bProgressive ? 1 : 0);
      break;
    }
    case 3: img::WriteBMP(dst, px, w, h, 8, rb, m_nColors, &pal, res, m_b8BitBMPFlag); break;
    case 5: img::WritePCX(dst, px, w, h, 8, rb, &pal, res, 0); break;
    case 9: {
      auto lock = img::LockSettings();
      img::ClearPNGOutputText();
      img::WritePNG(dst, px, w, h, rb, 8, m_nColors, &pal, 3, 0.345, res, 0);
      break;
    }
    case 11: img::WriteTIFF(dst, px, w, h, 8, rb, &pal, uint32_t(m_nTIFFCompression), res, 0); break;
    case 15: img::WriteTGA(dst, px, w, h, 8, rb, &pal, &res, 0); break;
    case 20: img::WritePSD(dst, px, w, h, 8, rb, &pal, 0); break;
    case 21: img::WriteWBMP(dst, px, w, h, rb, 0); break;
    case 26: img::WriteGIF(dst, px, w, h, rb, 0, -1, 8, &pal, 0); break;
    default: return kISEmpty;
  }
  return Last();
}

uint32_t CISImageEx::Write1Bit(img::Dest& dst, int32_t type) const {
  if (!HasImage() || m_nBits != 1) return kISEmpty;
  ISResolution r;
  GetOutputResolution(type, r);
  const img::Resolution res = ToLib(r);
  const img::Palette pal = GetPalette();
  const uint8_t* px = GetPixels();
  const uint32_t w = m_nWidth, h = m_nHeight, rb = GetRowBytes();
  switch (type) {
    case 22: {
      const uint32_t first = uint32_t(m_Palette[0][2]) | (uint32_t(m_Palette[0][1]) << 8) | (uint32_t(m_Palette[0][0]) << 16);
      const uint32_t flags = img::ColorCompare(first, 0, 0) ? img::kTIFFZeroIsBlack : 0;
      img::WriteTIFF(dst, px, w, h, 1, rb, nullptr, uint32_t(m_nTIFFCompression), res, flags);
      break;
    }
    case 23: img::WritePNG(dst, px, w, h, rb, 1, 2, &pal, 3, 0.0, res, 0); break;
    case 24: img::WriteBMP(dst, px, w, h, 1, rb, 2, &pal, res, 0); break;
    default: return kISEmpty;
  }
  return Last();
}

uint32_t CISImageEx::WriteToDest(img::Dest& dst, int32_t type) const {
  if (!HasImage()) return kISEmpty;
  img::SetLastError(img::kErrNone);
  CISImageEx tmp;
  uint32_t s;
  switch (type) {
    case 0: case 2: case 4: case 6: case 10: case 14: case 17: case 18: case 19:
      if (m_nBits == 24) return Write24Bit(dst, type);
      s = ConvertToRGBInto(tmp);
      return s ? s : tmp.Write24Bit(dst, type);
    case 7: case 13: case 16:
      if (m_nBits == 32) return Write32Bit(dst, type);
      s = ConvertToRGBAInto(tmp);
      return s ? s : tmp.Write32Bit(dst, type);
    case 1:
      s = ConvertToGrey8Into(tmp);
      return s ? s : tmp.Write8Bit(dst, type);
    case 3: case 5: case 9: case 11: case 15: case 20: case 26:
      if (m_nBits == 8) return Write8Bit(dst, type);
      s = ConvertTo8BitInto(tmp, nullptr, 0);
      return s ? s : tmp.Write8Bit(dst, type);
    case 21:
      s = MakeWhiteMaskInto(tmp, uint32_t(m_nWBMPThreshold));
      return s ? s : tmp.Write8Bit(dst, type);
    case 22: case 23: case 24:
      if (m_nBits == 1) return Write1Bit(dst, type);
      s = ConvertTo1BitInto(tmp, 0, 8);
      return s ? s : tmp.Write1Bit(dst, type);
    default:
      return kISEmpty;
  }
}

uint32_t CISImageEx::SaveFile(const std::filesystem::path& name, int32_t type) const {
  if (!HasImage()) return kISEmpty;
  if (type == 27) type = GetFileTypeFromExtension(name);
  // Types that write nothing are refused before the destination is made, so
  // an existing file is never touched.
  if (!Writable(type)) return kISEmpty;
  auto dst = img::OpenFileDest(name);
  if (!dst) return img::GetLastError();
  uint32_t s = WriteToDest(*dst, type);
  if (s == kISOk && !dst->Commit()) s = img::GetLastError() ? img::GetLastError() : uint32_t(img::kErrFileWrite);
  return s;
}

bool CISImageEx::SaveRGBAPNG(const std::filesystem::path& name) const {
  if (!HasImage() || m_nBits != 32) return false;
  auto dst = img::OpenFileDest(name);
  if (!dst) return false;
  // The fixed 76 dots per inch, in the pixels per metre a PNG carries.
  const img::Resolution res{76.0 * 39.37, 76.0 * 39.37, 1};
  auto lock = img::LockSettings();
  img::ClearPNGOutputText();
  if (!img::WritePNG(*dst, GetPixels(), m_nWidth, m_nHeight, m_nWidth * 4, 8, 0, nullptr, 6, 0.0, res, 0)) return false;
  return dst->Commit();
}

bool CISImageEx::SaveRGBATIFF(const std::filesystem::path& name) const {
  if (!HasImage() || m_nBits != 32) return false;
  auto dst = img::OpenFileDest(name);
  if (!dst) return false;
  const img::Resolution res{76.0, 76.0, 2};
  if (!img::WriteTIFF(*dst, GetPixels(), m_nWidth, m_nHeight, 32, GetRowBytes(), nullptr, uint32_t(m_nTIFFCompression), res, 0))
    return false;
  return dst->Commit();
}

bool CISImageEx::SaveBGRAAsPNG(const std::filesystem::path& name, const uint8_t* pixels, int32_t w, int32_t h) {
  if (!pixels || w < 1 || h < 1) return false;
  CISImageEx tmp;
  if (tmp.CreateRGBAFromBGRA(pixels, w, h) != kISOk) return false;
  return tmp.SaveRGBAPNG(name);
}

uint32_t CISImageEx::SaveJPGToMemory(uint8_t* block, uint32_t size) const {
  if (!HasImage() || m_nBits != 24) return 0;
  auto dst = img::OpenMemoryDest(block, size);
  if (!dst) return 0;
  ISResolution r;
  GetOutputResolution(0, r);
  static const int kOnes[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  auto lock = img::LockSettings();
  img::ClearJPGOutputMarkers();
  img::ClearJPGOutputText();
  if (m_bFullChroma) img::SetJPGDownsampleFactors(kOnes, kOnes);
  else img::SetJPGDownsampleFactors(nullptr, nullptr);
  uint64_t n = img::WriteJPG(*dst, GetPixels(), m_nWidth, m_nHeight, 24, GetRowBytes(), uint32_t(m_nJPGQuality),
                             ToLib(r), m_bProgressive ? 1 : 0);
  // The sampling is the library's for every writer: put the default back, or
  // every later JPEG file of the process would carry full chroma too.
  img::SetJPGDownsampleFactors(nullptr, nullptr);
  return uint32_t(n);
}

// --- archive records ----------------------------------------------------------

namespace {
// Largest picture a record may claim; a larger one is a damaged record.
constexpr uint64_t kMaxRecordPixels = uint64_t(1) << 28;
}  // namespace

uint32_t CISImageEx::ReadRecordStream(Archive& ar, bool png) {
  const uint32_t w = ar.ReadUInt32(), h = ar.ReadUInt32(), b = ar.ReadUInt32();
  const int32_t n = ar.ReadInt32();
  if (w == 0 || h == 0 || uint64_t(w) * h > kMaxRecordPixels || (png ? (b != 3 && b != 4) : b != 3) || n < 0)
    throw ArchiveError("Bad image record");
  ar.RequireRemaining(uint64_t(n));
  // The stored size must be one that n bytes of JPEG or PNG can code: a
  // tiny record never makes the loader allocate a huge picture.
  if (!img::PlausibleForFile(uint64_t(w) * h * b, uint64_t(n), png ? 1100 : 1000))
    throw ArchiveError("Bad image record");
  uint32_t s = Create(w, h, 8 * b);
  if (s) throw std::bad_alloc();
  std::memset(GetPixels(), 0, size_t(GetBufferSize(w, h, 8 * b)));
  if (n > 0) {
    std::vector<uint8_t> bytes = ar.ReadBytes(size_t(n));
    auto src = img::OpenMemorySource(bytes.data(), bytes.size());
    uint32_t dw = 0, dh = 0;
    uint8_t* px = nullptr;
    if (src) {
      if (png) {
        px = img::ReadPNG(*src, dw, dh, 8 * b, nullptr);
      } else {
        auto lock = img::LockSettings();
        img::SetJPGDCTScaleFactors(1, 1);
        px = img::ReadJPG(*src, dw, dh, 24);
      }
    }
    // A stream that does not decode to the stored size leaves the cleared image.
    if (px && dw == w && dh == h) std::memcpy(GetPixels(), px, size_t(uint64_t(w) * h * b));
    img::FreeBlock(px);
  }
  return kISOk;
}

void CISImageEx::SerializeAsJPG(Archive& ar) {
  if (ar.IsStoring()) {
    const bool has = HasImage();
    ar.WriteInt32(has ? 1 : 0);
    if (has) {
      CISImageEx rgb;
      const CISImageEx* im = this;
      if (m_nBits != 24) {
        ConvertToRGBInto(rgb);
        im = &rgb;
      }
      ar.WriteUInt32(m_nWidth);
      ar.WriteUInt32(m_nHeight);
      ar.WriteUInt32(3);
      std::vector<uint8_t> out;
      uint64_t n = 0;
      if (im->HasImage()) {
        auto dst = img::OpenVectorDest(out);
        ISResolution r;
        GetOutputResolution(0, r);
        auto lock = img::LockSettings();
        img::ClearJPGOutputMarkers();
        img::ClearJPGOutputText();
        n = img::WriteJPG(*dst, im->GetPixels(), im->m_nWidth, im->m_nHeight, 24, im->GetRowBytes(), 95, ToLib(r),
                          m_bProgressive ? 1 : 0);
      }
      ar.WriteInt32(int32_t(n));
      if (n) ar.WriteBytes(out.data(), size_t(n));
    }
    ar.WriteInt32(-1);
    return;
  }
  Free();
  const int32_t flag = ar.ReadInt32();
  if (flag == 1) ReadRecordStream(ar, false);
  ar.ReadInt32();
}

void CISImageEx::SerializeAsPNG(Archive& ar) {
  if (ar.IsStoring()) {
    const bool has = HasImage();
    ar.WriteInt32(has ? 1 : 0);
    if (has) {
      CISImageEx conv;
      const CISImageEx* im = this;
      if (m_nBits != 24 && m_nBits != 32) {
        ConvertToRGBInto(conv);
        im = &conv;
      }
      const uint32_t b = im->m_nBits == 32 ? 4 : 3;
      ar.WriteUInt32(m_nWidth);
      ar.WriteUInt32(m_nHeight);
      ar.WriteUInt32(b);
      std::vector<uint8_t> out;
      uint64_t n = 0;
      if (im->HasImage()) {
        auto dst = img::OpenVectorDest(out);
        auto lock = img::LockSettings();
        img::ClearPNGOutputText();
        n = img::WritePNG(*dst, im->GetPixels(), im->m_nWidth, im->m_nHeight, im->m_nWidth * b, 8, 0, nullptr,
                          b == 4 ? 6 : 2, 0.0, img::Resolution{}, 0);
      }
      ar.WriteInt32(int32_t(n));
      if (n) ar.WriteBytes(out.data(), size_t(n));
    }
    ar.WriteInt32(-1);
    return;
  }
  const int32_t flag = ar.ReadInt32();
  if (flag == 1) ReadRecordStream(ar, true);
  else Free();
  ar.ReadInt32();
}

// --- JPEG metadata --------------------------------------------------------------

uint32_t CISImageEx::SetJPGOrientationTag(const std::filesystem::path& src_name, const std::filesystem::path& dst_name,
                                          uint32_t value) {
  auto src = img::OpenFileSource(src_name);
  if (!src) return img::GetLastError();
  std::vector<uint8_t> block = img::MakeExifWithOrientation(src_name, uint16_t(value & 0xFFFF));
  if (block.empty()) return img::GetLastError() ? img::GetLastError() : uint32_t(img::kErrMisc);
  auto lock = img::LockSettings();
  img::ClearJPGOutputMarkers();
  img::ClearJPGOutputText();
  src->Seek(0);
  if (!img::ReadJPGMarkers(*src)) return img::GetLastError();
  src->Seek(0);
  img::CopyJPGInputMetadataToOutputMetadata();
  img::ReplaceJPGOutputMarker(0xE1, block);
  auto dst = img::OpenFileDest(dst_name);
  if (!dst) return img::GetLastError();
  if (!img::CopyJPGWithNewMarkers(*src, *dst, 64)) return img::GetLastError();
  if (!dst->Commit()) return img::GetLastError();
  img::ClearJPGOutputMarkers();
  img::ClearJPGOutputText();
  return kISOk;
}

void CISImageEx::LoadJPGMarkers(const std::filesystem::path& name) {
  auto src = img::OpenFileSource(name);
  if (!src) return;
  auto lock = img::LockSettings();
  img::ReadJPGMarkers(*src);
  for (size_t i = 0, n = img::GetJPGInputTextCount(); i < n; ++i) img::GetJPGInputText(i);
}

}  // namespace wyl
