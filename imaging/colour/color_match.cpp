// Colour matching to a reference: cumulative tables, the greedy monotone
// lookup tables, the brightness-keeping mode, colour-match files and the
// tables record.
#include "imaging/color_match.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/core/archive.h"
#include "platform/core/files_util.h"

namespace wyl {

namespace {
uint8_t ClampByte(double v) {
  if (!(v > 0.0)) return 0;
  return v >= 255.0 ? 255 : static_cast<uint8_t>(static_cast<int>(v));
}
int64_t PixelCount(int width, int height) {
  return width > 0 && height > 0 ? static_cast<int64_t>(width) * height : 0;
}
}  // namespace

CColorMatch::CColorMatch() { Reset(); }

void CColorMatch::Reset() {
  for (auto& t : m_dTables)
    for (int k = 0; k < 256; ++k) t[k] = k;
}

void CColorMatch::ComputeCumulative(const uint8_t* buf, int width, int height, double* t0,
                                    double* t1, double* t2) {
  if (!buf || !t0 || !t1 || !t2) return;
  uint32_t count[3][256] = {};
  const int64_t n = PixelCount(width, height);
  for (int64_t i = 0; i < n; ++i)
    for (int c = 0; c < 3; ++c) count[c][buf[3 * i + c]]++;
  double* out[3] = {t0, t1, t2};
  for (int c = 0; c < 3; ++c) {
    uint64_t total = 0;
    for (uint32_t v : count[c]) total += v;
    const double scale = total ? 1.0 / static_cast<double>(total) : 0.0;
    out[c][0] = count[c][0] * scale;
    for (int k = 1; k < 256; ++k) out[c][k] = out[c][k - 1] + count[c][k] * scale;
  }
}

void CColorMatch::ComputeImageCumulative(const CISImageEx& image, double* t0, double* t1,
                                         double* t2) {
  if (!image.HasImage() || image.m_nBits != 24) return;
  ComputeCumulative(image.GetPixels(), static_cast<int>(image.m_nWidth),
                    static_cast<int>(image.m_nHeight), t0, t1, t2);
}

void CColorMatch::SetReferenceImage(const CISImageEx& image) {
  ComputeImageCumulative(image, m_dTables[0], m_dTables[1], m_dTables[2]);
}

void CColorMatch::BuildLuts(const double src[3][256], uint8_t lut[3][256]) const {
  for (int c = 0; c < 3; ++c) {
    int s = 0;
    for (int i = 0; i < 256; ++i) {
      double best = 2.0;
      int result = s;
      // The scan runs to 255 with a strict test: the lowest of equal
      // distances wins, and results never decrease.
      for (int j = s; j < 256; ++j) {
        const double d = std::fabs(src[c][i] - m_dTables[c][j]);
        if (best > d) {
          best = d;
          result = j;
        }
      }
      lut[c][i] = static_cast<uint8_t>(result);
      s = result;
    }
  }
}

int CColorMatch::LumaFromRGB(int r, int g, int b) { return (77 * r + 150 * g + 29 * b) >> 8; }

void CColorMatch::RGBToYCbCr(int& a, int& b, int& c) {
  const double R = a, G = b, B = c;
  a = static_cast<int>(0.2989 * R + 0.5866 * G + 0.1145 * B);
  b = static_cast<int>(-0.16874 * R - 0.33126 * G + 0.5 * B + 127.5);
  c = static_cast<int>(0.5 * R - 0.41869 * G - 0.08131 * B + 127.5);
}

void CColorMatch::YCbCrToRGB(int& a, int& b, int& c) {
  const double Y = a, Cb = b, Cr = c;
  a = ClampByte(Y + 1.4022 * (Cr - 127.5));
  b = ClampByte(Y - 0.34414 * (Cb - 127.5) - 0.71414 * (Cr - 127.5));
  c = ClampByte(Y + 1.772 * (Cb - 127.5));
}

void CColorMatch::RGBToYUV(int& a, int& b, int& c) {
  const double R = a, G = b, B = c;
  a = static_cast<int>(0.2989 * R + 0.5866 * G + 0.1145 * B);
  b = static_cast<int>(-0.147 * R - 0.289 * G + 0.436 * B + 127.5);
  c = static_cast<int>(0.615 * R - 0.515 * G - 0.1 * B + 127.5);
}

void CColorMatch::YUVToRGB(int& a, int& b, int& c) {
  const double Y = a, U = b, V = c;
  a = ClampByte(Y + 1.14 * (V - 127.5));
  b = ClampByte(Y - 0.396 * (U - 127.5) - 0.581 * (V - 127.5));
  c = ClampByte(Y + 2.029 * (U - 127.5));
}

namespace {
// The matched colour with the unmatched picture's own brightness.
void KeepBrightness(const uint8_t* o, int m[3]) {
  CColorMatch::RGBToYCbCr(m[0], m[1], m[2]);
  m[0] = CColorMatch::LumaFromRGB(o[0], o[1], o[2]);
  CColorMatch::YCbCrToRGB(m[0], m[1], m[2]);
}
}  // namespace

int CColorMatch::MatchImage(uint8_t* buf, int width, int height, float strength,
                            int keepBrightness) {
  if (!buf) return 0;
  double src[3][256] = {};
  ComputeCumulative(buf, width, height, src[0], src[1], src[2]);
  uint8_t lut[3][256];
  BuildLuts(src, lut);
  const float s = strength;
  const float t = static_cast<float>(1.0 - static_cast<double>(s));
  const int64_t n = PixelCount(width, height);
  for (int64_t i = 0; i < n; ++i) {
    uint8_t* o = buf + 3 * i;
    int m[3] = {lut[0][o[0]], lut[1][o[1]], lut[2][o[2]]};
    if (keepBrightness) KeepBrightness(o, m);
    for (int c = 0; c < 3; ++c) {
      const float v = static_cast<float>(m[c]) * s + static_cast<float>(o[c]) * t;
      o[c] = static_cast<uint8_t>(std::clamp(static_cast<int>(v), 0, 255));
    }
  }
  return 1;
}

void CColorMatch::MatchBuffers(const uint8_t* ref, int refWidth, int refHeight, uint8_t* target,
                               int width, int height, double strength) {
  Reset();
  ComputeCumulative(ref, refWidth, refHeight, m_dTables[0], m_dTables[1], m_dTables[2]);
  if (!target) return;
  double src[3][256] = {};
  ComputeCumulative(target, width, height, src[0], src[1], src[2]);
  uint8_t lut[3][256];
  BuildLuts(src, lut);
  const float t = static_cast<float>(1.0 - strength);
  const int64_t n = PixelCount(width, height);
  for (int64_t i = 0; i < n; ++i) {
    uint8_t* o = target + 3 * i;
    int m[3] = {lut[0][o[0]], lut[1][o[1]], lut[2][o[2]]};
    KeepBrightness(o, m);
    for (int c = 0; c < 3; ++c) {
      const float ot = static_cast<float>(o[c]) * t;  // a single-precision product
      const double v = static_cast<double>(ot) + m[c] * strength;
      o[c] = static_cast<uint8_t>(std::clamp(static_cast<int>(v), 0, 255));
    }
  }
}

int CColorMatch::FileExists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec) ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Files and records

void CColorMatch::WriteTableValues(Archive& ar) const {
  for (int k = 0; k < 256; ++k)
    for (int c = 0; c < 3; ++c) ar << m_dTables[c][k];
}

void CColorMatch::WriteTables(Archive& ar) const {
  WriteTableValues(ar);
  ar << int32_t(0);
}

void CColorMatch::SerializeTables(Archive& ar) {
  if (ar.IsStoring()) WriteTables(ar);
  else ReadTables(ar);
}

void CColorMatch::ReadTables(Archive& ar) {
  ar.RequireRemaining(768 * 8 + 4);
  Reset();
  for (int k = 0; k < 256; ++k)
    for (int c = 0; c < 3; ++c) m_dTables[c][k] = ar.ReadDouble();
  ar.Skip(4);
}

bool CColorMatch::Save(const std::filesystem::path& path, const CISImageEx* image) const {
  if (!image || !image->HasImage()) return false;
  CISImageEx rgb;
  const CISImageEx* src = image;
  if (image->m_nBits != 24) {
    if (image->ConvertToRGBInto(rgb) != 0 || !rgb.HasImage()) return false;
    src = &rgb;
  }
  Archive ar = Archive::ForStoring();
  ar << kMagic;
  ar.WriteString("");  // the name: always empty
  ar << static_cast<int32_t>(src->m_nWidth) << static_cast<int32_t>(src->m_nHeight);
  const size_t bytes = static_cast<size_t>(src->m_nWidth) * src->m_nHeight * 3;
  ar.WriteBytes(src->GetPixels(), bytes);
  WriteTableValues(ar);
  ar << int32_t(-1);
  return ar.SaveToFile(path);
}

namespace {

struct MatchFile {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> pixels;
  double tables[3][256];
};

// Reads a colour-match file up to its pixels (and with `tables` the tables
// too); false for anything that is not a whole, sane file.
bool ReadMatchFile(const std::filesystem::path& path, bool tables, MatchFile& f) {
  auto ar = Archive::OpenForLoading(path);
  if (!ar) return false;
  try {
    if (ar->ReadInt32() != CColorMatch::kMagic) return false;
    ar->ReadString();
    f.width = ar->ReadInt32();
    f.height = ar->ReadInt32();
    // The stored size must be positive and its pixels present in the file.
    if (f.width <= 0 || f.height <= 0) return false;
    const uint64_t bytes = static_cast<uint64_t>(f.width) * static_cast<uint64_t>(f.height) * 3;
    ar->RequireRemaining(bytes);
    f.pixels = ar->ReadBytes(static_cast<size_t>(bytes));
    if (tables) {
      ar->RequireRemaining(768 * 8);
      for (int k = 0; k < 256; ++k)
        for (int c = 0; c < 3; ++c) f.tables[c][k] = ar->ReadDouble();
    }
  } catch (const ArchiveError&) {
    return false;
  }
  return true;
}

bool PutPixels(CISImageEx& img, const MatchFile& f, bool reuse) {
  const bool same = img.HasImage() && img.m_nBits == 24 &&
                    img.m_nWidth == static_cast<uint32_t>(f.width) &&
                    img.m_nHeight == static_cast<uint32_t>(f.height);
  if (!(reuse && same))
    if (img.Create(static_cast<uint32_t>(f.width), static_cast<uint32_t>(f.height), 24) != 0 ||
        !img.HasImage())
      return false;
  std::memcpy(img.GetPixels(), f.pixels.data(), f.pixels.size());
  return true;
}

}  // namespace

int CColorMatch::Load(const std::filesystem::path& path) {
  if (!FileExists(path)) return 0;
  MatchFile f;
  if (!ReadMatchFile(path, true, f)) return 0;
  if (!PutPixels(m_Reference, f, false)) return 0;
  std::memcpy(m_dTables, f.tables, sizeof m_dTables);
  m_strSource = path;
  return 1;
}

int CColorMatch::LoadImageOnly(const std::filesystem::path& path) {
  MatchFile f;
  if (!ReadMatchFile(path, false, f)) return 0;
  return PutPixels(m_Reference, f, true) ? 1 : 0;
}

}  // namespace wyl
