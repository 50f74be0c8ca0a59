// The document's own file readers as one driver, shared by the libFuzzer
// targets and the replay test of kept inputs: the bytes are written to a
// file of the reader's extension and read into a fresh document (the brush
// pack: loaded and cut into brush slots; the flashback state: restored into
// a document with slots 0 and 1110 and a difference map of kFlashbackW x
// kFlashbackH). A read must refuse cleanly or succeed, never crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "document/settings/painter_settings.h"
#include "document/wyl_doc.h"
#include "tests/support/doc_host.h"
#include "tests/document/doc_status_code.h"

namespace wyl::fuzz {

enum class DocumentFile { kBrushPack, kFlashback, kState, kSnapshot, kFollow };

// The sizes of the flashback document (those the flashback tests use, so
// that the states they write are seeds that pass the size checks).
constexpr int32_t kFlashbackW = 24, kFlashbackH = 16;

inline const char* DocumentFileExtension(DocumentFile kind) {
  switch (kind) {
    case DocumentFile::kBrushPack: return ".apb";
    case DocumentFile::kFlashback: return ".flb";
    case DocumentFile::kState: return ".wyl";
    case DocumentFile::kSnapshot: return ".f01";
    case DocumentFile::kFollow: return ".brf";
  }
  return ".bin";
}

// True when the reader took the file.
inline bool ReadDocumentFile(DocumentFile kind, const uint8_t* data, size_t size) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("wyl_fuzz_document_" + std::to_string(::getpid()));
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path path = folder / (std::string("input") + DocumentFileExtension(kind));
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) return false;
  }
  PainterSettings settings;
  CWYLDoc doc;
  doc.SetPainterSettings(&settings);
  test::HostOf(doc).tempFolder = [folder] { return folder; };
  bool read = false;
  std::string error;
  switch (kind) {
    case DocumentFile::kBrushPack: {
      std::vector<uint8_t> colour, alpha;
      const int count = doc.LoadBrushPack(path, colour, alpha);
      read = count > 0 && doc.CutBrushSheet(colour, alpha, count, false);
      break;
    }
    case DocumentFile::kFlashback: {
      if (!doc.Canvas().AllocImageSlot(0, kFlashbackW, kFlashbackH) ||
          !doc.Canvas().AllocImageSlot(1110, 2 * kFlashbackW, 2 * kFlashbackH))
        break;
      std::vector<int32_t> map(static_cast<size_t>(kFlashbackW) * kFlashbackH);
      int32_t loop[CWYLDoc::kLoopBlockSize] = {};
      read = doc.Flashback().RestoreFlashbackState(0, path, map.data(), kFlashbackW, kFlashbackH, loop) == 1;
      break;
    }
    case DocumentFile::kState: read = StatusCode(doc.LoadSaveState(path, true), &error); break;
    case DocumentFile::kSnapshot: read = doc.ApplySettingsSnapshot(path); break;
    case DocumentFile::kFollow: read = StatusCode(doc.LoadFollowFields(path), &error); break;
  }
  std::filesystem::remove(path, ec);
  return read;
}

}  // namespace wyl::fuzz
