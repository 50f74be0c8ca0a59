// Candidate scoring, the mosaic test, smart size, structure jitter, the error
// map, and the candidate searches (parallel against serial, same seed).
#include <gtest/gtest.h>

#include <cmath>

#include "document/wyl_doc.h"
#include "tests/document/doc_test_access.h"
#include "tests/document/stroke_fixture.h"

namespace wyl {
namespace {

std::unique_ptr<CWYLDoc> MakeDoc(int w, int h) {
  auto doc = std::make_unique<CWYLDoc>();
  EXPECT_TRUE(doc->Canvas().PrepareStrokeSlots(w, h));
  return doc;
}

TEST(DocSearch, ErrorMapWorkedValues) {
  auto doc = MakeDoc(8, 8);
  std::vector<int32_t> err(64, -1);
  doc->Canvas().ComputeDifferenceMap(err.data());
  for (int v : err) ASSERT_EQ(v, 0);
  test::FillSlot(*doc, 1100, 0x00FF0000);
  doc->Canvas().ComputeDifferenceMap(err.data());
  EXPECT_EQ(err[5], 255);
  test::FillSlot(*doc, 1100, 0xFFFFFFFF);
  doc->Canvas().ComputeDifferenceMap(err.data());
  EXPECT_EQ(err[63], 765);
}

TEST(DocSearch, ScoreFineBarAndAlphaThreshold) {
  auto doc = MakeDoc(40, 40);
  ASSERT_TRUE(doc->Canvas().AllocImageSlot(2, 8, 8));
  test::FillSlot(*doc, 2, 0xC9000000u);  // alpha 201, black: term = D
  ASSERT_TRUE(doc->Canvas().AllocImageSlot(3, 8, 8));
  test::FillSlot(*doc, 3, 0xC8000000u);  // alpha 200: ignored
  std::vector<int32_t> D(1600, 10);
  // Full pass: 7 x 7 pixels (last tip row and column excluded), 10 each.
  EXPECT_EQ(doc->Canvas().ScoreStrokeFine(2, 20, 20, 4, 4, 1, 0, 0, D.data(), 1100), 490);
  EXPECT_EQ(doc->Canvas().ScoreStrokeFine(3, 20, 20, 4, 4, 1, 0, 0, D.data(), 1100), 0);
  // A high bar returns the probe sum (every second row and column, tip's
  // last row and column allowed): rows 16,18,20,22 x columns 16,18,20,22.
  EXPECT_EQ(doc->Canvas().ScoreStrokeFine(2, 20, 20, 4, 4, 1, 0, 1000000, D.data(), 1100), 160);
  // Wholly outside the reference: 0.
  EXPECT_EQ(doc->Canvas().ScoreStrokeFine(2, -100, -100, 4, 4, 1, 0, 0, D.data(), 1100), 0);
  // Bar 0 with a probe sum of 0 returns 0 without a full pass; a negative
  // bar runs it.
  std::vector<int32_t> Z(1600, 0);
  EXPECT_EQ(doc->Canvas().ScoreStrokeFine(2, 20, 20, 4, 4, 1, 0, 0, Z.data(), 1100), 0);
  EXPECT_EQ(doc->Canvas().ScoreStrokeFine(2, 20, 20, 4, 4, 1, 0, -1, Z.data(), 1100), 0);
  // The coarse scorer: lattice of 4 when the bar allows.
  EXPECT_GT(doc->Canvas().ScoreStrokeCoarse(2, 20, 20, 4, 4, 2, 0.3f, 0, D.data(), 1100), 0);
}

TEST(DocSearch, LargeFootprintScoresDoNotOverflow) {
  auto doc = MakeDoc(1800, 1800);
  ASSERT_TRUE(doc->Canvas().AllocImageSlot(2, 300, 300));
  test::FillSlot(*doc, 2, 0xFF000000u);
  std::vector<int32_t> D(1800 * 1800, 765);
  test::FillSlot(*doc, 1100, 0);
  // 299 x 299 tip pixels at scale 6: about 3.2 million pixels x 765.
  const int64_t s = doc->Canvas().ScoreStrokeFine(2, 900, 900, 150, 150, 6.0f, 0, 0, D.data(), 1100);
  EXPECT_GT(s, int64_t(1) << 31);
}

TEST(DocSearch, MosaicTestThresholds) {
  auto doc = MakeDoc(20, 20);
  ASSERT_TRUE(doc->Canvas().AllocImageSlot(2, 6, 6));
  test::FillSlot(*doc, 2, 0x08000000u);
  std::vector<uint8_t> mask(400, 255);
  EXPECT_EQ(doc->Canvas().SampleStrokeFootprint(2, 10, 10, 3, 3, 1, 0, mask.data(), 20, 20), 0);
  test::FillSlot(*doc, 2, 0x09000000u);
  EXPECT_EQ(doc->Canvas().SampleStrokeFootprint(2, 10, 10, 3, 3, 1, 0, mask.data(), 20, 20), 1);
  std::fill(mask.begin(), mask.end(), 8);
  EXPECT_EQ(doc->Canvas().SampleStrokeFootprint(2, 10, 10, 3, 3, 1, 0, mask.data(), 20, 20), 0);
  EXPECT_EQ(doc->Canvas().SampleStrokeFootprint(2, 10, 10, 3, 3, 1, 0, nullptr, 20, 20), 0);
}

TEST(DocSearch, SmartSizeAndStructureJitter) {
  auto doc = MakeDoc(20, 20);
  EXPECT_EQ(doc->Canvas().SampleValueMap(3, 3, 1, 2, 9), 9);  // no map: fallback
  doc->Canvas().SmartSizeMap().assign(400, 51);
  doc->Canvas().SetSmartSizeW(20);
  doc->Canvas().SetSmartSizeH(20);
  doc->PaintRun().SetStrokeCounter(149);
  EXPECT_EQ(doc->Canvas().SampleValueMap(3, 3, 1, 2, 9), 3.0f);
  doc->PaintRun().SetStrokeCounter(150);
  EXPECT_FLOAT_EQ(doc->Canvas().SampleValueMap(3, 3, 1, 2, 9), 1 + 2 * 0.2f);
  EXPECT_EQ(doc->Canvas().SampleValueMap(30, 3, 1, 2, 9), 9);
  DocTestAccess::StructureMap(*doc).assign(400, 0);
  DocTestAccess::StructureW(*doc) = DocTestAccess::StructureH(*doc) = 20;
  EXPECT_EQ(doc->Canvas().ScaleJitterByStructure(10, 1, 1), 0);
  DocTestAccess::StructureMap(*doc)[21] = 13;
  EXPECT_EQ(doc->Canvas().ScaleJitterByStructure(10, 1, 1), 5);
  DocTestAccess::StructureMap(*doc)[21] = 26;
  EXPECT_EQ(doc->Canvas().ScaleJitterByStructure(10, 1, 1), 10);
  EXPECT_EQ(doc->Canvas().ScaleJitterByStructure(-3, 1, 1), -3);
}

TEST(DocSearch, BrushTipAngleTable) {
  auto doc = std::make_unique<CWYLDoc>();
  EXPECT_EQ(doc->Canvas().GetBrushTipAngle(3), 0.0f);
  doc->Canvas().BrushTipAngles().assign(100, 0.0f);
  doc->Canvas().BrushTipAngles()[3] = 1.0f;
  EXPECT_EQ(doc->Canvas().GetBrushTipAngle(3), 1.0f);
  EXPECT_NEAR(doc->Canvas().GetBrushTipAngle(103), 6.28318530718 - 1.0, 1e-6);
  EXPECT_EQ(doc->Canvas().GetBrushTipAngle(200), 0.0f);
  EXPECT_EQ(doc->Canvas().GetBrushTipAngle(-1), 0.0f);
}

// Both searches with the same seed choose the same stroke whether their
// tasks run in parallel or one after another.
TEST(DocSearch, ParallelSearchMatchesSerial) {
  auto doc = MakeDoc(160, 120);
  test::MakeBrushSheet(*doc);
  CISImageEx photo;
  test::LoadPhotoReference(*doc, photo, "photos/chelsea.png", 160, 120);
  std::vector<int32_t> err(160 * 120);
  doc->Canvas().ComputeDifferenceMap(err.data());
  StrokeSearchSpec search;
  search.firstSlot = 2;
  search.slotCount = 100;
  search.minScale = 0.5f;
  search.scaleRange = 1.5f;
  search.x1 = 160;
  search.y1 = 120;
  search.errorMap = err.data();
  search.candidates = 200;
  search.wave = 16;
  search.samplesPerBrush = 6;
  for (int round = 0; round < 5; ++round) {
    SearchRandom a(100 + round), b(100 + round);
    const StrokeCandidate s = doc->Canvas().RunCandidateSearch(search, a, false);
    const StrokeCandidate p = doc->Canvas().RunCandidateSearch(search, b, true);
    ASSERT_TRUE(s.valid());
    EXPECT_EQ(s.score, p.score);
    EXPECT_EQ(s.slot, p.slot);
    EXPECT_EQ(s.x, p.x);
    EXPECT_EQ(s.y, p.y);
    EXPECT_EQ(s.angle, p.angle);
    SearchRandom c(7 + round), d(7 + round);
    const StrokeCandidate bs = doc->Canvas().RunBrushSearch(search, c, false);
    const StrokeCandidate bp = doc->Canvas().RunBrushSearch(search, d, true);
    ASSERT_TRUE(bs.valid());
    EXPECT_EQ(bs.score, bp.score);
    EXPECT_EQ(bs.slot, bp.slot);
    EXPECT_EQ(bs.x, bp.x);
  }
  // Banned brushes are never chosen.
  for (int i = 0; i < 99; ++i) doc->m_bBrushBanned[i] = 1;
  SearchRandom e(3);
  const StrokeCandidate only = doc->Canvas().RunCandidateSearch(search, e, true);
  if (only.valid()) {
    EXPECT_EQ(only.slot, 101);
  }
}

}  // namespace
}  // namespace wyl
