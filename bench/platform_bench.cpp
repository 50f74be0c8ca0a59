// Throughput of the core layer's parallel loop over image-sized row ranges.
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/core/parallel.h"

static void BM_ParallelRows(benchmark::State& state) {
  const int width = 6000, height = 4000;
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 7);
  wyl::SetParallelThreadLimit(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    wyl::parallel_for(0, height, [&](int64_t y) {
      uint8_t* row = pixels.data() + static_cast<size_t>(y) * width * 4;
      for (int x = 0; x < width * 4; ++x) row[x] = static_cast<uint8_t>(row[x] * 3 + 1);
    });
    benchmark::DoNotOptimize(pixels.data());
  }
  state.counters["MP/s"] = benchmark::Counter(double(width) * height / 1e6 * state.iterations(),
                                              benchmark::Counter::kIsRate);
  wyl::SetParallelThreadLimit(0);
}
BENCHMARK(BM_ParallelRows)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond);

// Many short loops (a 300 x 200 tile) under a thread limit: what a loop costs
// beyond its work.
static void BM_ShortLoops(benchmark::State& state) {
  const int width = 300, height = 200;
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 7);
  wyl::SetParallelThreadLimit(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    wyl::parallel_for(0, height, [&](int64_t y) {
      uint8_t* row = pixels.data() + static_cast<size_t>(y) * width * 4;
      for (int x = 0; x < width * 4; ++x) row[x] = static_cast<uint8_t>(row[x] * 3 + 1);
    });
    benchmark::DoNotOptimize(pixels.data());
  }
  wyl::SetParallelThreadLimit(0);
}
BENCHMARK(BM_ShortLoops)->Arg(2)->Arg(4)->Arg(0)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
