// The signature drawing's stroke record, the signature file and the library
// folder: round trips with every point code, refusal of damaged or foreign
// files with nothing changed, and the library's listing and deletion rules.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "panes/pane_preset_folder.h"
#include "platform/core/archive.h"
#include "tests/support/record_damage.h"
#include "tests/support/scratch_folders.h"
#include "tools/signature_library.h"
#include "tools/signature_strokes.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

SignatureFileRecord Sample() {
  SignatureFileRecord r;
  r.strokes.SetAspect(0.4);
  r.strokes.AddPoint(0.0, 0.5, kSigMove);
  r.strokes.AddPoint(0.3, 0.1, kSigLine);
  r.strokes.AddPoint(0.4, 0.2, kSigLineClose);
  r.strokes.AddPoint(0.5, 0.9, kSigCurveClose);
  r.strokes.AddPoint(0.7, 0.8, kSigContinuation);
  r.strokes.AddPoint(1.2, -0.1, kSigContinuation);  // past the box: kept
  r.size = 34;
  r.brushSize = 60;
  r.x = 20;
  r.y = 12;
  r.corner = 1;
  r.blend = 5;
  r.opacity = 80;
  r.colour = 0x0A0B0C;
  r.model = "Felt Pen";
  return r;
}

std::vector<uint8_t> Bytes(SignatureFileRecord r) {
  Archive ar = Archive::ForStoring();
  r.Serialize(ar);
  return ar.TakeBuffer();
}

TEST(SignatureFile, ReadsBackWithEveryPointCodeAsStored) {
  const std::vector<uint8_t> bytes = Bytes(Sample());
  // Two magics, then the aspect.
  Archive head = Archive::ForLoading(bytes);
  EXPECT_EQ(head.ReadInt32(), 334411);
  EXPECT_EQ(head.ReadInt32(), 334411);
  EXPECT_DOUBLE_EQ(head.ReadDouble(), 0.4);
  EXPECT_EQ(head.ReadInt32(), 6);
  Archive ar = Archive::ForLoading(bytes);
  SignatureFileRecord back;
  ASSERT_TRUE(back.Serialize(ar));
  EXPECT_EQ(ar.GetRemaining(), 0u);
  const SignatureFileRecord s = Sample();
  ASSERT_EQ(back.strokes.GetCount(), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(back.strokes.GetType(i), s.strokes.GetType(i)) << i;
    EXPECT_EQ(back.strokes.GetPoint(i)->x, s.strokes.GetPoint(i)->x) << i;
    EXPECT_EQ(back.strokes.GetPoint(i)->y, s.strokes.GetPoint(i)->y) << i;
  }
  EXPECT_EQ(back.model, "Felt Pen");
  EXPECT_EQ(back.blend, 5);
  EXPECT_EQ(back.colour, 0x0A0B0Cu);
  EXPECT_EQ(Bytes(back), bytes);
  // The accessors' edges.
  EXPECT_EQ(back.strokes.GetPoint(6), nullptr);
  EXPECT_EQ(back.strokes.GetType(-1), 0);
  back.strokes.TruncateFrom(3);
  EXPECT_EQ(back.strokes.GetCount(), 3);
  back.strokes.SetAspectFromSize(0, 50);
  EXPECT_EQ(back.strokes.GetAspect(), 1.0);
}

TEST(SignatureFile, ForeignOrDamagedFilesAreRefusedAndChangeNothing) {
  const std::vector<uint8_t> good = Bytes(Sample());
  auto patched = [&](size_t at, std::vector<uint8_t> with) {
    std::vector<uint8_t> b = good;
    std::copy(with.begin(), with.end(), b.begin() + long(at));
    return b;
  };
  auto field = [&](auto change) {
    SignatureFileRecord r = Sample();
    change(r);
    return Bytes(r);
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    bool foreign;  // another kind of file: refused without an archive error
  } cases[] = {
      {"another magic", patched(0, {1, 2, 3, 4}), true},
      {"strokes of another kind", patched(4, {1, 2, 3, 4}), false},
      {"ends in the points", std::vector<uint8_t>(good.begin(), good.begin() + 40), false},
      {"ends in the model", std::vector<uint8_t>(good.begin(), good.end() - 8), false},
      {"ends before the reserved int", std::vector<uint8_t>(good.begin(), good.end() - 2), false},
      {"point count beyond the file", patched(16, {0xFF, 0xFF, 0xFF, 0x0F}), false},
      {"negative point count", patched(16, {0xFF, 0xFF, 0xFF, 0xFF}), false},
      {"aspect not a number", field([&](SignatureFileRecord& r) { r.strokes.SetAspect(nan); }), false},
      {"point not a number", field([&](SignatureFileRecord& r) { r.strokes.AddPoint(nan, 0, kSigLine); }), false},
      {"blend mode", field([](SignatureFileRecord& r) { r.blend = 6; }), false},
      {"corner", field([](SignatureFileRecord& r) { r.corner = 2; }), false},
      {"opacity", field([](SignatureFileRecord& r) { r.opacity = 101; }), false},
      {"size", field([](SignatureFileRecord& r) { r.size = -1; }), false},
  };
  // A shortened file is refused; a changed byte gives a read, another kind
  // of file (the magic) or a refusal.
  test::ExpectDamagedCopiesRefusedCleanly(good, [](Archive& ar) {
    if (!SignatureFileRecord().Serialize(ar)) throw ArchiveError("another kind");
  });
  const fs::path dir = test::ScratchDir("sig");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SignatureFileRecord kept;
    kept.strokes.AddPoint(0.5, 0.5, kSigMove);
    kept.model = "Pencil";
    Archive ar = Archive::ForLoading(c.bytes);
    if (c.foreign) EXPECT_FALSE(kept.Serialize(ar));
    else EXPECT_THROW(kept.Serialize(ar), ArchiveError);
    // Through the file reader: refused with a reason.
    const fs::path file = dir / "case.sig";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()), long(c.bytes.size()));
    std::string error;
    EXPECT_FALSE(kept.Load(file.string(), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(kept.strokes.GetCount(), 1);
    EXPECT_EQ(kept.model, "Pencil");
    EXPECT_EQ(kept.size, 30);
  }
}

class SignatureFolders : public test::ScratchContentFolders {};

TEST_F(SignatureFolders, LatestIsSavedToTheUserFolderListedOnceAndDeletedOnlyThere) {
  fs::create_directories(stock / "Signature");
  SignatureFileRecord r = Sample();
  ASSERT_TRUE(r.Save((stock / "Signature" / "artist.sig").string()));
  ASSERT_TRUE(r.Save((stock / "Signature" / "_latest.sig").string()));
  PanePresetFolder library(kSignatureLibrary);
  // Saving "_latest" writes the user copy, which hides the stock one.
  const std::string path = library.UserDataPath(kLatestSignature);
  EXPECT_EQ(path, (docs / "WYL" / "Signature" / "_latest.sig").string());
  r.model = "Chalk";
  ASSERT_TRUE(r.Save(path));
  const std::vector<std::string> names = library.List().fileNames;
  EXPECT_EQ(names, (std::vector<std::string>{"_latest.sig", "artist.sig"}));
  EXPECT_EQ(library.List().displayNames[1], "Artist");
  EXPECT_EQ(SignatureSelectionFor(names, path), 0u);
  EXPECT_EQ(SignatureSelectionFor(names, "/x/artist.sig"), 1u);
  EXPECT_EQ(SignatureSelectionFor(names, ""), 0u);
  EXPECT_TRUE(IsLatestSignature(names[0]));
  EXPECT_FALSE(IsLatestSignature("_latest.ppg"));
  SignatureFileRecord back;
  ASSERT_TRUE(back.Load(library.ResolvePreset("_latest.sig")));
  EXPECT_EQ(back.model, "Chalk");
  // The overwrite question comes for a stock-only entry too.
  EXPECT_TRUE(library.SaveNeedsQuestion("artist"));
  // A missing thumbnail falls back to the stock "_default_.ppg".
  EXPECT_EQ(library.ThumbnailPath("artist.sig"), (stock / "Signature" / "_default_.ppg").string());
  library.DeleteUserCopies("_latest.sig");
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(fs::exists(stock / "Signature" / "_latest.sig"));
  ASSERT_TRUE(back.Load(library.ResolvePreset("_latest.sig")));
  EXPECT_EQ(back.model, "Felt Pen");
}

}  // namespace
}  // namespace wyl
