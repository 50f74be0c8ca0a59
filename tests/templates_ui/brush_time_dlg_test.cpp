// The brush size graph dialog: stored points shown on the curve, the mode
// display, Reset and OK storing the flat line, Cancel storing nothing, and
// the graph saved for one variation alone; golden look.
#include <gtest/gtest.h>

#include "files/user_diff_data.h"
#include "platform/core/archive.h"
#include "platform/core/files_util.h"
#include "platform/core/known_folders.h"
#include "platform/gui/application.h"
#include "platform/gui/testing/gui_test.h"
#include "templates/brush_graph_edit.h"
#include "templates/windows/brush_time_dlg.h"
#include "templates/windows/make_zef_dlg.h"
#include "tests/support/golden.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

void Pump(int ms = 30) { Application::PumpFor(ms); }

bool Enabled(ui::CBlackDlg& d, int id) {
  Window* w = d.FindBlackControl(id) ? d.FindBlackControl(id) : d.GetControl(id);
  return w && w->IsWindowEnabled();
}
bool Visible(ui::CBlackDlg& d, int id) {
  Window* w = d.FindBlackControl(id) ? d.FindBlackControl(id) : d.GetControl(id);
  return w && w->IsWindowVisible();
}

TEST(BrushTimeDlg, PointsModesResetAndOk) {
  BrushGraph g;
  g.enabled = 0;
  g.points = {{0, 60}, {5000, 100}, {10000, 130}};
  CBrushTimeDlg d(nullptr, g);
  ASSERT_TRUE(d.CreateModeless(nullptr, true));
  ASSERT_TRUE(guitest::ShowAndWait(d));
  Pump();
  ASSERT_EQ(d.Curve().GetPointCount(), 3);
  EXPECT_DOUBLE_EQ(d.Curve().GetPointX(1), 0.5);
  EXPECT_NEAR(d.Curve().GetPointY(1), 0.702, 1e-9);
  EXPECT_FALSE(Enabled(d, CBrushTimeDlg::kRelative));  // graph off: greyed out
  EXPECT_FALSE(Visible(d, CBrushTimeDlg::kSaveVariation));
  guitest::ClickControl(d, CBrushTimeDlg::kEnable);
  Pump(5);
  EXPECT_TRUE(Enabled(d, CBrushTimeDlg::kRelative));
  guitest::ClickControl(d, CBrushTimeDlg::kRelative);
  Pump(5);
  EXPECT_EQ(d.GetControlText(CBrushTimeDlg::kLabel1), "Underpaint");
  EXPECT_EQ(d.GetControlText(CBrushTimeDlg::kLabel3), "Detail");
  EXPECT_EQ(d.GetControlText(CBrushTimeDlg::kLabel2), "");
  EXPECT_TRUE(test::WindowMatchesGolden(d, "brush_time_dlg"));
  guitest::ClickControl(d, CBrushTimeDlg::kRelative);
  Pump(5);
  EXPECT_EQ(d.GetControlText(CBrushTimeDlg::kLabel4), "10000");
  guitest::ClickControl(d, CBrushTimeDlg::kReset);
  guitest::ClickControl(d, IDOK);
  Pump();
  EXPECT_EQ(d.GetResult(), IDOK);
  EXPECT_EQ(g.points, (std::vector<std::pair<int32_t, int32_t>>{{0, 99}, {10000, 99}}));
  EXPECT_EQ(g.enabled, 1);
  EXPECT_EQ(g.mode, 0);
  EXPECT_EQ(g.curve[128], d.Curve().m_table[128]);
}

TEST(BrushTimeDlg, CancelStoresNothingAndAVariationSavesItsOwnGraph) {
  BrushGraph g;
  g.enabled = 1;
  g.points = {{0, 99}, {10000, 99}};
  const BrushGraph before = g;
  {
    CBrushTimeDlg d(nullptr, g);
    ASSERT_TRUE(d.CreateModeless(nullptr, true));
    Pump();
    guitest::ClickControl(d, CBrushTimeDlg::kReset);
    guitest::ClickControl(d, CBrushTimeDlg::kEnable);
    guitest::ClickControl(d, IDCANCEL);
    Pump();
    EXPECT_EQ(g, before);
  }
  const auto root = test::ScratchDir("brush_time_variation");
  SetKnownFolderForTests(KnownFolder::kDocuments, root / "docs");
  SetKnownFolderForTests(KnownFolder::kStockContent, root / "stock");
  CUserDiffData overlay("WYL", "objectpacks");
  CreateFolders(overlay.GetUserDir());
  for (const char* number : {"000", "003"}) {
    CBrushTimeDlg d(nullptr, g);
    d.m_bVariationMode = 1;
    d.m_sVariationNumber = number;
    d.m_sVariationBase = root / "stock" / "objectpacks" / (std::string("Portrait.") + number);
    d.m_nSmart = 1;
    d.m_pOverlay = &overlay;
    ASSERT_TRUE(d.CreateModeless(nullptr, true));
    Pump();
    EXPECT_EQ(Visible(d, CBrushTimeDlg::kSaveVariation), std::string(number) == "003") << number;
    if (std::string(number) == "000") {
      guitest::ClickControl(d, IDCANCEL);
      continue;
    }
    guitest::ClickControl(d, CBrushTimeDlg::kSaveVariation);
    Pump();
    EXPECT_EQ(d.GetResult(), IDOK);
    ASSERT_FALSE(d.LastSaved().empty());
    EXPECT_EQ(d.LastSaved().parent_path(), std::filesystem::path(overlay.GetUserDir()));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(d.LastSaved(), &bytes));
    Archive ar = Archive::ForLoading(bytes);
    BrushGraph back;
    LoadBrushGraph(ar, back);
    EXPECT_EQ(back.points, g.points);
    EXPECT_EQ(back.smartSize, 1);
    EXPECT_EQ(back.enabled, 1);
  }
  SetKnownFolderForTests(KnownFolder::kDocuments, {});
  SetKnownFolderForTests(KnownFolder::kStockContent, {});
}

TEST(BrushTimeDlg, TheEditorOpensItOnTheTemplatesGraph) {
  CMakeZefDlg e;
  e.m_template.m_graph.points = {{0, 40}, {10000, 40}};
  ASSERT_TRUE(e.CreateModeless(nullptr, true));
  Pump();
  bool shown = true;
  guitest::DriveNextModalDialog([&](Dialog& box) {
    auto* g = dynamic_cast<CBrushTimeDlg*>(&box);
    ASSERT_NE(g, nullptr);
    shown = Visible(*g, CBrushTimeDlg::kSaveVariation);
    guitest::ClickControl(box, CBrushTimeDlg::kReset);
    guitest::ClickControl(box, IDOK);
  });
  guitest::ClickControl(e, CMakeZefDlg::kGraph);
  Pump();
  EXPECT_FALSE(shown);  // the main template's graph is shared
  EXPECT_EQ(e.m_template.m_graph.points, (std::vector<std::pair<int32_t, int32_t>>{{0, 99}, {10000, 99}}));
  e.DestroyWindow();
}

TEST(BrushGraphEdit, StoredAndCurveValues) {
  EXPECT_DOUBLE_EQ(GraphCurveX(5000), 0.5);
  EXPECT_NEAR(GraphCurveY(100), 0.702, 1e-12);
  EXPECT_EQ(GraphStoredX(0.5), 5000);
  EXPECT_EQ(GraphStoredY(kBrushGraphFlatY), 99);
  EXPECT_EQ(GraphStoredY(GraphCurveY(100)), 100);
}

}  // namespace
}  // namespace wyl
