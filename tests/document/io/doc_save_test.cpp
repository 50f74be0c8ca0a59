// Saving: the proposed names of every save variant, the size limit of the
// writer, the resolution from the settings store, the save dialog's folder
// rules, and the promise that a failed or refused save leaves an existing
// file exactly as it was.
#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

#include "platform/core/profile.h"
#include "tests/document/run_fixture.h"
#include "tests/support/doc_host.h"
#include "tests/document/doc_status_code.h"
#include "tests/document/doc_test_access.h"

namespace wyl {
namespace {

std::vector<uint8_t> ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(SaveNames, EveryVariantFollowsTheSuffixTable) {
  CWYLDoc d;
  d.App().m_sPresetFileName = "Oil Portrait.zef";
  struct Case {
    const char* path;
    const char* title;
    CWYLDoc::SaveVariant variant;
    bool replace;
    const char* expect;
  } cases[] = {
      {"/pics/lake.png", "", CWYLDoc::kSaveOutput, true, "lake_WYL_Oil_Portrait"},
      {"/pics/lake.png", "", CWYLDoc::kSaveDouble, true, "lake_WYL_2X_Oil_Portrait"},
      {"/pics/lake.png", "", CWYLDoc::kSaveHalf, true, "lake_WYL_HALF_Oil_Portrait"},
      {"/pics/lake.png", "", CWYLDoc::kSaveWithAlpha, true, "lake_WYL_ALPHA_Oil_Portrait"},
      {"/pics/lake.png", "", CWYLDoc::kSaveNoCanvas, true, "lake_WYL_NOCANVAS_Oil_Portrait"},
      {"/pics/lake.png", "", CWYLDoc::kSave360, true, "lake_WYL_360_Oil_Portrait.jpg"},
      {"/pics/lake.png", "", CWYLDoc::kSaveInput, true, "lake_Input"},
      {"/pics/lake.png", "", CWYLDoc::kSavePaused, true, "lake_Stroke1234__Oil_Portrait"},
      {"/pics/a.b.c.jpg", "", CWYLDoc::kSaveOutput, true, "a.b.c_WYL_Oil_Portrait"},
      {"/pics/noextension", "", CWYLDoc::kSaveOutput, true, "noextension"},
      {"", "my lake.png", CWYLDoc::kSaveOutput, true, "my_WYL_Oil_Portrait"},
      {"", "my#lake.png", CWYLDoc::kSaveInput, true, "my_Input"},
      {"", "my lake.png", CWYLDoc::kSaveOutput, false, ""},
  };
  for (const Case& c : cases) {
    d.SetInputPath(c.path);
    DocTestAccess::DocTitle(d) = c.title;
    EXPECT_EQ(d.ProposedSaveName(c.variant, 1234, c.replace), c.expect) << c.path << c.title << " " << c.variant;
  }
  // The 360 save cuts its whole name again: a preset name with a "#" stops there.
  d.App().m_sPresetFileName = "Oil#1.zef";
  d.SetInputPath("/pics/lake.png");
  EXPECT_EQ(d.ProposedSaveName(CWYLDoc::kSave360), "lake_WYL_360_Oil.jpg");
  EXPECT_EQ(d.ProposedSaveName(CWYLDoc::kSaveOutput), "lake_WYL_Oil#1");
}

TEST(SaveWriter, SizeLimitKeepsTheAspectAndNeverEnlarges) {
  CWYLDoc d;
  const std::filesystem::path dir = test::ScratchDir("save_limits");
  struct Case {
    int32_t w, h, expectW, expectH;
  } cases[] = {{300, 200, 100, 66}, {200, 300, 100, 150}, {80, 300, 26, 100}, {60, 90, 60, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    ASSERT_EQ(d.Output().Create(c.w, c.h, 24), 0u);
    for (size_t i = 0; i < static_cast<size_t>(c.w) * c.h * 3; ++i) d.Output().GetPixels()[i] = static_cast<uint8_t>(i * 13);
    std::string error;
    ASSERT_EQ(StatusCode(d.WriteOutputFile(dir / "limited.png", 100), &error), 1) << error;
    CISImageEx back;
    ASSERT_EQ(back.LoadFile(dir / "limited.png"), 0u);
    EXPECT_EQ(back.m_nWidth, static_cast<uint32_t>(c.expectW));
    EXPECT_EQ(back.m_nHeight, static_cast<uint32_t>(c.expectH));
  }
}

TEST(SaveWriter, ResolutionComesFromTheSettingsStore) {
  const std::filesystem::path dir = test::ScratchDir("save_dpi");
  Profile::SetProfileRootForTests(dir / "config");
  Profile profile("save test");
  CWYLDoc d;
  d.SetProfile(&profile);
  ASSERT_EQ(d.Output().Create(40, 30, 24), 0u);
  ASSERT_EQ(StatusCode(d.WriteOutputFile(dir / "default.jpg", 0)), 1);
  profile.WriteProfileInt("Settings", "CustomDPI", 150);
  ASSERT_EQ(StatusCode(d.WriteOutputFile(dir / "custom.jpg", 0)), 1);
  int32_t x = 0, y = 0;
  CISImageEx a, b;
  ASSERT_EQ(a.LoadFile(dir / "default.jpg"), 0u);
  ASSERT_EQ(b.LoadFile(dir / "custom.jpg"), 0u);
  a.GetFileDPI(x, y);
  EXPECT_EQ(x, 92);
  b.GetFileDPI(x, y);
  EXPECT_EQ(x, 150);
  EXPECT_EQ(y, 150);
  Profile::SetProfileRootForTests({});
}

TEST(SaveWriter, FailedOrRefusedSavesLeaveTheExistingFileUntouched) {
  const std::filesystem::path dir = test::ScratchDir("save_keep");
  CWYLDoc d;
  ASSERT_EQ(d.Output().Create(40, 30, 24), 0u);
  const std::filesystem::path target = dir / "keep.png";
  { std::ofstream(target, std::ios::binary) << "the user's picture"; }
  const std::vector<uint8_t> before = ReadAll(target);
  // The writer's temporary file cannot be made (its name is taken by a folder).
  std::filesystem::create_directory(dir / (".keep.part" + std::to_string(::getpid()) + ".png"));
  std::string error;
  EXPECT_EQ(StatusCode(d.WriteOutputFile(target, 0), &error), 0);
  EXPECT_EQ(error.rfind("Error\nThe painting could not be written", 0), 0u) << error;
  EXPECT_EQ(ReadAll(target), before);
  // A read-only file is refused before anything is written.
  std::filesystem::remove(dir / (".keep.part" + std::to_string(::getpid()) + ".png"));
  std::filesystem::permissions(target, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  EXPECT_EQ(StatusCode(d.WriteOutputFile(target, 0), &error), 0);
  EXPECT_EQ(error, "Read-Only file!\nThe existing file is read only and it can't be overwritten.");
  EXPECT_EQ(ReadAll(target), before);
  std::filesystem::permissions(target, std::filesystem::perms::owner_all);
  // A working save replaces it whole.
  EXPECT_EQ(StatusCode(d.WriteOutputFile(target, 0), &error), 1) << error;
  CISImageEx back;
  EXPECT_EQ(back.LoadFile(target), 0u);
}

TEST(SaveCommand, DialogStartsInTheRememberedFolderAndRemembersTheNewOne) {
  const std::filesystem::path dir = test::ScratchDir("save_dialog");
  Profile::SetProfileRootForTests(dir / "config");
  Profile profile("save test");
  CWYLDoc d;
  d.SetProfile(&profile);
  d.SetInputPath("/pics/lake.png");
  d.App().m_sPresetFileName = "Oil.zef";
  profile.WriteProfileString("Document", "outPath", "/remembered");
  CWYLDoc::SaveDialogRequest seen;
  std::filesystem::path answer = dir / "out" / "lake.jpg";
  test::HostOf(d).saveDialog = [&](const CWYLDoc::SaveDialogRequest& request, std::filesystem::path& chosen) {
    seen = request;
    chosen = answer;
    return !answer.empty();
  };
  // No output: nothing is asked or written.
  EXPECT_FALSE(d.DoSave({}, true));
  EXPECT_TRUE(seen.proposedName.empty());
  ASSERT_EQ(d.Output().Create(40, 30, 24), 0u);
  std::filesystem::create_directories(dir / "out");
  EXPECT_TRUE(d.DoSave({}, true));
  EXPECT_EQ(seen.proposedName, "lake_WYL_Oil");
  EXPECT_EQ(seen.startFolder, "/remembered");
  EXPECT_EQ(seen.title, "Save image");
  EXPECT_TRUE(std::filesystem::exists(answer));
  EXPECT_EQ(profile.GetProfileString("Document", "outPath", ""), (dir / "out").string());
  // A fixed save folder: the dialog starts there and nothing is remembered.
  d.App().m_nSaveType = 1;
  d.App().m_sSavePath = dir / "fixed";
  answer = dir / "elsewhere.jpg";
  EXPECT_TRUE(d.DoSave({}, true));
  EXPECT_EQ(seen.startFolder, dir / "fixed");
  EXPECT_EQ(profile.GetProfileString("Document", "outPath", ""), (dir / "out").string());
  // Cancel writes nothing.
  answer.clear();
  EXPECT_FALSE(d.DoSave({}, true));
  // While a painting runs the save is refused.
  d.App().m_bIdle = 0;
  EXPECT_FALSE(d.DoSave(dir / "busy.jpg", true));
  EXPECT_FALSE(std::filesystem::exists(dir / "busy.jpg"));
  d.App().m_bIdle = 1;
  Profile::SetProfileRootForTests({});
}

TEST(SaveCommand, OutputSizeTextShowsTwiceTheWorkingSize) {
  CWYLDoc d;
  std::string text;
  test::HostOf(d).setOutputSizeText = [&](const std::string& t) { text = t; };
  d.App().m_nResolution = 2;
  ASSERT_EQ(d.InputImage().Create(1001, 750, 24), 0u);
  d.UpdateOutputSizeText();
  EXPECT_EQ(text, "(4000x3000)");
  EXPECT_EQ(d.OutputWidth(), 4000);
  EXPECT_EQ(d.OutputHeight(), 3000);
}

}  // namespace
}  // namespace wyl
