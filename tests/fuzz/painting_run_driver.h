// A template set loaded as a painting loads it, then a short painting on a
// tiny picture: shared by the libFuzzer target and the replay test of kept
// inputs. The base set is a small oil style written by the stock style
// writer (its container, panel, settings record, brush angles, variations
// and the rest), with few and small tips so that one painting is quick. The input is one byte of options (bits 0-1: the
// variation 0..2; bits 2-3: the palette choice, 0 the template's colours,
// 1 and 2 an entry of its palette list, 3 the photo's colours), then
// records of one byte naming a file of the set, two bytes of length
// (little-endian) and the bytes that replace it. The painting is 60 strokes
// on one thread on a 24 x 18 picture; it must end (a refusal is an end),
// never crash.
#pragma once

#include <algorithm>
#include <cstdio>
#include <exception>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "document/settings/painter_settings.h"
#include "document/recording_host.h"
#include "document/wyl_doc.h"
#include "imaging/is_image_ex.h"
#include "platform/core/files_util.h"
#include "content/generators/styles.h"
#include "tests/document/doc_status_code.h"

namespace wyl::fuzz {

inline constexpr const char* kFuzzRunStyle = R"(name: FuzzRun
description: The painting fuzzer's small oil style
brush: filbert
seed: 5
tips: earth
objects: 12
sizes: 60 120
canvas: weave
palette: #8e9fb0 #e8d2b4 #a58a68 #6e5a3e #2b221b
look: paint 200 1.1 0.8
set m_nNumStrokes = 500
set m_nDetails = 3
panel m_nQuality = 1
panel m_bTensorUse = 1
variation: 1 Glazed | Thin, translucent layers
set m_nOpacityMin = 90
set m_nOpacityMax = 170
variation: 2 Bold | Opaque strokes
set m_nOpacityMin = 220
set m_nOpacityMax = 255
)";

// The base set, written once per process into a folder of its own (removed
// when the process ends). Empty when it cannot be written.
inline std::filesystem::path FuzzRunTemplate() {
  struct Folder {
    std::filesystem::path path, zef;
    Folder() {
      std::error_code ec;
      path = std::filesystem::temp_directory_path(ec) / ("wyl-fuzz-run-style-" + std::to_string(::getpid()));
      std::filesystem::remove_all(path, ec);
      std::filesystem::create_directories(path, ec);
      try {
        gen::WriteStyle(gen::ParseStyleDef(kFuzzRunStyle, "FuzzRun"), path);
        zef = path / "FuzzRun.zef";
      } catch (const std::exception& e) {
        std::fprintf(stderr, "fuzz run template: %s\n", e.what());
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

// The files a record may name, by its first byte (modulo the count): every
// file of the base set, then the companions a painting reads that the base
// set does not have.
inline std::vector<std::string> PaintingRunSlots(const std::filesystem::path& base) {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(base.parent_path(), ec))
    if (e.is_regular_file()) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  const std::string stem = base.stem().string();
  for (const char* ext : {".pnl", ".pal", ".ze2", ".ze3", ".apb", ".br7", ".001", ".002", ".000.lyr", ".000.oln"})
    if (std::find(names.begin(), names.end(), stem + ext) == names.end()) names.push_back(stem + ext);
  return names;
}

// The tiny picture painted, written once (removed when the process ends).
inline const std::filesystem::path& PaintingRunPicture() {
  struct Picture {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("wyl-fuzz-run-picture-" + std::to_string(::getpid()) + ".png");
    Picture() {
      CISImageEx im;
      if (im.Create(24, 18, 24) == 0) {
        for (uint32_t y = 0; y < 18; ++y)
          for (uint32_t x = 0; x < 24 * 3; ++x)
            im.GetPixels()[y * im.GetRowBytes() + x] = static_cast<uint8_t>(x * 9 + y * 13 + (x % 3) * 70);
        im.SaveFile(path, 6);
      }
    }
    ~Picture() {
      std::error_code ec;
      std::filesystem::remove(path, ec);
    }
  };
  static const Picture picture;
  return picture.path;
}

// Returns whether the painting ran to its end (false for a refused set).
inline bool RunPaintingOfTemplateSet(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  if (size == 0) return false;
  const fs::path base = FuzzRunTemplate();
  if (base.empty()) return false;
  const fs::path folder = fs::temp_directory_path() / ("wyl-fuzz-run-" + std::to_string(::getpid()));
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder, ec);
  // The copy goes when the painting has ended (the document and its host go first).
  struct RemoveAtEnd {
    fs::path path;
    ~RemoveAtEnd() {
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
  } const removeCopy{folder};
  for (const auto& e : fs::directory_iterator(base.parent_path(), ec))
    if (e.is_regular_file()) fs::copy_file(e.path(), folder / e.path().filename(), ec);
  const std::vector<std::string> slots = PaintingRunSlots(base);
  for (size_t at = 1; at + 3 <= size;) {
    const std::string& name = slots[data[at] % slots.size()];
    const size_t len = size_t(data[at + 1]) | size_t(data[at + 2]) << 8;
    at += 3;
    const size_t take = std::min(len, size - at);
    AtomicSave(folder / name, std::string(reinterpret_cast<const char*>(data + at), take));
    at += take;
  }
  const int variation = data[0] & 3;
  const int palette[4] = {0, 1, 2, 100};
  PainterSettings settings;
  RecordingHost host;  // outlives the document
  host.tempFolder = [folder] { return folder; };
  CWYLDoc doc;
  doc.SetPainterSettings(&settings);
  doc.SetHost(&host);
  std::string error;
  if (!StatusCode(doc.SelectTemplateForRun(folder / base.filename(), variation % 3), &error)) return false;
  settings.m_nNumStrokes = 60;
  settings.m_nResolution = 0;
  settings.m_nPaletteIndex = palette[(data[0] >> 2) & 3];
  settings.m_bMultithreading = 0;
  // The working box is the picture's own size: the document would bring the
  // tiny picture up to its default 800 px box, and one painting would take a
  // minute under the sanitizers instead of a fraction of a second.
  doc.PaintRun().SetDefaultCanvasHalfWidth(24);
  doc.PaintRun().SetDefaultCanvasHalfHeight(18);
  if (!doc.LoadInput(PaintingRunPicture())) return false;
  if (!StatusCode(doc.StartPainting(), &error)) return false;
  // No bound here: the fuzzer's own time limit reports a painting that
  // does not end.
  while (!doc.PaintThread().WaitForEnd(1000)) {
  }
  return doc.RunError().empty();
}

}  // namespace wyl::fuzz
