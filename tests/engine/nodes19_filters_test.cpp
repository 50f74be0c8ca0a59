// Sharpen, morphology and distance nodes on small fixtures where each rule
// shows: the high-pass grey of a flat area, the largest move of the matrix
// sharpen, the erosion window's asymmetry, grey shrink and expand, and the
// distances of the field.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/graph_master.h"
#include "engine/nodes/effect_node.h"
#include "engine/nodes/node_types.h"

namespace wyl::engine {
namespace {

// w x h grey picture, value `v` everywhere but column range [x0, x1) of value `u`.
void Bars(CQuickBitmap& b, int w, int h, uint8_t v, int x0, int x1, uint8_t u) {
  b.Create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = PixelAt(b, x, y);
      p[0] = p[1] = p[2] = (x >= x0 && x < x1) ? u : v;
      p[3] = 255;
    }
}

class Nodes19Filters : public ::testing::Test {
 protected:
  void SetUp() override { RegisterNodeTypes(); }
  CGraphNode* Make(int type) {
    nodes.emplace_back(g.CreateNode(type, true));
    nodes.back()->SetRenderContext(100, 100, 100, 100, 0, 0, 1, 1, 1);
    return nodes.back().get();
  }
  CGraphMaster g;
  std::vector<std::unique_ptr<CGraphNode>> nodes;
};

TEST_F(Nodes19Filters, HighPassOfAFlatAreaIsMiddleGrey) {
  CQuickBitmap flat;
  Bars(flat, 16, 16, 90, 0, 0, 0);
  CGraphNode* n = Make(67);
  n->SetParam(1, 0);
  ASSERT_EQ(n->Process(&flat), 1);
  EXPECT_EQ(PixelAt(n->GetOutputImage(), 8, 8)[0], 127);
}

TEST_F(Nodes19Filters, UnsharpMaskRaisesTheEdgeContrast) {
  CQuickBitmap edge;
  Bars(edge, 32, 8, 80, 16, 32, 160);
  CGraphNode* n = Make(13);
  ASSERT_EQ(n->Process(&edge), 1);
  EXPECT_LT(PixelAt(n->GetOutputImage(), 15, 4)[0], 80);
  EXPECT_GT(PixelAt(n->GetOutputImage(), 16, 4)[0], 160);
  EXPECT_EQ(PixelAt(n->GetOutputImage(), 2, 4)[0], 80);
}

TEST_F(Nodes19Filters, MatrixSharpenMovesTheStrongestEdgeByTheAmplitudeWithinTheRange) {
  CQuickBitmap edge;
  Bars(edge, 10, 5, 100, 5, 10, 200);
  CGraphNode* n = Make(49);
  n->SetParam(0, 30);
  ASSERT_EQ(n->Process(&edge), 1);
  EXPECT_EQ(PixelAt(n->GetOutputImage(), 4, 2)[0], 100);  // cut at the old minimum
  EXPECT_EQ(PixelAt(n->GetOutputImage(), 5, 2)[0], 200);  // and maximum
  n->SetParam(0, 100);
  CQuickBitmap mid;
  Bars(mid, 10, 5, 100, 5, 6, 150);  // a one-pixel line: its velocity is the largest
  ASSERT_EQ(n->Process(&mid), 1);
  EXPECT_EQ(PixelAt(n->GetOutputImage(), 5, 2)[0], 150);
  EXPECT_EQ(PixelAt(n->GetOutputImage(), 4, 2)[0], 100);
}

TEST_F(Nodes19Filters, ErosionWindowLiesMostlyBeforeThePixel) {
  CQuickBitmap line;
  Bars(line, 12, 1, 200, 6, 7, 10);  // one dark column at x = 6
  CGraphNode* n = Make(87);
  n->SetParam(1, 4);  // window: 2 before, 1 after
  ASSERT_EQ(n->Process(&line), 1);
  const CQuickBitmap& o = n->GetOutputImage();
  EXPECT_EQ(PixelAt(o, 4, 0)[0], 200);
  EXPECT_EQ(PixelAt(o, 5, 0)[0], 10);
  EXPECT_EQ(PixelAt(o, 8, 0)[0], 10);
  EXPECT_EQ(PixelAt(o, 9, 0)[0], 200);
  n->SetParam(0, 1);  // dilation of the bright surround swallows the line
  ASSERT_EQ(n->Process(&line), 1);
  EXPECT_EQ(PixelAt(n->GetOutputImage(), 6, 0)[0], 200);
}

TEST_F(Nodes19Filters, ExpandBlackGrowsTheDarkAreaInGrey) {
  CQuickBitmap pic;
  Bars(pic, 20, 20, 255, 10, 20, 0);
  PixelAt(pic, 3, 3)[2] = 0;  // red differs: the result copies blue into all three
  CGraphNode* n = Make(38);
  ASSERT_EQ(n->Process(&pic), 1);
  const CQuickBitmap& o = n->GetOutputImage();
  EXPECT_EQ(PixelAt(o, 8, 10)[0], 0);
  EXPECT_EQ(PixelAt(o, 7, 10)[0], 255);
  EXPECT_EQ(PixelAt(o, 3, 3)[2], 255);
}

TEST_F(Nodes19Filters, DistanceFieldGrowsAwayFromTheDarkSide) {
  CQuickBitmap pic;
  Bars(pic, 40, 6, 255, 0, 10, 0);
  CGraphNode* n = Make(115);
  ASSERT_EQ(n->Process(&pic), 1);
  const CQuickBitmap& o = n->GetOutputImage();
  EXPECT_EQ(PixelAt(o, 5, 3)[0], 0);
  EXPECT_LT(PixelAt(o, 15, 3)[0], PixelAt(o, 25, 3)[0]);
  EXPECT_EQ(PixelAt(o, 38, 3)[0], 255);
  n->SetParam(2, 1);  // signed: about 128
  ASSERT_EQ(n->Process(&pic), 1);
  EXPECT_GT(PixelAt(o, 30, 3)[0], 128);
  EXPECT_LT(PixelAt(o, 3, 3)[0], 128);
}

}  // namespace
}  // namespace wyl::engine

namespace wyl::engine {
namespace {

TEST_F(Nodes19Filters, VignetteDarkensTheCornersAndKeepsATintedChannel) {
  CQuickBitmap pic;
  Bars(pic, 21, 21, 200, 0, 0, 0);
  CGraphNode* n = Make(97);
  ASSERT_EQ(n->Process(&pic), 1);
  EXPECT_EQ(PixelAt(n->GetOutputImage(), 10, 10)[0], 200);
  EXPECT_EQ(PixelAt(n->GetOutputImage(), 0, 0)[0], 0);
  n->SetParam(2, 100);  // red tint
  ASSERT_EQ(n->Process(&pic), 1);
  EXPECT_EQ(PixelAt(n->GetOutputImage(), 0, 0)[2], 200);
  EXPECT_EQ(PixelAt(n->GetOutputImage(), 0, 0)[1], 0);
  n->OnParamChanged(6, 1);
  EXPECT_EQ(n->GetParam(2), 0);
}

TEST_F(Nodes19Filters, GeneratorFillsAndChannelCopies) {
  CQuickBitmap pic;
  Bars(pic, 30, 4, 10, 0, 0, 0);
  PixelAt(pic, 0, 0)[2] = 99;
  CGraphNode* n = Make(3);
  n->SetParam(2, RGB(1, 2, 3));
  struct Case {
    int mode, x, byte, expected;
  };
  const Case cases[] = {{10, 5, 2, 1}, {10, 5, 0, 3}, {10, 5, 3, 255}, {11, 5, 3, 0},
                        {7, 0, 0, 99}, {9, 0, 2, 10}, {1, 0, 0, 255}, {1, 2, 0, 0}, {2, 0, 0, 156}};
  for (const Case& c : cases) {
    n->SetParam(0, c.mode);
    ASSERT_EQ(n->Process(&pic), 1);
    EXPECT_EQ(PixelAt(n->GetOutputImage(), c.x, 0)[c.byte], c.expected) << c.mode;
  }
}

}  // namespace
}  // namespace wyl::engine

namespace wyl::engine {
namespace {

TEST_F(Nodes19Filters, SimpleShapePlacesItsRectangleInPicturePercent) {
  CQuickBitmap pic;
  Bars(pic, 100, 100, 50, 0, 0, 0);
  CGraphNode* n = Make(26);
  // Centre 50 % / 50 %, 40 % x 20 %: columns 30..69, rows 40..59 (half sides 20 and 10).
  n->SetParam(4, RGB(255, 0, 0));
  ASSERT_EQ(n->Process(&pic), 1);
  const CQuickBitmap& o = n->GetOutputImage();
  EXPECT_EQ(PixelAt(o, 30, 40)[2], 255);
  EXPECT_EQ(PixelAt(o, 69, 59)[2], 255);
  EXPECT_EQ(PixelAt(o, 70, 50)[2], 50);
  EXPECT_EQ(PixelAt(o, 50, 60)[2], 50);
  // A solid background paints the outside, opacity 0 keeps the inside.
  n->SetParam(5, 0);
  n->SetParam(7, 1);
  n->SetParam(8, RGB(0, 0, 200));
  ASSERT_EQ(n->Process(&pic), 1);
  EXPECT_EQ(PixelAt(o, 5, 5)[0], 200);
  EXPECT_EQ(PixelAt(o, 50, 50)[0], 50);
  // A circle covers its centre and leaves the rectangle's corner.
  n->SetParam(0, 1);
  n->SetParam(5, 100);
  n->SetParam(7, 0);
  ASSERT_EQ(n->Process(&pic), 1);
  EXPECT_EQ(PixelAt(o, 50, 50)[2], 255);
  EXPECT_EQ(PixelAt(o, 31, 41)[2], 50);
}

}  // namespace
}  // namespace wyl::engine

namespace wyl::engine {
namespace {

TEST_F(Nodes19Filters, GradientsRunFromTheFirstColourToTheSecond) {
  CQuickBitmap pic;
  Bars(pic, 50, 20, 0, 0, 0, 0);
  CGraphNode* n = Make(111);  // linear at angle 0: along the rows, white at row 0
  ASSERT_EQ(n->Process(&pic), 1);
  EXPECT_EQ(PixelAt(n->GetOutputImage(), 10, 0)[0], 255);
  EXPECT_GT(PixelAt(n->GetOutputImage(), 10, 5)[0], PixelAt(n->GetOutputImage(), 10, 15)[0]);
  EXPECT_EQ(PixelAt(n->GetOutputImage(), 10, 5)[0], PixelAt(n->GetOutputImage(), 40, 5)[0]);
  EXPECT_TRUE(n->GetIconImage().IsValid());
  n->SetParam(0, 1);  // radial: white in the middle
  ASSERT_EQ(n->Process(&pic), 1);
  EXPECT_EQ(PixelAt(n->GetOutputImage(), 25, 10)[0], 255);
  CGraphNode* mask = Make(112);  // bi-linear alpha ramp about the centre
  mask->SetParam(0, 1);
  ASSERT_EQ(mask->Process(&pic), 1);
  EXPECT_EQ(PixelAt(mask->GetOutputImage(), 25, 10)[3], 255);
  EXPECT_LT(PixelAt(mask->GetOutputImage(), 5, 10)[3], 100);
  EXPECT_EQ(PixelAt(mask->GetOutputImage(), 5, 10)[3], PixelAt(mask->GetOutputImage(), 45, 10)[3]);
}

}  // namespace
}  // namespace wyl::engine

#include "engine/core/record.h"
#include "engine/nodes/graph_mask.h"
#include "platform/core/archive.h"

namespace wyl::engine {
namespace {

TEST_F(Nodes19Filters, MaskRecordKeepsTheDrawnMaskAndTheNodeShowsItInGrey) {
  CGraphNode* node = Make(78);
  auto* mask = dynamic_cast<CGraphMask*>(node);
  ASSERT_NE(mask, nullptr);
  CQuickBitmap main;
  Bars(main, 8, 6, 77, 0, 0, 0);
  ASSERT_EQ(mask->Process(&main), 1);
  EXPECT_EQ(PixelAt(mask->GetOutputImage(), 3, 3)[0], 0);  // no mask yet: black
  std::vector<uint8_t> drawn(4 * 3);
  for (size_t i = 0; i < drawn.size(); ++i) drawn[i] = static_cast<uint8_t>(i * 20);
  mask->SetMask(drawn.data(), 4, 3);
  Archive a = Archive::ForStoring();
  CRecord w(a);
  mask->SerializeNode(w, 0);
  Archive in = Archive::ForLoading(a.TakeBuffer());
  CRecord r(in);
  std::unique_ptr<CGraphNode> back(g.CreateNode(78, true));
  back->SerializeNode(r, 0);
  EXPECT_EQ(in.GetRemaining(), 0u);
  auto* m2 = dynamic_cast<CGraphMask*>(back.get());
  ASSERT_EQ(m2->GetMask().GetWidth(), 4);
  EXPECT_EQ(std::vector<uint8_t>(m2->GetMask().GetData(), m2->GetMask().GetData() + 12), drawn);
  CQuickBitmap same;
  Bars(same, 4, 3, 1, 0, 0, 0);
  ASSERT_EQ(m2->Process(&same), 1);
  EXPECT_EQ(PixelAt(m2->GetOutputImage(), 1, 2)[1], 180);
  EXPECT_EQ(PixelAt(m2->GetOutputImage(), 1, 2)[3], 255);
  // The no-images form carries no mask at all.
  Archive a2 = Archive::ForStoring();
  CRecord w2(a2);
  mask->SerializeExtra(w2, 1);
  EXPECT_TRUE(a2.TakeBuffer().empty());
}

TEST_F(Nodes19Filters, MaskRecordWithALengthBeyondTheDataIsRefused) {
  Archive a = Archive::ForStoring();
  CRecord w(a);
  for (int v : {2, 1, 4, 3, 12, 100000}) w.WriteInt(v);
  Archive in = Archive::ForLoading(a.TakeBuffer());
  CRecord r(in);
  CGraphNode* node = Make(78);
  EXPECT_ANY_THROW(node->SerializeExtra(r, 0));
  EXPECT_EQ(dynamic_cast<CGraphMask*>(node)->GetMask().GetWidth(), 0);
}

}  // namespace
}  // namespace wyl::engine

#include "engine/nodes/graph_lights.h"

namespace wyl::engine {
namespace {

TEST_F(Nodes19Filters, LightStudioRecordKeepsItsLights) {
  auto* studio = dynamic_cast<CGraphSpotLight*>(Make(104));
  ASSERT_NE(studio, nullptr);
  studio->OnParamChanged(6, 2);  // add a spot light
  ASSERT_EQ(studio->GetLights().size(), 2u);
  EXPECT_EQ(studio->GetParamLabel(5), "1. Point Light|2. Spot Light");
  Archive a = Archive::ForStoring();
  CRecord w(a);
  studio->SerializeNode(w, 0);
  Archive in = Archive::ForLoading(a.TakeBuffer());
  CRecord r(in);
  std::unique_ptr<CGraphNode> back(g.CreateNode(104, true));
  back->SerializeNode(r, 0);
  EXPECT_EQ(in.GetRemaining(), 0u);
  const auto lights = dynamic_cast<CGraphSpotLight*>(back.get())->GetLights();
  ASSERT_EQ(lights.size(), 2u);
  EXPECT_EQ(lights[1].m_nType, 3);
  EXPECT_EQ(back->GetParamLabel(5), "1. Point Light|2. Spot Light");
  // A count the record cannot hold is refused.
  Archive bad = Archive::ForStoring();
  CRecord bw(bad);
  bw.WriteInt(1000);
  Archive bin = Archive::ForLoading(bad.TakeBuffer());
  CRecord br(bin);
  EXPECT_ANY_THROW(back->SerializeExtra(br, 0));
  EXPECT_EQ(dynamic_cast<CGraphSpotLight*>(back.get())->GetLights().size(), 2u);
}

}  // namespace
}  // namespace wyl::engine

namespace wyl::engine {
namespace {

TEST_F(Nodes19Filters, EdgeNodesMarkTheEdgeAndNormTheColours) {
  CQuickBitmap edge;
  Bars(edge, 40, 20, 40, 20, 40, 220);
  CGraphNode* grad = Make(39);
  ASSERT_EQ(grad->Process(&edge), 1);
  EXPECT_LT(PixelAt(grad->GetOutputImage(), 20, 10)[0], PixelAt(grad->GetOutputImage(), 4, 10)[0]);
  CGraphNode* outline = Make(40);
  ASSERT_EQ(outline->Process(&edge), 1);
  EXPECT_NE(PixelAt(outline->GetOutputImage(), 20, 10)[0], PixelAt(outline->GetOutputImage(), 4, 10)[0]);
  CGraphNode* norm = Make(48);
  CQuickBitmap one;
  Bars(one, 2, 1, 0, 0, 0, 0);
  PixelAt(one, 0, 0)[0] = 30, PixelAt(one, 0, 0)[1] = 40;
  PixelAt(one, 1, 0)[0] = PixelAt(one, 1, 0)[1] = PixelAt(one, 1, 0)[2] = 200;
  ASSERT_EQ(norm->Process(&one), 1);
  EXPECT_EQ(PixelAt(norm->GetOutputImage(), 0, 0)[2], 50);
  EXPECT_EQ(PixelAt(norm->GetOutputImage(), 1, 0)[2], 255);
}

}  // namespace
}  // namespace wyl::engine
