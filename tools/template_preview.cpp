#include "tools/template_preview.h"

#include <algorithm>

#include "imaging/2pass_scale.h"
#include "imaging/is_image_ex.h"

namespace wyl {

Colorref TemplatePreviewBackground(int index) {
  switch (index) {
    case 1: return RGB(16, 16, 16);
    case 2: return RGB(240, 240, 240);
    case 3: return RGB(128, 128, 128);
    case 4: return RGB(240, 0, 0);
    case 5: return RGB(0, 240, 0);
    case 6: return RGB(0, 0, 240);
    case 7: return RGB(240, 240, 128);
    default: return 0;
  }
}

bool CombineTemplateMaps(const CISImageEx& colour, const CISImageEx& alpha, TemplatePreviewMaps& out,
                         std::string& error) {
  if (!colour.HasImage() || !alpha.HasImage() || colour.m_nBits != 24 || alpha.m_nBits != 24) {
    error = "Error 1";
    return false;
  }
  if (colour.m_nWidth != alpha.m_nWidth || colour.m_nHeight != alpha.m_nHeight) {
    error = "Error\nColor and Alpha maps are not the same size!";
    return false;
  }
  out.width = int(colour.m_nWidth);
  out.height = int(colour.m_nHeight);
  out.combined.resize(size_t(out.width) * size_t(out.height));
  const uint8_t* c = colour.GetPixels();
  const uint8_t* a = alpha.GetPixels();
  for (size_t i = 0; i < out.combined.size(); ++i, c += 3, a += 3)
    out.combined[i] = uint32_t(a[0]) << 24 | uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2];
  return true;
}

void RenderTemplateCell(const TemplatePreviewMaps& maps, int number, Colorref background, uint8_t* rgb, int pw,
                        int ph) {
  if (!maps.IsLoaded() || !rgb || pw <= 0 || ph <= 0) return;
  const int W = maps.width, H = maps.height;
  const int k = std::clamp(number, 1, 100) - 1;
  const int s = W / 10;
  if (s <= 0) return;
  const int ox = s * (k % 10), oy = s * (k / 10);
  const int floor = W > 1 ? std::min<int>(maps.combined[1] >> 24, 20) : 0;
  std::vector<RGBA32Pixel> cell(size_t(s) * size_t(s));
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      const uint32_t v = maps.combined[size_t(std::min(oy + y, H - 1)) * W + size_t(std::min(ox + x, W - 1))];
      const uint8_t a = uint8_t(v >> 24);
      cell[size_t(y) * s + x] = {{uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), uint8_t(a <= floor ? 0 : a)}};
    }
  std::vector<RGBA32Pixel> scaled(size_t(pw) * size_t(ph));
  C2PassScale<CBilinearFilter, CDataRGBA_UBYTE> scale;
  scale.Scale(cell.data(), unsigned(s), unsigned(s), scaled.data(), unsigned(pw), unsigned(ph));
  const int cellX = std::max(1, pw / 20), cellY = std::max(1, ph / 20);
  bool rowState = false;
  for (int y = 0; y < ph; ++y) {
    if (y > 0 && y % cellY == 0) rowState = !rowState;
    bool state = rowState;
    for (int x = 0; x < pw; ++x) {
      if (x > 0 && x % cellX == 0) state = !state;
      int bg[3];
      if (background == 0) {
        const int g = state ? 140 : 92;
        bg[0] = bg[1] = bg[2] = g;
      } else {
        bg[0] = GetRValue(background), bg[1] = GetGValue(background), bg[2] = GetBValue(background);
      }
      const RGBA32Pixel& p = scaled[size_t(y) * pw + x];
      const int m = p.c[3];
      uint8_t* o = rgb + (size_t(y) * pw + x) * 3;
      for (int c = 0; c < 3; ++c) o[c] = uint8_t((p.c[c] * m + (255 - m) * bg[c]) / 256);
    }
  }
}

std::string TemplateCellColumnText(int number) { return "C" + std::to_string((number - 1) % 10 + 1); }

std::string TemplateCellRowText(int number) { return "R" + std::to_string((number - 1) / 10 + 1); }

}  // namespace wyl
