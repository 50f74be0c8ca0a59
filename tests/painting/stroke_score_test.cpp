// The scorers' lattice sums, the laid-colour one above all: the eight-lane
// forms against the scalar ones, sum and measured mean, on random tips,
// pictures and error maps over lattices of every step and bound, footprints
// cut by the picture's edges, footprints so small that their rows are
// shorter than one step, and lattices of many thousand points.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "painting/avx2_switch.h"
#include "painting/stroke_score.h"

namespace wyl {
namespace {

// A tip, a reference picture and its error map, all random; the tip's alpha
// lies on both sides of the opaque limit, and is all opaque or all clear on
// whole bands of rows, so that lattices meet none, some and all of it.
struct LaidInputs {
  int32_t tw, th, W, H;
  std::vector<uint32_t> tip, ref;
  std::vector<int32_t> D;
  LaidInputs(std::mt19937& g, int32_t tipW, int32_t tipH, int32_t width, int32_t height)
      : tw(tipW), th(tipH), W(width), H(height) {
    tip.resize(static_cast<size_t>(tw) * th);
    for (int32_t y = 0; y < th; ++y)
      for (int32_t x = 0; x < tw; ++x) {
        const uint32_t a = y % 7 == 0 ? 0xFF : y % 7 == 1 ? 0 : 190 + g() % 66;
        tip[static_cast<size_t>(y) * tw + x] = a << 24 | (g() & 0xFFFFFF);
      }
    ref.resize(static_cast<size_t>(W) * H);
    for (auto& p : ref) p = g();
    D.resize(ref.size());
    for (auto& d : D) d = static_cast<int32_t>(g() % 2000) - 600;
  }
  ScoreLattice Lattice() const {
    ScoreLattice l;
    l.tip = tip.data();
    l.tw = tw;
    l.th = th;
    l.ref = ref.data();
    l.D = D.data();
    l.W = W;
    return l;
  }
};

TEST(LaidLatticeSum, EightLanesGiveTheScalarSumAndMean) {
  if (!StrokeAvx2Available()) GTEST_SKIP() << "no AVX2 on this machine";
  std::mt19937 g(29);
  // Tips from one pixel wide to wider than the picture; pictures from a few
  // pixels to several hundred.
  const struct {
    int32_t tw, th, W, H;
  } shapes[] = {{1, 1, 9, 7}, {3, 40, 31, 17}, {17, 5, 64, 48}, {40, 40, 160, 120}, {120, 30, 97, 301},
                {301, 90, 200, 150}};
  const int32_t steps[] = {1, 2, 4, 8};
  const int32_t mixes[] = {0, 1, 77, 128, 254, 255, 400};
  int compared = 0, nonEmpty = 0;
  for (const auto& s : shapes) {
    const LaidInputs in(g, s.tw, s.th, s.W, s.H);
    for (int i = 0; i < 600; ++i) {
      SCOPED_TRACE(testing::Message() << s.tw << "x" << s.th << " on " << s.W << "x" << s.H << " case " << i);
      // Centres up to a tip's size beyond every edge; scales from a
      // footprint of a pixel or two to several times the tip.
      const int32_t x = static_cast<int32_t>(g() % (s.W + 2 * s.tw)) - s.tw;
      const int32_t y = static_cast<int32_t>(g() % (s.H + 2 * s.th)) - s.th;
      const float k = i % 5 == 0 ? 0.02f + (g() % 100) / 400.0f : 0.25f + (g() % 1000) / 250.0f;
      const float theta = (g() % 6283) / 1000.0f;
      const ScoreBox b = MakeScoreBox(x, y, s.tw / 2, s.th / 2, s.tw, s.th, k, theta, s.W, s.H);
      ScoreLattice l = in.Lattice();
      l.rowStep = steps[g() % 4];
      l.colStep = i % 3 == 0 ? l.rowStep : steps[g() % 4];
      l.inclusive = g() % 2;
      l.fullBounds = g() % 2;
      const int32_t mix = mixes[g() % 7];
      // No mean, an unset one (bit 24 clear: measured) or a given one.
      const int meanKind = static_cast<int>(g() % 3);
      const uint32_t given = meanKind == 2 ? 0x01000000u | (g() & 0xFFFFFF) : meanKind == 1 ? g() & 0xFFFFFF : 0;
      uint32_t scalarMean = given, laneMean = given;
      const int64_t scalar = SumScoreLatticeLaid(b, l, mix, meanKind ? &scalarMean : nullptr);
      const int64_t lanes = SumScoreLatticeLaidAvx2(b, l, mix, meanKind ? &laneMean : nullptr);
      ASSERT_EQ(scalar, lanes);
      ASSERT_EQ(scalarMean, laneMean);
      ++compared;
      if (scalar != 0) ++nonEmpty;
    }
  }
  // The cases reached opaque tip pixels, not only empty lattices.
  EXPECT_GT(nonEmpty, compared / 3);
}

TEST(LaidLatticeSum, LatticesOfManyThousandPointsGiveTheScalarSums) {
  // Footprints over the whole of a large picture, on spread lattices of a
  // few hundred thousand points: the plain sum and the laid sums, measuring
  // the mean and given one.
  if (!StrokeAvx2Available()) GTEST_SKIP() << "no AVX2 on this machine";
  std::mt19937 g(41);
  const LaidInputs in(g, 64, 48, 1200, 900);
  for (float k : {30.0f, 60.0f}) {
    const ScoreBox b = MakeScoreBox(600, 450, 32, 24, 64, 48, k, 0.3f, 1200, 900);
    ScoreLattice l = in.Lattice();
    for (int32_t step : {2, 3}) {
      SCOPED_TRACE(testing::Message() << "scale " << k << " step " << step);
      l.rowStep = l.colStep = step;
      ASSERT_EQ(SumScoreLattice(b, l), SumScoreLatticeAvx2(b, l));
      uint32_t scalarMean = 0, laneMean = 0;
      ASSERT_EQ(SumScoreLatticeLaid(b, l, 90, &scalarMean), SumScoreLatticeLaidAvx2(b, l, 90, &laneMean));
      ASSERT_EQ(scalarMean, laneMean);
      ASSERT_NE(laneMean, 0u);
      const uint32_t given = 0x01204060u;
      EXPECT_EQ(SumScoreLatticeLaid(b, l, 200, nullptr), SumScoreLatticeLaidAvx2(b, l, 200, nullptr));
      uint32_t a = given, c = given;
      EXPECT_EQ(SumScoreLatticeLaid(b, l, 200, &a), SumScoreLatticeLaidAvx2(b, l, 200, &c));
    }
  }
}

TEST(LaidLatticeSum, NoOpaquePixelLeavesTheMeanUnset) {
  if (!StrokeAvx2Available()) GTEST_SKIP() << "no AVX2 on this machine";
  std::mt19937 g(3);
  LaidInputs in(g, 20, 20, 50, 50);
  for (auto& t : in.tip) t &= 0x00FFFFFF;  // every tip pixel clear
  const ScoreBox b = MakeScoreBox(25, 25, 10, 10, 20, 20, 1.5f, 0.4f, 50, 50);
  ScoreLattice l = in.Lattice();
  for (int32_t step : {1, 4}) {
    l.rowStep = l.colStep = step;
    uint32_t mean = 0x00123456;
    EXPECT_EQ(SumScoreLatticeLaidAvx2(b, l, 100, &mean), 0);
    EXPECT_EQ(mean, 0x00123456u);
  }
}

// A footprint cut by the picture's edge reads the picture's last row and
// column as it reads the first ones: on an error map that is zero but for one
// edge line, strokes over each of the four edges sum the same on every
// lattice, inclusive or not. (A walk that kept below the cut box's end never
// read the last row and column, so the run's search did not see what was
// missing there and left a light strip along the bottom and the right.)
TEST(ScoreLattice, CutFootprintsReadThePicturesLastRowAndColumn) {
  // A 16 x 16 opaque tip centred on an edge line of a 33 x 33 picture: cut by
  // a far edge, its box starts 8 lines in, a whole number of steps of 1, 2, 4
  // and 8, so that every lattice comes to the edge line.
  constexpr int32_t N = 33, T = 16, mid = N / 2;
  const std::vector<uint32_t> tip(T * T, 0xFF000000u), ref(N * N, 0u);
  struct Edge {
    const char* name;
    int32_t x, y;  // the stroke's centre
    bool row;      // the edge line is a row (else a column)
    int32_t line;
  } const edges[] = {{"top", mid, 0, true, 0},
                     {"bottom", mid, N - 1, true, N - 1},
                     {"left", 0, mid, false, 0},
                     {"right", N - 1, mid, false, N - 1}};
  for (const int32_t step : {1, 2, 4, 8})
    for (const bool inclusive : {false, true}) {
      int64_t sums[4];
      for (int e = 0; e < 4; ++e) {
        const Edge& edge = edges[e];
        SCOPED_TRACE(testing::Message() << edge.name << " step " << step << " inclusive " << inclusive);
        std::vector<int32_t> D(N * N, 0);
        for (int32_t i = 0; i < N; ++i) D[edge.row ? edge.line * N + i : i * N + edge.line] = 10;
        const ScoreBox b = MakeScoreBox(edge.x, edge.y, T / 2, T / 2, T, T, 1.0f, 0.0f, N, N);
        ScoreLattice l;
        l.tip = tip.data(), l.tw = T, l.th = T, l.ref = ref.data(), l.D = D.data(), l.W = N;
        l.rowStep = l.colStep = step;
        l.inclusive = inclusive;
        sums[e] = SumScoreLattice(b, l);
        if (StrokeAvx2Available()) {
          EXPECT_EQ(SumScoreLatticeAvx2(b, l), sums[e]);
        }
      }
      SCOPED_TRACE(testing::Message() << "step " << step << " inclusive " << inclusive);
      EXPECT_GT(sums[0], 0);
      EXPECT_EQ(sums[1], sums[0]) << "bottom against top";
      EXPECT_EQ(sums[3], sums[2]) << "right against left";
      EXPECT_EQ(sums[2], sums[0]) << "left against top";
    }
}

}  // namespace
}  // namespace wyl
