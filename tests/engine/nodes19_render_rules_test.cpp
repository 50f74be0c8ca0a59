// Text, screen, FFT, geometry, generator, mixing and light nodes on small
// fixtures where each rule shows: the text's place, the halftone's paper, the
// tiled screen mask, a flat picture through a normalised kernel, the polygon
// kernel's corners, the test bars, the noises' tint and seeds, the gradient
// blend's hard edge, the harmonic blend's extremes, the inset's frame and
// shadow, the flat shading of Light and Material and Light Studio's lights.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/record.h"
#include "engine/nodes/graph_blend.h"
#include "engine/nodes/graph_flip.h"
#include "engine/nodes/graph_lights.h"
#include "platform/core/archive.h"
#include "tests/engine/nodes19_test_util.h"

namespace wyl::engine {
namespace {

using nodes19::At;
using nodes19::Bgra;
using nodes19::Draw;
using nodes19::Flat;
using nodes19::SamePixels;

class Nodes19RenderRules : public nodes19::NodeMaker {};

// The box around the pixels that differ from the colour `ground`, in picture
// rows from the top.
struct Box {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};
Box Changed(const CQuickBitmap& b, Bgra ground) {
  Box r;
  for (int y = 0; y < b.GetHeight(); ++y)
    for (int x = 0; x < b.GetWidth(); ++x)
      if (At(b, x, y) != ground) {
        const int py = b.GetHeight() - 1 - y;
        r.x0 = std::min(r.x0, x), r.x1 = std::max(r.x1, x), r.y0 = std::min(r.y0, py), r.y1 = std::max(r.y1, py);
      }
  return r;
}

TEST_F(Nodes19RenderRules, DrawTextPutsTheLineAtItsPositionInItsColour) {
  CQuickBitmap black;
  Flat(black, 200, 100, {0, 0, 0, 200});
  CGraphNode* n = Make(37, 200, 100);
  n->SetParam(8, 0);
  const CQuickBitmap& out = Run(n, black);
  const Box box = Changed(out, {0, 0, 0, 200});
  ASSERT_GE(box.x1, box.x0);
  // Centred near 49 % across and 47 % down.
  EXPECT_NEAR((box.x0 + box.x1) / 2.0, 98, 6);
  EXPECT_NEAR((box.y0 + box.y1) / 2.0, 47, 6);
  bool yellow = false;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) {
      const Bgra p = At(out, x, y);
      yellow = yellow || (p[2] == 255 && p[1] >= 250 && p[0] == 0);
      ASSERT_EQ(p[3], 200);
    }
  EXPECT_TRUE(yellow);
  // "default" in any case and with spaces is the same face.
  CQuickBitmap first;
  first.CopyFrom(out);
  n->Params().SetLabel(5, "  DEFAULT ");
  EXPECT_TRUE(SamePixels(Run(n, black), first));
  // The shadow falls right of and below the text, inside its box.
  CQuickBitmap white;
  Flat(white, 200, 100, {255, 255, 255, 255});
  n->SetParam(8, 1);
  n->SetParam(6, 0xFFFFFF);
  const Box shade = Changed(Run(n, white), {255, 255, 255, 255});
  EXPECT_GE(shade.x1, shade.x0);
  // An empty text leaves the picture; a text at the corner draws its inside part.
  n->Params().SetLabel(0, "");
  EXPECT_TRUE(SamePixels(Run(n, white), white));
  n->Params().SetLabel(0, "Corner");
  n->SetParam(1, 0);
  n->Params().SetAux(1, 0);
  const Box corner = Changed(Run(n, white), {255, 255, 255, 255});
  EXPECT_EQ(corner.x0, 0);
}

TEST_F(Nodes19RenderRules, HalftoneLeavesWhitePaperAndDotsGrey) {
  CQuickBitmap white, grey;
  Flat(white, 40, 40, {255, 255, 255, 255});
  Flat(grey, 40, 40, {128, 128, 128, 99});
  CGraphNode* n = Make(56, 40, 40);
  n->SetParam(0, 4);
  EXPECT_EQ(At(Run(n, white), 20, 20), (Bgra{255, 255, 255, 255}));
  n->SetParam(2, 1);
  const CQuickBitmap& dots = Run(n, grey);
  std::set<int> values;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      values.insert(At(dots, x, y)[0]);
      ASSERT_EQ(At(dots, x, y)[3], 99);
      ASSERT_EQ(At(dots, x, y)[0], At(dots, x, y)[2]);
    }
  EXPECT_TRUE(values.count(0) && values.count(255));
  n->SetParam(3, 1);
  EXPECT_EQ(At(Run(n, white), 20, 20), (Bgra{0, 0, 0, 255}));
}

TEST_F(Nodes19RenderRules, ScreenMaskTilesTheMaskFromTheBottomLeft) {
  CQuickBitmap image, mask;
  Flat(image, 7, 5, {100, 100, 100, 222});
  Draw(mask, 3, 2, [](int x, int y) { return Bgra{uint8_t(x * 50 + y * 100), 0, 0, 255}; });  // 0 50 100 / 100 150 200
  CGraphNode* n = Make(57, 7, 5);
  n->SetParam(0, 0);
  const CQuickBitmap& out = Run(n, image, &mask);
  EXPECT_EQ(At(out, 0, 0), (Bgra{255, 255, 255, 222}));  // mask 0 < 100
  EXPECT_EQ(At(out, 2, 0), (Bgra{0, 0, 0, 222}));        // mask 100 >= 100
  EXPECT_EQ(At(out, 4, 2), (Bgra{255, 255, 255, 222}));  // tile (1, 0): 50
  EXPECT_EQ(At(out, 3, 3), (Bgra{0, 0, 0, 222}));        // tile (0, 1): 100
  n->SetParam(0, 0.1);  // soft edge 25.5 wide each side: 100 against 100 is half way
  EXPECT_EQ(At(Run(n, image, &mask), 2, 0)[1], 127);
  EXPECT_EQ(n->Process2(&image, nullptr), 0);
  EXPECT_EQ(n->GetStatusText(), "Serious Error");
}

TEST_F(Nodes19RenderRules, FftConvolutionKeepsAFlatPictureAndBlooms) {
  CQuickBitmap flat, kernel, black;
  Flat(flat, 64, 48, {120, 60, 30, 77});
  Draw(kernel, 20, 20, [](int x, int y) {
    return (x - 10) * (x - 10) + (y - 10) * (y - 10) < 50 ? Bgra{255, 255, 255, 255} : Bgra{0, 0, 0, 255};
  });
  CGraphNode* n = Make(47, 64, 48);
  const CQuickBitmap& out = Run(n, flat, &kernel);
  EXPECT_LE(nodes19::MaxDiff(out, flat), 1);
  n->SetParam(1, 100);  // bright values above 100 doubled
  const CQuickBitmap& bloom = Run(n, flat, &kernel);
  EXPECT_NEAR(At(bloom, 30, 20)[0], 240, 1);
  EXPECT_NEAR(At(bloom, 30, 20)[1], 60, 1);
  EXPECT_EQ(At(bloom, 30, 20)[3], 77);
  n->OnParamChanged(4, 1);
  EXPECT_EQ(n->GetParam(1), 255);
  // No kernel to normalise: black colours under the picture's alpha.
  Flat(black, 20, 20, {0, 0, 0, 255});
  EXPECT_EQ(At(Run(n, flat, &black), 10, 10), (Bgra{0, 0, 0, 77}));
  // Unchanged inputs and settings keep the previous output.
  Run(n, flat, &kernel);
  PixelAt(n->GetOutputImage(), 1, 1)[0] = 3;
  Run(n, flat, &kernel);
  EXPECT_EQ(At(n->GetOutputImage(), 1, 1)[0], 3);
  n->SetParam(3, 0);
  Run(n, flat, &kernel);
  EXPECT_NEAR(At(n->GetOutputImage(), 1, 1)[0], 120, 1);
}

TEST_F(Nodes19RenderRules, KernelNodesDrawTheirShapesAtThePictureSize) {
  CQuickBitmap main;
  Flat(main, 100, 100, {9, 9, 9, 9});
  CGraphNode* hex = Make(73, 100, 100);
  const CQuickBitmap& h = Run(hex, main);
  EXPECT_EQ(At(h, 50, 50), (Bgra{255, 255, 255, 255}));
  EXPECT_EQ(At(h, 73, 50)[0], 255);  // 23 pixels towards a corner: inside
  EXPECT_EQ(At(h, 70, 61)[0], 0);    // 23 pixels towards an edge's middle: outside
  EXPECT_EQ(At(h, 2, 2)[0], 0);
  EXPECT_EQ(hex->GetIconImage().GetWidth(), 100);
  CGraphNode* ell = Make(46, 100, 100);
  CQuickBitmap wide;
  Flat(wide, 120, 60, {9, 9, 9, 9});
  const CQuickBitmap& e = Run(ell, wide);
  EXPECT_EQ(e.GetWidth(), 120);
  EXPECT_EQ(e.GetHeight(), 60);
  EXPECT_GT(At(e, 60, 30)[0], 200);
  EXPECT_EQ(At(e, 2, 57)[0], 0);
  PixelAt(ell->GetOutputImage(), 0, 0)[0] = 5;
  Run(ell, wide);
  EXPECT_EQ(At(ell->GetOutputImage(), 0, 0)[0], 5);
}

TEST_F(Nodes19RenderRules, LittlePlanetKeepsAlphaAndAFlatPicture) {
  CQuickBitmap flat;
  Draw(flat, 30, 20, [](int x, int y) { return Bgra{70, 80, 90, uint8_t(x * 8 + y)}; });
  for (int mode : {0, 1}) {
    CGraphNode* n = Make(95, 30, 20);
    n->SetParam(4, mode);
    const CQuickBitmap& out = Run(n, flat);
    // Overlapping blends by both alphas, which may truncate a level away.
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 30; ++x) {
        const Bgra p = At(out, x, y), q = At(flat, x, y);
        ASSERT_EQ(p[3], q[3]);
        for (int c = 0; c < 3; ++c) ASSERT_LE(std::abs(p[c] - q[c]), mode) << mode << " " << x << "," << y;
      }
  }
  // Mirrored edges: the last column becomes the first.
  CQuickBitmap ramp;
  Draw(ramp, 30, 4, [](int x, int) { return Bgra{uint8_t(x * 8), 0, 0, 255}; });
  CGraphLittlePlanet::BlendEdges(ramp, 100, 0);
  EXPECT_EQ(At(ramp, 29, 2)[0], 0);
  EXPECT_EQ(At(ramp, 5, 2)[0], 40);
}

TEST_F(Nodes19RenderRules, MosaicCellsTakeOnePictureColourAndDrawSolidEdges) {
  CQuickBitmap flat;
  Flat(flat, 60, 60, {200, 200, 200, 50});
  for (int shape = 0; shape <= 6; ++shape) {
    SCOPED_TRACE(shape);
    CGraphNode* n = Make(99, 60, 60);
    n->SetParam(0, shape);
    n->SetParam(2, 5);  // 15-pixel cells
    n->SetParam(5, 0);  // edges mix the two cells: a flat picture stays flat
    EXPECT_TRUE(SamePixels(Run(n, flat), flat));
    n->SetParam(5, 1);
    n->SetParam(6, 0x0000FF);
    const CQuickBitmap& out = Run(n, flat);
    int red = 0;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 60; ++x) {
        red += At(out, x, y)[2] > At(out, x, y)[0];
        ASSERT_EQ(At(out, x, y)[3], 50);
      }
    if (shape != 6) {
      EXPECT_GT(red, 0);
    }
    n->SetParam(4, 0);  // no edge: every pixel its cell's colour
    EXPECT_TRUE(SamePixels(Run(n, flat), flat));
  }
}

TEST_F(Nodes19RenderRules, GeneratorDrawsTestBarsSpectrumAndVectorscope) {
  CQuickBitmap main, narrow;
  Flat(main, 9, 20, {1, 2, 3, 4});
  CGraphNode* n = Make(3, 9, 20);
  n->SetParam(0, 0);
  const CQuickBitmap& bars = Run(n, main);
  // a = 1, b = 11, g = 2; picture row y is memory row 19 - y.
  EXPECT_EQ(At(bars, 1, 19), (Bgra{192, 192, 192, 255}));
  EXPECT_EQ(At(bars, 2, 19), (Bgra{0, 192, 192, 255}));
  EXPECT_EQ(At(bars, 7, 10), (Bgra{192, 0, 0, 255}));
  EXPECT_EQ(At(bars, 0, 19 - 11), (Bgra{255, 255, 0, 255}));
  EXPECT_EQ(At(bars, 8, 19 - 12), (Bgra{255, 0, 0, 255}));
  EXPECT_EQ(At(bars, 0, 19 - 13), (Bgra{0, 255, 255, 255}));
  EXPECT_EQ(At(bars, 1, 19 - 13), (Bgra{0, 0, 0, 255}));  // no rectangle there
  EXPECT_EQ(At(bars, 0, 0), (Bgra{32, 32, 32, 255}));
  EXPECT_EQ(At(bars, 2, 0), (Bgra{255, 255, 255, 255}));
  Flat(narrow, 8, 5, {1, 2, 3, 4});
  EXPECT_EQ(At(Run(n, narrow), 3, 3), (Bgra{0, 0, 0, 255}));
  n->SetParam(0, 12);
  const CQuickBitmap& scope = Run(n, main);
  EXPECT_EQ(At(scope, 0, 5), (Bgra{0, 0, 0, 255}));
  EXPECT_EQ(At(scope, 1, 0), (Bgra{192, 192, 192, 255}));
  CQuickBitmap big;
  Flat(big, 60, 40, {1, 2, 3, 4});
  n->SetParam(0, 3);
  const CQuickBitmap& spectrum = Run(n, big);
  EXPECT_EQ(At(spectrum, 30, 0), (Bgra{0, 0, 0, 255}));
  const Bgra top_left = At(spectrum, 0, 39);
  EXPECT_GT(top_left[2], 240);
  EXPECT_EQ(top_left[1], 0);
  EXPECT_EQ(top_left[0], 0);
}

TEST_F(Nodes19RenderRules, NoiseIsTintedAndMadeOncePerSetting) {
  CQuickBitmap main;
  Flat(main, 50, 40, {1, 2, 3, 4});
  for (int type = 0; type <= 4; ++type) {
    SCOPED_TRACE(type);
    CGraphNode* n = Make(53, 50, 40);
    n->SetParam(0, type);
    n->SetParam(2, 0x0000FF);  // red only
    const CQuickBitmap& out = Run(n, main);
    std::set<int> reds;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 50; ++x) {
        const Bgra p = At(out, x, y);
        ASSERT_EQ(p[0], 0);
        ASSERT_EQ(p[1], 0);
        ASSERT_EQ(p[3], 255);
        reds.insert(p[2]);
      }
    EXPECT_GT(reds.size(), 5u);
    CQuickBitmap first;
    first.CopyFrom(out);
    EXPECT_TRUE(SamePixels(Run(n, main), first));
  }
}

TEST_F(Nodes19RenderRules, FractalNoiseVariesAndResets) {
  CQuickBitmap main;
  Flat(main, 64, 64, {1, 2, 3, 40});
  for (int mode = 0; mode <= 3; ++mode) {
    SCOPED_TRACE(mode);
    CGraphNode* n = Make(82, 64, 64);
    n->SetParam(0, mode);
    n->SetParam(1, 10);
    const CQuickBitmap& out = Run(n, main);
    std::set<int> values;
    for (int i = 0; i < 64 * 64; ++i) {
      values.insert(out.GetData()[i * 4]);
      ASSERT_EQ(out.GetData()[i * 4 + 3], 40);
    }
    EXPECT_GT(values.size(), 10u);
    n->OnParamChanged(7, 1);
    EXPECT_EQ(n->GetParam(0), 0);
    EXPECT_EQ(n->GetParam(1), 100);
  }
}

TEST_F(Nodes19RenderRules, TurbulencesDisplaceAndStopAtTheirThresholds) {
  CQuickBitmap ramp;
  Draw(ramp, 80, 60, [](int x, int y) { return Bgra{uint8_t(x * 3), uint8_t(y * 4), 50, uint8_t(100 + y)}; });
  CGraphNode* t = Make(66, 80, 60);
  EXPECT_FALSE(SamePixels(Run(t, ramp), ramp));
  t->SetParam(2, 0);
  EXPECT_TRUE(SamePixels(Run(t, ramp), ramp));
  t->OnParamChanged(4, 1);
  EXPECT_EQ(t->GetParam(2), 100);
  t->SetParam(0, 0);
  EXPECT_TRUE(SamePixels(Run(t, ramp), ramp));
  // Turbulence 2: a seed reads only at equal or larger columns and rows.
  CGraphNode* t2 = Make(89, 80, 60);
  const CQuickBitmap& out = Run(t2, ramp);
  bool lower = false;
  for (int y = 0; y < 59; ++y)
    for (int x = 0; x < 79; ++x) {
      ASSERT_GE(At(out, x, y)[0] + 1, At(ramp, x, y)[0]) << x << "," << y;
      ASSERT_EQ(At(out, x, y)[3], At(ramp, x, y)[3]);
    }
  t2->SetParam(2, 0);
  const CQuickBitmap& signed_out = Run(t2, ramp);
  for (int y = 0; y < 59 && !lower; ++y)
    for (int x = 0; x < 79 && !lower; ++x) lower = At(signed_out, x, y)[0] + 1 < At(ramp, x, y)[0];
  EXPECT_TRUE(lower);
  t2->SetParam(0, 0);
  EXPECT_TRUE(SamePixels(Run(t2, ramp), ramp));
}

TEST_F(Nodes19RenderRules, NeuralPatternStartsFromTheThresholdedField) {
  CQuickBitmap ramp, flat;
  Draw(ramp, 40, 30, [](int x, int) { return Bgra{uint8_t(x * 6), uint8_t(x * 6), uint8_t(x * 6), 255}; });
  CGraphNode* n = Make(116, 40, 30);
  n->SetParam(1, 1);
  const CQuickBitmap& out = Run(n, ramp);
  for (int x = 0; x < 40; ++x) EXPECT_EQ(At(out, x, 7)[0], x * 6 > 128 ? 255 : 0) << x;
  n->SetParam(1, 4);
  const CQuickBitmap& grown = Run(n, ramp);
  std::set<int> values;
  for (int i = 0; i < 40 * 30; ++i) values.insert(grown.GetData()[i * 4]);
  EXPECT_GT(values.size(), 2u);
  Flat(flat, 20, 20, {200, 200, 200, 255});
  EXPECT_EQ(At(Run(n, flat), 5, 5), (Bgra{0, 0, 0, 255}));
}

TEST_F(Nodes19RenderRules, PixelDisperseNeedsARadiusAndAContext) {
  CQuickBitmap checker;
  Draw(checker, 30, 30, [](int x, int y) { return ((x + y) & 1) ? Bgra{255, 255, 255, 255} : Bgra{0, 0, 0, 255}; });
  nodes.emplace_back(g.CreateNode(65, true));
  CGraphNode* bare = nodes.back().get();
  EXPECT_TRUE(SamePixels(Run(bare, checker), checker));  // zoom 0 until a context arrives
  CGraphNode* n = Make(65, 30, 30);
  EXPECT_FALSE(SamePixels(Run(n, checker), checker));
  n->SetParam(0, 0);
  EXPECT_TRUE(SamePixels(Run(n, checker), checker));
}

TEST_F(Nodes19RenderRules, GradientBlendCutsHardAtZeroLengthAndShowsBWithoutLength) {
  CQuickBitmap a, b;
  Flat(a, 100, 100, {10, 20, 30, 111});
  Flat(b, 100, 100, {200, 210, 220, 222});
  auto* n = dynamic_cast<CGraphGradientBlend*>(Make(113, 100, 100));
  ASSERT_NE(n, nullptr);
  EXPECT_TRUE(n->IconPending());
  n->SetParam(7, 0);
  const CQuickBitmap& hard = Run(n, a, &b);
  EXPECT_EQ(At(hard, 40, 50), (Bgra{10, 20, 30, 111}));
  EXPECT_EQ(At(hard, 60, 50), (Bgra{200, 210, 220, 111}));
  EXPECT_FALSE(n->IconPending());
  EXPECT_EQ(n->GetIconImage().GetWidth(), 40);
  // Bi-linear: the same weight at equal distances from the start line.
  n->SetParam(3, 1);
  n->SetParam(7, 50);
  const CQuickBitmap& bi = Run(n, a, &b);
  EXPECT_EQ(At(bi, 40, 50), At(bi, 60, 50));
  // No length: B, or A with the layers swapped; the icon black or white.
  n->SetParam(7, 0);
  EXPECT_EQ(At(Run(n, a, &b), 5, 5), (Bgra{200, 210, 220, 222}));
  EXPECT_EQ(At(n->GetIconImage(), 1, 1), (Bgra{0, 0, 0, 255}));
  n->SetParam(1, 1);
  EXPECT_EQ(At(Run(n, a, &b), 5, 5), (Bgra{10, 20, 30, 111}));
  EXPECT_EQ(At(n->GetIconImage(), 1, 1), (Bgra{255, 255, 255, 255}));
  // Radial of length 50 reaches B at half the width from the centre.
  n->SetParam(1, 0);
  n->SetParam(3, 2);
  n->SetParam(7, 50);
  const CQuickBitmap& radial = Run(n, a, &b);
  EXPECT_EQ(At(radial, 50, 50), (Bgra{10, 20, 30, 111}));
  EXPECT_EQ(At(radial, 0, 50), (Bgra{200, 210, 220, 111}));
}

TEST_F(Nodes19RenderRules, HarmonicBlendTakesEachBandFromItsShare) {
  CQuickBitmap a, b, clear;
  Draw(a, 48, 40, [](int x, int y) { return Bgra{uint8_t(x * 5), uint8_t(y * 6), 90, 255}; });
  Draw(b, 48, 40, [](int x, int y) { return Bgra{uint8_t(250 - x * 5), 30, uint8_t(y * 6), 128}; });
  Draw(clear, 48, 40, [](int x, int y) { return Bgra{uint8_t(x * 5), uint8_t(y * 6), 90, 0}; });
  CGraphNode* n = Make(75, 48, 40);
  n->OnParamChanged(9, 1);  // all from A
  const CQuickBitmap& fromA = Run(n, a, &b);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 48; ++x)
      for (int c = 0; c < 3; ++c) ASSERT_LE(std::abs(At(fromA, x, y)[c] - At(a, x, y)[c]), 1) << x << "," << y;
  EXPECT_EQ(At(fromA, 3, 3)[3], 255);
  n->OnParamChanged(9, 2);  // all from B
  const CQuickBitmap& fromB = Run(n, a, &b);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 48; ++x)
      for (int c = 0; c < 3; ++c) ASSERT_LE(std::abs(At(fromB, x, y)[c] - At(b, x, y)[c]), 1) << x << "," << y;
  // A transparent A contributes nothing, whatever its share.
  n->OnParamChanged(9, 1);
  const CQuickBitmap& masked = Run(n, clear, &b);
  for (int c = 0; c < 3; ++c) EXPECT_LE(std::abs(At(masked, 20, 20)[c] - At(b, 20, 20)[c]), 1);
  // Half-transparent A: with all bands from A, each band is half A, half B.
  CQuickBitmap half;
  Draw(half, 48, 40, [](int x, int y) { return Bgra{uint8_t(x * 5), uint8_t(y * 6), 90, 128}; });
  const CQuickBitmap& mixed = Run(n, half, &b);
  for (int c = 0; c < 3; ++c) EXPECT_LE(std::abs(At(mixed, 20, 20)[c] - (At(a, 20, 20)[c] + At(b, 20, 20)[c]) / 2), 3);
  n->OnParamChanged(9, 3);
  EXPECT_EQ(n->GetParam(3), 40);
  n->OnParamChanged(8, 1);
  EXPECT_EQ(n->GetParam(3), 50);
  n->SetRenderContext(96, 80, 48, 40, 0, 0, 1, 1, 0.5);
  EXPECT_GE(n->Params().GetKind(0), 150);
  EXPECT_LT(n->Params().GetKind(1), 150);
}

TEST_F(Nodes19RenderRules, PictureInPictureFramesTheInsetAndCastsItsShadow) {
  CQuickBitmap a, b;
  Flat(a, 100, 100, {200, 200, 200, 100});
  Flat(b, 100, 100, {0, 90, 180, 60});
  CGraphNode* n = Make(62, 100, 100);
  n->SetParam(0, 0);
  EXPECT_TRUE(SamePixels(Run(n, a, &b), a));
  n->SetParam(0, 30);
  const CQuickBitmap& out = Run(n, a, &b);
  EXPECT_EQ(At(out, 80, 20), (Bgra{0, 90, 180, 255}));  // inset around (80 %, 80 % down)
  EXPECT_EQ(At(out, 55, 20), (Bgra{0, 0, 0, 255}));     // frame, 15 pixels wide
  EXPECT_EQ(At(out, 20, 80), (Bgra{200, 200, 200, 100}));
  // Centred inset of 20 %, frame 10, shadow 20 pixels: row 25 lies 5 below the frame.
  n->SetParam(0, 20);
  n->SetParam(2, 50);
  n->Params().SetAux(2, 50);
  n->SetParam(6, 1);
  const CQuickBitmap& shade = Run(n, a, &b);
  EXPECT_EQ(At(shade, 60, 25), (Bgra{109, 109, 109, 215}));
  EXPECT_EQ(At(shade, 20, 25), (Bgra{200, 200, 200, 100}));
}

TEST_F(Nodes19RenderRules, DisplacementMapOfMiddleGreyKeepsThePicture) {
  CQuickBitmap a, grey, bright;
  Draw(a, 30, 30, [](int x, int y) { return Bgra{uint8_t(x * 8), uint8_t(y * 8), 40, 255}; });
  Flat(grey, 30, 30, {128, 128, 128, 255});
  Flat(bright, 30, 30, {255, 255, 255, 255});
  CGraphNode* n = Make(83, 30, 30);
  EXPECT_TRUE(SamePixels(Run(n, a, &grey), a));
  EXPECT_FALSE(SamePixels(Run(n, a, &bright), a));
  n->SetParam(0, 0);
  EXPECT_TRUE(SamePixels(Run(n, a, &bright), a));
}

TEST_F(Nodes19RenderRules, LightAndMaterialShadesAFlatReliefAndMirrorsItsMap) {
  CQuickBitmap grey, row, red;
  Flat(grey, 10, 10, {128, 128, 128, 140});
  CGraphNode* n = Make(80, 10, 10);
  n->SetParam(10, 0);  // no height: every normal is (0, 0, 1)
  // 0.502 x 0.5 + (0.502 x 0.8 x sin 30 + 1.5 x 0.5^4) = 0.5455 -> 139.
  EXPECT_EQ(At(Run(n, grey), 5, 5), (Bgra{139, 139, 139, 140}));
  Flat(row, 12, 1, {200, 100, 50, 33});
  EXPECT_EQ(At(Run(n, row), 4, 0), (Bgra{0, 0, 0, 33}));
  n->SetParam(7, 1);
  n->UpdateParams(7);
  EXPECT_EQ(n->GetNumInputs(), 2);
  n->SetParam(8, 100);
  Flat(red, 10, 10, {0, 0, 255, 250});
  // The centre looks straight up into the map's centre: red material.
  EXPECT_EQ(At(Run(n, grey, &red), 5, 5), (Bgra{23, 23, 253, 250}));
  n->OnParamChanged(13, 1);
  EXPECT_EQ(n->GetParam(10), 75);
  EXPECT_EQ(n->GetParam(8), 100);
}

TEST_F(Nodes19RenderRules, LightStudioLightsThePictureUnderItsLights) {
  CQuickBitmap grey;
  Flat(grey, 100, 80, {128, 128, 128, 66});
  auto* n = dynamic_cast<CGraphSpotLight*>(Make(104, 100, 80));
  ASSERT_NE(n, nullptr);
  // One point light 10 pixels above the centre: full light right under it.
  const CQuickBitmap& lit = Run(n, grey);
  EXPECT_EQ(At(lit, 50, 40), (Bgra{255, 255, 255, 66}));
  EXPECT_LT(At(lit, 2, 2)[0], 200);
  // No lights: the ambient term alone.
  n->OnParamChanged(7, 1);
  EXPECT_TRUE(n->GetLights().empty());
  EXPECT_NEAR(At(Run(n, grey), 7, 7)[0], 64, 1);
  // A spot light: nothing outside its cone, more than ambient at its anchor.
  n->OnParamChanged(6, 2);
  ASSERT_EQ(n->GetLights().size(), 1u);
  EXPECT_EQ(n->GetParamLabel(5), "1. Spot Light");
  EXPECT_LT(n->Params().GetKind(11), 100);
  const CQuickBitmap& spot = Run(n, grey);
  EXPECT_NEAR(At(spot, 99, 0)[0], 64, 1);
  EXPECT_GT(At(spot, 50, 40)[0], 70);
  // The record keeps the lights but not the spot's angle.
  n->SetParam(11, 45);
  n->UpdateParams(11);
  Archive a = Archive::ForStoring();
  CRecord w(a);
  n->SerializeNode(w, 0);
  Archive in = Archive::ForLoading(a.TakeBuffer());
  CRecord r(in);
  std::unique_ptr<CGraphNode> back(g.CreateNode(104, true));
  back->SerializeNode(r, 0);
  EXPECT_EQ(back->GetParamLabel(5), "1. Spot Light");
  EXPECT_NEAR(back->GetParam(11), 90, 1e-4);
  EXPECT_NEAR(back->GetParam(12), 50, 1e-4);
}

}  // namespace
}  // namespace wyl::engine

namespace wyl::engine {
namespace {

// Called outside the evaluator with a smaller second picture, the two-input
// nodes stay inside both pictures.
TEST_F(Nodes19RenderRules, TwoInputNodesAcceptASmallerSecondPicture) {
  CQuickBitmap a, b;
  Draw(a, 40, 30, [](int x, int y) { return Bgra{uint8_t(x * 6), uint8_t(y * 8), 50, 255}; });
  Flat(b, 7, 5, {200, 10, 10, 255});
  for (int type : {113, 75, 62, 83, 80, 57, 47}) {
    CGraphNode* n = Make(type, 40, 30);
    if (type == 80) {
      n->SetParam(7, 1);
      n->UpdateParams(7);
    }
    SCOPED_TRACE(n->m_sName);
    EXPECT_EQ(n->Process2(&a, &b), 1);
    EXPECT_EQ(n->GetOutputImage().GetWidth(), 40);
  }
}

}  // namespace
}  // namespace wyl::engine

#include "engine/windows/dc_graph_painter.h"

namespace wyl::engine {
namespace {

// Drawing shows a short caption; some nodes keep it as their display name
// (node records store it), the others take their long name back.
TEST_F(Nodes19RenderRules, DrawingLeavesEachNodeItsKeptName) {
  struct Case {
    int type;
    double mode;
    const char* name;
  } cases[] = {{75, 0, "Harmonic Blend"}, {80, 0, "Light and Material"},   {82, 0, "Fractal Noise"},
               {116, 0, "Neural"},        {65, 0, "Diffuse"},              {49, 0, "Diffusion Matrix Sharpen"},
               {43, 0, "Shock Sharp"},    {74, 0, "Adjust Harmonics"},     {14, 0, "Paintery Effect"},
               {81, 1, "Noise Reduction"}, {42, 0, "Shock Smooth"},        {70, 0, "Shock Smudge (Detail Reducer)"},
               {84, 3, "Simple Edge Detection"}, {39, 0, "Normalized Gradient"}, {48, 0, "Norm"},
               {115, 0, "Distance"},      {87, 1, "Basic Morphological Functions"}, {38, 1, "Shrink"},
               {38, 0, "Expand"},         {77, 0, "Shape Burst"},          {37, 0, "Text"},
               {59, 0, "Flip and Rotate"}, {58, 0, "Emboss"}};
  DcGraphPainter painter(200, 120);
  for (const Case& c : cases) {
    CGraphNode* n = Make(c.type);
    if (c.type == 38 || c.type == 87 || c.type == 84 || c.type == 81) n->SetParam(0, c.mode);
    n->Draw(painter, 0, 0, 0, 1.0f);
    EXPECT_EQ(n->m_sName, c.name) << c.type;
  }
}

}  // namespace
}  // namespace wyl::engine

namespace wyl::engine {
namespace {

// The nodes with bodies of their own draw inside their box: the kernel
// pictures without a caption, the generator in its solid colour, the
// two-input boxes with their pin captions.
TEST_F(Nodes19RenderRules, OwnBodiesDrawInsideTheirBox) {
  CQuickBitmap main;
  Flat(main, 60, 40, {30, 60, 90, 255});
  for (int type : {46, 73, 3, 111, 112, 113, 62, 83, 57, 5, 10, 47}) {
    CGraphNode* n = Make(type, 60, 40);
    SCOPED_TRACE(n->m_sName);
    n->m_nX = 10, n->m_nY = 20;
    if (type == 3) {
      n->SetParam(0, 10);
      n->SetParam(2, 0x00FF00);
    }
    CQuickBitmap second;
    second.CopyFrom(main);
    if (n->GetNumInputs() == 2)
      ASSERT_EQ(n->Process2(&main, &second), 1);
    else
      ASSERT_EQ(n->Process(&main), 1);
    DcGraphPainter painter(200, 120);
    n->Draw(painter, 0, 0, 0, 2.0f);
    CQuickBitmap canvas;
    painter.CopyToImage(canvas);
    // Something was drawn a little above the centre of the node's box (the
    // two-input boxes have a black rule across the middle).
    const Point c = n->GetCenter();
    const int up = (type == 46 || type == 73) ? 0 : 6;  // the kernels are bright at their centre
    const Bgra mid = At(canvas, c.x * 2, canvas.GetHeight() - 1 - (c.y - up) * 2);
    EXPECT_NE((Bgra{mid[0], mid[1], mid[2], 0}), (Bgra{0, 0, 0, 0}));
    if (type == 46 || type == 73) {
      EXPECT_EQ(n->m_bShowCaption, 0);
    }
    if (type == 3) {
      EXPECT_EQ(n->m_crBody, 0x00FF00u);
    }
  }
}

}  // namespace
}  // namespace wyl::engine

namespace wyl::engine {
namespace {

// Merge Alpha and FFT Convolution take their second input from below.
TEST_F(Nodes19RenderRules, AlphaAndKernelInputsEnterFromBelow) {
  for (int type : {10, 47}) {
    CGraphNode* n = Make(type);
    n->m_nX = 100, n->m_nY = 40;
    const int w = n->m_nWidth, h = n->m_nHeight;
    EXPECT_EQ(n->GetInputPinPoint(2).x, 100 + w / 2) << type;
    EXPECT_EQ(n->GetInputPinPoint(2).y, 40 + h) << type;
    EXPECT_TRUE(n->IsSecondPinAtBottom()) << type;
    EXPECT_EQ(n->GetInputPinPoint(1).x, 100);
    EXPECT_EQ(n->GetOutputPinPoint().x, 100 + w);
    EXPECT_EQ(n->GetOutputPinPoint().y, n->GetInputPinPoint(1).y);
  }
}

}  // namespace
}  // namespace wyl::engine

namespace wyl::engine {
namespace {

TEST_F(Nodes19RenderRules, PainteryKeepsFlatAreasAndStretchesContrast) {
  CQuickBitmap two;
  Draw(two, 40, 30, [](int x, int) { return x < 20 ? Bgra{60, 80, 100, 77} : Bgra{200, 180, 160, 77}; });
  CGraphNode* n = Make(14, 40, 30);
  n->SetParam(0, 5);
  n->SetParam(3, 0);  // no contrast stretch: flat areas keep their colour
  const CQuickBitmap& out = Run(n, two);
  EXPECT_EQ(At(out, 5, 15), (Bgra{60, 80, 100, 77}));
  EXPECT_EQ(At(out, 35, 15), (Bgra{200, 180, 160, 77}));
  n->SetParam(3, 1);  // (v - 128) x 5/4 + 128
  EXPECT_EQ(At(Run(n, two), 5, 15), (Bgra{43, 68, 93, 77}));
}

TEST_F(Nodes19RenderRules, FractalNoiseSpansTheRangeAtMiddleContrastAndGray) {
  CQuickBitmap main;
  Flat(main, 64, 64, {1, 2, 3, 40});
  CGraphNode* n = Make(82, 64, 64);
  n->SetParam(0, 0);
  n->SetParam(1, 10);
  const CQuickBitmap& out = Run(n, main);
  int lo = 255, hi = 0;
  for (int i = 0; i < 64 * 64; ++i) lo = std::min<int>(lo, out.GetData()[i * 4]), hi = std::max<int>(hi, out.GetData()[i * 4]);
  EXPECT_EQ(lo, 0);
  EXPECT_GE(hi, 254);
}

TEST_F(Nodes19RenderRules, DisplacementShiftsByTheMapsBrightness) {
  CQuickBitmap ramp, bright;
  Draw(ramp, 40, 40, [](int x, int y) { return Bgra{uint8_t(x * 6), uint8_t(y * 6), 0, 255}; });
  Flat(bright, 40, 40, {255, 255, 255, 255});
  CGraphNode* n = Make(83, 40, 40);
  // (255 - 128) / 128 x 20 = 19.84 pixels towards the origin on both axes.
  const CQuickBitmap& out = Run(n, ramp, &bright);
  EXPECT_NEAR(At(out, 30, 30)[0], (30 - 19.84) * 6, 1.5);
  EXPECT_NEAR(At(out, 30, 30)[1], (30 - 19.84) * 6, 1.5);
}

}  // namespace
}  // namespace wyl::engine
