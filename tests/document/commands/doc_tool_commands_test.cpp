// The tool commands: the base canvas size for this session, the output as
// quick preview after its question, the metadata rebuild refused during a run,
// and the reinstall that deletes only the user copies of stock files.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/document/run_fixture.h"
#include "tests/support/doc_host.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

TEST(ToolCommands, BaseCanvasSizeKeepsHalfOfTheEnteredValues) {
  struct Case {
    const char* name;
    bool ok;
    int width, height;
    int expectHalfW, expectHalfH;
    bool withInput;
  } cases[] = {
      {"unchanged", true, 1600, 1600, 800, 800, false},
      {"odd width drops its low bit", true, 1601, 1201, 800, 600, false},
      {"cancelled", false, 1000, 1000, 800, 800, false},
      {"too small", true, 1, 1, 800, 800, false},
      {"with an input", true, 1000, 1000, 800, 800, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CWYLDoc doc;
    RecordingHost& host = test::HostOf(doc);
    if (c.withInput) {
      ASSERT_EQ(doc.InputImage().Create(10, 10, 24), 0u);
    }
    host.canvasSizeDialog = [&](int& w, int& h) {
      EXPECT_EQ(w, 1600);
      EXPECT_EQ(h, 1600);
      w = c.width;
      h = c.height;
      return c.ok;
    };
    doc.Commands().OnDefaultCanvasSize();
    EXPECT_EQ(doc.PaintRun().DefaultCanvasHalfWidth(), c.expectHalfW);
    EXPECT_EQ(doc.PaintRun().DefaultCanvasHalfHeight(), c.expectHalfH);
    EXPECT_EQ(host.CallsOf("CanvasSizeDialog").size(), c.withInput ? 0u : 1u);
  }
  // The next session starts again at 1600 x 1600.
  CWYLDoc fresh;
  EXPECT_EQ(fresh.PaintRun().DefaultCanvasHalfWidth(), 800);
}

TEST(ToolCommands, QuickPreviewAsksFirstAndNeedsAnOutput) {
  auto dir = test::ScratchDir("doc_tool_quickpreview");
  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    CWYLDoc doc;
    RecordingHost& host = test::HostOf(doc);
    EXPECT_FALSE(doc.Commands().OnUseOutputAsQuickPreview());
    EXPECT_TRUE(host.CallsOf("AskYesNo").empty());  // no output: no question
    ASSERT_EQ(doc.Output().Create(64, 32, 24), 0u);
    doc.App().m_sTemplatePath = "/stock/Quick Oil.zef";
    host.previewFilePath = [&](const std::string& n) { return dir / n; };
    host.askYesNo = [&](const std::string& q) {
      EXPECT_EQ(q, "Set Quick Preview\nUse the current output as a Quick-Preview for the currently selected template?");
      return yes;
    };
    fs::remove(dir / "Quick Oil.zef.jpg");
    EXPECT_EQ(doc.Commands().OnUseOutputAsQuickPreview(), yes);
    EXPECT_EQ(fs::exists(dir / "Quick Oil.zef.jpg"), yes);
  }
}

TEST(ToolCommands, MetadataRebuildDuringARunOnlyShowsItsMessage) {
  CWYLDoc doc;
  RecordingHost& host = test::HostOf(doc);
  doc.App().m_bIdle = 0;
  EXPECT_FALSE(doc.Commands().OnRebuildPresetMetadata());
  const auto boxes = host.CallsOf("MessageBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "MessageBox Stop painting before rebuilding preset metadata.");
  EXPECT_TRUE(host.CallsOf("AskYesNo").empty());

  doc.App().m_bIdle = 1;
  host.ClearCalls();
  host.askYesNo = [](const std::string&) { return false; };
  EXPECT_FALSE(doc.Commands().OnRebuildPresetMetadata());
  EXPECT_TRUE(host.CallsOf("RescanPresets").empty());
  host.askYesNo = [](const std::string&) { return true; };
  EXPECT_TRUE(doc.Commands().OnRebuildPresetMetadata());
  EXPECT_EQ(host.CallsOf("RescanPresets").size(), 1u);
}

TEST(ToolCommands, ReinstallDeletesOnlyUserCopiesOfStockFiles) {
  auto dir = test::ScratchDir("doc_tool_reinstall");
  const fs::path stock = dir / "stock", user = dir / "user";
  fs::create_directories(stock / "sub");
  fs::create_directories(user / "sub");
  for (const char* n : {"canny.vevev", "smoothed.vevev"}) std::ofstream(stock / n) << "stock";
  std::ofstream(stock / "sub" / "deep.vevev") << "stock";
  for (const char* n : {"canny.vevev", "mine.vevev"}) std::ofstream(user / n) << "user";
  std::ofstream(user / "sub" / "deep.vevev") << "user";

  CWYLDoc doc;
  RecordingHost& host = test::HostOf(doc);
  host.stockAndUserFolders = {stock, user};
  host.askYesNo = [](const std::string&) { return false; };
  EXPECT_FALSE(doc.Commands().OnReinstallStockEffects());
  EXPECT_TRUE(fs::exists(user / "canny.vevev"));

  host.askYesNo = [](const std::string&) { return true; };
  EXPECT_TRUE(doc.Commands().OnReinstallStockEffects());
  EXPECT_FALSE(fs::exists(user / "canny.vevev"));
  EXPECT_TRUE(fs::exists(user / "mine.vevev"));
  EXPECT_TRUE(fs::exists(user / "sub" / "deep.vevev"));
  EXPECT_TRUE(fs::exists(stock / "canny.vevev"));
  EXPECT_EQ(host.CallsOf("StockAndUserFolders"), std::vector<std::string>{"StockAndUserFolders WYL Vortrel"});
  const auto boxes = host.CallsOf("MessageBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].rfind("MessageBox Stock Vortrel Files reinstalled\n", 0), 0u);
  // The stock folder given as the user folder is never emptied.
  EXPECT_EQ(CDocCommands::ReinstallFactoryFiles(stock, stock), 0);
  EXPECT_TRUE(fs::exists(stock / "canny.vevev"));
}

TEST(ToolCommands, TemplateEditorForgetsTheLoadedTemplateAndOpensTheSavedOne) {
  struct Case {
    const char* name;
    bool saved;
    const char* path;
    size_t rescans, opens;
  } cases[] = {
      {"closed without saving", false, "", 0, 0},
      {"saved", true, "/user/Mine.zef", 1, 1},
      {"saved somewhere unknown", true, "", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CWYLDoc doc;
    RecordingHost& host = test::HostOf(doc);
    doc.PaintRun().SetRevealDarken(11);
    doc.PaintRun().SetRevealOpacity(44);
    ASSERT_EQ(doc.InputImage().Create(8, 8, 24), 0u);
    doc.m_sKnobCacheTemplate = "/stock/Old.zef";
    doc.m_sKnobCacheVariation = "/stock/Old.var";
    host.templateEditorDialog = [&](TemplateEditorRequest& r) {
      EXPECT_EQ(r.revealDarken, 11);
      EXPECT_EQ(r.revealOpacity, 44);
      EXPECT_EQ(r.source, &doc.InputImage());
      r.saved = c.saved;
      r.savedPath = c.path;
    };
    doc.Commands().OnTemplateEditor();
    EXPECT_EQ(host.CallsOf("TemplateEditorDialog").size(), 1u);
    EXPECT_TRUE(doc.m_sKnobCacheTemplate.empty());
    EXPECT_TRUE(doc.m_sKnobCacheVariation.empty());
    EXPECT_EQ(host.CallsOf("RescanPresets").size(), c.rescans);
    EXPECT_EQ(host.CallsOf("OpenPresetInPainter").size(), c.opens);
  }
  CWYLDoc running;
  running.App().m_bIdle = 0;
  running.Commands().OnTemplateEditor();
  EXPECT_TRUE(test::HostOf(running).CallsOf("TemplateEditorDialog").empty());
}

TEST(ToolCommands, TemplateToolsRescanWhereTemplatesMayHaveChanged) {
  struct Case {
    int id;
    bool succeeds;
    size_t rescans;
    bool givesOutput;
  } cases[] = {
      {doccmd::kTemplateRemix, false, 1, false},  {doccmd::kDistributeTemplate, false, 1, true},
      {doccmd::kInstallTemplate, false, 0, false}, {doccmd::kInstallTemplate, true, 1, false},
      {doccmd::kAlphaHelper, true, 0, false},     {doccmd::kColorHelper, true, 0, false},
      {doccmd::kAutoBackup, true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    CWYLDoc doc;
    RecordingHost& host = test::HostOf(doc);
    ASSERT_EQ(doc.Output().Create(8, 8, 24), 0u);
    host.templateToolDialog = [&](int id, const CISImageEx* output) {
      EXPECT_EQ(id, c.id);
      EXPECT_EQ(output != nullptr, c.givesOutput);
      return c.succeeds;
    };
    doc.Commands().OnTemplateTool(c.id);
    EXPECT_EQ(host.CallsOf("TemplateToolDialog").size(), 1u);
    EXPECT_EQ(host.CallsOf("RescanPresets").size(), c.rescans);
  }
  CWYLDoc running;
  running.App().m_bIdle = 0;
  EXPECT_FALSE(running.Commands().OnTemplateTool(doccmd::kTemplateRemix));
  EXPECT_TRUE(test::HostOf(running).CallsOf("TemplateToolDialog").empty());
}

}  // namespace
}  // namespace wyl
