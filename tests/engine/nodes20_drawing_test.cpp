// The colour nodes' own bodies on the canvas: the converters' two tones with
// the RGB half on the source side, Channel Merge's two models, and a
// rendering of a row of them kept as a test artefact.
#include <gtest/gtest.h>

#include "engine/windows/dc_graph_painter.h"
#include "platform/gui/bitmap.h"
#include "tests/engine/nodes20_test_util.h"
#include "tests/support/test_data.h"

namespace wyl::engine::nodes20 {
namespace {

TEST(Nodes20Drawing, ConvertersShowTheRgbHalfOnTheSourceSide) {
  auto node = MakeNode(29);  // HSL
  node->m_nX = 20;
  node->m_nY = 20;
  const Colorref body = node->m_crBody;
  ASSERT_NE(body, 0x483D38u);
  struct Case {
    int direction;  // parameter 1 with Auto-Sense off
    const char* caption;
    bool rgb_left;
  } cases[] = {{0, "RGB : HSL", true}, {1, "HSL : RGB", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    node->SetParam(0, 0);
    node->SetParam(1, c.direction);
    DcGraphPainter target(200, 120);
    node->Draw(target, 0, 0, 0, 1.0f);
    EXPECT_EQ(node->m_sName, c.caption);
    const Bitmap& b = target.GetBitmap();
    const int y = node->m_nY + node->m_nHeight - 6;  // below the captions
    const Colorref left = b.GetColor(node->m_nX + 8, y), right = b.GetColor(node->m_nX + node->m_nWidth - 8, y);
    EXPECT_EQ(left, c.rgb_left ? 0x483D38u : body);
    EXPECT_EQ(right, c.rgb_left ? body : 0x483D38u);
  }
}

TEST(Nodes20Drawing, ChannelMergeIsTwoTonedByItsInputsModels) {
  auto hsl = MakeNode(29), merge = MakeNode(32);
  CQuickBitmap in;
  MakeImage(in, 2, 2, {RGBA(10, 200, 30), RGBA(10, 200, 30), RGBA(10, 200, 30), RGBA(10, 200, 30)});
  ASSERT_EQ(hsl->Process(&in), 1);
  ASSERT_EQ(merge->Process2(&in, &hsl->GetOutputImage()), 1);  // RGB on top, HSL below: a mismatch
  merge->m_nX = 40;
  merge->m_nY = 40;
  DcGraphPainter target(200, 140);
  merge->Draw(target, 0, 0, 0, 1.0f);
  const Bitmap& b = target.GetBitmap();
  const int x = merge->m_nX + 6;
  EXPECT_EQ(b.GetColor(x, merge->m_nY + 6), 0x483D38u);  // the top input's model (RGB)
  EXPECT_EQ(b.GetColor(x, merge->m_nY + merge->m_nHeight - 5), CGraphNode::GetColorModelColor(1, false));

  // A row of the colour nodes, for a person to look at.
  DcGraphPainter row(900, 120);
  int px = 20;
  for (int type : {29, 28, 30, 33, 31}) {
    auto n = MakeNode(type);
    n->m_nX = px;
    n->m_nY = 40;
    ASSERT_EQ(n->Process(&in), 1);
    n->Draw(row, 0, 0, 0, 1.0f);
    px += n->m_nWidth + 30;
  }
  merge->m_nX = px;
  merge->Draw(row, 0, 0, 0, 1.0f);
  EXPECT_TRUE(row.GetBitmap().SavePng(wyl::test::ArtefactDir() / "engine_colour_nodes.png"));
}

TEST(Nodes20Drawing, LevelsShowsItsHistogramInsideItsBody) {
  auto levels = MakeNode(17);
  levels->m_nX = 10;
  levels->m_nY = 10;
  levels->SetRenderContext(64, 64, 32, 32, 0, 0, 1, 1, 0.5);  // a preview run: the picture is made
  CQuickBitmap in;
  std::vector<Bgra> px(32 * 32, RGBA(200, 200, 200));
  MakeImage(in, 32, 32, px);
  ASSERT_EQ(levels->Process(&in), 1);
  ASSERT_EQ(levels->GetIconImage().GetWidth(), 190);
  DcGraphPainter target(300, 200);
  levels->Draw(target, 0, 0, 0, 1.0f);
  // Below the caption band the node shows the checkerboard of the picture,
  // not its body colour.
  const Colorref c = target.GetBitmap().GetColor(levels->m_nX + 10, levels->m_nY + 30);
  EXPECT_NE(c, levels->m_crBody);
  EXPECT_TRUE(c == RGB(113, 113, 113) || c == RGB(105, 105, 105)) << std::hex << c;
}

TEST(Nodes20Drawing, RemoveAlphaShowsTheColourItComposesOn) {
  // Without a module icon, so that the body shows its own colour.
  setenv("VORTREL_MODULES_DIR", test::ScratchDir("remove_alpha_no_icons").c_str(), 1);
  auto node = MakeNode(21);
  node->m_nX = 10;
  node->m_nY = 10;
  node->SetParam(0, 1);
  node->SetParam(1, 0x2080F0);
  DcGraphPainter target(200, 120);
  node->Draw(target, 0, 0, 0, 1.0f);
  const Bitmap& b = target.GetBitmap();
  EXPECT_EQ(b.GetColor(node->m_nX + 8, node->m_nY + node->m_nHeight - 6), 0x2080F0u);  // below the cross line
  EXPECT_EQ(b.GetColor(node->m_nX + 8, node->m_nY + 8), node->m_crBody);
  node->SetParam(0, 0);
  DcGraphPainter plain(200, 120);
  node->Draw(plain, 0, 0, 0, 1.0f);
  EXPECT_EQ(plain.GetBitmap().GetColor(node->m_nX + 8, node->m_nY + node->m_nHeight - 6), node->m_crBody);
  unsetenv("VORTREL_MODULES_DIR");
}

}  // namespace
}  // namespace wyl::engine::nodes20
