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

Painted Draw(const std::vector<uint32_t>& picture, int amount, const float* faces = nullptr, int reach = 0,
             bool smooth = false) {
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
  t.reach = reach;
  t.smooth = smooth;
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

// A slanting line laid smooth at the painting's twice larger size: the
// pixels beside it take its colour alike all along it, not in steps of the
// picture's pixels, one drawn and the next left.
TEST(ThinLines, ASmoothSlantingLineIsLaidWithoutSteps) {
  std::vector<uint32_t> picture(static_cast<size_t>(kW) * kH, kNavy);
  for (int i = 0; i < kH; ++i) picture[static_cast<size_t>(i) * kW + 10 + i] = kGold;
  const Painted p = Draw(picture, 80, nullptr, 0, true);
  for (const int beside : {0, 1, -1}) {
    SCOPED_TRACE(beside);
    int lowest = 255, highest = 0;
    for (int t = 20; t < 2 * kH - 20; ++t) {
      const int red = static_cast<int>(Red(p.At(20 + t + beside, t)));
      lowest = std::min(lowest, red);
      highest = std::max(highest, red);
    }
    EXPECT_LE(highest - lowest, 30);
    EXPECT_GT(lowest, 24) << "drawn";
  }
  // In the line's colour, a little softer: its middle two fifths of the way
  // or more from the navy sky to the gold.
  const uint32_t middle = p.At(20 + 80, 80);
  EXPECT_GT(Red(middle), 24 + (180 - 24) * 2 / 5);
  EXPECT_LT(Blue(middle), 96);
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

// With a reach, only the lines that run on straight are drawn: a strut
// upright and one slanting across the sky, not the short strands of fur
// strewn over the left of it. The reach is counted on a picture 800 pixels
// wide: 64 is 8 pixels of this one.
TEST(ThinLines, WithAReachTheLongLinesAreDrawnAndTheShortStrandsLeft) {
  std::vector<uint32_t> picture = Picture(true, false);
  for (int i = 0; i < kH; ++i) picture[static_cast<size_t>(i) * kW + 70 + i / 4] = kGold;
  // Fur over the left: strands five pixels long, every way of the four,
  // close together.
  for (int y0 = 2; y0 < kH - 6; y0 += 4)
    for (int x0 = 4; x0 < 34; x0 += 4) {
      const int way = (x0 / 4 + 3 * (y0 / 4)) % 4;
      for (int s = 0; s < 5; ++s) {
        const int x = x0 + (way == 1 ? 0 : way == 3 ? -s : s), y = y0 + (way == 0 ? 0 : s);
        picture[static_cast<size_t>(y) * kW + x] = kGold;
      }
    }
  const auto strands = [](const Painted& p) {
    int drawn = 0;
    for (int y = 0; y < 2 * kH; ++y)
      for (int x = 0; x < 80; ++x) drawn += Red(p.At(x, y)) > 60;
    return drawn;
  };
  const Painted every = Draw(picture, 80), reaching = Draw(picture, 80, nullptr, 64);
  EXPECT_GT(strands(every), 200) << "without a reach the strands are lines too";
  EXPECT_LT(strands(reaching), strands(every) / 10);
  for (int y = 20; y < 2 * kH - 20; y += 9) {
    EXPECT_GT(Red(reaching.At(100, y)), 60) << "the upright strut, at " << y;
    EXPECT_GT(Red(reaching.At(2 * 70 + y / 4, y)), 60) << "the slanting one, at " << y;
  }
}

}  // namespace
}  // namespace wyl
