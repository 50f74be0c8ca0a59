// The caricature warp on a generated grid: each source pixel's red and green
// encode its own x and y, so an output pixel tells where it was sampled
// from. Push, expand, shrink, the two turns and restore move pixels the
// documented way; restore gives the source bytes back; the parallel rows
// give the serial result exactly; the warp carries over to a larger image.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/core/parallel.h"
#include "tools/liquify_field.h"

using namespace wyl;
using Vec = CLiquifyField::Vec;

namespace {

constexpr int W = 64, H = 48;

// Top-down RGB: red = 4 x, green = 5 x (field y, which counts from the bottom), blue 128.
std::vector<uint8_t> Grid(int w = W, int h = H, int sx = 4, int sy = 5) {
  std::vector<uint8_t> rgb(size_t(w) * h * 3);
  for (int row = 0; row < h; ++row)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &rgb[(size_t(row) * w + x) * 3];
      p[0] = uint8_t(std::min(255, x * sx));
      p[1] = uint8_t(std::min(255, (h - 1 - row) * sy));
      p[2] = 128;
    }
  return rgb;
}

// Where the output pixel (x, y) of the field came from, read from its colour.
Vec SampledFrom(const CLiquifyField& f, int x, int y) {
  const uint8_t* p = &f.Output()[(size_t(y) * f.Width() + x) * 4];
  return {p[2] / 4.0, p[1] / 5.0};
}

struct FieldFixture : ::testing::Test {
  CLiquifyField f;
  void SetUp() override {
    const std::vector<uint8_t> g = Grid();
    ASSERT_TRUE(f.SetImage(g.data(), W, H));
    f.m_nRadius = 16;
    f.m_dStrength = 1.0;
  }
  bool FieldIsZero() const {
    for (const Vec& d : f.Field())
      if (d.x != 0 || d.y != 0) return false;
    return true;
  }
};

TEST(LiquifyFalloff, TableAndLookups) {
  EXPECT_DOUBLE_EQ(CLiquifyField::Falloff(0), 1.0);
  EXPECT_NEAR(CLiquifyField::Falloff(125), std::pow((std::cos(3.14159265358979 * std::sqrt(0.5)) + 1) / 2, 0.7), 1e-15);
  EXPECT_LT(CLiquifyField::Falloff(249), 0.01);
  CLiquifyField f;
  EXPECT_FALSE(f.SetImage(nullptr, 4, 4));
  const std::vector<uint8_t> g = Grid(4, 3);
  ASSERT_TRUE(f.SetImage(g.data(), 4, 3));
  f.SetFieldAt(2, 1, {2, 4});
  f.SetFieldAt(3, 1, {8, 8});
  EXPECT_EQ(f.SampleDisplacement(2, 1), (Vec{2, 4}));
  EXPECT_EQ(f.SampleDisplacement(2.5, 1), (Vec{5, 6}));  // half way to the stored (3, 1)
  EXPECT_EQ(f.SampleDisplacement(3, 1), (Vec{}));        // but the last column and row read as zero
  EXPECT_EQ(f.SampleDisplacement(-0.5, 1), (Vec{}));
  uint8_t bgr[3];
  f.SampleSource(1.5, 0, bgr);
  EXPECT_EQ(bgr[2], 6);  // red between 4 and 8
  f.m_bBilinear = false;
  f.SampleSource(1.5, 0, bgr);
  EXPECT_EQ(bgr[2], 4);
  f.SampleSource(-7, 99, bgr);  // clamped to the bitmap
  EXPECT_EQ(bgr[2], 0);
  EXPECT_EQ(bgr[1], 10);
}

struct ModeCase {
  int mode;
  Vec at;      // offset from the dab centre (32, 24) of the pixel looked at
  Vec toward;  // the direction in which its sample moved (sign per axis; 0: unchanged)
};

TEST_F(FieldFixture, EachModeMovesPixelsItsWay) {
  const ModeCase cases[] = {
      {CLiquifyField::kExpand, {6, 0}, {-1, 0}},   // sampled nearer the centre: the content grows
      {CLiquifyField::kExpand, {0, -6}, {0, 1}},
      {CLiquifyField::kShrink, {6, 0}, {1, 0}},    // sampled farther out: the content contracts
      {CLiquifyField::kShrink, {0, 6}, {0, 1}},
      {CLiquifyField::kTurnClockwise, {6, 0}, {0, 1}},   // right of the centre: from above
      {CLiquifyField::kTurnClockwise, {0, 6}, {-1, 0}},  // above: from the left
      {CLiquifyField::kTurnCounterClockwise, {6, 0}, {0, -1}},
      {CLiquifyField::kTurnCounterClockwise, {0, 6}, {1, 0}},
  };
  for (const ModeCase& c : cases) {
    const std::vector<uint8_t> g = Grid();
    f.SetImage(g.data(), W, H);
    f.m_nMode = c.mode;
    for (int i = 0; i < 3; ++i) f.ApplyBrush(32, 24, {});
    const int x = 32 + int(c.at.x), y = 24 + int(c.at.y);
    const Vec from = SampledFrom(f, x, y);
    const Vec moved{from.x - x, from.y - y};
    for (int axis = 0; axis < 2; ++axis) {
      const double m = axis ? moved.y : moved.x, want = axis ? c.toward.y : c.toward.x;
      // A turn also pulls a little inwards, and reading a position back from
      // a truncated colour costs up to a quarter pixel.
      if (want > 0) {
        EXPECT_GT(m, 1.0) << "mode " << c.mode << " axis " << axis;
      } else if (want < 0) {
        EXPECT_LT(m, -1.0) << "mode " << c.mode << " axis " << axis;
      } else {
        EXPECT_NEAR(m, 0, 0.8) << "mode " << c.mode << " axis " << axis;
      }
    }
    EXPECT_EQ(SampledFrom(f, 32, 24).x, 32);  // the centre stays where it is
  }
}

TEST_F(FieldFixture, PushDragsTheContentAlongAndRestoreGivesTheSourceBack) {
  f.m_nMode = CLiquifyField::kPush;
  const Rect r = f.Stroke({20, 24}, {30, 24});  // 10 pixels: 1 + floor(20 / 16) = 2 dabs, 5 apart
  EXPECT_EQ(r, Rect(9, 8, 47, 41));  // dabs at x 25 and 30, radius 16
  // Pixels right of the start show content from further left.
  const Vec from = SampledFrom(f, 27, 24);
  EXPECT_LT(from.x, 26.0);
  EXPECT_NEAR(from.y, 24, 0.3);
  EXPECT_EQ(SampledFrom(f, 60, 24).x, 60);  // outside the dabs nothing moved
  // No displacement ever points outside the source.
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const Vec d = f.FieldAt(x, y);
      ASSERT_GE(x + d.x, 0);
      ASSERT_LE(x + d.x, W - 1);
      ASSERT_GE(y + d.y, 0);
      ASSERT_LE(y + d.y, H - 1);
    }
  EXPECT_NE(f.Output(), f.Source());
  f.m_nMode = CLiquifyField::kRestore;
  f.m_nRadius = 60;
  for (int i = 0; i < 2000 && !FieldIsZero(); ++i) f.ApplyBrush(25, 24, {});
  EXPECT_TRUE(FieldIsZero());
  EXPECT_EQ(f.Output(), f.Source());  // byte for byte
}

TEST_F(FieldFixture, ClicksSmallBrushesAndTheImageEdge) {
  // A push dab with a zero vector leaves the displacements as they were.
  f.m_nMode = CLiquifyField::kPush;
  f.Stroke({30, 20}, {30, 20});
  EXPECT_TRUE(FieldIsZero());
  // Radius 1: only the centre pixel's displacement changes.
  f.m_nRadius = 1;
  f.ApplyBrush(10, 10, {3, 0});
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if (x != 10 || y != 10) {
        ASSERT_EQ(f.FieldAt(x, y), (Vec{})) << x << "," << y;
      }
  EXPECT_EQ(f.FieldAt(10, 10), (Vec{3, 0}));
  // A dab centred outside the image changes only what lies inside.
  f.m_nRadius = 16;
  EXPECT_TRUE(f.ApplyBrush(-40, 10, {2, 0}).IsRectEmpty());
  const Rect r = f.ApplyBrush(-5, 20, {2, 2});
  EXPECT_EQ(r.left, 0);
  // Near the border the dab fades out within 0.2 R: nothing moves on the edge itself.
  EXPECT_EQ(f.FieldAt(0, 20), (Vec{}));
  EXPECT_NE(f.FieldAt(5, 20), (Vec{}));
  f.ApplyBrush(32, 2, {0, -3});
  EXPECT_EQ(f.FieldAt(32, 0), (Vec{}));
  EXPECT_GT(std::fabs(f.FieldAt(32, 2).y), 0);
  EXPECT_LT(std::fabs(f.FieldAt(32, 2).y), std::fabs(f.FieldAt(32, 6).y) + 1e-12);
}

TEST(LiquifyParallel, RowsInParallelGiveTheSerialResult) {
  const int w = 320, h = 200;
  const std::vector<uint8_t> g = Grid(w, h, 1, 1);
  CLiquifyField serial, parallel;
  serial.m_bParallel = false;
  ASSERT_TRUE(serial.SetImage(g.data(), w, h));
  ASSERT_TRUE(parallel.SetImage(g.data(), w, h));
  const int modes[] = {2, 0, 4, 1, 5, 2, 3, 2};
  for (CLiquifyField* f : {&serial, &parallel}) {
    f->m_nRadius = 60;
    f->m_dStrength = 0.7;
    for (int i = 0; i < 8; ++i) {
      f->m_nMode = modes[i];
      f->Stroke({40.0 + i * 30, 50.0 + i * 10}, {70.0 + i * 25, 90.0 + i * 7});
    }
  }
  EXPECT_EQ(std::memcmp(serial.Field().data(), parallel.Field().data(), serial.Field().size() * sizeof(Vec)), 0);
  EXPECT_EQ(serial.Output(), parallel.Output());
  serial.RenderAll();
  parallel.RenderAll();
  EXPECT_EQ(serial.Output(), parallel.Output());
  std::vector<uint8_t> a = Grid(2 * w, 2 * h, 1, 1), b = a;
  serial.ApplyToImage(a.data(), 2 * w, 2 * h);
  parallel.ApplyToImage(b.data(), 2 * w, 2 * h);
  EXPECT_EQ(a, b);
}

TEST_F(FieldFixture, ApplyingToAnImageOfTheSameOrAnotherSize) {
  f.m_nMode = CLiquifyField::kPush;
  f.Stroke({20, 24}, {34, 24});
  std::vector<uint8_t> same = Grid();
  ASSERT_TRUE(f.ApplyToImage(same.data(), W, H));
  std::vector<uint8_t> shown(size_t(W) * H * 3);
  f.WriteOutputRGB(shown.data());
  EXPECT_EQ(same, shown);  // exactly the output as shown
  // Twice the size: the warp scales with the width ratio.
  const Vec small = f.FieldAt(30, 24);
  std::vector<uint8_t> big = Grid(2 * W, 2 * H, 2, 2);
  ASSERT_TRUE(f.ApplyToImage(big.data(), 2 * W, 2 * H));
  EXPECT_EQ(f.Width(), 2 * W);
  EXPECT_NEAR(f.FieldAt(60, 48).x, 2 * small.x, 1e-9);
  const uint8_t* p = &big[(size_t(2 * H - 1 - 48) * 2 * W + 60) * 3];
  EXPECT_NEAR(p[0] / 2.0, 60 + 2 * small.x, 1.0);  // sampled where the scaled field points
  EXPECT_FALSE(f.ApplyToImage(nullptr, 5, 5));
}

}  // namespace
