// The engine's histogram picture and the node pictures drawn with it, and
// the graph canvas's circuit box of a group's frame members.
#include "engine/core/histo_wnd2.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/windows/dc_graph_painter.h"
#include "engine/windows/graph_canvas.h"
#include "platform/gui/bitmap.h"
#include "tests/engine/engine_test_nodes.h"

namespace wyl::engine {
namespace {

using Bgr = std::array<int, 3>;

Bgr At(const CQuickBitmap& im, int x, int y) {
  const uint8_t* p = im.GetData() + (int64_t(y) * im.GetWidth() + x) * 4;
  return {p[0], p[1], p[2]};
}

TEST(HistoWnd2, BackgroundIsACheckerboardAndZerosDrawOnlyTheTopRow) {
  CHistoWnd2 h;
  h.SetSize(16, 8);
  uint32_t r[256] = {}, g[256] = {}, b[256] = {}, l[256] = {};
  h.SetHistogram(r, g, b, l, 255);
  const CQuickBitmap& v = h.GetView();
  // q = 2: the first band is 2 columns wide, then every 3.
  EXPECT_EQ(At(v, 1, 1), (Bgr{113, 113, 113}));
  EXPECT_EQ(At(v, 2, 1), (Bgr{105, 105, 105}));
  EXPECT_EQ(At(v, 5, 1), (Bgr{113, 113, 113}));
  EXPECT_EQ(At(v, 1, 2), (Bgr{105, 105, 105}));  // rows band the same way
  // Row 0 is on every bar: red, then green, then blue tops, the last wins.
  EXPECT_EQ(At(v, 7, 0), (Bgr{64, 0, 0}));
  // A missing table counts as zeros too.
  h.SetHistogram(nullptr, nullptr, nullptr, nullptr, 255);
  EXPECT_EQ(At(h.GetView(), 7, 0), (Bgr{64, 0, 0}));
}

TEST(HistoWnd2, SmoothingAveragesForwardInPlace) {
  CHistoWnd2 h;
  h.SetSize(8, 8);
  uint32_t r[256] = {}, g[256] = {}, b[256] = {}, l[256] = {};
  r[10] = 400;
  h.SetHistogram(r, g, b, l, 255);
  // Pass 1: bin 9 = 200, bin 10 = 200; the picked bin (10) with bin 9: 200.
  // Pass 2: bin 8 = 100, bin 9 = 200, bin 10 = 100; then bin 10 with 9: 150.
  EXPECT_EQ(r[8], 100u);
  EXPECT_EQ(r[9], 200u);
  EXPECT_EQ(r[10], 150u);
  EXPECT_EQ(r[11], 0u);
}

TEST(HistoWnd2, LevelsShadeOutsideTheRangeAndMarkTheMid) {
  uint32_t r[256] = {}, g[256] = {}, b[256] = {}, l[256] = {};
  CHistoWnd2 h;
  h.SetSize(255, 4);
  h.SetLevels(0, 255, 100);  // the whole range: no shading, no marker
  h.SetHistogram(r, g, b, l, 255);
  EXPECT_EQ(At(h.GetView(), 100, 2), At(h.GetHistoImage(), 100, 2));
  h.SetLevels(51, 204, 0);  // mid 0 puts the marker on column 0
  h.RenderHistogram();
  const Bgr back = At(h.GetHistoImage(), 0, 2);
  EXPECT_EQ(At(h.GetView(), 0, 2), (Bgr{back[0] * 165 >> 8, back[1] * 165 >> 8, 255}));
  EXPECT_EQ(At(h.GetView(), 100, 2), At(h.GetHistoImage(), 100, 2));
  EXPECT_EQ(At(h.GetView(), 250, 2)[0], At(h.GetHistoImage(), 250, 2)[0] * 165 >> 8);
  h.SetLevels(51, 204, 128);  // mid 128 of the range 51..204
  h.RenderHistogram();
  EXPECT_EQ(At(h.GetView(), 127, 2)[2], 255);
  h.SetLevels(200, 50, 0);  // black above white darkens every column
  h.RenderHistogram();
  for (int x : {1, 100, 254}) EXPECT_EQ(At(h.GetView(), x, 2)[1], At(h.GetHistoImage(), x, 2)[1] * 165 >> 8);
}

TEST(HistoWnd2, NodeIconShowsTheImagesHistogram) {
  test::RegisterTestNodeTypes();
  CGraphMaster g;
  CGraphNode* n = g.FindNode(1);
  std::vector<uint8_t> px = test::SolidImage(64, 64, 40, 40, 200);  // blue 40, green 40, red 200
  CQuickBitmap img;
  img.Create(64, 64);
  std::copy(px.begin(), px.end(), img.GetData());
  n->m_HistoMarks[0] = 0;
  n->m_HistoMarks[1] = 255;
  n->m_HistoMarks[3] = 1;  // the red view
  n->DrawHistogramIcon(img, 190, 96);
  const CQuickBitmap& icon = n->GetIconImage();
  ASSERT_EQ(icon.GetWidth(), 190);
  ASSERT_EQ(icon.GetHeight(), 96);
  // The red bar near bin 200 reaches the top region; bin 100 is empty.
  const int x200 = 200 * 190 / 255, x100 = 100 * 190 / 255;
  int tall = 0;
  for (int x = x200 - 2; x <= x200 + 2; ++x) tall = std::max(tall, At(icon, x, 40)[2] - At(icon, x, 40)[1]);
  EXPECT_GT(tall, 20);
  EXPECT_EQ(At(icon, x100, 40)[2], At(icon, x100, 40)[1]);  // grey background
  CQuickBitmap empty;
  n->DrawHistogramIcon(empty, 190, 96);  // nothing for an empty image
  EXPECT_EQ(n->GetIconImage().GetWidth(), 190);
}

TEST(GraphCanvas, FrameMembersOfAPlainGroupAreALockedCircuit) {
  test::RegisterTestNodeTypes();
  CGraphMaster g;
  const int a = g.AddNode(test::kTestInvert, 160, 60, nullptr);
  const int b = g.AddNode(test::kTestInvert, 300, 60, nullptr);
  for (int id : {a, b}) {
    g.FindNode(id)->m_nGroupId = 3;
    g.FindNode(id)->m_bGroupFrameMember = 1;
  }
  g.AddGroup(3)->SetName("Circuit group");
  DcGraphPainter target(500, 200);
  CGraphCanvas(g).Draw(target, 0, 0, Rect(0, 0, 500, 200), 1.0f, false);
  const Rect ra = g.FindNode(a)->GetRect(), rb = g.FindNode(b)->GetRect();
  // Between the two members, inside the circuit box: its fill.
  const int mx = (ra.right + rb.left) / 2, my = ra.top + 8;
  EXPECT_EQ(target.GetBitmap().GetColor(mx, my), 0x6D6065u);

  // Opened, the circuit shows its members in the simplified form on green.
  g.m_nOpenGroup = 3;
  DcGraphPainter opened(500, 200);
  CGraphCanvas(g).Draw(opened, 0, 0, Rect(0, 0, 500, 200), 1.0f, false);
  EXPECT_EQ(opened.GetBitmap().GetColor(mx, ra.bottom), 0x333F22u);
  Rect frame = ra;
  frame = Rect(std::min(ra.left, rb.left) - 4, std::min(ra.top, rb.top) - 4, std::max(ra.right, rb.right) + 4,
               std::max(ra.bottom, rb.bottom) + 4);
  EXPECT_EQ(g.m_rcOpenGroupFrame, frame);
}

}  // namespace
}  // namespace wyl::engine
