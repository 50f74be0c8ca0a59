// The local contrast operator: flat images, full and no stretch, envelopes
// that bound the image, edge-aware against uniform envelopes, recovery.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/algo/local_contrast.h"
#include "tests/engine/algo_test_images.h"

using wyl::engine::CLocalContrast;
using wyl::engine::CPlanarBitmap;
using wyl::engine::test::MakeTestPicture;

namespace {

std::vector<uint8_t> RunLocalContrast(const std::vector<uint8_t>& src, int w, int h, int mode, float strength,
                         float halo, float shadow = 0, float highlight = 0, float radius = 20) {
  CLocalContrast lc;
  lc.SetImage(src.data(), w, h);
  lc.SetMode(mode);
  lc.SetChannelSmoothing(0);
  lc.SetRadius(radius);
  lc.SetStrength(strength);
  lc.SetHaloRadius(halo);
  lc.SetRecovery(shadow, highlight);
  lc.Process();
  std::vector<uint8_t> out = src;
  lc.WriteResult(out.data(), w, h);
  lc.ReleaseMaps();
  return out;
}

}  // namespace

TEST(LocalContrast, SmoothWorkedNumbers) {
  CPlanarBitmap m;
  m.Create(2, 1, 1);
  m.GetData()[1] = 1.0f;
  CLocalContrast::Smooth(m, 4.0f);  // rate 1: forward 0.5, backward 0.25
  EXPECT_FLOAT_EQ(m.GetData()[0], 0.25f);
  EXPECT_FLOAT_EQ(m.GetData()[1], 0.5f);
}

TEST(LocalContrast, FlatImageComesBackUnchanged) {
  std::vector<uint8_t> flat(20 * 10 * 4);
  for (size_t i = 0; i < flat.size(); ++i) flat[i] = (i % 4 == 3) ? 200 : 90;
  for (int mode : {0, 1})
    for (float halo : {0.0f, 5.0f}) EXPECT_EQ(RunLocalContrast(flat, 20, 10, mode, 0.6f, halo), flat);
}

TEST(LocalContrast, FullStrengthReachesTheImageExtremes) {
  const int w = 48, h = 32;
  const std::vector<uint8_t> src = MakeTestPicture(w, h, 4);
  for (float halo : {0.0f, 3.0f}) {
    const std::vector<uint8_t> out = RunLocalContrast(src, w, h, 1, 1.0f, halo);
    size_t hi = 0, lo = 0;
    for (size_t i = 0; i < src.size(); ++i) {
      if (i % 4 == 3) continue;
      if (src[i] > src[hi]) hi = i;
      if (src[i] < src[lo]) lo = i;
    }
    EXPECT_EQ(out[hi], 255) << halo;
    EXPECT_EQ(out[lo], 0) << halo;
    for (size_t i = 3; i < src.size(); i += 4) ASSERT_EQ(out[i], src[i]);
  }
}

TEST(LocalContrast, ZeroStrengthLeavesTheImageAlone) {
  const int w = 30, h = 21;
  const std::vector<uint8_t> src = MakeTestPicture(w, h, 4);
  const std::vector<uint8_t> out = RunLocalContrast(src, w, h, 1, 0.0f, 0.0f);
  for (size_t i = 0; i < src.size(); ++i) ASSERT_NEAR(out[i], src[i], 1) << i;
}

TEST(LocalContrast, EnvelopesBoundTheChannels) {
  const int w = 40, h = 25;
  const std::vector<uint8_t> src = MakeTestPicture(w, h, 4);
  for (float halo : {0.0f, 2.0f}) {
    CLocalContrast lc;
    lc.SetImage(src.data(), w, h);
    lc.SetChannelSmoothing(0);
    lc.SetStrength(1.0f);
    lc.SetHaloRadius(halo);
    CPlanarBitmap before;
    before.CopyFrom(lc.GetImage());
    lc.Process();
    const float* px = before.GetData();
    for (int i = 0; i < w * h; ++i, px += 3) {
      const float mn = std::min({px[0], px[1], px[2]}), mx = std::max({px[0], px[1], px[2]});
      ASSERT_LE(lc.GetLower().GetData()[i], mn + 1e-6f);
      ASSERT_GE(lc.GetUpper().GetData()[i], mx - 1e-6f);
    }
    EXPECT_EQ(lc.GetEdgeWeights().IsEmpty(), halo == 0.0f);
  }
}

TEST(LocalContrast, HaloRadiusSwitchesToEdgeAwareEnvelopes) {
  const int w = 40, h = 25;
  const std::vector<uint8_t> src = MakeTestPicture(w, h, 4);
  // Halo 0, mode 0: the lower envelope is the uniform minimum envelope of the
  // intensity with half the radius.
  CLocalContrast lc;
  lc.SetImage(src.data(), w, h);
  lc.SetMode(0);
  lc.SetRadius(12.0f);
  lc.SetStrength(1.0f);
  lc.SetHaloRadius(0.0f);
  CPlanarBitmap lum;
  lum.Luminance(lc.GetImage());
  lc.Process();
  CLocalContrast::MinEnvelopeUniform(lum, 6.0f);
  ASSERT_EQ(lc.GetLower().GetCount(), lum.GetCount());
  for (int i = 0; i < lum.GetCount(); ++i) ASSERT_EQ(lc.GetLower().GetData()[i], lum.GetData()[i]) << i;
  // Any positive halo radius gives other results.
  EXPECT_NE(RunLocalContrast(src, w, h, 0, 1.0f, 0.0f, 0, 0, 12.0f), RunLocalContrast(src, w, h, 0, 1.0f, 4.0f, 0, 0, 12.0f));
}

TEST(LocalContrast, RecoveryLimitsAndThinImages) {
  const int w = 36, h = 20;
  const std::vector<uint8_t> src = MakeTestPicture(w, h, 4);
  EXPECT_EQ(RunLocalContrast(src, w, h, 1, 0.8f, 0.0f, 0.2f, 0.5f), RunLocalContrast(src, w, h, 1, 0.8f, 0.0f, 0.2f, 0.49f));
  EXPECT_NE(RunLocalContrast(src, w, h, 1, 0.8f, 0.0f, 0.3f, 0.0f), RunLocalContrast(src, w, h, 1, 0.8f, 0.0f, 0.0f, 0.0f));
  // A shadow recovery of 0.5 (exponents down to 0) stays finite.
  const std::vector<uint8_t> s5 = RunLocalContrast(src, w, h, 1, 0.8f, 0.0f, 0.5f, 0.0f);
  EXPECT_EQ(s5.size(), src.size());
  // One pixel wide or high: the sweeps along the short side do nothing.
  const std::vector<uint8_t> col = MakeTestPicture(1, 30, 4);
  const std::vector<uint8_t> row = MakeTestPicture(30, 1, 4);
  EXPECT_EQ(RunLocalContrast(col, 1, 30, 1, 1.0f, 2.0f).size(), col.size());
  EXPECT_EQ(RunLocalContrast(row, 30, 1, 0, 0.5f, 0.0f, 0.1f, 0.1f).size(), row.size());
}

TEST(LocalContrast, BadImageLeavesNothingToProcess) {
  const std::vector<uint8_t> src = MakeTestPicture(10, 10, 4);
  CLocalContrast lc;
  lc.SetImage(src.data(), 10, 10);
  lc.SetImage(nullptr, 10, 10);
  EXPECT_TRUE(lc.GetImage().IsEmpty());
  lc.Process();
  std::vector<uint8_t> out = src;
  lc.WriteResult(out.data(), 10, 10);
  EXPECT_EQ(out, src);
  lc.SetImage(src.data(), 0, 10);
  EXPECT_TRUE(lc.GetImage().IsEmpty());
}
