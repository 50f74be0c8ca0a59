// The palette strip of a brush sheet.
#include "templates/palette_strip.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "imaging/is_image_ex.h"
#include "templates/template_files.h"

namespace wyl {

namespace {

struct Cell {
  int count = 0;
  uint8_t c[3] = {255, 255, 255};
};

bool CopyStockStrip(const std::filesystem::path& stockStrip, CISImageEx& target) {
  CISImageEx pic;
  if (stockStrip.empty() || pic.LoadFile(stockStrip) != kISOk || !pic.HasImage()) return true;
  if (pic.m_nBits != 24 && pic.ConvertToRGB() != kISOk) return true;
  if (pic.m_nWidth != target.m_nWidth || pic.m_nHeight != target.m_nHeight)
    if (pic.Resize(int32_t(target.m_nWidth), int32_t(target.m_nHeight), 1) != kISOk) return true;
  target.Copy(pic);
  return true;
}

}  // namespace

bool MakePaletteStrip(const CISImageEx& colourIn, const CISImageEx& alphaIn, int objectCount,
                      const std::filesystem::path& stockStrip, CISImageEx& target) {
  if (objectCount < 4) return CopyStockStrip(stockStrip, target);
  if (!colourIn.HasImage() || !alphaIn.HasImage() || colourIn.m_nWidth != alphaIn.m_nWidth ||
      colourIn.m_nHeight != alphaIn.m_nHeight || !target.HasImage())
    return false;
  CISImageEx colour, alpha;
  const CISImageEx* c = &colourIn;
  const CISImageEx* a = &alphaIn;
  if (c->m_nBits != 24) {
    if (c->ConvertToRGBInto(colour) != kISOk) return false;
    c = &colour;
  }
  if (a->m_nBits != 24) {
    if (a->ConvertToRGBInto(alpha) != kISOk) return false;
    a = &alpha;
  }
  if (target.m_nBits != 24 && target.ConvertToRGB() != kISOk) return false;

  const int width = int(c->m_nWidth), height = int(c->m_nHeight);
  const int n = int(double(width) / 10.0 - 1.0);   // offsets down
  const int m = int(double(height) / 10.0 - 1.0);  // offsets across
  std::array<Cell, 50> cells;
  for (int k = 0; k < 50; ++k) {
    const double ox = (k % 10) * double(width) / 10.0;
    const double oy = (k / 10) * double(height) / 10.0;
    Cell& cell = cells[size_t(k)];
    int taken = 0;
    int acc[3] = {0, 0, 0};
    for (int i = 1; i <= m - 1; ++i)
      for (int j = 1; j <= n - 1; ++j) {
        const int x = int(ox + i), y = int(oy + j);
        if (x < 0 || y < 0 || x >= width || y >= height) continue;
        const uint8_t* pc = c->GetPixels() + size_t(y) * c->GetRowBytes() + size_t(x) * 3;
        const uint8_t* pa = a->GetPixels() + size_t(y) * a->GetRowBytes() + size_t(x) * 3;
        if (pa[0] <= 50 || (pc[0] < 20 && pc[1] < 20 && pc[2] < 20)) continue;
        for (int ch = 0; ch < 3; ++ch) acc[ch] = taken == 0 ? pc[ch] : (acc[ch] + pc[ch]) / 2;
        ++taken;
      }
    if (taken < 2) continue;  // count 0, white
    cell.count = taken;
    for (int ch = 0; ch < 3; ++ch) cell.c[ch] = uint8_t(acc[ch]);
  }
  // Bubble sort, largest count first; equal counts keep cell order.
  for (int pass = 0; pass < 49; ++pass)
    for (int k = 0; k < 49; ++k)
      if (cells[size_t(k) + 1].count > cells[size_t(k)].count) std::swap(cells[size_t(k)], cells[size_t(k) + 1]);
  int64_t total = 0;
  for (const Cell& cell : cells) total += cell.count;
  if (total == 0) return true;
  const int W = int(target.m_nWidth), H = int(target.m_nHeight);
  double s = 0;
  for (int k = 0; k < 50 && s < W; ++k) {
    const double b = std::max(1.0, double(cells[size_t(k)].count) / double(total) * W + 0.5);
    const int x0 = int(s + 0.5), cols = int(b + 1.5);
    for (int y = 0; y < H; ++y) {
      uint8_t* row = target.GetPixels() + size_t(y) * target.GetRowBytes();
      for (int x = x0; x < x0 + cols && x < W; ++x)
        for (int ch = 0; ch < 3; ++ch) row[size_t(x) * 3 + ch] = cells[size_t(k)].c[ch];
    }
    s += b;
  }
  return true;
}

bool MakePaletteStrip(std::span<const uint8_t> colourJpeg, std::span<const uint8_t> alphaJpeg,
                      int objectCount, const std::filesystem::path& stockStrip, CISImageEx& target) {
  if (objectCount < 4) return CopyStockStrip(stockStrip, target);
  CISImageEx colour, alpha;
  for (auto [bytes, im] : {std::pair{colourJpeg, &colour}, std::pair{alphaJpeg, &alpha}}) {
    im->SetLoadSizeHint(100, 100);
    if (bytes.empty() || im->LoadFromMemory(bytes.data(), bytes.size(), 0) != kISOk) return false;
  }
  return MakePaletteStrip(colour, alpha, objectCount, stockStrip, target);
}

bool MakePaletteSwatch(std::span<const uint8_t> colourJpeg, std::span<const uint8_t> alphaJpeg,
                       int objectCount, const std::filesystem::path& stockStrip, int width, int height,
                       PaletteSwatch* out) {
  if (width < 1 || height < 1) return false;
  CISImageEx target;
  if (target.Create(uint32_t(width), uint32_t(height), 24) != kISOk) return false;
  std::fill_n(target.GetPixels(), size_t(target.GetRowBytes()) * size_t(height), uint8_t{0});
  if (!MakePaletteStrip(colourJpeg, alphaJpeg, objectCount, stockStrip, target)) return false;
  PaletteSwatch s;
  s.present = true;
  s.width = width;
  s.height = height;
  s.rgb.resize(size_t(width) * size_t(height) * 3);
  for (int y = 0; y < height; ++y)
    std::copy_n(target.GetPixels() + size_t(y) * target.GetRowBytes(), size_t(width) * 3,
                s.rgb.begin() + ptrdiff_t(size_t(y) * size_t(width) * 3));
  *out = std::move(s);
  return true;
}

}  // namespace wyl
