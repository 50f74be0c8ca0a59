// Sharpen, edge, morphology and denoise nodes on small fixtures where each
// rule shows: polarize's excess of one colour, the harmonics' level offset,
// the shock filter's cache, Sobel and Prewitt beside a step, the emboss
// shade of a flat area, thinning to one pixel, colour reduction, patches of
// the segmentation, the salt-and-pepper steps, the smudge's segment mean and
// the YIQ round trip of the mean shift.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/graph_parameter.h"
#include "engine/nodes/graph_unsharp_mask.h"
#include "tests/engine/nodes19_test_util.h"

namespace wyl::engine {
namespace {

using nodes19::At;
using nodes19::Bgra;
using nodes19::Draw;
using nodes19::Flat;

class Nodes19FilterRules : public nodes19::NodeMaker {};

TEST_F(Nodes19FilterRules, PolarizeLowersThePixelByTheSelectedColoursExcess) {
  struct Case {
    int mode;
    double strength;
    Bgra in, out;
  } cases[] = {
      {0, 50, {200, 100, 50, 255}, {137, 37, 0, 255}},   // blue: o = trunc((100 + 150) / 2) = 125
      {1, 50, {50, 100, 200, 255}, {0, 37, 137, 255}},   // red
      {2, 100, {10, 90, 30, 255}, {0, 20, 0, 255}},      // green, full strength: c - 70
      {0, 50, {0, 100, 100, 255}, {50, 150, 150, 255}},  // a negative excess raises the pixel
      {1, 0, {12, 34, 56, 77}, {12, 34, 56, 77}},        // strength 0 keeps colours and alpha
  };
  for (const Case& c : cases) {
    CGraphNode* n = Make(90);
    n->SetParam(0, c.strength);
    n->SetParam(1, c.mode);
    CQuickBitmap in;
    Flat(in, 2, 2, c.in);
    EXPECT_EQ(At(Run(n, in), 1, 1), c.out) << c.mode << " " << c.strength;
  }
}

TEST_F(Nodes19FilterRules, HarmonicsAtZeroKeepThePictureAndHideRowsAPreviewCannotShow) {
  CQuickBitmap in;
  Draw(in, 37, 23, [](int x, int y) { return Bgra{uint8_t(x * 6), uint8_t(y * 11), uint8_t((x * y) % 256), 128}; });
  CGraphNode* n = Make(74, 37, 23);
  const CQuickBitmap& out = Run(n, in);
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 37; ++x) {
      const Bgra p = At(out, x, y), q = At(in, x, y);
      ASSERT_EQ((Bgra{p[0], p[1], p[2]}), (Bgra{q[0], q[1], q[2]})) << x << "," << y;
      ASSERT_EQ(p[3], 255);
    }
  // A raised 1st harmonic steepens a one-pixel line.
  CQuickBitmap line;
  Draw(line, 32, 32, [](int x, int) { return x == 16 ? Bgra{160, 160, 160, 255} : Bgra{100, 100, 100, 255}; });
  n->SetParam(0, 100);
  EXPECT_GT(At(Run(n, line), 16, 16)[0], 160);
  // The level offset of previews, and the rows it hides.
  EXPECT_EQ(CGraphHarmonicSharp::LevelOffset(1), 0);
  EXPECT_EQ(CGraphHarmonicSharp::LevelOffset(2), 0);
  EXPECT_EQ(CGraphHarmonicSharp::LevelOffset(0.5), 1);
  EXPECT_EQ(CGraphHarmonicSharp::LevelOffset(0.25), 2);
  n->SetRenderContext(400, 400, 100, 100, 0, 0, 1, 1, 0.25);
  EXPECT_GE(n->Params().GetKind(0), 150);
  EXPECT_GE(n->Params().GetKind(1), 150);
  EXPECT_LT(n->Params().GetKind(2), 150);
  EXPECT_LT(n->Params().GetKind(7), 150);
  n->SetRenderContext(100, 100, 100, 100, 0, 0, 1, 1, 1);
  EXPECT_LT(n->Params().GetKind(0), 150);
  n->OnParamChanged(8, 1);
  EXPECT_EQ(n->GetParam(0), 0);
}

TEST_F(Nodes19FilterRules, ShockSharpenSteepensARampAndSkipsAnUnchangedInput) {
  CQuickBitmap ramp;
  Draw(ramp, 40, 8, [](int x, int) {
    const uint8_t v = static_cast<uint8_t>(std::clamp((x - 12) * 16, 0, 255));
    return Bgra{v, v, v, 255};
  });
  CGraphNode* n = Make(43, 40, 8);
  CQuickBitmap& out = const_cast<CQuickBitmap&>(Run(n, ramp));
  int steepest_in = 0, steepest_out = 0;
  for (int x = 1; x < 40; ++x) {
    steepest_in = std::max(steepest_in, At(ramp, x, 4)[0] - At(ramp, x - 1, 4)[0]);
    steepest_out = std::max(steepest_out, At(out, x, 4)[0] - At(out, x - 1, 4)[0]);
  }
  EXPECT_GT(steepest_out, steepest_in);
  // Same input: the previous output stays (a marked pixel survives).
  PixelAt(out, 0, 0)[0] = 7;
  Run(n, ramp);
  EXPECT_EQ(At(n->GetOutputImage(), 0, 0)[0], 7);
  // A bypassed run in between forces the work again.
  n->OnBypassed();
  Run(n, ramp);
  EXPECT_EQ(At(n->GetOutputImage(), 0, 0)[0], 0);
}

TEST_F(Nodes19FilterRules, SimpleEdgeDetectionMarksBothColumnsBesideAStep) {
  CQuickBitmap step, flat;
  Draw(step, 12, 6, [](int x, int) { return x >= 6 ? Bgra{255, 255, 255, 255} : Bgra{0, 0, 0, 255}; });
  Flat(flat, 12, 6, {90, 90, 90, 200});
  struct Case {
    int mode;
    uint8_t flat, beside, away;
  } cases[] = {{0, 0, 255, 0}, {1, 0, 255, 0}, {5, 0, 255, 0}, {2, 255, 255, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    CGraphNode* n = Make(84, 12, 6);
    n->SetParam(0, c.mode);
    EXPECT_EQ(At(Run(n, flat), 6, 3), (Bgra{c.flat, c.flat, c.flat, 200}));
    const CQuickBitmap& out = Run(n, step);
    if (c.mode == 2) continue;  // Canny: only the flat picture's white is fixed
    EXPECT_EQ(At(out, 5, 3)[0], c.beside);
    EXPECT_EQ(At(out, 6, 3)[1], c.beside);
    EXPECT_EQ(At(out, 2, 3)[2], c.away);
    EXPECT_EQ(At(out, 9, 0)[0], c.away);
  }
}

TEST_F(Nodes19FilterRules, EmbossShadesFlatAreasWithTheLightsHeight) {
  CQuickBitmap flat, white;
  Flat(flat, 10, 10, {60, 90, 120, 255});
  Flat(white, 10, 10, {255, 255, 255, 255});
  CGraphNode* n = Make(58, 10, 10);
  EXPECT_EQ(At(Run(n, flat), 5, 5), (Bgra{127, 127, 127, 255}));
  n->SetParam(2, 90);
  n->SetParam(3, 1);  // multiply: (255 x 255) >> 8
  EXPECT_EQ(At(Run(n, white), 5, 5), (Bgra{254, 254, 254, 255}));
  n->OnParamChanged(4, 1);
  EXPECT_EQ(n->GetParam(2), 30);
  // A relief: the window starts at the pixel's own row, so the edge lights
  // up on one side only, and the frame rows keep the flat shade.
  CQuickBitmap bump;
  Draw(bump, 20, 20, [](int x, int) { return x >= 10 ? Bgra{200, 200, 200, 255} : Bgra{20, 20, 20, 255}; });
  n->SetParam(3, 0);
  const CQuickBitmap& out = Run(n, bump);
  EXPECT_NE(At(out, 9, 10)[0], 127);
  EXPECT_EQ(At(out, 9, 0)[0], 127);
  EXPECT_EQ(At(out, 9, 19)[0], 127);
}

TEST_F(Nodes19FilterRules, SkeletonThinsABarToOnePixel) {
  for (int white : {0, 1}) {
    SCOPED_TRACE(white);
    const Bgra bar = white ? Bgra{255, 255, 255, 255} : Bgra{0, 0, 0, 255};
    const Bgra ground = white ? Bgra{0, 0, 0, 255} : Bgra{255, 255, 255, 255};
    CQuickBitmap in;
    Draw(in, 30, 15, [&](int x, int y) { return (x >= 3 && x <= 26 && y >= 6 && y <= 8) ? bar : ground; });
    CGraphNode* n = Make(114, 30, 15);
    n->SetParam(5, white);
    const CQuickBitmap& out = Run(n, in);
    int line = 0;
    for (int y = 0; y < 15; ++y) line += At(out, 15, y)[0] == (white ? 0 : 255);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(At(out, 15, 2)[0], white ? 255 : 0);
  }
}

TEST_F(Nodes19FilterRules, ShapeBurstRisesTowardsTheCentreOfAShape) {
  CQuickBitmap black, disc;
  Flat(black, 20, 20, {0, 0, 0, 255});
  CGraphNode* n = Make(77, 20, 20);
  EXPECT_EQ(At(Run(n, black), 10, 10), (Bgra{0, 0, 0, 255}));
  Draw(disc, 41, 41, [](int x, int y) {
    return (x - 20) * (x - 20) + (y - 20) * (y - 20) <= 15 * 15 ? Bgra{255, 255, 255, 255} : Bgra{0, 0, 0, 255};
  });
  const CQuickBitmap& out = Run(n, disc);
  EXPECT_EQ(At(out, 2, 2)[0], 0);
  EXPECT_GT(At(out, 20, 20)[0], At(out, 28, 20)[0]);
  EXPECT_GT(At(out, 28, 20)[0], At(out, 34, 20)[0]);
  EXPECT_GT(At(out, 34, 20)[0], 0);
}

TEST_F(Nodes19FilterRules, ReduceColorsKeepsFewColoursAndTheOctreeLimitsThem) {
  CQuickBitmap two, four;
  Draw(two, 10, 10, [](int x, int) { return x < 5 ? Bgra{10, 20, 30, 100} : Bgra{200, 100, 50, 100}; });
  CGraphNode* n = Make(52, 10, 10);
  const CQuickBitmap& out = Run(n, two);
  EXPECT_EQ(At(out, 1, 1), (Bgra{10, 20, 30, 255}));
  EXPECT_EQ(At(out, 8, 8), (Bgra{200, 100, 50, 255}));
  Draw(four, 10, 10, [](int x, int y) {
    return Bgra{uint8_t(x < 5 ? 0 : 250), uint8_t(y < 5 ? 0 : 250), uint8_t(x < 5 ? 10 : 20), 77};
  });
  n->SetParam(0, 2);
  n->SetParam(2, 1);
  const CQuickBitmap& oct = Run(n, four);
  std::set<uint32_t> colours;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      const Bgra p = At(oct, x, y);
      colours.insert(p[0] | p[1] << 8 | p[2] << 16);
      ASSERT_EQ(p[3], 77);
    }
  EXPECT_LE(colours.size(), 2u);
}

TEST_F(Nodes19FilterRules, SegmentationFindsTheFlatHalvesAndTakesColoursFromASecondPicture) {
  CQuickBitmap halves, source;
  Draw(halves, 40, 30, [](int x, int) { return x < 20 ? Bgra{30, 60, 90, 255} : Bgra{200, 150, 100, 255}; });
  Draw(source, 40, 30, [](int x, int y) { return Bgra{uint8_t(x * 5), uint8_t(y * 8), 7, 255}; });
  CGraphNode* n = Make(88, 40, 30);
  EXPECT_TRUE(nodes19::SamePixels(Run(n, halves), halves));
  n->SetParam(3, 1);
  n->UpdateParams(3);
  EXPECT_EQ(n->GetNumInputs(), 2);
  n->SetParam(4, 100);
  const CQuickBitmap& out = Run(n, halves, &source);
  // Left half: columns 0..19 give a blue mean of 5 x 9.5, rows a green mean of 8 x 14.5.
  EXPECT_EQ(At(out, 3, 3), (Bgra{47, 116, 7, 255}));
  EXPECT_EQ(At(out, 30, 20), (Bgra{147, 116, 7, 255}));
  CQuickBitmap small;
  Flat(small, 5, 5, {1, 2, 3, 255});
  EXPECT_EQ(n->Process2(&halves, &small), 0);
  EXPECT_EQ(n->Process2(&halves, nullptr), 0);
  EXPECT_EQ(n->GetStatusText(), "Serious Error");
}

TEST_F(Nodes19FilterRules, SaltAndPepperStepsALonePixelTowardsItsNeighbours) {
  CQuickBitmap in;
  // White pixels in the middle, on the first row and in a corner.
  Draw(in, 9, 9, [](int x, int y) {
    const bool white = (x == 4 && y == 4) || (x == 4 && y == 0) || (x == 0 && y == 8);
    return white ? Bgra{255, 255, 255, 255} : Bgra{0, 0, 0, 255};
  });
  CGraphNode* n = Make(81, 9, 9);
  n->SetParam(0, 0);
  const CQuickBitmap& out = Run(n, in);
  EXPECT_EQ(At(out, 4, 4)[0], 247);  // four pairs, two steps down each
  EXPECT_EQ(At(out, 4, 0)[1], 253);  // first row: the horizontal pair only
  EXPECT_EQ(At(out, 0, 8)[2], 255);  // corner: no pair
  EXPECT_EQ(At(out, 3, 4)[0], 0);
  EXPECT_EQ(At(out, 5, 5)[0], 0);
}

TEST_F(Nodes19FilterRules, NoiseReductionKeepsFlatChannelsAndQuietsNoise) {
  CQuickBitmap flat, noisy, specks;
  Flat(flat, 40, 40, {37, 200, 128, 90});
  uint32_t s = 1;
  auto next = [&] {
    s = s * 214013u + 2531011u;
    return (s >> 16) & 0x7FFF;
  };
  Draw(noisy, 64, 64, [&](int, int) {
    const uint8_t v = static_cast<uint8_t>(128 + static_cast<int>(next() % 61) - 30);
    return Bgra{v, v, v, 255};
  });
  Draw(specks, 64, 64, [&](int, int) { return next() % 20 == 0 ? Bgra{255, 255, 255, 255} : Bgra{128, 128, 128, 255}; });
  auto spread = [](const CQuickBitmap& b) {
    double sum = 0, sq = 0;
    const int n = b.GetWidth() * b.GetHeight();
    for (int i = 0; i < n; ++i) sum += b.GetData()[i * 4], sq += double(b.GetData()[i * 4]) * b.GetData()[i * 4];
    return std::sqrt(sq / n - (sum / n) * (sum / n));
  };
  // Despeckle removes lone specks; the wavelets shrink fine grain.
  struct Case {
    int method;
    CQuickBitmap* picture;
    double keep;  // largest share of the spread left
  } cases[] = {{1, &specks, 0.2}, {2, &noisy, 0.8}, {3, &noisy, 0.7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    CGraphNode* n = Make(81, 64, 64);
    n->SetParam(0, c.method);
    EXPECT_TRUE(nodes19::SamePixels(Run(n, flat), flat));
    EXPECT_LT(spread(Run(n, *c.picture)), spread(*c.picture) * c.keep);
  }
}

TEST_F(Nodes19FilterRules, ShockSmoothingNormalisesAndSkipsUnchangedRuns) {
  CQuickBitmap grey, two;
  Flat(grey, 16, 16, {90, 90, 90, 255});
  Draw(two, 16, 16, [](int x, int) { return x < 8 ? Bgra{50, 50, 50, 255} : Bgra{150, 150, 150, 255}; });
  CGraphNode* n = Make(42, 16, 16);
  EXPECT_EQ(At(Run(n, grey), 3, 3), (Bgra{0, 0, 0, 255}));
  n->SetParam(0, 0);
  CQuickBitmap& out = const_cast<CQuickBitmap&>(Run(n, two));
  EXPECT_EQ(At(out, 2, 2)[0], 0);
  EXPECT_EQ(At(out, 13, 2)[0], 255);
  PixelAt(out, 0, 0)[0] = 9;
  n->SetParam(1, n->GetParam(1));  // the same value: no new work
  Run(n, two);
  EXPECT_EQ(At(n->GetOutputImage(), 0, 0)[0], 9);
  n->SetParam(1, 0.5);
  Run(n, two);
  EXPECT_EQ(At(n->GetOutputImage(), 0, 0)[0], 0);
  n->OnParamChanged(6, 1);
  EXPECT_DOUBLE_EQ(n->GetParam(4), 2.9);
}

TEST_F(Nodes19FilterRules, ShockSmudgeFillsSegmentsWithTheirMeanAndKeepsTheEnd) {
  CQuickBitmap row;
  Draw(row, 8, 3, [](int x, int) { return Bgra{uint8_t(x * 10), uint8_t(x * 10), uint8_t(x * 10), 200}; });
  CGraphNode* n = Make(70, 8, 3);
  n->SetParam(0, 0);
  EXPECT_TRUE(nodes19::SamePixels(Run(n, row), row));
  n->SetParam(0, 10);
  n->SetParam(2, 1);  // horizontal only: the row is shorter than 10, one segment
  const CQuickBitmap& out = Run(n, row);
  for (int x = 0; x < 7; ++x) EXPECT_EQ(At(out, x, 1), (Bgra{30, 30, 30, 200})) << x;
  EXPECT_EQ(At(out, 7, 1), (Bgra{70, 70, 70, 200}));
}

TEST_F(Nodes19FilterRules, MeanShiftWithoutRadiusIsTheYiqRoundTrip) {
  CQuickBitmap white;
  Flat(white, 6, 6, {255, 255, 255, 180});
  CGraphNode* n = Make(98, 6, 6);
  n->SetParam(0, 5);  // 5 x 0.01 x 10 = 0.5 pixels: r = 0
  EXPECT_EQ(At(Run(n, white), 2, 2), (Bgra{254, 255, 255, 180}));
  // Two flat regions stay apart: each pixel converges inside its own colour.
  CQuickBitmap two;
  Draw(two, 20, 20, [](int x, int) { return x < 10 ? Bgra{20, 40, 60, 255} : Bgra{220, 200, 180, 255}; });
  n->SetParam(0, 50);
  const CQuickBitmap& out = Run(n, two);
  EXPECT_LE(std::abs(At(out, 9, 9)[0] - 20), 2);
  EXPECT_LE(std::abs(At(out, 10, 9)[0] - 220), 2);
}

}  // namespace
}  // namespace wyl::engine

#include "engine/algo/shock_sharpen.h"
#include "engine/core/image_record.h"
#include "imaging/float_img.h"
#include "tests/support/test_data.h"

namespace wyl::engine {
namespace {

// The parallel shock filter gives the float image class's result.
TEST(Nodes19ShockFilter, MatchesTheFloatImageFilterOnAPhoto) {
  CQuickBitmap photo;
  ASSERT_TRUE(LoadPictureFile(test::TestDataFile("photos/chelsea.png"), photo));
  const int w = photo.GetWidth(), h = photo.GetHeight();
  CQuickBitmap mine, reference;
  mine.CopyFrom(photo);
  reference.CopyFrom(photo);
  ShockSharpenBGRA(mine.GetData(), w, h, 100.0f, 10.0f);
  CFloatImg f;
  f.AssignFromBGRA(photo.GetData(), w, h);
  f.Sharpen(100.0f, true, 10.0f, 0.0f, 0.0f);
  f.Cut(0, 255);
  f.CopyToBGRA(reference.GetData(), w, h);
  EXPECT_TRUE(nodes19::SamePixels(mine, reference));
  EXPECT_FALSE(nodes19::SamePixels(mine, photo));
}

}  // namespace
}  // namespace wyl::engine

#include <atomic>
#include <thread>

namespace wyl::engine {
namespace {

// A stop request ends a long node run early with the status "Aborted"; the
// next run starts afresh.
TEST_F(Nodes19FilterRules, AStopRequestEndsALongRunAndTheNextRunCompletes) {
  CQuickBitmap big;
  Draw(big, 1200, 800, [](int x, int y) { return Bgra{uint8_t(x), uint8_t(y), uint8_t(x ^ y), 255}; });
  CGraphNode* n = Make(98, 1200, 800);  // Mean Shift of radius 5 over a million pixels: seconds
  std::atomic<bool> done{false};
  std::thread stopper([&] {
    // Asked again and again: a request that came before the run started is
    // cleared by its start.
    while (!done) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      n->AbortProcessing();
    }
  });
  const int result = n->Process(&big);
  done = true;
  stopper.join();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(n->GetStatusText(), "Aborted");
  CQuickBitmap small;
  Flat(small, 8, 8, {10, 20, 30, 255});
  EXPECT_EQ(n->Process(&small), 1);
  EXPECT_TRUE(n->GetStatusText().empty());
}

}  // namespace
}  // namespace wyl::engine
