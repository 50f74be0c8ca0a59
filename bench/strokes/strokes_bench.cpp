// Stroke-engine throughput: 100,000 strokes of three sizes (small, medium,
// large tips) onto a 2400 x 1600 working canvas and its 4800 x 3200 paint
// layer, for one thread and for all; and the candidate search alone.
// Reports strokes (or searches) per second; and the finished picture's
// high-frequency boost at the output size, in megapixels per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

#include "document/wyl_doc.h"
#include "painting/avx2_switch.h"
#include "platform/core/parallel.h"

namespace wyl {
namespace {

constexpr int kW = 2400, kH = 1600;

// A document with a soft-ellipse brush bank, a synthetic reference picture
// and its error map; built once and shared by the benchmarks.
struct BenchDoc {
  std::unique_ptr<CWYLDoc> doc = std::make_unique<CWYLDoc>();
  std::vector<int32_t> err;
  BenchDoc() {
    doc->Canvas().PrepareStrokeSlots(kW, kH);
    for (int i = 0; i < 100; ++i) {
      const int tw = 16 + (i % 10) * 3, th = 8 + (i / 10) * 2;
      doc->Canvas().AllocImageSlot(2 + i, tw, th);
      uint32_t* px = doc->Canvas().GetImageSlot(2 + i)->pixels();
      for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
          const float dx = (x + 0.5f - tw / 2.0f) / (tw / 2.0f), dy = (y + 0.5f - th / 2.0f) / (th / 2.0f);
          const float d = std::sqrt(dx * dx + dy * dy);
          const int a = d >= 1 ? 0 : d < 0.7f ? 255 : static_cast<int>((1 - d) / 0.3f * 255);
          px[y * tw + x] = 0x00808080u | (static_cast<uint32_t>(a) << 24);
        }
    }
    uint32_t* ref = doc->Canvas().GetImageSlot(1100)->pixels();
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        ref[y * kW + x] = static_cast<uint32_t>(((x * 255 / kW) << 16) | ((y * 255 / kH) << 8) | ((x ^ y) & 255));
    err.resize(static_cast<size_t>(kW) * kH);
    doc->Canvas().ComputeDifferenceMap(err.data());
    doc->Canvas().TransparencyMap().clear();
  }
};

BenchDoc& Shared() {
  static BenchDoc d;
  return d;
}

// Paints `count` strokes: tip, centre, scale and angle drawn from a fixed
// seed; a third each of scale 0.5, 2 and 5 (about 10, 40 and 100 pixels on
// the working canvas).
void PaintStrokes(BenchDoc& b, int count, int sizeClass) {
  std::mt19937 g(42);
  const float scales[3] = {0.5f, 2.0f, 5.0f};
  const uint32_t* ref = b.doc->Canvas().GetImageSlot(1100)->pixels();
  for (int i = 0; i < count; ++i) {
    const int slot = 2 + static_cast<int>(g() % 100);
    const int x = static_cast<int>(g() % kW), y = static_cast<int>(g() % kH);
    const float angle = (g() % 6283) / 1000.0f;
    const float scale = scales[sizeClass >= 0 ? sizeClass : i % 3];
    const auto* tip = b.doc->Canvas().GetImageSlot(slot);
    const int hw = tip->width / 2, hh = tip->height / 2;
    StampParams p;
    p.colour = b.doc->Canvas().SampleFootprintMeanColour({slot, x, y, hw, hh, scale, angle}, ref);
    p.mixAmount = 200;
    b.doc->Canvas().StampBrushTinted({slot, 2 * x, 2 * y, hw, hh, 2 * scale, angle}, p);
    b.doc->Canvas().StampBrush({slot, x, y, hw, hh, scale, angle}, b.err.data(), p);
  }
}

// Arguments: size class (-1 = the three mixed), threads (0 = all).
void BM_PaintStrokes(benchmark::State& state) {
  BenchDoc& b = Shared();
  const int sizeClass = static_cast<int>(state.range(0));
  SetParallelThreadLimit(static_cast<int>(state.range(1)));
  b.doc->Canvas().SetMultiThreading(1);
  const int count = 100000;
  for (auto _ : state) PaintStrokes(b, count, sizeClass);
  state.counters["strokes/s"] = benchmark::Counter(static_cast<double>(count) * state.iterations(),
                                                   benchmark::Counter::kIsRate);
  state.counters["threads"] = ParallelConcurrency();
  SetParallelThreadLimit(0);
}
BENCHMARK(BM_PaintStrokes)
    ->ArgsProduct({{-1, 0, 1, 2}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// The mixed sizes with the AVX2 paths switched off (the scalar forms).
void BM_PaintStrokesScalar(benchmark::State& state) {
  SetStrokeAvx2Enabled(false);
  BM_PaintStrokes(state);
  SetStrokeAvx2Enabled(true);
}
BENCHMARK(BM_PaintStrokesScalar)
    ->ArgsProduct({{-1}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// The per-candidate search alone: 64 candidates of the mixed sizes.
// Arguments: threads (0 = all), AVX2 paths (1 on, 0 off).
void BM_CandidateSearch(benchmark::State& state) {
  BenchDoc& b = Shared();
  SetParallelThreadLimit(static_cast<int>(state.range(0)));
  SetStrokeAvx2Enabled(state.range(1) != 0);
  StrokeSearchSpec search;
  search.slotCount = 100;
  search.minScale = 0.5f;
  search.scaleRange = 4.5f;
  search.x1 = kW;
  search.y1 = kH;
  search.errorMap = b.err.data();
  search.candidates = 64;
  search.wave = 32;
  SearchRandom rng(1);
  const bool parallel = state.range(0) != 1;
  for (auto _ : state) benchmark::DoNotOptimize(b.doc->Canvas().RunCandidateSearch(search, rng, parallel));
  state.counters["searches/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["threads"] = ParallelConcurrency();
  SetParallelThreadLimit(0);
  SetStrokeAvx2Enabled(true);
}
BENCHMARK(BM_CandidateSearch)->ArgsProduct({{1, 0}, {1, 0}})->UseRealTime();

// The per-brush search alone (one task per brush of the bank).
void BM_BrushSearch(benchmark::State& state) {
  BenchDoc& b = Shared();
  SetParallelThreadLimit(static_cast<int>(state.range(0)));
  StrokeSearchSpec search;
  search.slotCount = 100;
  search.minScale = 0.5f;
  search.scaleRange = 4.5f;
  search.x1 = kW;
  search.y1 = kH;
  search.errorMap = b.err.data();
  search.samplesPerBrush = 8;
  SearchRandom rng(1);
  const bool parallel = state.range(0) != 1;
  for (auto _ : state) benchmark::DoNotOptimize(b.doc->Canvas().RunBrushSearch(search, rng, parallel));
  state.counters["searches/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  SetParallelThreadLimit(0);
}
BENCHMARK(BM_BrushSearch)->Arg(1)->Arg(0)->UseRealTime();

// Seeding a search generator and drawing a few numbers, as every search task
// does: arg 0 the plain CRandMT, 1 the searches' generator (same sequence).
void BM_SeedAndDraw(benchmark::State& state) {
  const int draws = static_cast<int>(state.range(1));
  uint32_t seed = 1, sink = 0;
  for (auto _ : state) {
    if (state.range(0) == 0) {
      CRandMT mt;
      mt.InitGenRand(seed++);
      for (int i = 0; i < draws; ++i) sink += mt.RandInt32();
    } else {
      SearchRandom rng(seed++);
      for (int i = 0; i < draws; ++i) sink += rng();
    }
  }
  benchmark::DoNotOptimize(sink);
  state.counters["seeds/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SeedAndDraw)->ArgNames({"lazy", "draws"})->ArgsProduct({{0, 1}, {4, 40, 400}});

// The high-frequency boost of a finished 4800 x 3200 picture: one Laplacian
// pyramid build, the gain on its finest level and the collapse. Argument:
// threads (0 = all).
void BM_BoostHighFrequencies(benchmark::State& state) {
  constexpr int w = 2 * kW, h = 2 * kH;
  SetParallelThreadLimit(static_cast<int>(state.range(0)));
  std::vector<uint8_t> picture(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &picture[(static_cast<size_t>(y) * w + x) * 3];
      p[0] = static_cast<uint8_t>(x * 255 / w);
      p[1] = static_cast<uint8_t>(y * 255 / h);
      p[2] = static_cast<uint8_t>((x ^ y) & 255);
    }
  CWYLDoc doc;
  for (auto _ : state) {
    doc.Canvas().BoostHighFrequencies(80, picture.data(), w, h);
    benchmark::DoNotOptimize(picture.data());
  }
  state.counters["MP/s"] = benchmark::Counter(static_cast<double>(w) * h / 1e6 * static_cast<double>(state.iterations()),
                                              benchmark::Counter::kIsRate);
  state.counters["threads"] = ParallelConcurrency();
  SetParallelThreadLimit(0);
}
BENCHMARK(BM_BoostHighFrequencies)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace wyl

BENCHMARK_MAIN();
