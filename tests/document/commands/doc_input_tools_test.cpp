// The input editing tools the document serves: the colour randomizer's
// result made the new input through the new-input file, and the external
// simplification program fed through its exchange folder (missing, silent,
// answering, a stale answer never taken for a new one).
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include "document/wyl_doc.h"
#include "platform/core/profile.h"
#include "tests/support/doc_host.h"
#include "tests/support/test_data.h"
#include "tests/document/doc_status_code.h"
#include "tests/document/doc_test_access.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

void Fill(CISImageEx& img, int w, int h, uint8_t seed) {
  ASSERT_EQ(img.Create(uint32_t(w), uint32_t(h), 24), 0u);
  for (size_t i = 0; i < size_t(img.GetRowBytes()) * size_t(h); ++i) img.GetPixels()[i] = uint8_t(i * 7 + seed);
}

struct ToolDoc {
  explicit ToolDoc(const std::string& name) : root(test::ScratchDir(name)) {
    Profile::SetProfileRootForTests(root / "config");
    profile = std::make_unique<Profile>("input tools test");
    doc.SetProfile(profile.get());
    fs::create_directories(root / "temp");
    Host().tempFolder = [t = root / "temp"] { return t; };
  }
  ~ToolDoc() { Profile::SetProfileRootForTests({}); }
  RecordingHost& Host() { return test::HostOf(doc); }
  void LoadInput(int w, int h) {
    CISImageEx pic;
    Fill(pic, w, h, 3);
    ASSERT_TRUE(doc.SetInputFromImage(pic, "photo"));
    doc.SetInputPath(root / "photo.png");
  }
  // A shell script standing in for the external program.
  fs::path Program(const std::string& body) {
    const fs::path p = root / "simplify.sh";
    std::ofstream(p) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(p, fs::perms::owner_all);
    profile->WriteProfileString("SuperSimplify", "Program", p.string());
    profile->WriteProfileString("SuperSimplify", "ExchangeFolder", (root / "exchange").string());
    return p;
  }
  fs::path root;
  std::unique_ptr<Profile> profile;
  CWYLDoc doc;
};

TEST(InputTools, TheRandomizersResultBecomesTheInputThroughTheNewInputFile) {
  ToolDoc t("input_tools_pellix");
  EXPECT_FALSE(t.doc.Commands().OnColorRandomizer());  // no input: no dialog
  EXPECT_TRUE(t.Host().CallsOf("ColorRandomizerDialog").empty());
  t.LoadInput(120, 80);
  t.doc.PaintRun().DefocusMask().assign(10, 7);  // a mask of this picture
  const uint32_t w = t.doc.InputImage().m_nWidth, h = t.doc.InputImage().m_nHeight;
  // Cancelled, or accepted with nothing applied: the input stays.
  for (bool ok : {false, true}) {
    t.Host().colorRandomizerDialog = [&](ColorRandomizerRequest& r) {
      EXPECT_EQ(r.source, &t.doc.InputImage());
      EXPECT_EQ(r.reference, &t.doc.InputImage2());
      return ok;
    };
    EXPECT_FALSE(t.doc.OnCommand(doccmd::kPellix));
    EXPECT_EQ(t.doc.InputPath(), t.root / "photo.png");
  }
  CISImageEx painted;
  Fill(painted, int(w), int(h), 99);
  t.Host().colorRandomizerDialog = [&](ColorRandomizerRequest& r) { return r.result->Copy(painted) == 0; };
  ASSERT_TRUE(t.doc.OnCommand(doccmd::kPellix));
  EXPECT_EQ(t.doc.InputPath(), t.root / "temp" / "wyl_newinput.bmp");
  ASSERT_TRUE(fs::is_regular_file(t.doc.InputPath()));
  CISImageEx reread;
  ASSERT_EQ(reread.LoadFile(t.doc.InputPath()), 0u);
  EXPECT_EQ(reread.m_nWidth, w);
  ASSERT_EQ(t.doc.InputImage().m_nWidth, w);
  EXPECT_EQ(memcmp(t.doc.InputImage().GetPixels(), painted.GetPixels(), size_t(painted.GetRowBytes()) * h), 0);
  EXPECT_EQ(t.doc.InputImage2().m_nWidth, 2 * w);
  EXPECT_EQ(t.doc.DocTitle(), "photo");
  EXPECT_EQ(t.doc.PaintRun().DefocusMask().size(), 10u);  // the same picture keeps its masks
  EXPECT_FALSE(t.Host().CallsOf("RedrawViews").empty());
}

// Every tool's edit ends in the document's one finish: with a file to read
// again (or a picture corrected whatever it was read from) the edit is the
// new-input file, so a reload finds it; a warp of a picture that has no file
// stays in memory with no input path. A picture from memory keeps its size.
TEST(InputTools, AnAcceptedEditIsTheNewInputFileOrStaysInMemory) {
  for (bool writeFile : {true, false}) {
    ToolDoc t(writeFile ? "input_tools_finish_file" : "input_tools_finish_memory");
    CISImageEx pasted;
    Fill(pasted, 90, 60, 5);
    ASSERT_TRUE(t.doc.SetInputFromImage(pasted, "pasted"));
    ASSERT_TRUE(t.doc.InputPath().empty());
    CISImageEx edited;
    Fill(edited, 90, 60, 41);
    ASSERT_TRUE(t.doc.Commands().AcceptEditedInput(edited, writeFile));
    EXPECT_EQ(t.doc.DocTitle(), "pasted");
    ASSERT_EQ(t.doc.InputFileImage().m_nWidth, 90u);
    EXPECT_EQ(memcmp(DocTestAccess::InputFileImage(t.doc).GetPixels(), edited.GetPixels(), size_t(edited.GetRowBytes()) * 60), 0);
    if (!writeFile) {
      EXPECT_TRUE(t.doc.InputPath().empty());
      continue;
    }
    ASSERT_EQ(t.doc.InputPath(), t.root / "temp" / "wyl_newinput.bmp");
    CISImageEx reread;
    ASSERT_EQ(reread.LoadFile(t.doc.InputPath()), 0u);
    ASSERT_EQ(reread.m_nWidth, 90u);
    ASSERT_EQ(reread.m_nHeight, 60u);
    for (uint32_t y = 0; y < 60; ++y)
      EXPECT_EQ(memcmp(reread.GetPixels() + size_t(y) * reread.GetRowBytes(),
                       edited.GetPixels() + size_t(y) * edited.GetRowBytes(), 90 * 3), 0) << y;
  }
}

TEST(InputTools, TheExternalProgramMissingIsReportedAndNothingIsWritten) {
  ToolDoc t("input_tools_missing");
  t.LoadInput(60, 40);
  const struct {
    const char* name;
    std::string program;
  } cases[] = {{"not set", ""}, {"no such file", (t.root / "nothing").string()}, {"relative", "simplify"},
               {"not executable", (t.root / "plain.txt").string()}};
  std::ofstream(t.root / "plain.txt") << "text";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    t.profile->WriteProfileString("SuperSimplify", "Program", c.program);
    t.profile->WriteProfileString("SuperSimplify", "ExchangeFolder", (t.root / "exchange").string());
    t.Host().ClearCalls();
    std::string error;
    EXPECT_FALSE(StatusCode(t.doc.Commands().OnExternalSimplify(), &error));
    const auto boxes = t.Host().CallsOf("MessageBox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("not installed"), std::string::npos);
    EXPECT_FALSE(fs::exists(t.root / "exchange" / "input.png"));
  }
}

TEST(InputTools, TheExternalProgramsAnswerBecomesTheInputAndNoAnswerChangesNothing) {
  ToolDoc t("input_tools_external");
  t.LoadInput(60, 40);
  const fs::path exchange = t.root / "exchange";
  // The program answers: its output is loaded after the user's OK.
  t.Program("[ \"$1\" = -s ] && cp input.png output.tmp && mv output.tmp output.png");
  t.Host().messageBox = [&](const std::string& text) {
    if (text.find("Waiting...\r\nClick OK to Reload the processed image.") == std::string::npos) return;
    for (int i = 0; i < 200 && !fs::exists(exchange / "output.png"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
  };
  ASSERT_TRUE(t.doc.Commands().OnExternalSimplify());
  EXPECT_EQ(t.doc.InputPath(), exchange / "output.png");
  EXPECT_EQ(t.doc.InputFileImage().m_nWidth, 2 * t.doc.InputImage().m_nWidth);  // it was handed the double size
  // A program that gives no answer: a stale answer from before is removed
  // first, so the input stays as it was.
  t.Program("exit 0");
  const fs::path before = t.doc.InputPath();
  ASSERT_TRUE(fs::exists(exchange / "output.png"));
  t.Host().messageBox = [](const std::string&) {};
  EXPECT_FALSE(t.doc.OnCommand(doccmd::kSuperSimplify));
  EXPECT_FALSE(fs::exists(exchange / "output.png"));
  EXPECT_EQ(t.doc.InputPath(), before);
  // While a run goes the command does nothing at all.
  t.doc.App().m_bIdle = 0;
  t.Host().ClearCalls();
  EXPECT_FALSE(t.doc.Commands().OnExternalSimplify());
  EXPECT_TRUE(t.Host().Calls().empty());
  t.doc.App().m_bIdle = 1;
}

}  // namespace
}  // namespace wyl
