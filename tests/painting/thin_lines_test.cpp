// The liner's last lines: a thin line of the picture that the strokes laid
// over is drawn again in the picture's colour; broad places and the two sides
// of an edge are left as the strokes laid them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "painting/thin_lines.h"
#include "tests/support/packed_rgb.h"

namespace wyl {
namespace {

using test::Blue;
using test::Green;
using test::Red;

constexpr int kW = 100, kH = 80;
// The picture's words hold red in their first byte.
constexpr uint32_t kNavy = 0x602818, kGold = 0x3C78B4;  // (24, 40, 96), (180, 120, 60)
// A rusty strut as light as the navy sky, its channels' mean the same.
constexpr uint32_t kRust = 0x233746;  // (70, 55, 35)
constexpr uint32_t kPaintNavy = 0x182860;

std::vector<uint32_t> Picture(bool line, bool edge, uint32_t lineColour = kGold) {
  std::vector<uint32_t> p(static_cast<size_t>(kW) * kH, kNavy);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      if (line && x == 50) p[static_cast<size_t>(y) * kW + x] = lineColour;
      if (edge && x >= 50) p[static_cast<size_t>(y) * kW + x] = 0xF0F0F0;
    }
  return p;
}

struct Painted {
  std::vector<uint32_t> paint;
  uint32_t At(int x, int y) const { return paint[static_cast<size_t>(y) * 2 * kW + x]; }
};

Painted Draw(const std::vector<uint32_t>& picture, int amount, const float* faces = nullptr) {
  Painted out{std::vector<uint32_t>(static_cast<size_t>(4) * kW * kH, kPaintNavy)};
  ThinLines t;
  t.paint = out.paint.data();
  t.width = 2 * kW;
  t.height = 2 * kH;
  t.picture = picture.data();
  t.pictureWidth = kW;
  t.pictureHeight = kH;
  t.amount = amount;
  t.faces = faces;
  DrawThinLines(t);
  return out;
}

TEST(ThinLines, AStrutTheStrokesLostIsDrawnAgainInItsColour) {
  const Painted p = Draw(Picture(true, false), 80);
  // On the line (picture column 50 is paint columns 100 and 101) the paint
  // goes most of the way to the gold, in the gold's own hue.
  const uint32_t on = p.At(100, 80);
  EXPECT_GT(Red(on), 24 + (180 - 24) / 2);
  EXPECT_GT(Green(on), 40 + (120 - 40) / 3);
  EXPECT_LT(Blue(on), 96);
  // A few pixels beside it the sky stays as the strokes laid it.
  for (int x : {80, 92, 110, 120}) EXPECT_EQ(p.At(x, 80), kPaintNavy) << x;
  // The whole length of the line is drawn, not only its middle.
  for (int y = 4; y < 2 * kH - 4; y += 9) EXPECT_GT(Red(p.At(100, y)), 60) << y;
}

TEST(ThinLines, AStrutAsLightAsItsSkyIsFoundByItsColour) {
  const Painted p = Draw(Picture(true, false, kRust), 80);
  const uint32_t on = p.At(100, 80);
  EXPECT_GT(Red(on), 24 + (70 - 24) / 2);
  EXPECT_LT(Blue(on), 96 - (96 - 35) / 2);
  for (int x : {80, 92, 110, 120}) EXPECT_EQ(p.At(x, 80), kPaintNavy) << x;
}

// A dusk sky's grain: the blue a few levels up or down from pixel to pixel.
std::vector<uint32_t> GrainySky() {
  std::vector<uint32_t> p(static_cast<size_t>(kW) * kH);
  uint32_t seed = 12345;
  for (uint32_t& q : p) {
    seed = seed * 1103515245u + 12345u;
    const int blue = 96 + static_cast<int>((seed >> 16) % 9) - 4;
    q = static_cast<uint32_t>(blue) << 16 | 40u << 8 | 24u;
  }
  return p;
}

TEST(ThinLines, BroadPlacesAndEdgesAndFacesAreLeftAlone) {
  const std::vector<float> face(static_cast<size_t>(kW) * kH, 1.0f);
  const struct {
    const char* what;
    std::vector<uint32_t> picture;
    int amount;
    const float* faces;
  } cases[] = {
      {"a flat picture", Picture(false, false), 100, nullptr},
      {"a grainy sky", GrainySky(), 100, nullptr},
      {"an edge between a dark and a light place", Picture(false, true), 100, nullptr},
      {"a line within a face", Picture(true, false), 100, face.data()},
      {"no amount", Picture(true, false), 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Painted p = Draw(c.picture, c.amount, c.faces);
    int changed = 0;
    for (uint32_t q : p.paint) changed += q != kPaintNavy;
    EXPECT_EQ(changed, 0);
  }
}

}  // namespace
}  // namespace wyl
