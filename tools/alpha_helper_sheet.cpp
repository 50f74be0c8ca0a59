// The alpha helper's brush sheet, effect run, names and exports.
#include "tools/alpha_helper_sheet.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <system_error>

#include "effects_bridge/vf_box_process.h"
#include "imaging/psd_write4.h"
#include "platform/core/crc32_hash.h"

namespace wyl {

bool AlphaHelperSheet::LoadColourMap(const std::filesystem::path& path) {
  m_ColorMap.Free();
  if (m_ColorMap.LoadFile(path) != kISOk || !m_ColorMap.HasImage() || m_ColorMap.ConvertToRGB() != kISOk) {
    m_ColorMap.Free();
    return false;
  }
  const int W = int(m_ColorMap.m_nWidth), H = int(m_ColorMap.m_nHeight);
  if (W == 3000 && H == 3000) {
    m_nCellSize = 300;
    m_strLabel = "Standard template";
  } else if (W == 6000 && H == 6000) {
    m_nCellSize = 600;
    m_strLabel = "HD template";
  } else if (W >= 6000 || H >= 6000) {
    m_ColorMap.ResizeQuick(6000, 6000);
    m_nCellSize = 600;
    m_strLabel = "HD template (resized)";
  } else {
    m_ColorMap.ResizeQuick(3000, 3000);
    m_nCellSize = 300;
    m_strLabel = "Standard template (resized)";
  }
  FitMapsToColour();
  return true;
}

bool AlphaHelperSheet::LoadOptionalMap(const std::filesystem::path& path) {
  m_OptionalMap.Free();
  if (m_OptionalMap.LoadFile(path) != kISOk || !m_OptionalMap.HasImage() ||
      m_OptionalMap.ConvertToRGB() != kISOk) {
    m_OptionalMap.Free();
    return false;
  }
  FitMapsToColour();
  m_nFill = kOptionalMap;
  return true;
}

void AlphaHelperSheet::FitMapsToColour() {
  if (!m_ColorMap.HasImage()) return;
  const int W = int(m_ColorMap.m_nWidth), H = int(m_ColorMap.m_nHeight);
  if (m_Alpha.empty()) {
    m_Alpha.assign(size_t(W) * H, 0);
  } else if (m_nAlphaW != W || m_nAlphaH != H) {
    CISImageEx grey;
    if (AlphaAsGrey(grey) && grey.ResizeBilinear(W, H) == kISOk) {
      std::vector<uint8_t> resized(size_t(W) * H);
      for (int y = 0; y < H; ++y) {
        const uint8_t* s = grey.GetPixels() + size_t(y) * grey.GetRowBytes();
        for (int x = 0; x < W; ++x) resized[size_t(y) * W + x] = s[size_t(x) * 3];
      }
      m_Alpha.swap(resized);
    } else {
      m_Alpha.assign(size_t(W) * H, 0);
    }
  }
  m_nAlphaW = W;
  m_nAlphaH = H;
  if (m_OptionalMap.HasImage() && (int(m_OptionalMap.m_nWidth) != W || int(m_OptionalMap.m_nHeight) != H))
    m_OptionalMap.Resize(W, H, 0);
}

void AlphaHelperSheet::CopyColorCellToBitmap(const CISImageEx& map, CQuickBitmap& cell, int size, int column,
                                             int row) {
  if (cell.Width() != size || cell.Height() != size || !map.HasImage() || map.m_nBits != 24) return;
  const int W = int(map.m_nWidth), H = int(map.m_nHeight);
  for (int y = 0; y < size; ++y) {
    const int my = row * size + y;
    if (my >= H) break;
    const uint8_t* s = map.GetPixels() + size_t(my) * map.GetRowBytes();
    uint8_t* d = cell.GetData() + size_t(size - 1 - y) * size * 4;  // bottom-up rows
    for (int x = 0; x < size; ++x) {
      const int mx = column * size + x;
      if (mx >= W) break;
      d[x * 4 + 0] = s[mx * 3 + 2];
      d[x * 4 + 1] = s[mx * 3 + 1];
      d[x * 4 + 2] = s[mx * 3 + 0];
      d[x * 4 + 3] = 255;
    }
  }
}

namespace {

void FillBlack(CQuickBitmap& b, int size) {
  b.Create(size, size);
  uint8_t* p = b.GetData();
  for (size_t i = 0; i < size_t(size) * size; ++i, p += 4) p[0] = p[1] = p[2] = 0, p[3] = 255;
}

}  // namespace

void AlphaHelperSheet::ExtractColorCells() {
  const int n = std::clamp(m_nBrushIndex, 0, kBrushes - 1);
  int column = 0, row = 0;
  CellOf(n, column, row);
  FillBlack(m_ColorCell, m_nCellSize);
  if (m_ColorMap.HasImage()) CopyColorCellToBitmap(m_ColorMap, m_ColorCell, m_nCellSize, column, row);
  if (m_OptionalMap.HasImage() && m_nFill == kOptionalMap) {
    FillBlack(m_OptionalCell, m_nCellSize);
    CopyColorCellToBitmap(m_OptionalMap, m_OptionalCell, m_nCellSize, column, row);
  }
}

void AlphaHelperSheet::CopySheetCellToBitmap(CQuickBitmap& cell, int brush) const {
  const int s = m_nCellSize;
  if (m_Alpha.empty() || cell.Width() != s || cell.Height() != s) return;
  int column = 0, row = 0;
  CellOf(std::clamp(brush, 0, kBrushes - 1), column, row);
  for (int y = 0; y < s && row * s + y < m_nAlphaH; ++y) {
    const uint8_t* a = m_Alpha.data() + size_t(row * s + y) * m_nAlphaW;
    uint8_t* d = cell.GetData() + size_t(s - 1 - y) * s * 4;
    for (int x = 0; x < s && column * s + x < m_nAlphaW; ++x) {
      const uint8_t v = a[column * s + x];
      d[x * 4 + 0] = d[x * 4 + 1] = v;
      d[x * 4 + 2] = uint8_t(std::min(v + 64, 255));
    }
  }
}

bool AlphaHelperSheet::CommitBrush() {
  const int n = std::clamp(m_nCurrent, 0, kBrushes - 1);
  if (m_Locked[n] || m_Alpha.empty() || !m_Output.IsValid() || !m_ColorMap.HasImage()) return false;
  const int s = m_nCellSize;
  if (m_Output.Width() == s && m_Output.Height() >= s) {
    int column = 0, row = 0;
    CellOf(n, column, row);
    const int oh = m_Output.Height();
    for (int y = 0; y < s && row * s + y < m_nAlphaH; ++y) {
      // Output rows are bottom-up: its top row is its last.
      const uint8_t* o = m_Output.GetData() + size_t(oh - 1 - y) * s * 4;
      uint8_t* a = m_Alpha.data() + size_t(row * s + y) * m_nAlphaW;
      for (int x = 0; x < s && column * s + x < m_nAlphaW; ++x) a[column * s + x] = o[x * 4];
    }
  }
  m_Locked[n] = 1;
  return true;
}

bool AlphaHelperSheet::ComposePreview(const CQuickBitmap& colour, const CQuickBitmap& alpha,
                                      CQuickBitmap& out) const {
  if (!colour.IsValid() || !alpha.IsValid() || colour.Width() != alpha.Width() ||
      colour.Height() != alpha.Height())
    return false;
  const int w = colour.Width(), h = colour.Height();
  out.Create(w, h);
  const int side = w / 40 + 1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t i = (size_t(y) * w + x) * 4;
      const int m = alpha.GetData()[i];
      int g = 0;
      if (m_nBackground == kWhite) {
        g = 255;
      } else if (m_nBackground == kChecker) {
        // The first row and column of squares are one pixel shorter.
        const int cx = (x + 1) / side, cy = (y + 1) / side;
        g = (cx + cy) % 2 == 0 ? 155 : 104;
      }
      const uint8_t* c = colour.GetData() + i;
      uint8_t* d = out.GetData() + i;
      if (m_nFill == kSolidColour) {
        d[0] = d[1] = uint8_t(((255 - m) * g) >> 8);
        d[2] = uint8_t(((255 - m) * g + 255 * m) >> 8);
      } else {
        for (int k = 0; k < 3; ++k) d[k] = uint8_t(((255 - m) * g + c[k] * m) >> 8);
      }
      d[3] = 255;
    }
  return true;
}

void AlphaHelperSheet::DrawFillOverview(uint8_t* rgb, int side) const {
  if (!rgb || side <= 0) return;
  std::memset(rgb, 0, size_t(side) * side * 3);
  const int c = side / 10;
  for (int n = 0; n < kBrushes; ++n) {
    int r = 38, g = 32, b = 32;
    if (m_Locked[n])
      r = 255, g = 34, b = 35;
    else if (n == m_nCurrent)
      r = 120, g = 34, b = 35;
    if (n == m_nBrushIndex) r = m_Locked[n] ? 255 : 128, g = 128, b = 128;
    if (n >= 50) std::swap(r, g);
    int column = 0, row = 0;
    CellOf(n, column, row);
    for (int y = 1; y < c; ++y) {
      uint8_t* p = rgb + (size_t(row * c + y) * side + size_t(column * c + 1)) * 3;
      for (int x = 1; x < c; ++x, p += 3) p[0] = uint8_t(r), p[1] = uint8_t(g), p[2] = uint8_t(b);
    }
  }
}

bool AlphaHelperSheet::AllLocked() const {
  return std::all_of(m_Locked.begin(), m_Locked.end(), [](uint8_t l) { return l != 0; });
}

const CQuickBitmap& AlphaHelperSheet::CompositeColourCell() const {
  return m_nFill == kOptionalMap && m_OptionalCell.IsValid() ? m_OptionalCell : m_ColorCell;
}

bool AlphaHelperSheet::RunBrushEffect(CVFBoxProcess& engine) {
  const int n = std::clamp(m_nBrushIndex, 0, kBrushes - 1);
  if (!m_ColorCell.IsValid() || engine.GetPath().empty() || m_Locked[n]) return false;
  CQuickBitmap work;
  work.Create(m_ColorCell.Width(), m_ColorCell.Height());
  std::memcpy(work.GetData(), m_ColorCell.GetData(), size_t(work.Width()) * work.Height() * 4);
  if (!engine.ProcessQuickImageNoMT(work.GetData(), work.Width(), work.Height(), nullptr, 1.0)) return false;
  int ow = 0, oh = 0;
  engine.GetOutputSize(ow, oh);
  if (ow <= 0 || oh <= 0) return false;
  m_Output.Create(ow, oh);
  if (!engine.GetOutputBuffer(m_Output.GetData(), ow, oh)) return false;
  return true;
}

bool AlphaHelperSheet::AlphaAsGrey(CISImageEx& grey) const {
  if (m_Alpha.empty() || m_nAlphaW <= 0 || m_nAlphaH <= 0) return false;
  grey.CopyGrayToRGB(m_Alpha.data(), m_nAlphaW, m_nAlphaH);
  return grey.HasImage();
}

bool AlphaHelperSheet::MakeGuide(CISImageEx& guide) const {
  const int D = m_nCellSize == 600 ? 6000 : 3000;
  CQuickBitmap checker;
  checker.Create(D, D);
  checker.FillChecker(m_nCellSize == 600 ? 599 : 299, RGB(255, 255, 255), RGB(200, 200, 200));
  // CreateFromBGRA turns the bitmap's bottom-up rows top-down.
  return guide.CreateFromBGRA(checker.GetData(), D, D) == kISOk && guide.HasImage();
}

bool AlphaHelperSheet::SavePsd(const std::filesystem::path& path, std::string* error) const {
  CISImageEx guide, alpha;
  if (!AlphaAsGrey(alpha) || !MakeGuide(guide)) {
    if (error) *error = "The alpha map is empty.";
    return false;
  }
  PSDLayerRecord guideLayer{&guide, 0, 0, "Guide (Squares)", 0, 0};
  PSDLayerRecord colourLayer{const_cast<CISImageEx*>(&m_ColorMap), 0, 0, "Color Map", 0, 0};
  PSDLayerRecord optionalLayer{const_cast<CISImageEx*>(&m_OptionalMap), 0, 0, "Optional Color Map", 0, 0};
  PSDLayerRecord alphaLayer{&alpha, 0, 0, "Alpha Map", 0, 0};
  CPSDWrite4 psd;
  psd.m_bUseVisibility = 1;
  psd.m_bUseOpacity = 1;
  const CISImageEx* merged = &guide;
  auto add = [&](PSDLayerRecord& r) {
    psd.m_Layers.push_back(&r);
    psd.m_Visibility.push_back(1);
    psd.SetOpacity(int32_t(psd.m_Layers.size() - 1), 255);
  };
  add(guideLayer);
  if (m_ColorMap.HasImage()) add(colourLayer), merged = &m_ColorMap;
  if (m_OptionalMap.HasImage()) add(optionalLayer), merged = &m_OptionalMap;
  add(alphaLayer);
  // The merged picture is written at the guide's size: a map of another
  // size would not match the layers, so it is checked first.
  if (int(merged->m_nWidth) != int(guide.m_nWidth) || int(merged->m_nHeight) != int(guide.m_nHeight) ||
      merged->m_nBits != 24) {
    if (error) *error = "The colour map does not have the template's size.";
    return false;
  }
  std::vector<uint8_t> pixels(size_t(merged->m_nWidth) * merged->m_nHeight * 3);
  for (uint32_t y = 0; y < merged->m_nHeight; ++y)
    std::memcpy(pixels.data() + size_t(y) * merged->m_nWidth * 3, merged->GetPixels() + size_t(y) * merged->GetRowBytes(),
                size_t(merged->m_nWidth) * 3);
  if (psd.WriteFile(path, pixels.data(), int32_t(merged->m_nWidth), int32_t(merged->m_nHeight), 3) != 1) {
    if (error) *error = "Could not write " + path.string();
    return false;
  }
  return true;
}

bool AlphaHelperSheet::SaveAlphaJpg(const std::filesystem::path& path, std::string* error) const {
  CISImageEx grey;
  if (!AlphaAsGrey(grey)) {
    if (error) *error = "The alpha map is empty.";
    return false;
  }
  grey.m_nJPGQuality = 98;
  // Written beside the target and renamed into place.
  std::filesystem::path temp = path;
  temp += ".part.jpg";
  if (grey.SaveFile(temp, 0) != kISOk) {
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    if (error) *error = "Could not write " + path.string();
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    if (error) *error = "Could not write " + path.string();
    return false;
  }
  return true;
}

bool IsBrushEffectName(const std::string& listedName) {
  std::string lower = listedName;
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  return lower.rfind("brush", 0) == 0;
}

void EffectEditCheck::Begin(const std::filesystem::path& userCopy, int copiedNow) {
  copied = copiedNow;
  std::memset(before, 0, 4);
  if (copied == 1) {
    Crc32Hash hash;
    if (!hash.HashFile(userCopy, before)) std::memset(before, 0, 4);
  }
}

bool EffectEditCheck::RemoveIfUntouched(const std::filesystem::path& userCopy,
                                        const std::filesystem::path& stockFile) const {
  if (copied != 1) return false;
  uint8_t after[4] = {0, 0, 0, 0};
  Crc32Hash hash;
  if (!hash.HashFile(userCopy, after)) std::memset(after, 0, 4);
  std::error_code ec;
  if (std::memcmp(after, before, 4) != 0 || stockFile.empty() || !std::filesystem::exists(stockFile, ec)) return false;
  return std::filesystem::remove(userCopy, ec);
}

}  // namespace wyl
