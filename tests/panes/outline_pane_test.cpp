// The outline pane offscreen: the pressure mapping; opened over a finished
// painting it traces an outline, Apply paints it onto the output and Remove
// brings the painting back; it refuses work while a run goes; its presets
// save and load; its rendering is compared with a golden image.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "document/wyl_doc.h"
#include "imaging/is_image_ex.h"
#include "panes/outline_pane_values.h"
#include "panes/outline_preset.h"
#include "panes/pane_preset_folder.h"
#include "panes/windows/painting_tool_panes.h"
#include "platform/core/known_folders.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/panes/finished_painting.h"
#include "tests/support/golden.h"
#include "tests/support/test_data.h"
#include "tests/ui/ui_test_host.h"
#include "ui/black_button.h"
#include "ui/black_slider.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;
using namespace outline_id;

TEST(OutlinePaneValues, PressurePositionsMapAsTheSliderShows) {
  struct Case {
    int position;
    double pressure;
  } cases[] = {{127, 1.0}, {128, 1.0}, {23, 10.0}, {232, 0.1}, {64, 191.0 / 64}, {255, 0.1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    EXPECT_NEAR(OutlinePressureOfPosition(c.position), c.pressure, 1e-9);
  }
  EXPECT_EQ(OutlinePositionOfPressure(1.0), 127);
  EXPECT_EQ(OutlinePositionOfPressure(10.0), 23);
  EXPECT_EQ(OutlineRawPressure(128), 127);
  EXPECT_EQ(OutlineBrushFileName("/a/b\\strip.png"), "strip.png");
  EXPECT_EQ(OutlineBrushFileName("strip.png"), "strip.png");
}

class OutlinePane : public test::FinishedPaintingPane {
 protected:
  // The pane shown with the program folder's brushes.
  void ShowPane(PaintingToolPanes& panes, std::unique_ptr<Window>& content) {
    panes.Outline().SetProgramFolder(program.string());
    content = panes.CreateContent(PaintingToolPanes::kOutlinePane, host, 35);
    ASSERT_TRUE(content);
    ASSERT_TRUE(guitest::ShowAndWait(host));
  }
};

TEST_F(OutlinePane, ApplyPaintsTheOutlineAndRemoveRestoresThePainting) {
  PaintingToolPanes panes(doc);
  panes.Outline().SetProgramFolder(program.string());
  auto content = panes.CreateContent(PaintingToolPanes::kOutlinePane, host, 35);
  ASSERT_TRUE(content);
  ASSERT_TRUE(guitest::ShowAndWait(host));
  uitest::Pump();
  CRightPaneOutline& p = panes.Outline();
  EXPECT_TRUE(p.IsActive());
  EXPECT_TRUE(p.IsEnabled());
  EXPECT_EQ(doc.Panes().PaneMode(), 5);
  EXPECT_EQ(doc.m_outline.brushPath, (program / "Brushes" / "strip.png").string());
  // Method "None": only the method, the grid and the zoom are live.
  auto slider = [&](int id) { return dynamic_cast<ui::CBlackSlider*>(p.GetControl(id)); };
  ASSERT_NE(slider(kSimplify), nullptr);
  EXPECT_FALSE(slider(kSimplify)->IsEnabledLook());
  EXPECT_FALSE(p.GetControl(kInput)->IsWindowEnabled());
  EXPECT_TRUE(p.GetControl(kMethod)->IsWindowEnabled());
  ASSERT_EQ(p.GetControl(kMethod)->GetParent(), &p);
  // The method combo ends with "Flow Lines" once.
  auto* method = dynamic_cast<ui::CBlackComboBox*>(p.GetControl(kMethod));
  ASSERT_NE(method, nullptr);
  EXPECT_EQ(method->GetCount(), 5);
  EXPECT_EQ(method->GetLBText(4), "Flow Lines");
  // The keyboard picks "Normalized Gradient ": the sliders come alive and the preview shows the outline.
  method->SetFocus();
  guitest::KeyClick(*method, vk::kDown);
  uitest::Pump();
  EXPECT_EQ(doc.m_outline.method, 1);
  EXPECT_TRUE(slider(kSimplify)->IsEnabledLook());
  EXPECT_TRUE(p.GetControl(kInput)->IsWindowEnabled());
  EXPECT_TRUE(p.IsPending());
  EXPECT_TRUE(panes.OutlineStrip().IsApplyHighlighted());
  ASSERT_TRUE(doc.Panes().OutlineMask().IsValid());
  // The wheel over the strength slider lowers it.
  Window* strength = p.GetControl(kStrength);
  const Rect sr = strength->GetWindowRect();
  const int before = p.GetSliderPos(kStrength);
  guitest::Wheel(*strength, Point(sr.Width() / 2, sr.Height() / 2), 120);
  uitest::Pump();
  EXPECT_EQ(p.GetSliderPos(kStrength), before - 1);
  p.SetSliderPos(kStrength, 255);
  // Apply: the output carries the outline; Remove: the painting as it was.
  ASSERT_TRUE(guitest::ClickControl(panes.OutlineStrip(), 1328));
  uitest::Pump();
  EXPECT_EQ(doc.m_bOutlineApplied, 1);
  EXPECT_FALSE(p.IsPending());
  EXPECT_GT(test::DifferingPixels(doc.Output(), painting), 500);
  ASSERT_TRUE(guitest::ClickControl(panes.OutlineStrip(), 1163));
  uitest::Pump();
  EXPECT_EQ(doc.m_bOutlineApplied, 0);
  EXPECT_EQ(test::DifferingPixels(doc.Output(), painting), 0);
  p.Grid().FinishSelectionGrowth();
  EXPECT_TRUE(test::WindowMatchesGolden(*content, "pane_outline"));

  // While a run goes every control is off and Apply changes nothing.
  settings.m_bIdle = 0;
  p.OnRunStateChanged(1);
  EXPECT_FALSE(p.IsEnabled());
  EXPECT_FALSE(p.GetControl(kMethod)->IsWindowEnabled());
  EXPECT_FALSE(panes.OutlineStrip().GetControl(1328)->IsWindowEnabled());
  p.PostCommand(kApply, 0, nullptr);
  uitest::Pump();
  EXPECT_EQ(doc.m_bOutlineApplied, 0);
  EXPECT_EQ(test::DifferingPixels(doc.Output(), painting), 0);
  EXPECT_EQ(doc.Panes().PaneMode(), 0);
  settings.m_bIdle = 1;
  p.OnRunStateChanged(0);
  EXPECT_EQ(doc.Panes().PaneMode(), 5);
  // Another pane shown: the preview ends.
  panes.OnPaneShown(4012);
  EXPECT_FALSE(p.IsActive());
  EXPECT_EQ(doc.Panes().PaneMode(), 0);
}

TEST_F(OutlinePane, PresetsSaveLoadAndRefuseWhatIsMissing) {
  PaintingToolPanes panes(doc);
  std::unique_ptr<Window> content;
  ASSERT_NO_FATAL_FAILURE(ShowPane(panes, content));
  CRightPaneOutline& p = panes.Outline();
  auto* method = dynamic_cast<ui::CBlackComboBox*>(p.GetControl(kMethod));
  method->SetFocus();
  guitest::KeyClick(*method, vk::kDown);
  uitest::Pump();
  p.SetSliderPos(kStrength, 200);
  std::string asked;
  p.PresetGrid().m_fnAskName = [&](const std::string& proposal, std::string* name) {
    asked = proposal;
    *name = "thin ink";
    return true;
  };
  PanePresetFolder folder(kOutlinePresets);
  {  // the stock sample picture the thumbnail is painted over: pale paper
    const std::vector<uint8_t> paper(120 * 90 * 3, 230);
    CISImageEx sample;
    ASSERT_EQ(sample.CreateFromRGB(paper.data(), 120, 90), 0u);
    fs::create_directories(fs::path(folder.SamplePath()).parent_path());
    ASSERT_EQ(sample.SaveFile(folder.SamplePath(), 2), 0u);
  }
  ASSERT_TRUE(guitest::ClickControl(p, kSave));
  uitest::Pump();
  EXPECT_EQ(asked, "new preset");
  const fs::path data = folder.UserDataPath("thin ink");
  EXPECT_TRUE(docHost.messages.empty()) << docHost.messages.front();
  ASSERT_TRUE(fs::exists(data));
  OutlinePresetRecord r;
  ASSERT_TRUE(r.Load(data.string()));
  EXPECT_EQ(r.method, 1);
  EXPECT_EQ(r.strength, 200);
  EXPECT_EQ(r.brush, "strip.png");
  EXPECT_EQ(p.Grid().GetCount(), 1);
  // The thumbnail: the sample picture with the brush's sample stroke laid on.
  {
    CISImageEx sample, thumb;
    ASSERT_EQ(sample.LoadFile(folder.SamplePath()), 0) << folder.SamplePath();
    ASSERT_EQ(thumb.LoadFile(folder.UserThumbnailPath("thin ink")), 0);
    ASSERT_EQ(sample.ConvertToRGB(), 0);
    ASSERT_EQ(thumb.ConvertToRGB(), 0);
    ASSERT_EQ(thumb.m_nWidth, sample.m_nWidth);
    int changed = 0;
    for (uint32_t y = 0; y < sample.m_nHeight; ++y)
      for (uint32_t x = 0; x < sample.m_nWidth; ++x) {
        const uint8_t* a = sample.GetPixels() + y * sample.GetRowBytes() + x * 3;
        const uint8_t* b = thumb.GetPixels() + y * thumb.GetRowBytes() + x * 3;
        if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60) ++changed;
      }
    EXPECT_GT(changed, 50);
  }
  // A name with a folder part is refused.
  p.PresetGrid().m_fnAskName = [](const std::string&, std::string* name) {
    *name = "../escape";
    return true;
  };
  ASSERT_TRUE(guitest::ClickControl(p, kSave));
  EXPECT_FALSE(fs::exists(root / "docs" / "WYL" / "escape.prs"));
  EXPECT_EQ(p.Grid().GetCount(), 1);
  // The run's load: a missing name gives 0, a saved one waits for the activation.
  EXPECT_EQ(p.LoadPresetByName(""), 0);
  EXPECT_EQ(p.LoadPresetByName("missing.prs"), 0);
  p.SetSliderPos(kStrength, 10);
  doc.m_outline.strength = 10;
  doc.m_nOverideOutlineStrength = 0;
  EXPECT_EQ(p.LoadPresetByName("thin ink.prs"), 1);
  EXPECT_EQ(doc.m_outline.strength, 200);
  EXPECT_EQ(p.GetSliderPos(kStrength), 10);
  p.OnPaneDeactivated();
  p.OnPaneActivated();
  EXPECT_EQ(p.GetSliderPos(kStrength), 200);
  // A damaged preset changes nothing.
  const fs::path bad = folder.UserDataPath("broken");
  { std::ofstream(bad) << "xx"; }
  doc.m_outline.strength = 77;
  EXPECT_EQ(p.LoadOutlineFile(bad.string()), 0);
  EXPECT_EQ(doc.m_outline.strength, 77);
}

TEST_F(OutlinePane, APresetThatCannotBeWrittenShowsTheErrorGuide) {
  PaintingToolPanes panes(doc);
  std::unique_ptr<Window> content;
  ASSERT_NO_FATAL_FAILURE(ShowPane(panes, content));
  CRightPaneOutline& p = panes.Outline();
  PanePresetFolder folder(kOutlinePresets);
  fs::create_directories(folder.UserDataPath("blocked"));  // a folder where the file would go
  p.PresetGrid().m_fnAskName = [](const std::string&, std::string* name) {
    *name = "blocked";
    return true;
  };
  ASSERT_TRUE(guitest::ClickControl(p, kSave));
  uitest::Pump();
  EXPECT_EQ(docHost.guides, std::vector<std::string>{"guide_error.htm"});
  EXPECT_FALSE(fs::exists(folder.UserThumbnailPath("blocked")));
  EXPECT_EQ(p.PresetName(), "");  // only a load names the current preset
}

}  // namespace
}  // namespace wyl
