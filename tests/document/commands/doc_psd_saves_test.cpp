// The layered PSD saves of a painted photo: the layers in their order and
// with their names as real PSD readers list them (ImageMagick's identify,
// libvips where it is there), the partial-save dialog and a refused target.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/core/process.h"
#include "platform/core/profile.h"
#include "tests/document/run_fixture.h"
#include "tests/support/doc_host.h"
#include "tests/document/doc_status_code.h"
#include "tests/document/doc_test_access.h"

namespace wyl {
namespace {

std::filesystem::path FindTool(const std::string& name) {
  for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
    const std::filesystem::path p = std::filesystem::path(dir) / name;
    if (std::filesystem::exists(p)) return p;
  }
  return {};
}

// What a tool printed for `args`, or nullopt when it failed.
std::optional<std::string> RunTool(const std::vector<std::string>& args, const std::filesystem::path& scratch) {
  ProcessOptions options;
  options.output_file = scratch / "tool.txt";
  std::string error;
  const std::optional<int> rc = RunProcess(args, options, &error);
  std::ifstream in(options.output_file);
  std::stringstream text;
  text << in.rdbuf();
  if (!rc || *rc != 0) {
    ADD_FAILURE() << args[0] << ": " << error << text.str();
    return std::nullopt;
  }
  return text.str();
}

// The layer names ImageMagick reads, bottom first (the composite, frame 0,
// left out).
std::vector<std::string> LayerNames(const std::filesystem::path& identify, const std::filesystem::path& psd,
                                    const std::filesystem::path& scratch) {
  const std::optional<std::string> out = RunTool({identify.string(), "-format", "%l|%wx%h\n", psd.string()}, scratch);
  std::vector<std::string> names;
  if (!out) return names;
  std::istringstream lines(*out);
  std::string line;
  bool first = true;
  while (std::getline(lines, line)) {
    if (first) {
      first = false;
      continue;
    }
    names.push_back(line.substr(0, line.find('|')));
  }
  return names;
}

struct PaintedDoc {
  PaintedDoc() {
    r.settings.m_nNumStrokes = 300;
    r.settings.m_nQuality = 1;
    r.settings.m_sProgramFolder = test::BuildShareDir();
    EXPECT_TRUE(r.Load("rocket.jpg"));
    EXPECT_TRUE(r.PaintToEnd());
  }
  test::RunDoc r;
};

TEST(LayeredPsd, RealReadersListTheLayersWithTheirNames) {
  const std::filesystem::path identify = FindTool("identify");
  if (identify.empty()) GTEST_SKIP() << "ImageMagick's identify is not installed: the PSD files are not checked";
  const std::filesystem::path dir = test::ScratchDir("layered_psd");
  PaintedDoc p;
  CWYLDoc& d = *p.r.doc;
  ASSERT_TRUE(d.Output().HasImage());
  ASSERT_TRUE(d.PaintRun().TransparencyLayersKept());
  // A defocus mask painted over the photo.
  d.PaintRun().DefocusMask().assign(40 * 30, 200);
  d.PaintRun().SetDefocusMaskSize(40, 30);
  std::string error;
  ASSERT_EQ(StatusCode(d.Commands().WriteSimpleLayeredPSD(dir / "simple.psd"), &error), 1) << error;
  const std::vector<std::string> simple = LayerNames(identify, dir / "simple.psd", dir);
  std::vector<std::string> expect = {"Original Photo", "Defocus mask", "Painted minus Canvas"};
  if (d.Composer().UnprocessedOutput().HasImage()) {
    expect.push_back("Painted with Canvas");
    expect.push_back("Painted+Canvas+RealLight");
  } else {
    expect.push_back("Painted with Canvas");
  }
  EXPECT_EQ(simple, expect);

  ASSERT_EQ(StatusCode(d.Commands().WriteFullLayeredPSD(dir / "full.psd"), &error), 1) << error;
  const std::vector<std::string> full = LayerNames(identify, dir / "full.psd", dir);
  ASSERT_GE(full.size(), 5u);
  EXPECT_EQ(full.front(), "Original Photo");
  EXPECT_EQ(full[1], "Defocus mask");
  // The kept working layers in their order, the result above them.
  std::vector<std::string> kept;
  for (const std::string& n : full)
    if (n == "Canvas Background" || n == "Underpaint" || n == "Detail" || n == "WYL Result Image") kept.push_back(n);
  EXPECT_EQ(kept, (std::vector<std::string>{"Canvas Background", "Underpaint", "Detail", "WYL Result Image"}));
  if (std::filesystem::exists(test::BuildShareDir() / "objectpacks" / "layerinfo.jpg")) EXPECT_EQ(full.back(), "Readme");
  else EXPECT_EQ(full.back(), "WYL Result Image");
  // The merged picture is the painting.
  CISImageEx merged;
  const std::filesystem::path convert = FindTool("convert");
  if (!convert.empty() && RunTool({convert.string(), (dir / "full.psd").string() + "[0]", (dir / "merged.png").string()}, dir)) {
    ASSERT_EQ(merged.LoadFile(dir / "merged.png"), 0u);
    EXPECT_EQ(merged.m_nWidth, d.Output().m_nWidth);
    EXPECT_LT(test::MeanAbsDiff(merged, d.Output()), 1.0);
  }
  // libvips reads the document as well, at the painting's size.
  const std::filesystem::path vipsheader = FindTool("vipsheader");
  if (!vipsheader.empty()) {
    const std::optional<std::string> head = RunTool({vipsheader.string(), (dir / "full.psd").string()}, dir);
    ASSERT_TRUE(head.has_value());
    EXPECT_NE(head->find(std::to_string(d.Output().m_nWidth) + "x" + std::to_string(d.Output().m_nHeight)),
              std::string::npos)
        << *head;
  }
}

TEST(LayeredPsd, DialogNamesRefusalsAndTheCommandsState) {
  const std::filesystem::path dir = test::ScratchDir("layered_psd_dialog");
  Profile::SetProfileRootForTests(dir / "config");
  Profile profile("psd test");
  CWYLDoc d;
  d.SetProfile(&profile);
  RecordingHost& host = test::HostOf(d);
  d.App().m_sPresetFileName = "Oil.zef";
  DocTestAccess::DocTitle(d) = "my lake.png";
  std::vector<SaveDialogRequest> seen;
  std::filesystem::path answer;
  host.saveDialog = [&](const SaveDialogRequest& r, std::filesystem::path& chosen) {
    seen.push_back(r);
    chosen = answer;
    return true;
  };
  // A dialog left without a name is a cancel.
  EXPECT_TRUE(d.Commands().AskPartialSavePath("_ALL_", "psd").empty());
  EXPECT_EQ(seen.back().proposedName, "my_WYL_ALL__Oil");
  EXPECT_EQ(seen.back().title, "Save partial file");
  EXPECT_EQ(seen.back().filter, "Adobe Photoshop File (*.psd)|*.psd||");
  d.Commands().AskPartialSavePath("_UTR_", "png");
  EXPECT_EQ(seen.back().filter, "PNG File (*.png)|*.png||");
  EXPECT_EQ(seen.back().defaultExtension, "*.png");
  d.SetOpenedPath("/pics/lake.png");
  d.Commands().AskPartialSavePath("_ALL_", "psd");
  EXPECT_EQ(seen.back().proposedName, "lake_WYL_ALL__Oil");
  // Without kept layers the full PSD is not offered; a read-only target is refused.
  ASSERT_EQ(d.Output().Create(30, 20, 24), 0u);
  EXPECT_FALSE(d.UpdateCommand(32940).enabled);
  EXPECT_TRUE(d.UpdateCommand(32843).enabled);
  { std::ofstream(dir / "kept.psd") << "the user's file"; }
  std::filesystem::permissions(dir / "kept.psd", std::filesystem::perms::owner_read);
  std::string error;
  EXPECT_EQ(StatusCode(d.Commands().WriteSimpleLayeredPSD(dir / "kept.psd"), &error), 0);
  EXPECT_EQ(error, "Read-Only file!\nThe existing file is read only and it can't be overwritten.");
  std::filesystem::permissions(dir / "kept.psd", std::filesystem::perms::owner_all);
  // The simple document of an output alone: photo and painting.
  answer = dir / "plain.psd";
  EXPECT_TRUE(d.OnCommand(32843));
  EXPECT_EQ(seen.back().title, "Save Layered PSD");
  EXPECT_TRUE(std::filesystem::exists(dir / "plain.psd"));
  Profile::SetProfileRootForTests({});
}

}  // namespace
}  // namespace wyl
