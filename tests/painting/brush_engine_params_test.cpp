// The brush-engine block: archive round trip, older and partial archives,
// the mosaic reset, the seed and the two records.
#include <gtest/gtest.h>

#include "painting/brush_engine_params.h"
#include "platform/core/archive.h"

namespace wyl {
namespace {

std::vector<int32_t> Ints(const CBrushEngineParams& b) {
  CBrushEngineParams copy = b;
  Archive a = Archive::ForStoring();
  copy.Serialize(a);
  std::vector<int32_t> out;
  Archive r = Archive::ForLoading(a.GetBytes());
  while (r.GetRemaining() >= 4) out.push_back(r.ReadInt32());
  return out;
}

CBrushEngineParams LoadInts(const std::vector<int32_t>& ints) {
  Archive a = Archive::ForStoring();
  for (int32_t v : ints) a.WriteInt32(v);
  Archive r = Archive::ForLoading(a.GetBytes());
  CBrushEngineParams b;
  b.Serialize(r);
  EXPECT_EQ(r.GetRemaining(), 0u);
  return b;
}

// The stored ints of a default block up to and including the given tag's section.
std::vector<int32_t> PrefixThrough(int tag) {
  auto all = Ints(CBrushEngineParams());
  std::vector<int32_t> out(all.begin(), all.begin() + 11);  // head, marker, 3 ints
  size_t i = 11;
  const int sizes[][2] = {{254, 6}, {253, 1}, {252, 2}, {251, 1}, {250, 2}, {249, 1}, {248, 3},
                          {247, 1}, {245, 1}, {244, 5}, {243, 1}, {242, 1}, {241, 1}, {240, 1},
                          {239, 1}, {238, 1}, {237, 1}, {236, 15}, {235, 1}, {233, 1}, {234, 8}};
  for (auto& s : sizes) {
    EXPECT_EQ(all[i], s[0]);
    out.insert(out.end(), all.begin() + i, all.begin() + i + 1 + s[1]);
    i += 1 + s[1];
    if (s[0] == tag) break;
  }
  return out;
}

TEST(BrushEngineParams, DefaultBlockRoundTripsAndMarksAllSections) {
  CBrushEngineParams b;
  auto ints = Ints(b);
  EXPECT_EQ(ints.size(), 65u + 1u + 21u + 1u);  // fields, marker, tags, terminator
  EXPECT_EQ(ints.front(), 0);       // m_bTensorUse is stored first
  EXPECT_EQ(ints[7], 255);
  EXPECT_EQ(ints.back(), 0);
  CBrushEngineParams r = LoadInts(ints);
  EXPECT_EQ(r.m_nSectionFlags, 511);
  r.m_nSectionFlags = 0;
  EXPECT_EQ(r, b);
}

TEST(BrushEngineParams, ChangedFieldsRoundTrip) {
  CBrushEngineParams b;
  b.m_bTensorUse = 1;
  b.m_nRegularization = 33;
  b.m_bSweepEnable = 1;
  b.m_nSweepPrecision2 = 99;
  b.m_nSwirlFlatBlur = 7;
  b.m_nSwirlBake = 1;
  b.m_nPreBlendDir = 1;
  CBrushEngineParams r = LoadInts(Ints(b));
  r.m_nSectionFlags = b.m_nSectionFlags;
  EXPECT_EQ(r, b);
}

TEST(BrushEngineParams, ArchiveEndingAfterSection249) {
  auto ints = PrefixThrough(249);
  ints.push_back(0);
  CBrushEngineParams b = LoadInts(ints);
  EXPECT_EQ(b.m_nSectionFlags, 1);
  EXPECT_EQ(b.m_bResidualSeeding, 1);
  EXPECT_EQ(b.m_bBlendFlatAreas, 1);
  CBrushEngineParams keep = b;
  keep.ResetMissingSections(0);
  EXPECT_EQ(keep, b);
  b.ResetMissingSections(1);
  EXPECT_EQ(b.m_bResidualSeeding, 0);
  EXPECT_EQ(b.m_bCoverageTopUp, 0);
  EXPECT_EQ(b.m_bSweepFairScore, 0);
  EXPECT_EQ(b.m_bBlendFlatAreas, 0);
  EXPECT_EQ(b.m_bProtectBlended, 0);
  EXPECT_EQ(b.m_bCoherentDabAngles, 0);
}

TEST(BrushEngineParams, MissingSection250UsesTheUnderpaintSweep) {
  auto ints = PrefixThrough(251);
  ints[ints.size() - 1] = 77;   // m_nSweepPrecision
  ints[ints.size() - 6] = 1;    // m_bSweepScoring (section 253)
  ints.push_back(0);
  CBrushEngineParams b = LoadInts(ints);
  EXPECT_EQ(b.m_bSweepScoring2, 1);
  EXPECT_EQ(b.m_nSweepPrecision2, 77);
}

TEST(BrushEngineParams, Section246IsReadAndDropped) {
  auto with = PrefixThrough(247);
  with.push_back(246);
  with.push_back(12345);
  with.push_back(0);
  auto without = PrefixThrough(247);
  without.push_back(0);
  EXPECT_EQ(LoadInts(with), LoadInts(without));
}

TEST(BrushEngineParams, HeadOnlyArchive) {
  CBrushEngineParams b = LoadInts({1, 2, 3, 4, 5, 6, 7, 0});
  EXPECT_EQ(b.m_bTensorUse, 1);
  EXPECT_EQ(b.m_nTensorThreshType, 7);
  EXPECT_EQ(b.m_bSweepEnable, 0);
  EXPECT_EQ(b.m_bCoherentDabAngles, 0);
  EXPECT_EQ(b.m_nDCThreshold, 240);
}

TEST(BrushEngineParams, TruncatedArchiveThrows) {
  auto ints = PrefixThrough(236);
  ints.resize(ints.size() - 3);
  Archive a = Archive::ForStoring();
  for (int32_t v : ints) a.WriteInt32(v);
  Archive r = Archive::ForLoading(a.GetBytes());
  CBrushEngineParams b;
  EXPECT_THROW(b.Serialize(r), ArchiveError);
}

TEST(BrushEngineParams, SwirlAndPreBlendRecordsClamp) {
  CBrushEngineParams b;
  b.m_nSwirlRadius = 100;
  b.m_nSwirlCore = 1;
  b.m_nSwirlSpin = 5;
  b.m_nSwirlDrift = -1;
  CSwirlParams s;
  b.GetSwirlParams(s, 30);
  EXPECT_FLOAT_EQ(s.radius, 0.8f);
  EXPECT_FLOAT_EQ(s.core, 0.02f);
  EXPECT_EQ(s.spin, 0);
  EXPECT_EQ(s.driftAngle, 30.0f);
  EXPECT_EQ(s.seed, 12345);
  b.m_nSwirlSeed = 777;
  b.NewSeed();
  EXPECT_EQ(b.m_nSwirlSeedLive, 12345);
  b.GetSwirlParams(s, 30);
  EXPECT_EQ(s.seed, 777);
  b.m_nSwirlSeed = 0;
  b.NewSeed();
  EXPECT_GE(b.m_nSwirlSeedLive, 1);
  EXPECT_LE(b.m_nSwirlSeedLive, 999999);
  b.m_nPreBlendLength = 2;
  b.m_nPreBlendCover = 5000;
  CPreBlendParams p;
  b.GetPreBlendParams(p);
  EXPECT_EQ(p.length, 4);
  EXPECT_EQ(p.cover, 2000);
}

}  // namespace
}  // namespace wyl
