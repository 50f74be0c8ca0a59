// The Impress tone step: tile layout, identity mappings at strength 0, grey
// kept grey, and the darkest pixels going black.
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

TEST(DocImpress, GreyStaysGreyAndDarkestGoesBlack) {
  auto doc = std::make_unique<CWYLDoc>();
  const int W = 48, H = 32;
  std::vector<uint8_t> img(W * H * 3);
  for (int i = 0; i < W * H; ++i) img[i * 3] = img[i * 3 + 1] = img[i * 3 + 2] = static_cast<uint8_t>(20 + i % 200);
  doc->Canvas().ApplyImpressTone(img.data(), W, H, 0.166, 1.0, 0.3, 6, 0.5, 0.3, 1.0);
  for (int i = 0; i < W * H; ++i) {
    ASSERT_NEAR(img[i * 3], img[i * 3 + 1], 1) << i;
    ASSERT_NEAR(img[i * 3], img[i * 3 + 2], 1) << i;
  }
  EXPECT_EQ(img[0], 0);  // the darkest pixel of the picture
}

}  // namespace
}  // namespace wyl
