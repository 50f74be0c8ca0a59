// Blend Layers and Merge Alpha on one-pixel pictures: the mode formulas, the
// opacity mix, the alpha step, swapping and the shortcut buttons.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/graph_master.h"
#include "engine/nodes/graph_blend.h"
#include "engine/nodes/node_types.h"

namespace wyl::engine {
namespace {

void Pixel(CQuickBitmap& p, uint8_t b, uint8_t g, uint8_t r, uint8_t a) {
  p.Create(1, 1);
  uint8_t* d = p.GetData();
  d[0] = b, d[1] = g, d[2] = r, d[3] = a;
}

class Nodes19Blend : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterNodeTypes();
    node.reset(g.CreateNode(5, true));
  }
  // Blends grey top value a over grey bottom value b (both opaque unless given).
  std::array<int, 4> Blend(int mode, int a, int b, double opacity = 100, int at = 255, int ab = 255) {
    node->SetParam(3, mode);
    node->SetParam(0, opacity);
    CQuickBitmap top, bottom;
    Pixel(top, a, a, a, at);
    Pixel(bottom, b, b, b, ab);
    EXPECT_EQ(node->Process2(&top, &bottom), 1);
    const uint8_t* o = node->GetOutputImage().GetData();
    return {o[0], o[1], o[2], o[3]};
  }
  CGraphMaster g;
  std::unique_ptr<CGraphNode> node;
};

TEST_F(Nodes19Blend, ModeFormulasOnGreyPixels) {
  struct Case {
    int mode, a, b, expected;
  };
  const Case cases[] = {
      {0, 200, 50, 200},  {1, 201, 50, 125},  {2, 200, 50, 50},   {3, 200, 100, 78},
      {4, 200, 100, 45},  {4, 100, 100, 0},   {5, 200, 0, 0},     {5, 200, 100, 115},
      {6, 200, 50, 200},  {7, 100, 100, 162}, {8, 200, 100, 255}, {9, 100, 255, 255},
      {9, 100, 100, 165}, {10, 100, 100, 78}, {10, 100, 200, 189}, {11, 100, 100, 89},
      {11, 100, 200, 194}, {12, 200, 100, 189}, {13, 100, 50, 0},  {13, 200, 200, 255},
      {14, 100, 100, 45}, {14, 50, 100, 0},  {14, 100, 200, 244}, {15, 100, 50, 100}, {15, 100, 200, 144},
      {16, 100, 50, 0},   {16, 200, 200, 255}, {17, 50, 200, 150}, {18, 100, 100, 122},
      {19, 100, 255, 255}, {19, 100, 155, 100}, {20, 255, 3, 255}, {20, 155, 100, 100},
      {21, 100, 200, 155}, {22, 200, 100, 255}, {23, 200, 50, 150}, {23, 50, 200, 0},
      {24, 200, 100, 210}, {25, 30, 60, 30},   {26, 30, 60, 60},
  };
  for (const Case& c : cases) {
    const auto o = Blend(c.mode, c.a, c.b);
    EXPECT_EQ(o[0], c.expected) << "mode " << c.mode << " a " << c.a << " b " << c.b;
    EXPECT_EQ(o[3], 255);
  }
}

TEST_F(Nodes19Blend, OpacityMixesTheModeValueWithTheBottom) {
  EXPECT_EQ(Blend(0, 200, 50, 0)[0], 50);
  // Subtract with a < b at half opacity gives a x 0.5.
  EXPECT_EQ(Blend(23, 51, 200, 50)[0], 25);
}

TEST_F(Nodes19Blend, TransparentTopKeepsTheBottomPixelInEveryMode) {
  for (int mode = 0; mode <= 30; ++mode) {
    const auto o = Blend(mode, 200, 77, 60, 0, 33);
    EXPECT_EQ(o[0], 77) << mode;
    EXPECT_EQ(o[3], 33) << mode;
  }
}

TEST_F(Nodes19Blend, HalfTransparentTopOverOpaqueBottom) {
  const auto o = Blend(0, 200, 100, 100, 128, 255);
  const double t = 128 / 255.0;
  EXPECT_EQ(o[0], static_cast<int>(100 * (1 - t) + 200 * t));
  EXPECT_EQ(o[3], 255);
}

TEST_F(Nodes19Blend, HslModesTakeHueFromTheTop) {
  node->SetParam(3, 27);  // Hue
  CQuickBitmap top, bottom;
    Pixel(top, 0, 0, 255, 255);
    Pixel(bottom, 0, 128, 0, 255);  // red over green
  ASSERT_EQ(node->Process2(&top, &bottom), 1);
  const uint8_t* o = node->GetOutputImage().GetData();
  EXPECT_GT(o[2], 100);
  EXPECT_EQ(o[1], 0);
  node->SetParam(3, 30);  // Luminosity of the top
  ASSERT_EQ(node->Process2(&top, &bottom), 1);
  float h, l, s;
  CGraphBlend::RgbToHsl(o[2], o[1], o[0], h, l, s);
  EXPECT_NEAR(l, 0.5, 0.01);
}

TEST_F(Nodes19Blend, SwapExchangesTheLayersButStartsFromTheSecondInput) {
  node->SetParam(1, 1);
  EXPECT_EQ(Blend(17, 50, 200)[0], 150);
  node->SetParam(3, 0);
  CQuickBitmap top, bottom;
    Pixel(top, 10, 10, 10, 255);
    Pixel(bottom, 90, 90, 90, 255);
  ASSERT_EQ(node->Process2(&top, &bottom), 1);
  EXPECT_EQ(node->GetOutputImage().GetData()[0], 90);
}

TEST_F(Nodes19Blend, ShortcutButtonsSetTheMode) {
  node->OnParamChanged(7, 2);
  EXPECT_EQ(node->GetParam(3), 11);
  EXPECT_EQ(node->GetParamLabelItem(3, 11), "Soft Light");
  node->OnParamChanged(6, 3);
  EXPECT_EQ(node->GetParam(3), 6);
}

TEST(Nodes19MergeAlpha, AlphaComesFromTheChosenChannelOfB) {
  RegisterNodeTypes();
  CGraphMaster g;
  std::unique_ptr<CGraphNode> n(g.CreateNode(10, true));
  CQuickBitmap a, b;
    Pixel(a, 1, 2, 3, 255);
    Pixel(b, 10, 20, 255, 99);
  const int expected[5] = {69, 255, 20, 10, 99};
  for (int source = 0; source < 5; ++source) {
    n->SetParam(1, source);
    ASSERT_EQ(n->Process2(&a, &b), 1);
    const uint8_t* o = n->GetOutputImage().GetData();
    EXPECT_EQ(o[3], expected[source]) << source;
    EXPECT_EQ(o[2], 3);
  }
  // Pure red gives 54 by intensity.
  n->SetParam(1, 0);
  CQuickBitmap red;
  Pixel(red, 0, 0, 255, 255);
  ASSERT_EQ(n->Process2(&a, &red), 1);
  EXPECT_EQ(n->GetOutputImage().GetData()[3], 54);
}

}  // namespace
}  // namespace wyl::engine
