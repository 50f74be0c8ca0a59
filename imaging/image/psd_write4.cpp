// The layered PSD writer.
#include "imaging/psd_write4.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "imaging/is_image_ex.h"
#include "imglib/io.h"
#include "platform/core/text.h"

namespace wyl {

namespace {
void Patch32(CPSDWrite4::Stream& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
}
// Planes of `pixels` pixels taken from the first `n` bytes of each
// `stride`-byte pixel.
void SplitInterleaved(const uint8_t* px, size_t pixels, size_t stride, size_t n, std::vector<uint8_t>* planes) {
  for (size_t c = 0; c < n; ++c) {
    planes[c].resize(px ? pixels : 0);
    if (px)
      for (size_t k = 0; k < pixels; ++k) planes[c][k] = px[k * stride + c];
  }
}
}  // namespace

void CPSDWrite4::Write32(Stream& s, uint32_t v) { Write16(s, v >> 16); Write16(s, v); }
void CPSDWrite4::Write16(Stream& s, uint32_t v) { WriteByte(s, v >> 8); WriteByte(s, v); }
void CPSDWrite4::WriteByte(Stream& s, uint32_t v) { s.push_back(uint8_t(v)); }
void CPSDWrite4::WriteBytes(Stream& s, const void* p, size_t n) {
  auto* b = static_cast<const uint8_t*>(p);
  s.insert(s.end(), b, b + n);
}

void CPSDWrite4::WriteCountedStringPadded(Stream& s, const std::string& narrow, size_t multiple) {
  const size_t n = std::min<size_t>(narrow.size(), 255);
  WriteByte(s, uint32_t(n));
  WriteBytes(s, narrow.data(), n);
  if (multiple > 1)
    for (size_t k = n + 1; k % multiple != 0; ++k) WriteByte(s, 0);
}

void CPSDWrite4::WriteCountedString(Stream& s, const std::string& narrow) { WriteCountedStringPadded(s, narrow, 1); }

void CPSDWrite4::WriteUnicodeString(Stream& s, const std::string& narrow) {
  Write32(s, uint32_t(narrow.size() + 1));
  for (unsigned char c : narrow) Write16(s, c);
  Write16(s, 0);
}

void CPSDWrite4::SplitRGB(const uint8_t* pixels, size_t count, std::vector<uint8_t> planes[3]) {
  SplitInterleaved(pixels, count / 3, 3, 3, planes);
}

void CPSDWrite4::SplitRGBA(const uint8_t* pixels, size_t count, std::vector<uint8_t> planes[4]) {
  SplitInterleaved(pixels, count / 4, 4, 4, planes);
}

CPSDWrite4::PackedPlane CPSDWrite4::PackRows(const uint8_t* plane, int32_t w, int32_t h) {
  PackedPlane p;
  p.rows.resize(size_t(h));
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* r = plane + size_t(y) * size_t(w);
    p.rows[size_t(y)] = PackRow(r, r + w);
    p.packed += p.rows[size_t(y)].size();
    p.countsFit = p.countsFit && p.rows[size_t(y)].size() <= 0xFFFF;
  }
  return p;
}

CPSDWrite4::CPSDWrite4() = default;
CPSDWrite4::~CPSDWrite4() = default;

void CPSDWrite4::SetOpacity(int32_t layer, uint8_t value) {
  if (layer < 0 || layer > 32766) return;
  if (size_t(layer) >= m_Opacity.size()) m_Opacity.resize(size_t(layer) + 1, 255);
  m_Opacity[size_t(layer)] = value;
}

uint8_t CPSDWrite4::GetOpacity(int32_t layer) const {
  return layer >= 0 && size_t(layer) < m_Opacity.size() ? m_Opacity[size_t(layer)] : 255;
}

const char* CPSDWrite4::BlendKeyFor(int32_t blend) {
  static const char* kKeys[31] = {"norm", "mul ", "scrn", "over", "dark", "lite", "sLit", "hLit", "diff", "div ", "idiv",
                                  "lddg", "lbrn", "lLit", "vLit", "pLit", "lLit", "over", "hue ", "sat ", "colr", "lum ",
                                  "smud", "smud", "div ", "fsub", "dkCl", "lgCl", "fdiv", "diss", "hMix"};
  return (blend >= 0 && blend < 31) ? kKeys[blend] : "norm";
}

void CPSDWrite4::GetBlendKey(int32_t layer, char key[4]) const {
  if (layer < 0 || size_t(layer) >= m_Layers.size()) return;
  std::memcpy(key, BlendKeyFor(m_Layers[size_t(layer)] ? m_Layers[size_t(layer)]->blend : 0), 4);
}

std::vector<uint8_t> CPSDWrite4::PackRow(const uint8_t* p, const uint8_t* end) {
  std::vector<uint8_t> out;
  while (p < end) {
    size_t n = 1;
    while (p + n < end && n < 128 && p[n] == p[0]) ++n;
    if (n >= 2) {
      out.push_back(uint8_t(1 - int(n)));
      out.push_back(p[0]);
      p += n;
    } else if (end - p == 1) {
      out.push_back(0);
      out.push_back(p[0]);
      ++p;
    } else {
      size_t m = 0;
      while (p + m < end && m < 128 && !(p + m + 1 < end && p[m] == p[m + 1])) ++m;
      out.push_back(uint8_t(m - 1));
      out.insert(out.end(), p, p + m);
      p += m;
    }
  }
  return out;
}

void CPSDWrite4::WriteHeader(Stream& b) const {
  WriteBytes(b, "8BPS", 4);
  Write16(b, 1);
  for (int i = 0; i < 6; ++i) WriteByte(b, 0);
  Write16(b, 3);
  Write32(b, uint32_t(m_nRows));
  Write32(b, uint32_t(m_nColumns));
  Write16(b, 8);
  Write16(b, 3);
}

void CPSDWrite4::WriteColorModeData(Stream& b) const { Write32(b, 0); }

void CPSDWrite4::WriteImageResources(Stream& b) const {
  const size_t at = b.size();
  Write32(b, 0);
  WriteBytes(b, "8BIM", 4);
  Write16(b, 1024);
  WriteByte(b, 0);
  WriteByte(b, 0);
  Write32(b, 2);
  Write16(b, 0);
  Patch32(b, at, uint32_t(b.size() - at - 4));
}

void CPSDWrite4::WriteChannel(Stream& b, const std::vector<uint8_t>& plane, int32_t w, int32_t h, size_t length_at) const {
  const PackedPlane p = PackRows(plane.data(), w, h);
  const uint64_t S = p.packed + 2ull * uint64_t(h) + 2;
  if (p.countsFit && S < uint64_t(w) * uint64_t(h) + 2) {
    Write16(b, 1);
    for (const auto& r : p.rows) Write16(b, uint32_t(r.size()));
    for (const auto& r : p.rows) WriteBytes(b, r.data(), r.size());
    Patch32(b, length_at, uint32_t(S));
  } else {
    Write16(b, 0);
    WriteBytes(b, plane.data(), plane.size());
  }
}

void CPSDWrite4::WriteLayerAndMaskInfo(Stream& b) {
  const size_t section_at = b.size();
  Write32(b, 0);
  const size_t info_at = b.size();
  Write32(b, 0);
  Write16(b, uint32_t(m_nLayers));
  // An empty layer image is written as a blank 100 x 100 layer of the
  // writer's own, with opacity 0; the caller's image is not touched.
  CISImageEx blank;
  if (blank.Create(100, 100, 24) == kISOk) std::memset(blank.GetPixels(), 0, 100 * 100 * 3);
  std::vector<const CISImageEx*> images(static_cast<size_t>(m_nLayers));
  std::vector<std::array<size_t, 4>> length_at(static_cast<size_t>(m_nLayers));
  m_Rects.assign(size_t(m_nLayers) * 4, 0);
  for (int32_t i = 0; i < m_nLayers; ++i) {
    const PSDLayerRecord* rec = m_Layers[size_t(i)];
    const bool empty = !rec || !rec->image || !rec->image->HasImage() ||
                       (rec->image->m_nBits != 24 && rec->image->m_nBits != 32);
    const CISImageEx* im = empty ? &blank : rec->image;
    images[size_t(i)] = im;
    const int32_t left = rec ? rec->left : 0, top = rec ? rec->top : 0;
    const int32_t w = int32_t(im->m_nWidth), h = int32_t(im->m_nHeight);
    m_Rects[size_t(i) * 4] = left;
    m_Rects[size_t(i) * 4 + 1] = top;
    m_Rects[size_t(i) * 4 + 2] = w;
    m_Rects[size_t(i) * 4 + 3] = h;
    Write32(b, uint32_t(top));
    Write32(b, uint32_t(left));
    Write32(b, uint32_t(top + h));
    Write32(b, uint32_t(left + w));
    Write16(b, 4);
    const bool mask = rec && rec->mask;
    const int16_t ids[4] = {int16_t(mask ? 0 : -1), int16_t(mask ? 1 : 0), int16_t(mask ? 2 : 1), int16_t(mask ? -2 : 2)};
    for (int c = 0; c < 4; ++c) {
      Write16(b, uint16_t(ids[c]));
      length_at[size_t(i)][size_t(c)] = b.size();
      Write32(b, uint32_t(w) * uint32_t(h) + 2);
    }
    WriteBytes(b, "8BIM", 4);
    WriteBytes(b, BlendKeyFor(rec ? rec->blend : 0), 4);
    uint8_t opacity = 255;
    if (empty) opacity = 0;
    else if (m_bUseOpacity) opacity = GetOpacity(int32_t(i));
    WriteByte(b, opacity);
    WriteByte(b, 0);
    const bool hidden = m_bUseVisibility && size_t(i) < m_Visibility.size() && m_Visibility[size_t(i)] == 0;
    WriteByte(b, hidden ? 2 : 0);
    WriteByte(b, 0);
    const size_t extra_at = b.size();
    Write32(b, 0);
    if (mask) {
      Write32(b, 20);
      Write32(b, 0);
      Write32(b, 0);
      Write32(b, uint32_t(h));
      Write32(b, uint32_t(w));
      WriteByte(b, 0);
      WriteByte(b, 1);
      Write16(b, 0);
    } else {
      Write32(b, 0);
    }
    Write32(b, 0);
    WriteCountedStringPadded(b, rec ? Utf8ToCp1252(rec->name) : std::string(), 4);
    Patch32(b, extra_at, uint32_t(b.size() - extra_at - 4));
  }
  for (int32_t i = 0; i < m_nLayers; ++i) {
    const CISImageEx* im = images[size_t(i)];
    const int32_t w = int32_t(im->m_nWidth), h = int32_t(im->m_nHeight);
    const size_t n = size_t(w) * size_t(h);
    // Four planes red, green, blue, alpha; a 24-bit layer is opaque.
    std::vector<uint8_t> planes[4];
    if (im->m_nBits == 32) {
      SplitRGBA(im->GetPixels(), n * 4, planes);
    } else {
      SplitRGB(im->GetPixels(), n * 3, planes);
      planes[3].assign(n, 255);
    }
    const PSDLayerRecord* rec = m_Layers[size_t(i)];
    const bool mask = rec && rec->mask;
    const int order[4] = {mask ? 0 : 3, mask ? 1 : 0, mask ? 2 : 1, mask ? 3 : 2};
    for (int c = 0; c < 4; ++c) WriteChannel(b, planes[order[c]], w, h, length_at[size_t(i)][size_t(c)]);
  }
  const uint32_t info_len = uint32_t(b.size() - info_at - 4);
  Patch32(b, info_at, info_len);
  Patch32(b, section_at, uint32_t(b.size() - section_at - 4));
}

void CPSDWrite4::WriteMergedImage(Stream& b, const uint8_t* P, int32_t W, int32_t H, int32_t bpp) const {
  const size_t n = size_t(W) * size_t(H);
  std::vector<uint8_t> planes[3];
  if (bpp == 3) SplitRGB(P, n * 3, planes);
  else SplitInterleaved(P, n, size_t(bpp), 3, planes);
  PackedPlane packed[3];
  uint64_t total = 0;
  bool fits = true;
  for (int c = 0; c < 3; ++c) {
    packed[c] = PackRows(planes[c].data(), W, H);
    total += packed[c].packed + 2ull * uint64_t(H) + 2;
    fits = fits && packed[c].countsFit;
  }
  if (fits && total < 3ull * n) {
    Write16(b, 1);
    for (int c = 0; c < 3; ++c)
      for (const auto& r : packed[c].rows) Write16(b, uint32_t(r.size()));
    for (int c = 0; c < 3; ++c)
      for (const auto& r : packed[c].rows) WriteBytes(b, r.data(), r.size());
  } else {
    Write16(b, 0);
    for (int c = 0; c < 3; ++c) WriteBytes(b, planes[c].data(), n);
  }
}

int CPSDWrite4::WriteFile(const std::filesystem::path& path, const uint8_t* merged, int32_t w, int32_t h, int32_t bpp) {
  if (!merged || w < 1 || h < 1 || bpp < 3) return -1;
  m_nRows = h;
  m_nColumns = w;
  m_nLayers = int32_t(m_Layers.size());
  Stream b;
  try {
    WriteHeader(b);
    WriteColorModeData(b);
    WriteImageResources(b);
    WriteLayerAndMaskInfo(b);
    WriteMergedImage(b, merged, w, h, bpp);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  auto dst = img::OpenFileDest(path);
  if (!dst || !dst->Write(b.data(), b.size()) || !dst->Commit()) return -1;
  return 1;
}

}  // namespace wyl
