// The knob-table editor: rows built from a table, range texts, the default
// colouring while typing, OK clamping and keeping, Default, Cancel, the
// buttons a table shows, and the tables the "V9" and "Ink" sheets open.
#include <gtest/gtest.h>

#include "painting/advanced_switches.h"
#include "painting/brush_engine_params.h"
#include "platform/gui/application.h"
#include "platform/gui/testing/gui_test.h"
#include "templates/param_table.h"
#include "templates/windows/make_zef_dlg.h"
#include "templates/windows/param_edit_dlg.h"
#include "tests/support/golden.h"
#include "ui/black_edit.h"

namespace wyl {
namespace {

void Pump(int ms = 30) { Application::PumpFor(ms); }

void TypeRow(CParamEditDlg& d, int row, const std::string& text) {
  auto* e = dynamic_cast<ui::CBlackEdit*>(d.RowControl(row));
  ASSERT_NE(e, nullptr) << row;
  Window* f = e->GetTextField();
  guitest::MouseClick(*f, Point(3, 3));
  guitest::KeyClick(*f, vk::kEnd);
  for (int i = 0; i < 10; ++i) guitest::KeyClick(*f, vk::kBack);
  if (!text.empty()) guitest::TypeText(*f, text);
  Pump(5);
}

TEST(ParamEditDlg, RowsColoursOkDefaultAndCancel) {
  CBrushEngineParams p;
  p.m_nBlendLength = 90;
  CParamEditDlg d(nullptr, FlatBlendTable(p));
  ASSERT_TRUE(d.CreateModeless(nullptr, true));
  ASSERT_TRUE(guitest::ShowAndWait(d));
  Pump();
  EXPECT_EQ(d.GetWindowText(), "Flat Area Blending");
  EXPECT_EQ(d.GetClientRect().Height(), ui::CBlackDlg::kCaptionHeight + 36 + 28 * 4 + 52);
  EXPECT_GE(d.GetClientRect().Width(), 400);
  EXPECT_EQ(d.RowHint(1)->GetWindowText(), "(10-120)  px; short = dabbing, long = knife");
  EXPECT_EQ(d.RowColour(0), CParamEditDlg::kDefaultColour);
  EXPECT_EQ(d.RowColour(1), CParamEditDlg::kChangedColour);  // 90 is not the default 44
  EXPECT_TRUE(d.FindBlackControl(CParamEditDlg::kDefault)->IsWindowVisible());
  EXPECT_TRUE(d.FindBlackControl(CParamEditDlg::kHelp)->IsWindowVisible());
  EXPECT_TRUE(test::WindowMatchesGolden(d, "param_edit_flat"));
  TypeRow(d, 0, "70");
  EXPECT_EQ(d.RowColour(0), CParamEditDlg::kChangedColour);
  TypeRow(d, 0, "65");
  EXPECT_EQ(d.RowColour(0), CParamEditDlg::kDefaultColour);
  guitest::ClickControl(d, CParamEditDlg::kDefault);
  Pump(5);
  EXPECT_EQ(d.RowControl(1)->GetWindowText(), "44");
  EXPECT_EQ(d.RowColour(1), CParamEditDlg::kDefaultColour);
  TypeRow(d, 1, "knife");  // letters only: read as 0, clamped to 10
  TypeRow(d, 2, "");       // cleared: keeps its value
  TypeRow(d, 3, "9000");
  std::string help;
  d.m_fnShowHelp = [&](const std::string& k) { help = k; };
  guitest::ClickControl(d, CParamEditDlg::kHelp);
  EXPECT_EQ(help, "flat_blend");
  guitest::ClickControl(d, IDOK);
  Pump();
  EXPECT_EQ(d.GetResult(), IDOK);
  EXPECT_EQ(p.m_nBlendStrength, 65);
  EXPECT_EQ(p.m_nBlendLength, 10);
  EXPECT_EQ(p.m_nBlendEdgeProtect, 26);
  EXPECT_EQ(p.m_nBlendCover, 500);

  CBrushEngineParams q;
  CParamEditDlg c(nullptr, PreBlendTable(q));
  ASSERT_TRUE(c.CreateModeless(nullptr, true));
  Pump();
  TypeRow(c, 0, "3");
  guitest::MouseClick(*c.RowControl(6), Point(6, 6));  // "Free Angles"
  guitest::ClickControl(c, IDCANCEL);
  Pump();
  EXPECT_EQ(q, CBrushEngineParams());
}

TEST(ParamEditDlg, ATableWithoutDefaultsOrHelpShowsNeitherButton) {
  int a = 3, b = 1;
  ParamTable t;
  t.m_sTitle = "Plain";
  t.AddEdit("First", &a, 0, 9, "", ParamEditRow::kNoDefault);
  t.AddCheck("Second", &b, "on or off", ParamEditRow::kNoDefault);
  CParamEditDlg d(nullptr, t);
  ASSERT_TRUE(d.CreateModeless(nullptr, true));
  Pump();
  EXPECT_FALSE(d.FindBlackControl(CParamEditDlg::kDefault)->IsWindowVisible());
  EXPECT_FALSE(d.FindBlackControl(CParamEditDlg::kHelp)->IsWindowVisible());
  EXPECT_EQ(d.RowColour(0), CParamEditDlg::kDefaultColour);  // never coloured
  guitest::MouseClick(*d.RowControl(1), Point(6, 6));
  guitest::ClickControl(d, IDOK);
  Pump();
  EXPECT_EQ(b, 0);
  EXPECT_EQ(a, 3);
}

TEST(ParamEditDlg, TheSheetsOpenTheirTables) {
  CMakeZefDlg e;
  ASSERT_TRUE(e.CreateModeless(nullptr, true));
  ASSERT_TRUE(guitest::ShowAndWait(e));
  Pump();
  CMakeZefSheet* v9 = e.Sheet(7);
  e.Tabs().SetActivePage(7);
  Pump();
  auto enabled = [&](int id) { return v9->FindBlackControl(id)->IsWindowEnabled(); };
  EXPECT_FALSE(enabled(1535));  // "Pre-Blend" off
  EXPECT_TRUE(enabled(1468));
  guitest::ClickControl(*v9, 1467);  // "Blend Flat Areas" off
  Pump(5);
  EXPECT_FALSE(enabled(1468));
  EXPECT_FALSE(enabled(1471));
  bool golden = false;
  guitest::DriveNextModalDialog([&](Dialog& box) {
    auto* t = dynamic_cast<CParamEditDlg*>(&box);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Table().m_rows.size(), 17u);
    golden = test::WindowMatchesGolden(*t, "param_edit_vortex");
    TypeRow(*t, 0, "40");
    guitest::ClickControl(box, IDOK);
  });
  guitest::ClickControl(*v9, 1529);
  Pump();
  EXPECT_TRUE(golden);
  EXPECT_EQ(e.m_template.m_settings.m_style.m_brushEngine.m_nSwirlRadius, 40);
  // The Ink sheet's "More..." opens the sky table.
  e.Tabs().SetActivePage(2);
  Pump();
  guitest::DriveNextModalDialog([&](Dialog& box) {
    auto* t = dynamic_cast<CParamEditDlg*>(&box);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetWindowText(), "Sky Vortex");
    TypeRow(*t, 6, "45");
    guitest::ClickControl(box, IDOK);
  });
  guitest::ClickControl(*e.Sheet(2), 1528);
  Pump();
  EXPECT_EQ(e.m_template.m_settings.m_style.m_advSwitches.m_nSkyPalHue, 45);
  e.DestroyWindow();
}

}  // namespace
}  // namespace wyl
