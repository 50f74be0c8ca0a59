// The finishing panes' preset library and the canvas and outline preset
// records: round trips, refusal of damaged records, the listing rules of the
// overlay, what a load sets in the document, the custom profile's curve and
// the canvas preset's thumbnail.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "document/wyl_doc.h"
#include "imaging/is_image_ex.h"
#include "panes/canvas_preset.h"
#include "panes/outline_preset.h"
#include "panes/pane_preset_folder.h"
#include "panes/tenuity_profile.h"
#include "platform/core/archive.h"
#include "tests/support/record_damage.h"
#include "tests/support/scratch_folders.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Bytes(const CanvasPresetRecord& r) {
  Archive ar = Archive::ForStoring();
  r.Write(ar);
  return ar.TakeBuffer();
}

std::vector<uint8_t> Bytes(const OutlinePresetRecord& r) {
  Archive ar = Archive::ForStoring();
  r.Write(ar);
  return ar.TakeBuffer();
}

CanvasPresetRecord CustomProfilePreset() {
  CanvasPresetRecord r;
  r.reference = "objectpacks\\canvas1.bgp";
  r.strength = 140;
  r.tenuity = kCustomProfile;
  r.SetProfilePoints({{0, 0.15}, {0.45, 1.0}, {1, 0.2}});
  r.table = BuildProfileTable(r.ProfilePoints(), kCanvasProfileTension);
  return r;
}

TEST(CanvasPreset, RecordsReadBackFieldForFieldAndByteForByte) {
  CanvasPresetRecord none;
  none.reference = "";
  const CanvasPresetRecord cases[] = {none, CustomProfilePreset()};
  for (const CanvasPresetRecord& r : cases) {
    SCOPED_TRACE(r.reference);
    const std::vector<uint8_t> bytes = Bytes(r);
    Archive ar = Archive::ForLoading(bytes);
    CanvasPresetRecord back;
    back.Read(ar);
    EXPECT_EQ(ar.GetRemaining(), 0u);
    EXPECT_EQ(back.reference, r.reference);
    EXPECT_EQ(back.strength, r.strength);
    EXPECT_EQ(back.tenuity, r.tenuity);
    EXPECT_EQ(back.pointsX, r.pointsX);
    EXPECT_EQ(back.pointsY, r.pointsY);
    EXPECT_EQ(back.table, r.table);
    EXPECT_EQ(Bytes(back), bytes);
  }
  // Layout: reference, strength, type, count, points, 256 bytes, 0.
  const std::vector<uint8_t> b = Bytes(CustomProfilePreset());
  Archive ar = Archive::ForLoading(b);
  EXPECT_EQ(ar.ReadString(), "objectpacks\\canvas1.bgp");
  EXPECT_EQ(ar.ReadInt32(), 140);
  EXPECT_EQ(ar.ReadInt32(), 3);
  EXPECT_EQ(ar.ReadInt32(), 3);
  EXPECT_EQ(ar.ReadInt32(), 0);
  EXPECT_EQ(ar.ReadInt32(), 1500);
  EXPECT_EQ(ar.GetRemaining(), 4u * 4 + 256 + 4);
}

TEST(CanvasPreset, DamagedOrHostileRecordsAreRefusedAndChangeNothing) {
  auto with = [](auto change) {
    CanvasPresetRecord r = CustomProfilePreset();
    change(r);
    return Bytes(r);
  };
  std::vector<uint8_t> hugeCount = Bytes(CustomProfilePreset());
  // The point count sits after the reference (3 + 2 x 23 bytes) and two ints.
  const size_t countAt = 3 + 2 * 23 + 8;
  hugeCount[countAt + 3] = 0x7F;
  const std::vector<uint8_t> full = Bytes(CustomProfilePreset());
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"ends in the table", std::vector<uint8_t>(full.begin(), full.end() - 100)},
      {"ends before the trailer", std::vector<uint8_t>(full.begin(), full.end() - 2)},
      {"empty", {}},
      {"climbs out", with([](CanvasPresetRecord& r) { r.reference = "..\\..\\etc\\passwd"; })},
      {"two folders", with([](CanvasPresetRecord& r) { r.reference = "a\\b\\c.jpg"; })},
      {"absolute", with([](CanvasPresetRecord& r) { r.reference = "/etc/passwd"; })},
      {"strength", with([](CanvasPresetRecord& r) { r.strength = 201; })},
      {"tenuity type", with([](CanvasPresetRecord& r) { r.tenuity = 4; })},
      {"point value", with([](CanvasPresetRecord& r) { r.pointsY[1] = 10001; })},
      {"point count", hugeCount},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CanvasPresetRecord kept;
    kept.reference = "kept\\kept.jpg";
    Archive ar = Archive::ForLoading(c.bytes);
    EXPECT_THROW(kept.Read(ar), ArchiveError);
    EXPECT_EQ(kept.reference, "kept\\kept.jpg");
    EXPECT_TRUE(kept.pointsX.empty());
    EXPECT_EQ(kept.table, CanvasPresetRecord::IdentityTable());
  }
  test::ExpectDamagedCopiesRefusedCleanly(full, [](Archive& ar) { CanvasPresetRecord().Read(ar); });
  // A file that cannot be read reports why.
  CanvasPresetRecord r;
  std::string error;
  EXPECT_FALSE(r.Load("/nonexistent/x.prs", &error));
  EXPECT_FALSE(error.empty());
}

TEST(CanvasPreset, ReferenceIsFolderAndFileAndResolvesUnderTheProgramFolder) {
  const struct {
    std::string path, reference;
  } refs[] = {
      {"/usr/share/wylvora/objectpacks/canvas1.bgp", "objectpacks\\canvas1.bgp"},
      {"/home/me/Pictures/linen.jpg", "Pictures\\linen.jpg"},
      {"canvas1.bgp", "canvas1.bgp"},
      {"", ""},
  };
  for (const auto& c : refs) EXPECT_EQ(CanvasPresetRecord::ReferenceFromPath(c.path), c.reference) << c.path;
  CanvasPresetRecord r;
  r.reference = "objectpacks\\canvas1.bgp";
  EXPECT_EQ(r.CanvasPath("/opt/wyl"), "/opt/wyl/objectpacks/canvas1.bgp");
  EXPECT_EQ(r.CanvasPath("/opt/wyl/"), "/opt/wyl/objectpacks/canvas1.bgp");
  r.reference = "";
  EXPECT_EQ(r.CanvasPath("/opt/wyl"), "");
}

TEST(CanvasPreset, LoadSetsTheWorkingCanvasAndSaveTakesItBack) {
  CWYLDoc doc;
  doc.Panes().PanePreview().Create(4, 4);
  const CanvasPresetRecord r = CustomProfilePreset();
  r.ApplyToDocument(doc, "/opt/wyl");
  EXPECT_EQ(doc.Composer().CanvasStrengthLive(), 140);
  EXPECT_EQ(doc.Composer().CanvasModeLive(), 3);
  EXPECT_EQ(doc.Composer().CanvasCurveLive(), r.table);
  EXPECT_EQ(doc.Composer().CanvasTextureLive(), fs::path("/opt/wyl/objectpacks/canvas1.bgp"));
  // The texture is read again by the next preview.
  EXPECT_FALSE(doc.Panes().PanePreview().IsValid());
  // The applied set is the pane's to change, not a load's.
  EXPECT_EQ(doc.Composer().CanvasPaneStrength(), 100);
  const CanvasPresetRecord saved = CanvasPresetRecord::FromDocument(doc, r.ProfilePoints());
  EXPECT_EQ(Bytes(saved), Bytes(r));
}

TEST(TenuityProfile, TableFollowsTheCardinalSpline) {
  std::array<uint8_t, 256> identity{};
  for (int i = 0; i < 256; ++i) identity[size_t(i)] = uint8_t(i);
  EXPECT_EQ(BuildProfileTable({{0, 0}, {1, 1}}, 0.3), identity);
  EXPECT_EQ(BuildProfileTable({{0, 0}, {1, 1}}, kCanvasProfileTension), identity);
  // Inputs 0, 16, ..., 240 of a curve through (0.5, 0.8).
  const std::array<uint8_t, 256> t = BuildProfileTable({{0, 0}, {0.5, 0.8}, {1, 1}}, 0.3);
  const int expected[16] = {0, 28, 55, 82, 109, 136, 161, 185, 204, 217, 225, 231, 237, 242, 247, 251};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(t[size_t(i * 16)], expected[i]) << i * 16;
  // Heights closer than 4/256 give a level segment at the first height.
  const std::array<uint8_t, 256> level = BuildProfileTable({{0, 0.5}, {1, 0.51}}, 0.3);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(level[size_t(i)], 128) << i;
}

// A 2 x 1 sample, a black-or-white mask and a one-pixel texture.
struct ThumbCase {
  const char* what;
  int tenuity, strength, mask;
  uint8_t expected;
};

TEST(CanvasPreset, ThumbnailWeighsTheTextureByTenuityStrengthAndMask) {
  // Pixel (200, 200, 200), texture 100 against level 128: amount 56 at
  // strength 100, then weighted by the tenuity and kept off by the mask.
  const ThumbCase cases[] = {
      {"thin light", kThinLight, 100, 255, 156},     // int(200/255 x 56) = 43; (157 x 255) >> 8
      {"thin dark", kThinDark, 100, 255, 187},       // int(55/255 x 56) = 12; (188 x 255) >> 8
      {"uniform", kUniformThin, 100, 255, 143},      // 56; (144 x 255) >> 8
      {"custom, table 128", kCustomProfile, 100, 255, 171},  // 128 x 56 / 255 = 28; (172 x 255) >> 8
      {"strength 0", kThinLight, 0, 255, 199},       // only the mask's >> 8 rounding
      {"no mask", kUniformThin, 200, 0, 199},
  };
  CISImageEx texture;
  texture.Create(1, 1, 24);
  std::fill(texture.GetPixels(), texture.GetPixels() + 3, uint8_t(100));
  for (const ThumbCase& c : cases) {
    SCOPED_TRACE(c.what);
    CISImageEx sample, mask;
    sample.Create(2, 1, 24);
    std::fill(sample.GetPixels(), sample.GetPixels() + 6, uint8_t(200));
    mask.Create(2, 1, 24);
    std::fill(mask.GetPixels(), mask.GetPixels() + 6, uint8_t(c.mask));
    CanvasPresetRecord p;
    p.tenuity = c.tenuity;
    p.strength = c.strength;
    p.table.fill(128);
    RenderCanvasPresetThumbnail(sample, mask, texture, 128, p, nullptr);
    EXPECT_EQ(sample.GetPixels()[0], c.expected);
    EXPECT_EQ(sample.GetPixels()[5], c.expected);
  }
}

TEST(CanvasPreset, CustomProfileThumbnailCarriesTheProfilePictureAsAMark) {
  CanvasPresetRecord p = CustomProfilePreset();
  CISImageEx picture;
  DrawProfilePicture(p.table, p.ProfilePoints(), 160, 100, picture);
  ASSERT_EQ(picture.m_nWidth, 160u);
  // The curve passes the top near x = 0.45 and is light; the field is dark.
  int light = 0;
  for (uint32_t x = 0; x < 160; ++x) light += picture.GetPixels()[x * 3] >= 131;
  EXPECT_GT(light, 0);
  EXPECT_LT(picture.GetPixels()[(50 * 160 + 2) * 3], 131);
  CISImageEx sample, mask, texture;
  sample.Create(160, 100, 24);
  std::fill(sample.GetPixels(), sample.GetPixels() + 160 * 100 * 3, uint8_t(200));
  mask.Create(160, 100, 24);
  texture.Create(1, 1, 24);
  std::fill(texture.GetPixels(), texture.GetPixels() + 3, uint8_t(128));
  CISImageEx plain;
  plain.Copy(sample);
  RenderCanvasPresetThumbnail(sample, mask, texture, 128, p, &picture);
  // Every pixel is the sample (199 after the black mask's blend) blended
  // with the picture: 130/256 over the field, 190/256 over the curve.
  for (size_t i = 0; i < size_t(160) * 100 * 3; i += 3) {
    const int q = picture.GetPixels()[i], w = q >= 131 ? 190 : 130;
    ASSERT_EQ(sample.GetPixels()[i], (199 * (255 - w) + q * w) >> 8) << i;
  }
  // Other tenuity types get no mark.
  p.tenuity = kUniformThin;
  RenderCanvasPresetThumbnail(plain, mask, texture, 128, p, &picture);
  EXPECT_EQ(plain.GetPixels()[0], (200 * 255) >> 8);
}

TEST(OutlinePreset, RecordsReadBackAndKeepColourOnlyForSolidLines) {
  OutlinePresetRecord solid;
  solid.colour = 0x1E3C64;
  solid.brush = "ink.png";
  OutlinePresetRecord fromImage = solid;
  fromImage.style = 1;
  for (const OutlinePresetRecord& r : {solid, fromImage}) {
    const std::vector<uint8_t> bytes = Bytes(r);
    EXPECT_EQ(bytes.size(), 12 * 4 + 4 + 2 * 7u);  // twelve ints and a wide string
    Archive ar = Archive::ForLoading(bytes);
    OutlinePresetRecord back;
    back.Read(ar);
    EXPECT_EQ(ar.GetRemaining(), 0u);
    EXPECT_EQ(back.colour, r.style == 0 ? r.colour : 0u);
    EXPECT_EQ(back.brush, "ink.png");
    EXPECT_EQ(Bytes(back), bytes);
    // The same bytes as the document's own outline record of these settings.
    CWYLDoc doc;
    back.ApplyToDocument(doc, "/opt/wyl");
    Archive mine = Archive::ForStoring();
    doc.WriteOutlineSettings(mine);
    EXPECT_EQ(mine.TakeBuffer(), bytes);
  }
}

TEST(OutlinePreset, LoadWithoutTheWindowSetsTheDocumentsOutline) {
  OutlinePresetRecord r;
  r.method = 2;
  r.simplify = 35;
  r.density = 280;
  r.brushSize = 90;
  r.pressure = 128;
  r.brush = "missing.png";
  r.mode = 1;
  CWYLDoc doc;
  r.ApplyToDocument(doc, "/opt/wyl");
  EXPECT_EQ(doc.m_outline.method, 2);
  EXPECT_DOUBLE_EQ(doc.m_outline.simplify, 3.5);
  EXPECT_DOUBLE_EQ(doc.m_outline.density, 12.0);
  EXPECT_DOUBLE_EQ(doc.m_outline.brushSize, 0.9);
  EXPECT_EQ(doc.m_outline.pressure, 127);  // 127 and 128 are both neutral
  EXPECT_EQ(doc.m_outline.mixMode, 1);
  // Whether or not the brush exists.
  EXPECT_EQ(doc.m_outline.brushPath, "/opt/wyl/Brushes/missing.png");
}

TEST(OutlinePreset, DamagedOrHostileRecordsAreRefusedAndChangeNothing) {
  auto with = [](auto change) {
    OutlinePresetRecord r;
    r.brush = "pencil.png";
    change(r);
    return Bytes(r);
  };
  const std::vector<uint8_t> full = with([](OutlinePresetRecord&) {});
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"ends early", std::vector<uint8_t>(full.begin(), full.end() - 6)},
      {"method", with([](OutlinePresetRecord& r) { r.method = 5; })},
      {"source", with([](OutlinePresetRecord& r) { r.source = -1; })},
      {"style", with([](OutlinePresetRecord& r) { r.style = 4; })},
      {"mode", with([](OutlinePresetRecord& r) { r.mode = 7; })},
      {"brush leaves its folder", with([](OutlinePresetRecord& r) { r.brush = "../../secret.png"; })},
      {"brush with a backslash", with([](OutlinePresetRecord& r) { r.brush = "a\\b.png"; })},
  };
  test::ExpectDamagedCopiesRefusedCleanly(full, [](Archive& ar) { OutlinePresetRecord().Read(ar); });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OutlinePresetRecord kept;
    kept.brush = "kept.png";
    Archive ar = Archive::ForLoading(c.bytes);
    EXPECT_THROW(kept.Read(ar), ArchiveError);
    EXPECT_EQ(kept.brush, "kept.png");
    EXPECT_EQ(kept.method, 1);
  }
}

class PresetFolders : public test::ScratchContentFolders {
 protected:
  static void Touch(const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "x";
  }
};

TEST_F(PresetFolders, ListingMergesBothFoldersOnceHidesMarkedStockAndFindsDefault) {
  for (const char* f : {"default.prs", "b.prs", "hidden.prs", "b.ppg", "_default_.ppg", "notes.txt"})
    Touch(stock / "canvas" / f);
  for (const char* f : {"b.prs", "c.prs", "hidden_deleted_.prs", "c.ppg"}) Touch(User("canvas") / f);
  PanePresetFolder folder(kCanvasPresets);
  const PanePresetListing list = folder.List();
  EXPECT_EQ(list.fileNames, (std::vector<std::string>{"b.prs", "c.prs", "default.prs"}));
  EXPECT_EQ(list.displayNames, (std::vector<std::string>{"B", "C", "Default"}));
  EXPECT_EQ(list.defaultPosition, 2u);
  // Thumbnails: the user copy, else the stock one, else the sample picture.
  EXPECT_EQ(folder.ThumbnailPath("c.prs"), (User("canvas") / "c.ppg").string());
  EXPECT_EQ(folder.ThumbnailPath("b.prs"), (stock / "canvas" / "b.ppg").string());
  EXPECT_EQ(folder.ThumbnailPath("default.prs"), folder.SamplePath());
  EXPECT_EQ(folder.MaskPath(), (stock / "canvas" / "_defaultmask_.ppg").string());
  EXPECT_EQ(PanePresetFolder(kOutlinePresets).MaskPath(), "");
  // Without "Default" the default position is the first preset.
  EXPECT_EQ(PanePresetFolder(kLightsPresets).List().defaultPosition, 0u);
}

TEST_F(PresetFolders, DeleteRemovesOnlyUserCopiesAndTheStockPresetComesBack) {
  for (const char* f : {"b.prs", "b.ppg", "s.prs"}) Touch(stock / "canvas" / f);
  for (const char* f : {"b.prs", "b.ppg"}) Touch(User("canvas") / f);
  PanePresetFolder folder(kCanvasPresets);
  folder.DeleteUserCopies("b.prs");
  EXPECT_FALSE(fs::exists(User("canvas") / "b.prs"));
  EXPECT_FALSE(fs::exists(User("canvas") / "b.ppg"));
  EXPECT_TRUE(fs::exists(stock / "canvas" / "b.prs"));
  EXPECT_EQ(folder.ResolvePreset("b.prs"), (stock / "canvas" / "b.prs").string());
  folder.DeleteUserCopies("s.prs");  // stock only: nothing to delete
  EXPECT_TRUE(fs::exists(stock / "canvas" / "s.prs"));
  EXPECT_EQ(folder.List().fileNames, (std::vector<std::string>{"b.prs", "s.prs"}));
}

TEST_F(PresetFolders, OverwriteQuestionFollowsEachPanesRule) {
  Touch(stock / "canvas" / "s.prs");
  Touch(stock / "lights" / "s.mat");
  Touch(User("lights") / "u.mat");
  // Canvas, layers and outline ask whenever a copy exists; the material
  // pane only when the user file exists.
  EXPECT_TRUE(PanePresetFolder(kCanvasPresets).SaveNeedsQuestion("s"));
  EXPECT_FALSE(PanePresetFolder(kCanvasPresets).SaveNeedsQuestion("new preset"));
  EXPECT_FALSE(PanePresetFolder(kLightsPresets).SaveNeedsQuestion("s"));
  EXPECT_TRUE(PanePresetFolder(kLightsPresets).SaveNeedsQuestion("u"));
  EXPECT_EQ(PanePresetFolder(kLightsPresets).UserThumbnailPath("u"), (User("lights") / "u.jpg").string());
  EXPECT_EQ(PanePresetFolder::PresetTitle("/a/b/soft impasto.mat"), "soft impasto");
}

}  // namespace
}  // namespace wyl
