// Candidate scoring, the mosaic test, smart size, structure jitter, the error
// map, and the candidate searches (parallel against serial, same seed).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "document/wyl_doc.h"
#include "tests/document/doc_test_access.h"
#include "tests/document/stroke_fixture.h"

namespace wyl {
namespace {

using test::MakeDoc;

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
  StrokeSearchPlan search;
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

namespace wyl {
namespace {

// A tip of w x h whose opaque pixels (alpha 255, colour c) form the
// rectangle [x0, x1) x [y0, y1); the rest is clear.
void FillTipRect(CWYLDoc& doc, int slot, int w, int h, int x0, int y0, int x1, int y1, uint32_t c) {
  ASSERT_TRUE(doc.Canvas().AllocImageSlot(slot, w, h));
  uint32_t* p = doc.Canvas().GetImageSlot(slot)->pixels();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p[y * w + x] = (x >= x0 && x < x1 && y >= y0 && y < y1) ? (0xFF000000u | c) : 0u;
}

// A small stroke whose footprint lies between the coarse lattice's points
// scores nothing there; the search's score sees its own pixels, in pixel
// units, as the fine score does.
TEST(DocSearch, NarrowStrokesAreSeenByTheSearchScore) {
  auto doc = MakeDoc(40, 40);
  FillTipRect(*doc, 2, 8, 8, 2, 2, 6, 6, 0);
  std::vector<int32_t> D(1600, 10);
  EXPECT_EQ(doc->Canvas().ScoreStrokeCoarse(2, 20, 20, 4, 4, 1, 0, 0, D.data(), 1100), 0);
  EXPECT_EQ(doc->Canvas().ScoreStrokeFine(2, 20, 20, 4, 4, 1, 0, 0, D.data(), 1100), 160);
  EXPECT_EQ(doc->Canvas().ScoreStrokeSearch(2, 20, 20, 4, 4, 1, 0, 0, D.data(), 1100), 160);
  // A wide stroke keeps the coarse lattice: its sum counts each point for
  // the 16 pixels it stands for.
  FillTipRect(*doc, 3, 40, 40, 0, 0, 40, 40, 0);
  std::vector<int32_t> E(1600, 10);
  const int64_t coarse = doc->Canvas().ScoreStrokeCoarse(3, 20, 20, 20, 20, 1, 0, 0, E.data(), 1100);
  EXPECT_GT(coarse, 0);
  EXPECT_EQ(doc->Canvas().ScoreStrokeSearch(3, 20, 20, 20, 20, 1, 0, 0, E.data(), 1100), 16 * coarse);
}

// While the run lays blended strokes the scores measure the colour laid:
// a white tip laid in the picture's black earns where black is missing,
// and a stroke over an edge, laying the mean of both sides, earns far less
// than one that keeps to one side.
TEST(DocSearch, BlendedScoresMeasureTheLaidColour) {
  auto doc = MakeDoc(40, 40);
  uint32_t* ref = doc->Canvas().GetImageSlot(1100)->pixels();
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) ref[y * 40 + x] = x < 20 ? 0u : 0x00FFFFFFu;
  test::FillSlot(*doc, 0, 0x00808080u);
  std::vector<int32_t> D(1600);
  doc->Canvas().ComputeDifferenceMap(D.data());
  FillTipRect(*doc, 2, 8, 8, 0, 0, 8, 8, 0x00FFFFFFu);
  CStrokeCanvas& c = doc->Canvas();
  EXPECT_LT(c.ScoreStrokeRefine(2, 8, 20, 4, 4, 1, 0, 0, D.data(), 1100), 0);
  DocTestAccess::ScoreMix(c) = 255;
  const int64_t side = c.ScoreStrokeRefine(2, 8, 20, 4, 4, 1, 0, 0, D.data(), 1100);
  const int64_t edge = c.ScoreStrokeRefine(2, 20, 20, 4, 4, 1, 0, 0, D.data(), 1100);
  EXPECT_GT(side, 40 * 380);
  EXPECT_LT(edge, side / 4);
  DocTestAccess::ScoreMix(c) = 0;
}

// The run's parallel search scores a brush's tries against bars of its own
// and settles the brush's bar afterwards from the passes kept: the score for
// any bar must follow from them (the probe where the bar passes over it,
// else the finer sum, which must have been made whenever the kept bar let
// the probe through), plain and blended, at the edges and off the picture.
TEST(DocSearch, KeptPassesGiveTheScoreForEveryBar) {
  auto doc = MakeDoc(160, 120);
  test::MakeBrushSheet(*doc);
  CISImageEx photo;
  test::LoadPhotoReference(*doc, photo, "photos/chelsea.png", 160, 120);
  test::FillSlot(*doc, 0, 0x00808080u);
  std::vector<int32_t> err(160 * 120);
  doc->Canvas().ComputeDifferenceMap(err.data());
  CStrokeCanvas& c = doc->Canvas();
  SearchRandom rng(5);
  int finer = 0, probeOnly = 0;
  for (int mix : {0, 200}) {
    DocTestAccess::ScoreMix(c) = mix;
    for (int i = 0; i < 300; ++i) {
      const int slot = 2 + static_cast<int>(rng() % 100u);
      const auto* tip = c.GetImageSlot(slot);
      const int32_t x = static_cast<int32_t>(rng() % 200u) - 20, y = static_cast<int32_t>(rng() % 160u) - 20;
      const float k = 0.3f + static_cast<float>(rng() % 1000u) / 400.0f;
      const float theta = static_cast<float>(rng() % 6283u) / 1000.0f;
      const int64_t kept = static_cast<int64_t>(rng() % 60000u);
      CStrokeCanvas::SearchPasses p;
      const int64_t s = c.ScoreStrokeSearch(slot, x, y, tip->width / 2, tip->height / 2, k, theta, kept, err.data(), 1100, p);
      ASSERT_EQ(s, c.ScoreStrokeSearch(slot, x, y, tip->width / 2, tip->height / 2, k, theta, kept, err.data(), 1100));
      ASSERT_EQ(p.finer, 4 * kept < 5 * p.probe) << "try " << i;
      (p.finer ? finer : probeOnly)++;
      for (int64_t bar : {int64_t{0}, kept / 2, kept, 2 * kept + 1000, p.probe, p.probe * 4 / 5}) {
        const int64_t want = c.ScoreStrokeSearch(slot, x, y, tip->width / 2, tip->height / 2, k, theta, bar, err.data(), 1100);
        if (4 * bar >= 5 * p.probe) {
          EXPECT_EQ(want, p.probe) << "try " << i << " bar " << bar;
        } else if (p.finer) {
          EXPECT_EQ(want, p.full) << "try " << i << " bar " << bar;
        }
      }
    }
  }
  DocTestAccess::ScoreMix(c) = 0;
  EXPECT_GT(finer, 50);
  EXPECT_GT(probeOnly, 50);
}

// The detail strokes' edge directions: along a horizontal edge the angle is
// level (0 or pi), along a vertical one upright; flat places have none.
TEST(DocSearch, EdgeTangentsRunAlongTheEdges) {
  auto doc = MakeDoc(60, 60);
  uint32_t* ref = doc->Canvas().GetImageSlot(1100)->pixels();
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x) ref[y * 60 + x] = (x < 30 ? y < 15 : x < 45) ? 0u : 0x00FFFFFFu;
  CStrokeCanvas& c = doc->Canvas();
  c.BuildEdgeTangents();
  float a = 0;
  auto level = [](float v) { return std::fabs(std::sin(v)); };
  ASSERT_TRUE(c.EdgeTangentAt(10, 15, a));
  EXPECT_LT(level(a), 0.1f);
  ASSERT_TRUE(c.EdgeTangentAt(45, 40, a));
  EXPECT_GT(level(a), 0.99f);
  EXPECT_FALSE(c.EdgeTangentAt(10, 45, a));
  EXPECT_FALSE(c.EdgeTangentAt(-1, 5, a));
  c.ClearEdgeTangents();
  EXPECT_FALSE(c.EdgeTangentAt(10, 15, a));
}

// The run lays each stroke twice: on the working canvas and at twice the size
// on the full canvas, whose two-by-two blocks are the working pixels. The
// full-canvas stroke must cover the same part of the picture: its paint's
// centre, in working pixels, is the working stroke's, inside the picture and
// where either stroke is cut off by its edges. (Laid on the block's top-left
// pixel, the painting was half a full pixel up and left of its picture and
// its last row and column were left thin: the ground showed through there.)
TEST(DocSearch, RunStrokesLandAtTheSamePlaceOnBothCanvases) {
  constexpr int W = 48, H = 40, T = 16;
  struct Place {
    int32_t x, y;
    float angle;
  };
  for (const Place& at : {Place{20, 17, 0.0f}, Place{20, 17, 0.7f}, Place{W - 1, H - 1, 0.0f},
                          Place{W - 1, H / 2, 2.2f}, Place{0, 0, 0.0f}}) {
    SCOPED_TRACE(testing::Message() << "stroke at " << at.x << ", " << at.y << ", angle " << at.angle);
    auto doc = MakeDoc(W, H);
    // A soft black disc on white canvases.
    ASSERT_TRUE(doc->Canvas().AllocImageSlot(2, T, T));
    uint32_t* tip = doc->Canvas().GetImageSlot(2)->pixels();
    for (int y = 0; y < T; ++y)
      for (int x = 0; x < T; ++x) {
        const float d = std::hypot(x + 0.5f - T / 2.0f, y + 0.5f - T / 2.0f) / (T / 2.0f);
        tip[y * T + x] = static_cast<uint32_t>(std::clamp((1.0f - d) * 400.0f, 0.0f, 255.0f)) << 24;
      }
    test::FillSlot(*doc, 0, 0x00FFFFFFu);
    test::FillSlot(*doc, 1110, 0x00FFFFFFu);
    StrokeCandidate c;
    c.slot = 2, c.x = at.x, c.y = at.y, c.scale = 1.0f, c.angle = at.angle, c.score = 1;
    ASSERT_TRUE(doc->Canvas().LayRunStroke(c, CWYLDoc::RunStrokeSettings{}));
    doc->Canvas().FinishLayerStamps();
    // The paint's centre (weighted by how dark it made each pixel) in working
    // pixels from the picture's top-left corner; `side` is the side of the
    // slot's pixels in working pixels.
    auto centre = [](const CWYLDoc::ImageSlot& s, double side) {
      double sum = 0, sx = 0, sy = 0;
      for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
          const double w = 255 - (s.pixels()[y * s.width + x] & 0xFF);
          sum += w, sx += w * (x + 0.5) * side, sy += w * (y + 0.5) * side;
        }
      return std::pair{sx / sum, sy / sum};
    };
    const auto [wx, wy] = centre(*doc->Canvas().GetImageSlot(0), 1.0);
    const auto [fx, fy] = centre(*doc->Canvas().GetImageSlot(1110), 0.5);
    EXPECT_NEAR(fx, wx, 0.05);
    EXPECT_NEAR(fy, wy, 0.05);
  }
}

}  // namespace
}  // namespace wyl
