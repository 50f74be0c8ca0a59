// wyl_stock_gen: builds the stock content tree (share/wylvora) from the
// project's sources: generated brush sheets, canvases and pictures, the
// templates of the style definitions, and the hand-written pages.
//   wyl_stock_gen <content source folder> <output share folder> [preview folder]
// With a preview folder, every brush kind's sheet is also written there as a
// PNG (tips over a dark ground) for a person to look at.
// The same sources always give the same bytes.
#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "content/generators/brush_sheets.h"
#include "content/generators/extras.h"
#include "content/generators/fullscreen_layout.h"
#include "content/generators/guide_pictures.h"
#include "content/generators/icons.h"
#include "content/generators/layer_presets.h"
#include "content/generators/manual.h"
#include "content/generators/pane_presets.h"
#include "content/generators/pictures.h"
#include "content/generators/program_files.h"
#include "content/generators/signatures.h"
#include "content/generators/styles.h"
#include "platform/core/files_util.h"
#include "platform/core/text.h"

namespace fs = std::filesystem;
using namespace wyl;
using namespace wyl::gen;

namespace {

std::vector<fs::path> Sorted(const fs::path& folder, const std::string& ext) {
  std::vector<fs::path> out;
  if (!fs::is_directory(folder)) return out;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.is_regular_file() && e.path().extension() == ext) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

void CopyAll(const fs::path& from, const fs::path& to, const std::string& ext) {
  for (const fs::path& p : Sorted(from, ext)) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadWholeFile(p, &bytes, &error)) throw std::runtime_error(p.string() + ": " + error);
    SaveBytes(to / p.filename(), bytes);
  }
}

// The same through the sub-folders, which keep their names.
void CopyTree(const fs::path& from, const fs::path& to, const std::vector<std::string>& exts) {
  for (const std::string& ext : exts) CopyAll(from, to, ext);
  if (!fs::is_directory(from)) return;
  std::vector<fs::path> subs;
  for (const auto& e : fs::directory_iterator(from))
    if (e.is_directory()) subs.push_back(e.path());
  std::sort(subs.begin(), subs.end());
  for (const fs::path& d : subs) CopyTree(d, to / d.filename(), exts);
}

// Scripts are kept as UTF-8 here and shipped as the script node reads them:
// UTF-16 little-endian without a byte-order mark.
void WriteScripts(const fs::path& from, const fs::path& to) {
  for (const fs::path& p : Sorted(from, ".vtscript")) {
    std::string text, error;
    if (!ReadWholeFile(p, &text, &error)) throw std::runtime_error(p.string() + ": " + error);
    const std::u16string wide = Utf8ToUtf16(text);
    std::vector<uint8_t> bytes;
    bytes.reserve(wide.size() * 2);
    for (char16_t c : wide) {
      bytes.push_back(static_cast<uint8_t>(c & 0xFF));
      bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    SaveBytes(to / p.filename(), bytes);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // wyl_stock_gen --manual <share folder> <out.ms>: the manual's troff
  // source from the shipped help pages.
  if (argc == 4 && std::string(argv[1]) == "--manual") {
    try {
      const std::string ms = BuildManual(argv[2]);
      SaveBytes(argv[3], std::vector<uint8_t>(ms.begin(), ms.end()));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "wyl_stock_gen: %s\n", e.what());
      return 1;
    }
    return 0;
  }
  // wyl_stock_gen --fix-pdf <in.pdf> <out.pdf>: the typeset manual with its
  // time stamps fixed.
  if (argc == 4 && std::string(argv[1]) == "--fix-pdf") {
    std::vector<uint8_t> pdf;
    std::string error;
    if (!ReadWholeFile(argv[2], &pdf, &error)) {
      std::fprintf(stderr, "wyl_stock_gen: %s: %s\n", argv[2], error.c_str());
      return 1;
    }
    try {
      SaveBytes(argv[3], FixPdfDates(std::move(pdf)));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "wyl_stock_gen: %s\n", e.what());
      return 1;
    }
    return 0;
  }
  // wyl_stock_gen --styles <content source folder> <objectpacks folder>: only
  // the templates of the style definitions, for trying out a style quickly.
  if (argc == 4 && std::string(argv[1]) == "--styles") {
    try {
      for (const fs::path& p : Sorted(fs::path(argv[2]) / "styles", ".style")) {
        std::string text, error;
        if (!ReadWholeFile(p, &text, &error)) throw std::runtime_error(p.string() + ": " + error);
        CreateFolders(argv[3]);
        WriteStyle(ParseStyleDef(text, p.filename().string()), argv[3]);
      }
    } catch (const std::exception& e) {
      std::fprintf(stderr, "wyl_stock_gen: %s\n", e.what());
      return 1;
    }
    return 0;
  }
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr,
                 "usage: wyl_stock_gen <content source folder> <output share folder> [preview folder]\n"
                 "       wyl_stock_gen --styles <content source folder> <objectpacks folder>\n"
                 "       wyl_stock_gen --manual <share folder> <out.ms>\n"
                 "       wyl_stock_gen --fix-pdf <in.pdf> <out.pdf>\n");
    return 2;
  }
  const fs::path src = argv[1], share = argv[2];
  try {
    std::vector<StyleDef> styles;
    for (const fs::path& p : Sorted(src / "styles", ".style")) {
      std::string text, error;
      if (!ReadWholeFile(p, &text, &error)) throw std::runtime_error(p.string() + ": " + error);
      styles.push_back(ParseStyleDef(text, p.filename().string()));
    }
    if (styles.empty()) throw std::runtime_error("no style definitions in " + (src / "styles").string());
    CreateFolders(share / "objectpacks");
    // One style after another: written side by side on several threads, the
    // brush maps' JPEG bytes were seen to differ from run to run.
    for (const StyleDef& s : styles) WriteStyle(s, share / "objectpacks");
    WritePictures(share);
    WriteExtras(share);
    WriteLayerPresets(share / "Layers");
    WriteIcons(share / "resources");
    WriteFullScreenLayout(share);
    // The pane presets render their thumbnails from the samples, canvases and
    // brushes written above.
    WritePanePresets(share);
    WriteSignatures(share);
    WriteGuidePictures(share);
    WriteProgramFiles(share);
    // The help pages and the help topics of the dialogs' "?" buttons, in one
    // help folder.
    CopyTree(src / "help", share / "Help", {".htm", ".md"});
    CopyAll(src / "samples", share / "samples", ".png");
    CopyAll(src / "faces", share / "Faces", ".xml");
    WriteScripts(src / "modules", share / "Modules");
    if (argc == 4) {
      for (const std::string& kind : BrushKinds()) {
        Picture sheet = MakeBrushSheet(kind, 1);
        Picture shown(sheet.w, sheet.h, {40, 40, 44});
        for (int y = 0; y < sheet.h; ++y)
          for (int x = 0; x < sheet.w; ++x) shown.Blend(x, y, sheet.At(x, y), sheet.alpha[size_t(y) * sheet.w + x] / 255.f);
        SavePng(Resize(shown, 500, 500), fs::path(argv[3]) / ("brushes_" + kind + ".png"));
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "wyl_stock_gen: %s\n", e.what());
    return 1;
  }
  return 0;
}
