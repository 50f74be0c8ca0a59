// The template archive's bytes, the writer's rules and the reader's
// tolerance; the installer's folders, questions and messages; hostile and
// damaged archives refused with the user's folders exactly as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/archive.h"
#include "platform/core/files_util.h"
#include "templates/packs/archive_installer.h"
#include "templates/packs/template_archive.h"
#include "tests/fuzz/template_archive_driver.h"
#include "tests/support/scratch_folders.h"
#include "tests/support/kept_inputs.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

ArchiveRecord Rec(const std::string& name, const std::string& data) { return {name, Bytes(data)}; }

// Writes a file of the user's (or of the stock tree), making its folder.
bool Put(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  return AtomicSave(p, std::string_view(text));
}

TemplateArchive SmallArchive() {
  TemplateArchive a;
  a.templateFiles = {Rec("Oil.zef", "ZEF21 template"), Rec("Oil.ze2", "palettes"), Rec("Oil.000", "variation"),
                     Rec("PREV+Oil.zef.jpg", "preview")};
  a.helpFiles = {Rec("Oil.htm", "<html></html>"), Rec("Oil_art.jpg", "art")};
  a.effectFiles = {Rec("Mine.vevev", "effect")};
  a.layerFiles = {Rec("Canvas.prf", "preset"), Rec("Canvas.ppg", "thumb")};
  return a;
}

TEST(TemplateArchive, StringsAndFieldsHaveTheirBytes) {
  TemplateArchive a;
  a.hasEffectSection = a.hasLayerSection = false;
  const std::vector<uint8_t> b = BuildTemplateArchive(a);
  // Magic 856201, then "WYL archive file" in the wide form.
  ASSERT_GE(b.size(), 8u);
  EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 8), (std::vector<uint8_t>{0x89, 0x10, 0x0D, 0, 0xFF, 0xFE, 0xFF, 16}));
  // It ends with "end": FF FE FF 03 65 00 6E 00 64 00.
  const std::vector<uint8_t> end{0xFF, 0xFE, 0xFF, 3, 'e', 0, 'n', 0, 'd', 0};
  EXPECT_EQ(std::vector<uint8_t>(b.end() - 10, b.end()), end);
  // No thumbnail: the tag, then 0 and nothing else; empty sections: tag, count 0.
  Archive ar = Archive::ForLoading(b);
  EXPECT_EQ(ar.ReadInt32(), kTemplateArchiveMagic);
  EXPECT_EQ(ar.ReadString(), "WYL archive file");
  EXPECT_EQ(ar.ReadInt32(), 7);
  EXPECT_EQ(ar.ReadString(), "This is my template....");
  EXPECT_EQ(ar.ReadString(), "(c)");
  EXPECT_EQ(ar.ReadString(), "Free to use");
  EXPECT_EQ(ar.ReadString(), "thumbnail");
  EXPECT_EQ(ar.ReadInt32(), 0);
  EXPECT_EQ(ar.ReadString(), "objectpacks");
  EXPECT_EQ(ar.ReadInt32(), 0);
  EXPECT_EQ(ar.ReadString(), "help");
  EXPECT_EQ(ar.ReadInt32(), 0);
  EXPECT_EQ(ar.ReadString(), "end");
  EXPECT_EQ(ar.GetRemaining(), 0u);
}

TEST(TemplateArchive, ReadsBackWhatItWrites) {
  TemplateArchive a = SmallArchive();
  a.header = TemplateArchiveHeaderFor("Oils");
  a.thumbnail = Bytes("jpeg bytes");
  a.templateFiles.push_back(Rec("Empty.txt", ""));   // a 0-byte file
  a.templateFiles.push_back(Rec("Oil.ze2", "again"));  // the same name twice
  a.info = std::string(300, 'i');                    // the 0xFF + 16-bit count form
  TemplateArchive b;
  ASSERT_EQ(ReadTemplateArchive(BuildTemplateArchive(a), &b), ArchiveReadStatus::kOk);
  EXPECT_EQ(a, b);
  EXPECT_EQ(ProposedSubFolderOf(b.header), "Oils");
}

TEST(TemplateArchive, ProposedSubFolders) {
  EXPECT_EQ(ProposedSubFolderOf("WYL archive file"), "");
  EXPECT_EQ(ProposedSubFolderOf("WYL archive file:Oils"), "Oils");
  EXPECT_EQ(ProposedSubFolderOf("WYL archive file:Oils:Two"), "Oils:Two");
  EXPECT_EQ(ProposedSubFolderOf(":Oils"), "");
  EXPECT_EQ(TemplateArchiveHeaderFor(""), "WYL archive file");
}

// The sections a reader accepts after "help", any version, 8-bit strings.
TEST(TemplateArchive, ReaderTolerance) {
  struct Case {
    const char* what;
    bool effects, layers;
    const char* last;
    ArchiveReadStatus expect;
  } cases[] = {
      {"both sections", true, true, "end", ArchiveReadStatus::kOk},
      {"no effect section", false, true, "end", ArchiveReadStatus::kOk},
      {"no layer section", true, false, "end", ArchiveReadStatus::kOk},
      {"neither", false, false, "end", ArchiveReadStatus::kOk},
      {"another last tag", true, true, "fin", ArchiveReadStatus::kNoEndTag},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TemplateArchive a = SmallArchive();
    a.hasEffectSection = c.effects;
    a.hasLayerSection = c.layers;
    if (!c.effects) a.effectFiles.clear();
    if (!c.layers) a.layerFiles.clear();
    a.reachedEnd = std::string(c.last) == "end";
    a.lastTag = c.last;
    for (int32_t version : {3, 7, 9}) {
      a.version = version;
      TemplateArchive b;
      std::string error;
      EXPECT_EQ(ReadTemplateArchive(BuildTemplateArchive(a), &b, &error), c.expect);
      EXPECT_EQ(b.layerFiles, a.layerFiles);
      EXPECT_EQ(b.effectFiles, a.effectFiles);
      if (c.expect == ArchiveReadStatus::kNoEndTag) {
        EXPECT_EQ(error, kNoEndTagMessage);
      }
    }
  }
  // An archive of 8-bit strings (the older form) reads the same.
  Archive ar = Archive::ForStoring();
  auto narrow = [&](const std::string& s) {
    ar.WriteByte(static_cast<uint8_t>(s.size()));
    ar.WriteBytes(s.data(), s.size());
  };
  ar.WriteInt32(kTemplateArchiveMagic);
  narrow("WYL archive file:Old");
  ar.WriteInt32(5);
  narrow("info");
  narrow("(c) caf\xE9");
  narrow("legal");
  narrow("thumbnail");
  ar.WriteInt32(0);
  narrow("objectpacks");
  ar.WriteInt32(1);
  narrow("Old.zef");
  ar.WriteInt32(2);
  ar.WriteBytes("ab", 2);
  ar.WriteInt32(0);
  narrow("help");
  ar.WriteInt32(0);
  narrow("end");
  TemplateArchive b;
  ASSERT_EQ(ReadTemplateArchive(ar.GetBytes(), &b), ArchiveReadStatus::kOk);
  EXPECT_EQ(b.copyright, "(c) caf\xC3\xA9");
  EXPECT_EQ(ProposedSubFolderOf(b.header), "Old");
  ASSERT_EQ(b.templateFiles.size(), 1u);
  EXPECT_EQ(b.templateFiles[0], Rec("Old.zef", "ab"));
}

TEST(TemplateArchive, ReaderRefusesDamage) {
  std::string error;
  std::vector<uint8_t> b = BuildTemplateArchive(SmallArchive());
  b[0] ^= 1;
  EXPECT_EQ(ReadTemplateArchive(b, nullptr, &error), ArchiveReadStatus::kNotArchive);
  EXPECT_EQ(error, "Error\nFile is not a WYL Archive file!");
  b[0] ^= 1;
  // Cut anywhere before the end tag is read whole: damaged.
  for (size_t cut = 0; cut < b.size(); ++cut) {
    const ArchiveReadStatus s = ReadTemplateArchive(std::span<const uint8_t>(b.data(), cut), nullptr, &error);
    if (cut < 4) {  // not even the magic
      EXPECT_EQ(s, ArchiveReadStatus::kNotArchive) << cut;
      continue;
    }
    EXPECT_EQ(s, ArchiveReadStatus::kDamaged) << cut;
    EXPECT_NE(error.find("damaged"), std::string::npos) << cut;
  }
}

TEST(TemplateArchive, WriterListsRecordsAndRefusesAMissingFile) {
  const fs::path dir = test::ScratchDir("archive_writer");
  auto file = [&](const std::string& name, const std::string& text) {
    EXPECT_TRUE(AtomicSave(dir / name, std::string_view(text)));
    return dir / name;
  };
  TemplateArchiveSources src;
  src.installSubFolder = "Oils";
  src.subFolderPrefix = "Oils_";
  src.templateFiles = {file("A.zef", "zef"), file("A.ze2", "ze2")};
  src.previews = {file("Oils_A.zef.jpg", "p")};
  src.helpFiles = {file("A.htm", "page")};
  src.layerFiles = {file("Empty.jpg", "")};
  const fs::path out = dir / "out.wpk";
  std::string error;
  ASSERT_TRUE(WriteTemplateArchiveFile(out, src, &error)) << error;
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadWholeFile(out, &bytes));
  TemplateArchive a;
  ASSERT_EQ(ReadTemplateArchive(bytes, &a), ArchiveReadStatus::kOk);
  EXPECT_EQ(a.header, "WYL archive file:Oils");
  ASSERT_EQ(a.templateFiles.size(), 3u);  // two template files and the preview
  EXPECT_EQ(a.templateFiles[2].name, "PREV+A.zef.jpg");
  EXPECT_EQ(a.helpFiles[0], Rec("A.htm", "page"));
  EXPECT_EQ(a.layerFiles[0], Rec("Empty.jpg", ""));
  EXPECT_TRUE(a.thumbnail.empty());
  EXPECT_EQ(PreviewRecordName("A.000.jpg", "Oils_"), "PREV+A.000.jpg");

  // A listed file that cannot be read: the message, no archive left, an old one untouched.
  src.effectFiles = {dir / "Missing.vevev"};
  EXPECT_FALSE(WriteTemplateArchiveFile(dir / "new.wpk", src, &error));
  EXPECT_EQ(error, "Error\nCannot open file:\n" + (dir / "Missing.vevev").string());
  EXPECT_FALSE(fs::exists(dir / "new.wpk"));
  EXPECT_FALSE(WriteTemplateArchiveFile(out, src, &error));
  std::vector<uint8_t> still;
  ASSERT_TRUE(ReadWholeFile(out, &still));
  EXPECT_EQ(still, bytes);
}

TEST(TemplateArchive, InstallableNames) {
  struct Case {
    const char* stored;
    const char* expect;  // nullptr: refused
  } cases[] = {
      {"Oil.zef", "Oil.zef"},
      {"Sub\\Oil.ze2", "Oil.ze2"},  // old archives: backslash separators
      {"a/b/Oil.000", "Oil.000"},
      {"PREV+Oil.jpg", "PREV+Oil.jpg"},
      {"..", nullptr},
      {"../evil.zef", nullptr},
      {"..\\..\\evil.zef", nullptr},
      {"a/../../evil", nullptr},
      {"/etc/passwd", nullptr},
      {"\\evil", nullptr},
      {"C:\\Windows\\evil.dll", nullptr},
      {"c:evil", nullptr},
      {"", nullptr},
      {"dir/", nullptr},
      {".", nullptr},
      {"a\nb", nullptr},
      {"..hidden", "..hidden"},
  };
  for (const Case& c : cases) {
    const auto n = InstallableName(c.stored);
    if (c.expect) {
      EXPECT_EQ(n.value_or("<refused>"), c.expect) << c.stored;
    } else {
      EXPECT_FALSE(n) << c.stored;
    }
  }
  EXPECT_EQ(CleanInstallSubFolder("My/Style"), "My_Style");
  EXPECT_EQ(CleanInstallSubFolder("a<b>c:d\"e\\f|g?h*"), "a_b_c_d_e_f_g_h_");
  EXPECT_EQ(CleanInstallSubFolder(".."), "__");
  EXPECT_EQ(CleanInstallSubFolder("  Oils "), "Oils");
  EXPECT_EQ(CleanInstallSubFolder("   "), "");
  EXPECT_EQ(ArchiveDisplayName("/dl/oil paint.wpk"), "Oil paint");
}

// --- the installer ----------------------------------------------------------------

// Every entry below a folder: relative path -> contents (links as "link:" + target).
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  if (!fs::exists(root, ec)) return out;
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const fs::path rel = it->path().lexically_relative(root);
    if (it->is_symlink()) {
      out[rel.string()] = "link:" + fs::read_symlink(it->path()).string();
    } else if (it->is_regular_file()) {
      std::string text;
      ReadWholeFile(it->path(), &text);
      out[rel.string()] = text;
    } else {
      out[rel.string()] = "<folder>";
    }
  }
  return out;
}

class InstallerTest : public test::ScratchContentFolders {
 protected:
  fs::path WriteArchive(const std::vector<uint8_t>& bytes, const std::string& name = "oil.wpk") {
    const fs::path p = test::ScratchDir("downloads_" + name) / name;
    EXPECT_TRUE(AtomicSave(p, std::span<const uint8_t>(bytes)));
    return p;
  }
  fs::path WriteArchive(const TemplateArchive& a, const std::string& name = "oil.wpk") {
    return WriteArchive(BuildTemplateArchive(a), name);
  }
  InstallPrompts Prompts() {
    InstallPrompts p;
    p.confirm = [this](const InstallOffer& offer, std::string* sub) {
      offers.push_back(offer);
      if (typedSubFolder) *sub = *typedSubFolder;
      return confirmAnswer;
    };
    p.askYesNo = [this](const std::string& q) {
      questions.push_back(q);
      if (yesNo.empty()) return false;
      const bool yes = yesNo.front();
      yesNo.erase(yesNo.begin());
      return yes;
    };
    p.tell = [this](const std::string& m) { messages.push_back(m); };
    return p;
  }
  InstallOutcome Install(const fs::path& archive) {
    InstallPrompts p = Prompts();
    return InstallTemplateArchive(archive, p);
  }
  std::string Read(const fs::path& p) {
    std::string t;
    ReadWholeFile(p, &t);
    return t;
  }

  std::vector<InstallOffer> offers;
  std::vector<std::string> questions, messages;
  std::vector<bool> yesNo;
  bool confirmAnswer = true;
  std::optional<std::string> typedSubFolder;
};

TEST_F(InstallerTest, InstallsEveryFileIntoTheUserFolders) {
  TemplateArchive a = SmallArchive();
  a.thumbnail = Bytes("thumb");
  a.info = "About my oil";
  const InstallOutcome o = Install(WriteArchive(a, "oil paint.wpk"));
  EXPECT_EQ(o.result, 1);
  ASSERT_EQ(offers.size(), 1u);
  EXPECT_EQ(offers[0].templateName, "Oil paint");
  EXPECT_EQ(offers[0].info, "About my oil");
  EXPECT_EQ(offers[0].thumbnail, Bytes("thumb"));
  EXPECT_EQ(offers[0].proposedSubFolder, "");
  EXPECT_TRUE(questions.empty());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Archive installed\nThe template 'oil paint.wpk' was installed OK.");
  EXPECT_EQ(Read(User("objectpacks") / "Oil.zef"), "ZEF21 template");
  EXPECT_EQ(Read(User("objectpacks") / "Oil.000"), "variation");
  EXPECT_EQ(Read(User("objectpacks") / "Oil.htm"), "<html></html>");
  EXPECT_EQ(Read(User("Preview") / "Oil.zef.jpg"), "preview");
  EXPECT_EQ(Read(User("Vortrel") / "Mine.vevev"), "effect");
  EXPECT_EQ(Read(User("Layers") / "Canvas.ppg"), "thumb");
  EXPECT_EQ(o.written.size(), 9u);
  // Nothing of the staging is left, nothing written to the stock tree.
  for (const auto& [rel, text] : Snapshot(docs / "WYL")) EXPECT_EQ(rel.find(".wpk-install"), std::string::npos) << rel;
  EXPECT_TRUE(Snapshot(stock).empty());
}

TEST_F(InstallerTest, SubFolderIsCleanedAndNamesThePreviews) {
  TemplateArchive a = SmallArchive();
  a.header = TemplateArchiveHeaderFor("Oils");
  typedSubFolder = "My/Style";
  const InstallOutcome o = Install(WriteArchive(a));
  ASSERT_EQ(o.result, 1);
  EXPECT_EQ(offers[0].proposedSubFolder, "Oils");
  EXPECT_EQ(o.subFolder, "My_Style");
  EXPECT_EQ(Read(User("objectpacks") / "My_Style" / "Oil.zef"), "ZEF21 template");
  EXPECT_EQ(Read(User("objectpacks") / "My_Style" / "Oil_art.jpg"), "art");
  EXPECT_EQ(Read(User("Preview") / "My_Style_Oil.zef.jpg"), "preview");
  EXPECT_EQ(messages.back(), "Archive installed\n'oil.wpk' was installed. (Folders will be grouped on the top of Presets)");
}

TEST_F(InstallerTest, SecondInstallAsksAndNoChangesNothing) {
  const fs::path archive = WriteArchive(SmallArchive());
  ASSERT_EQ(Install(archive).result, 1);
  // The user edits the installed files.
  ASSERT_TRUE(Put(User("objectpacks") / "Oil.zef", "mine"));
  ASSERT_TRUE(Put(User("Vortrel") / "Mine.vevev", "my effect"));
  const auto before = Snapshot(docs);
  messages.clear();
  // No to the template question: nothing written, no message.
  yesNo = {false};
  InstallOutcome o = Install(archive);
  EXPECT_EQ(o.result, 0);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0], "File Exist\nThe file 'Oil.zef' already exist.\nContinue Overwriting the template?");
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(Snapshot(docs), before);
  // Yes, then No for the effect and the two layer files: three skipped.
  questions.clear();
  yesNo = {true, false, false, false};
  o = Install(archive);
  EXPECT_EQ(o.result, 1);
  ASSERT_EQ(questions.size(), 4u);
  EXPECT_EQ(questions[1], "VEVEV exist\nYou already have VEVEV with the same name: Mine.vevev\n\nOverwrite?");
  EXPECT_EQ(questions[2], "Layers File exist\nYou already have Layers file with the same name: Canvas.prf\n\nOverwrite?");
  EXPECT_EQ(o.skipped, 3);
  EXPECT_EQ(messages.back(), "Archive installed\nThe template 'oil.wpk' was installed OK.\nSkipped: 3 files");
  EXPECT_EQ(Read(User("objectpacks") / "Oil.zef"), "ZEF21 template");
  EXPECT_EQ(Read(User("Vortrel") / "Mine.vevev"), "my effect");
}

TEST_F(InstallerTest, AnotherTemplateOfTheUserIsNotReplacedWithoutAsking) {
  ASSERT_TRUE(Put(User("objectpacks") / "Portrait.zef", "my portrait"));
  ASSERT_TRUE(Put(User("objectpacks") / "Portrait.htm", "my page"));
  TemplateArchive a = SmallArchive();
  a.templateFiles.push_back(Rec("Portrait.zef", "theirs"));
  a.helpFiles.push_back(Rec("portrait.HTM", "their page"));  // another case of the same name
  yesNo = {false, false};
  const InstallOutcome o = Install(WriteArchive(a));
  EXPECT_EQ(o.result, 1);
  EXPECT_EQ(questions.size(), 2u);
  EXPECT_EQ(o.skipped, 2);
  EXPECT_EQ(Read(User("objectpacks") / "Portrait.zef"), "my portrait");
  EXPECT_EQ(Read(User("objectpacks") / "Portrait.htm"), "my page");
  EXPECT_FALSE(fs::exists(User("objectpacks") / "portrait.HTM"));
}

TEST_F(InstallerTest, AStockTemplateOfTheNameIsNoReasonToAsk) {
  ASSERT_TRUE(Put(stock / "objectpacks" / "Oil.zef", "stock"));
  EXPECT_EQ(Install(WriteArchive(SmallArchive())).result, 1);
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(Read(stock / "objectpacks" / "Oil.zef"), "stock");
  EXPECT_EQ(Read(User("objectpacks") / "Oil.zef"), "ZEF21 template");
}

TEST_F(InstallerTest, CancelAndEndTagWarning) {
  // Cancel in the install dialog: nothing, no message; no archive chosen: nothing.
  confirmAnswer = false;
  EXPECT_EQ(Install(WriteArchive(SmallArchive())).result, 0);
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(Snapshot(docs).empty());
  InstallPrompts p = Prompts();
  p.chooseArchive = [] { return std::optional<fs::path>(); };
  EXPECT_EQ(InstallTemplateArchive("", p).result, 0);
  confirmAnswer = true;
  // A last tag other than "end": the files are installed, the warning, result 0.
  TemplateArchive a = SmallArchive();
  a.reachedEnd = false;
  a.lastTag = "more";
  EXPECT_EQ(Install(WriteArchive(a)).result, 0);
  EXPECT_EQ(messages.back(), kNoEndTagMessage);
  EXPECT_EQ(Read(User("objectpacks") / "Oil.zef"), "ZEF21 template");
}

TEST_F(InstallerTest, DuplicateAndFolderedNamesLandInTheirFolder) {
  TemplateArchive a = SmallArchive();
  a.templateFiles.push_back(Rec("Old\\Styles\\Oil.jpg", "first icon"));
  a.templateFiles.push_back(Rec("Oil.jpg", "generated icon"));  // the icon made when packing follows
  ASSERT_EQ(Install(WriteArchive(a)).result, 1);
  EXPECT_EQ(Read(User("objectpacks") / "Oil.jpg"), "generated icon");
  EXPECT_FALSE(fs::exists(User("objectpacks") / "Old"));
}

// Hostile and damaged archives: each refused with a message, the user's
// folders (with a template and a link of the user's already there) exactly as
// they were, and nothing written anywhere else.
TEST_F(InstallerTest, HostileArchivesAreRefusedAndChangeNothing) {
  const fs::path outside = test::ScratchDir("outside");
  ASSERT_TRUE(Put(User("objectpacks") / "Mine.zef", "my own"));
  ASSERT_TRUE(Put(outside / "victim.txt", "safe"));
  fs::create_directory_symlink(outside, User("objectpacks") / "Linked");

  const std::vector<uint8_t> good = BuildTemplateArchive(SmallArchive());
  auto withName = [](int section, const std::string& name) {
    TemplateArchive a = SmallArchive();
    std::vector<ArchiveRecord>* s[] = {&a.templateFiles, &a.helpFiles, &a.effectFiles, &a.layerFiles};
    s[section]->push_back(Rec(name, "evil"));
    return BuildTemplateArchive(a);
  };
  // The size field of the first record patched.
  auto withSize = [&](int32_t size) {
    TemplateArchive a = SmallArchive();
    std::vector<uint8_t> b = BuildTemplateArchive(a);
    const std::vector<uint8_t> name{0xFF, 0xFE, 0xFF, 7, 'O', 0, 'i', 0, 'l', 0, '.', 0, 'z', 0, 'e', 0, 'f', 0};
    auto at = std::search(b.begin(), b.end(), name.begin(), name.end()) + name.size();
    for (int k = 0; k < 4; ++k) at[k] = uint8_t(uint32_t(size) >> (8 * k));
    return b;
  };
  auto withCount = [&](int32_t count) {
    std::vector<uint8_t> b = withSize(14);  // unchanged
    const std::vector<uint8_t> tag{'o', 0, 'b', 0, 'j', 0, 'e', 0, 'c', 0, 't', 0, 'p', 0, 'a', 0, 'c', 0, 'k', 0, 's', 0};
    auto at = std::search(b.begin(), b.end(), tag.begin(), tag.end()) + tag.size();
    for (int k = 0; k < 4; ++k) at[k] = uint8_t(uint32_t(count) >> (8 * k));
    return b;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* message;  // the start of the message
  };
  std::vector<Case> cases = {
      {"parent folder in a template name", withName(0, "../../evil.zef"), "Error\nThe template archive holds a file"},
      {"backslash climb in a help name", withName(1, "..\\..\\..\\evil.htm"), "Error\nThe template archive holds a file"},
      {"climb inside a folder part", withName(2, "x/../../../evil.vevev"), "Error\nThe template archive holds a file"},
      {"absolute layer name", withName(3, "/tmp/evil.prf"), "Error\nThe template archive holds a file"},
      {"drive letter", withName(0, "C:\\Windows\\evil.zef"), "Error\nThe template archive holds a file"},
      {"preview that climbs", withName(0, "PREV+../evil.jpg"), "Error\nThe template archive holds a file"},
      {"preview without a name", withName(0, "PREV+"), "Error\nThe template archive holds a file"},
      {"empty name", withName(1, ""), "Error\nThe template archive holds a file"},
      {"control character", withName(2, "ev\til"), "Error\nThe template archive holds a file"},
      {"huge size", withSize(0x7FFFFFF0), "Error\nThe template archive is damaged"},
      {"negative size", withSize(-5), "Error\nThe template archive is damaged"},
      {"size one past the end", withSize(static_cast<int32_t>(good.size())), "Error\nThe template archive is damaged"},
      {"huge record count", withCount(0x7FFFFFFF), "Error\nThe template archive is damaged"},
      {"negative record count", withCount(-1), "Error\nThe template archive is damaged"},
      {"wrong magic", std::vector<uint8_t>(good.begin() + 1, good.end()), "Error\nFile is not a WYL Archive file!"},
      {"empty file", {}, "Error\nFile is not a WYL Archive file!"},
  };
  // Truncation at points through every field.
  for (size_t cut : {size_t(6), size_t(10), good.size() / 4, good.size() / 2, good.size() - 11, good.size() - 1})
    cases.push_back({"truncated", std::vector<uint8_t>(good.begin(), good.begin() + cut), "Error\nThe template archive is damaged"});

  const auto before = Snapshot(docs);
  const auto outsideBefore = Snapshot(outside);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages.clear();
    offers.clear();
    const InstallOutcome o = Install(WriteArchive(c.bytes, "hostile.wpk"));
    EXPECT_EQ(o.result, 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind(c.message, 0), 0u) << messages[0];
    EXPECT_TRUE(offers.empty());  // refused before the install dialog
    EXPECT_EQ(Snapshot(docs), before);
    EXPECT_EQ(Snapshot(outside), outsideBefore);
  }
  // A sub-folder that is a link of the user's: refused, nothing written through it.
  typedSubFolder = "Linked";
  messages.clear();
  EXPECT_EQ(Install(WriteArchive(good, "linked.wpk")).result, 0);
  EXPECT_NE(messages.at(0).find("is a link"), std::string::npos);
  EXPECT_EQ(Snapshot(docs), before);
  EXPECT_EQ(Snapshot(outside), outsideBefore);
}

TEST_F(InstallerTest, AFailureWhileMovingPutsEverythingBack) {
  ASSERT_TRUE(Put(User("objectpacks") / "Oil.zef", "my own"));
  // "Layers" is a file: the layer files cannot move into place, after the
  // template files already have.
  ASSERT_TRUE(Put(docs / "WYL" / "Layers", "not a folder"));
  const auto before = Snapshot(docs);
  yesNo = {true};
  const InstallOutcome o = Install(WriteArchive(SmallArchive()));
  EXPECT_EQ(o.result, 0);
  EXPECT_EQ(messages.back().rfind("Error\nCannot install template.", 0), 0u);
  EXPECT_EQ(Snapshot(docs), before);
}

// A symlinked target file is replaced as a link, never written through.
TEST_F(InstallerTest, ALinkInPlaceOfAFileIsReplacedNotFollowed) {
  const fs::path outside = test::ScratchDir("outside_file");
  ASSERT_TRUE(Put(outside / "victim.txt", "safe"));
  fs::create_directories(User("objectpacks"));
  fs::create_symlink(outside / "victim.txt", User("objectpacks") / "Oil.ze2");
  ASSERT_EQ(Install(WriteArchive(SmallArchive())).result, 1);
  EXPECT_EQ(Read(outside / "victim.txt"), "safe");
  EXPECT_FALSE(fs::is_symlink(User("objectpacks") / "Oil.ze2"));
  EXPECT_EQ(Read(User("objectpacks") / "Oil.ze2"), "palettes");
}

TEST(TemplateArchiveRegress, KeptFuzzInputsAreReadOrRefusedCleanly) {
  const std::vector<uint8_t> good = BuildTemplateArchive(SmallArchive());
  EXPECT_TRUE(fuzz::RunTemplateArchiveRead(good.data(), good.size()));
  ASSERT_TRUE(AtomicSave(test::ScratchDir("template_archive_seed") / "seed.wpk", std::span<const uint8_t>(good)));
  if (!test::ReplayKeptInputs("template_archive", [](const uint8_t* data, size_t size) { fuzz::RunTemplateArchiveRead(data, size); }))
    GTEST_SKIP() << "no kept inputs for template_archive";
}

}  // namespace
}  // namespace wyl
