// Histogram widgets (bars by view, level shading, smoothing), the hover link
// (hover look, click as a command) and the multi-roller (drag reports, the
// marker and the release with position 0).
#include <gtest/gtest.h>

#include <vector>

#include "platform/gui/testing/gui_test.h"
#include "tests/support/golden.h"
#include "tests/ui/ui_test_host.h"
#include "ui/histo_wnd.h"
#include "ui/hover_link.h"
#include "ui/multi_roller.h"

using namespace wyl;
using namespace wyl::ui;
using wyl::uitest::Host;

namespace {

struct Tables {
  std::vector<uint32_t> r, g, b, l;
  Tables() : r(256), g(256), b(256), l(256) {
    for (int i = 0; i < 256; ++i) {
      r[size_t(i)] = uint32_t(i < 128 ? i * 4 : (255 - i) * 4);
      g[size_t(i)] = uint32_t(300 + 200 * ((i / 32) % 2));
      b[size_t(i)] = uint32_t(i * 2);
      l[size_t(i)] = uint32_t((r[size_t(i)] + g[size_t(i)] + b[size_t(i)]) / 3);
    }
  }
};

// Row y of a bottom-up picture seen from the top.
uint32_t PixelAt(const CQuickBitmap& q, int x, int y) {
  const uint8_t* p = q.GetData() + (size_t(y) * q.GetWidth() + x) * 4;
  return RGB(p[2], p[1], p[0]);
}

}  // namespace

TEST(HistoWnd, LevelsShadingAndZeroTables) {
  HistogramPicture pic(HistogramPicture::kLevels, 113, 105);
  pic.SetSize(64, 32);
  std::vector<uint32_t> zero(256, 0);
  pic.SetHistogram(zero.data(), zero.data(), zero.data(), zero.data(), 255);
  // All zeros: only the bottom row takes the bars' top colours.
  EXPECT_NE(PixelAt(pic.GetView(), 3, 0), RGB(113, 113, 113));
  EXPECT_EQ(PixelAt(pic.GetView(), 3, 5), RGB(113, 113, 113));
  // With black 0 and white 255 the view is the picture; otherwise shaded.
  pic.SetLevels(64, 192);
  pic.ApplyLevels();
  EXPECT_EQ(PixelAt(pic.GetView(), 3, 5), RGB((113 * 165) >> 8, (113 * 165) >> 8, (113 * 165) >> 8));
  const uint32_t c = PixelAt(pic.GetHistoImage(), 60, 5) & 0xFF;
  EXPECT_EQ(PixelAt(pic.GetView(), 60, 5) & 0xFF, (c * 165 + 22950) >> 8);  // right of white: lighter
  EXPECT_EQ(PixelAt(pic.GetView(), 30, 5), PixelAt(pic.GetHistoImage(), 30, 5));
}

TEST(HistoWnd, ColourLookMarksTheMidAndSmooths) {
  HistogramPicture pic(HistogramPicture::kColour, 47, 41);
  pic.SetSize(64, 32);
  Tables t;
  const uint32_t before = t.r[10];
  pic.SetMarks(32, 224, 0, 0);
  pic.SetHistogram(t.r.data(), t.g.data(), t.b.data(), t.l.data(), 255);
  EXPECT_NE(t.r[10], before);  // the owner's tables hold the smoothed counts
  EXPECT_EQ(t.l[10], uint32_t((40 + 300 + 20) / 3));  // luminance is not smoothed
  // Mid 0 with a level range: the marker on column 0.
  EXPECT_EQ(PixelAt(pic.GetView(), 0, 20) & 0xFF, 255u);  // red byte of a COLORREF
  pic.SetLevels(0, 255, 128);
  pic.RenderHistogram();
  EXPECT_EQ(PixelAt(pic.GetView(), 0, 20), PixelAt(pic.GetHistoImage(), 0, 20));  // no marker
}

TEST(HistoWnd, WindowsLook) {
  Host host({300, 100});
  Tables t1, t2;
  CHistoWnd levels;
  CHistoWnd2 colour;
  ASSERT_TRUE(levels.Create(Rect(5, 5, 145, 85), &host));
  ASSERT_TRUE(colour.Create(Rect(150, 5, 290, 85), &host));
  levels.SetHistogram(t1.r.data(), t1.g.data(), t1.b.data(), t1.l.data(), 255);
  levels.SetLevels(40, 200);
  colour.SetLevels(40, 200, 128);
  colour.SetHistogram(t2.r.data(), t2.g.data(), t2.b.data(), t2.l.data(), 255);
  ASSERT_TRUE(guitest::ShowAndWait(host));
  std::vector<Bitmap> views;
  for (int ch = 0; ch < 5; ++ch) {
    levels.m_nChannel = colour.m_nChannel = ch;
    levels.RenderHistogram();
    colour.RenderHistogram();
    views.push_back(uitest::Strip({levels.Render(), colour.Render()}));
  }
  EXPECT_TRUE(test::MatchesGolden(uitest::Strip(views, true), "histo_views"));
}

TEST(HoverLink, HoverLookAndClickCommand) {
  Host host({200, 40});
  CHoverLink link;
  ASSERT_TRUE(link.CreateLink(&host, Rect(10, 5, 190, 35), 1234, "Edit parameters"));
  ASSERT_TRUE(guitest::ShowAndWait(host));
  Bitmap idle = link.Render();
  guitest::MouseMove(host, {1, 1});  // a move to the same place is no move
  guitest::MouseMove(host, {20, 20});
  uitest::Pump();
  EXPECT_TRUE(link.IsHover());
  const int after = link.Repaints();
  guitest::MouseMove(host, {25, 20});
  uitest::Pump();
  EXPECT_EQ(link.Repaints(), after);  // no repaint without a change of hover
  Bitmap hover = link.Render();
  EXPECT_TRUE(test::MatchesGolden(uitest::Strip({idle, hover}, true), "hover_link"));
  guitest::MouseClick(host, {20, 20});
  uitest::Pump();
  ASSERT_NE(host.Last(), nullptr);
  EXPECT_EQ(host.Last()->id_or_code, 1234);
  EXPECT_EQ(host.Last()->code_or_pos, 0);
  host.Clear();
  link.EnableWindow(false);
  guitest::MouseClick(host, {20, 20});
  uitest::Pump();
  EXPECT_TRUE(host.notes.empty());
}

TEST(MultiRoller, DragReportsAndReleaseEndsWithZero) {
  Host host({220, 80});
  CMultiRoller r;
  r.SetRow(0, "Brush Size", 50, 1, 150);
  ASSERT_TRUE(r.CreateRoller(Rect(10, 10, 210, 50), &host));
  ASSERT_TRUE(guitest::ShowAndWait(host));
  r.RedrawWindow();
  const Rect body = r.GetRowRect(0);
  ASSERT_FALSE(body.IsRectEmpty());
  Bitmap rest = r.Render();
  const Point a(10 + body.left + 50, 10 + body.top + 5);
  guitest::MousePress(host, a);
  guitest::MouseMove(host, {a.x + 20, a.y}, MK_LBUTTON);
  const float q = float(150 - 1 + 1) / float(body.Width() + 1);
  EXPECT_EQ(r.GetValue(0), 50 + int(q * 20));
  guitest::MouseMove(host, {a.x + 2000, a.y}, MK_LBUTTON);
  EXPECT_EQ(r.GetValue(0), 150);
  guitest::MouseMove(host, {a.x, a.y}, MK_LBUTTON);  // back to the start value: nothing written
  EXPECT_EQ(r.GetValue(0), 150);
  Bitmap turned = r.Render();
  guitest::MouseRelease(host, {a.x, a.y});
  uitest::Pump();
  const auto codes = host.ScrollCodes();
  ASSERT_EQ(codes.size(), 3u);
  EXPECT_EQ(codes[0], 5);
  EXPECT_EQ(codes[2], 8);
  EXPECT_EQ(host.Last()->code_or_pos, 0);
  EXPECT_EQ(host.Last()->sender, &r);
  EXPECT_TRUE(test::MatchesGolden(uitest::Strip({rest, turned}, true), "multi_roller"));
}
