// The Impress tone step: tile layout, identity mappings at strength 0, grey
// kept grey and the order of the tones kept.
#include <gtest/gtest.h>

#include "document/wyl_doc.h"

namespace wyl {
namespace {

TEST(DocImpress, StrengthZeroIsTheStretchedLuminanceScaled) {
  const int W = 60, H = 40;
  std::vector<float> Y(W * H), E(W * H);
  for (int i = 0; i < W * H; ++i) Y[i] = static_cast<float>(10 + (i % W) * 3);
  CStrokeCanvas::EqualizeLuminanceTiles(Y.data(), E.data(), W, H, 6, 0.0, 0.3);
  for (int i = 0; i < W * H; i += 37) EXPECT_NEAR(E[i], Y[i] * 498.0f / 500.0f, 0.6f) << i;
  EXPECT_EQ(Y[0], 0.0f);  // stretched: the darkest becomes 0
}

// A grey ramp stays grey and keeps the order of its tones, whether the
// picture reaches black or its darkest tone lies well above it (a misty
// photo): the darkest pixels do not drop below their neighbours while the
// ones just above them jump to a light tone.
TEST(DocImpress, GreyStaysGreyAndTheTonesKeepTheirOrder) {
  for (const int darkest : {0, 20, 69}) {
    SCOPED_TRACE(darkest);
    auto doc = std::make_unique<CWYLDoc>();
    const int W = 48, H = 32;
    std::vector<uint8_t> img(W * H * 3);
    // Tones rise along each row; a quarter of the picture lies at the darkest.
    auto tone = [&](int x) { return static_cast<uint8_t>(x < W / 4 ? darkest : darkest + 4 * (x - W / 4 + 1)); };
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        uint8_t* p = &img[(y * W + x) * 3];
        p[0] = p[1] = p[2] = tone(x);
      }
    doc->Canvas().ApplyImpressTone(img.data(), W, H, 0.166, 1.0, 0.3, 1, 0.55, 0.3, 1.0);
    for (int i = 0; i < W * H; ++i) {
      ASSERT_NEAR(img[i * 3], img[i * 3 + 1], 1) << i;
      ASSERT_NEAR(img[i * 3], img[i * 3 + 2], 1) << i;
    }
    for (int x = 1; x < W; ++x) EXPECT_GE(img[x * 3], img[(x - 1) * 3]) << x;
    // The darkest tone stays near the one just above it, which lies 4 levels up.
    EXPECT_LE(img[(W / 4) * 3] - img[(W / 4 - 1) * 3], 16);
  }
}

}  // namespace
}  // namespace wyl
