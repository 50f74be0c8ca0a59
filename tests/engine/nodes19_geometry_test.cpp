// Geometry, scaling and blur nodes on small fixtures: where each pixel goes
// in flips and quarter turns, the sizes of Scale, Resize, Scale If and Margin
// in full runs and previews, and the response of the blurs to a single dot.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/graph_master.h"
#include "engine/nodes/effect_node.h"
#include "engine/nodes/graph_flip.h"
#include "engine/nodes/node_types.h"

namespace wyl::engine {
namespace {

// Pixel (x, y) of stored row y holds blue = x, green = y, red = 7, alpha = 200.
void Coordinates(CQuickBitmap& b, int w, int h) {
  b.Create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = PixelAt(b, x, y);
      p[0] = static_cast<uint8_t>(x), p[1] = static_cast<uint8_t>(y), p[2] = 7, p[3] = 200;
    }
}

class Nodes19Geometry : public ::testing::Test {
 protected:
  void SetUp() override { RegisterNodeTypes(); }
  CGraphNode* Make(int type) {
    nodes.emplace_back(g.CreateNode(type, true));
    return nodes.back().get();
  }
  static void FullContext(CGraphNode* n, int w, int h) { n->SetRenderContext(w, h, w, h, 0, 0, 1, 1, 1); }
  CGraphMaster g;
  std::vector<std::unique_ptr<CGraphNode>> nodes;
};

TEST_F(Nodes19Geometry, FlipsAndTurnsMoveWholePixels) {
  CQuickBitmap in;
  Coordinates(in, 3, 2);
  CGraphNode* n = Make(59);
  struct Case {
    int flip, rotation, ow, oh;
    int x, y, src_x, src_y;  // output pixel (x, y) comes from input (src_x, src_y)
  };
  // Stored rows are bottom-up: a clockwise turn moves the picture's top-left
  // corner (0, 1) to the top-right corner (1, 2) of the 2 x 3 result.
  const Case cases[] = {
      {1, 0, 3, 2, 0, 0, 2, 0}, {2, 0, 3, 2, 0, 0, 0, 1}, {0, 1, 2, 3, 1, 2, 0, 1},
      {0, 1, 2, 3, 0, 0, 2, 0}, {0, 2, 2, 3, 0, 2, 2, 1}, {0, 2, 2, 3, 1, 0, 0, 0},
      {0, 3, 3, 2, 0, 0, 2, 1}, {1, 3, 3, 2, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    n->SetParam(1, c.flip);
    n->SetParam(3, c.rotation);
    ASSERT_EQ(n->Process(&in), 1);
    const CQuickBitmap& out = n->GetOutputImage();
    ASSERT_EQ(out.GetWidth(), c.ow);
    ASSERT_EQ(out.GetHeight(), c.oh);
    const uint8_t* p = PixelAt(out, c.x, c.y);
    EXPECT_EQ(p[0], c.src_x) << c.flip << " " << c.rotation;
    EXPECT_EQ(p[1], c.src_y) << c.flip << " " << c.rotation;
    EXPECT_EQ(p[3], 200);
  }
}

TEST_F(Nodes19Geometry, PolarCentreReadsTheFirstRowAndRoundTripsTheCentre) {
  float sx, sy;
  CGraphPolar::MapPoint(0, 50, 40, 100, 80, sx, sy);
  EXPECT_FLOAT_EQ(sy, 0);
  CGraphPolar::MapPoint(1, 0, 0, 100, 80, sx, sy);
  EXPECT_FLOAT_EQ(sx, 50);
  EXPECT_FLOAT_EQ(sy, 40);
}

TEST_F(Nodes19Geometry, ScaleSizesInFullRunsAndPreviews) {
  CGraphNode* n = Make(60);
  CQuickBitmap big, preview;
  Coordinates(big, 400, 300);
  FullContext(n, 400, 300);
  n->SetParam(2, 250);
  n->SetParam(3, 100);
  struct Case {
    int mode, ow, oh;
  };
  const Case full[] = {{0, 250, 187}, {1, 133, 100}, {4, 250, 100}, {3, 250, 100}, {2, 250, 100}};
  n->SetParam(5, 0);
  for (const Case& c : full) {
    n->SetParam(0, c.mode);
    ASSERT_EQ(n->Process(&big), 1);
    EXPECT_EQ(n->GetOutputImage().GetWidth(), c.ow) << c.mode;
    EXPECT_EQ(n->GetOutputImage().GetHeight(), c.oh) << c.mode;
  }
  // Fit Inside with a transparent background keeps the fitted picture only.
  n->SetParam(0, 2);
  n->SetParam(5, 1);
  ASSERT_EQ(n->Process(&big), 1);
  EXPECT_EQ(n->GetOutputImage().GetWidth(), 133);
  // A preview at zoom 0.25 of a 4000 x 3000 picture, Constant Width 1250.
  Coordinates(preview, 1000, 750);
  n->SetRenderContext(4000, 3000, 1000, 750, 0, 0, 1, 1, 0.25);
  n->SetParam(0, 0);
  n->SetParam(2, 1250);
  ASSERT_EQ(n->Process(&preview), 1);
  EXPECT_EQ(n->GetOutputImage().GetWidth(), 312);
  EXPECT_EQ(n->GetOutputImage().GetHeight(), 234);
}

TEST_F(Nodes19Geometry, ResizeFollowsTheMainImageAndItsRange) {
  CGraphNode* n = Make(41);
  CQuickBitmap in;
  Coordinates(in, 64, 32);
  n->SetRenderContext(200, 100, 200, 100, 0, 0, 1, 1, 1);
  ASSERT_EQ(n->Process(&in), 1);
  EXPECT_EQ(n->GetOutputImage().GetWidth(), 100);
  EXPECT_EQ(n->GetOutputImage().GetHeight(), 50);
  n->SetParam(4, 1);
  n->UpdateParams(4);
  EXPECT_EQ(n->GetParam(0), 100);
  EXPECT_EQ(n->GetParamLabel(2), "200% of Main Image");
  n->OnParamChanged(2, 1);
  EXPECT_EQ(n->GetParam(0), 200);
  n->SetParam(3, 18);  // two-pass smooth
  ASSERT_EQ(n->Process(&in), 1);
  EXPECT_EQ(n->GetOutputImage().GetWidth(), 400);
}

TEST_F(Nodes19Geometry, ScaleIfShrinksOnlyLargerPictures) {
  CGraphNode* n = Make(94);
  CQuickBitmap wide, square;
  Coordinates(wide, 1920, 1080);
  Coordinates(square, 1000, 1000);
  ASSERT_EQ(n->Process(&wide), 1);
  EXPECT_EQ(n->GetOutputImage().GetWidth(), 1080);
  EXPECT_EQ(n->GetOutputImage().GetHeight(), 607);
  ASSERT_EQ(n->Process(&square), 1);
  EXPECT_EQ(n->GetOutputImage().GetWidth(), 1000);
  n->OnParamChanged(4, 1);
  EXPECT_EQ(n->GetParam(2), 1000);
}

TEST_F(Nodes19Geometry, MarginEnlargesOrShrinksInsideTheFrame) {
  CGraphNode* n = Make(103);
  CQuickBitmap in;
  Coordinates(in, 20, 10);
  FullContext(n, 20, 10);
  for (int i = 2; i <= 5; ++i) n->SetParam(i, i);  // left 2, right 3, top 4, bottom 5
  n->SetParam(1, 1);
  n->SetParam(8, RGB(255, 0, 0));
  ASSERT_EQ(n->Process(&in), 1);
  const CQuickBitmap& out = n->GetOutputImage();
  ASSERT_EQ(out.GetWidth(), 25);
  ASSERT_EQ(out.GetHeight(), 19);
  EXPECT_EQ(PixelAt(out, 2, 5)[0], 0);  // the picture's first pixel sits at (left, bottom)
  EXPECT_EQ(PixelAt(out, 2, 5)[3], 200);
  EXPECT_EQ(PixelAt(out, 0, 0)[2], 255);
  EXPECT_EQ(PixelAt(out, 0, 0)[3], 255);
  // Inside the frame with margins larger than the picture: only the fill, here transparent.
  n->SetParam(1, 0);
  n->SetParam(2, 50);
  n->SetParam(7, 0);
  ASSERT_EQ(n->Process(&in), 1);
  EXPECT_EQ(n->GetOutputImage().GetWidth(), 20);
  EXPECT_EQ(PixelAt(n->GetOutputImage(), 10, 5)[2], 255);
  EXPECT_EQ(PixelAt(n->GetOutputImage(), 10, 5)[3], 0);
}

// A black 21 x 21 picture with one white pixel in the middle.
void Dot(CQuickBitmap& b) {
  b.Create(21, 21);
  for (int i = 0; i < 21 * 21; ++i) b.GetData()[i * 4 + 3] = 255;
  uint8_t* p = PixelAt(b, 10, 10);
  p[0] = p[1] = p[2] = 255;
}

TEST_F(Nodes19Geometry, BlursSpreadADotSymmetrically) {
  CQuickBitmap dot;
  Dot(dot);
  struct Case {
    int type, param;
    double value;
  };
  const Case cases[] = {{12, 0, 1.0}, {18, 0, 3.0}, {27, 1, 3}, {54, 1, 3}, {107, 1, 1.0}};
  for (const Case& c : cases) {
    CGraphNode* n = Make(c.type);
    FullContext(n, 21, 21);
    n->SetParam(c.param, c.value);
    ASSERT_EQ(n->Process(&dot), 1);
    const CQuickBitmap& out = n->GetOutputImage();
    const int centre = PixelAt(out, 10, 10)[1];
    if (c.type != 107) {  // the bilateral filter keeps an isolated dot
      EXPECT_LT(centre, 255) << c.type;
      EXPECT_GT(PixelAt(out, 11, 10)[1], 0) << c.type;
    }
    EXPECT_EQ(PixelAt(out, 11, 10)[1], PixelAt(out, 9, 10)[1]) << c.type;
    EXPECT_EQ(PixelAt(out, 10, 11)[1], PixelAt(out, 10, 9)[1]) << c.type;
    EXPECT_EQ(PixelAt(out, 0, 0)[3], 255) << c.type;
  }
  // A 3 x 3 mean spreads the dot into nine equal parts; a median removes it.
  CGraphNode* mean = Make(54);
  FullContext(mean, 21, 21);
  mean->SetParam(1, 3);
  ASSERT_EQ(mean->Process(&dot), 1);
  EXPECT_EQ(PixelAt(mean->GetOutputImage(), 9, 9)[0], 28);
  EXPECT_EQ(PixelAt(mean->GetOutputImage(), 8, 9)[0], 0);
  CGraphNode* median = Make(55);
  FullContext(median, 21, 21);
  median->SetParam(1, 3);
  ASSERT_EQ(median->Process(&dot), 1);
  EXPECT_EQ(PixelAt(median->GetOutputImage(), 10, 10)[0], 0);
}

TEST_F(Nodes19Geometry, MotionBlurSpreadsAlongItsAngleOnly) {
  CQuickBitmap dot;
  Dot(dot);
  CGraphNode* n = Make(96);
  FullContext(n, 21, 21);
  n->SetParam(2, 4);
  ASSERT_EQ(n->Process(&dot), 1);  // angle 0: along the row
  EXPECT_GT(PixelAt(n->GetOutputImage(), 12, 10)[0], 0);
  EXPECT_EQ(PixelAt(n->GetOutputImage(), 12, 10)[0], PixelAt(n->GetOutputImage(), 8, 10)[0]);
  EXPECT_EQ(PixelAt(n->GetOutputImage(), 10, 12)[0], 0);
  n->SetParam(1, 90);
  ASSERT_EQ(n->Process(&dot), 1);
  EXPECT_GT(PixelAt(n->GetOutputImage(), 10, 12)[0], 0);
  EXPECT_EQ(PixelAt(n->GetOutputImage(), 12, 10)[0], 0);
}

TEST_F(Nodes19Geometry, ThresholdBlurKeepsAStrongEdge) {
  CQuickBitmap edge;
  edge.Create(30, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 30; ++x) {
      uint8_t* p = PixelAt(edge, x, y);
      p[0] = p[1] = p[2] = static_cast<uint8_t>(x < 15 ? 20 + x % 2 * 10 : 220);
      p[3] = 255;
    }
  CGraphNode* n = Make(86);
  FullContext(n, 30, 4);
  ASSERT_EQ(n->Process(&edge), 1);
  EXPECT_NEAR(PixelAt(n->GetOutputImage(), 14, 1)[0], 25, 1);  // the ripple is smoothed ...
  EXPECT_EQ(PixelAt(n->GetOutputImage(), 15, 1)[0], 220);  // ... the edge stays
}

}  // namespace
}  // namespace wyl::engine
