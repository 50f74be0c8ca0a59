// The settings-key wrapper over the program's settings store: path mapping,
// checked reads of every kind, enumeration and deletion of key trees.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "effects_bridge/sa_reg_key.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

class RegKeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Profile::SetProfileRootForTests(test::ScratchDir("sa_reg_key"));
    store = std::make_unique<Profile>("RegKeyTest");
  }
  void TearDown() override { Profile::SetProfileRootForTests({}); }
  std::unique_ptr<Profile> store;
};

const char* kProgramKey = "Software\\DIZe64ZIZ\\Wylvora x64 PRO";

TEST_F(RegKeyTest, ProgramKeyPathsAreTheSettingsSections) {
  EXPECT_EQ(CSARegKey::SectionForPath(std::string(kProgramKey) + "\\Settings"), "Settings");
  EXPECT_EQ(CSARegKey::SectionForPath("software\\dize64ziz\\wylvora x64 pro\\Batch\\Sub"), "Batch\\Sub");
  EXPECT_EQ(CSARegKey::SectionForPath("Software\\corvanti\\Enhancer\\"), "Software\\corvanti\\Enhancer");
  EXPECT_EQ(CSARegKey::SectionForPath(std::string(kProgramKey) + "X\\Settings"),
            std::string(kProgramKey) + "X\\Settings");
  // An empty first sub-path is left out.
  EXPECT_EQ(CSARegKey::ComposePath("A", "", "C"), "A\\C");
  EXPECT_EQ(CSARegKey::ComposePath("A", nullptr, nullptr), "A");

  store->WriteProfileInt("Settings", "n", 7);
  CSARegKey key(*store);
  ASSERT_EQ(key.OpenKey(RegRoot::kCurrentUser, kProgramKey, "", "Settings"), kRegOk);
  EXPECT_EQ(key.ReadDword("n", 0), 7);
  EXPECT_EQ(key.GetMode(), 1);
}

TEST_F(RegKeyTest, ReadsCheckKindAndLength) {
  CSARegKey w(*store);
  ASSERT_EQ(w.CreateKey(RegRoot::kCurrentUser, "Software\\corvanti\\Enhancer"), kRegOk);
  const std::string longPath = "/opt/" + std::string(300, 'x') + "/enhancer";
  EXPECT_EQ(w.WriteString("path", longPath), kRegOk);
  EXPECT_EQ(w.WriteDword("count", uint32_t(0xFFFFFFFEu)), kRegOk);
  EXPECT_EQ(w.WriteDouble("scale", 1.25), kRegOk);
  EXPECT_EQ(w.WriteString("notnum", "1.5x"), kRegOk);
  const uint8_t blob[3] = {1, 2, 3};
  EXPECT_EQ(w.WriteBinary("blob", blob, 3), kRegOk);
  EXPECT_EQ(w.WriteBool("flag", 200), kRegOk);
  w.Close();

  CSARegKey r(*store);
  r.Use64BitView();
  ASSERT_EQ(r.OpenKey(RegRoot::kCurrentUser, "Software\\corvanti\\Enhancer"), kRegOk);
  EXPECT_EQ(r.ReadString("path", ""), longPath);  // long values are read whole
  EXPECT_EQ(r.ReadString("missing", "def"), "def");
  EXPECT_EQ(r.ReadString("count", "def"), "def");  // a number is not text
  EXPECT_EQ(r.ReadDword("count", uint32_t(0)), 0xFFFFFFFEu);
  EXPECT_EQ(r.ReadDword("path", 9), 9);  // text is not a number
  EXPECT_EQ(r.ReadDword("flag", 0), 200);
  EXPECT_DOUBLE_EQ(r.ReadDouble("scale", 0), 1.25);
  EXPECT_DOUBLE_EQ(r.ReadDouble("notnum", 2.5), 2.5);
  EXPECT_DOUBLE_EQ(r.ReadDouble("missing", 3.5), 3.5);

  uint8_t buf[8] = {};
  uint32_t size = 2;
  Profile::Kind kind{};
  EXPECT_EQ(r.ReadRaw("blob", buf, &size, &kind), kRegMoreData);  // nothing copied past the buffer
  EXPECT_EQ(size, 3u);
  EXPECT_EQ(buf[0], 0);
  size = sizeof buf;
  EXPECT_EQ(r.ReadRaw("blob", buf, &size, &kind), kRegOk);
  EXPECT_EQ(kind, Profile::Kind::kBinary);
  EXPECT_EQ(std::memcmp(buf, blob, 3), 0);
  size = sizeof buf;
  EXPECT_EQ(r.ReadRaw("count", buf, &size), kRegOk);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(buf[0], 0xFE);
  EXPECT_EQ(r.ReadRaw("missing", buf, &size), kRegNotFound);

  // A key opened for reading takes no writes.
  EXPECT_EQ(r.WriteString("path", "x"), kRegAccessDenied);
  r.Close();
  EXPECT_EQ(r.ReadString("path", "closed"), "closed");
  EXPECT_EQ(r.WriteString("path", "x"), kRegInvalidHandle);
}

TEST_F(RegKeyTest, OpenAndCreateRefuseWhatHasNoStore) {
  CSARegKey k(*store);
  EXPECT_EQ(k.OpenKey(RegRoot::kCurrentUser, "Software\\Nobody"), kRegNotFound);
  EXPECT_FALSE(k.IsOpen());
  EXPECT_EQ(k.ReadString("v", "d"), "d");

  static std::vector<std::string> messages;
  messages.clear();
  CSARegKey::SetMessageHook([](const std::string& t) { messages.push_back(t); });
  EXPECT_EQ(k.CreateKey(RegRoot::kLocalMachine, "Software\\X"), kRegAccessDenied);
  EXPECT_EQ(k.GetMode(), 0);
  CSARegKey::SetMessageHook(nullptr);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("Error opening writable key in the system Registry:\nHKEY_LOCAL_MACHINE\\Software\\X\n", 0),
            0u)
      << messages[0];
  EXPECT_EQ(k.OpenKey(RegRoot::kLocalMachine, kProgramKey), kRegNotFound);
}

TEST_F(RegKeyTest, EnumeratesAndDeletesWholeTrees) {
  for (const char* sub : {"Tree\\A", "Tree\\A\\Deep\\Deeper", "Tree\\B", "Other"}) {
    CSARegKey w(*store);
    ASSERT_EQ(w.CreateKey(RegRoot::kCurrentUser, sub), kRegOk);
    ASSERT_EQ(w.WriteDword("v", 1), kRegOk);
    ASSERT_EQ(w.WriteString("w", "x"), kRegOk);
  }
  CSARegKey k(*store);
  std::vector<std::string> names = {"stale"};
  EXPECT_EQ(k.EnumSubKeys(RegRoot::kCurrentUser, "Tree", names), kRegOk);
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(k.EnumValueNames(RegRoot::kCurrentUser, "Tree\\B", names), kRegOk);
  EXPECT_EQ(names, (std::vector<std::string>{"v", "w"}));
  names = {"kept"};
  EXPECT_EQ(k.EnumSubKeys(RegRoot::kCurrentUser, "Missing", names), kRegNotFound);
  EXPECT_EQ(names, (std::vector<std::string>{"kept"}));

  EXPECT_EQ(k.DeleteKey(RegRoot::kCurrentUser, "Tree", "A"), kRegOk);  // three levels
  EXPECT_EQ(k.OpenKey(RegRoot::kCurrentUser, "Tree\\A\\Deep\\Deeper"), kRegNotFound);
  EXPECT_EQ(k.OpenKey(RegRoot::kCurrentUser, "Tree\\B"), kRegOk);
  k.Close();
  EXPECT_EQ(k.DeleteKey(RegRoot::kCurrentUser, "Tree"), kRegOk);
  EXPECT_EQ(k.DeleteKey(RegRoot::kCurrentUser, "Tree"), kRegNotFound);
  EXPECT_EQ(k.DeleteKey(RegRoot::kCurrentUser, kProgramKey), kRegAccessDenied);  // never the whole store
  EXPECT_EQ(store->GetProfileInt("Other", "v", 0), 1);

  // What was written is in the file, for the next process.
  Profile again("RegKeyTest");
  EXPECT_EQ(again.GetProfileString("Other", "w"), "x");
  EXPECT_EQ(again.GetProfileInt("Tree\\B", "v", 0), 0);
}

}  // namespace
}  // namespace wyl
