// Hand-overs to a sibling program end to end: the program registers its file
// types in a private XDG data folder, a small shell script registered for the
// Vortrel exchange type stands in for the sibling (it reads the exchange file
// and writes the answer), and the desktop's open verb starts it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "effects_bridge/shell_reg.h"
#include "effects_bridge/sibling_exchange.h"
#include "imaging/is_image_ex.h"
#include "platform/core/files_util.h"
#include "platform/core/process.h"
#include "platform/core/temp_folder.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

// Prints KEY=VALUE for each entry of the exchange file named by $1 (ASCII
// texts; the length forms below 0xFFFE).
constexpr const char* kReadExchange = R"(od -An -v -tu1 "$1" | awk '
function u32(p) { return b[p] + 256 * b[p + 1] + 65536 * b[p + 2] + 16777216 * b[p + 3] }
function str(   len, s, i) {
  pos += 3; len = b[pos++]
  if (len == 255) { len = b[pos] + 256 * b[pos + 1]; pos += 2 }
  s = ""; for (i = 0; i < len; i++) { s = s sprintf("%c", b[pos]); pos += 2 }
  return s
}
{ for (i = 1; i <= NF; i++) b[n++] = $i }
END {
  if (u32(0) != 111111) exit 1
  pos = 4; str(); cnt = u32(pos); pos += 4
  for (e = 0; e < cnt; e++) { k = str(); v = str(); pos += 12; print k "=" v }
}')";

class SiblingExchangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = test::ScratchDir("sibling_exchange");
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (root / "etc").c_str(), 1);
    setenv("XDG_DATA_DIRS", "/usr/share", 1);
    RemoveTempFolder();
    SetTempBaseForTests(root / "tmp");
    ASSERT_TRUE(CreateFolders(root / "tmp"));
    std::string error;
    ASSERT_EQ(CShellReg::RegisterFileTypes(".wpk", "WYL.Document", "WYL Template", &error), 0) << error;
    image.Create(9, 5, 24);
    for (uint32_t i = 0; i < image.GetRowBytes() * 5; ++i) image.GetPixels()[i] = uint8_t(i * 7);
  }
  void TearDown() override {
    SetShellOpenCommandForTests({});
    RemoveTempFolder();
    SetTempBaseForTests({});
  }

  // The stand-in sibling and its desktop entry for the Vortrel exchange type.
  void InstallStandIn() {
    const fs::path script = root / "vortrel-standin";
    const std::string text = std::string("#!/bin/sh\nkeys=$(") + kReadExchange +
                             ")\nprintf '%s\\n' \"$keys\" > \"" + (root / "sibling.log").string() +
                             ".part\"\nmv \"" + (root / "sibling.log").string() + ".part\" \"" +
                             (root / "sibling.log").string() +
                             "\"\ninput=$(printf '%s\\n' \"$keys\" | sed -n 's/^INPUT=//p')\n"
                             "output=$(printf '%s\\n' \"$keys\" | sed -n 's/^OUTPUT=//p')\n"
                             "cp \"$input\" \"$output.part\" && mv \"$output.part\" \"$output\"\n";
    ASSERT_TRUE(AtomicSave(script, text));
    ::chmod(script.c_str(), 0755);
    ASSERT_TRUE(CreateFolders(root / "data" / "applications"));
    ASSERT_TRUE(AtomicSave(root / "data" / "applications" / "vortrel-standin.desktop",
                           "[Desktop Entry]\nType=Application\nName=Vortrel stand-in\nExec=\"" + script.string() +
                               "\" %f\nMimeType=application/x-vortrel-exchange;\nNoDisplay=true\n"));
  }

  fs::path root;
  CISImageEx image;
};

bool WaitForAnswer(ExchangeOutputWatch& watch) {
  for (int i = 0; i < 400; ++i) {  // up to 20 s on a loaded machine
    if (watch.Poll()) return true;
    Sleep(50);
  }
  return false;
}

TEST_F(SiblingExchangeTest, RoundTripThroughTheDesktopOpenVerb) {
  const fs::path gio = FindProgramInPath("gio");
  if (gio.empty()) GTEST_SKIP() << "gio (libglib2.0-bin) is not installed";
  SetShellOpenCommandForTests({gio.string(), "open"});
  InstallStandIn();
  // What a sibling does when it is first run: make itself the default.
  ASSERT_EQ(RunProcess({gio.string(), "mime", kMimeExchangeVortrel, "vortrel-standin.desktop"}), 0);

  // An answer of an earlier hand-over must not be taken for this one's.
  ASSERT_TRUE(AtomicSave(CShellReg::GetTempFilePath("tsexout.bmp"), "stale"));
  HandOverResult r = StartSiblingHandOver(kCmdEditInVortrel, image);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.wait, SiblingWait::kVortrel);
  EXPECT_EQ(r.output, GetTempFolder() / "tsexout.bmp");
  EXPECT_EQ(r.exchangeFile, GetTempFolder() / "vtexfile.vortrel");

  ExchangeOutputWatch watch;
  EXPECT_FALSE(r.outputBefore.exists);
  watch.Start(r.output, r.outputBefore);
  ASSERT_TRUE(WaitForAnswer(watch)) << "the stand-in sibling never answered";
  CISImageEx answer;
  std::string message;
  ASSERT_TRUE(LoadSiblingAnswer(r.output, answer, &message)) << message;
  ASSERT_EQ(answer.m_nWidth, 9u);
  ASSERT_EQ(answer.m_nHeight, 5u);
  ASSERT_EQ(answer.m_nBits, 24u);
  EXPECT_EQ(std::memcmp(answer.GetPixels(), image.GetPixels(), image.GetRowBytes() * 5), 0);

  std::string log;
  ASSERT_TRUE(ReadWholeFile(root / "sibling.log", &log));
  EXPECT_EQ(log, "INPUT=" + (GetTempFolder() / "tsexinp.bmp").string() + "\nOUTPUT=" +
                     (GetTempFolder() / "tsexout.bmp").string() + "\nHOST=WYL 4\n");
}

TEST_F(SiblingExchangeTest, OneWaySendNamesOneFileAndWaitsForNothing) {
  const fs::path opener = root / "opener";
  ASSERT_TRUE(AtomicSave(opener, "#!/bin/sh\ncp \"$1\" \"$1.seen\"\n"));
  ::chmod(opener.c_str(), 0755);
  SetShellOpenCommandForTests({opener.string()});
  InstallStandIn();
  HandOverResult r = StartSiblingHandOver(kCmdSendToVortrel, image);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.wait, SiblingWait::kNone);
  CShellReg reg;
  ASSERT_EQ(reg.ReadExchangeFile(fs::path(r.exchangeFile.string() + ".seen")), 1);
  EXPECT_EQ(reg.GetString("input"), (GetTempFolder() / "wyloutp.bmp").string());
  EXPECT_EQ(reg.GetString("output"), reg.GetString("input"));
  EXPECT_EQ(reg.GetString("oneway"), "yes");
  EXPECT_TRUE(FileExists(r.input));
}

TEST_F(SiblingExchangeTest, FailedStepsAreReportedAndNoWaitFollows) {
  // No application for the Tamsor exchange type: nothing is written.
  HandOverResult r = StartSiblingHandOver(kCmdEditInTamsor, image);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message,
            "Cannot Connect!\nThere is no application associated with the Tamsor filename extension.\n"
            "You need to install Tamsor from corvanti and run it at least once.");
  EXPECT_FALSE(FileExists(GetTempFolder() / "tsexfile.tamsor"));

  // An opener that fails (no application could take the file).
  InstallStandIn();
  const fs::path opener = root / "failing-opener";
  ASSERT_TRUE(AtomicSave(opener, "#!/bin/sh\nexit 4\n"));
  ::chmod(opener.c_str(), 0755);
  SetShellOpenCommandForTests({opener.string()});
  r = StartSiblingHandOver(kCmdEditInVortrel, image);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message.rfind("Cannot Connect!\nVortrel could not be started:\n", 0), 0u) << r.message;

  // No image to hand over.
  CISImageEx none;
  r = StartSiblingHandOver(kCmdEditInVortrel, none);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("no image"), std::string::npos);

  // The waits hand nothing over and only name the answer file.
  r = StartSiblingHandOver(kCmdWaitForTamsor, image);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.wait, SiblingWait::kTamsor);
  EXPECT_EQ(r.output, GetTempFolder() / "tsexout.bmp");
  EXPECT_TRUE(r.exchangeFile.empty());
  EXPECT_FALSE(StartSiblingHandOver(12345, image).ok);

  std::string message;
  CISImageEx answer;
  EXPECT_FALSE(LoadSiblingAnswer(root / "missing.bmp", answer, &message));
  ASSERT_TRUE(AtomicSave(root / "broken.bmp", "BM not really"));
  EXPECT_FALSE(LoadSiblingAnswer(root / "broken.bmp", answer, &message));
  EXPECT_EQ(message.rfind("Exchange Error\nThe answer file could not be read:", 0), 0u) << message;
}

TEST(ExchangeOutputWatch, TakesOnlyANewSettledNonEmptyFile) {
  const fs::path dir = test::ScratchDir("exchange_watch");
  const fs::path out = dir / "answer.bmp";
  ExchangeOutputWatch w;
  w.Start(out);
  EXPECT_FALSE(w.Poll());  // missing: not yet
  ASSERT_TRUE(WriteWholeFile(out, std::span<const uint8_t>()));
  EXPECT_FALSE(w.Poll());  // empty: still being written
  EXPECT_FALSE(w.Poll());
  ASSERT_TRUE(AtomicSave(out, "first"));
  EXPECT_FALSE(w.Poll());  // changed, not yet seen to settle
  EXPECT_TRUE(w.Poll());

  // A file already there counts only once it changes, even at the same size
  // within the same second.
  ExchangeOutputWatch again;
  again.Start(out);
  EXPECT_FALSE(again.Poll());
  EXPECT_FALSE(again.Poll());
  ASSERT_TRUE(AtomicSave(out, "other"));
  EXPECT_FALSE(again.Poll());
  ASSERT_TRUE(AtomicSave(out, "grown longer"));
  EXPECT_FALSE(again.Poll());  // still changing
  EXPECT_TRUE(again.Poll());
  fs::remove(out);
  EXPECT_FALSE(again.Poll());  // a deleted answer is not an answer
}

}  // namespace
}  // namespace wyl
