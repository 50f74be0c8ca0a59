// The templates of the painting-run tests and benchmark, written by the
// tests themselves so that they do not hang on the stock styles' tuning: a
// small one of plain oval tips, and an oil style through the style writer.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "content/generators/styles.h"
#include "imaging/quick_bitmap.h"
#include "platform/core/archive.h"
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

// The run study's template with the post outline switched on: its own part
// (preset "_CUSTOM_", a dark gradient outline), or a named preset.
inline std::filesystem::path OutlineTemplate(const std::filesystem::path& folder, const std::string& name,
                                      const std::string& preset) {
  const std::filesystem::path study = test::GeneratedTemplate(folder);
  CStyleTemplate t;
  std::string error;
  if (!t.Load(study, &error)) return {};
  t.m_settings.m_style.m_bApplyOutline = 1;
  t.m_settings.m_style.m_sOutlinePreset = preset;
  Archive ar = Archive::ForStoring();
  // method 1 (gradient), source, simplify, density, style 0 (solid), size,
  // colour, pressure, brush, mixing mode 1 (multiply), strength, sharpness.
  ar << int32_t{1} << int32_t{0} << int32_t{50} << int32_t{250} << int32_t{0} << int32_t{100} << uint32_t{0x101010}
     << int32_t{127} << std::string("pencil.png") << int32_t{1} << int32_t{255} << int32_t{0} << int32_t{0};
  t.m_mainOutlinePart = ar.TakeBuffer();
  if (!t.Save(folder, name, &error)) return {};
  return folder / (name + ".zef");
}

// The run tests' own oil style, written through the stock style writer: 100
// filbert tips in earth colours, five detail cycles, thick paint and strokes
// sweeping along the forms. It is fixed here, so tuning the stock styles
// never moves the run tests.
inline constexpr const char* kRunOilStyle = R"(name: RunOil
description: The run tests' oil style
brush: filbert
seed: 23
tips: earth
objects: 100
sizes: 240 650
canvas: weave
palette: #8e9fb0 #e8d2b4 #a58a68 #6e5a3e #2b221b
look: paint 200 1.1 0.8
set m_nNumStrokes = 5000
set m_nDetails = 5
panel m_nQuality = 5
set m_bCoverPaint = 1
panel m_bRealCanvas = 1
set m_nWetDry = 5
set m_nArtsy = 8
set nSaturation = 112
set nArtsyOffset = 64
set m_nOpacityMin = 150
set m_nOpacityMax = 230
set m_nColorJitter = 6
panel m_bTensorUse = 1
panel m_bBlendFlatAreas = 1
panel m_bSweepEnable = 1
variation: 1 Glazed | Thin, translucent layers
set m_nOpacityMin = 90
set m_nOpacityMax = 170
variation: 2 Bold | Larger, opaque strokes
set m_nNumStrokes = 2000
set m_nOpacityMin = 220
set m_nOpacityMax = 255
)";

// The run tests' template, written once per test program into a folder of
// its own, removed when the program ends. It is never written again: written
// after a painting run in the same process, its brush sheet does not come out
// with the same bytes. Empty when it cannot be written.
inline std::filesystem::path RunTemplate() {
  struct Folder {
    std::filesystem::path path, zef;
    Folder() {
      std::error_code ec;
      path = std::filesystem::temp_directory_path(ec) / ("wyl-run-oil-" + std::to_string(::getpid()));
      std::filesystem::remove_all(path, ec);
      std::filesystem::create_directories(path, ec);
      try {
        gen::WriteStyle(gen::ParseStyleDef(kRunOilStyle, "RunOil"), path);
        zef = path / "RunOil.zef";
      } catch (const std::exception& e) {
        std::fprintf(stderr, "run template: %s\n", e.what());
      }
    }
    ~Folder() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static const Folder folder;
  return folder.zef;
}

}  // namespace wyl::test
