// The eight-lane AVX2 paths against the scalar paths on the same inputs: the
// candidate scorers, the paint-layer stamps (with and without colour mixing,
// mask multiplier and byte maps) and the curved strokes' path score. Each
// test runs both paths by switching the stroke engine's AVX2 switch.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "document/wyl_doc.h"
#include "painting/avx2_switch.h"
#include "painting/stroke_score.h"
#include "tests/document/doc_test_access.h"
#include "tests/document/stroke_fixture.h"

namespace wyl {
namespace {

// Restores the switch after a test.
class Avx2Paths : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!StrokeAvx2Available()) GTEST_SKIP() << "no AVX2 on this machine";
  }
  void TearDown() override { SetStrokeAvx2Enabled(true); }
};

// A photograph as reference, a part-painted canvas and its error map.
void PrepareScoringDoc(CWYLDoc& doc, std::vector<int32_t>& err) {
  ASSERT_TRUE(doc.Canvas().PrepareStrokeSlots(160, 120));
  test::MakeBrushSheet(doc);
  CISImageEx photo;
  test::LoadPhotoReference(doc, photo, "photos/chelsea.png", 160, 120);
  std::mt19937 g(3);
  uint32_t* cv = doc.Canvas().GetImageSlot(0)->pixels();
  for (int i = 0; i < 160 * 120; ++i) cv[i] = (i / 160) % 3 ? g() & 0xFFFFFF : doc.Canvas().GetImageSlot(1100)->pixels()[i];
  // A big tip whose tip-x range needs more than 16 bits, with random alpha.
  ASSERT_TRUE(doc.Canvas().AllocImageSlot(150, 300, 90));
  for (int i = 0; i < 300 * 90; ++i) doc.Canvas().GetImageSlot(150)->pixels()[i] = g();
  err.assign(160 * 120, 0);
  doc.Canvas().ComputeDifferenceMap(err.data());
}

TEST_F(Avx2Paths, CandidateScoresEqualScalar) {
  CWYLDoc doc;
  std::vector<int32_t> err;
  PrepareScoringDoc(doc, err);
  std::mt19937 g(11);
  for (int i = 0; i < 3000; ++i) {
    const int slot = i % 13 == 0 ? 150 : 2 + static_cast<int>(g() % 100);
    const auto* tip = doc.Canvas().GetImageSlot(slot);
    const int x = static_cast<int>(g() % 220) - 30, y = static_cast<int>(g() % 180) - 30;
    const float k = i % 50 == 0 ? 0.07f : 0.2f + (g() % 1000) / 200.0f;
    const float theta = (g() % 6283) / 1000.0f;
    const int64_t bar = i % 4 == 0 ? -1 : static_cast<int64_t>(g() % 20000) - 2000;
    SetStrokeAvx2Enabled(false);
    const int64_t fine = doc.Canvas().ScoreStrokeFine(slot, x, y, tip->width / 2, tip->height / 2, k, theta, bar, err.data(), 1100);
    const int64_t coarse =
        doc.Canvas().ScoreStrokeCoarse(slot, x, y, tip->width / 2, tip->height / 2, k, theta, bar, err.data(), 1100);
    SetStrokeAvx2Enabled(true);
    ASSERT_EQ(fine, doc.Canvas().ScoreStrokeFine(slot, x, y, tip->width / 2, tip->height / 2, k, theta, bar, err.data(), 1100))
        << i;
    ASSERT_EQ(coarse,
              doc.Canvas().ScoreStrokeCoarse(slot, x, y, tip->width / 2, tip->height / 2, k, theta, bar, err.data(), 1100))
        << i;
  }
}

TEST_F(Avx2Paths, LatticeSumsEqualForEveryStepAndBound) {
  CWYLDoc doc;
  std::vector<int32_t> err;
  PrepareScoringDoc(doc, err);
  std::mt19937 g(17);
  const auto* ref = doc.Canvas().GetImageSlot(1100);
  for (int i = 0; i < 2000; ++i) {
    const auto* tip = doc.Canvas().GetImageSlot(i % 9 == 0 ? 150 : 2 + static_cast<int>(g() % 100));
    const ScoreBox b = MakeScoreBox(static_cast<int>(g() % 160), static_cast<int>(g() % 120), tip->width / 2,
                                    tip->height / 2, tip->width, tip->height, 0.1f + (g() % 800) / 100.0f,
                                    (g() % 6283) / 1000.0f, ref->width, ref->height);
    ScoreLattice l;
    l.tip = tip->pixels();
    l.tw = tip->width;
    l.th = tip->height;
    l.ref = ref->pixels();
    l.D = err.data();
    l.W = ref->width;
    const int steps[4] = {1, 2, 4, 8};
    l.rowStep = steps[g() % 4];
    l.colStep = steps[g() % 4];
    l.inclusive = g() % 2;
    l.fullBounds = g() % 2;
    ASSERT_EQ(SumScoreLattice(b, l), SumScoreLatticeAvx2(b, l)) << i;
  }
}

std::unique_ptr<CWYLDoc> StampDoc(bool maps) {
  auto d = std::make_unique<CWYLDoc>();
  EXPECT_TRUE(d->Canvas().PrepareStrokeSlots(200, 150));
  test::MakeBrushSheet(*d);
  EXPECT_TRUE(d->Canvas().AllocImageSlot(120, 90, 70));
  std::mt19937 g(5);
  for (int i = 0; i < 90 * 70; ++i) d->Canvas().GetImageSlot(120)->pixels()[i] = g();
  uint32_t* layer = d->Canvas().GetImageSlot(1110)->pixels();
  for (int i = 0; i < 400 * 300; ++i) layer[i] = g();
  if (maps) {
    d->Canvas().TransparencyMap().assign(400 * 300, 7);
    d->Canvas().HeightMap().assign(400 * 300, 3);
  }
  d->Canvas().SetMultiThreading(0);
  return d;
}

TEST_F(Avx2Paths, PaintLayerStampsByteIdentical) {
  // Stamps the vector path takes (no value map, fade or jitter) and ones it
  // hands to the scalar path, on both families, without byte maps and with
  // them in the level and the lay height modes.
  for (int maps = 0; maps < 3; ++maps) {
    auto scalar = StampDoc(maps > 0), vector = StampDoc(maps > 0);
    DocTestAccess::ThicknessIncrement(*vector) = DocTestAccess::ThicknessIncrement(*scalar) = 10;
    vector->Canvas().SetHeightLevelMode(maps);
    scalar->Canvas().SetHeightLevelMode(maps);
    std::vector<uint8_t> mask(400 * 300);
    std::mt19937 g(9 + maps);
    for (auto& m : mask) m = static_cast<uint8_t>(g());
    for (int i = 0; i < 400; ++i) {
      StampParams p;
      const int slot = i % 7 == 0 ? 120 : 2 + static_cast<int>(g() % 100);
      p.strokeType = static_cast<int>(g() % 4);
      p.colour = g() & 0xFFFFFF;
      p.mixAmount = i % 6 == 0 ? 0 : static_cast<int>(g() % 256);
      p.mixMode = static_cast<int>(g() % 2);
      p.fade = i % 11 ? 0 : static_cast<int>(g() % 256);
      p.opacity = i % 3 ? 255 : 100 + static_cast<int>(g() % 155);
      p.maskMultiplier = i % 5 ? nullptr : mask.data();
      if (i % 13 == 0) p.jitterRed = 12;
      const int x = static_cast<int>(g() % 440) - 20, y = static_cast<int>(g() % 340) - 20;
      const float scale = 0.3f + (g() % 1000) / 200.0f, angle = (g() % 6283) / 1000.0f;
      const auto* tip = scalar->Canvas().GetImageSlot(slot);
      for (auto* d : {scalar.get(), vector.get()}) {
        SetStrokeAvx2Enabled(d == vector.get());
        if (i % 2)
          d->Canvas().StampBrushTinted({slot, x, y, tip->width / 2, tip->height / 2, scale, angle}, p);
        else
          d->Canvas().StampBrushPaintLayer({slot, x, y, tip->width / 2, tip->height / 2, scale, angle}, p);
      }
    }
    ASSERT_EQ(0, memcmp(scalar->Canvas().GetImageSlot(1110)->pixels(), vector->Canvas().GetImageSlot(1110)->pixels(), 400 * 300 * 4))
        << maps;
    EXPECT_EQ(scalar->Canvas().TransparencyMap(), vector->Canvas().TransparencyMap());
    EXPECT_EQ(scalar->Canvas().HeightMap(), vector->Canvas().HeightMap());
  }
}

TEST_F(Avx2Paths, ParallelVectorStampsMatchSerialScalar) {
  auto scalar = StampDoc(false), vector = StampDoc(false);
  vector->Canvas().SetMultiThreading(1);
  std::mt19937 g(21);
  for (int i = 0; i < 60; ++i) {
    StampParams p;
    p.colour = g() & 0xFFFFFF;
    p.mixAmount = static_cast<int>(g() % 256);
    p.mixMode = i % 2;
    const int x = static_cast<int>(g() % 400), y = static_cast<int>(g() % 300);
    for (auto* d : {scalar.get(), vector.get()}) {
      SetStrokeAvx2Enabled(d == vector.get());
      d->Canvas().StampBrushTinted({120, x, y, 45, 35, 2.5f, (i * 0.37f)}, p);
    }
  }
  EXPECT_EQ(0, memcmp(scalar->Canvas().GetImageSlot(1110)->pixels(), vector->Canvas().GetImageSlot(1110)->pixels(), 400 * 300 * 4));
}

TEST_F(Avx2Paths, SweepPointSumsEqualScalar) {
  CWYLDoc doc;
  std::vector<int32_t> err;
  PrepareScoringDoc(doc, err);
  const auto* ref = doc.Canvas().GetImageSlot(1100);
  std::mt19937 g(29);
  std::vector<float> offsets;
  for (int i = 0; i < 3000; ++i) {
    const auto* tip = doc.Canvas().GetImageSlot(i % 5 == 0 ? 150 : 2 + static_cast<int>(g() % 100));
    const float V = (g() % 4000) / 100.0f, delta = i % 2 ? 2.0f : 4.0f;
    offsets.clear();
    for (float u = -V; u <= V; u += delta) offsets.push_back(u);
    SweepPointSample s;
    s.offsets = offsets.data();
    s.count = static_cast<int32_t>(offsets.size());
    s.px = (g() % 20000) / 100.0f - 20;
    s.py = (g() % 16000) / 100.0f - 20;
    const float a = (g() % 6283) / 1000.0f;
    s.nx = std::cos(a);
    s.ny = std::sin(a);
    s.scale = 0.2f + (g() % 600) / 100.0f;
    s.centre = (g() % 200) / 20.0f - 5;
    s.tipX0 = (g() % 40000) / 100.0f - 50;
    s.tipY0 = (g() % 12000) / 100.0f - 10;
    s.sinA = std::sin(a * 0.7f);
    s.cosA = std::cos(a * 0.7f);
    s.tip = tip->pixels();
    s.tw = tip->width;
    s.th = tip->height;
    s.ref = ref->pixels();
    s.W = ref->width;
    s.H = ref->height;
    s.M = err.data();
    ASSERT_EQ(SumSweepPoint(s), SumSweepPointAvx2(s)) << i;
  }
}

TEST_F(Avx2Paths, SweepPathScoreEqualScalar) {
  CWYLDoc doc;
  std::vector<int32_t> err;
  PrepareScoringDoc(doc, err);
  doc.m_brushEngine.m_nSweepMinSpan = 0;
  std::vector<PathPoint> path;
  for (int k = 0; k < 40; ++k) path.push_back({20.0f + 2.5f * k, 40.0f + 15.0f * std::sin(k * 0.2f)});
  for (int fair = 0; fair < 2; ++fair) {
    doc.m_brushEngine.m_bSweepFairScore = fair;
    for (int slot : {2, 45, 101, 150}) {
      for (float scale : {0.5f, 1.0f, 3.0f}) {
        SetStrokeAvx2Enabled(false);
        const int64_t a = doc.Canvas().ScoreSweepPath(slot, path.data(), 40, 2.5f, scale, 0.16f, 1.8f, 0.3f, err.data());
        SetStrokeAvx2Enabled(true);
        EXPECT_EQ(a, doc.Canvas().ScoreSweepPath(slot, path.data(), 40, 2.5f, scale, 0.16f, 1.8f, 0.3f, err.data()))
            << fair << " " << slot << " " << scale;
      }
    }
  }
}

TEST_F(Avx2Paths, WorkingCanvasStampsAndFootprintColoursEqualScalar) {
  CWYLDoc scalar, vector;
  std::vector<int32_t> errS, errV;
  PrepareScoringDoc(scalar, errS);
  PrepareScoringDoc(vector, errV);
  for (auto* d : {&scalar, &vector}) {
    d->Canvas().CoverageMap().assign(160 * 120, 5);
    d->Canvas().SetCoverageTracking(1);
  }
  std::mt19937 g(33);
  const uint32_t* ref = scalar.Canvas().GetImageSlot(1100)->pixels();
  for (int i = 0; i < 600; ++i) {
    const int slot = i % 11 == 0 ? 150 : 2 + static_cast<int>(g() % 100);
    const auto* tip = scalar.Canvas().GetImageSlot(slot);
    const int x = static_cast<int>(g() % 200) - 20, y = static_cast<int>(g() % 160) - 20;
    const float scale = 0.1f + (g() % 1000) / 250.0f, angle = (g() % 6283) / 1000.0f;
    StampParams p;
    p.strokeType = static_cast<int>(g() % 3);  // type 3 takes the scalar path
    p.mixAmount = i % 4 == 0 ? 0 : static_cast<int>(g() % 256);
    p.mixMode = static_cast<int>(g() % 2);
    p.opacity = i % 3 ? 255 : static_cast<int>(g() % 256);
    if (i % 17 == 0) p.fade = 100;
    if (i % 3 == 1) {  // channel jitter past either end; hue jitter takes the scalar path
      p.jitterBlue = static_cast<int>(g() % 121) - 60;
      p.jitterGreen = static_cast<int>(g() % 121) - 60;
      p.jitterRed = i % 2 ? 300 : -300;
      p.jitterHsl = i % 21 == 1;
    }
    SetStrokeAvx2Enabled(false);
    p.colour = scalar.Canvas().SampleFootprintMeanColour({slot, x, y, tip->width / 2, tip->height / 2, scale, angle}, ref);
    SetStrokeAvx2Enabled(true);
    ASSERT_EQ(p.colour,
              vector.Canvas().SampleFootprintMeanColour({slot, x, y, tip->width / 2, tip->height / 2, scale, angle}, ref))
        << i;
    SetStrokeAvx2Enabled(false);
    scalar.Canvas().StampBrush({slot, x, y, tip->width / 2, tip->height / 2, scale, angle}, i % 5 ? errS.data() : nullptr, p);
    SetStrokeAvx2Enabled(true);
    vector.Canvas().StampBrush({slot, x, y, tip->width / 2, tip->height / 2, scale, angle}, i % 5 ? errV.data() : nullptr, p);
  }
  EXPECT_EQ(0, memcmp(scalar.Canvas().GetImageSlot(0)->pixels(), vector.Canvas().GetImageSlot(0)->pixels(), 160 * 120 * 4));
  EXPECT_EQ(errS, errV);
  EXPECT_EQ(scalar.Canvas().CoverageMap(), vector.Canvas().CoverageMap());
}

}  // namespace
}  // namespace wyl
