// The ground through thin paint: where few layers lie, the ground colour
// shows in the grooves of the paint's height and in the weave's hollows;
// thick paint, flat tops and a flat weave keep the paint's own colour.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "painting/ground_through_paint.h"
#include "tests/support/packed_rgb.h"

namespace wyl {
namespace {

constexpr int32_t kW = 64, kH = 48;
constexpr uint32_t kGround = 0xC0A080u;

uint32_t Paint(uint32_t layers) { return layers << 24 | 0x204060u; }
using test::Blue;
using test::Red;

// Heights with grooves: every fourth column lies 40 levels below the rest.
std::vector<uint8_t> Grooves() {
  std::vector<uint8_t> h(static_cast<size_t>(kW) * kH);
  for (int32_t y = 0; y < kH; ++y)
    for (int32_t x = 0; x < kW; ++x) h[static_cast<size_t>(y) * kW + x] = x % 4 == 0 ? 100 : 140;
  return h;
}

// `paint` over `heights`, kW x kH, the flat ground at `percent`.
GroundThroughPaint OverHeights(std::vector<uint32_t>& paint, const std::vector<uint8_t>& heights, int percent) {
  GroundThroughPaint g;
  g.paint = paint.data();
  g.width = kW;
  g.height = kH;
  g.heights = heights.data();
  g.ground = kGround;
  g.percent = percent;
  return g;
}

TEST(GroundThroughPaint, ShowsTheGroundInTheGroovesOfThinPaintOnly) {
  const std::vector<uint8_t> heights = Grooves();
  struct Case {
    uint32_t layers;
    int percent;
    bool shows;
  };
  for (const Case& c : {Case{1, 80, true}, Case{3, 80, true}, Case{6, 80, false}, Case{20, 80, false},
                        Case{1, 0, false}}) {
    SCOPED_TRACE(testing::Message() << c.layers << " layers, " << c.percent << " %");
    std::vector<uint32_t> paint(static_cast<size_t>(kW) * kH, Paint(c.layers));
    ShowGroundThroughThinPaint(OverHeights(paint, heights, c.percent));
    const uint32_t groove = paint[20 * kW + 16], top = paint[20 * kW + 18];
    EXPECT_EQ(top, Paint(c.layers)) << "a flat top above its grooves keeps the paint";
    EXPECT_EQ(groove >> 24, c.layers) << "the thickness is kept";
    if (c.shows) {
      EXPECT_GT(Red(groove), 0x20 + 20) << "the groove takes on the ground";
      EXPECT_LT(Red(groove), 0xC0) << "never more than the share asked";
    } else {
      EXPECT_EQ(groove, Paint(c.layers));
    }
  }
  // Thinner paint shows more of the ground.
  std::vector<uint32_t> one(static_cast<size_t>(kW) * kH, Paint(1)), three(one.size(), Paint(3));
  for (std::vector<uint32_t>* p : {&one, &three}) ShowGroundThroughThinPaint(OverHeights(*p, heights, 80));
  EXPECT_GT(Red(one[20 * kW + 16]), Red(three[20 * kW + 16]));
}

TEST(GroundThroughPaint, ShowsTheGroundInTheWeavesHollowsLessThanInGrooves) {
  // A texture of 8 x 8 texels, 24-bit rows: its flat weave at 200, a hollow
  // at 150 in one corner of each tile.
  std::vector<uint8_t> tex(8 * 8 * 3, 200);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x)
      for (int k = 0; k < 3; ++k) tex[(y * 8 + x) * 3 + k] = 150;
  std::vector<uint32_t> paint(static_cast<size_t>(kW) * kH, Paint(1));
  GroundThroughPaint g;
  g.paint = paint.data();
  g.width = kW;
  g.height = kH;
  g.texture = tex.data();
  g.textureWidth = 8;
  g.textureHeight = 8;
  g.textureStride = 8 * 3;
  g.textureLevel = 200;
  g.ground = kGround;
  g.percent = 80;
  ShowGroundThroughThinPaint(g);
  EXPECT_GT(Red(paint[8 * kW + 8]), 0x20) << "a hollow";
  EXPECT_EQ(paint[8 * kW + 12], Paint(1)) << "the flat weave";
  // A groove of the same paint shows more than a hollow does.
  const std::vector<uint8_t> heights = Grooves();
  std::vector<uint32_t> grooved(static_cast<size_t>(kW) * kH, Paint(1));
  g.paint = grooved.data();
  g.texture = nullptr;
  g.heights = heights.data();
  ShowGroundThroughThinPaint(g);
  EXPECT_GT(Red(grooved[20 * kW + 16]), Red(paint[8 * kW + 8]));
}

TEST(GroundThroughPaint, ATonedGroundShowsItsOwnPlacesColourInTheGrooves) {
  // The ground toned from the picture at half the painting's size: a warm
  // mass on the left half, a dark navy one on the right.
  constexpr int32_t gw = kW / 2, gh = kH / 2;
  constexpr uint32_t kWarm = 0xE09060u, kNavy = 0x101830u;
  std::vector<uint32_t> toned(static_cast<size_t>(gw) * gh);
  for (int32_t y = 0; y < gh; ++y)
    for (int32_t x = 0; x < gw; ++x) toned[static_cast<size_t>(y) * gw + x] = x < gw / 2 ? kWarm : kNavy;
  const std::vector<uint8_t> heights = Grooves();
  std::vector<uint32_t> paint(static_cast<size_t>(kW) * kH, Paint(1));
  GroundThroughPaint g = OverHeights(paint, heights, 80);
  g.groundPicture = toned.data();
  g.groundWidth = gw;
  g.groundHeight = gh;
  ShowGroundThroughThinPaint(g);
  const uint32_t warm = paint[20 * kW + 16], navy = paint[20 * kW + 48];
  EXPECT_GT(Red(warm), 0x20 + 40) << "the warm mass shows in its groove";
  EXPECT_GT(Red(warm), Blue(warm));
  EXPECT_LE(Red(navy), 0x20) << "a dark mass's groove takes no light from the flat ground";
  EXPECT_LT(Blue(navy), 0x60);
  EXPECT_EQ(paint[20 * kW + 50], Paint(1)) << "a flat top keeps its paint";
}

}  // namespace
}  // namespace wyl
