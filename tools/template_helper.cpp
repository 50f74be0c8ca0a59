#include "tools/template_helper.h"

#include <algorithm>
#include <cstring>

#include "imaging/gaussian_rec_blur.h"
#include "imaging/is_image_ex.h"
#include "imaging/quick_bitmap8.h"
#include "imaging/region_splitter.h"

namespace wyl {

TemplateGrid TemplateHelperGrid(int w, int h) {
  TemplateGrid g;
  if (w <= 0 || h <= 0) return g;
  g.columns = int(double(w) / h * 10);
  if (g.columns <= 0) return {};
  g.rows = 100 / g.columns + (100 % g.columns ? 1 : 0);
  return g;
}

Size TemplateHelperPreviewSize(int w, int h) {
  if (w <= 0 || h <= 0) return {0, 0};
  const double a = double(h) / w;
  if (int(300 * a) < 301) return {300, std::max(1, int(300 * a))};
  return {std::max(1, int(300 / a)), 300};
}

std::vector<uint8_t> TemplateCalmnessMap(const uint8_t* rgb, int w, int h) {
  std::vector<uint8_t> grey(size_t(w) * size_t(h));
  for (size_t i = 0; i < grey.size(); ++i) grey[i] = uint8_t((rgb[i * 3] + rgb[i * 3 + 1] + rgb[i * 3 + 2]) / 3);
  {
    CRegionSplitter splitter(grey.data(), w, h);
    splitter.Run();
  }
  CGaussianRecBlur blur;
  blur.StackBlurGray8(grey.data(), w, h, 20, 20);
  CQuickBitmap8 map;
  map.SetFromBytes(grey.data(), w, h);
  map.Normalize();
  std::memcpy(grey.data(), map.GetData(), grey.size());
  return grey;
}

Size TemplateHelperTarget(int w, int h, TemplateGrid g, int t) {
  if (!g.IsValid() || w <= 0 || h <= 0) return {w, h};
  const double x = double(w) / h;
  if (g.columns * t < w) {
    int tw = g.columns * t;
    int th = int(g.columns * t / x);
    if (th < g.rows * t) {
      th = g.rows * t;
      tw = int(g.rows * t * x);
    }
    return {tw, th};
  }
  return {w, h};
}

TemplateTile CutTemplateTile(const uint8_t* rgb, const uint8_t* calm, int W, int H, int i, int j, TemplateGrid g,
                             int t) {
  TemplateTile tile;
  tile.rgb.assign(size_t(t) * size_t(t) * 3, 0);
  int x0 = int(double(W) * j / g.columns);
  if (x0 + t > W) x0 = int(double(j) / g.columns * (W - t));
  int y0 = int(double(H) * i / g.rows);
  if (y0 + t > H) y0 = int(double(i) / g.rows * (H - t));
  const int x1 = std::max(x0, 0), y1 = std::max(y0, 0);
  int64_t sum = 0, count = 0;
  for (int v = 0; y1 + v < y0 + t && v < t; ++v) {
    const int y = y1 + v;
    if (y < 0 || y >= H) continue;
    for (int u = 0; x1 + u < x0 + t && u < t; ++u) {
      const int x = x1 + u;
      if (x < 0 || x >= W) continue;
      std::memcpy(&tile.rgb[(size_t(v) * t + size_t(u)) * 3], rgb + (size_t(y) * W + size_t(x)) * 3, 3);
      sum += calm[size_t(y) * W + size_t(x)];
      ++count;
    }
  }
  tile.score = count ? int(sum / count) : 0;
  return tile;
}

void RankTemplateTiles(std::vector<TemplateTile>& tiles) {
  std::stable_sort(tiles.begin(), tiles.end(),
                   [](const TemplateTile& a, const TemplateTile& b) { return a.score > b.score; });
}

std::vector<uint8_t> AssembleColourMap(const std::vector<TemplateTile>& tiles, int t) {
  const int side = 10 * t;
  std::vector<uint8_t> map(size_t(side) * size_t(side) * 3, 0);
  for (size_t n = 0; n < tiles.size() && n < 100; ++n) {
    const int cx = int(n % 10) * t, cy = int(n / 10) * t;
    for (int v = 0; v < t && cy + v < side; ++v)
      std::memcpy(&map[(size_t(cy + v) * side + size_t(cx)) * 3], &tiles[n].rgb[size_t(v) * t * 3],
                  size_t(std::min(t, side - cx)) * 3);
  }
  return map;
}

bool BuildColourMap(const CISImageEx& texture, const std::vector<uint8_t>& calm, int pw, int ph, int t,
                    CISImageEx& map) {
  if (!texture.HasImage() || t <= 0 || pw <= 0 || ph <= 0 || calm.size() != size_t(pw) * size_t(ph)) return false;
  const int w = int(texture.m_nWidth), h = int(texture.m_nHeight);
  const TemplateGrid g = TemplateHelperGrid(w, h);
  if (!g.IsValid()) return false;
  const Size target = TemplateHelperTarget(w, h, g, t);
  if (target.cx <= 0 || target.cy <= 0) return false;
  CISImageEx work;
  if (work.Copy(texture) != kISOk) return false;
  if (work.m_nBits != 24) work.ConvertToRGB();
  if (work.m_nBits != 24) return false;
  if (target.cx != w && work.Resize(target.cx, target.cy, 20) != kISOk) return false;
  const int W = int(work.m_nWidth), H = int(work.m_nHeight);
  CQuickBitmap8 calmCopy;
  calmCopy.SetFromBytes(calm.data(), pw, ph);
  calmCopy.Resize(W, H);
  if (!calmCopy.IsValid() || calmCopy.GetWidth() != W || calmCopy.GetHeight() != H) return false;
  std::vector<TemplateTile> tiles;
  tiles.reserve(size_t(g.columns) * size_t(g.rows));
  for (int i = 0; i < g.rows; ++i)
    for (int j = 0; j < g.columns; ++j) tiles.push_back(CutTemplateTile(work.GetPixels(), calmCopy.GetData(), W, H, i, j, g, t));
  RankTemplateTiles(tiles);
  const std::vector<uint8_t> pixels = AssembleColourMap(tiles, t);
  if (map.Create(uint32_t(10 * t), uint32_t(10 * t), 24) != kISOk) return false;
  std::memcpy(map.GetPixels(), pixels.data(), pixels.size());
  return true;
}

}  // namespace wyl
