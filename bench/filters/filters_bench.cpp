// Megapixels per second of the recursive Gaussian (Young-van Vliet) and the
// stack blur on a 6000 x 4000 RGB picture at sigma 2, 10 and 50, on one
// thread and on all. The recursive blur costs the same at every sigma.
#include <cmath>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/filters/blur_test_picture.h"
#include "imaging/gaussian_rec_blur.h"
#include "platform/core/parallel.h"

namespace {

constexpr int kWidth = 6000, kHeight = 4000;

const std::vector<uint8_t>& Picture() {
  static const std::vector<uint8_t> pic = [] {
    std::vector<uint8_t> v(static_cast<size_t>(kWidth) * kHeight * 3);
    wyl::bench::FillBlurTestPicture(v.data(), kWidth, kHeight);
    return v;
  }();
  return pic;
}

// The stack blur radius whose triangle window has the given sigma:
// variance r (r + 2) / 6.
uint32_t StackRadius(double sigma) {
  return static_cast<uint32_t>(std::lround(std::sqrt(6.0 * sigma * sigma + 1.0) - 1.0));
}

// Arguments: sigma, threads (0 = all).
void Setup(benchmark::State& state, std::vector<uint8_t>& img) {
  img = Picture();
  wyl::g_bParallelBlur = 1;
  wyl::SetParallelThreadLimit(static_cast<int>(state.range(1)));
  state.counters["threads"] = wyl::ParallelConcurrency();
}

void Finish(benchmark::State& state) {
  state.counters["MP/s"] = benchmark::Counter(
      double(kWidth) * kHeight / 1e6 * state.iterations(), benchmark::Counter::kIsRate);
  wyl::SetParallelThreadLimit(0);
}

void BM_RecursiveGauss(benchmark::State& state) {
  std::vector<uint8_t> img;
  Setup(state, img);
  const double d = 2.0 * static_cast<double>(state.range(0));  // d is twice sigma
  wyl::CGaussianRecBlur blur;
  for (auto _ : state) {
    blur.BlurColor8(img.data(), kWidth, kHeight, d, 3);
    benchmark::DoNotOptimize(img.data());
  }
  Finish(state);
}

void BM_StackBlur(benchmark::State& state) {
  std::vector<uint8_t> img;
  Setup(state, img);
  const uint32_t r = StackRadius(static_cast<double>(state.range(0)));
  state.counters["radius"] = r;
  wyl::CGaussianRecBlur blur;
  for (auto _ : state) {
    blur.StackBlurRGB(img.data(), kWidth, kHeight, r, r);
    benchmark::DoNotOptimize(img.data());
  }
  Finish(state);
}

void Args(benchmark::internal::Benchmark* b) {
  for (int threads : {1, 0})
    for (int sigma : {2, 10, 50}) b->Args({sigma, threads});
  b->ArgNames({"sigma", "threads"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK(BM_RecursiveGauss)->Apply(Args);
BENCHMARK(BM_StackBlur)->Apply(Args);

BENCHMARK_MAIN();
