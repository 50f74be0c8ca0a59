// Throughput of the core layer's parallel loop over image-sized row ranges.
#include <chrono>
#include <optional>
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

// A stroke's shape of work: seven bursts of 52 small tasks back to back,
// then a serial step (laying the stroke) of range(1) microseconds; with
// range(0) the painting loop's burst session is open, so the team waits
// through the step instead of sleeping. The time is per stroke.
static void BM_BurstsAroundASerialStep(benchmark::State& state) {
  std::vector<double> sink(64, 1.0);
  const auto spin = [](int64_t micros) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(micros);
    while (std::chrono::steady_clock::now() < end) {
    }
  };
  std::optional<wyl::BurstSession> session;
  if (state.range(0)) session.emplace(300);
  for (auto _ : state) {
    for (int b = 0; b < 7; ++b)
      wyl::parallel_burst(52, [&](int64_t i) {
        double v = sink[static_cast<size_t>(i) % sink.size()];
        for (int k = 0; k < 400; ++k) v = v * 1.0000001 + 1e-9;
        sink[static_cast<size_t>(i) % sink.size()] = v;
      }, b < 6);
    spin(state.range(1));
    benchmark::DoNotOptimize(sink.data());
  }
}
BENCHMARK(BM_BurstsAroundASerialStep)
    ->Args({0, 0})->Args({1, 0})->Args({0, 100})->Args({1, 100})->Args({0, 1000})->Args({1, 1000})
    ->Unit(benchmark::kMicrosecond);
