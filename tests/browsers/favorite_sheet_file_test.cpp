// The favourite sheet's file: round trips of all item kinds, the program's
// copy read until the user has one and never written, refusal of damaged
// files with the pages unchanged, item deletion with its snapshot, and the
// thumbnail and label rules of preset items.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "browsers/favorite_sheet_file.h"
#include "imaging/is_image_ex.h"
#include "platform/core/archive.h"
#include "platform/core/files_util.h"
#include "tests/support/record_damage.h"
#include "tests/support/scratch_folders.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

std::unique_ptr<FavoriteItem> Item(int32_t kind, const std::string& text, const std::string& snapshot = "") {
  auto i = std::make_unique<FavoriteItem>();
  i->m_nKind = kind;
  i->x = 40 + kind;
  i->y = 2000;
  i->width = 54;
  i->height = 50;
  i->m_crColor = RGB(179, 202, 227);
  i->m_crOutline = RGB(1, 2, 3);
  i->m_sTextOrPath = text;
  i->m_nSizeStep = -3;
  i->m_sSnapshotPath = snapshot;
  return i;
}

std::vector<uint8_t> Bytes(FavoriteSheetFile& f) {
  Archive ar = Archive::ForStoring();
  f.Serialize(ar);
  return ar.TakeBuffer();
}

class FavoriteSheet : public test::ScratchContentFolders {
 protected:
  void SetUp() override {
    test::ScratchContentFolders::SetUp();
    fs::create_directories(stock / "objectpacks");
    for (const char* name : {"default.jpg", "defaultx.jpg", "default.hdjpg", "defaultx.hdjpg", "Quorrin.jpg"}) {
      CISImageEx img;
      img.Create(80, 60, 24);
      ASSERT_EQ(img.SaveFile(stock / "objectpacks" / name, 0), kISOk);
    }
  }
  // A sheet with an item of every kind over three pages.
  static void Fill(FavoriteSheetFile& f) {
    f.m_Pages[0].push_back(Item(FavoriteItem::kPreset, "objectpacks\\Quorrin.zef"));
    f.m_Pages[0].push_back(Item(FavoriteItem::kFilledRect, "Rect"));
    f.m_Pages[2].push_back(Item(FavoriteItem::kOutlinedRect, "Rect"));
    f.m_Pages[4].push_back(Item(FavoriteItem::kLargeText, "Two\r\nlines"));
    f.m_Pages[4].push_back(Item(FavoriteItem::kSmallText, "é and ü"));
  }
};

TEST_F(FavoriteSheet, PagesReadBackWithEveryKindAndRebuildPresetThumbnails) {
  FavoriteSheetFile f;
  Fill(f);
  const std::vector<uint8_t> bytes = Bytes(f);
  Archive head = Archive::ForLoading(bytes);
  EXPECT_EQ(head.ReadInt32(), 5);
  EXPECT_EQ(head.ReadInt32(), 2);
  FavoriteSheetFile back;
  Archive ar = Archive::ForLoading(bytes);
  back.Serialize(ar);
  EXPECT_EQ(ar.GetRemaining(), 0u);
  EXPECT_EQ(Bytes(back), bytes);
  ASSERT_EQ(back.m_Pages[4].size(), 2u);
  EXPECT_EQ(back.m_Pages[4][0]->m_sTextOrPath, "Two\r\nlines");
  EXPECT_EQ(back.m_Pages[4][1]->m_sTextOrPath, "é and ü");
  EXPECT_EQ(back.m_Pages[0][0]->m_sSnapshotPath, "");
  EXPECT_TRUE(back.m_Pages[1].empty());
  // A preset's thumbnail is built from the program folder, never stored.
  EXPECT_TRUE(back.m_Pages[0][0]->m_Thumbnail.IsValid());
  EXPECT_EQ(back.m_Pages[0][0]->m_Thumbnail.GetWidth(), 53);
  EXPECT_FALSE(back.m_Pages[0][1]->m_Thumbnail.IsValid());
}

TEST_F(FavoriteSheet, ProgramCopyIsReadUntilTheUserHasOneAndNeverWritten) {
  FavoriteSheetFile shipped(FavoriteSheetFile::GetProgramCopyPath());
  Fill(shipped);
  ASSERT_TRUE(shipped.Save());
  std::vector<uint8_t> programBytes;
  ASSERT_TRUE(ReadWholeFile(FavoriteSheetFile::GetProgramCopyPath(), &programBytes));

  const std::string user = FavoriteSheetFile::GetFavoritesFilePath();
  EXPECT_EQ(user, (docs / "WYL" / "Favorites" / "WYLfavorites.fav").string());
  EXPECT_EQ(FavoriteSheetFile::GetFavoritesFolder(), (docs / "WYL" / "Favorites").string() + "/");
  FavoriteSheetFile sheet(user);
  ASSERT_TRUE(sheet.Load());
  EXPECT_EQ(sheet.m_Pages[0].size(), 2u);
  // The first save writes the user copy; the program copy stays as it was.
  sheet.m_Pages[0].pop_back();
  ASSERT_TRUE(sheet.Save());
  std::vector<uint8_t> after;
  ASSERT_TRUE(ReadWholeFile(FavoriteSheetFile::GetProgramCopyPath(), &after));
  EXPECT_EQ(after, programBytes);
  FavoriteSheetFile again(user);
  ASSERT_TRUE(again.Load());
  EXPECT_EQ(again.m_Pages[0].size(), 1u);
  // Neither file: five empty pages.
  fs::remove(user);
  fs::remove(FavoriteSheetFile::GetProgramCopyPath());
  EXPECT_FALSE(again.Load());
  for (const auto& page : again.m_Pages) EXPECT_TRUE(page.empty());
}

TEST_F(FavoriteSheet, DamagedFilesAreRefusedAndThePagesStayAsTheyWere) {
  FavoriteSheetFile f;
  Fill(f);
  const std::vector<uint8_t> good = Bytes(f);
  auto patched = [&](size_t at, int32_t v) {
    std::vector<uint8_t> b = good;
    for (int k = 0; k < 4; ++k) b[at + size_t(k)] = uint8_t(uint32_t(v) >> (8 * k));
    return b;
  };
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"ends in an item", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
      {"ends before the trailer", std::vector<uint8_t>(good.begin(), good.end() - 1)},
      {"six pages", patched(0, 6)},
      {"negative page count", patched(0, -1)},
      {"negative item count", patched(4, -2)},
      {"more items than bytes", patched(4, 1 << 28)},
      {"unknown kind", patched(8, 9)},
  };
  test::ExpectDamagedCopiesRefusedCleanly(good, [](Archive& ar) { FavoriteSheetFile().Serialize(ar); });
  const std::string user = FavoriteSheetFile::GetFavoritesFilePath();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FavoriteSheetFile kept(user);
    kept.m_Pages[3].push_back(Item(FavoriteItem::kLargeText, "kept"));
    Archive ar = Archive::ForLoading(c.bytes);
    EXPECT_THROW(kept.Serialize(ar), ArchiveError);
    ASSERT_TRUE(AtomicSave(user, c.bytes));
    std::string error;
    EXPECT_FALSE(kept.Load(&error));
    EXPECT_NE(error.find("WYLfavorites.fav"), std::string::npos) << error;
    ASSERT_EQ(kept.m_Pages[3].size(), 1u);
    EXPECT_EQ(kept.m_Pages[3][0]->m_sTextOrPath, "kept");
    EXPECT_TRUE(kept.m_Pages[0].empty());
  }
}

TEST_F(FavoriteSheet, DeletingAnItemRemovesItsOwnSnapshotAndSavesAtOnce) {
  const std::string folder = FavoriteSheetFile::GetFavoritesFolder();
  const std::string own = folder + "snap1.wst";
  const fs::path outside = test::ScratchDir("elsewhere") / "precious.txt";
  std::ofstream(own) << "snapshot";
  std::ofstream(outside) << "not the sheet's";
  const std::string climbing = folder + "../escaped.txt";
  std::ofstream(climbing) << "beside the favourites folder";
  FavoriteSheetFile sheet(FavoriteSheetFile::GetFavoritesFilePath());
  sheet.m_Pages[1].push_back(Item(FavoriteItem::kPreset, "a\\Blue_sky.003", own));
  sheet.m_Pages[1].push_back(Item(FavoriteItem::kPreset, "a\\Other.zef", outside.string()));
  sheet.m_Pages[1].push_back(Item(FavoriteItem::kPreset, "a\\Up.zef", climbing));
  FavoriteItem* first = sheet.m_Pages[1][0].get();
  // An item that is not on the given page is left alone.
  EXPECT_FALSE(sheet.DeleteItem(0, first));
  EXPECT_FALSE(sheet.DeleteItem(7, first));
  EXPECT_TRUE(fs::exists(own));
  ASSERT_TRUE(sheet.DeleteItem(1, first));
  EXPECT_FALSE(fs::exists(own));
  // The file was written at once, with the items still there.
  FavoriteSheetFile saved(FavoriteSheetFile::GetFavoritesFilePath());
  ASSERT_TRUE(saved.Load());
  EXPECT_EQ(saved.m_Pages[1].size(), 2u);
  // A snapshot path that points or climbs out of the favourites folder is
  // not deleted: the path comes from the file.
  ASSERT_TRUE(sheet.DeleteItem(1, sheet.m_Pages[1][0].get()));
  ASSERT_TRUE(sheet.DeleteItem(1, sheet.m_Pages[1][0].get()));
  EXPECT_TRUE(fs::exists(outside));
  EXPECT_TRUE(fs::exists(climbing));
  EXPECT_TRUE(sheet.m_Pages[1].empty());
}

TEST_F(FavoriteSheet, PresetThumbnailsAndLabelsFollowTheFileName) {
  const std::string objectpacks = (stock / "objectpacks").string() + "/";
  const struct {
    std::string preset, picture;
  } pictures[] = {
      {"C:\\Users\\me\\WYL\\objectpacks\\Quorrin.zef", "Quorrin.jpg"},  // its own picture, whatever folder
      {"objectpacks\\Quorrin.002", "Quorrin.jpg"},
      {"objectpacks\\Mine.zef", "default.jpg"},
      {"objectpacks\\Mine.HDZEF", "default.hdjpg"},
      {"X_Mine.zef", "defaultx.jpg"},
      {"/home/me/X_Mine.hdzef", "defaultx.hdjpg"},
  };
  for (const auto& c : pictures) EXPECT_EQ(FavoriteSheetFile::ThumbnailCandidate(c.preset), objectpacks + c.picture) << c.preset;
  CQuickBitmap thumb;
  FavoriteSheetFile::LoadThumbnail("x\\Mine.zef", thumb);
  EXPECT_EQ(thumb.GetWidth(), 53);
  EXPECT_EQ(thumb.GetHeight(), 34);
  fs::remove(stock / "objectpacks" / "default.jpg");
  CQuickBitmap none;
  FavoriteSheetFile::LoadThumbnail("x\\Mine.zef", none);
  EXPECT_FALSE(none.IsValid());
  const struct {
    std::string preset, label;
  } labels[] = {
      {"C:\\presets\\Blue_sky_night.003", "Blue sky night (Var 3)"},
      {"objectpacks\\blue_sky.hdzef", "Blue sky"},
      {"objectpacks\\Quorrin.ZEF", "Quorrin"},
      {"/home/me/plain", "Plain"},
  };
  for (const auto& c : labels) EXPECT_EQ(FavoriteSheetFile::PresetLabel(c.preset), c.label) << c.preset;
}

}  // namespace
}  // namespace wyl
