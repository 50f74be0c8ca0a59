// The small file readers driven as the fuzzer drives them
// (tests/fuzz/small_file_driver.h): a file of each kind written by the
// program's own writer reads through the driver, and every input the fuzzer
// kept (tests/data/regress/small_files/) is refused cleanly or read, never a
// crash.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/files_util.h"
#include "tests/fuzz/small_file_driver.h"
#include "tests/support/kept_inputs.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;
using fuzz::SmallFile;

std::vector<uint8_t> Bytes(const fs::path& p) {
  std::vector<uint8_t> b;
  EXPECT_TRUE(ReadWholeFile(p, &b)) << p;
  return b;
}

std::vector<uint8_t> Stored(const std::function<void(Archive&)>& store) {
  Archive ar = Archive::ForStoring();
  store(ar);
  return ar.TakeBuffer();
}

TEST(SmallFileRegress, FilesOfTheProgramsWritersReadThroughTheDriver) {
  const fs::path dir = test::ScratchDir("small_file_seeds");
  struct Case {
    SmallFile kind;
    std::function<std::vector<uint8_t>()> write;
  };
  const Case cases[] = {
      {SmallFile::kSwapBitmap,
       [&] {
         CDIBSection2 b;
         b.Create(5, 3);
         EXPECT_TRUE(b.SaveToFile(dir / "b.tmm"));
         return Bytes(dir / "b.tmm");
       }},
      {SmallFile::kKnobPanel,
       [&] {
         CKnobPanel p;
         EXPECT_EQ(p.SaveFile(dir / "p.pnl"), 1);
         return Bytes(dir / "p.pnl");
       }},
      {SmallFile::kLayerPreset,
       [&] {
         CLayerMaster m;
         m.ResetToDefault();
         m.AddLayer(10);
         EXPECT_TRUE(m.SavePreset(dir / "l.lyr"));
         return Bytes(dir / "l.lyr");
       }},
      {SmallFile::kPellixPalette,
       [&] {
         CPellixPalette p;
         p.AddColor(200, 40, 10);
         p.AddColor(20, 90, 160);
         EXPECT_TRUE(p.SaveFile(dir / "p.ppl"));
         return Bytes(dir / "p.ppl");
       }},
      {SmallFile::kPresetMeta,
       [&] {
         EXPECT_EQ(WritePresetMetaFile(dir / "m.meta", "Soft oil", 1, 3), 1);
         return Bytes(dir / "m.meta");
       }},
      {SmallFile::kColorMatch,
       [&] {
         CColorMatch c;
         CISImageEx picture;
         EXPECT_EQ(picture.Create(6, 4, 24), 0u);
         fuzz::FillTinyPicture(picture.GetPixels(), picture.GetRowBytes() * 4, 1);
         EXPECT_TRUE(c.Save(dir / "c.cmf", &picture));
         return Bytes(dir / "c.cmf");
       }},
      {SmallFile::kOutlinePreset,
       [&] {
         OutlinePresetRecord o;
         o.brush = "pencil.png";
         EXPECT_TRUE(o.Save((dir / "o.prs").string()));
         return Bytes(dir / "o.prs");
       }},
      {SmallFile::kCanvasPreset,
       [&] {
         CanvasPresetRecord c;
         c.reference = "canvas\\weave.jpg";
         EXPECT_TRUE(c.Save((dir / "c.prs").string()));
         return Bytes(dir / "c.prs");
       }},
      {SmallFile::kSignature,
       [&] {
         SignatureFileRecord s;
         s.strokes.AddPoint(0.1, 0.2, 0);
         s.strokes.AddPoint(0.4, 0.5, 1);
         EXPECT_TRUE(s.Save((dir / "s.sig").string()));
         return Bytes(dir / "s.sig");
       }},
      {SmallFile::kFullScreenLayout,
       [&] {
         CGraphicLayout l;
         l.AddDefaultLayer();
         EXPECT_TRUE(l.Save(dir / "f.lay"));
         return Bytes(dir / "f.lay");
       }},
      {SmallFile::kLightPreset,
       [&] {
         CReliefLight light;
         auto spot = std::make_unique<CReliefLightSource>();
         spot->m_nType = CReliefLightSource::Spot;
         light.AddLight(std::move(spot));
         return Stored([&](Archive& ar) { light.Serialize(ar); });
       }},
      {SmallFile::kFavoriteSheet,
       [&] {
         FavoriteSheetFile sheet((dir / "s.fav").string());
         auto item = std::make_unique<FavoriteItem>();
         item->m_sTextOrPath = "Notes";
         sheet.m_Pages[0].push_back(std::move(item));
         EXPECT_TRUE(sheet.Save());
         return Bytes(dir / "s.fav");
       }},
  };
  ASSERT_EQ(std::size(cases), static_cast<size_t>(SmallFile::kCount));
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    const std::vector<uint8_t> file = c.write();
    ASSERT_FALSE(file.empty());
    std::vector<uint8_t> in(1 + file.size(), static_cast<uint8_t>(c.kind));
    std::copy(file.begin(), file.end(), in.begin() + 1);
    EXPECT_TRUE(fuzz::ReadSmallFileInput(in.data(), in.size()));
    // Cut short, the file is refused (or read as far as it goes), never a crash.
    EXPECT_NO_THROW(fuzz::ReadSmallFileInput(in.data(), 1 + file.size() / 2));
    // The framed file, for the fuzzer's corpus.
    ASSERT_TRUE(AtomicSave(dir / ("seed-" + std::to_string(static_cast<int>(c.kind)) + ".bin"),
                           std::span<const uint8_t>(in)));
  }
}

TEST(SmallFileRegress, KeptFuzzInputsAreRefusedCleanly) {
  if (!test::ReplayKeptInputs("small_files", [](const uint8_t* data, size_t size) { fuzz::ReadSmallFileInput(data, size); }))
    GTEST_SKIP() << "no kept inputs for small_files";
}

}  // namespace
}  // namespace wyl
