// The oil-paint filter (brush radius 5 and 15, 42 levels, both flags) and
// the coloured-noise generator (Gaussian and Perlin, size 20) on a
// 6000 x 4000 picture, for one thread and for all. Prints megapixels per
// second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "imglib/paint_filters.h"
#include "platform/core/parallel.h"

namespace {

constexpr int kW = 6000, kH = 4000;

const std::vector<uint8_t>& Picture() {
  static const std::vector<uint8_t> px = [] {
    std::vector<uint8_t> p(size_t(kW) * kH * 3);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        uint8_t* q = &p[(size_t(y) * kW + x) * 3];
        q[0] = uint8_t(x * 255 / kW);
        q[1] = uint8_t(y * 255 / kH);
        q[2] = uint8_t(127 + 100 * std::sin(x * 0.01 + y * 0.02));
      }
    return p;
  }();
  return px;
}

void Rate(benchmark::State& state) {
  state.counters["MP/s"] = benchmark::Counter(double(kW) * kH * 1e-6 * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_OilPaint(benchmark::State& state) {
  const int radius = int(state.range(0)), threads = int(state.range(1));
  wyl::SetParallelThreadLimit(threads);
  std::vector<uint8_t> out(Picture().size());
  for (auto _ : state) {
    wyl::img::OilPaintRGB(Picture().data(), kW, kH, kW * 3, out.data(), kW * 3, radius, 42, 3);
    benchmark::DoNotOptimize(out.data());
  }
  wyl::SetParallelThreadLimit(0);
  state.SetLabel(threads == 1 ? "1 thread" : "all threads");
  Rate(state);
}

void BM_ColoredNoise(benchmark::State& state) {
  const int code = int(state.range(0)), threads = int(state.range(1));
  wyl::SetParallelThreadLimit(threads);
  std::vector<uint8_t> out(Picture().size());
  for (auto _ : state) {
    wyl::img::GenerateColoredNoise(out.data(), kW, kH, kW * 3, 0x808080, 20, code);
    benchmark::DoNotOptimize(out.data());
  }
  wyl::SetParallelThreadLimit(0);
  state.SetLabel(std::string(code == wyl::img::kNoisePerlin ? "Perlin" : "Gaussian") +
                 (threads == 1 ? ", 1 thread" : ", all threads"));
  Rate(state);
}

BENCHMARK(BM_OilPaint)->Args({5, 1})->Args({5, 0})->Args({15, 1})->Args({15, 0})
    ->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ColoredNoise)->Args({2, 1})->Args({2, 0})->Args({0, 1})->Args({0, 0})
    ->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
