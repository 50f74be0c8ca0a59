// The program's small file readers as one driver, shared by the libFuzzer
// target and the replay test of kept inputs: the swap bitmap, knob panels,
// layer presets, Pellix palettes, preset descriptions, colour-match files,
// outline and canvas presets, signatures, the full-screen layout, light
// presets and the favourite sheet. The first byte picks the reader, the rest
// is the file, written under the reader's extension and read as the program
// reads it; where a reader's values go on to work on pixels (layers, Pellix
// palette, lights, outline settings), that work runs too, on a tiny image.
// A reader must refuse cleanly or read, never crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "browsers/favorite_sheet_file.h"
#include "document/settings/painter_settings.h"
#include "document/settings/preset_meta.h"
#include "document/wyl_doc.h"
#include "imaging/color_match.h"
#include "imaging/dib_section2.h"
#include "imaging/is_image_ex.h"
#include "imaging/quick_bitmap.h"
#include "layers/layer_master.h"
#include "painting/knob_panel.h"
#include "painting/pellix_palette.h"
#include "painting/relief_light.h"
#include "panes/canvas_preset.h"
#include "panes/outline_preset.h"
#include "platform/core/archive.h"
#include "tools/graphic_layout.h"
#include "tools/signature_library.h"

namespace wyl::fuzz {

enum class SmallFile : uint8_t {
  kSwapBitmap,
  kKnobPanel,
  kLayerPreset,
  kPellixPalette,
  kPresetMeta,
  kColorMatch,
  kOutlinePreset,
  kCanvasPreset,
  kSignature,
  kFullScreenLayout,
  kLightPreset,
  kFavoriteSheet,
  kCount
};

inline const char* SmallFileExtension(SmallFile kind) {
  switch (kind) {
    case SmallFile::kSwapBitmap: return ".tmm";
    case SmallFile::kKnobPanel: return ".pnl";
    case SmallFile::kLayerPreset: return ".lyr";
    case SmallFile::kPellixPalette: return ".ppl";
    case SmallFile::kPresetMeta: return ".meta";
    case SmallFile::kColorMatch: return ".cmf";
    case SmallFile::kOutlinePreset: return ".prs";
    case SmallFile::kCanvasPreset: return ".prs";
    case SmallFile::kSignature: return ".sig";
    case SmallFile::kFullScreenLayout: return ".lay";
    case SmallFile::kLightPreset: return ".mat";
    case SmallFile::kFavoriteSheet: return ".fav";
    case SmallFile::kCount: break;
  }
  return ".bin";
}

// A tiny picture of varied colours for the readers whose values work on pixels.
inline void FillTinyPicture(uint8_t* p, int count, int channels) {
  for (int i = 0; i < count * channels; ++i) p[i] = static_cast<uint8_t>(i * 37 + 11);
}

// True when the reader took the file.
inline bool ReadSmallFile(SmallFile kind, const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("wyl_fuzz_small_" + std::to_string(::getpid()));
  std::error_code ec;
  fs::create_directories(folder, ec);
  const fs::path path = folder / (std::string("input") + SmallFileExtension(kind));
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) return false;
  }
  constexpr int W = 8, H = 6;
  bool read = false;
  std::string error;
  try {
    switch (kind) {
      case SmallFile::kSwapBitmap: {
        CDIBSection2 b;
        read = b.LoadFromFile(path);
        break;
      }
      case SmallFile::kKnobPanel: {
        CKnobPanel panel;
        read = panel.LoadFile(path) == 1;
        break;
      }
      case SmallFile::kLayerPreset: {
        CLayerMaster layers;
        read = layers.LoadPreset(path, &error);
        if (read) {
          CISImageEx painted;
          if (painted.Create(W, H, 24) == 0) FillTinyPicture(painted.GetPixels(), painted.GetRowBytes() * H, 1);
          CQuickBitmap dest;
          dest.Create(W, H);
          layers.Render(&painted, nullptr, nullptr, dest, 1.0, 0);
        }
        break;
      }
      case SmallFile::kPellixPalette: {
        CPellixPalette palette;
        read = palette.LoadFile(path);
        if (read) {
          CISImageEx target, reference;
          if (target.Create(W, H, 24) == 0 && reference.Create(W, H, 24) == 0) {
            FillTinyPicture(target.GetPixels(), target.GetRowBytes() * H, 1);
            FillTinyPicture(reference.GetPixels(), reference.GetRowBytes() * H, 1);
            palette.Recolor(target, &reference, 200, 100);
          }
        }
        break;
      }
      case SmallFile::kPresetMeta: {
        ReadPresetMetaDescription(path);
        Archive ar = Archive::BorrowForLoading(data, size);
        LoadPresetMeta(ar);
        read = true;
        break;
      }
      case SmallFile::kColorMatch: {
        CColorMatch match;
        read = match.Load(path) == 1;
        break;
      }
      case SmallFile::kOutlinePreset: {
        OutlinePresetRecord outline;
        read = outline.Load(path.string(), &error);
        if (read) {
          PainterSettings settings;
          CWYLDoc doc;
          doc.SetPainterSettings(&settings);
          outline.ApplyToDocument(doc, folder.string());
        }
        break;
      }
      case SmallFile::kCanvasPreset: {
        CanvasPresetRecord canvas;
        read = canvas.Load(path.string(), &error);
        break;
      }
      case SmallFile::kSignature: {
        SignatureFileRecord signature;
        read = signature.Load(path.string(), &error);
        break;
      }
      case SmallFile::kFullScreenLayout: {
        CGraphicLayout layout;
        read = layout.Load(path);
        break;
      }
      case SmallFile::kLightPreset: {
        CReliefLight light;
        Archive ar = Archive::BorrowForLoading(data, size);
        light.Serialize(ar);
        read = true;
        std::vector<uint16_t> heights(W * H);
        for (size_t i = 0; i < heights.size(); ++i) heights[i] = static_cast<uint16_t>(i * 2711);
        std::vector<uint8_t> pixels(W * H * 4);
        FillTinyPicture(pixels.data(), W * H, 4);
        light.SetHeightMap(heights.data(), W, H);
        light.Apply(pixels.data(), W, H);
        light.ApplyFloat(pixels.data(), W, H);
        light.SetHeightMap(nullptr, 0, 0);
        break;
      }
      case SmallFile::kFavoriteSheet: {
        FavoriteSheetFile sheet(path.string());
        read = sheet.Load(&error);
        break;
      }
      case SmallFile::kCount: break;
    }
  } catch (const ArchiveError&) {
    read = false;  // a clean refusal
  }
  fs::remove(path, ec);
  return read;
}

// The driver's form of an input: the reader's byte, then the file.
inline bool ReadSmallFileInput(const uint8_t* data, size_t size) {
  if (size == 0) return false;
  const auto kind = static_cast<SmallFile>(data[0] % static_cast<uint8_t>(SmallFile::kCount));
  return ReadSmallFile(kind, data + 1, size - 1);
}

}  // namespace wyl::fuzz
