// The bilateral filter on a 4800 x 3200 picture with the windows of the
// noise-reduction layer (diameter 13, colour sigma 60, reach 6) and of the
// micro-contrast layer (diameter 41, colour sigma 20, reach 60), for one
// thread and for all; and OpenCV's full-window filter with the same values,
// which the two-pass form of large windows stands in for. The OpenCV runs
// report how far the two results lie apart (largest and mean difference per
// byte). Prints megapixels per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "imglib/ops_image.h"
#include "platform/core/parallel.h"

namespace {

constexpr int kW = 4800, kH = 3200;

// Gradients, a ripple, hard-edged blocks and noise: flat areas to smooth and
// edges to keep.
const std::vector<uint8_t>& Picture() {
  static const std::vector<uint8_t> px = [] {
    std::vector<uint8_t> p(size_t(kW) * kH * 3);
    uint32_t seed = 12345;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        seed = seed * 1664525u + 1013904223u;
        const int n = int(seed >> 27) - 16;
        const bool block = ((x / 300) + (y / 200)) % 2 == 0;
        uint8_t* q = &p[(size_t(y) * kW + x) * 3];
        q[0] = uint8_t(std::clamp(x * 200 / kW + (block ? 40 : 0) + n, 0, 255));
        q[1] = uint8_t(std::clamp(y * 200 / kH + (block ? 0 : 50) + n, 0, 255));
        q[2] = uint8_t(std::clamp(int(127 + 80 * std::sin(x * 0.01 + y * 0.02)) + n, 0, 255));
      }
    return p;
  }();
  return px;
}

struct Window { int diameter, sigmaColour; double reach; const char* name; };
constexpr Window kWindows[] = {{13, 60, 6.0, "noise reduction"}, {41, 20, 60.0, "micro contrast"}};

void Rate(benchmark::State& state) {
  state.counters["MP/s"] = benchmark::Counter(double(kW) * kH * 1e-6 * state.iterations(), benchmark::Counter::kIsRate);
}

std::vector<uint8_t> Ours(const Window& w) {
  std::vector<uint8_t> out(Picture().size());
  wyl::img::BilateralFilterImage({Picture().data(), kW, kH, 3, kW * 3}, {out.data(), kW, kH, 3, kW * 3}, w.diameter,
                                 w.sigmaColour, w.reach, 7);
  return out;
}

void BM_Bilateral(benchmark::State& state) {
  const Window& w = kWindows[state.range(0)];
  const int threads = int(state.range(1));
  wyl::SetParallelThreadLimit(threads);
  for (auto _ : state) benchmark::DoNotOptimize(Ours(w).data());
  wyl::SetParallelThreadLimit(0);
  state.SetLabel(std::string(w.name) + (threads == 1 ? ", 1 thread" : ", all threads"));
  Rate(state);
}

void BM_BilateralOpenCV(benchmark::State& state) {
  const Window& w = kWindows[state.range(0)];
  const int threads = int(state.range(1));
  cv::setNumThreads(threads == 1 ? 1 : -1);
  cv::Mat src(kH, kW, CV_8UC3, const_cast<uint8_t*>(Picture().data())), out;
  for (auto _ : state) {
    cv::bilateralFilter(src, out, w.diameter, w.sigmaColour, w.reach, cv::BORDER_REPLICATE);
    benchmark::DoNotOptimize(out.data);
  }
  cv::setNumThreads(-1);
  const std::vector<uint8_t> ours = Ours(w);
  int largest = 0;
  double total = 0;
  for (size_t i = 0; i < ours.size(); ++i) {
    const int d = std::abs(int(ours[i]) - int(out.data[i]));
    largest = std::max(largest, d);
    total += d;
  }
  state.counters["max diff"] = largest;
  state.counters["mean diff"] = total / double(ours.size());
  state.SetLabel(std::string(w.name) + (threads == 1 ? ", 1 thread" : ", all threads"));
  Rate(state);
}

void Args(benchmark::internal::Benchmark* b) {
  for (int w : {0, 1})
    for (int t : {1, 0}) b->Args({w, t});
}

BENCHMARK(BM_Bilateral)->Apply(Args)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_BilateralOpenCV)->Apply(Args)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
