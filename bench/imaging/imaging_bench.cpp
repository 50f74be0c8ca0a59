// The two-pass resampler (bilinear and box over 32-bit pixels, enlarging and
// shrinking) and the float image's Deriche blur on 6000 x 4000 pictures,
// for 1, 2 and all threads (argument 0). Prints megapixels per second of
// source picture.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "imaging/2pass_scale.h"
#include "imaging/float_img.h"
#include "imaging/quick_bitmap.h"
#include "platform/core/parallel.h"

namespace {

constexpr int kWidth = 6000, kHeight = 4000;

const std::vector<wyl::RGBA32Pixel>& Photo() {
  static const std::vector<wyl::RGBA32Pixel> pixels = [] {
    std::vector<wyl::RGBA32Pixel> v(static_cast<size_t>(kWidth) * kHeight);
    uint32_t s = 12345;
    for (auto& p : v)
      for (auto& c : p.c) {
        s = s * 1664525u + 1013904223u;
        c = static_cast<uint8_t>(s >> 24);
      }
    return v;
  }();
  return pixels;
}

void SetMegapixels(benchmark::State& state, double mp) {
  state.counters["MP/s"] = benchmark::Counter(mp * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["threads"] = wyl::ParallelConcurrency();
}

template <class Filter>
void Resample(benchmark::State& state, int newWidth, int newHeight) {
  wyl::SetParallelThreadLimit(static_cast<int>(state.range(0)));
  const auto& src = Photo();
  std::vector<wyl::RGBA32Pixel> dst(static_cast<size_t>(newWidth) * newHeight);
  for (auto _ : state) {
    wyl::C2PassScale<Filter, wyl::CDataRGBA_UBYTE> scaler;
    benchmark::DoNotOptimize(scaler.Scale(src.data(), kWidth, kHeight, dst.data(), newWidth, newHeight));
  }
  SetMegapixels(state, kWidth * double(kHeight) / 1e6);
  wyl::SetParallelThreadLimit(0);
}

void BM_BilinearHalf(benchmark::State& state) { Resample<wyl::CBilinearFilter>(state, kWidth / 2, kHeight / 2); }
void BM_BilinearTo2400(benchmark::State& state) { Resample<wyl::CBilinearFilter>(state, 2400, 1600); }
void BM_BilinearEnlarge(benchmark::State& state) { Resample<wyl::CBilinearFilter>(state, 7200, 4800); }
void BM_BoxThumbnail(benchmark::State& state) { Resample<wyl::CBoxFilter>(state, 600, 400); }

void BM_QuickBitmapResize(benchmark::State& state) {
  wyl::SetParallelThreadLimit(static_cast<int>(state.range(0)));
  wyl::CQuickBitmap src;
  src.SetFromBGRA(reinterpret_cast<const uint8_t*>(Photo().data()), kWidth, kHeight);
  wyl::CQuickBitmap dst;
  for (auto _ : state) dst.ResizeFrom(src, 3000, 2000);
  SetMegapixels(state, kWidth * double(kHeight) / 1e6);
  wyl::SetParallelThreadLimit(0);
}

void BM_FloatBlur(benchmark::State& state) {
  wyl::SetParallelThreadLimit(static_cast<int>(state.range(0)));
  wyl::CFloatImg base;
  base.AssignFromBGRA(reinterpret_cast<const uint8_t*>(Photo().data()), kWidth, kHeight);
  wyl::CFloatImg img(base, false);
  for (auto _ : state) {
    state.PauseTiming();
    img.CopyFrom(base);
    state.ResumeTiming();
    img.Blur(static_cast<float>(state.range(1)), true);
    benchmark::DoNotOptimize(img.Data());
  }
  SetMegapixels(state, kWidth * double(kHeight) / 1e6);
  wyl::SetParallelThreadLimit(0);
}

}  // namespace

#define THREADS ->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()
BENCHMARK(BM_BilinearHalf) THREADS;
BENCHMARK(BM_BilinearTo2400) THREADS;
BENCHMARK(BM_BilinearEnlarge) THREADS;
BENCHMARK(BM_BoxThumbnail) THREADS;
BENCHMARK(BM_QuickBitmapResize) THREADS;
BENCHMARK(BM_FloatBlur)
    ->Args({1, 5})->Args({2, 5})->Args({0, 5})->Args({1, 40})->Args({0, 40})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
