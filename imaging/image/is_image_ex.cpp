// CISImageEx: fields, buffer ownership, life cycle, depth conversions and the
// palette, grey and channel operations.
#include "imaging/is_image_ex.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "imglib/pixel_ops.h"

namespace wyl {

namespace {
constexpr uint32_t kWhite = 0xFFFFFF;
inline uint32_t EntryColor(const uint8_t* e) { return uint32_t(e[2]) | (uint32_t(e[1]) << 8) | (uint32_t(e[0]) << 16); }
inline uint32_t Last() { return img::GetLastError(); }
}  // namespace

CISImageEx::CISImageEx() = default;

CISImageEx::~CISImageEx() {
  CISImageEx::Free();
  if (!m_strSwapFile.empty()) {
    std::error_code ec;
    std::filesystem::remove(m_strSwapFile, ec);
  }
}

void CISImageEx::Free() {
  if (m_bLibBlock) img::FreeBlock(m_pLib);
  else delete[] m_pOwn;
  m_pLib = nullptr;
  m_pOwn = nullptr;
  m_nWidth = m_nHeight = m_nBits = m_nColors = 0;
}

uint64_t CISImageEx::GetBufferSize(uint32_t width, uint32_t height, uint32_t bits) {
  if (bits == 1) return uint64_t((width + 7) / 8) * height;
  return uint64_t(bits / 8) * width * height;
}

uint32_t CISImageEx::GetRowBytes() const {
  switch (m_nBits) {
    case 1: return (m_nWidth + 7) / 8;
    case 8: return m_nWidth;
    case 24: return 3 * m_nWidth;
    case 32: return 4 * m_nWidth;
    default: return 0;
  }
}

uint32_t CISImageEx::Create(uint32_t width, uint32_t height, uint32_t bits) {
  Free();
  const uint64_t size = GetBufferSize(width, height, bits);
  if (size == 0) return kISEmpty;
  // Rows are addressed with 32-bit strides: refuse what they cannot reach.
  if (size > (uint64_t(1) << 40) || uint64_t(width) * 4 > UINT32_MAX) return kISNoMemory;
  uint8_t* p = new (std::nothrow) uint8_t[size_t(size)];
  if (!p) return kISNoMemory;
  m_pOwn = p;
  m_bLibBlock = 0;
  m_nWidth = width;
  m_nHeight = height;
  m_nBits = bits;
  m_nColors = bits <= 8 ? (1u << bits) : 0;
  return kISOk;
}

void CISImageEx::CopyAttributes(const CISImageEx& src) {
  m_dFileResX = src.m_dFileResX;
  m_dFileResY = src.m_dFileResY;
  m_nFileResUnit = src.m_nFileResUnit;
  m_strFileName = src.m_strFileName;
  m_nPage = src.m_nPage;
  m_nType = src.m_nType;
}

void CISImageEx::CopyPaletteData(const CISImageEx& src) {
  m_nColors = src.m_nColors;
  std::memcpy(m_Palette, src.m_Palette, sizeof(uint8_t[4]) * std::min<uint32_t>(src.m_nColors, 256));
  m_nBits = src.m_nBits;
}

img::Palette CISImageEx::GetPalette() const {
  img::Palette p;
  p.count = std::min<uint32_t>(m_nColors, 256);
  std::memcpy(p.entry, m_Palette, sizeof(m_Palette));
  return p;
}

void CISImageEx::SetPalette(const img::Palette& pal) {
  m_nColors = std::min<uint32_t>(pal.count, 256);
  std::memcpy(m_Palette, pal.entry, sizeof(m_Palette));
}

uint32_t CISImageEx::CreateLike(const CISImageEx& other) {
  uint32_t s = Create(other.m_nWidth, other.m_nHeight, other.m_nBits);
  if (s) return s;
  CopyPaletteData(other);
  CopyAttributes(other);
  return kISOk;
}

uint32_t CISImageEx::Copy(const CISImageEx& src) {
  // Copying an image onto itself leaves it as it is.
  if (&src == this) return HasImage() ? kISOk : kISEmpty;
  Free();
  if (!src.HasImage()) return kISEmpty;
  uint32_t s = Create(src.m_nWidth, src.m_nHeight, src.m_nBits);
  if (s) return s;
  std::memcpy(GetPixels(), src.GetPixels(), size_t(GetBufferSize(m_nWidth, m_nHeight, m_nBits)));
  CopyPaletteData(src);
  CopyAttributes(src);
  return kISOk;
}

uint32_t CISImageEx::CopyOrBlank(const CISImageEx& src, uint32_t width, uint32_t height) {
  if (src.HasImage() || &src == this) return Copy(src);
  Create(width, height, 24);
  return kISEmpty;
}

uint32_t CISImageEx::TakeOver(CISImageEx& src) {
  if (&src == this) return HasImage() ? kISOk : kISEmpty;
  Free();
  if (!src.HasImage()) return kISEmpty;
  if (src.m_bLibBlock) {
    m_pLib = src.m_pLib;
    m_bLibBlock = 1;
    src.m_pLib = nullptr;
    src.m_bLibBlock = 0;
  } else {
    m_pOwn = src.m_pOwn;
    m_bLibBlock = 0;
    src.m_pOwn = nullptr;
  }
  m_nWidth = src.m_nWidth;
  m_nHeight = src.m_nHeight;
  m_nBits = src.m_nBits;
  m_nColors = src.m_nColors;
  std::memcpy(m_Palette, src.m_Palette, sizeof(uint8_t[4]) * std::min<uint32_t>(src.m_nColors, 256));
  m_nType = src.m_nType;
  m_dFileResX = src.m_dFileResX;
  m_dFileResY = src.m_dFileResY;
  m_nFileResUnit = src.m_nFileResUnit;
  src.Free();
  return kISOk;
}

uint32_t CISImageEx::AttachBuffer(uint8_t* block, uint32_t width, uint32_t height, uint32_t bits, uint32_t colors,
                                  const uint8_t (*palette)[4]) {
  Free();
  if (!block) return kISEmpty;
  m_nBits = bits;
  m_nColors = colors;
  m_pOwn = block;
  m_bLibBlock = 0;
  m_nWidth = width;
  m_nHeight = height;
  if (palette) std::memcpy(m_Palette, palette, sizeof(uint8_t[4]) * std::min<uint32_t>(colors, 256));
  return kISOk;
}

uint32_t CISImageEx::AttachLibraryBuffer(uint8_t* block, uint32_t width, uint32_t height, uint32_t bits,
                                         uint32_t colors, const uint8_t (*palette)[4]) {
  Free();
  if (!block) return kISEmpty;
  m_nBits = bits;
  m_nColors = colors;
  m_pLib = block;
  m_bLibBlock = 1;
  m_nWidth = width;
  m_nHeight = height;
  if (palette) std::memcpy(m_Palette, palette, sizeof(uint8_t[4]) * std::min<uint32_t>(colors, 256));
  return kISOk;
}

bool CISImageEx::SameFormat(const CISImageEx& o) const {
  return m_nWidth == o.m_nWidth && m_nHeight == o.m_nHeight && GetRowBytes() == o.GetRowBytes() && m_nBits == o.m_nBits;
}

void CISImageEx::GetFileDPI(int32_t& x, int32_t& y) const {
  if (m_nFileResUnit == 2) {
    x = int32_t(m_dFileResX);
    y = int32_t(m_dFileResY);
  } else if (m_nFileResUnit == 3) {
    x = int32_t(m_dFileResX * 2.54);
    y = int32_t(m_dFileResY * 2.54);
  } else {
    x = y = 0;
  }
}

int32_t CISImageEx::GetWriteTypeForDepth(int32_t t) const {
  const uint32_t b = m_nBits;
  auto pick = [&](int32_t b1, int32_t b8, int32_t b24, int32_t b32) {
    return b == 1 ? b1 : b == 8 ? b8 : b == 24 ? b24 : b == 32 ? b32 : t;
  };
  switch (t) {
    case 2: case 3: case 24: return pick(24, 3, t, t);
    case 4: case 5: return pick(5, 5, t, t);
    case 6: case 7: case 9: case 23: return pick(23, 9, t, 7);
    case 10: case 11: case 13: case 22: return pick(22, 11, t, 13);
    case 14: case 15: case 16: return pick(15, 15, t, 16);
    case 19: case 20: return pick(20, 20, t, t);
    case 17: case 18: case 21: case 26: return t;
    default: return 0;
  }
}

// --- depth conversions ---------------------------------------------------

namespace {
// Grey values of a palette, summed G, R, B in double precision as the
// conversions always have.
void PaletteGrey(const CISImageEx& im, uint8_t grey[256]) {
  std::memset(grey, 0, 256);
  for (uint32_t i = 0; i < std::min<uint32_t>(im.m_nColors, 256); ++i) {
    const uint8_t* e = im.m_Palette[i];
    grey[i] = uint8_t(double(e[1]) * 0.587 + double(e[2]) * 0.299 + double(e[0]) * 0.114);
  }
}

void NearWhiteMarks(const CISImageEx& im, uint32_t t, uint8_t marks[256]) {
  std::memset(marks, 0, 256);
  const uint32_t tol = t * t * 3;
  for (uint32_t i = 0; i < std::min<uint32_t>(im.m_nColors, 256); ++i)
    marks[i] = img::ColorCompare(EntryColor(im.m_Palette[i]), kWhite, tol) ? 1 : 0;
}

void SetBlackWhite(CISImageEx& im) {
  std::memset(im.m_Palette[0], 0, 4);
  std::memset(im.m_Palette[1], 255, 4);
  im.m_nColors = 2;
}

template <class F>
uint32_t InPlace(CISImageEx& self, F&& convert) {
  CISImageEx tmp;
  uint32_t s = convert(tmp);
  if (s == kISOk) s = self.TakeOver(tmp);
  return s;
}
}  // namespace

uint32_t CISImageEx::ConvertTo1BitInto(CISImageEx& dst, uint32_t t, uint32_t mode) const {
  if (!HasImage()) return kISEmpty;
  if (m_nBits == 1) return dst.Copy(*this);
  if (&dst == this) return InPlace(const_cast<CISImageEx&>(*this), [&](CISImageEx& d) { return ConvertTo1BitInto(d, t, mode); });
  uint32_t s = dst.Create(m_nWidth, m_nHeight, 1);
  if (s) return s;
  const uint32_t w = m_nWidth, h = m_nHeight;
  uint32_t status = kISOk;
  if (m_nBits == 8 && mode == 100) {
    uint8_t marks[256];
    NearWhiteMarks(*this, t, marks);
    std::vector<uint8_t> work(w);
    for (uint32_t y = 0; y < h && status == kISOk; ++y) {
      const uint8_t* src = GetPixels() + size_t(y) * w;
      for (uint32_t x = 0; x < w; ++x) work[x] = marks[src[x]];
      if (!img::Pack8BitBuffer(work.data(), w, 1, w, dst.GetPixels() + size_t(y) * dst.GetRowBytes(), dst.GetRowBytes()))
        status = Last();
    }
  } else if (m_nBits == 8) {
    CISImageEx grey;
    status = ConvertToGrey8Into(grey);
    if (status == kISOk &&
        !img::GrayscaleTo1Bit(grey.GetPixels(), w, h, grey.GetRowBytes(), dst.GetPixels(), dst.GetRowBytes(), mode, t))
      status = Last();
  } else if (m_nBits == 24 || m_nBits == 32) {
    CISImageEx grey;
    status = ConvertToGrey8Into(grey);
    if (status == kISOk) status = grey.ConvertTo1BitInto(dst, t, mode);
  } else {
    status = kISBadDepth;
  }
  if (status != kISOk) {
    dst.Free();
    return status;
  }
  SetBlackWhite(dst);
  dst.m_nBits = 1;
  dst.CopyAttributes(*this);
  return kISOk;
}

uint32_t CISImageEx::ConvertTo1Bit(uint32_t t, uint32_t mode) {
  if (!HasImage()) return kISEmpty;
  if (m_nBits == 1) return kISOk;
  return InPlace(*this, [&](CISImageEx& d) { return ConvertTo1BitInto(d, t, mode); });
}

uint32_t CISImageEx::ConvertTo8BitInto(CISImageEx& dst, const uint8_t (*p)[4], uint32_t n) const {
  if (!HasImage()) return kISEmpty;
  if (m_nBits == 8) return dst.Copy(*this);
  if (&dst == this) return InPlace(const_cast<CISImageEx&>(*this), [&](CISImageEx& d) { return ConvertTo8BitInto(d, p, n); });
  uint32_t s;
  if (m_nBits == 32) {
    CISImageEx rgb;
    s = ConvertToRGBInto(rgb);
    if (s == kISOk) s = rgb.ConvertTo8BitInto(dst, p, n);
    if (s != kISOk) dst.Free();
    else dst.CopyAttributes(*this);
    return s;
  }
  s = dst.Create(m_nWidth, m_nHeight, 8);
  if (s) return s;
  const uint32_t w = m_nWidth, h = m_nHeight;
  bool ok = true;
  if (m_nBits == 24 && p) {
    const uint32_t n2 = std::clamp<uint32_t>(n, 2, 256);
    // Only the given entries are read; a palette of one colour gets black as
    // its second.
    img::Palette pal;
    std::memcpy(pal.entry, p, sizeof(uint8_t[4]) * std::min<uint32_t>(n, n2));
    pal.count = n2;
    ok = img::RGBTo8BitDithered(GetPixels(), w, h, GetRowBytes(), dst.GetPixels(), dst.GetRowBytes(), n2, pal, 1);
    dst.m_nColors = n2;
    std::memcpy(dst.m_Palette, pal.entry, sizeof(uint8_t[4]) * n2);
  } else if (m_nBits == 24) {
    img::Palette pal;
    ok = img::QuantizeRGBTo8Bit(GetPixels(), w, h, GetRowBytes(), dst.GetPixels(), dst.GetRowBytes(), 256, pal, 1);
    std::memcpy(dst.m_Palette, pal.entry, sizeof(pal.entry));
    dst.m_nColors = 256;
  } else if (m_nBits == 1) {
    for (uint32_t y = 0; y < h && ok; ++y)
      ok = img::UnpackBufferTo8Bit(GetPixels() + size_t(y) * GetRowBytes(), w, dst.GetPixels() + size_t(y) * w);
    dst.m_nColors = 256;
    std::memset(dst.m_Palette, 0, sizeof(dst.m_Palette));
    std::memcpy(dst.m_Palette, m_Palette, sizeof(uint8_t[4]) * std::min<uint32_t>(m_nColors, 2));
  } else {
    dst.Free();
    return kISBadDepth;
  }
  if (!ok) {
    s = Last();
    dst.Free();
    return s ? s : kISEmpty;
  }
  dst.CopyAttributes(*this);
  return kISOk;
}

uint32_t CISImageEx::ConvertTo8Bit(const uint8_t (*p)[4], uint32_t n) {
  if (!HasImage()) return kISEmpty;
  if (m_nBits == 8) return kISOk;
  return InPlace(*this, [&](CISImageEx& d) { return ConvertTo8BitInto(d, p, n); });
}

uint32_t CISImageEx::ConvertToGrey8Into(CISImageEx& dst) const {
  if (!HasImage()) return kISEmpty;
  if (&dst == this) return InPlace(const_cast<CISImageEx&>(*this), [&](CISImageEx& d) { return ConvertToGrey8Into(d); });
  uint32_t s = dst.Create(m_nWidth, m_nHeight, 8);
  if (s) return s;
  const uint32_t w = m_nWidth, h = m_nHeight;
  uint8_t grey[256];
  if (m_nBits < 24) PaletteGrey(*this, grey);
  bool ok = true;
  if (m_nBits == 1) {
    for (uint32_t y = 0; y < h; ++y) {
      uint8_t* o = dst.GetPixels() + size_t(y) * w;
      img::UnpackBufferTo8Bit(GetPixels() + size_t(y) * GetRowBytes(), w, o);
      for (uint32_t x = 0; x < w; ++x) o[x] = grey[o[x]];
    }
  } else if (m_nBits == 8) {
    const uint8_t* p = GetPixels();
    uint8_t* o = dst.GetPixels();
    for (uint64_t i = 0, n = uint64_t(w) * h; i < n; ++i) o[i] = grey[p[i]];
  } else if (m_nBits == 24 || m_nBits == 32) {
    ok = img::ImageToGrayScaleSingle(GetPixels(), w, h, m_nBits / 8, GetRowBytes(), dst.GetPixels(), w);
  } else {
    dst.Free();
    return kISBadDepth;
  }
  if (!ok) {
    dst.Free();
    return Last();
  }
  dst.SetGreyPalette();
  dst.CopyAttributes(*this);
  return kISOk;
}

uint32_t CISImageEx::ConvertToGrey8() {
  if (!HasImage()) return kISEmpty;
  if (m_nBits == 1) return kISOk;
  return InPlace(*this, [&](CISImageEx& d) { return ConvertToGrey8Into(d); });
}

uint32_t CISImageEx::ConvertToRGBInto(CISImageEx& dst) const {
  if (!HasImage()) return kISEmpty;
  if (m_nBits == 24) return dst.Copy(*this);
  if (&dst == this) return InPlace(const_cast<CISImageEx&>(*this), [&](CISImageEx& d) { return ConvertToRGBInto(d); });
  uint32_t s;
  if (m_nBits == 1) {
    CISImageEx tmp;
    s = ConvertTo8BitInto(tmp, nullptr, 0);
    if (s == kISOk) s = tmp.ConvertToRGBInto(dst);
    if (s == kISOk) dst.CopyAttributes(*this);
    return s;
  }
  if (m_nBits == 32) {
    CISImageEx alpha;
    s = SplitAlpha(dst, alpha);
    if (s == kISOk) dst.CopyAttributes(*this);
    return s;
  }
  if (m_nBits != 8) return kISBadDepth;
  s = dst.Create(m_nWidth, m_nHeight, 24);
  if (s) return s;
  if (!img::EightBitToRGB(GetPixels(), m_nWidth, m_nHeight, GetRowBytes(), dst.GetPixels(), dst.GetRowBytes(),
                          m_nColors, GetPalette())) {
    dst.Free();
    return Last();
  }
  dst.CopyAttributes(*this);
  return kISOk;
}

uint32_t CISImageEx::ConvertToRGB() {
  if (!HasImage()) return kISEmpty;
  if (m_nBits == 24) return kISOk;
  return InPlace(*this, [&](CISImageEx& d) { return ConvertToRGBInto(d); });
}

uint32_t CISImageEx::ConvertToRGBAInto(CISImageEx& dst) const {
  if (!HasImage()) return kISEmpty;
  if (m_nBits == 32) return dst.Copy(*this);
  if (&dst == this) return InPlace(const_cast<CISImageEx&>(*this), [&](CISImageEx& d) { return ConvertToRGBAInto(d); });
  uint32_t s;
  if (m_nBits == 1) {
    CISImageEx tmp;
    s = ConvertTo8BitInto(tmp, nullptr, 0);
    if (s == kISOk) s = tmp.ConvertToRGBAInto(dst);
    if (s == kISOk) dst.CopyAttributes(*this);
    return s;
  }
  if (m_nBits != 8 && m_nBits != 24) return kISBadDepth;
  s = dst.Create(m_nWidth, m_nHeight, 32);
  if (s) return s;
  bool ok = m_nBits == 8 ? img::EightBitToRGBA(GetPixels(), m_nWidth, m_nHeight, GetRowBytes(), dst.GetPixels(),
                                               dst.GetRowBytes(), m_nColors, GetPalette(), 2)
                         : img::RGBToRGBA(GetPixels(), m_nWidth, m_nHeight, GetRowBytes(), dst.GetPixels(),
                                          dst.GetRowBytes(), 255);
  if (!ok) {
    dst.Free();
    return Last();
  }
  dst.CopyAttributes(*this);
  return kISOk;
}

uint32_t CISImageEx::ConvertToRGBA() {
  if (!HasImage()) return kISEmpty;
  if (m_nBits == 32) return kISOk;
  return InPlace(*this, [&](CISImageEx& d) { return ConvertToRGBAInto(d); });
}

uint32_t CISImageEx::ExpandRGBToRGBAInto(CISImageEx& dst) const {
  if (!HasImage()) return kISEmpty;
  if (m_nBits == 32) return dst.Copy(*this);
  if (m_nBits != 24) return kISEmpty;
  if (&dst == this) return InPlace(const_cast<CISImageEx&>(*this), [&](CISImageEx& d) { return ExpandRGBToRGBAInto(d); });
  uint32_t s = dst.Create(m_nWidth, m_nHeight, 32);
  if (s) return s;
  const uint8_t* p = GetPixels();
  uint8_t* o = dst.GetPixels();
  for (uint64_t i = 0, n = uint64_t(m_nWidth) * m_nHeight; i < n; ++i) {
    o[i * 4] = p[i * 3];
    o[i * 4 + 1] = p[i * 3 + 1];
    o[i * 4 + 2] = p[i * 3 + 2];
    o[i * 4 + 3] = 255;
  }
  dst.CopyAttributes(*this);
  return kISOk;
}

uint32_t CISImageEx::MakeWhiteMaskInto(CISImageEx& dst, uint32_t t) const {
  if (!HasImage()) return kISEmpty;
  if (&dst == this) return InPlace(const_cast<CISImageEx&>(*this), [&](CISImageEx& d) { return MakeWhiteMaskInto(d, t); });
  uint8_t marks[256];
  NearWhiteMarks(*this, t, marks);
  uint32_t s = dst.Create(m_nWidth, m_nHeight, 8);
  if (s) return s;
  const uint32_t w = m_nWidth, h = m_nHeight, rb = GetRowBytes();
  const uint32_t tol = t * t * 3;
  for (uint32_t y = 0; y < h; ++y) {
    const uint8_t* src = GetPixels() + size_t(y) * rb;
    uint8_t* o = dst.GetPixels() + size_t(y) * w;
    if (m_nBits == 1) {
      img::UnpackBufferTo8Bit(src, w, o);
      for (uint32_t x = 0; x < w; ++x) o[x] = marks[o[x]];
    } else if (m_nBits == 8) {
      for (uint32_t x = 0; x < w; ++x) o[x] = marks[src[x]];
    } else {
      // Direct colours are compared with white, as palette entries are.
      const uint32_t bpp = m_nBits / 8;
      for (uint32_t x = 0; x < w; ++x) {
        const uint8_t* q = src + size_t(x) * bpp;
        uint32_t c = uint32_t(q[0]) | (uint32_t(q[1]) << 8) | (uint32_t(q[2]) << 16);
        o[x] = img::ColorCompare(c, kWhite, tol) ? 1 : 0;
      }
    }
  }
  dst.CopyAttributes(*this);
  SetBlackWhite(dst);
  dst.m_nBits = 8;
  return kISOk;
}

uint32_t CISImageEx::ConvertToWhiteMask(uint32_t t) {
  if (!HasImage()) return kISEmpty;
  if (m_nBits == 1) return kISOk;
  return InPlace(*this, [&](CISImageEx& d) { return MakeWhiteMaskInto(d, t); });
}

uint32_t CISImageEx::ConvertToDepthInto(CISImageEx& dst, uint32_t bits) const {
  if (!HasImage()) return kISEmpty;
  switch (bits) {
    case 1: return ConvertTo1BitInto(dst, 128, 0);
    case 8: return IsGreyRamp() ? ConvertToGrey8Into(dst) : ConvertTo8BitInto(dst, nullptr, 0);
    case 24: return ConvertToRGBInto(dst);
    case 32: return ConvertToRGBAInto(dst);
    default: return kISEmpty;
  }
}

// --- tone, channels, palette ---------------------------------------------

void CISImageEx::ConvertToGray(double wr, double wg, double wb) {
  if (!HasImage() || m_nBits != 24) return;
  uint8_t* p = GetPixels();
  for (uint64_t i = 0, n = uint64_t(m_nWidth) * m_nHeight; i < n; ++i, p += 3) {
    double v = p[0] * wr + p[1] * wg + p[2] * wb;
    v = std::min(255.0, v);
    if (v < 0) v = 0;
    p[0] = p[1] = p[2] = uint8_t(v);
  }
}

bool CISImageEx::IsGreyRamp() const {
  if (!HasImage() || m_nBits != 8 || m_nColors != 256) return false;
  for (int i = 0; i < 256; ++i)
    if (m_Palette[i][2] != i || m_Palette[i][1] != i) return false;
  return true;
}

uint32_t CISImageEx::SwapRedBlue() {
  if (!HasImage()) return kISEmpty;
  if (m_nBits != 24 && m_nBits != 32) return kISBadDepth;
  img::SwapRedBlue(GetPixels(), m_nWidth, m_nHeight, m_nBits / 8, GetRowBytes());
  return Last();
}

uint32_t CISImageEx::Invert() {
  if (!HasImage()) return kISEmpty;
  img::InvertBuffer(GetPixels(), uint64_t(GetRowBytes()) * m_nHeight);
  return Last();
}

void CISImageEx::InvertGray() {
  if (!HasImage() || m_nBits < 8) return;
  uint8_t* p = GetPixels();
  for (uint64_t i = 0, n = uint64_t(m_nWidth) * m_nHeight; i < n; ++i) p[i] = uint8_t(~p[i]);
}

void CISImageEx::InvertRGB() {
  if (!HasImage() || m_nBits < 24) return;
  uint8_t* p = GetPixels();
  for (uint64_t i = 0, n = uint64_t(m_nWidth) * m_nHeight * 3; i < n; ++i) p[i] = uint8_t(~p[i]);
}

uint32_t CISImageEx::InvertColors(uint8_t flag) {
  if (!HasImage()) return kISEmpty;
  if (m_nBits != 24 && m_nBits != 32) return kISEmpty;
  img::InvertImage(GetPixels(), m_nWidth, m_nHeight, m_nBits / 8, GetRowBytes(), flag != 0);
  return Last();
}

uint32_t CISImageEx::SplitAlpha(CISImageEx& rgb, CISImageEx& alpha) const {
  if (!HasImage()) return kISEmpty;
  if (m_nBits != 32) return kISBadDepth;
  uint32_t s = rgb.Create(m_nWidth, m_nHeight, 24);
  if (s) return s;
  s = alpha.Create(m_nWidth, m_nHeight, 8);
  if (s) {
    rgb.Free();
    return s;
  }
  if (!img::SplitRGBAToRGBPlusA(GetPixels(), m_nWidth, m_nHeight, GetRowBytes(), rgb.GetPixels(), rgb.GetRowBytes(),
                                alpha.GetPixels(), alpha.GetRowBytes()))
    return Last();
  return Last();
}

uint32_t CISImageEx::SplitChannels(CISImageEx& r, CISImageEx& g, CISImageEx& b, CISImageEx& a) const {
  if (!HasImage()) return kISEmpty;
  if (m_nBits != 24 && m_nBits != 32) return kISBadDepth;
  CISImageEx* d[4] = {&r, &g, &b, &a};
  const uint32_t n = m_nBits / 8;
  uint8_t* planes[4] = {nullptr, nullptr, nullptr, nullptr};
  for (uint32_t c = 0; c < n; ++c) {
    uint32_t s = d[c]->Create(m_nWidth, m_nHeight, 8);
    if (s) return s;
    planes[c] = d[c]->GetPixels();
  }
  img::SplitImage(GetPixels(), m_nWidth, m_nHeight, n, GetRowBytes(), planes, m_nWidth);
  return Last();
}

uint32_t CISImageEx::SetChannelFrom(const CISImageEx& plane, uint32_t channel) {
  if (!HasImage() || !plane.HasImage()) return kISEmpty;
  if (m_nBits != 24 && m_nBits != 32) return kISBadDepth;
  if (plane.m_nWidth != m_nWidth || plane.m_nHeight != m_nHeight || plane.m_nBits != 8) return kISEmpty;
  img::SetImageChannel(plane.GetPixels(), m_nWidth, m_nHeight, plane.GetRowBytes(), GetPixels(), m_nBits / 8,
                       GetRowBytes(), channel);
  return Last();
}

void CISImageEx::SetGreyPalette() {
  m_nColors = 256;
  for (int i = 0; i < 256; ++i) {
    m_Palette[i][0] = m_Palette[i][1] = m_Palette[i][2] = uint8_t(i);
    m_Palette[i][3] = 0;
  }
}

uint32_t CISImageEx::SetPaletteColor(uint32_t index, uint32_t c) {
  if (index >= m_nColors || index > 255) return kISEmpty;
  m_Palette[index][0] = uint8_t(c >> 16);
  m_Palette[index][1] = uint8_t(c >> 8);
  m_Palette[index][2] = uint8_t(c);
  m_Palette[index][3] = 0;
  return kISOk;
}

}  // namespace wyl
