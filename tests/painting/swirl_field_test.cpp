// The swirl field: placement, determinism, drift-only fields, masks, and the
// rebuild with a tiny side that must not leave maps of another shape behind.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "painting/swirl_field.h"

namespace wyl {
namespace {

TEST(SwirlField, SameSeedSameFieldAndSeedZeroIsOne) {
  SwirlParams p;
  p.seed = 0;
  CSwirlField a, b;
  a.Build(96, 64, p, nullptr, nullptr, nullptr);
  p.seed = 1;
  b.Build(96, 64, p, nullptr, nullptr, nullptr);
  ASSERT_EQ(a.GetVortices().size(), b.GetVortices().size());
  for (size_t i = 0; i < a.GetVortices().size(); ++i) {
    EXPECT_EQ(a.GetVortices()[i].x, b.GetVortices()[i].x);
    EXPECT_EQ(a.GetVortices()[i].spin, b.GetVortices()[i].spin);
  }
  EXPECT_EQ(0, memcmp(a.GetAngleMap(), b.GetAngleMap(), 96 * 64));
}

TEST(SwirlField, WithoutMaskExactlyTargetCountPlaced) {
  SwirlParams p;
  p.vortexCount = 7;
  CSwirlField f;
  f.Build(120, 80, p, nullptr, nullptr, nullptr);
  EXPECT_EQ(f.GetVortices().size(), 7u);
  EXPECT_TRUE(f.IsInMask(0.3f, 0.9f));
}

TEST(SwirlField, MaskAdmittingNothingGivesDrift) {
  SwirlParams p;
  p.driftAngle = 90;
  p.driftStrength = 0.5f;
  std::vector<uint8_t> mask(64 * 48, 0);
  CSwirlField f;
  f.Build(64, 48, p, mask.data(), nullptr, nullptr);
  EXPECT_TRUE(f.GetVortices().empty());
  // Drift at 90 degrees points up: angle pi/2 = byte 64.
  for (int i = 0; i < 64 * 48; ++i) ASSERT_EQ(f.GetAngleMap()[i], 64);
  EXPECT_FALSE(f.IsInMask(0.5f, 0.5f));
  p.driftStrength = 0;
  f.Build(64, 48, p, mask.data(), nullptr, nullptr);
  for (int i = 0; i < 64 * 48; ++i) ASSERT_EQ(f.GetAngleMap()[i], 0);
}

TEST(SwirlField, AnchorsSitOnBrightestFirstInRowOrder) {
  SwirlParams p;
  p.anchorToLights = 1;
  p.anchoredCount = 1;
  p.vortexCount = 1;
  std::vector<uint8_t> guide(50 * 40, 10);
  guide[5 * 50 + 7] = 200;
  guide[30 * 50 + 40] = 200;
  CSwirlField f;
  f.Build(50, 40, p, nullptr, guide.data(), nullptr);
  ASSERT_EQ(f.GetVortices().size(), 1u);
  EXPECT_EQ(f.GetVortices()[0].x, 7);
  EXPECT_EQ(f.GetVortices()[0].y, 5);
  EXPECT_EQ(f.GetVortices()[0].anchored, 1);
}

TEST(SwirlField, VectorMatchesStoredAngleAndTinyBuildEmpties) {
  SwirlParams p;
  std::vector<uint8_t> sky(40 * 30, 0);
  CSwirlField f;
  f.Build(40, 30, p, nullptr, nullptr, sky.data());
  float vx, vy;
  ASSERT_TRUE(f.GetVectorAt(10.5f, 10.5f, vx, vy));
  const float a = std::atan2(-vy, vx);
  const float stored = f.GetAngleMap()[10 * 40 + 10] / 256.0f * 6.2831855f;
  EXPECT_NEAR(std::cos(a), std::cos(stored), 1e-4);
  EXPECT_NEAR(f.SkyWeightAt(3, 3), p.residual, 1e-6);
  f.Build(1, 30, p, nullptr, nullptr, nullptr);
  EXPECT_FALSE(f.GetVectorAt(0.5f, 0.5f, vx, vy));
  EXPECT_TRUE(f.GetVortices().empty());
  EXPECT_TRUE(f.IsInMask(0.5f, 0.5f));
  EXPECT_EQ(f.SkyWeightAt(0, 0), 1.0f);
}

}  // namespace
}  // namespace wyl
