// Brush-tip profiles and their cache, path strokes, sweep scoring, the
// curved-stroke rules, the map tests, and the structure map and sweep field.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "document/wyl_doc.h"
#include "tests/document/stroke_fixture.h"
#include "tests/support/doc_host.h"
#include "tests/document/doc_test_access.h"

namespace wyl {
namespace {

using test::MakeDoc;

// A horizontal opaque bar `rows` pixels thick across a 20 x 9 tip.
void BarTip(CWYLDoc& doc, int slot, int rows) {
  ASSERT_TRUE(doc.Canvas().AllocImageSlot(slot, 20, 9));
  test::FillSlot(doc, slot, 0);
  uint32_t* p = doc.Canvas().GetImageSlot(slot)->pixels();
  for (int y = 4; y < 4 + rows; ++y)
    for (int x = 0; x < 20; ++x) p[y * 20 + x] = 0xFF808080u;
}

TEST(DocSweep, ProfileNeedsMoreThanTwoOpaquePixelsASlice) {
  auto doc = MakeDoc(32, 32);
  // Two rows: 510 a slice, not above 510 (only the centre slice, which takes
  // two columns by the truncation toward zero, passes: far below the span).
  BarTip(*doc, 2, 2);
  EXPECT_EQ(doc->Canvas().AnalyzeBrushTip(2, 0.0f), nullptr);
  BarTip(*doc, 3, 3);
  const BrushTipProfile* p = doc->Canvas().AnalyzeBrushTip(3, 0.0f);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->span, 19.0f);  // 20 columns in 19 slices
  EXPECT_EQ(p->binCount, 2 * p->centreBin + 1);
  ASSERT_TRUE(doc->Canvas().AllocImageSlot(4, 3, 10));
  test::FillSlot(*doc, 4, 0xFFFFFFFFu);
  EXPECT_EQ(doc->Canvas().AnalyzeBrushTip(4, 0.0f), nullptr);
  EXPECT_EQ(doc->Canvas().BrushProfiles()[4], nullptr);  // never measured, never cached
}

TEST(DocSweep, ProfileCacheKey) {
  auto doc = MakeDoc(32, 32);
  doc->m_brushEngine.m_nSweepMinSpan = 0;
  BarTip(*doc, 2, 4);
  const BrushTipProfile* a = doc->Canvas().AnalyzeBrushTip(2, 0.0f);
  ASSERT_NE(a, nullptr);
  // -0.0 finds the profile measured at 0.0.
  EXPECT_EQ(doc->Canvas().AnalyzeBrushTip(2, -0.0f), a);
  // A raised minimum span does not affect a cached usable profile...
  doc->m_brushEngine.m_nSweepMinSpan = 100;
  EXPECT_EQ(doc->Canvas().AnalyzeBrushTip(2, 0.0f), a);
  // ...until the brush set is reloaded.
  doc->Canvas().NextBrushGeneration();
  EXPECT_EQ(doc->Canvas().AnalyzeBrushTip(2, 0.0f), nullptr);
  doc->m_brushEngine.m_nSweepMinSpan = 0;
  EXPECT_NE(doc->Canvas().AnalyzeBrushTip(2, 1.5707964f), nullptr);  // across the bar: short
  // Faint pixels change nothing.
  BarTip(*doc, 5, 4);
  doc->Canvas().GetImageSlot(5)->pixels()[0] = 0x08FFFFFFu;
  const BrushTipProfile* b = doc->Canvas().AnalyzeBrushTip(5, 0.0f);
  const BrushTipProfile* c = doc->Canvas().AnalyzeBrushTip(2, 0.0f);
  ASSERT_TRUE(b && c);
  EXPECT_EQ(b->halfWidth, c->halfWidth);
  EXPECT_EQ(b->centreLine, c->centreLine);
}

TEST(DocSweep, PathStrokeCeilingCutAndScratchReuse) {
  auto doc = MakeDoc(100, 60);
  doc->m_brushEngine.m_nSweepMinSpan = 0;
  BarTip(*doc, 2, 5);
  test::FillSlot(*doc, 0, 0);
  // A straight path three tip lengths long, ceiling 1.8: the end is not painted.
  std::vector<PathPoint> path;
  for (int k = 0; k <= 30; ++k) path.push_back({10.0f + 2 * k, 30.0f});
  StampParams p;
  std::vector<int32_t> err(100 * 60, 0);
  doc->Canvas().RenderPathStroke(2, path.data(), static_cast<int>(path.size()), 2.0f, 1.0f, 0.16f, 1.8f, 0.0f, 1, err.data(),
                        p, nullptr);
  const uint32_t* c = doc->Canvas().GetImageSlot(0)->pixels();
  EXPECT_NE(c[30 * 100 + 20] & 0xFF, 0u);
  EXPECT_EQ(c[30 * 100 + 66] & 0xFF, 0u);  // beyond 1.8 x 20 = 36 pixels of path
  const int64_t cap = doc->Canvas().ScratchCapacity();
  EXPECT_GT(cap, 0);
  doc->Canvas().RenderPathStroke(2, path.data(), 10, 2.0f, 1.0f, 0.16f, 1.8f, 0.0f, 1, err.data(), p, nullptr);
  EXPECT_EQ(doc->Canvas().ScratchCapacity(), cap);
  // Degenerate input paints nothing.
  test::FillSlot(*doc, 0, 0);
  doc->Canvas().RenderPathStroke(2, path.data(), 1, 2.0f, 1.0f, 0.16f, 1.8f, 0.0f, 1, err.data(), p, nullptr);
  doc->Canvas().RenderPathStroke(2, path.data(), 10, 2.0f, 0.0f, 0.16f, 1.8f, 0.0f, 1, err.data(), p, nullptr);
  for (int i = 0; i < 6000; ++i) ASSERT_EQ(c[i], 0u);
}

// A path along the canvas's edge paints up to the edge on every side, on
// the working canvas and on the paint layer: the rows and columns at the
// border are covered as any others.
TEST(DocSweep, APathAlongAnEdgePaintsTheBorderPixels) {
  auto doc = MakeDoc(100, 60);
  doc->m_brushEngine.m_nSweepMinSpan = 0;
  ASSERT_TRUE(doc->Canvas().AllocImageSlot(2, 20, 9));
  test::FillSlot(*doc, 2, 0xFF808080u);  // opaque all across: the path runs down its middle
  StampParams p;
  std::vector<int32_t> err(100 * 60, 0);
  for (const int target : {1, 0}) {
    const CWYLDoc::ImageSlot& canvas = *doc->Canvas().GetImageSlot(target == 1 ? 0 : 1110);
    const int32_t W = canvas.width, H = canvas.height;
    struct Edge {
      float x0, y0, dx, dy;
      int32_t px, py;  // a border pixel the path runs over
    };
    const float r = static_cast<float>(W - 1), b = static_cast<float>(H - 1);
    for (const Edge& e : {Edge{10, 0, 2, 0, 20, 0}, Edge{10, b, 2, 0, 20, H - 1}, Edge{0, 10, 0, 2, 0, 20},
                          Edge{r, 10, 0, 2, W - 1, 20}}) {
      SCOPED_TRACE(testing::Message() << "target " << target << ", border pixel " << e.px << "," << e.py);
      test::FillSlot(*doc, target == 1 ? 0 : 1110, 0);
      std::vector<PathPoint> path;
      for (int k = 0; k <= 15; ++k) path.push_back({e.x0 + e.dx * k, e.y0 + e.dy * k});
      doc->Canvas().RenderPathStroke(2, path.data(), static_cast<int>(path.size()), 2.0f, 1.0f, 0.16f, 1.8f, 0.0f,
                                     target, err.data(), p, nullptr);
      doc->Canvas().FinishLayerStamps();
      EXPECT_NE(canvas.pixels()[e.py * W + e.px] & 0xFF, 0u);
    }
  }
}

// The loupe of a paused run shows the paint layer with every stamp laid
// behind the worker already in it.
TEST(DocSweep, TheLoupeShowsTheStampsLaidBehind) {
  auto loupe = [](bool behind) {
    auto doc = MakeDoc(100, 60);
    BarTip(*doc, 2, 5);
    test::FillSlot(*doc, 1110, 0x20406080u);
    CStrokeCanvas& canvas = doc->Canvas();
    canvas.SetMultiThreading(behind ? 1 : 0);
    StampParams p;
    p.colour = 0x00C03010u;
    for (int k = 0; k < 4; ++k) canvas.StampLayerBehind({2, 40 + 30 * k, 60, 10, 4, 6.0f, 0.4f * k}, p, k % 2 == 1);
    doc->App().m_bPaused = 1;
    canvas.SetLoupeX(0.5);
    canvas.SetLoupeY(0.5);
    canvas.UpdateZoomLoupe(1000, 1110, true);
    const uint8_t* b = canvas.ZoomLoupe().GetData();
    std::vector<uint8_t> out;
    if (b) out.assign(b, b + 200 * 200 * 4);
    canvas.FinishLayerStamps();
    return out;
  };
  const std::vector<uint8_t> atOnce = loupe(false), behind = loupe(true);
  ASSERT_EQ(atOnce.size(), size_t{200 * 200 * 4});
  EXPECT_TRUE(atOnce == behind);
  // The stamps are in the part shown.
  std::vector<uint8_t> plain;
  {
    auto doc = MakeDoc(100, 60);
    test::FillSlot(*doc, 1110, 0x20406080u);
    doc->App().m_bPaused = 1;
    doc->Canvas().SetLoupeX(0.5);
    doc->Canvas().SetLoupeY(0.5);
    doc->Canvas().UpdateZoomLoupe(1000, 1110, true);
    const uint8_t* b = doc->Canvas().ZoomLoupe().GetData();
    ASSERT_NE(b, nullptr);
    plain.assign(b, b + 200 * 200 * 4);
  }
  EXPECT_FALSE(atOnce == plain);
}

// The run lays its paint-layer stamps and paths behind its search: what is
// laid behind, once waited for, is the same paint layer (and height) as what
// is laid at once, for the stamp and the tinted, recoloured path alike (the
// path drawn in bands of rows side by side, or whole).
TEST(DocSweep, LaidBehindEqualsLaidAtOnce) {
  auto paint = [](bool behind) {
    auto doc = MakeDoc(100, 60);
    doc->m_brushEngine.m_nSweepMinSpan = 0;
    BarTip(*doc, 2, 5);
    test::FillSlot(*doc, 1110, 0x20406080u);
    CStrokeCanvas& canvas = doc->Canvas();
    canvas.HeightMap().assign(static_cast<size_t>(200) * 120, 10);
    canvas.SetHeightLevelMode(1);
    canvas.SetMultiThreading(behind ? 1 : 0);
    DocTestAccess::LayBehind(*doc) = behind ? 1 : 0;
    StampParams p;
    p.mixAmount = 90;
    p.colour = 0x00C03010u;
    p.jitterRed = 7;
    std::vector<PathPoint> path;
    std::vector<uint32_t> colours;
    for (int k = 0; k <= 40; ++k) {
      path.push_back({20.0f + 3 * k, 60.0f + 45.0f * std::sin(k * 0.2f)});  // a box of over 64 rows
      colours.push_back(0x00102030u + static_cast<uint32_t>(k) * 0x00030201u);
    }
    for (int round = 0; round < 3; ++round) {
      canvas.SetHeightCeiling(100 + 50 * round);  // taken when the stamp is set up
      canvas.StampLayerBehind({2, 60 + 30 * round, 50, 10, 4, 2.5f, 0.3f * round}, p, round == 1);
      canvas.RenderPathStroke(2, path.data(), static_cast<int>(path.size()), 6.0f, 2.0f, 0.16f, 1.8f, 0.0f, 0,
                              nullptr, p, round == 2 ? nullptr : colours.data());
    }
    canvas.FinishLayerStamps();
    const auto& layer = *canvas.GetImageSlot(1110);
    std::vector<uint32_t> out(layer.pixels(), layer.pixels() + static_cast<size_t>(layer.width) * layer.height);
    out.insert(out.end(), canvas.HeightMap().begin(), canvas.HeightMap().end());
    return out;
  };
  const std::vector<uint32_t> atOnce = paint(false), behind = paint(true);
  EXPECT_EQ(atOnce, behind);
  EXPECT_NE(std::count(atOnce.begin(), atOnce.begin() + 200 * 120, 0x20406080u), 200 * 120);
}

TEST(DocSweep, BehindWorkerKeepsOrderAndPassesOnFailures) {
  BehindWorker worker;
  std::vector<int> done;
  for (int k = 0; k < 50; ++k) worker.Post([&done, k] { done.push_back(k); });
  worker.Wait();
  ASSERT_EQ(done.size(), 50u);
  for (int k = 0; k < 50; ++k) EXPECT_EQ(done[static_cast<size_t>(k)], k);
  worker.Post([] { throw std::runtime_error("no memory"); });
  EXPECT_THROW(worker.Wait(), std::runtime_error);
  worker.Wait();  // the failure is passed on once
  worker.Post([&done] { done.push_back(99); });
  worker.Wait();
  EXPECT_EQ(done.back(), 99);
  // Idle for longer than it waits awake, the worker has gone to sleep; the
  // next job still wakes it.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  worker.Post([&done] { done.push_back(100); });
  worker.Wait();
  EXPECT_EQ(done.back(), 100);
}

TEST(DocSweep, BehindWorkerQueuesWhileAJobRunsAndDropsTheRestOnAFailure) {
  BehindWorker worker;
  std::mutex gate;
  std::vector<int> done;
  {
    // The first job holds the worker; the next ones are queued, not waited
    // for (Post would never return if it waited here).
    std::unique_lock<std::mutex> hold(gate);
    worker.Post([&] {
      std::lock_guard<std::mutex> g(gate);
      done.push_back(0);
    });
    for (int k = 1; k < static_cast<int>(BehindWorker::kDepth); ++k) worker.Post([&done, k] { done.push_back(k); });
  }
  worker.Wait();
  ASSERT_EQ(done.size(), BehindWorker::kDepth);
  for (size_t k = 0; k < done.size(); ++k) EXPECT_EQ(done[k], static_cast<int>(k));
  // A failure drops what was queued after it and is passed on once.
  done.clear();
  {
    std::unique_lock<std::mutex> hold(gate);
    worker.Post([&] {
      std::lock_guard<std::mutex> g(gate);
      throw std::runtime_error("no memory");
    });
    worker.Post([&done] { done.push_back(1); });
  }
  EXPECT_THROW(worker.Wait(), std::runtime_error);
  EXPECT_TRUE(done.empty());
  worker.Post([&done] { done.push_back(2); });
  worker.Wait();
  EXPECT_EQ(done, std::vector<int>{2});
}

TEST(DocSweep, SweepScoreAndPaintedCurve) {
  auto doc = MakeDoc(100, 60);
  doc->m_brushEngine.m_nSweepMinSpan = 0;
  BarTip(*doc, 2, 5);
  std::vector<int32_t> err(100 * 60, 300);
  test::FillSlot(*doc, 1100, 0x00808080);
  std::vector<PathPoint> path;
  for (int k = 0; k <= 10; ++k) path.push_back({30.0f + 2 * k, 30.0f});
  doc->m_brushEngine.m_bSweepFairScore = 0;
  const int64_t sparse = doc->Canvas().ScoreSweepPath(2, path.data(), 11, 2.0f, 1.0f, 0.16f, 1.8f, 0.0f, err.data());
  doc->m_brushEngine.m_bSweepFairScore = 1;
  const int64_t dense = doc->Canvas().ScoreSweepPath(2, path.data(), 11, 2.0f, 1.0f, 0.16f, 1.8f, 0.0f, err.data());
  EXPECT_GT(sparse, 0);
  EXPECT_GT(dense, sparse);
  EXPECT_EQ(doc->Canvas().ScoreSweepPath(2, path.data(), 11, 2.0f, 1.0f, 0.16f, 1.8f, 0.0f, nullptr), 0);
}

TEST(DocSweep, CurvedStrokeRules) {
  auto doc = MakeDoc(120, 80);
  test::MakeBrushSheet(*doc);
  CISImageEx photo;
  test::LoadPhotoReference(*doc, photo, "photos/astronaut.png", 120, 80);
  std::vector<int32_t> err(120 * 80);
  doc->Canvas().ComputeDifferenceMap(err.data());
  StampParams p;
  // No sweep field: declined.
  EXPECT_EQ(doc->Canvas().PaintCurvedStrokes(50, 0, 0, 60, 40, 1, 0, err.data(), p), 0);
  doc->Canvas().SetStrokeInput(&photo);
  ASSERT_TRUE(doc->Canvas().BuildSweepField());
  // Mouse modes 2, 4 and 5 are always straight.
  DocTestAccess::MousePaintX(*doc) = 0.5;
  for (int mode : {2, 4, 5}) {
    doc->Canvas().SetMouseBrushMode(mode);
    EXPECT_EQ(doc->Canvas().PaintCurvedStrokes(50, 0, 0, 60, 40, 1, 0, err.data(), p), 0);
  }
  // Mouse spacing: a second start closer than 0.4 tip lengths is dropped.
  doc->Canvas().SetMouseBrushMode(0);
  doc->Canvas().PaintCurvedStrokes(50, 0, 0, 60, 40, 1, 0, err.data(), p);
  EXPECT_EQ(doc->Canvas().LastSweepStart()[0], 60.0f);
  EXPECT_EQ(doc->Canvas().PaintCurvedStrokes(50, 0, 0, 61, 40, 1, 0, err.data(), p), 1);
  EXPECT_EQ(doc->Canvas().LastSweepStart()[0], 60.0f);
}

// A curved stroke runs on from where its colour was taken, out of an edge's
// shade into a clear sky: it is laid only where its colour brings the canvas
// nearer the picture along its path, else the run lays a straight stroke.
TEST(DocSweep, ACurvedStrokeIsLaidOnlyInAColourItsPathHas) {
  auto doc = MakeDoc(120, 80);
  test::MakeBrushSheet(*doc);
  CISImageEx photo;
  test::LoadPhotoReference(*doc, photo, "photos/astronaut.png", 120, 80);
  doc->Canvas().SetStrokeInput(&photo);
  ASSERT_TRUE(doc->Canvas().BuildSweepField());
  // The field follows the photo; the picture the strokes match is one flat
  // blue, and the canvas is 30 levels from it everywhere.
  constexpr uint32_t kSky = 0x00305080u;
  test::FillSlot(*doc, 1100, kSky);
  auto laid = [&](uint32_t colour) {
    int painted = 0;
    for (int y = 20; y <= 60; y += 10)
      for (int x = 20; x <= 100; x += 10) {
        std::vector<int32_t> err(120 * 80, 30);
        StampParams p;
        p.colour = colour;
        painted += doc->Canvas().PaintCurvedStrokes(50, 0, 0, x, y, 1, 0, err.data(), p);
      }
    return painted;
  };
  EXPECT_GT(laid(kSky), 0);
  EXPECT_GT(laid(kSky + 0x00060606u), 0);  // 18 levels off: nearer than the canvas
  EXPECT_EQ(laid(0x00576171u), 0);         // a grey from beside the sky
}

TEST(DocSweep, MapTests) {
  auto doc = MakeDoc(20, 20);
  EXPECT_EQ(doc->Canvas().GetDetailFieldAt(3, 3), 255);
  DocTestAccess::DetailFieldMap(*doc).assign(400, 100);
  DocTestAccess::DetailFieldW(*doc) = DocTestAccess::DetailFieldH(*doc) = 20;
  DocTestAccess::FlatBlendMap(*doc).assign(400, 51);
  DocTestAccess::FlatBlendW(*doc) = DocTestAccess::FlatBlendH(*doc) = 20;
  EXPECT_EQ(doc->Canvas().GetDetailFieldAt(3, 3), 100 * 204 / 255);
  EXPECT_EQ(doc->Canvas().GetDetailFieldAt(-1, 3), 255);
  EXPECT_FALSE(doc->Canvas().IsDetailFieldLow(3, 3));  // not the detail cycle
  DocTestAccess::DetailCycle(doc->PaintRun()) = 1;
  doc->m_nDetailFieldThresh = 80 + 31;
  EXPECT_FALSE(doc->Canvas().IsDetailFieldLow(3, 3));  // exactly thresh - 31 is not low
  doc->m_nDetailFieldThresh = 81 + 31;
  EXPECT_TRUE(doc->Canvas().IsDetailFieldLow(3, 3));
  EXPECT_TRUE(doc->Canvas().IsProtectedAt(3, 3, 40));
  EXPECT_FALSE(doc->Canvas().IsProtectedAt(3, 3, 52));
  EXPECT_FALSE(doc->Canvas().IsProtectedAt(20, 3, 40));
  doc->m_brushEngine.m_bProtectBlended = 0;
  EXPECT_FALSE(doc->Canvas().IsProtectedAt(3, 3, 40));
}

TEST(DocMaps, StructureMapEdgeAndBorder) {
  auto doc = MakeDoc(40, 30);
  uint32_t* r = doc->Canvas().GetImageSlot(1100)->pixels();
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) r[y * 40 + x] = x < 20 ? 0x00202020u : 0x00E8E8E8u;
  doc->Canvas().BuildStructureMap();
  ASSERT_EQ(doc->Canvas().StructureMap().size(), 1200u);
  EXPECT_EQ(DocTestAccess::StructureMap(*doc)[15 * 40 + 3], 0);   // border
  EXPECT_EQ(DocTestAccess::StructureMap(*doc)[15 * 40 + 10], 0);  // flat
  EXPECT_GT(DocTestAccess::StructureMap(*doc)[15 * 40 + 20], 150);
  EXPECT_LE(DocTestAccess::StructureMap(*doc)[15 * 40 + 20], 200);
  auto small = MakeDoc(7, 8);
  DocTestAccess::StructureMap(*small).assign(3, 9);
  small->Canvas().BuildStructureMap();
  EXPECT_EQ(small->Canvas().StructureMap().size(), 3u);  // 7 wide: nothing built
  auto eight = MakeDoc(8, 8);
  eight->Canvas().BuildStructureMap();
  for (uint8_t v : eight->Canvas().StructureMap()) ASSERT_EQ(v, 0);
}

TEST(DocMaps, SweepFieldSizeRule) {
  struct Case {
    int w, h, mapSize, want;
  };
  const Case cases[] = {{400, 300, 50, 512}, {1200, 800, 50, 1200}, {3000, 2000, 512, 1600}};
  for (const Case& c : cases) {
    auto doc = std::make_unique<CWYLDoc>();
    CISImageEx img;
    ASSERT_EQ(img.Create(c.w, c.h, 24), 0u);
    memset(img.GetPixels(), 90, static_cast<size_t>(c.w) * c.h * 3);
    doc->Canvas().SetStrokeInput(&img);
    doc->m_brushEngine.m_nTensorMapSize = c.mapSize;
    ASSERT_TRUE(doc->Canvas().BuildSweepField());
    EXPECT_EQ(std::max(doc->Canvas().SweepField().GetWidth(), doc->Canvas().SweepField().GetHeight()), c.want) << c.w;
  }
  auto none = std::make_unique<CWYLDoc>();
  EXPECT_FALSE(none->Canvas().BuildSweepField());
}

}  // namespace
}  // namespace wyl

namespace wyl {
namespace {

TEST(DocBlend, FlatInputBusyCanvas) {
  auto doc = MakeDoc(64, 48);
  test::FillSlot(*doc, 1100, 0x00606060);
  // A busy canvas: vertical stripes 4 pixels wide.
  uint32_t* c = doc->Canvas().GetImageSlot(0)->pixels();
  uint32_t* l = doc->Canvas().GetImageSlot(1110)->pixels();
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) c[y * 64 + x] = (x / 4) % 2 ? 0x00F0F0F0u : 0x00101010u;
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 128; ++x) l[y * 128 + x] = (x / 8) % 2 ? 0x00F0F0F0u : 0x00101010u;
  std::vector<int32_t> err(64 * 48);
  doc->Canvas().ComputeDifferenceMap(err.data());
  const int64_t before = test::ErrorSum(err);
  std::vector<std::string> status;
  test::HostOf(*doc).statusLine1 = [&](const std::string& s) { status.push_back(s); };
  doc->m_brushEngine.m_nBlendStrength = 0;
  doc->Canvas().BlendFlatAreas(err.data());
  EXPECT_TRUE(status.empty());  // strength 0: nothing at all
  doc->m_brushEngine.m_nBlendStrength = 65;
  doc->Canvas().BlendFlatAreas(err.data());
  ASSERT_EQ(status.size(), 1u);
  EXPECT_EQ(status[0], "Blending");
  ASSERT_EQ(doc->Canvas().FlatBlendMap().size(), 64u * 48);
  EXPECT_GT(doc->Canvas().FlatBlendMap()[24 * 64 + 32], 200);
  EXPECT_LT(test::ErrorSum(err), before);
  // A smooth canvas gives an empty flat map.
  test::FillSlot(*doc, 0, 0x00606060);
  doc->Canvas().BlendFlatAreas(err.data());
  for (uint8_t v : doc->Canvas().FlatBlendMap()) ASSERT_EQ(v, 0);
}

}  // namespace
}  // namespace wyl
