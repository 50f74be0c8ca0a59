// The document's file readers driven as their fuzzers drive them: files the
// document itself writes are taken through the driver (these are also the
// fuzzers' seeds, kept under the test artefacts in fuzz-seeds/), and every
// input the fuzzers kept (tests/data/regress/document/<reader>/) is refused
// cleanly or read, never a crash.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imaging/quick_bitmap.h"
#include "platform/core/files_util.h"
#include "templates/style_template.h"
#include "tests/fuzz/document_file_driver.h"
#include "tests/support/test_data.h"
#include "tests/support/doc_host.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;
using fuzz::DocumentFile;

struct Reader {
  DocumentFile kind;
  const char* folder;
};
const Reader kReaders[] = {{DocumentFile::kBrushPack, "brushpack"}, {DocumentFile::kFlashback, "flashback"},
                           {DocumentFile::kState, "state"},         {DocumentFile::kSnapshot, "snapshot"},
                           {DocumentFile::kFollow, "follow"}};

// The file a document writes for each reader, at the driver's sizes.
fs::path WriteWellFormed(DocumentFile kind, const fs::path& dir) {
  PainterSettings settings;
  CWYLDoc doc;
  doc.SetPainterSettings(&settings);
  test::HostOf(doc).tempFolder = [dir] { return dir; };
  const fs::path path = dir / (std::string("seed") + fuzz::DocumentFileExtension(kind));
  switch (kind) {
    case DocumentFile::kBrushPack: {
      CStyleTemplate pack;
      pack.m_settings.m_nObjectCount = 4;
      CQuickBitmap sheet;
      sheet.Create(40, 40);
      for (size_t i = 0; i < sheet.PixelCount(); ++i) {
        uint8_t* p = sheet.GetData() + i * 4;
        p[0] = uint8_t(i * 7);
        p[1] = uint8_t(i);
        p[2] = 90;
        p[3] = (i % 40) < 20 ? 255 : 0;
      }
      std::string error;
      EXPECT_TRUE(pack.SetBrushSheet(sheet, 90, &error)) << error;
      EXPECT_TRUE(pack.SaveAs(path, &error)) << error;
      break;
    }
    case DocumentFile::kFlashback: {
      EXPECT_TRUE(doc.Canvas().AllocImageSlot(0, fuzz::kFlashbackW, fuzz::kFlashbackH));
      EXPECT_TRUE(doc.Canvas().AllocImageSlot(1110, 2 * fuzz::kFlashbackW, 2 * fuzz::kFlashbackH));
      std::vector<int32_t> map(static_cast<size_t>(fuzz::kFlashbackW) * fuzz::kFlashbackH, 7);
      int32_t loop[CWYLDoc::kLoopBlockSize] = {1, 2, 3};
      EXPECT_EQ(doc.Flashback().SaveFlashbackState(0, path, map.data(), fuzz::kFlashbackW, fuzz::kFlashbackH, loop), 1);
      break;
    }
    case DocumentFile::kState: EXPECT_TRUE(doc.LoadSaveState(path, false)); break;
    case DocumentFile::kSnapshot: {
      const fs::path written = doc.WriteSettingsSnapshot(dir);
      EXPECT_FALSE(written.empty());
      std::error_code ec;
      fs::rename(written, path, ec);
      EXPECT_FALSE(ec) << ec.message();
      break;
    }
    case DocumentFile::kFollow:
      doc.ResetFlowFields(0, 40);
      doc.ResetFlowFields(1, 90);
      EXPECT_TRUE(doc.SaveFollowFields(path));
      break;
  }
  return path;
}

TEST(DocumentFileRegress, WrittenFilesReadThroughTheDriverAndTheirCutsAreRefused) {
  for (const Reader& r : kReaders) {
    SCOPED_TRACE(r.folder);
    const fs::path seeds = test::ArtefactDir() / "fuzz-seeds" / r.folder;
    std::error_code ec;
    fs::create_directories(seeds, ec);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(WriteWellFormed(r.kind, seeds), &bytes));
    ASSERT_FALSE(bytes.empty());
    EXPECT_TRUE(fuzz::ReadDocumentFile(r.kind, bytes.data(), bytes.size()));
    // A file cut short anywhere in its first records is refused.
    for (size_t cut : {size_t{0}, size_t{3}, size_t{9}, bytes.size() / 2}) {
      SCOPED_TRACE(cut);
      EXPECT_FALSE(fuzz::ReadDocumentFile(r.kind, bytes.data(), cut));
    }
  }
}

TEST(DocumentFileRegress, KeptFuzzInputsAreRefusedCleanlyOrRead) {
  for (const Reader& r : kReaders) {
    const fs::path dir = test::RegressDir("document") / r.folder;
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (!entry.is_regular_file()) continue;
      SCOPED_TRACE(entry.path().string());
      std::vector<uint8_t> bytes;
      ASSERT_TRUE(ReadWholeFile(entry.path(), &bytes));
      EXPECT_NO_THROW(fuzz::ReadDocumentFile(r.kind, bytes.data(), bytes.size()));
    }
  }
}

}  // namespace
}  // namespace wyl
