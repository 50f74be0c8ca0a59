// The windowless rules of the painting panes: the strips' table and routing,
// the Painter pane's values and handlers, the quick-save names, the DPI entry
// and the enhancer hand-off of the final pane, and the advanced pane's values.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "panes/advanced_pane_values.h"
#include "panes/final_output_values.h"
#include "panes/painter_pane_values.h"
#include "panes/pane_strips.h"
#include "platform/core/profile.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

TEST(PaneStrips, TableAndRouting) {
  EXPECT_EQ(PaneStripTable().size(), 11u);
  ASSERT_NE(FindPaneStrip(4001), nullptr);
  EXPECT_EQ(FindPaneStrip(4001)->strip, PaneStripKind::Start);
  EXPECT_EQ(FindPaneStrip(4020)->strip, PaneStripKind::Start);
  EXPECT_EQ(FindPaneStrip(4012)->strip, PaneStripKind::Apply);
  EXPECT_EQ(FindPaneStrip(4013), nullptr);  // the final pane stands alone
  ApplyStripRouting r;
  r.applyCommand = 1258, r.removeCommand = 1264;
  EXPECT_EQ(r.CommandFor(1328), 0);  // no target yet
  r.hasTarget = true;
  EXPECT_EQ(r.CommandFor(1328), 1258);
  EXPECT_EQ(r.CommandFor(1163), 1264);
  EXPECT_EQ(r.CommandFor(1187), 0);
  r.applyCommand = 0;
  EXPECT_EQ(r.CommandFor(1328), 0);
  StartStripState s;
  EXPECT_TRUE(s.StartEnabled());
  EXPECT_FALSE(s.StopEnabled());
  s.running = 1;
  EXPECT_FALSE(s.StartEnabled());
  EXPECT_TRUE(s.StopEnabled());
}

TEST(PainterPaneValues, OutputSizeKeepsTheStrokesProportional) {
  struct Case { int from, to, strokes, expect; };
  for (const Case c : {Case{1, 3, 3000, 6000}, Case{3, 1, 6000, 3000}, Case{0, 5, 1000, 6000}, Case{2, -1, 3000, 2000}}) {
    PainterSettings s;
    PainterPaneValues v;
    v.outputSize = c.from, v.strokes = c.strokes;
    v.ChangeOutputSize(c.to, s);
    EXPECT_EQ(v.strokes, c.expect) << c.from << "->" << c.to;
    EXPECT_EQ(s.m_nNumStrokes, c.expect);
    EXPECT_EQ(s.m_nResolution, c.to < 0 ? 1 : c.to);
  }
}

TEST(PainterPaneValues, MaximumSizeTextAndTheLinkedMinimum) {
  PainterSettings s;
  PainterPaneValues v;
  v.sizeLink = 1, v.maxSize = 800, v.minSize = 100;
  bool moved = false;
  EXPECT_TRUE(v.ChangeMaxSizeText("400", "100", s, &moved));
  EXPECT_TRUE(moved);
  EXPECT_EQ(v.minSize, 50);
  EXPECT_EQ(s.m_nMaxZoom, 400);
  EXPECT_TRUE(v.ChangeMaxSizeText("1000", "50", s, &moved));
  EXPECT_EQ(v.minSize, 125);
  EXPECT_EQ(s.m_nMinZoom, 125);
  // 40 or less, not a number, or the same value: nothing.
  for (const char* text : {"35", "40", "", "abc", "1000"}) {
    EXPECT_FALSE(v.ChangeMaxSizeText(text, "125", s)) << text;
  }
  EXPECT_EQ(v.maxSize, 1000);
  // Typing digit by digit rescales at every value above 40.
  v.maxSize = 300, v.minSize = 150;
  EXPECT_TRUE(v.ChangeMaxSizeText("90", "150", s));
  EXPECT_EQ(v.minSize, 50);
  // Without the link the minimum stays.
  v.sizeLink = 0, v.minSize = 200;
  EXPECT_TRUE(v.ChangeMaxSizeText("600", "200", s, &moved));
  EXPECT_FALSE(moved);
  EXPECT_EQ(v.minSize, 200);
}

TEST(PainterPaneValues, StrokesSpeedAndCommit) {
  PainterSettings s;
  PainterPaneValues v;
  EXPECT_FALSE(v.ChangeStrokesText("499", s));
  EXPECT_FALSE(v.ChangeStrokesText("10001", s));
  EXPECT_TRUE(v.ChangeStrokesText("10000", s));
  EXPECT_EQ(s.m_nNumStrokes, 10000);
  s.m_nQuality = 3;
  v.ToggleSpeedOfLight(s);
  EXPECT_EQ(s.m_nQuality, 1);
  v.ToggleSpeedOfLight(s);
  EXPECT_EQ(s.m_nQuality, 4);  // back to 4, not to 3
  // An inverted range is swapped; a stored index of -1 becomes 1.
  s.m_nResolution = -1;
  v.ReadFrom(s, false);
  EXPECT_EQ(v.outputSize, 1);
  v.minSize = 700, v.maxSize = 200;
  EXPECT_TRUE(v.CommitTo(s));
  EXPECT_EQ(s.m_nMinZoom, 200);
  EXPECT_EQ(s.m_nMaxZoom, 700);
  EXPECT_EQ(s.m_nResolution, 1);
}

TEST(PainterPaneValues, PaletteCodesByPosition) {
  // Three palettes of the template: six entries.
  const int entries = 3 + 3;
  EXPECT_EQ(PaletteCodeFromIndex(3, entries), 102);
  EXPECT_EQ(PaletteCodeFromIndex(4, entries), 100);
  EXPECT_EQ(PaletteCodeFromIndex(5, entries), 101);
  EXPECT_EQ(PaletteCodeFromIndex(2, entries), 2);
  for (int i = 0; i < entries; ++i) EXPECT_EQ(PaletteIndexFromCode(PaletteCodeFromIndex(i, entries), entries), i);
  // At the first showing the three fixed codes show the template's own palette.
  PainterSettings s;
  s.m_nPaletteIndex = 100;
  PainterPaneValues v;
  v.paletteEntries = entries;
  v.ReadFrom(s, false);
  EXPECT_EQ(v.paletteIndex, 0);
  v.ReadFrom(s, true);
  EXPECT_EQ(v.paletteIndex, 4);
}

TEST(PainterPaneValues, SizeLevelBothWays) {
  EXPECT_EQ(SizeLevelFromMax(1000), 0);
  EXPECT_EQ(SizeLevelFromMax(0), 255);
  EXPECT_EQ(SizeLevelFromMax(500), 127);
  EXPECT_EQ(MaxFromSizeLevel(0), 1000);
  EXPECT_EQ(MaxFromSizeLevel(255), 50);  // limited to 50..1000
  EXPECT_EQ(MaxFromSizeLevel(128), 498);
}

TEST(PainterPaneValues, CanvasFilesSortedWithoutRegardToCase) {
  const fs::path dir = test::ScratchDir("pane_canvas_files");
  for (const char* n : {"burlap.jpg", "Linen.JPG", "cotton.jpg", "notes.txt", ".hidden.jpg"}) std::ofstream(dir / n) << "x";
  fs::create_directories(dir / "folder.jpg");
  EXPECT_EQ(ListCanvasTitles(dir), (std::vector<std::string>{"burlap", "cotton", "Linen"}));
  EXPECT_TRUE(ListCanvasTitles(dir / "missing").empty());
}

TEST(PainterPaneValues, RunAndPauseRules) {
  auto enabled = [](const std::vector<PaneControlRule>& rules, int id) {
    for (const PaneControlRule& r : rules)
      if (r.id == id) return r.on;
    ADD_FAILURE() << "no rule for " << id;
    return false;
  };
  using namespace painter_id;
  const auto running = RunningRules(true, false, false, true);
  for (int id : {kOutputSize, kPalette, kStrokes, kMaxSize, kMinSize, kCanvasKind}) EXPECT_FALSE(enabled(running, id)) << id;
  const auto idle = RunningRules(false, true, true, false);
  EXPECT_TRUE(enabled(idle, kOutputSize));
  EXPECT_FALSE(enabled(idle, kMinSize));    // linked
  EXPECT_FALSE(enabled(idle, kStrokes));    // non-stop
  EXPECT_FALSE(enabled(idle, kCanvasKind)); // no real canvas
  const auto paused = PauseRules(true, true);
  EXPECT_TRUE(enabled(paused, kPalette));
  EXPECT_TRUE(enabled(paused, kCanvasKind));
  EXPECT_FALSE(enabled(PauseRules(true, false), kCanvasKind));
}

TEST(PainterPaneValues, LooksOfTheTemplateSettingsBlock) {
  std::vector<uint8_t> block(1600, 0);
  TemplateBlockLooks l = LooksFromSettingsBlock(block);
  EXPECT_EQ(l.sizeLink, 0);
  EXPECT_EQ(l.detailTick, 2);
  block[3] = 5, block[7] = 6;
  l = LooksFromSettingsBlock(block);
  EXPECT_EQ(l.sizeLink, 1);
  EXPECT_EQ(l.detailTick, 4);
  EXPECT_EQ(l.wetDryTick, 6);
  EXPECT_EQ(LooksFromSettingsBlock({}).sizeLink, 0);  // a short block changes nothing
}

TEST(QuickSaveName, NextFreeName) {
  const fs::path dir = test::ScratchDir("pane_quick_save");
  QuickSaveName n;
  // No folder: only the name; the path waits for a folder.
  n.SetBaseName("coffee_WYL_oil");
  EXPECT_EQ(n.nextName, "coffee_WYL_oil.jpg");
  EXPECT_TRUE(n.nextPath.empty());
  n.SetFolder(dir.string());
  EXPECT_EQ(n.folder.back(), '/');
  EXPECT_EQ(n.nextPath, dir / "coffee_WYL_oil.jpg");
  std::ofstream(dir / "coffee_WYL_oil_00001.jpg") << "x";
  n.SetBaseName("");
  EXPECT_EQ(n.nextName, "coffee_WYL_oil.jpg");  // only the numbered one is taken
  std::ofstream(dir / "coffee_WYL_oil.jpg") << "x";
  n.SetBaseName("");
  EXPECT_EQ(n.nextName, "coffee_WYL_oil_00002.jpg");
  EXPECT_EQ(n.lastBase, "coffee_WYL_oil");
}

TEST(FinalOutput, DpiAndButtons) {
  struct Case { const char* text; bool taken; int dpi; };
  for (const Case c : {Case{"60", false, 0}, Case{"61", true, 61}, Case{"1199", true, 1199}, Case{"1200", false, 0},
                       Case{"", false, 0}, Case{"300dpi", true, 300}}) {
    int dpi = 0;
    EXPECT_EQ(AcceptDpiText(c.text, &dpi), c.taken) << c.text;
    if (c.taken) {
      EXPECT_EQ(dpi, c.dpi);
    }
  }
  EXPECT_TRUE(FinalButtons(true, true, true, false).enabled);
  const FinalButtonsState running = FinalButtons(false, true, true, false);
  EXPECT_FALSE(running.enabled);
  EXPECT_FALSE(running.quickSave);
  const FinalButtonsState paused = FinalButtons(false, true, true, true);
  EXPECT_FALSE(paused.enabled);
  EXPECT_TRUE(paused.quickSave);
  EXPECT_FALSE(FinalButtons(true, true, false, false).enabled);
}

TEST(FinalOutput, EnhancerFoundThroughSettingsAndGivenOneArgument) {
  const fs::path root = test::ScratchDir("pane_enhancer");
  Profile::SetProfileRootForTests(root / "config");
  {
    Profile profile;
    EnhancerSetup none = EnhancerSetup::Read(profile);
    EXPECT_TRUE(none.FindProgram().empty());  // not installed
    fs::create_directories(root / "enhancer");
    profile.WriteProfileString("Enhancer", "Path", (root / "enhancer").string());
    profile.WriteProfileString("Enhancer", "Program", "upscale");
    EnhancerSetup setup = EnhancerSetup::Read(profile);
    EXPECT_TRUE(setup.FindProgram().empty());  // the folder has no such program
    std::ofstream(root / "enhancer" / "upscale") << "#!/bin/sh\n";
    EXPECT_EQ(setup.FindProgram(), root / "enhancer" / "upscale");
    // A program name that leaves the folder is refused.
    setup.programName = "../enhancer/upscale";
    EXPECT_TRUE(setup.FindProgram().empty());
  }
  Profile::SetProfileRootForTests({});
  // A hostile name stays one argument; one that reads as an option is defused.
  const std::string hostile = "my photo; rm -rf ~ $(id) `x`.png";
  EXPECT_EQ(EnhancerArguments("/opt/e/upscale", hostile),
            (std::vector<std::string>{"/opt/e/upscale", "-u", hostile}));
  EXPECT_EQ(EnhancerArguments("/opt/e/upscale", "-rf")[2], "_-rf");
  EXPECT_EQ(EnhancerName("my coffee_WYL oil"), "my_coffee_WYL_oil");
}

TEST(AdvancedPaneValues, ReadStoreAndReset) {
  PainterSettings s;
  s.m_nSharpen = 300, s.m_nBorderSize = 120, s.m_nCanvasStrength = 80, s.m_bCrisp = 1, s.m_bThickBorder = 0;
  s.m_bCoverPaint = 1, s.m_nColorShift = 45, s.m_nPaintingTypeOverride = 3;
  AdvancedPaneValues v;
  v.ReadFrom(s, 1);
  EXPECT_EQ(v.sharpen, 255);
  EXPECT_EQ(v.flashback, 1);
  EXPECT_EQ(v.paintingType, 0);  // the type is not taken over
  v.paintingType = 2;
  v.ResetOverrides();
  EXPECT_EQ(v.paintingType, 0);
  EXPECT_EQ(v.hueShift, 0);
  PainterSettings out;
  v.StoreTo(out);
  EXPECT_EQ(out.m_nBorderSize, 120);
  EXPECT_EQ(out.m_nCanvasStrength, 80);
  EXPECT_EQ(out.m_nColorShift, 0);
  EXPECT_EQ(out.m_nPaintingTypeOverride, 0);
  EXPECT_EQ(PaintingTypeNames()[3], std::string("Override: Watercolor "));
}

}  // namespace
}  // namespace wyl
