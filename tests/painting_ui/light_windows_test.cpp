// The thickness graph dialog (points in and out, the table, Reset, Cancel)
// and the material ball (shading, checkerboard, greyed look), each with its
// golden image.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "painting/windows/light3d_graph_dlg.h"
#include "painting/windows/light_ball.h"
#include "platform/gui/application.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/support/golden.h"

using namespace wyl;

namespace {

void Pump(int ms = 30) { Application::PumpFor(ms); }

struct GraphFixture : ::testing::Test {
  std::vector<int> xs{0, 2500, 10000}, ys{0, 7500, 10000};
  uint8_t table[256] = {};
  void Wire(CLight3dGraphDlg& d) {
    d.m_pX = &xs;
    d.m_pY = &ys;
    d.m_pTable = table;
  }
};

TEST_F(GraphFixture, StoredPairsOpenAsCurvePointsAndOkWritesThemBack) {
  CLight3dGraphDlg d(nullptr);
  Wire(d);
  ASSERT_TRUE(d.CreateModeless(nullptr, true));
  ASSERT_TRUE(guitest::ShowAndWait(d));
  Pump();
  ASSERT_EQ(d.Curve().GetPointCount(), 3);
  double x = 0, y = 0;
  d.Curve().GetPoint(1, &x, &y);
  EXPECT_DOUBLE_EQ(x, 0.25);
  EXPECT_DOUBLE_EQ(y, 0.25);
  EXPECT_EQ(d.Curve().m_crA, Colorref(0x417CAE));
  EXPECT_TRUE(test::WindowMatchesGolden(d, "light3d_graph_dlg"));
  guitest::ClickControl(d, IDOK);
  Pump();
  EXPECT_EQ(xs, (std::vector<int>{0, 2500, 10000}));
  EXPECT_EQ(ys, (std::vector<int>{0, 7500, 10000}));
  for (int i : {0, 64, 128, 255}) EXPECT_EQ(table[i], 255 - d.Curve().m_table[i]) << i;
}

TEST_F(GraphFixture, ResetThenOkStoresTheIdentityAndCancelWritesNothing) {
  {
    CLight3dGraphDlg d(nullptr);
    Wire(d);
    ASSERT_TRUE(d.CreateModeless(nullptr, true));
    ASSERT_TRUE(guitest::ShowAndWait(d));
    guitest::ClickControl(d, CLight3dGraphDlg::kReset);
    Pump();
    EXPECT_EQ(d.Curve().GetPointCount(), 2);
    guitest::ClickControl(d, IDCANCEL);
    Pump();
    EXPECT_EQ(xs.size(), 3u);  // Cancel: the document's points stay
    EXPECT_EQ(table[10], 0);
  }
  CLight3dGraphDlg d(nullptr);
  Wire(d);
  ASSERT_TRUE(d.CreateModeless(nullptr, true));
  ASSERT_TRUE(guitest::ShowAndWait(d));
  guitest::ClickControl(d, CLight3dGraphDlg::kReset);
  guitest::ClickControl(d, IDOK);
  Pump();
  EXPECT_EQ(xs, (std::vector<int>{0, 10000}));
  EXPECT_EQ(ys, (std::vector<int>{0, 10000}));
  for (int i = 0; i < 256; ++i) ASSERT_EQ(table[i], i);
  // Without the table, OK writes nothing.
  CLight3dGraphDlg e(nullptr);
  e.m_pX = &xs;
  e.m_pY = &ys;
  ASSERT_TRUE(e.CreateModeless(nullptr, true));
  guitest::ClickControl(e, CLight3dGraphDlg::kReset);
  e.Curve().AddPoint(0.5, 0.9);
  e.Curve().SortPoints();
  e.Curve().UpdateCurve();
  guitest::ClickControl(e, IDOK);
  Pump();
  EXPECT_EQ(xs.size(), 2u);
}

TEST(LightBall, ShadingCheckerboardAndGreyedLook) {
  Window host;
  host.Create(nullptr, Rect(40, 40, 200, 200), 0, "host", ws::kPopup);
  CLightBall ball;
  ball.m_dAmbient = 1.0;
  ball.m_dDiffuse = 0;
  ball.m_dSpecular = 0;
  ASSERT_TRUE(ball.Create(&host, Rect(0, 0, 120, 120), 1193));
  ASSERT_TRUE(guitest::ShowAndWait(host));
  ball.Render();
  Pump();
  Bitmap flat = ball.Window::Render();
  EXPECT_EQ(flat.GetColor(60, 60), RGB(128, 128, 128));  // a flat grey ball
  EXPECT_EQ(flat.GetColor(2, 2), RGB(98, 98, 98));       // 128 / 1.3 where the cells sum even
  EXPECT_EQ(flat.GetColor(12, 2), RGB(118, 118, 118));   // 128 / 1.08 beside it
  // The light comes from the upper left, in front.
  ball.m_dAmbient = 0.3;
  ball.m_dDiffuse = 0.8;
  ball.m_dSpecular = 0.6;
  ball.Render();
  Pump();
  Bitmap lit = ball.Window::Render();
  EXPECT_GT(GetRValue(lit.GetColor(40, 40)), GetRValue(lit.GetColor(80, 80)));
  EXPECT_TRUE(test::MatchesGolden(lit, "light_ball"));
  // Inactive: every pixel goes halfway towards (132, 137, 150); black gives (66, 68, 75).
  CLightBall dark;
  dark.m_dAmbient = 0, dark.m_dDiffuse = 0, dark.m_dSpecular = 0;
  EXPECT_EQ(dark.ShadePoint(0, 0, 1), RGB(0, 0, 0));
  ASSERT_TRUE(dark.Create(&host, Rect(0, 0, 60, 60), 1194));
  dark.SetActive(false);
  Pump();
  EXPECT_EQ(dark.Window::Render().GetColor(30, 30), RGB(66, 68, 75));
  // The specular highlight is full where the normal lies halfway between the
  // light and the viewer, and gone (below 0.01) facing the light itself.
  CLightBall shiny;
  shiny.m_dAmbient = 0, shiny.m_dDiffuse = 0, shiny.m_dSpecular = 1;
  const double n = std::sqrt(0.6476 * 0.6476 + 0.52906 * 0.52906 + 1.54827 * 1.54827);
  EXPECT_GE(GetRValue(shiny.ShadePoint(-0.6476 / n, -0.52906 / n, 1.54827 / n)), 254);
  EXPECT_EQ(shiny.ShadePoint(-0.6476, -0.52906, 0.54827), RGB(0, 0, 0));
}

}  // namespace
