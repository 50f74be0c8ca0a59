// Coherence-transport inpainting: parameter checks, empty and full masks,
// flat holes, and holes crossed by straight edges and stripes, which the
// fill must continue along their direction.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "imaging/coherence_inpaint.h"

namespace wyl {
namespace {

struct Picture {
  int w, h;
  std::vector<uint8_t> rgb, mask;
  Picture(int w_, int h_) : w(w_), h(h_), rgb(size_t(w_) * h_ * 3), mask(size_t(w_) * h_, 0) {}
  uint8_t* At(int x, int y) { return &rgb[(size_t(y) * w + x) * 3]; }
  void MarkDisc(double cx, double cy, double r) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) mask[size_t(y) * w + x] = 255;
  }
};

void EditorInpaint(int& status, Picture& p) {
  CoherenceInpaint(status, p.rgb.data(), p.w, p.h, p.mask.data(), 20, 100, 0.01, 10);
}

TEST(CoherenceInpaint, OutOfRangeParametersAreRefusedAndChangeNothing) {
  const struct {
    double eps, kappa, sigma, rho;
    int status;
  } cases[] = {{0.99, 100, 0.01, 10, 6}, {20, -1, 0.01, 10, 6}, {20, 100, -0.1, 10, 6},
               {20, 100, 0.01, 0, 6},    {1, 100, 0.01, 10, 0},  {20, 0, 0, 10, 0}};
  for (const auto& c : cases) {
    Picture p(12, 10);
    for (size_t i = 0; i < p.rgb.size(); ++i) p.rgb[i] = uint8_t(i * 7);
    p.mask[5 * 12 + 6] = 1;
    const auto before = p.rgb;
    int status = 0;
    CoherenceInpaint(status, p.rgb.data(), p.w, p.h, p.mask.data(), c.eps, c.kappa, c.sigma, c.rho);
    EXPECT_EQ(status, c.status) << c.eps << " " << c.kappa << " " << c.sigma << " " << c.rho;
    if (c.status != 0) {
      EXPECT_EQ(p.rgb, before);
    }
  }
}

TEST(CoherenceInpaint, EmptyMaskKeepsThePictureAndAFullMaskHasNoContributors) {
  Picture p(9, 7);
  for (size_t i = 0; i < p.rgb.size(); ++i) p.rgb[i] = uint8_t(40 + i);
  const auto before = p.rgb;
  int status = 0;
  EditorInpaint(status, p);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(p.rgb, before);
  std::fill(p.mask.begin(), p.mask.end(), 1);
  EditorInpaint(status, p);
  EXPECT_EQ(status, 0);
  for (uint8_t b : p.rgb) ASSERT_EQ(b, 0);
}

TEST(CoherenceInpaint, FlatHolesOfAnySizeFillWithTheFlatColour) {
  // No structure at all (a zero tensor), and holes from one pixel to most of
  // the picture: the march and the fill end and reproduce the colour.
  for (double r : {0.4, 3.0, 14.0}) {
    Picture p(40, 36);
    for (int y = 0; y < p.h; ++y)
      for (int x = 0; x < p.w; ++x) {
        uint8_t* q = p.At(x, y);
        q[0] = 90, q[1] = 140, q[2] = 33;
      }
    p.MarkDisc(20, 18, r);
    int status = 0;
    EditorInpaint(status, p);
    EXPECT_EQ(status, 0);
    for (int y = 0; y < p.h; ++y)
      for (int x = 0; x < p.w; ++x) {
        const uint8_t* q = p.At(x, y);
        // Truncation of a mean of equal values may lose one unit.
        ASSERT_NEAR(q[0], 90, 1) << r;
        ASSERT_NEAR(q[1], 140, 1);
        ASSERT_NEAR(q[2], 33, 1);
      }
  }
}

// How many filled pixels take the wrong side of a straight edge, and how
// many come out blurred between the two sides.
struct EdgeScore {
  int wrong = 0, blurred = 0, filled = 0;
};

EdgeScore FillAcrossEdge(double slope, double kappa, double angleOfStripes) {
  const int W = 64, H = 64;
  Picture p(W, H);
  auto side = [&](double x, double y) {
    if (angleOfStripes > 0) {
      // Stripes 8 pixels wide along the direction (cos a, sin a).
      const double n = -std::sin(angleOfStripes) * x + std::cos(angleOfStripes) * y;
      return int(std::floor(n / 8.0)) & 1;
    }
    return x > 30 + slope * (y - 32) ? 1 : 0;
  };
  auto distance = [&](double x, double y) {
    if (angleOfStripes > 0) {
      const double n = -std::sin(angleOfStripes) * x + std::cos(angleOfStripes) * y;
      const double m = std::fmod(std::fabs(n), 8.0);
      return std::min(m, 8.0 - m);
    }
    return std::fabs(x - 30 - slope * (y - 32)) / std::sqrt(1 + slope * slope);
  };
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      uint8_t* q = p.At(x, y);
      const uint8_t v = side(x, y) ? 220 : 30;
      q[0] = q[1] = q[2] = v;
    }
  p.MarkDisc(32, 32, 9);
  int status = 0;
  CoherenceInpaint(status, p.rgb.data(), W, H, p.mask.data(), 20, kappa, 0.01, 10);
  EdgeScore s;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      if (!p.mask[size_t(y) * W + x]) continue;
      ++s.filled;
      if (distance(x, y) < 1.5) continue;
      const int v = p.At(x, y)[0];
      const int want = side(x, y) ? 220 : 30;
      if (std::abs(v - want) > 60) ++s.wrong;
      if (v > 70 && v < 180) ++s.blurred;
    }
  return s;
}

TEST(CoherenceInpaint, FillsAlongIsophotesOfStraightEdgesAndStripes) {
  const struct {
    const char* name;
    double slope, stripes;
  } cases[] = {{"vertical edge", 0.0, 0}, {"slanted edge", 0.4, 0}, {"diagonal stripes", 0.0, 0.6}};
  for (const auto& c : cases) {
    const EdgeScore guided = FillAcrossEdge(c.slope, 100, c.stripes);
    const EdgeScore isotropic = FillAcrossEdge(c.slope, 0, c.stripes);
    EXPECT_GT(guided.filled, 200) << c.name;
    // Along the structure every pixel a little away from an edge takes its
    // own side's value; without the direction term many do not.
    EXPECT_LE(guided.wrong, guided.filled / 50) << c.name;
    EXPECT_LE(guided.blurred, guided.filled / 50) << c.name;
    EXPECT_GT(isotropic.wrong + isotropic.blurred, guided.wrong + guided.blurred + 10) << c.name;
  }
}

TEST(CoherenceInpaint, HolesAtThePictureEdgeAndKnownPixelsKeepTheirBytes) {
  Picture p(30, 20);
  for (size_t i = 0; i < p.rgb.size(); ++i) p.rgb[i] = uint8_t((i * 13) % 251);
  const auto before = p.rgb;
  p.MarkDisc(29, 19, 4);
  int status = 0;
  EditorInpaint(status, p);
  EXPECT_EQ(status, 0);
  for (size_t i = 0; i < p.mask.size(); ++i)
    if (!p.mask[i]) {
      for (int c = 0; c < 3; ++c) ASSERT_EQ(p.rgb[i * 3 + c], before[i * 3 + c]);
    }
}

}  // namespace
}  // namespace wyl

namespace wyl {
namespace {

TEST(CoherenceInpaint, ContentBeyondTheFillsReachDoesNotChangeIt) {
  // The same hole and neighbourhood inside a small and a large picture whose
  // extra content lies beyond the fill radius and the tensor window.
  auto fill = [](int w, int h, int ox, int oy) {
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint8_t* q = p.At(x, y);
        const int lx = x - ox, ly = y - oy;
        const bool near = lx >= 0 && ly >= 0 && lx < 80 && ly < 80;
        q[0] = near ? uint8_t((lx * 3 + ly * 5) % 200) : uint8_t((x * 31 + y * 17) % 256);
        q[1] = near ? uint8_t(lx > ly ? 200 : 40) : uint8_t(x ^ y);
        q[2] = near ? uint8_t(100 + ly) : 7;
      }
    p.MarkDisc(ox + 40, oy + 40, 5);
    int status = 0;
    EditorInpaint(status, p);
    std::vector<uint8_t> hole;
    for (int y = oy + 34; y <= oy + 46; ++y)
      for (int x = ox + 34; x <= ox + 46; ++x) hole.insert(hole.end(), p.At(x, y), p.At(x, y) + 3);
    return hole;
  };
  EXPECT_EQ(fill(80, 80, 0, 0), fill(200, 150, 70, 45));
}

}  // namespace
}  // namespace wyl
