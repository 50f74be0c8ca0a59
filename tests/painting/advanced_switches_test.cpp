// The advanced switches block: the stored bytes of a default block, the
// loading of older blocks with their edge-thickness stages, and the records
// built for the flow-ink engine and the sky vortex strokes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "painting/advanced_switches.h"
#include "painting/flow_ink_params.h"
#include "platform/core/archive.h"

namespace wyl {
namespace {

std::vector<uint8_t> Ints(const std::vector<int32_t>& v) {
  Archive a = Archive::ForStoring();
  for (int32_t i : v) a.WriteInt32(i);
  return a.TakeBuffer();
}

CAdvancedSwitches Load(const std::vector<int32_t>& v, uint64_t* consumed = nullptr) {
  Archive a = Archive::ForLoading(Ints(v));
  CAdvancedSwitches s;
  s.m_nEdgeThick = 99;  // loading must start from the defaults
  s.Serialize(a);
  if (consumed) *consumed = a.GetPosition();
  return s;
}

TEST(AdvancedSwitches, DefaultBlockIsTheFiftyFiveStoredIntegers) {
  const std::vector<int32_t> expected = {
      255, 0,  1,   85, 30, 75,  0,   65,  75,  50, 3,  55, 15,  0,   80,  100, 254, 3, 0,
      253, 0,  252, 0,  34, 9,   30,  7,   130, 110, 320, 0, 2,   0,   0,   95,  3,   251, 68,
      250, 220, 249, 0, 0, 248, 0,  247, 0,   60,  75, 246, 2, 245, 28, 0,   0};
  ASSERT_EQ(expected.size(), 55u);
  Archive a = Archive::ForStoring();
  CAdvancedSwitches s;
  s.Serialize(a);
  EXPECT_EQ(a.TakeBuffer(), Ints(expected));
}

TEST(AdvancedSwitches, WrittenBlockReadsBackUnchanged) {
  CAdvancedSwitches s;
  s.m_bEdgeOn = 1; s.m_nEdgeThick = 9; s.m_nSkyPalHue = 45; s.m_nSkyPaleLift = 40;
  s.m_bEdgeSketch = 1; s.m_nLineSpread = 12; s.m_nSkyLightBias = 3;
  Archive out = Archive::ForStoring();
  s.Serialize(out);
  Archive in = Archive::ForLoading(out.TakeBuffer());
  CAdvancedSwitches back;
  back.Serialize(in);
  EXPECT_EQ(back, s);
  EXPECT_EQ(in.GetRemaining(), 0u);
}

TEST(AdvancedSwitches, OlderBlocks) {
  // A first integer other than 255: 4 bytes consumed, defaults kept.
  uint64_t used = 0;
  CAdvancedSwitches s = Load({7, 255, 255}, &used);
  EXPECT_EQ(used, 4u);
  EXPECT_EQ(s, CAdvancedSwitches());

  // Section 255 only, then the end 0: the switches follow m_bEnable and the
  // thickness 3 goes through stage 0 (4) and stage 1 (7).
  s = Load({255, 1, 1, 50, 30, 75, 0, 0, 75, 50, 3, 55, 15, 0, 80, 100, 0}, &used);
  EXPECT_EQ(used, 17u * 4);
  EXPECT_EQ(s.m_bEdgeOn, 1);
  EXPECT_EQ(s.m_bLineOn, 0);
  EXPECT_EQ(s.m_nEdgeThick, 7);
  EXPECT_EQ(s.m_nEdgeThickScale, 2);

  // m_nLineThick 0 reads as 3.
  s = Load({255, 0, 1, 50, 30, 75, 0, 0, 75, 50, 0, 55, 15, 0, 80, 100, 0});
  EXPECT_EQ(s.m_nLineThick, 3);
}

TEST(AdvancedSwitches, EdgeThicknessStages) {
  struct Case {
    int32_t stage, thick, expected;
  } cases[] = {{1, 6, 11}, {1, 0, 1}, {1, 3, 5}, {2, 4, 4}, {0, 6, 11}, {0, 1, 3}};
  for (const Case& c : cases) {
    CAdvancedSwitches src;
    src.m_nEdgeThick = c.thick;
    src.m_nEdgeThickScale = c.stage;
    Archive out = Archive::ForStoring();
    src.Serialize(out);
    Archive in = Archive::ForLoading(out.TakeBuffer());
    CAdvancedSwitches s;
    s.Serialize(in);
    EXPECT_EQ(s.m_nEdgeThick, c.expected) << "stage " << c.stage << " thick " << c.thick;
    EXPECT_EQ(s.m_nEdgeThickScale, 2);
  }
}

TEST(AdvancedSwitches, FlowInkParamsFromTheBlock) {
  CAdvancedSwitches s;
  FlowInkParams p;
  s.GetFlowInkParams(p);
  EXPECT_EQ(p.mode, 0);  // edges off
  EXPECT_FLOAT_EQ(p.edgeStrength, 0.85f);
  EXPECT_FLOAT_EQ(p.edgeThickness, 1.0f);
  EXPECT_FLOAT_EQ(p.lineThickness, 1.0f);
  EXPECT_FLOAT_EQ(p.lineExponent, 0.45f);
  EXPECT_FLOAT_EQ(p.baseGamma, 1.0f);
  EXPECT_FLOAT_EQ(p.colorBoost, 0.8f);
  EXPECT_EQ(p.scaleLineWidth, 1);
  EXPECT_EQ(p.sketchOvershoot, 0.0f);
  EXPECT_EQ(p.workSize, 1100);  // engine constant untouched
  EXPECT_FLOAT_EQ(p.edgeExponent, 0.45f);

  s.m_bLineOn = 1;  // lines without edges still give mode 0
  s.GetFlowInkParams(p);
  EXPECT_EQ(p.mode, 0);
  s.m_bEdgeOn = 1;
  s.GetFlowInkParams(p);
  EXPECT_EQ(p.mode, 2);
  s.m_nLineStrength = 0;
  s.GetFlowInkParams(p);
  EXPECT_EQ(p.mode, 1);

  s.m_bEdgeSketch = 1;
  s.m_nEdgeOvershoot = 0;
  s.m_nSketchDens = 400;
  s.m_nEdgeThick = 40;
  s.m_nLineThick = 0;
  s.GetFlowInkParams(p);
  EXPECT_FLOAT_EQ(p.sketchOvershoot, 0.02f);
  EXPECT_FLOAT_EQ(p.sketchDensity, 1.5f);
  EXPECT_FLOAT_EQ(p.edgeThickness, 5.0f);
  EXPECT_FLOAT_EQ(p.lineThickness, 1.0f);
  s.m_nLineThick = 25;
  s.GetFlowInkParams(p);
  EXPECT_FLOAT_EQ(p.lineThickness, 4.5f);
}

TEST(AdvancedSwitches, SkyVortexParamsCopyTheirFields) {
  CAdvancedSwitches s;
  s.m_nSkyGate = 2;
  s.m_nSkyFeather = 9;
  SkyVortexParams p;
  s.GetSkyVortexParams(p);
  const int32_t expected[18] = {34, 9, 30, 7, 130, 110, 320, 0, 2, 0, 220, 0, 68, 28, 0, 2, 95, 9};
  static_assert(sizeof(SkyVortexParams) == sizeof(expected));
  EXPECT_EQ(0, std::memcmp(&p, expected, sizeof expected));
}

}  // namespace
}  // namespace wyl
