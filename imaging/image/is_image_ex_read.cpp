// CISImageEx reading: type codes from extensions and content, per-type
// reading with depth and palette, resolution, the TIFF pixel-aspect fix, the
// final RGB or RGBA depth, memory loads, reduced JPEG decodes and camera raw
// previews.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <mutex>

#include "imaging/is_image_ex.h"
#include "imaging/jpeg_orientation.h"
#include "imglib/raw.h"
#include "imglib/settings.h"
#include "platform/core/temp_folder.h"

namespace wyl {

namespace {

std::string LowerExtension(const std::filesystem::path& name, bool with_dot) {
  const std::string s = name.filename().string();
  const size_t dot = s.rfind('.');
  if (dot == std::string::npos) return {};
  std::string e = s.substr(with_dot ? dot : dot + 1);
  for (auto& c : e) c = char(std::tolower(static_cast<unsigned char>(c)));
  return e;
}

constexpr std::array<const char*, 37> kRawExtensions = {
    "x3f", "ari", "arw", "bay", "cr2", "crw", "cap", "dcr", "dcs", "dng", "drf", "eip", "erf",
    "fff", "iiq", "k25", "kdc", "mdc", "mef", "mos", "mrw", "nef", "nrw", "obm", "orf", "pef",
    "ptx", "pxn", "r3d", "raf", "raw", "rwl", "rw2", "rwz", "sr2", "srf", "srw"};

// Depth refinement of a format's colour code by its dimension query.
int32_t Refine(img::Source& src, int32_t base, bool rgb_forced) {
  img::Dims d;
  src.Seek(0);
  int32_t out = base;
  switch (base) {
    case 2:
      if (img::GetBMPDims(src, d)) out = d.bits == 1 ? 24 : (d.bits >= 2 && d.bits <= 8) ? 3 : 2;
      break;
    case 26:
      img::GetGIFDims(src, d);
      break;
    case 0:
      if (img::GetJPGDims(src, d) && d.bits <= 8) out = 1;
      break;
    case 6:
      if (img::GetPNGDims(src, d)) {
        if (d.bits == 8 && d.color_type == 6) out = rgb_forced ? 6 : 7;
        else if (d.bits == 1) out = 23;
        else if (d.bits > 8) out = 6;
        else out = (d.color_type == 0 || d.color_type == 3) ? 9 : 6;
      }
      break;
    case 4:
      if (img::GetPCXDims(src, d) && d.bits <= 8) out = 5;
      break;
    case 10:
      if (img::GetTIFFDims(src, d)) out = d.bits == 32 ? 13 : d.bits == 1 ? 22 : (d.bits >= 2 && d.bits <= 8) ? 11 : 10;
      break;
    case 19:
      if (img::GetPSDDims(src, d) && d.bits <= 2) out = 20;
      break;
    case 21:
      img::GetWBMPDims(src, d);
      break;
    case 14:
      if (img::GetTGADims(src, d)) out = d.bits == 32 ? 16 : d.bits <= 8 ? 15 : 14;
      break;
    default:
      break;
  }
  src.Seek(0);
  return out;
}

// One extraction into "thumbnail.tmp" at a time.
std::mutex& ThumbnailMutex() {
  static std::mutex m;
  return m;
}

}  // namespace

int32_t CISImageEx::GetFileTypeFromExtension(const std::filesystem::path& name) {
  const std::string e = LowerExtension(name, true);
  if (e == ".bmp") return 2;
  if (e == ".wbmp" || e == ".wbm") return 21;
  if (e == ".tga") return 14;
  if (e == ".jpeg" || e == ".jpg") return 0;
  if (e == ".tif" || e == ".tiff") return 10;
  if (e == ".pcx") return 4;
  if (e == ".gif") return 26;
  if (e == ".png") return 6;
  if (e == ".wmf") return 17;
  if (e == ".emf") return 18;
  if (e == ".psd") return 19;
  return 27;
}

bool CISImageEx::IsCameraRawFile(const std::filesystem::path& name) {
  const std::string e = LowerExtension(name, false);
  return std::any_of(kRawExtensions.begin(), kRawExtensions.end(), [&](const char* r) { return e == r; });
}

int32_t CISImageEx::DetectFileTypeFromSource(img::Source& src, const std::filesystem::path* name) const {
  src.Seek(0);
  const int32_t guess = img::GuessFileType(src);
  src.Seek(0);
  int32_t base;
  switch (guess) {
    case img::kGuessBMP: base = 2; break;
    case img::kGuessGIF: base = 26; break;
    case img::kGuessJPG: base = 0; break;
    case img::kGuessPNG: base = 6; break;
    case img::kGuessPCX: base = 4; break;
    case img::kGuessTIFF: base = 10; break;
    case img::kGuessWMF: return 17;
    case img::kGuessEMF: return 18;
    case img::kGuessPSD: base = 19; break;
    case img::kGuessWBMP: base = 21; break;
    case img::kGuessTGA: base = 14; break;
    case img::kGuessPCD: return 25;
    default:
      if (!name || name->empty()) return 27;
      base = GetFileTypeFromExtension(*name);
      if (base == 17 || base == 18 || base == 27) return base;
      break;
  }
  return Refine(src, base, m_bForceRGB != 0);
}

int32_t CISImageEx::DetectFileType(const std::filesystem::path& name) const {
  auto src = img::OpenFileSource(name);
  if (!src) return 27;
  return DetectFileTypeFromSource(*src, &name);
}

int CISImageEx::JPGScaleDenominatorForHint(int32_t w, int32_t h, int32_t W, int32_t H) {
  if (w < 1 || h < 1) return 1;
  if (w < W / 8 && h < H / 8) return 8;
  if (w < W / 4 && h < H / 4) return 4;
  if (w < W / 2 && h < H / 2) return 2;
  return 1;
}

void CISImageEx::ReadResolution(img::Source& src, int32_t type) {
  src.Seek(0);
  img::Dims d;
  bool ok = false;
  switch (type) {
    case 0: case 1: ok = img::GetJPGDims(src, d); break;
    case 2: case 3: case 24: ok = img::GetBMPDims(src, d); break;
    case 6: case 7: case 9: case 23: ok = img::GetPNGDims(src, d); break;
    case 10: case 11: case 13: case 22: ok = img::GetTIFFDims(src, d, uint32_t(std::max(0, m_nPage))); break;
    default: break;
  }
  src.Seek(0);
  if (!ok) {
    const bool known = type <= 3 || type == 6 || type == 7 || type == 9 || type == 10 || type == 11 || type == 13 ||
                       (type >= 22 && type <= 24);
    if (!known) {
      m_dFileResX = m_dFileResY = 300;
      m_nFileResUnit = 1;
    } else {
      m_dFileResX = m_dFileResY = 0;
      m_nFileResUnit = 1;
    }
    return;
  }
  switch (type) {
    case 0: case 1:
      m_dFileResX = d.res.x;
      m_dFileResY = d.res.y;
      m_nFileResUnit = d.res.unit == 1 ? 2 : d.res.unit == 2 ? 3 : 1;
      break;
    case 2: case 3: case 24:
      if (d.res.unit == 2) {
        m_dFileResX = d.res.x / 100;
        m_dFileResY = d.res.y / 100;
        m_nFileResUnit = 3;
      } else {
        m_dFileResX = d.res.x;
        m_dFileResY = d.res.y;
        m_nFileResUnit = 1;
      }
      break;
    case 6: case 7: case 9: case 23:
      if (d.res.unit == 1) {
        m_dFileResX = d.res.x / 100;
        m_dFileResY = d.res.y / 100;
        m_nFileResUnit = 3;
      } else {
        m_dFileResX = d.res.x;
        m_dFileResY = d.res.y;
        m_nFileResUnit = 1;
      }
      break;
    default:
      m_dFileResX = d.res.x;
      m_dFileResY = d.res.y;
      m_nFileResUnit = (d.res.unit >= 1 && d.res.unit <= 3) ? d.res.unit : 1;
      break;
  }
}

uint32_t CISImageEx::ReadFromSource(img::Source& src, int32_t type, int32_t page) {
  Free();
  m_bDamaged = 0;
  img::SetLastReadDamaged(false);
  src.Seek(0);
  uint32_t w = 0, h = 0;
  uint8_t* px = nullptr;
  img::Palette pal;
  uint32_t bits = 0;
  bool fixed_depth = true;
  const uint32_t pg = uint32_t(std::max(0, page));
  switch (type) {
    case 0: {
      img::Dims d;
      if (img::GetJPGDims(src, d)) {
        m_nSrcW = int32_t(d.width);
        m_nSrcH = int32_t(d.height);
      }
      src.Seek(0);
      // The decode scale goes with this decode alone, so that photos decode
      // on several threads at once.
      px = img::ReadJPGScaled(src, w, h, 24, 1, JPGScaleDenominatorForHint(m_nHintW, m_nHintH, m_nSrcW, m_nSrcH));
      bits = 24;
      break;
    }
    case 1: {
      // A greyscale JPEG is always read at full size.
      px = img::ReadJPGScaled(src, w, h, 8, 1, 1);
      bits = 8;
      if (px) pal.SetGreyRamp(256);
      break;
    }
    case 2: px = img::ReadBMP(src, w, h, 24, nullptr); bits = 24; break;
    case 3: px = img::ReadBMP(src, w, h, 8, &pal); bits = 8; fixed_depth = false; break;
    case 24: px = img::ReadBMP(src, w, h, 1, &pal); bits = 1; fixed_depth = false; break;
    case 4: px = img::ReadPCX(src, w, h, 24, nullptr); bits = 24; break;
    case 5: px = img::ReadPCX(src, w, h, 8, &pal); bits = 8; fixed_depth = false; break;
    case 6:
      bits = m_bWantRGBA ? 32 : 24;
      px = img::ReadPNG(src, w, h, bits, nullptr);
      break;
    case 7: px = img::ReadPNG(src, w, h, 32, nullptr); bits = 32; break;
    case 9: px = img::ReadPNG(src, w, h, 8, &pal); bits = 8; fixed_depth = false; break;
    case 23: px = img::ReadPNG(src, w, h, 1, &pal); bits = 1; fixed_depth = false; break;
    case 10: px = img::ReadTIFF(src, w, h, 24, pg, nullptr); bits = 24; break;
    case 11:
      px = img::ReadTIFF(src, w, h, 8, pg, &pal);
      bits = 8;
      pal.count = 256;
      break;
    case 13: px = img::ReadTIFF(src, w, h, 32, pg, nullptr); bits = 32; break;
    case 22:
      px = img::ReadTIFF(src, w, h, 1, pg, &pal);
      bits = 1;
      pal = img::Palette{};
      pal.Set(0, 255, 255, 255);
      pal.count = 2;
      break;
    case 14: px = img::ReadTGA(src, w, h, 24, nullptr); bits = 24; break;
    case 15: px = img::ReadTGA(src, w, h, 8, &pal); bits = 8; fixed_depth = false; break;
    case 16: px = img::ReadTGA(src, w, h, 32, nullptr); bits = 32; break;
    case 19: px = img::ReadPSD(src, w, h, 24, nullptr); bits = 24; break;
    case 20: px = img::ReadPSD(src, w, h, 8, &pal); bits = 8; fixed_depth = false; break;
    case 21:
      px = img::ReadWBMP(src, w, h, &pal);
      bits = 8;
      pal.count = 2;
      break;
    case 25: px = img::ReadPCD(src, w, h, 3); bits = 24; break;
    case 26: {
      px = img::ReadGIF(src, w, h, &pal);
      bits = 8;
      fixed_depth = false;
      if (px) {
        src.Seek(0);
        img::Dims d;
        uint32_t b = img::GetGIFDims(src, d) ? d.bits : 8;
        pal.count = 1u << std::clamp<uint32_t>(b, 1, 8);
        img::SetLastError(img::kErrNone);
      }
      break;
    }
    default:
      // Codes that name no readable format read nothing.
      return kISEmpty;
  }
  const uint32_t status = px ? img::kErrNone : img::GetLastError();
  const uint8_t damaged = px && img::LastReadDamaged() ? 1 : 0;
  if (fixed_depth || px) m_nBits = bits;
  if (!px) {
    m_nBits = 0;
    return status ? status : kISEmpty;
  }
  if (bits <= 8) SetPalette(pal);
  else m_nColors = 0;
  m_nPage = page;
  ReadResolution(src, type);
  m_dOutResX = double(int64_t(m_dFileResX));
  m_dOutResY = double(int64_t(m_dFileResY));
  m_nOutResUnit = m_nFileResUnit;
  m_pLib = px;
  m_bLibBlock = 1;
  m_pOwn = nullptr;
  m_nWidth = w;
  m_nHeight = h;
  m_nBits = bits;
  m_nType = type;
  if (type == 10 || type == 11) {
    const double X = m_dFileResX, Y = m_dFileResY;
    if (X != Y && X != 0) {
      const double r = Y / X;
      if (r != 0 && std::abs(1 - r) > 0.25) {
        // A stretch to a size the readers would refuse is not made.
        const double nh = double(m_nHeight) / r;
        if (nh >= 1 && img::SizeAcceptable(m_nWidth, uint64_t(nh))) {
          CISImageEx tmp;
          if (tmp.ResizeFrom(*this, int32_t(m_nWidth), int32_t(nh), 0, false, false) == kISOk) {
            tmp.m_nType = m_nType;
            TakeOver(tmp);
          }
        }
      }
    }
  }
  if (m_bWantRGBA) {
    if (m_nBits != 32) ConvertToRGBA();
  } else if (m_nBits != 24 && m_bForceRGB) {
    ConvertToRGB();
  }
  m_bDamaged = damaged;
  return status;
}

uint32_t CISImageEx::LoadFile(const std::filesystem::path& name, int32_t type, int32_t page) {
  Free();
  m_bDamaged = 0;
  if (name.empty()) return kISBadSize;
  if (type == 27) {
    type = DetectFileType(name);
    if (type == 27) return kISEmpty;
  }
  if (type == 17 || type == 18) {
    uint32_t w = 0, h = 0;
    uint8_t* px = img::ReadMetafile(name, w, h, 100, 100, 0, 0);
    if (!px) return img::GetLastError();
    AttachLibraryBuffer(px, w, h, 24, 0, nullptr);
    m_nType = type;
    m_strFileName = name;
    m_nPage = 0;
    if (m_bWantRGBA) ConvertToRGBA();
    return img::GetLastError();
  }
  auto src = img::OpenFileSource(name);
  if (!src) return img::GetLastError();
  const uint32_t status = ReadFromSource(*src, type, page);
  m_strFileName = name;
  src.reset();
  if (m_bAutoOrient && type == 0 && HasImage()) {
    CJpegOrientation o;
    switch (o.ReadOrientation(name)) {
      case 3: Rotate(180); break;
      case 6: Rotate(90); break;
      case 8: Rotate(270); break;
      default: break;
    }
  }
  return status;
}

uint32_t CISImageEx::LoadFromMemory(const void* bytes, size_t count, int32_t type, int32_t page) {
  Free();
  m_bDamaged = 0;
  auto src = img::OpenMemorySource(bytes, count);
  if (!src) return img::GetLastError();
  if (type == 27) {
    type = DetectFileTypeFromSource(*src, nullptr);
    if (type == 27) return kISEmpty;
  }
  src->Seek(0);
  const uint32_t status = ReadFromSource(*src, type, page);
  m_strFileName = "memory";
  return status;
}

uint32_t CISImageEx::LoadJPGFromMemory(const void* bytes, size_t count) {
  Free();
  m_bDamaged = 0;
  auto src = img::OpenMemorySource(bytes, count);
  if (!src) return img::GetLastError();
  return ReadFromSource(*src, 0, 0);
}

uint32_t CISImageEx::LoadPNG16(const std::filesystem::path& name) {
  Free();
  auto src = img::OpenFileSource(name);
  if (!src) return img::GetLastError();
  img::Dims d;
  if (!img::GetPNGDims(*src, d) || d.bits != 16) return kISEmpty;
  src->Seek(0);
  uint32_t w = 0, h = 0;
  uint8_t* px = img::ReadPNG(*src, w, h, 48, nullptr);
  const uint32_t status = img::GetLastError();
  if (px) {
    m_pLib = px;
    m_bLibBlock = 1;
    m_nWidth = w;
    m_nHeight = h;
    m_nBits = 48;
    m_nColors = 0;
  }
  return status;
}

uint32_t CISImageEx::LoadCameraRawThumbnail(const std::filesystem::path& name) {
  if (!IsCameraRawFile(name)) return kISNoRawPreview;
  const std::filesystem::path folder = wyl::GetTempFolder();
  if (folder.empty()) return kISNoRawPreview;
  const std::filesystem::path preview = folder / "thumbnail.tmp";
  std::lock_guard<std::mutex> lock(ThumbnailMutex());
  const int kind = img::ExtractRawPreview(name, preview);
  if (kind != 1 && kind != 2) return kISNoRawPreview;
  return LoadFile(preview, kind == 1 ? 0 : 10, 0) == kISOk ? kISOk : kISNoRawPreview;
}

uint32_t CISImageEx::GetTIFFPageCount(const std::filesystem::path& name) {
  CISImageEx probe;
  const int32_t t = probe.DetectFileType(name);
  if (t != 10 && t != 11 && t != 13 && t != 22) return 0;
  auto src = img::OpenFileSource(name);
  if (!src) return 0;
  return img::GetTIFFPageCount(*src);
}

}  // namespace wyl
