// CHarmonyBrush: joins shortened by a fifth, the random draws per nearby
// point, clipping and the line's end pairs.

#include "painting/harmony_brush.h"

#include <gtest/gtest.h>

#include "platform/core/crt_rand.h"

namespace wyl {
namespace {

int Touched(CHarmonyBrush& b) {
  int n = 0;
  for (int i = 0; i < b.GetWidth() * b.GetHeight(); ++i) n += b.GetBuffer()[i] != 0;
  return n;
}

TEST(HarmonyBrush, NothingBeforeAStrokeBegins) {
  CHarmonyBrush b;
  EXPECT_FALSE(b.HasBuffer());
  b.Create(50, 50);
  b.AddPoint({10, 10});
  EXPECT_EQ(b.Core().PointCount(), 0u);
  EXPECT_EQ(Touched(b), 0);
}

TEST(HarmonyBrush, JoinRunsFromTwoToEight) {
  CHarmonyBrush b;
  b.Create(20, 5);
  crt_srand(3);
  b.BeginStroke({0, 2});
  b.AddPoint({0, 2});
  b.AddPoint({10, 2});
  // Whether the pair was joined depends on one draw (probability 0.975):
  // find the outcome, then check where the line lies.
  bool any = false;
  for (int x = 0; x < 20; ++x) {
    const uint8_t v = b.GetBuffer()[2 * 20 + x];
    if (x < 2 || x > 8) {
      EXPECT_EQ(v, 0) << x;
    }
    any |= v != 0;
  }
  if (any) {
    EXPECT_EQ(b.GetBuffer()[2 * 20 + 2], static_cast<uint8_t>(255 * 0.15));  // end gap 0.5
    EXPECT_EQ(b.GetBuffer()[2 * 20 + 5], static_cast<uint8_t>(255 * 0.3));
  }
}

TEST(HarmonyBrush, FarPointsConsumeOneDrawAndAreNeverJoined) {
  CHarmonyBrush b;
  b.Create(100, 10);
  crt_srand(11);
  b.BeginStroke({0, 5});
  b.AddPoint({0, 5});   // one draw (itself)
  b.AddPoint({70, 5});  // D = 4900: one draw for point 0, one for itself
  EXPECT_EQ(Touched(b), 0);
  const int next = crt_rand();
  crt_srand(11);
  for (int i = 0; i < 3; ++i) crt_rand();
  EXPECT_EQ(crt_rand(), next);
  // Pairs 90 pixels apart (D >= 8000) draw nothing at all.
  crt_srand(11);
  CHarmonyBrush c;
  c.Create(100, 10);
  c.BeginStroke({0, 5});
  c.AddPoint({0, 5});
  c.AddPoint({90, 5});
  const int after = crt_rand();
  crt_srand(11);
  crt_rand();
  crt_rand();
  EXPECT_EQ(crt_rand(), after);
}

TEST(HarmonyBrush, LinesAreClippedAndSteepEqualsFlat) {
  CHarmonyBrushBase core;
  std::vector<uint8_t> canvas(10 * 10, 0);
  core.DrawLine(-5, 3, 20, 3, canvas.data(), 10, 10, 1);  // clipped pixel by pixel
  for (int x = 0; x < 10; ++x) EXPECT_GT(canvas[3 * 10 + x], 0);
  std::vector<uint8_t> flat(30 * 30, 0), steep(30 * 30, 0);
  core.DrawLine(2, 5, 20, 9, flat.data(), 30, 30, 1);
  core.DrawLine(5, 2, 9, 20, steep.data(), 30, 30, 1);
  int nf = 0, ns = 0;
  for (int i = 0; i < 900; ++i) {
    nf += flat[i] != 0;
    ns += steep[i] != 0;
  }
  EXPECT_EQ(nf, ns);
  std::vector<uint8_t> dot(9, 0);
  core.DrawLine(1, 1, 1, 1, dot.data(), 3, 3, 1);
  for (uint8_t v : dot) EXPECT_EQ(v, 0);
}

TEST(HarmonyBrush, CreateForgetsThePoints) {
  CHarmonyBrush b;
  b.SetCanvasSize(30, 30);
  b.BeginStroke({1, 1});
  b.StrokeTo({5, 5});
  b.StrokeTo({6, 9});
  EXPECT_EQ(b.Core().PointCount(), 2u);
  b.SetCanvasSize(30, 30);
  EXPECT_EQ(b.Core().PointCount(), 0u);
  EXPECT_EQ(Touched(b), 0);
}

}  // namespace
}  // namespace wyl
