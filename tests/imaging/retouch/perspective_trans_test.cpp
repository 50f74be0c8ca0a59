// The projective transform: the square-to-quad solve against an independent
// homography, corner mapping, grid counts, corner dragging, the identity and
// degenerate warps, and the rectification of a generated tilted rectangle.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "imaging/lens_correction.h"
#include "imaging/perspective_trans.h"
#include "platform/core/parallel.h"

namespace wyl {
namespace {

using PointD = CPerspectiveTrans::PointD;

// The homography that takes the unit square's (0,0), (1,0), (0,1), (1,1) to
// the four points, by Gaussian elimination of the 8 x 8 system (h22 = 1).
std::vector<double> SolveHomography(const PointD c[4]) {
  const double uv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  double A[8][9] = {};
  for (int k = 0; k < 4; ++k) {
    const double u = uv[k][0], v = uv[k][1], x = c[k].x, y = c[k].y;
    double* r1 = A[2 * k];
    double* r2 = A[2 * k + 1];
    r1[0] = u, r1[1] = v, r1[2] = 1, r1[6] = -u * x, r1[7] = -v * x, r1[8] = x;
    r2[3] = u, r2[4] = v, r2[5] = 1, r2[6] = -u * y, r2[7] = -v * y, r2[8] = y;
  }
  for (int col = 0; col < 8; ++col) {
    int piv = col;
    for (int r = col + 1; r < 8; ++r)
      if (std::fabs(A[r][col]) > std::fabs(A[piv][col])) piv = r;
    std::swap(A[piv], A[col]);
    for (int r = 0; r < 8; ++r) {
      if (r == col) continue;
      const double f = A[r][col] / A[col][col];
      for (int k = col; k < 9; ++k) A[r][k] -= f * A[col][k];
    }
  }
  std::vector<double> h(9, 1.0);
  for (int i = 0; i < 8; ++i) h[i] = A[i][8] / A[i][i];
  return h;
}

TEST(PerspectiveTrans, SquareToQuadAgreesWithTheSolvedHomographyAndMapsTheCorners) {
  struct Case {
    PointD c[4];
    bool affine;
  };
  const Case cases[] = {
      {{{10, 20}, {200, 5}, {30, 180}, {220, 210}}, false},
      {{{0, 0}, {100, 10}, {5, 80}, {105, 90}}, true},  // a parallelogram
      {{{-15, 7}, {64, -3}, {2, 51}, {70, 60}}, false},
  };
  for (const Case& k : cases) {
    double m[9];
    CPerspectiveTrans::SquareToQuad(k.c, m);
    if (k.affine) {
      EXPECT_EQ(m[6], 0.0);
      EXPECT_EQ(m[7], 0.0);
    }
    const std::vector<double> h = SolveHomography(k.c);
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(m[i] / m[8], h[i], 1e-9) << i;
    const double uv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
      const PointD p = CPerspectiveTrans::MapPoint(m, uv[i][0], uv[i][1]);
      EXPECT_NEAR(p.x, k.c[i].x, 1e-9);
      EXPECT_NEAR(p.y, k.c[i].y, 1e-9);
    }
  }
}

TEST(PerspectiveTrans, RectangleCornersGoToTheUserCornersAndTheGridFollows) {
  std::vector<uint8_t> src(400 * 300 * 4), dst(src.size());
  CPerspectiveTrans t;
  t.Init(src.data(), dst.data(), 400, 300);
  // At rest the matrix is the identity but for rounding, and axis-aligned.
  EXPECT_TRUE(CPerspectiveTrans::IsAxisAligned(t.GetMatrix()));
  EXPECT_NEAR(t.GetMatrix()[0], 1.0, 1e-12);
  EXPECT_EQ(t.VerticalLineCount(), 19);
  EXPECT_EQ(t.HorizontalLineCount(), 14);
  EXPECT_DOUBLE_EQ(t.GridLines()[0].x1, 20.0);
  EXPECT_DOUBLE_EQ(t.GridLines()[1].x1 - t.GridLines()[0].x1, 20.0);
  const PointD moved[4] = {{30, 12}, {380, 40}, {8, 290}, {350, 260}};
  for (int i = 0; i < 4; ++i) t.SetCorner(i, moved[i].x, moved[i].y);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(t.QuadPoint(i).x, moved[i].x, 1e-9) << i;
    EXPECT_NEAR(t.QuadPoint(i).y, moved[i].y, 1e-9) << i;
  }
  EXPECT_FALSE(CPerspectiveTrans::IsAxisAligned(t.GetMatrix()));
  // Grid line ends stay on the quadrilateral's edges (a projective map keeps
  // lines straight, not their fractions).
  auto onLine = [](const PointD& a, const PointD& b, double x, double y) {
    return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
  };
  for (int i = 0; i < t.VerticalLineCount(); ++i) {
    const auto& l = t.MappedGridLines()[i];
    EXPECT_NEAR(onLine(moved[0], moved[1], l.x1, l.y1), 0.0, 1e-6);
    EXPECT_NEAR(onLine(moved[2], moved[3], l.x2, l.y2), 0.0, 1e-6);
  }
  ASSERT_EQ(t.GridToDraw().size(), t.MappedGridLines().size());
  ASSERT_EQ(t.OutlineToDraw().size(), 4u);
}

TEST(PerspectiveTrans, GridLineCountsByWidth) {
  const struct {
    int width, lines;
  } cases[] = {{19, 0}, {39, 0}, {40, 1}, {41, 1}, {60, 2}, {400, 19}};
  for (const auto& c : cases) {
    std::vector<uint8_t> buf(static_cast<size_t>(c.width) * 10 * 4);
    CPerspectiveTrans t;
    t.Init(buf.data(), buf.data(), c.width, 10);
    EXPECT_EQ(t.VerticalLineCount(), c.lines) << c.width;
    if (c.width == 40) {
      EXPECT_DOUBLE_EQ(t.GridLines()[0].x1, 20.0);
    }
  }
}

TEST(PerspectiveTrans, DraggingTakesTheNearestCornerRelativelyAndClamps) {
  std::vector<uint8_t> buf(100 * 80 * 4);
  CPerspectiveTrans t;
  t.Init(buf.data(), buf.data(), 100, 80);
  EXPECT_FALSE(t.Drag(5, 5));  // no drag started
  // Midway between C0 (0, 0) and C1 (100, 0): the lower number wins.
  t.BeginDrag(50, 0);
  EXPECT_EQ(t.ActiveCorner(), 1);
  EXPECT_TRUE(t.Drag(53, 4));
  EXPECT_DOUBLE_EQ(t.Corner(0).x, 3.0);
  EXPECT_DOUBLE_EQ(t.Corner(0).y, 4.0);
  EXPECT_FALSE(t.Drag(53, 4));
  t.EndDrag();
  // A click anywhere takes the nearest corner; with the clamp it stays inside.
  t.m_bClampCorners = 1;
  t.BeginDrag(95, 70);
  EXPECT_EQ(t.ActiveCorner(), 4);
  t.Drag(300, 300);
  EXPECT_DOUBLE_EQ(t.Corner(3).x, 100.0);
  EXPECT_DOUBLE_EQ(t.Corner(3).y, 80.0);
  t.EndDrag();
  EXPECT_EQ(t.ActiveCorner(), 4);
  // Mirrored: the inner grid is hidden, the outline stays.
  t.m_bClampCorners = 0;
  t.SetCorner(0, 100, 0);
  t.SetCorner(2, 100, 80);
  t.SetCorner(1, 0, 0);
  t.SetCorner(3, 0, 80);
  EXPECT_TRUE(t.GridToDraw().empty());
  EXPECT_EQ(t.OutlineToDraw().size(), 4u);
}

std::vector<uint8_t> Noise(int w, int h) {
  std::vector<uint8_t> v(static_cast<size_t>(w) * h * 4);
  uint32_t s = 7;
  for (auto& b : v) {
    s = s * 1103515245u + 12345u;
    b = static_cast<uint8_t>(s >> 24);
  }
  return v;
}

TEST(PerspectiveTrans, UntouchedCornersCopyThePictureExactlyForEveryInterpolation) {
  for (int width : {49, 64, 103}) {
    const int height = 37;
    const auto src = Noise(width, height);
    for (int interp : {0, 1}) {
      std::vector<uint8_t> dst(src.size(), 9);
      CPerspectiveTrans t;
      t.Init(src.data(), dst.data(), width, height);
      t.m_nInterpolation = interp;
      t.Transform(src.data(), dst.data(), width, height, true);
      EXPECT_EQ(dst, src) << width << " " << interp;
    }
  }
}

TEST(PerspectiveTrans, DegenerateAndOutsideCornersGiveWhiteTransparentPixels) {
  const int W = 40, H = 30;
  const auto src = Noise(W, H);
  std::vector<uint8_t> dst(src.size());
  CPerspectiveTrans t;
  t.Init(src.data(), dst.data(), W, H);
  // Top-right, bottom-right and bottom-left on one line, no parallelogram.
  t.SetCorner(0, 0, 0);
  t.SetCorner(1, 40, 0);
  t.SetCorner(3, 20, 15);
  t.SetCorner(2, 0, 30);
  t.m_nInterpolation = 1;
  t.Transform(src.data(), dst.data(), W, H, true);
  for (size_t i = 0; i < dst.size(); i += 4) {
    ASSERT_EQ(dst[i], 255);
    ASSERT_EQ(dst[i + 3], 0);
  }
  // Corners dragged outside: the border samples outside the source.
  t.ResetCorners();
  t.SetCorner(0, -20, -15);
  t.Transform(src.data(), dst.data(), W, H, false);
  const uint8_t* topLeft = &dst[static_cast<size_t>(H - 1) * W * 4];  // memory row of y = 0
  EXPECT_EQ(topLeft[0], 255);
  EXPECT_EQ(topLeft[3], 0);
  const uint8_t* bottomRight = &dst[(W - 1) * 4];
  EXPECT_EQ(std::memcmp(bottomRight, &src[(W - 1) * 4], 4), 0);
}

// A checkerboard of 10-pixel cells in rectified coordinates.
int Checker(double u, double v) { return ((int(std::floor(u / 10)) + int(std::floor(v / 10))) & 1) ? 220 : 40; }

TEST(PerspectiveTrans, RectifiesAGeneratedTiltedRectangle) {
  const int W = 120, H = 90;
  const PointD quad[4] = {{18, 10}, {104, 22}, {6, 80}, {110, 70}};
  const std::vector<double> h = SolveHomography(quad);
  // The inverse homography by the adjugate: picture point -> unit square.
  const double a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7], l = h[8];
  const double inv[9] = {e * l - f * k, c * k - b * l, b * f - c * e, f * g - d * l, a * l - c * g,
                         c * d - a * f, d * k - e * g, b * g - a * k, a * e - b * d};
  std::vector<uint8_t> src(static_cast<size_t>(W) * H * 4), dst(src.size());
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const double uw = inv[0] * x + inv[1] * y + inv[2], vw = inv[3] * x + inv[4] * y + inv[5],
                   ww = inv[6] * x + inv[7] * y + inv[8];
      const double u = uw / ww, v = vw / ww;
      uint8_t* p = &src[(static_cast<size_t>(H - 1 - y) * W + x) * 4];
      const bool inside = u >= 0 && u < 1 && v >= 0 && v < 1;
      p[0] = p[1] = inside ? static_cast<uint8_t>(Checker(u * W, v * H)) : 128;
      p[2] = inside ? 10 : 128;
      p[3] = 255;
    }
  for (int interp : {0, 1}) {
    CPerspectiveTrans t;
    t.Init(src.data(), dst.data(), W, H);
    for (int i = 0; i < 4; ++i) t.SetCorner(i, quad[i].x, quad[i].y);
    t.m_nInterpolation = interp;
    t.Transform(src.data(), dst.data(), W, H, true);
    int checked = 0, wrong = 0;
    // Inside the rectangle, where the samples stay off the quadrilateral's
    // outside, and away from the cell edges.
    for (int i = 3; i < H - 3; ++i)
      for (int j = 3; j < W - 3; ++j) {
        const int cu = j % 10, cv = i % 10;
        if (cu < 3 || cu > 7 || cv < 3 || cv > 7) continue;  // the a = -1 cubic rings for two pixels
        ++checked;
        const uint8_t* p = &dst[(static_cast<size_t>(H - 1 - i) * W + j) * 4];
        if (std::abs(int(p[0]) - Checker(j, i)) > 30 || std::abs(int(p[2]) - 10) > 20) ++wrong;
      }
    EXPECT_GT(checked, 2000);
    EXPECT_EQ(wrong, 0) << "interpolation " << interp;
  }
}

TEST(PerspectiveTrans, ParallelBandsGiveTheSerialWarpAndLensCorrection) {
  const int W = 230, H = 170;
  const auto src = Noise(W, H);
  std::vector<uint8_t> rgb(static_cast<size_t>(W) * H * 3);
  for (size_t i = 0, j = 0; j < rgb.size(); i += 4, j += 3) std::memcpy(&rgb[j], &src[i], 3);
  std::vector<uint8_t> warp[2], lens[2];
  for (int threads : {1, 0}) {
    SetParallelThreadLimit(threads);
    for (int interp : {0, 1}) {
      std::vector<uint8_t> dst(src.size());
      CPerspectiveTrans t;
      t.Init(src.data(), dst.data(), W, H);
      t.SetCorner(0, 20, 10);
      t.SetCorner(1, 250, -30);  // outside the picture: white transparent parts
      t.SetCorner(3, 200, 160);
      t.m_nInterpolation = interp;
      t.Transform(src.data(), dst.data(), W, H, true);
      warp[threads ? 0 : 1].insert(warp[threads ? 0 : 1].end(), dst.begin(), dst.end());
    }
    LensCorrection lc;
    lc.m_nAmount = 70;
    lc.m_nCorrectionType = 1;
    lens[threads ? 0 : 1].resize(rgb.size());
    lc.ApplyCorrection(rgb.data(), lens[threads ? 0 : 1].data(), W, H);
  }
  SetParallelThreadLimit(0);
  EXPECT_EQ(warp[0], warp[1]);
  EXPECT_EQ(lens[0], lens[1]);
}

TEST(PerspectiveTrans, BicubicNeighboursRepeatTheLastRowsInsteadOfReadingBeyond) {
  int idx[4];
  CPerspectiveTrans::NeighbourIndices(0.5f, 10, idx);
  EXPECT_EQ(idx[0], 0);
  EXPECT_EQ(idx[1], 0);
  EXPECT_EQ(idx[2], 1);
  EXPECT_EQ(idx[3], 2);
  CPerspectiveTrans::NeighbourIndices(7.5f, 10, idx);
  EXPECT_EQ(idx[0], 6);
  EXPECT_EQ(idx[1], 7);
  EXPECT_EQ(idx[2], 8);
  EXPECT_EQ(idx[3], 8);  // not 9: the fourth repeats the third near the end
  CPerspectiveTrans::NeighbourIndices(8.5f, 10, idx);
  EXPECT_EQ(idx[0], 7);
  EXPECT_EQ(idx[1], 8);
  EXPECT_EQ(idx[2], 8);
  EXPECT_EQ(idx[3], 8);
  CPerspectiveTrans::NeighbourIndices(9.0f, 10, idx);
  EXPECT_EQ(idx[1], 9);
  EXPECT_EQ(idx[2], 9);
  EXPECT_EQ(idx[3], 9);
}

}  // namespace
}  // namespace wyl
