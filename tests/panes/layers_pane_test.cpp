// The layers pane offscreen: the blend info texts; over a finished painting
// an effect layer added from the library changes the output after Apply and
// Remove brings the painting back; layers move, hide and blend; presets save
// and load; nothing works while a run goes; its rendering is compared with a
// golden image.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "layers/layer.h"
#include "layers/layer_master.h"
#include "panes/layers_pane_values.h"
#include "panes/pane_preset_folder.h"
#include "panes/windows/painting_tool_panes.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/panes/finished_painting.h"
#include "tests/support/golden.h"
#include "ui/black_button.h"
#include "browsers/windows/multiple_selector.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;
using namespace layers_id;

TEST(LayersPaneValues, BlendInfoTextsAndRowValues) {
  const char* expected[kLayerBlendCount] = {"",        "1.MLT",  "2.SCR",  "3.OVR",  "4.DRK",  "5.LGH",  "6.SFT",
                                            "7.HRD",   "8.DFF",  "9.CLR",  "10.CLR", "11.LNR", "12.LNR", "13.LNR",
                                            "14.VVD",  "15.PN ", "16.RFL", "17.GLW", "18.HUE", "19.STR", "20.CLR",
                                            "21.LMN",  "22.NGT", "23.EXC", "24.ADD", "25.SBT", "26.MSK"};
  for (int b = 0; b < kLayerBlendCount; ++b) EXPECT_EQ(LayerBlendInfo(b), expected[b]) << b;
  EXPECT_EQ(LayerRowState(26, true, true), 1);
  EXPECT_EQ(LayerRowState(26, false, false), 2);
  EXPECT_EQ(LayerRowState(3, true, false), 20);
  EXPECT_EQ(LayerRowState(3, false, false), 0);
  EXPECT_EQ(LayerRowMarker(0, true), 1);
  EXPECT_EQ(LayerRowMarker(4, true), 2);
  EXPECT_EQ(LayerRowMarker(4, false), 0);
  EXPECT_EQ(StackIndexOfRow(0, 3), 2);
  EXPECT_EQ(StackIndexOfGap(0, 3), 3);
}

class LayersPane : public test::FinishedPaintingPane {};

TEST_F(LayersPane, AnAddedLayerChangesTheAppliedPaintingAndRemoveRestoresIt) {
  PaintingToolPanes panes(doc);
  CRightPaneLayers& p = panes.Layers();
  auto content = panes.CreateContent(PaintingToolPanes::kLayersPane, host, 35);
  ASSERT_TRUE(content);
  ASSERT_TRUE(guitest::ShowAndWait(host));
  uitest::Pump();
  EXPECT_TRUE(p.IsActive());
  EXPECT_TRUE(p.IsEnabled());
  EXPECT_EQ(doc.Panes().PaneMode(), 3);
  EXPECT_EQ(p.EffectLibrary().GetCount(), CLayerMaster::GetTypeCount());
  ASSERT_EQ(p.LayerList().GetCount(), 1);
  // The main painted image cannot be deleted.
  EXPECT_FALSE(p.GetControl(kDel)->IsWindowEnabled());
  // "Invert" from the library onto the top.
  p.EffectLibrary().SelectByValue(10);
  ASSERT_TRUE(guitest::ClickControl(p, kAdd));
  uitest::Pump();
  CLayerMaster& stack = doc.Composer().Layers();
  ASSERT_EQ(stack.GetLayerCount(), 2);
  EXPECT_EQ(stack.GetLayerAt(1)->m_nTypeId, 10);
  ASSERT_EQ(p.LayerList().GetCount(), 2);
  EXPECT_EQ(p.SelectedStackIndex(), 1);
  EXPECT_TRUE(p.IsPending());
  EXPECT_TRUE(p.GetControl(kDel)->IsWindowEnabled());
  // The keyboard picks "Multiply" for it; the row shows it.
  Window* blend = p.GetControl(kBlend);
  blend->SetFocus();
  guitest::KeyClick(*blend, vk::kDown);
  uitest::Pump();
  EXPECT_EQ(stack.GetLayerAt(1)->m_nBlendMode, 1);
  EXPECT_EQ(p.LayerList().Item(0)->badge, "1.MLT");
  guitest::KeyClick(*blend, vk::kUp);
  uitest::Pump();
  // Apply: the output is the inverted painting; Remove: the painting again.
  ASSERT_TRUE(guitest::ClickControl(panes.LayersStrip(), 1328));
  uitest::Pump();
  EXPECT_EQ(doc.m_bAppliedLayers, 1);
  EXPECT_FALSE(p.IsPending());
  const int w = static_cast<int>(painting.m_nWidth), h = static_cast<int>(painting.m_nHeight);
  EXPECT_GT(test::DifferingPixels(doc.Output(), painting), w * h / 2);
  ASSERT_TRUE(guitest::ClickControl(panes.LayersStrip(), 1163));
  uitest::Pump();
  EXPECT_EQ(doc.m_bAppliedLayers, 0);
  EXPECT_EQ(test::DifferingPixels(doc.Output(), painting), 0);
  // Hidden, the layer changes nothing even applied.
  ASSERT_TRUE(guitest::ClickControl(p, kVisible));
  uitest::Pump();
  EXPECT_EQ(stack.GetLayerAt(1)->m_bVisible, 0);
  ASSERT_TRUE(guitest::ClickControl(panes.LayersStrip(), 1328));
  uitest::Pump();
  EXPECT_EQ(test::DifferingPixels(doc.Output(), painting), 0);
  ASSERT_TRUE(guitest::ClickControl(panes.LayersStrip(), 1163));
  ASSERT_TRUE(guitest::ClickControl(p, kVisible));
  // Down moves it under the painted image; Up brings it back.
  ASSERT_TRUE(guitest::ClickControl(p, kDown));
  uitest::Pump();
  EXPECT_EQ(stack.GetLayerAt(0)->m_nTypeId, 10);
  ASSERT_TRUE(guitest::ClickControl(p, kUp));
  uitest::Pump();
  EXPECT_EQ(stack.GetLayerAt(1)->m_nTypeId, 10);
  p.Presets().FinishSelectionGrowth();
  p.EffectLibrary().FinishSelectionGrowth();
  // The pending change blinks "Apply To Painting"; the rendering is taken at
  // the start of a lit phase, however long the steps above took.
  panes.LayersStrip().SetApplyHighlight(true);
  EXPECT_TRUE(test::WindowMatchesGolden(*content, "pane_layers"));
  // Del removes it.
  ASSERT_TRUE(guitest::ClickControl(p, kDel));
  uitest::Pump();
  EXPECT_EQ(stack.GetLayerCount(), 1);

  // While a run goes nothing is added or applied.
  settings.m_bIdle = 0;
  panes.OnRunStateChanged(1);
  EXPECT_FALSE(p.IsEnabled());
  EXPECT_FALSE(p.GetControl(kAdd)->IsWindowEnabled());
  EXPECT_EQ(doc.Panes().PaneMode(), 0);
  p.PostCommand(kAdd, 0, nullptr);
  p.PostCommand(kApply, 0, nullptr);
  uitest::Pump();
  EXPECT_EQ(stack.GetLayerCount(), 1);
  EXPECT_EQ(doc.m_bAppliedLayers, 0);
  settings.m_bIdle = 1;
  panes.OnRunStateChanged(0);
  EXPECT_EQ(doc.Panes().PaneMode(), 3);
  panes.OnPaneShown(PaintingToolPanes::kOutlinePane);
  EXPECT_FALSE(p.IsActive());
}

TEST_F(LayersPane, PresetsSaveAndLoadTheStack) {
  PaintingToolPanes panes(doc);
  CRightPaneLayers& p = panes.Layers();
  auto content = panes.CreateContent(PaintingToolPanes::kLayersPane, host, 35);
  ASSERT_TRUE(content);
  ASSERT_TRUE(guitest::ShowAndWait(host));
  p.EffectLibrary().SelectByValue(10);  // Invert
  ASSERT_TRUE(guitest::ClickControl(p, kAdd));
  p.PresetGrid().m_fnAskName = [](const std::string&, std::string* name) {
    *name = "warm";
    return true;
  };
  PanePresetFolder folder(kLayersPresets);
  {  // the stock sample picture: plain dark grey
    CISImageEx sample;
    const std::vector<uint8_t> grey(120 * 90 * 3, 40);
    ASSERT_EQ(sample.CreateFromRGB(grey.data(), 120, 90), 0u);
    fs::create_directories(fs::path(folder.SamplePath()).parent_path());
    ASSERT_EQ(sample.SaveFile(folder.SamplePath(), 0), 0u);
  }
  ASSERT_TRUE(guitest::ClickControl(p, kSave));
  uitest::Pump();
  const fs::path data = root / "docs" / "WYL" / "Layers" / "warm.lyr";
  ASSERT_TRUE(fs::exists(data)) << (docHost.messages.empty() ? "" : docHost.messages.front());
  EXPECT_EQ(p.Presets().GetCount(), 1);
  {  // The thumbnail, a JPEG of the sample's size: the inverted sample right of the diagonal.
    CISImageEx thumb;
    ASSERT_EQ(thumb.LoadFile(folder.UserThumbnailPath("warm"), 0), 0u);
    ASSERT_EQ(thumb.m_nWidth, 120u);
    ASSERT_EQ(thumb.m_nHeight, 90u);
    EXPECT_NEAR(thumb.GetPixels()[(5 * 120 + 110) * 3], 215, 20);
  }
  // The run's load: a missing name gives 0; "prf" names read the "lyr" file.
  doc.Composer().Layers().ResetToDefault();
  EXPECT_EQ(p.LoadPresetByName(""), 0);
  EXPECT_EQ(p.LoadPresetByName("missing.lyr"), 0);
  EXPECT_EQ(p.LoadPresetByName("warm.prf"), 1);
  EXPECT_EQ(doc.Composer().Layers().GetLayerCount(), 2);
  p.OnPaneDeactivated();
  p.OnPaneActivated();
  EXPECT_EQ(p.LayerList().GetCount(), 2);
  // A damaged stack file changes nothing.
  const fs::path bad = root / "docs" / "WYL" / "Layers" / "bad.lyr";
  { std::ofstream(bad) << "damaged"; }
  EXPECT_EQ(p.LoadLayerFile(bad.string()), 0);
  EXPECT_EQ(doc.Composer().Layers().GetLayerCount(), 2);
}

TEST_F(LayersPane, APresetThatCannotBeWrittenShowsTheErrorGuide) {
  PaintingToolPanes panes(doc);
  CRightPaneLayers& p = panes.Layers();
  auto content = panes.CreateContent(PaintingToolPanes::kLayersPane, host, 35);
  ASSERT_TRUE(content);
  ASSERT_TRUE(guitest::ShowAndWait(host));
  const fs::path folder = root / "docs" / "WYL" / "Layers";
  fs::create_directories(folder / "blocked.lyr");  // a folder where the file would go
  p.PresetGrid().m_fnAskName = [](const std::string&, std::string* name) {
    *name = "blocked";
    return true;
  };
  ASSERT_TRUE(guitest::ClickControl(p, kSave));
  uitest::Pump();
  EXPECT_EQ(docHost.guides, std::vector<std::string>{"guide_error.htm"});
  EXPECT_FALSE(fs::exists(folder / "blocked.ppg"));
  EXPECT_TRUE(fs::is_directory(folder / "blocked.lyr"));
}

TEST_F(LayersPane, TheGridShowsThePresetTheRunLoaded) {
  PaintingToolPanes panes(doc);
  CRightPaneLayers& p = panes.Layers();
  auto content = panes.CreateContent(PaintingToolPanes::kLayersPane, host, 35);
  ASSERT_TRUE(content);
  ASSERT_TRUE(guitest::ShowAndWait(host));
  for (const char* name : {"a", "b"}) {
    p.PresetGrid().m_fnAskName = [name](const std::string&, std::string* typed) {
      *typed = name;
      return true;
    };
    ASSERT_TRUE(guitest::ClickControl(p, kSave));
    uitest::Pump();
  }
  ASSERT_EQ(p.Presets().GetCount(), 2);
  EXPECT_EQ(p.Presets().GetCurSel(), 1);  // the saved preset
  EXPECT_EQ(p.LoadPresetByName("a.lyr"), 1);
  p.OnPaneDeactivated();
  p.OnPaneActivated();
  EXPECT_EQ(p.Presets().GetCurSel(), 0);
  // A layer file of the template's own is no preset of the grid.
  EXPECT_EQ(p.LoadLayerFile((root / "docs" / "WYL" / "Layers" / "b.lyr").string()), 1);
  p.OnPaneDeactivated();
  p.OnPaneActivated();
  EXPECT_EQ(p.Presets().GetCurSel(), -1);
}

// The PSD save answers the file dialog with a path in the scratch folder.
struct PsdDocHost : test::PaneDocHost {
  bool SaveDialog(const SaveDialogRequest& request, fs::path& chosen) override {
    proposed = request.proposedName;
    chosen = target;
    return !target.empty();
  }
  fs::path target;
  std::string proposed;
};

TEST_F(LayersPane, RowsDragAndShowWithTheMouseAndEveryEditIsOneUndoStep) {
  PaintingToolPanes panes(doc);
  CRightPaneLayers& p = panes.Layers();
  auto content = panes.CreateContent(PaintingToolPanes::kLayersPane, host, 35);
  ASSERT_TRUE(content);
  ASSERT_TRUE(guitest::ShowAndWait(host));
  uitest::Pump();
  CLayerMaster& stack = doc.Composer().Layers();
  CMultipleSelectorLayers& list = p.LayerList();
  const size_t undo0 = stack.GetUndoCount();
  // "Invert" onto the top with the button, "Tint" with a double click in the library.
  p.EffectLibrary().SelectByValue(10);
  ASSERT_TRUE(guitest::ClickControl(p, kAdd));
  uitest::Pump();
  EXPECT_EQ(stack.GetUndoCount(), undo0 + 1);
  p.EffectLibrary().SelectByValue(19);
  p.EffectLibrary().EnsureSelVisible();
  uitest::Pump();
  {
    CMultipleSelector& lib = p.EffectLibrary();
    const SelectorLayout L = lib.ComputeLayout();
    const Point at = lib.GetCellRect(L, lib.GetCurSel()).CenterPoint();
    guitest::MouseDoubleClick(lib, at);
    uitest::Pump();
  }
  ASSERT_EQ(stack.GetLayerCount(), 3);
  EXPECT_EQ(stack.GetLayerAt(2)->m_nTypeId, 19);
  EXPECT_EQ(stack.GetUndoCount(), undo0 + 2);
  ASSERT_EQ(list.GetCount(), 3);
  const Rect client = list.GetClientRect();
  // Rows: 0 Tint, 1 Invert, 2 the painted image. A click on the eye of row 1 hides Invert.
  guitest::MouseClick(list, Point(8, list.RowRect(client, 1).CenterPoint().y));
  uitest::Pump();
  EXPECT_EQ(stack.GetLayerAt(1)->m_bVisible, 0);
  EXPECT_EQ(list.Item(1)->icon, 0);
  EXPECT_EQ(stack.GetUndoCount(), undo0 + 3);
  guitest::MouseClick(list, Point(8, list.RowRect(client, 1).CenterPoint().y));
  uitest::Pump();
  EXPECT_EQ(stack.GetLayerAt(1)->m_bVisible, 1);
  // Tint dragged below the painted image goes to the bottom of the stack.
  const Point top = list.RowRect(client, 0).CenterPoint();
  const Rect last = list.RowRect(client, 2);
  guitest::MousePress(list, top);
  guitest::MouseMove(list, Point(top.x, top.y + 12), MK_LBUTTON);
  guitest::MouseMove(list, Point(top.x, last.bottom - 2), MK_LBUTTON);
  guitest::MouseRelease(list, Point(top.x, last.bottom - 2));
  uitest::Pump();
  EXPECT_EQ(stack.GetLayerAt(0)->m_nTypeId, 19);
  EXPECT_EQ(list.Item(2)->name, stack.GetLayerAt(0)->m_strName);
  EXPECT_EQ(p.SelectedStackIndex(), 0);
  const size_t afterMove = stack.GetUndoCount();
  // Far to the right it is removed; the painted image only shakes, yet the step is kept.
  const Point tintRow = list.RowRect(client, 2).CenterPoint();
  guitest::MousePress(list, tintRow);
  guitest::MouseMove(list, Point(tintRow.x + 10, tintRow.y), MK_LBUTTON);
  guitest::MouseMove(list, Point(tintRow.x + 160, tintRow.y), MK_LBUTTON);
  guitest::MouseRelease(list, Point(tintRow.x + 160, tintRow.y));
  uitest::Pump();
  ASSERT_EQ(stack.GetLayerCount(), 2);
  EXPECT_EQ(stack.GetUndoCount(), afterMove + 1);
  const int paintedRow = list.FindIndexByValue(0);
  const Point painted = list.RowRect(client, paintedRow).CenterPoint();
  guitest::MousePress(list, painted);
  guitest::MouseMove(list, Point(painted.x + 10, painted.y), MK_LBUTTON);
  guitest::MouseMove(list, Point(painted.x + 160, painted.y), MK_LBUTTON);
  guitest::MouseRelease(list, Point(painted.x + 160, painted.y));
  uitest::Pump();
  EXPECT_EQ(stack.GetLayerCount(), 2);
  EXPECT_EQ(stack.GetUndoCount(), afterMove + 2);
  // "Del" on the painted image records nothing.
  guitest::MouseClick(list, Point(30, list.RowRect(client, list.FindIndexByValue(0)).CenterPoint().y));
  uitest::Pump();
  ASSERT_EQ(p.SelectedStackIndex(), 0);
  EXPECT_EQ(stack.GetUndoCount(), afterMove + 2);
  p.PostCommand(kDel, BN_CLICKED, nullptr);
  uitest::Pump();
  EXPECT_EQ(stack.GetUndoCount(), afterMove + 2);
  // An entry of the library dropped between Invert and the painted image.
  list.m_nDropPos = 1;
  list.Send(kSelectorDropMsg, 10, 0);
  uitest::Pump();
  ASSERT_EQ(stack.GetLayerCount(), 3);
  EXPECT_EQ(stack.GetLayerAt(1)->m_nTypeId, 10);
  EXPECT_EQ(list.m_nDropPos, -1);
  // An edit undone by hand: the snapshot before it holds the stack as it was.
  CLayerMaster restored;
  {
    Archive ar = Archive::ForLoading(stack.GetSnapshot(stack.GetUndoCount() - 2));
    restored.Serialize(ar);
  }
  EXPECT_EQ(restored.GetLayerCount(), 2);
  EXPECT_EQ(stack.GetRedoCount(), 0u);

  // Save PSD writes the painting with its layers where the dialog says.
  PsdDocHost psdHost;
  psdHost.target = root / "out" / "layers.psd";
  fs::create_directories(psdHost.target.parent_path());
  doc.SetHost(&psdHost);
  ASSERT_TRUE(guitest::ClickControl(p, kSavePsd));
  uitest::Pump();
  ASSERT_TRUE(fs::exists(psdHost.target)) << (psdHost.messages.empty() ? "" : psdHost.messages.front());
  {
    std::ifstream f(psdHost.target, std::ios::binary);
    char sig[4] = {};
    f.read(sig, 4);
    EXPECT_EQ(std::string(sig, 4), "8BPS");
  }
  doc.SetHost(&docHost);
}

}  // namespace
}  // namespace wyl
