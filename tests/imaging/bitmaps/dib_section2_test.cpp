// The display bitmap: states, copies, the archive record (round trip and
// refused records that stop the owner's load), and the swap file, made
// exclusively in the per-process temporary folder and the only file deleted.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "imaging/dib_section2.h"
#include "platform/core/archive.h"
#include "platform/core/temp_folder.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

struct Messages {
  std::vector<std::string> seen;
  Messages() { CDIBSection2::SetMessageHook([this](const std::string& m) { seen.push_back(m); }); }
  ~Messages() { CDIBSection2::SetMessageHook(nullptr); }
};

void Pattern(CDIBSection2& d, int w, int h) {
  d.Recreate(w, h);
  for (int i = 0; i < w * h * 4; ++i) d.GetBits()[i] = uint8_t(i * 7 + 3);
}

TEST(DIBSection2, StatesAndCopies) {
  CDIBSection2 d;
  EXPECT_TRUE(d.IsEmpty());
  EXPECT_EQ(d.GetWidth(), 2);
  EXPECT_NE(d.GetBits(), nullptr);
  d.Clear();  // empty: left alone
  EXPECT_EQ(d.GetWidth(), 2);
  Pattern(d, 5, 3);
  d.SetTag(42);
  EXPECT_FALSE(d.IsEmpty());
  d.Clear();
  EXPECT_TRUE(d.IsEmpty());
  EXPECT_EQ(d.GetWidth(), 8);
  for (int i = 0; i < 8 * 8 * 4; ++i) ASSERT_EQ(d.GetBits()[i], 0);
  CDIBSection2 src, dst, empty;
  Pattern(src, 5, 3);
  src.SetTag(7);
  Pattern(dst, 2, 2);
  dst.CopyFrom(&empty);
  dst.CopyFrom(nullptr);
  EXPECT_EQ(dst.GetWidth(), 2);
  EXPECT_FALSE(dst.IsEmpty());
  dst.CopyFrom(&src);
  EXPECT_EQ(dst.GetTag(), 7u);
  EXPECT_EQ(std::memcmp(dst.GetBits(), src.GetBits(), 60), 0);
  dst = empty;  // empty without freeing the pixels
  EXPECT_TRUE(dst.IsEmpty());
  EXPECT_EQ(dst.GetWidth(), 5);
  // Recreate at the same size still zeroes.
  src.Recreate(5, 3);
  for (int i = 0; i < 60; ++i) ASSERT_EQ(src.GetBits()[i], 0);
}

TEST(DIBSection2, ArchiveRecordRoundTrips) {
  CDIBSection2 a, fresh;
  Pattern(a, 3, 2);
  Archive out = Archive::ForStoring();
  a.Serialize(out);
  fresh.Serialize(out);  // an empty bitmap is one int32 of 1
  out.WriteInt32(1234);  // the owner's next field
  const std::vector<uint8_t> bytes = out.TakeBuffer();
  ASSERT_EQ(bytes.size(), size_t(16 + 24 + 4 + 4));
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(bytes[12], 24);
  Archive in = Archive::ForLoading(bytes);
  CDIBSection2 b, c;
  Pattern(c, 4, 4);
  b.Serialize(in);
  c.Serialize(in);  // the empty record leaves a filled bitmap as it was
  EXPECT_EQ(in.ReadInt32(), 1234);
  EXPECT_FALSE(b.IsEmpty());
  ASSERT_EQ(b.GetWidth(), 3);
  EXPECT_EQ(std::memcmp(a.GetBits(), b.GetBits(), 24), 0);
  EXPECT_FALSE(c.IsEmpty());
  EXPECT_EQ(c.GetWidth(), 4);
}

TEST(DIBSection2, RefusedRecordsStopTheLoadAndChangeNothing) {
  struct Case { const char* name; int32_t w, h, count; size_t pixels; const char* message; };
  const Case cases[] = {
      {"count differs", 3, 2, 20, 24, "Corupted Data!"},
      {"negative sizes whose 32-bit product fits", -1, -1, 4, 4, "Corupted Data!"},
      {"overflowing product", 65536, 32768, 0, 0, "Corupted Data!"},
      {"fewer bytes than counted", 3, 2, 24, 10, "Bitmap:: Data Read Error!"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Messages msgs;
    Archive out = Archive::ForStoring();
    out.WriteInt32(0);
    out.WriteInt32(k.w);
    out.WriteInt32(k.h);
    out.WriteInt32(k.count);
    out.WriteBytes(std::vector<uint8_t>(k.pixels, 9));
    Archive in = Archive::ForLoading(out.TakeBuffer());
    CDIBSection2 d;
    Pattern(d, 2, 2);
    const std::vector<uint8_t> before(d.GetBits(), d.GetBits() + 16);
    EXPECT_THROW(d.Serialize(in), ArchiveError);
    ASSERT_EQ(msgs.seen.size(), 1u);
    EXPECT_EQ(msgs.seen[0], k.message);
    EXPECT_EQ(d.GetWidth(), 2);
    EXPECT_EQ(std::vector<uint8_t>(d.GetBits(), d.GetBits() + 16), before);
  }
}

TEST(DIBSection2, SwapFileIsOursAndPrivate) {
  const auto base = test::ScratchDir("dib_section2_swap");
  SetTempBaseForTests(base);
  RemoveTempFolder();
  std::filesystem::path path;
  {
    CDIBSection2 d;
    Pattern(d, 6, 4);
    std::vector<uint8_t> px(d.GetBits(), d.GetBits() + 96);
    d.SwapOut();
    ASSERT_TRUE(d.HasSwapFile());
    EXPECT_TRUE(d.IsEmpty());
    path = d.GetSwapPath();
    EXPECT_EQ(path.parent_path(), GetTempFolder().parent_path());
    const std::string name = path.filename().string();
    ASSERT_EQ(name.size(), 3u + 7u + 4u);
    EXPECT_EQ(name.substr(0, 3), "tmp");
    EXPECT_EQ(name.substr(10), ".tmm");
    for (char ch : name.substr(3, 7)) EXPECT_TRUE(ch >= '0' && ch <= '8');
    EXPECT_EQ(std::filesystem::file_size(path), 8u + 96u);
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::others_all,
              std::filesystem::perms::none);
    d.SwapIn();
    EXPECT_FALSE(d.IsEmpty());
    EXPECT_EQ(std::vector<uint8_t>(d.GetBits(), d.GetBits() + 96), px);
    // A second bitmap never gets the same file.
    CDIBSection2 e;
    Pattern(e, 2, 2);
    e.SwapOut();
    EXPECT_NE(e.GetSwapPath(), path);
  }
  EXPECT_FALSE(std::filesystem::exists(path));
  // A file this object did not create is never deleted: a name set from
  // outside gets a file of its own instead.
  const auto foreign = GetTempFolder() / "tmp1234567.tmm";
  { std::ofstream(foreign) << "someone else's"; }
  {
    CDIBSection2 d;
    d.m_strSwapName = "tmp1234567.tmm";
    d.m_bSwap = 1;
    Pattern(d, 2, 2);
    d.SwapOut();
    EXPECT_NE(d.GetSwapPath(), foreign);
  }
  EXPECT_TRUE(std::filesystem::exists(foreign));
  RemoveTempFolder();
  SetTempBaseForTests({});
}

TEST(DIBSection2, SwapFilesThatDoNotFitAreRefused) {
  const auto dir = test::ScratchDir("dib_section2_files");
  auto write = [&](const char* name, int32_t w, int32_t h, size_t pixels) {
    std::ofstream f(dir / name, std::ios::binary);
    f.write(reinterpret_cast<const char*>(&w), 4);
    f.write(reinterpret_cast<const char*>(&h), 4);
    f << std::string(pixels, 'x');
    return dir / name;
  };
  CDIBSection2 d;
  Pattern(d, 2, 2);
  EXPECT_FALSE(d.LoadFromFile(write("zero.tmm", 0, 5, 0)));
  EXPECT_FALSE(d.LoadFromFile(write("short.tmm", 4, 4, 10)));
  EXPECT_FALSE(d.LoadFromFile(write("huge.tmm", 100000, 100000, 0)));
  EXPECT_FALSE(d.LoadFromFile(dir / "missing.tmm"));
  EXPECT_EQ(d.GetWidth(), 2);
  // Writer against reader.
  Pattern(d, 3, 5);
  ASSERT_TRUE(d.SaveToFile(dir / "good.tmm"));
  CDIBSection2 e;
  ASSERT_TRUE(e.LoadFromFile(dir / "good.tmm"));
  EXPECT_FALSE(e.IsEmpty());
  EXPECT_EQ(std::memcmp(e.GetBits(), d.GetBits(), 60), 0);
}

}  // namespace
}  // namespace wyl
