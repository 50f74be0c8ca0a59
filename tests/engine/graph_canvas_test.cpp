// The graph canvas, node drawing and wires: geometry that the Parts fix, the
// pixels that matter, and a rendering of a small graph kept as an artefact.
#include "engine/windows/graph_canvas.h"

#include <gtest/gtest.h>

#include "engine/api/vortrel.h"
#include "engine/core/effect_file.h"
#include "engine/windows/bezier_arrow.h"
#include "engine/windows/dc_graph_painter.h"
#include "platform/gui/bitmap.h"
#include "tests/engine/engine_test_nodes.h"
#include "tests/support/test_data.h"

namespace wyl::engine {
namespace {

using namespace test;

TEST(GraphCanvas, DrawSizeIsTheNodeUnionGrownBy20) {
  CGraphMaster g;
  const Size s = CGraphCanvas(g).GetDrawSize();
  // Nodes at (15, 15) and (300, 200), both 100 x 50.
  EXPECT_EQ(s.cx, (400 - 15) + 40);
  EXPECT_EQ(s.cy, (250 - 15) + 40);
}

TEST(BezierArrowGeometry, ControlPointsAndPalette) {
  const auto back = BezierArrow::AutoControls(100, 50, 0, 0, false);
  EXPECT_EQ(back.c1x, 125);
  EXPECT_EQ(back.c1y, 0);
  EXPECT_EQ(back.c2x, -25);
  EXPECT_EQ(back.c2y, 50);
  const auto fwd = BezierArrow::AutoControls(0, 0, 100, 40, false);
  EXPECT_EQ(fwd.c1x, 50);
  EXPECT_EQ(fwd.c1y, 0);
  EXPECT_EQ(fwd.c2x, 50);
  EXPECT_EQ(fwd.c2y, 40);
  EXPECT_EQ(BezierArrow::PaletteColor(1, false), BezierArrow::PaletteColor(15, false));
  EXPECT_EQ(BezierArrow::PaletteColor(0, true), BezierArrow::PaletteColor(1, true));
}

TEST(BezierArrowGeometry, ShortWiresDrawNothingAndSamplesAreRaisedTo4) {
  DcGraphPainter p(50, 50);
  BezierArrow a;
  a.Draw(p, 10, 10, 11, 10, 10, 10, 11, 10, 0xFF, 1.0f, 1.0f, 0, false);
  EXPECT_TRUE(a.Samples().empty());
  a.Samples_ = 2;
  a.DrawAuto(p, 0, 0, 40, 20, 0xFF, 1.0f, 1.0f, 0, false, false);
  EXPECT_EQ(a.Samples_, 4);
  EXPECT_EQ(a.Samples().size(), 4u);
  ASSERT_EQ(a.Head().size(), 3u);
}

TEST(GraphCanvas, NodeBodyHeaderLineAndBackground) {
  CGraphMaster g;
  g.FindNode(1)->m_nX = 10;
  g.FindNode(1)->m_nY = 20;
  DcGraphPainter target(450, 300);
  CGraphCanvas(g).Draw(target, 0, 0, Rect(0, 0, 450, 300), 1.0f, false);
  const Bitmap& b = target.GetBitmap();
  EXPECT_EQ(b.GetColor(5, 5), 0x796B66u);             // background
  EXPECT_EQ(b.GetColor(60, 30), 0x25285Au);           // main image body
  EXPECT_EQ(b.GetColor(60, 38), 0x202020u);           // its header line at y = 20 + 18
  EXPECT_EQ(b.GetColor(350, 240), 0x5F3221u);         // output body
  DcGraphPainter bright(50, 50);
  CGraphCanvas(g).Draw(bright, 0, 0, Rect(0, 0, 50, 50), 1.0f, true);
  EXPECT_EQ(bright.GetBitmap().GetColor(2, 2), 0xFFFFFFu);
}

TEST(GraphCanvas, GraphPictureRendersAndIsKeptAsArtefact) {
  CGraphMaster g;
  const int inv = g.AddNode(kTestInvert, 160, 40, nullptr);
  const int avg = g.AddNode(kTestAverage, 160, 160, nullptr);
  const int fill = g.AddNode(kTestFill, 40, 260, nullptr);
  const int fail = g.AddNode(kTestFail, 420, 300, nullptr);
  g.Connect(1, inv, 1);
  g.Connect(inv, avg, 1);
  g.Connect(fill, avg, 2);
  g.Connect(avg, 2, 1);
  g.Connect(avg, fail, 1);
  g.FindNode(inv)->m_nGroupId = 1;
  g.FindNode(avg)->m_nGroupId = 1;
  g.AddGroup(1)->SetName("Tone group");
  auto img = SolidImage(40, 30, 30, 90, 200);
  g.SetInputImage(img.data(), 40, 30);
  g.RunQuickNoMT(nullptr);
  CQuickBitmap pic;
  CGraphCanvas(g).DrawToBuffer(pic, false);
  const Size s = CGraphCanvas(g).GetDrawSize();
  ASSERT_EQ(pic.GetWidth(), s.cx);
  ASSERT_EQ(pic.GetHeight(), s.cy);
  Bitmap out;
  out.FromBottomUpRows(pic.GetData(), pic.GetWidth(), pic.GetHeight(), pic.GetWidth() * 4);
  out.MakeOpaque();
  ASSERT_TRUE(out.SavePng(wyl::test::ArtefactDir() / "engine_graph_canvas.png"));
  // The failing node carries its red-ish error badge; the background shows
  // between nodes.
  int background = 0;
  for (int x = 0; x < out.Width(); x += 7) background += out.GetColor(x, 3) == 0x796B66u;
  EXPECT_GT(background, out.Width() / 14);
}

TEST(GraphCanvas, NodeCardAndDrawFlowThroughTheExports) {
  const auto dir = wyl::test::ScratchDir("canvas_exports");
  CGraphMaster g;
  const int pin = g.AddNode(kTypeBridgePin, 150, 60, nullptr);
  g.Connect(1, pin, 1);
  g.Connect(pin, 2, 1);
  CGraphParameter t;
  CVFBoxHeader h;
  ASSERT_TRUE(SaveEffectFile(dir / "pin.vevev", g, t, h, 0));
  ASSERT_EQ(vortrel_LoadVeVev((dir / "pin.vevev").c_str()), 1);
  int w = 0, hh = 0;
  vortrel_GetDrawSize(&w, &hh);
  ASSERT_GT(w, 0);
  std::vector<unsigned char> flow(static_cast<size_t>(w + 10) * hh * 4, 1);
  vortrel_GetDrawFlow(flow.data(), w + 10, hh);
  EXPECT_EQ(flow[(static_cast<size_t>(0) * (w + 10) + w + 5) * 4], 1);  // beyond the picture: untouched
  EXPECT_EQ(flow[3], 1);                                                  // the fourth byte: untouched
  Bitmap exported;
  exported.FromBottomUpRows(flow.data(), w + 10, hh, (w + 10) * 4);
  exported.MakeOpaque();
  EXPECT_TRUE(exported.SavePng(wyl::test::ArtefactDir() / "engine_draw_flow_export.png"));
  std::vector<unsigned char> card(140 * 100 * 4, 0);
  vortrel_GrabCurrentNode(nullptr, card.data(), 140, 100, 0, 0x776D66, 25, 90);
  // Background at a corner: COLORREF 0x776D66 is red 0x66, green 0x6D,
  // blue 0x77, stored blue first.
  EXPECT_EQ(card[0], 0x77);
  EXPECT_EQ(card[1], 0x6D);
  EXPECT_EQ(card[2], 0x66);
  std::vector<unsigned char> surface(200 * 100 * 4, 0);
  VortrelSurface s{surface.data(), 200, 100, 200 * 4};
  vortrel_Draw(&s, 0, 0, VortrelRect{0, 0, 200, 100}, 3.0f, 1);
  EXPECT_EQ(surface[(50 * 200 + 199) * 4], 0xFF);  // bright background
  vortrel_DrawMessageCHAR(&s, "Hello", 10, 50, 0x00AFE3, 0);
}

}  // namespace
}  // namespace wyl::engine
