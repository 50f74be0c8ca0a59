// A small painting: a few hundred strokes from a generated 10 x 10 brush
// sheet onto the canvas slots, guided by direction fields built from a real
// photograph. Checks coverage, the colour error against the photograph
// falling as strokes are added, the error map kept current by the stamps,
// and reproducibility with a fixed seed (serial and parallel alike).
#include <gtest/gtest.h>

#include <fstream>

#include "document/wyl_doc.h"
#include "painting/color_helpers.h"
#include "platform/core/crt_rand.h"
#include "tests/document/doc_test_access.h"
#include "tests/document/stroke_fixture.h"

namespace wyl {
namespace {

constexpr int kW = 240, kH = 160;

struct PaintResult {
  std::vector<uint32_t> layer;
  std::vector<int64_t> errorTrace;  // error sum after every 50 strokes
  double covered = 0;               // share of pixels with any paint
  int curvedHandled = 0;
  bool errorMapCurrent = false;
};

struct PaintOptions {
  bool parallel = true;
  uint32_t seed = 1234;
  int strokes = 400;
  bool curved = false;
  bool coveragePass = false;
  int32_t divide = 0, topUpDivide = 0;  // the canvas's divided colour
};

std::unique_ptr<CWYLDoc> MakePaintingDoc(CISImageEx& photo) {
  auto doc = std::make_unique<CWYLDoc>();
  EXPECT_TRUE(doc->Canvas().PrepareStrokeSlots(kW, kH));
  test::MakeBrushSheet(*doc);
  test::LoadPhotoReference(*doc, photo, "photos/coffee.png", kW, kH);
  test::FillSlot(*doc, 0, 0x00FFFFFF);
  test::FillSlot(*doc, 1110, 0x00FFFFFF);
  std::vector<uint8_t> grey = test::GreyOf(photo);
  doc->Canvas().FeatureField().ComputeFromImage(grey.data(), kW, kH, 10, 256);
  doc->Canvas().SetStrokeInput(&photo);
  EXPECT_TRUE(doc->Canvas().BuildSweepField());
  doc->Canvas().SweepField().Smooth(20, 3);
  return doc;
}

PaintResult Paint(const PaintOptions& o, std::unique_ptr<CWYLDoc>* keep = nullptr) {
  CISImageEx photo;
  auto doc = MakePaintingDoc(photo);
  PaintResult res;
  doc->Canvas().SetMultiThreading(o.parallel);
  doc->Canvas().StrokeRng().seed(o.seed);
  crt_srand(1);
  doc->Canvas().SetCoverageTracking(1);
  std::vector<int32_t> err(kW * kH);
  doc->Canvas().ComputeDifferenceMap(err.data());
  res.errorTrace.push_back(test::ErrorSum(err));
  StrokeSearchPlan search;
  search.firstSlot = 2;
  search.slotCount = 100;
  search.minScale = 0.6f;
  search.scaleRange = 1.4f;
  search.x1 = kW;
  search.y1 = kH;
  search.field = &doc->Canvas().FeatureField();
  search.sweepField = &doc->Canvas().SweepField();
  search.errorMap = err.data();
  search.candidates = 32;
  search.wave = 16;
  const uint32_t* ref = doc->Canvas().GetImageSlot(1100)->pixels();
  for (int i = 0; i < o.strokes; ++i) {
    const StrokeCandidate c = doc->Canvas().RunCandidateSearch(search, doc->Canvas().StrokeRng(), o.parallel);
    if (c.valid()) {
      const auto* tip = doc->Canvas().GetImageSlot(c.slot);
      const int hw = tip->width / 2, hh = tip->height / 2;
      StampParams p;
      p.colour = doc->Canvas().SampleFootprintMeanColour({c.slot, c.x, c.y, hw, hh, c.scale, c.angle}, ref);
      p.mixAmount = 230;
      p.mixMode = 1;
      p.jitterBlue = (i % 5) - 2;
      bool done = false;
      if (o.curved) {
        const int r = doc->Canvas().PaintCurvedStrokes(c.slot, doc->Canvas().GetBrushTipAngle(c.slot - 2), c.score, c.x, c.y,
                                              c.scale, c.angle, err.data(), p);
        res.curvedHandled += r;
        done = r != 0;
      }
      if (!done) {
        doc->Canvas().StampBrushTinted({c.slot, 2 * c.x, 2 * c.y, hw, hh, 2 * c.scale, c.angle, true}, p);
        doc->Canvas().StampBrush({c.slot, c.x, c.y, hw, hh, c.scale, c.angle}, err.data(), p);
      }
      ++DocTestAccess::StrokeCounter(doc->PaintRun());
    }
    if ((i + 1) % 50 == 0) res.errorTrace.push_back(test::ErrorSum(err));
  }
  if (o.coveragePass) {
    doc->Canvas().SetDivideAmount(o.divide, o.topUpDivide);
    CoveragePassArgs a;
    a.errorMap = err.data();
    a.firstSlot = 2;
    a.endSlot = 102;
    a.minScale = 0.6f;
    a.scaleRange = 1.4f;
    a.mixAmount = 230;
    a.useField = 1;
    a.colorJitter = 6;
    doc->Canvas().RunCoveragePass(a);
    res.errorTrace.push_back(test::ErrorSum(err));
  }
  std::vector<int32_t> fresh(kW * kH);
  doc->Canvas().ComputeDifferenceMap(fresh.data());
  res.errorMapCurrent = fresh == err;
  int covered = 0;
  for (uint8_t v : doc->Canvas().CoverageMap()) covered += v > 0;
  res.covered = static_cast<double>(covered) / (kW * kH);
  doc->Canvas().DownsampleImageSlot(1000, 1110);
  const auto* layer = doc->Canvas().GetImageSlot(1110);
  res.layer.assign(layer->pixels(), layer->pixels() + static_cast<size_t>(layer->width) * layer->height);
  if (keep) *keep = std::move(doc);
  return res;
}

void WriteArtefact(const CWYLDoc& doc, int slot, const char* name) {
  const auto* s = doc.Canvas().GetImageSlot(slot);
  std::ofstream f(test::ArtefactDir() / name, std::ios::binary);
  f << "P6\n" << s->width << " " << s->height << "\n255\n";
  for (int i = 0; i < s->width * s->height; ++i) {
    const uint32_t p = s->pixels()[i];
    const char rgb[3] = {static_cast<char>((p >> 16) & 255), static_cast<char>((p >> 8) & 255),
                         static_cast<char>(p & 255)};
    f.write(rgb, 3);
  }
}

TEST(DocPainting, ErrorFallsAndCanvasGetsCovered) {
  std::unique_ptr<CWYLDoc> doc;
  const PaintResult r = Paint(PaintOptions{}, &doc);
  WriteArtefact(*doc, 1000, "doc_painting_straight.ppm");
  ASSERT_EQ(r.errorTrace.size(), 9u);
  for (size_t i = 1; i < r.errorTrace.size(); ++i)
    EXPECT_LT(r.errorTrace[i], r.errorTrace[i - 1]) << "after " << i * 50 << " strokes";
  EXPECT_LT(r.errorTrace.back(), r.errorTrace.front() * 6 / 10);
  EXPECT_GT(r.covered, 0.6);
  EXPECT_TRUE(r.errorMapCurrent);
}

TEST(DocPainting, SameSeedSamePictureSerialOrParallel) {
  PaintOptions o;
  o.strokes = 250;
  const PaintResult a = Paint(o);
  const PaintResult b = Paint(o);
  o.parallel = false;
  const PaintResult c = Paint(o);
  EXPECT_EQ(a.layer, b.layer);
  EXPECT_EQ(a.layer, c.layer);
  EXPECT_EQ(a.errorTrace, c.errorTrace);
  o.seed = 99;
  const PaintResult d = Paint(o);
  EXPECT_NE(a.layer, d.layer);
}

TEST(DocPainting, CurvedStrokesFollowTheSweepFieldReproducibly) {
  PaintOptions o;
  o.strokes = 300;
  o.curved = true;
  std::unique_ptr<CWYLDoc> doc;
  const PaintResult a = Paint(o, &doc);
  WriteArtefact(*doc, 1000, "doc_painting_curved.ppm");
  EXPECT_GT(a.curvedHandled, 30);
  EXPECT_LT(a.errorTrace.back(), a.errorTrace.front() * 7 / 10);
  EXPECT_TRUE(a.errorMapCurrent);
  o.parallel = false;
  const PaintResult b = Paint(o);
  EXPECT_EQ(a.layer, b.layer);
}

TEST(DocPainting, CoveragePassClosesBarePatches) {
  PaintOptions o;
  o.strokes = 150;
  std::unique_ptr<CWYLDoc> before;
  const PaintResult a = Paint(o, &before);
  o.coveragePass = true;
  std::unique_ptr<CWYLDoc> after;
  const PaintResult b = Paint(o, &after);
  auto bare = [](const CWYLDoc& d) {
    int n = 0;
    for (uint8_t v : d.Canvas().CoverageMap()) n += v < 48;
    return n;
  };
  EXPECT_LT(bare(*after), bare(*before) / 2);
  EXPECT_LE(b.errorTrace.back(), a.errorTrace.back());
  EXPECT_EQ(after->Canvas().CoverageTracking(), 0);
  EXPECT_TRUE(b.errorMapCurrent);
}

// The top-up's dots are divided by their own amount, not the strokes'.
TEST(DocPainting, CoveragePassDividesByTheTopUpsOwnAmount) {
  PaintOptions o;
  o.strokes = 150;
  o.coveragePass = true;
  const PaintResult plain = Paint(o);
  o.divide = 60;
  EXPECT_EQ(Paint(o).layer, plain.layer) << "the strokes' amount reaches the top-up";
  o.divide = 0;
  o.topUpDivide = 60;
  const PaintResult divided = Paint(o);
  ASSERT_EQ(divided.layer.size(), plain.layer.size());
  // Its dots turned warmer here and cooler there than the plain top-up's.
  int warmer = 0, cooler = 0;
  for (size_t i = 0; i < plain.layer.size(); ++i) {
    const int dr = static_cast<int>((divided.layer[i] >> 16) & 255) - static_cast<int>((plain.layer[i] >> 16) & 255);
    warmer += dr > 2;
    cooler += dr < -2;
  }
  EXPECT_GT(warmer, 50);
  EXPECT_GT(cooler, 50);
}

// A watercolour's top-up keeps the paper where it is a light: a white strip
// across a pink picture, which the washes left bare as the picture shows it,
// takes no dab of the pink around it, while a gap the washes left in the
// pink is closed as before.
TEST(DocPainting, WatercolourTopUpKeepsThePaperLights) {
  constexpr int W = 120, H = 80;
  constexpr uint32_t kPink = 0x00E0A0A0, kPaper = 0x00FFFFFF;
  const auto strip = [](int y) { return y >= 36 && y <= 43; };
  const auto gap = [](int x, int y) { return x >= 20 && x < 30 && y >= 60 && y < 70; };
  struct Result {
    int stripMarked = 0;   // strip pixels the pass laid colour on
    int64_t gapError = 0;  // the gap's error after the pass
  };
  const auto topUp = [&](bool keepLights) {
    auto doc = test::MakeDoc(W, H);
    test::MakeBrushSheet(*doc);
    CStrokeCanvas& c = doc->Canvas();
    uint32_t* ref = c.GetImageSlot(1100)->pixels();
    uint32_t* canvas = c.GetImageSlot(0)->pixels();
    uint32_t* full = c.GetImageSlot(1110)->pixels();
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const size_t i = static_cast<size_t>(y) * W + x;
        ref[i] = strip(y) ? kPaper : kPink;
        const bool bare = strip(y) || gap(x, y);
        canvas[i] = bare ? kPaper : kPink;
        c.CoverageMap()[i] = bare ? 0 : 255;
        for (int k = 0; k < 4; ++k) full[static_cast<size_t>(2 * y + k / 2) * 2 * W + 2 * x + k % 2] = canvas[i];
      }
    std::vector<int32_t> err(W * H);
    c.ComputeDifferenceMap(err.data());
    crt_srand(1);
    CoveragePassArgs a;
    a.errorMap = err.data();
    a.firstSlot = 2;
    a.endSlot = 102;
    a.minScale = 0.35f;
    a.scaleRange = 0.35f;
    a.mixAmount = 255;
    a.keepPaperLights = keepLights ? 1 : 0;
    c.RunCoveragePass(a);
    Result r;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const size_t i = static_cast<size_t>(y) * W + x;
        if (strip(y)) r.stripMarked += PackedColourDistance(canvas[i], kPaper) > 12;
        if (gap(x, y)) r.gapError += err[i];
      }
    return r;
  };
  const int64_t gapBefore = 10 * 10 * PackedColourDistance(kPaper, kPink);
  const Result plain = topUp(false), kept = topUp(true);
  EXPECT_GT(plain.stripMarked, 0) << "the plain top-up lays the pink over the strip";
  EXPECT_EQ(kept.stripMarked, 0);
  EXPECT_LT(plain.gapError, gapBefore / 2);
  EXPECT_LT(kept.gapError, gapBefore / 2) << "the gap in the pink is closed";
}

}  // namespace
}  // namespace wyl
