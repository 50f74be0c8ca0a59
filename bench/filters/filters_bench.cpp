// Megapixels per second of the recursive Gaussian (Young-van Vliet) and the
// stack blur on a 6000 x 4000 RGB picture at sigma 2, 10 and 50, on one
// thread and on all. The recursive blur costs the same at every sigma.
#include <cmath>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "imaging/gaussian_rec_blur.h"
#include "platform/core/parallel.h"

namespace {

constexpr int kWidth = 6000, kHeight = 4000;

const std::vector<uint8_t>& Picture() {
  static const std::vector<uint8_t> pic = [] {
    std::vector<uint8_t> v(static_cast<size_t>(kWidth) * kHeight * 3);
    uint32_t s = 1;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        s = s * 214013u + 2531011u;
        uint8_t* p = &v[(static_cast<size_t>(y) * kWidth + x) * 3];
        p[0] = static_cast<uint8_t>((x * 255) / kWidth ^ ((s >> 16) & 31));
        p[1] = static_cast<uint8_t>((y * 255) / kHeight ^ ((s >> 21) & 31));
        p[2] = static_cast<uint8_t>(((x + y) & 255) ^ ((s >> 26) & 31));
      }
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
