// The batch list: its editing rules, the byte form of its record, the round
// trip through "batch.save", and a table of damaged and hostile lists that
// are refused with a message while the list in memory stays as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/archive.h"
#include "platform/core/files_util.h"
#include "tests/support/record_damage.h"
#include "tests/support/scratch_folders.h"
#include "document/batch/batch_list.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

std::vector<int> Statuses(const CBatchList& list) {
  std::vector<int> out;
  for (int i = 0; i < list.GetCount(); ++i) out.push_back(list.GetStatus(i));
  return out;
}

CBatchList ListWithStatuses(const std::vector<int>& statuses) {
  CBatchList list;
  for (size_t i = 0; i < statuses.size(); ++i) {
    list.Add("/photos/p" + std::to_string(i) + ".jpg");
    list.SetStatus(static_cast<int>(i), statuses[i]);
  }
  return list;
}

TEST(BatchList, AddFindAndOutOfRangeAccess) {
  CBatchList list;
  EXPECT_EQ(list.Add("/p/cat.jpg"), 1);
  EXPECT_EQ(list.Add("/p/dog.jpg"), 1);
  EXPECT_EQ(list.Add("/p/cat.jpg"), 0);
  EXPECT_EQ(list.Add("/p/Cat.jpg"), 1);  // another letter case is another file here
  EXPECT_EQ(list.Add("p/rel.jpg"), 0);
  EXPECT_EQ(list.Add("/p/line\nbreak.jpg"), 0);
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.Find("/p/Cat.jpg"), 2);
  EXPECT_EQ(list.Find("/p/cow.jpg"), -1);
  EXPECT_EQ(list.GetPath(5), "");
  EXPECT_EQ(list.GetStatus(-1), 0);
  list.SetStatus(7, 3);
  list.RemoveAt(9);
  EXPECT_EQ(list.GetCount(), 3);
}

TEST(BatchList, CheckOperationsAndPending) {
  CBatchList inv = ListWithStatuses({0, 1, 2, 3});
  inv.InvertChecks();
  EXPECT_EQ(Statuses(inv), (std::vector<int>{1, 0, 0, 3}));
  CBatchList reset = ListWithStatuses({1, 2, 3, 1});
  reset.ResetChecks();
  EXPECT_EQ(Statuses(reset), (std::vector<int>{0, 0, 3, 0}));

  EXPECT_FALSE(CBatchList().HasPending());
  EXPECT_FALSE(ListWithStatuses({1, 3, 1}).HasPending());
  EXPECT_TRUE(ListWithStatuses({1, 2}).HasPending());  // an interrupted painting is done again
  EXPECT_TRUE(ListWithStatuses({3, 0}).HasPending());
}

TEST(BatchList, RemoveRangeRules) {
  struct Case {
    int first, last;
    std::vector<std::string> left;
  } cases[] = {{0, 0, {"p0", "p1", "p2", "p3"}}, {4, 6, {"p0", "p1", "p2", "p3"}},
               {-1, 2, {"p0", "p1", "p2", "p3"}}, {2, 1, {"p0", "p1", "p2", "p3"}},
               {1, 3, {"p0", "p3"}},             {2, 99, {"p0", "p1"}}};
  for (const Case& c : cases) {
    CBatchList list = ListWithStatuses({0, 0, 0, 0});
    list.RemoveRange(c.first, c.last);
    std::vector<std::string> names;
    for (int i = 0; i < list.GetCount(); ++i)
      names.push_back(fs::path(list.GetPath(i)).stem().string());
    EXPECT_EQ(names, c.left) << c.first << ".." << c.last;
  }
}

TEST(BatchList, EmptyRecordIsTwelveBytes) {
  Archive ar = Archive::ForStoring();
  CBatchList().Serialize(ar);
  EXPECT_EQ(ar.TakeBuffer(),
            (std::vector<uint8_t>{0xC4, 0xB6, 0x01, 0x00, 0, 0, 0, 0, 0xFF, 0, 0, 0}));
}

TEST(BatchList, RecordBytesOfOneEntry) {
  CBatchList list;
  list.Add("/a");
  list.SetStatus(0, 2);
  Archive ar = Archive::ForStoring();
  list.Serialize(ar);
  EXPECT_EQ(ar.TakeBuffer(), (std::vector<uint8_t>{0xC4, 0xB6, 0x01, 0x00, 1, 0, 0, 0,   // magic, n
                                                   0xFF, 0xFE, 0xFF, 2, '/', 0, 'a', 0,  // path
                                                   2, 0, 0, 0, 0xFF, 0, 0, 0,            // status, 255
                                                   0xFF, 0, 0, 0}));                     // end mark
}

class BatchListFile : public test::ScratchContentFolders {};

TEST_F(BatchListFile, SaveAndLoadKeepOrderPathsAndStatuses) {
  CBatchList list;
  list.Add("/Fotos/Straße/café.jpg");
  list.Add("/Фото/кот.png");
  list.Add("/" + std::string(300, 'x') + ".jpg");  // takes the longer length form
  list.Add("/p/a.tif");
  list.SetStatus(0, 1);
  list.SetStatus(1, 3);
  list.SetStatus(2, 2);
  std::string err;
  ASSERT_TRUE(list.Save(&err)) << err;
  EXPECT_EQ(CBatchList::GetSaveFilePath(), User("Batch") / "batch.save");

  CBatchList back;
  back.Add("/old.jpg");
  ASSERT_TRUE(back.Load(&err)) << err;
  ASSERT_EQ(back.GetCount(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(back.GetPath(i), list.GetPath(i));
    EXPECT_EQ(back.GetStatus(i), list.GetStatus(i));
  }
}

TEST_F(BatchListFile, MissingFileLoadsNothingAndKeepsTheList) {
  CBatchList list;
  list.Add("/p/cat.jpg");
  std::string err;
  EXPECT_TRUE(list.Load(&err));
  EXPECT_EQ(list.GetCount(), 1);
}

// Builds a record by hand, so that each bad case differs from a good list in
// one point.
struct RecordBuilder {
  Archive ar = Archive::ForStoring();
  RecordBuilder& Int(int32_t v) { ar << v; return *this; }
  RecordBuilder& Str(const std::string& s) { ar << s; return *this; }
  RecordBuilder& Entry(const std::string& path, int32_t status, int32_t sep = 255) {
    return Str(path).Int(status).Int(sep);
  }
  std::vector<uint8_t> Bytes() { return ar.TakeBuffer(); }
};

TEST_F(BatchListFile, SeparatorsOtherThan255LoadNormally) {
  const auto bytes = RecordBuilder().Int(112324).Int(2).Entry("/p/a.jpg", 0, 7).Entry("/p/b.jpg", 1, -1).Int(0).Bytes();
  ASSERT_TRUE(WriteWholeFile(CBatchList::GetSaveFilePath(), bytes));
  CBatchList list;
  std::string err;
  ASSERT_TRUE(list.Load(&err)) << err;
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.GetStatus(1), 1);
}

TEST_F(BatchListFile, DamagedAndHostileListsAreRefusedAndChangeNothing) {
  std::vector<uint8_t> huge_string = RecordBuilder().Int(112324).Int(1).Bytes();
  // A wide string claiming 2^62 characters through the 64-bit length form.
  for (uint8_t b : {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})
    huge_string.push_back(b);
  for (uint8_t b : {0, 0, 0, 0, 0, 0, 0, 0x40}) huge_string.push_back(b);

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty file", {}},
      {"not a batch list", RecordBuilder().Int(112325).Int(0).Int(255).Bytes()},
      {"cut inside the count", {0xC4, 0xB6, 0x01, 0x00, 1, 0}},
      {"cut before the end mark", RecordBuilder().Int(112324).Int(1).Entry("/p/a.jpg", 0).Bytes()},
      {"cut inside a path", [] {
         auto b = RecordBuilder().Int(112324).Int(1).Entry("/p/a.jpg", 0).Int(255).Bytes();
         b.resize(14);
         return b;
       }()},
      {"negative count", RecordBuilder().Int(112324).Int(-1).Int(255).Bytes()},
      {"count far beyond the data", RecordBuilder().Int(112324).Int(0x7FFFFFFF).Int(255).Bytes()},
      {"string longer than the file", huge_string},
      {"unknown status", RecordBuilder().Int(112324).Int(1).Entry("/p/a.jpg", 9).Int(255).Bytes()},
      {"negative status", RecordBuilder().Int(112324).Int(1).Entry("/p/a.jpg", -2).Int(255).Bytes()},
      {"relative path", RecordBuilder().Int(112324).Int(1).Entry("../../etc/passwd", 0).Int(255).Bytes()},
      {"empty path", RecordBuilder().Int(112324).Int(1).Entry("", 0).Int(255).Bytes()},
      {"path with a line break", RecordBuilder().Int(112324).Int(1).Entry("/p/a\n.jpg", 0).Int(255).Bytes()},
      {"path with a NUL", RecordBuilder().Int(112324).Int(1).Entry(std::string("/p/a\0b.jpg", 10), 0).Int(255).Bytes()},
      {"data after the end mark", RecordBuilder().Int(112324).Int(0).Int(255).Int(1).Bytes()},
  };
  const fs::path file = CBatchList::GetSaveFilePath();
  for (const Case& c : cases) {
    ASSERT_TRUE(WriteWholeFile(file, c.bytes)) << c.what;
    CBatchList list;
    list.Add("/kept/one.jpg");
    list.SetStatus(0, 2);
    std::string err;
    EXPECT_FALSE(list.Load(&err)) << c.what;
    EXPECT_EQ(err.rfind("Batch list not loaded\n", 0), 0u) << c.what << ": " << err;
    ASSERT_EQ(list.GetCount(), 1) << c.what;
    EXPECT_EQ(list.GetPath(0), "/kept/one.jpg") << c.what;
    EXPECT_EQ(list.GetStatus(0), 2) << c.what;
  }
}

TEST(BatchList, DamagedCopiesOfARecordRaiseOnlyTheArchiveError) {
  CBatchList list = ListWithStatuses({0, 1, 3});
  Archive ar = Archive::ForStoring();
  list.Serialize(ar);
  test::ExpectDamagedCopiesRefusedCleanly(ar.TakeBuffer(), [](Archive& in) {
    CBatchList l;
    l.Serialize(in);
  });
}

}  // namespace
}  // namespace wyl
