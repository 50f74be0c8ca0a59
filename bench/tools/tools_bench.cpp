// The caricature warp on a 6000 x 4000 photo. One stroke is what a mouse
// move while dragging costs: a push stroke of 60 pixels with the largest
// brush the dialog offers (radius 150: 1 + floor(120 / 150) = 1 dab, then a
// stroke of 200 pixels: 3 dabs), each computed and written row by row in
// parallel, or serially for comparison. The full render and the warp of a
// 990-pixel-wide preview carried over to the full picture run over all rows.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/liquify_field.h"

namespace {

constexpr int kWidth = 6000, kHeight = 4000;

const std::vector<uint8_t>& Photo(int w = kWidth, int h = kHeight) {
  static const std::vector<uint8_t> pixels = [w, h] {
    std::vector<uint8_t> v(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint8_t* p = &v[(size_t(y) * w + x) * 3];
        for (int c = 0; c < 3; ++c) p[c] = uint8_t(120 + 60 * std::sin(x * 0.004 + c) * std::cos(y * 0.003 - c));
      }
    return v;
  }();
  return pixels;
}

wyl::CLiquifyField& Field() {
  static wyl::CLiquifyField* f = [] {
    auto* field = new wyl::CLiquifyField;
    field->SetImage(Photo().data(), kWidth, kHeight);
    field->m_nRadius = 150;
    field->m_dStrength = 0.4;
    return field;
  }();
  return *f;
}

void BM_Stroke(benchmark::State& state) {
  wyl::CLiquifyField& f = Field();
  f.m_bParallel = state.range(0) != 0;
  f.m_nMode = int(state.range(2));
  const double length = double(state.range(1));
  double x = 1500;
  for (auto _ : state) {
    f.Stroke({x, 2000}, {x + length, 2000});
    x += 7;
    if (x > 4000) x = 1500;
  }
  state.SetLabel(f.m_bParallel ? "parallel" : "serial");
}
BENCHMARK(BM_Stroke)
    ->ArgNames({"parallel", "length", "mode"})
    ->Args({1, 60, 2})
    ->Args({0, 60, 2})
    ->Args({1, 200, 2})
    ->Args({0, 200, 2})
    ->Args({1, 0, 4})
    ->Args({1, 0, 3})
    ->Unit(benchmark::kMillisecond);

void BM_RenderAll(benchmark::State& state) {
  wyl::CLiquifyField& f = Field();
  f.m_bParallel = state.range(0) != 0;
  for (auto _ : state) f.RenderAll();
  state.counters["Mpx/s"] =
      benchmark::Counter(double(kWidth) * kHeight * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderAll)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_ApplyToFullSize(benchmark::State& state) {
  const int pw = 990, ph = 660;
  std::vector<uint8_t> preview(size_t(pw) * ph * 3, 128);
  for (auto _ : state) {
    state.PauseTiming();
    wyl::CLiquifyField f;
    f.SetImage(preview.data(), pw, ph);
    f.m_nRadius = 60;
    f.Stroke({300, 300}, {420, 330});
    std::vector<uint8_t> full = Photo();
    state.ResumeTiming();
    f.ApplyToImage(full.data(), kWidth, kHeight);
    benchmark::DoNotOptimize(full.data());
  }
}
BENCHMARK(BM_ApplyToFullSize)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
