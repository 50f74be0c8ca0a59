// The template of the painting-run tests and benchmark: the first stock
// template when the stock content is built, else a small one written through
// the template writer with a generated brush sheet.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "imaging/quick_bitmap.h"
#include "templates/style_template.h"

namespace wyl::test {

// A template of 36 soft oval brushes on a 10 x 10 sheet of 48 px cells.
inline std::filesystem::path GeneratedTemplate(const std::filesystem::path& folder) {
  const std::filesystem::path path = folder / "RunStudy.zef";
  if (std::filesystem::exists(path)) return path;
  constexpr int kCell = 48;
  CQuickBitmap sheet;
  sheet.Create(kCell * 10, kCell * 10);
  for (int i = 0; i < 36; ++i) {
    const int cx = (i % 10) * kCell, cy = (i / 10) * kCell;
    const double rx = 20 - (i % 6), ry = 7 + (i % 5);
    for (int y = 0; y < kCell; ++y)
      for (int x = 0; x < kCell; ++x) {
        const double dx = (x + 0.5 - kCell / 2.0) / rx, dy = (y + 0.5 - kCell / 2.0) / ry;
        const double d = std::sqrt(dx * dx + dy * dy);
        const double a = d >= 1 ? 0 : d < 0.6 ? 255 : (1 - d) / 0.4 * 255;
        const double g = 128 + ((x * 7 + y * 3 + i) % 13);
        sheet.SetPixelRGBA(cx + x, cy + y, g, g, g, a);
      }
  }
  CStyleTemplate t;
  t.m_settings.m_nObjectCount = 36;
  t.m_settings.m_nMinZoom = 300;
  t.m_settings.m_nMaxZoom = 900;
  t.m_sDescription = "Run study";
  std::string error;
  if (!t.SetBrushSheet(sheet, 92, &error) || !t.Save(folder, "RunStudy", &error)) {
    std::fprintf(stderr, "run template: %s\n", error.c_str());
    return {};
  }
  return path;
}

// The stock default template when the stock content is built, else the
// generated one.
inline std::filesystem::path RunTemplate(const std::filesystem::path& share, const std::filesystem::path& scratch) {
  const std::filesystem::path stock = share / "objectpacks";
  std::error_code ec;
  if (std::filesystem::is_directory(stock, ec)) {
    std::vector<std::filesystem::path> all;
    for (auto& e : std::filesystem::directory_iterator(stock, ec))
      if (e.path().extension() == ".zef") all.push_back(e.path());
    std::sort(all.begin(), all.end());
    if (!all.empty()) return all.front();
  }
  return GeneratedTemplate(scratch);
}

}  // namespace wyl::test
