// The exchange file byte for byte, its reader against damaged files, and the
// program's file-type registration in a private XDG data folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "effects_bridge/shell_reg.h"
#include "platform/core/desktop_registration.h"
#include "platform/core/files_util.h"
#include "platform/core/known_folders.h"
#include "platform/core/process.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Bytes(std::initializer_list<int> v) {
  std::vector<uint8_t> out;
  for (int b : v) out.push_back(static_cast<uint8_t>(b));
  return out;
}

std::vector<uint8_t> Slice(const std::vector<uint8_t>& v, size_t at, size_t n) {
  return std::vector<uint8_t>(v.begin() + long(at), v.begin() + long(at + n));
}

TEST(ExchangeFile, EmptyListIsMagicHeaderCountAndEnd) {
  CShellReg reg;
  const std::vector<uint8_t> b = reg.FormatExchangeFile();
  ASSERT_EQ(b.size(), 60u);
  EXPECT_EQ(Slice(b, 0, 4), Bytes({0x07, 0xB2, 0x01, 0x00}));
  EXPECT_EQ(Slice(b, 4, 4), Bytes({0xFF, 0xFE, 0xFF, 22}));
  EXPECT_EQ(b[8], 'C');
  EXPECT_EQ(b[9], 0);
  EXPECT_EQ(Slice(b, 52, 8), Bytes({0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(ExchangeFile, EntriesAreStoredUpperCasedInOrder) {
  CShellReg reg;
  reg.AddKeyValue("input", "/Tmp/MixedCase.bmp");
  reg.AddKeyNumber("Zoom", 1.5);
  const std::vector<uint8_t> b = reg.FormatExchangeFile();
  size_t at = 56;  // after magic, header and count
  EXPECT_EQ(Slice(b, 52, 4), Bytes({2, 0, 0, 0}));
  EXPECT_EQ(Slice(b, at, 6), Bytes({0xFF, 0xFE, 0xFF, 5, 'I', 0}));
  at += 4 + 10;
  EXPECT_EQ(Slice(b, at, 4), Bytes({0xFF, 0xFE, 0xFF, 18}));
  EXPECT_EQ(b[at + 4 + 2 * 5], 'M');  // the path's case is kept
  at += 4 + 36;
  EXPECT_EQ(Slice(b, at, 12), Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));  // number 0.0, kind 0
  at += 12;
  at += 4 + 8 + 4;  // "ZOOM", empty value
  double n = 0;
  std::memcpy(&n, &b[at], 8);
  EXPECT_EQ(n, 1.5);
  EXPECT_EQ(Slice(b, at + 8, 4), Bytes({1, 0, 0, 0}));
}

TEST(ExchangeFile, LongStringsUseTheThreeByteLength) {
  CShellReg reg;
  reg.AddKeyValue("k", std::string(300, 'a'));
  const std::vector<uint8_t> b = reg.FormatExchangeFile();
  const size_t at = 56 + 4 + 2;
  EXPECT_EQ(Slice(b, at, 6), Bytes({0xFF, 0xFE, 0xFF, 0xFF, 300 & 0xFF, 300 >> 8}));
}

TEST(ExchangeFile, WrittenFileReadsBackAndLooksUpByAnyCase) {
  const fs::path dir = test::ScratchDir("exchange_rw");
  CShellReg w;
  w.AddKeyValue("output", "/a/first.bmp");
  w.AddKeyValue("OUTPUT", "/a/second.bmp");
  w.AddKeyNumber("scale", -2.25);
  ASSERT_EQ(w.WriteExchangeFile(dir / "x.vortrel"), 1);
  CShellReg r;
  r.AddKeyValue("old", "gone");
  ASSERT_EQ(r.ReadExchangeFile(dir / "x.vortrel"), 1);
  EXPECT_EQ(r.HasKey("old"), 0);
  EXPECT_EQ(r.GetString("Output"), "/a/first.bmp");  // the first of two wins
  EXPECT_EQ(r.GetNumber("SCALE"), -2.25);
  EXPECT_EQ(r.GetKind("scale"), 1);
  EXPECT_EQ(r.GetKind("output"), 0);
  EXPECT_EQ(r.GetString("missing"), "");
  EXPECT_EQ(r.GetNumber("missing"), 0.0);
  EXPECT_EQ(w.WriteExchangeFile(dir / "no-such-folder" / "x.vortrel"), 0);
}

TEST(ExchangeFile, DamagedFilesAreRefusedAndTheListKept) {
  const fs::path dir = test::ScratchDir("exchange_bad");
  CShellReg good;
  good.AddKeyValue("input", "/x.bmp");
  const std::vector<uint8_t> b = good.FormatExchangeFile();
  std::vector<uint8_t> badMagic = b;
  badMagic[0] = 0x08;
  std::vector<uint8_t> hugeCount = b;
  hugeCount[52] = 0xFF;
  hugeCount[53] = 0xFF;
  hugeCount[54] = 0xFF;
  hugeCount[55] = 0x0F;
  std::vector<uint8_t> negative = b;
  negative[55] = 0x80;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"magic", badMagic},
      {"truncated", Slice(b, 0, b.size() - 10)},
      {"count", hugeCount},
      {"negative", negative},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path f = dir / (std::string(c.name) + ".vortrel");
    ASSERT_TRUE(AtomicSave(f, c.bytes));
    CShellReg r;
    r.AddKeyValue("kept", "yes");
    std::string error;
    EXPECT_EQ(r.ReadExchangeFile(f, &error), 0);
    EXPECT_EQ(r.GetString("kept"), "yes");
    EXPECT_EQ(r.GetEntries().size(), 1u);
  }
  CShellReg r;
  EXPECT_EQ(r.ReadExchangeFile(dir / "missing.vortrel"), 0);
  // Every shorter prefix of a good file is refused.
  for (size_t n = 0; n < b.size(); ++n) {
    ASSERT_TRUE(AtomicSave(dir / "prefix.vortrel", Slice(b, 0, n)));
    CShellReg p;
    p.AddKeyValue("kept", "yes");
    EXPECT_EQ(p.ReadExchangeFile(dir / "prefix.vortrel"), 0) << n;
    EXPECT_EQ(p.GetString("kept"), "yes") << n;
  }
}

class FileTypesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = test::ScratchDir("file_types");
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("XDG_DATA_DIRS", (root / "system").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (root / "etc").c_str(), 1);
  }
  fs::path root;
};

TEST_F(FileTypesTest, RegistersTheTemplateTypeOnceAndAddsTheDot) {
  std::string error;
  ASSERT_EQ(CShellReg::RegisterFileTypes("wpk", "WYL.Document", "WYL Template", &error), 0) << error;
  const fs::path xml = root / "data" / "mime" / "packages" / "wylvora.xml";
  const fs::path desktop = root / "data" / "applications" / "wylvora.desktop";
  std::string x, d, list;
  ASSERT_TRUE(ReadWholeFile(xml, &x));
  ASSERT_TRUE(ReadWholeFile(desktop, &d));
  ASSERT_TRUE(ReadWholeFile(root / "config" / "mimeapps.list", &list));
  EXPECT_NE(x.find("<mime-type type=\"application/x-wyl-document\">\n    <comment>WYL Template</comment>\n"
                   "    <glob pattern=\"*.wpk\"/>"),
            std::string::npos)
      << x;
  EXPECT_NE(x.find("<glob pattern=\"*.vortrel\"/>"), std::string::npos);
  EXPECT_NE(x.find("<glob pattern=\"*.tamsor\"/>"), std::string::npos);
  EXPECT_NE(d.find("Exec=" + QuoteExecArgument(GetProgramPath().string()) + " %f\n"), std::string::npos) << d;
  EXPECT_NE(d.find("MimeType=application/x-wyl-document;\n"), std::string::npos);
  EXPECT_NE(list.find("[Default Applications]\napplication/x-wyl-document=wylvora.desktop;\n"), std::string::npos);
  EXPECT_EQ(FindMimeTypeHandler("application/x-wyl-document"), "wylvora.desktop");
  if (!FindProgramInPath("update-mime-database").empty()) {
    EXPECT_TRUE(fs::exists(root / "data" / "mime" / "mime.cache")) << error;
  }

  // The second registration finds everything in place and writes nothing.
  const auto t1 = fs::last_write_time(xml), t2 = fs::last_write_time(desktop);
  std::string list2;
  ASSERT_EQ(CShellReg::RegisterFileTypes(".wpk", "WYL.Document", "WYL Template"), 0);
  EXPECT_EQ(fs::last_write_time(xml), t1);
  EXPECT_EQ(fs::last_write_time(desktop), t2);
  ASSERT_TRUE(ReadWholeFile(root / "config" / "mimeapps.list", &list2));
  EXPECT_EQ(list2, list);
}

TEST_F(FileTypesTest, AUsersOwnDefaultIsKept) {
  ASSERT_TRUE(CreateFolders(root / "config"));
  ASSERT_TRUE(AtomicSave(root / "config" / "mimeapps.list",
                         "[Added Associations]\ntext/plain=ed.desktop;\n\n[Default Applications]\n"
                         "application/x-wyl-document=other.desktop;\nimage/png=viewer.desktop;\n"));
  ASSERT_EQ(CShellReg::RegisterFileTypes(".wpk", "WYL.Document", "WYL Template"), 0);
  std::string list;
  ASSERT_TRUE(ReadWholeFile(root / "config" / "mimeapps.list", &list));
  EXPECT_NE(list.find("application/x-wyl-document=other.desktop;"), std::string::npos);
  EXPECT_EQ(list.find("wylvora.desktop"), std::string::npos);
  EXPECT_NE(list.find("text/plain=ed.desktop;"), std::string::npos);
  // other.desktop is not installed, so the type's handler is ours.
  EXPECT_EQ(FindMimeTypeHandler("application/x-wyl-document"), "wylvora.desktop");
  EXPECT_EQ(FindMimeTypeHandler("application/x-tamsor-exchange"), "");
}

TEST_F(FileTypesTest, ExecArgumentsAreQuotedForTheDesktopEntry) {
  struct Case {
    const char* arg;
    const char* quoted;
  } cases[] = {
      {"/usr/bin/wylvora", "\"/usr/bin/wylvora\""},
      {"/opt/my app/w", "\"/opt/my app/w\""},
      {"/a\"b$c`d", "\"/a\\\\\"b\\\\$c\\\\`d\""},
      {"/a\\b", "\"/a\\\\\\\\b\""},
      {"/100%/w", "\"/100%%/w\""},
  };
  for (const Case& c : cases) EXPECT_EQ(QuoteExecArgument(c.arg), c.quoted) << c.arg;
  EXPECT_EQ(CShellReg::MimeTypeForProgId("WYL.Document"), "application/x-wyl-document");
  EXPECT_EQ(CShellReg::MimeTypeForProgId("..My  Prog.."), "application/x-my-prog");
}

}  // namespace
}  // namespace wyl
