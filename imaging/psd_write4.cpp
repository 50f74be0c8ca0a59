// The layered PSD writer.
#include "imaging/psd_write4.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "imaging/is_image_ex.h"
#include "imglib/io.h"
#include "platform/core/text.h"

namespace wyl {

struct CPSDWrite4::Buffer {
  std::vector<uint8_t> out;
  void U8(uint32_t v) { out.push_back(uint8_t(v)); }
  void U16(uint32_t v) { U8(v >> 8); U8(v); }
  void U32(uint32_t v) { U16(v >> 16); U16(v); }
  void Bytes(const void* p, size_t n) { auto* b = static_cast<const uint8_t*>(p); out.insert(out.end(), b, b + n); }
  void Patch32(size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(v >> (24 - 8 * i)); }
};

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

void CPSDWrite4::WriteHeader(Buffer& b) const {
  b.Bytes("8BPS", 4);
  b.U16(1);
  for (int i = 0; i < 6; ++i) b.U8(0);
  b.U16(3);
  b.U32(uint32_t(m_nRows));
  b.U32(uint32_t(m_nColumns));
  b.U16(8);
  b.U16(3);
}

void CPSDWrite4::WriteColorModeData(Buffer& b) const { b.U32(0); }

void CPSDWrite4::WriteImageResources(Buffer& b) const {
  const size_t at = b.out.size();
  b.U32(0);
  b.Bytes("8BIM", 4);
  b.U16(1024);
  b.U8(0);
  b.U8(0);
  b.U32(2);
  b.U16(0);
  b.Patch32(at, uint32_t(b.out.size() - at - 4));
}

void CPSDWrite4::WriteChannel(Buffer& b, const std::vector<uint8_t>& plane, int32_t w, int32_t h, size_t length_at) const {
  std::vector<std::vector<uint8_t>> rows(static_cast<size_t>(h));
  uint64_t packed = 0;
  bool fits = true;
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* r = plane.data() + size_t(y) * size_t(w);
    rows[size_t(y)] = PackRow(r, r + w);
    packed += rows[size_t(y)].size();
    fits = fits && rows[size_t(y)].size() <= 0xFFFF;
  }
  const uint64_t S = packed + 2ull * uint64_t(h) + 2;
  if (fits && S < uint64_t(w) * uint64_t(h) + 2) {
    b.U16(1);
    for (const auto& r : rows) b.U16(uint32_t(r.size()));
    for (const auto& r : rows) b.Bytes(r.data(), r.size());
    b.Patch32(length_at, uint32_t(S));
  } else {
    b.U16(0);
    b.Bytes(plane.data(), plane.size());
  }
}

void CPSDWrite4::WriteLayerAndMaskInfo(Buffer& b) {
  const size_t section_at = b.out.size();
  b.U32(0);
  const size_t info_at = b.out.size();
  b.U32(0);
  b.U16(uint32_t(m_nLayers));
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
    b.U32(uint32_t(top));
    b.U32(uint32_t(left));
    b.U32(uint32_t(top + h));
    b.U32(uint32_t(left + w));
    b.U16(4);
    const bool mask = rec && rec->mask;
    const int16_t ids[4] = {int16_t(mask ? 0 : -1), int16_t(mask ? 1 : 0), int16_t(mask ? 2 : 1), int16_t(mask ? -2 : 2)};
    for (int c = 0; c < 4; ++c) {
      b.U16(uint16_t(ids[c]));
      length_at[size_t(i)][size_t(c)] = b.out.size();
      b.U32(uint32_t(w) * uint32_t(h) + 2);
    }
    b.Bytes("8BIM", 4);
    b.Bytes(BlendKeyFor(rec ? rec->blend : 0), 4);
    uint8_t opacity = 255;
    if (empty) opacity = 0;
    else if (m_bUseOpacity) opacity = GetOpacity(int32_t(i));
    b.U8(opacity);
    b.U8(0);
    const bool hidden = m_bUseVisibility && size_t(i) < m_Visibility.size() && m_Visibility[size_t(i)] == 0;
    b.U8(hidden ? 2 : 0);
    b.U8(0);
    const size_t extra_at = b.out.size();
    b.U32(0);
    if (mask) {
      b.U32(20);
      b.U32(0);
      b.U32(0);
      b.U32(uint32_t(h));
      b.U32(uint32_t(w));
      b.U8(0);
      b.U8(1);
      b.U16(0);
    } else {
      b.U32(0);
    }
    b.U32(0);
    const std::string name = rec ? Utf8ToCp1252(rec->name) : std::string();
    const size_t n = std::min<size_t>(name.size(), 255);
    b.U8(uint32_t(n));
    b.Bytes(name.data(), n);
    for (size_t k = n + 1; k % 4 != 0; ++k) b.U8(0);
    b.Patch32(extra_at, uint32_t(b.out.size() - extra_at - 4));
  }
  for (int32_t i = 0; i < m_nLayers; ++i) {
    const CISImageEx* im = images[size_t(i)];
    const int32_t w = int32_t(im->m_nWidth), h = int32_t(im->m_nHeight);
    const size_t n = size_t(w) * size_t(h);
    std::vector<uint8_t> planes[4];
    for (auto& p : planes) p.resize(n);
    const uint32_t bpp = im->m_nBits / 8;
    const uint8_t* px = im->GetPixels();
    for (size_t k = 0; k < n; ++k) {
      planes[0][k] = px[k * bpp];
      planes[1][k] = px[k * bpp + 1];
      planes[2][k] = px[k * bpp + 2];
      planes[3][k] = bpp == 4 ? px[k * 4 + 3] : 255;
    }
    const PSDLayerRecord* rec = m_Layers[size_t(i)];
    const bool mask = rec && rec->mask;
    const int order[4] = {mask ? 0 : 3, mask ? 1 : 0, mask ? 2 : 1, mask ? 3 : 2};
    for (int c = 0; c < 4; ++c) WriteChannel(b, planes[order[c]], w, h, length_at[size_t(i)][size_t(c)]);
  }
  const uint32_t info_len = uint32_t(b.out.size() - info_at - 4);
  b.Patch32(info_at, info_len);
  b.Patch32(section_at, uint32_t(b.out.size() - section_at - 4));
}

void CPSDWrite4::WriteMergedImage(Buffer& b, const uint8_t* P, int32_t W, int32_t H, int32_t bpp) const {
  const size_t n = size_t(W) * size_t(H);
  std::vector<uint8_t> planes[3];
  for (int c = 0; c < 3; ++c) {
    planes[c].resize(n);
    for (size_t k = 0; k < n; ++k) planes[c][k] = P[k * size_t(bpp) + size_t(c)];
  }
  std::vector<std::vector<uint8_t>> rows[3];
  uint64_t total = 0;
  bool fits = true;
  for (int c = 0; c < 3; ++c) {
    rows[c].resize(size_t(H));
    uint64_t packed = 0;
    for (int32_t y = 0; y < H; ++y) {
      const uint8_t* r = planes[c].data() + size_t(y) * size_t(W);
      rows[c][size_t(y)] = PackRow(r, r + W);
      packed += rows[c][size_t(y)].size();
      fits = fits && rows[c][size_t(y)].size() <= 0xFFFF;
    }
    total += packed + 2ull * uint64_t(H) + 2;
  }
  if (fits && total < 3ull * n) {
    b.U16(1);
    for (int c = 0; c < 3; ++c)
      for (const auto& r : rows[c]) b.U16(uint32_t(r.size()));
    for (int c = 0; c < 3; ++c)
      for (const auto& r : rows[c]) b.Bytes(r.data(), r.size());
  } else {
    b.U16(0);
    for (int c = 0; c < 3; ++c) b.Bytes(planes[c].data(), n);
  }
}

int CPSDWrite4::WriteFile(const std::filesystem::path& path, const uint8_t* merged, int32_t w, int32_t h, int32_t bpp) {
  if (!merged || w < 1 || h < 1 || bpp < 3) return -1;
  m_nRows = h;
  m_nColumns = w;
  m_nLayers = int32_t(m_Layers.size());
  Buffer b;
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
  if (!dst || !dst->Write(b.out.data(), b.out.size()) || !dst->Commit()) return -1;
  return 1;
}

}  // namespace wyl
