// The two-pass resampler (bilinear and box over 32-bit pixels, enlarging and
// shrinking), the float image's Deriche blur and the image object's Gaussian
// blur and Lanczos resize on 6000 x 4000 pictures, the float image's
// structure smoothing and shock sharpening, for 1, 2 and all threads
// (argument 0), and the display bitmap's brush stamp. Prints megapixels per
// second of source picture (stamps per second for the stamp).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "imaging/2pass_scale.h"
#include "imaging/dib_section2.h"
#include "imaging/float_img.h"
#include "imaging/is_image_ex.h"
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

// Smoothing along the image structure with the Shock Smoothing node's
// defaults (amplitude 500, sharpness 0.3, anisotropy 1, tensor length 3,
// 110 degrees a direction, nearest samples), and shock sharpening, on a
// 2400 x 1600 part of the photo: one run each.
void FloatStructureOp(benchmark::State& state, void (*op)(wyl::CFloatImg&)) {
  wyl::SetParallelThreadLimit(static_cast<int>(state.range(0)));
  constexpr int w = 2400, h = 1600;
  std::vector<wyl::RGBA32Pixel> part(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) part[size_t(y) * w + x] = Photo()[size_t(y + 1000) * kWidth + x + 1500];
  wyl::CFloatImg img;
  for (auto _ : state) {
    state.PauseTiming();
    img.AssignFromBGRA(reinterpret_cast<const uint8_t*>(part.data()), w, h);
    state.ResumeTiming();
    op(img);
    benchmark::DoNotOptimize(img.Data());
  }
  SetMegapixels(state, w * double(h) / 1e6);
  wyl::SetParallelThreadLimit(0);
}

void BM_FloatBlurAnisotropic(benchmark::State& state) {
  FloatStructureOp(state, [](wyl::CFloatImg& i) { i.BlurAnisotropic(500, 0.3f, 1, 0, 3, 0.8f, 110, 1.45f, 0, true); });
}

void BM_FloatShockSharpen(benchmark::State& state) {
  FloatStructureOp(state, [](wyl::CFloatImg& i) { i.Sharpen(150, true, 0.1f, 0.8f, 1.1f); });
}

// The photo as a 24-bit image object.
const wyl::CISImageEx& PhotoRGB() {
  static const wyl::CISImageEx* im = [] {
    auto* p = new wyl::CISImageEx;
    p->CreateRGBAFromBGRA(reinterpret_cast<const uint8_t*>(Photo().data()), kWidth, kHeight);
    p->ConvertToRGB();
    return p;
  }();
  return *im;
}

void BM_ImageGaussianBlur(benchmark::State& state) {
  wyl::SetParallelThreadLimit(static_cast<int>(state.range(0)));
  wyl::CISImageEx im;
  for (auto _ : state) {
    state.PauseTiming();
    im.Copy(PhotoRGB());
    state.ResumeTiming();
    benchmark::DoNotOptimize(im.GaussianBlur(3.0));
  }
  SetMegapixels(state, kWidth * double(kHeight) / 1e6);
  wyl::SetParallelThreadLimit(0);
}

void BM_ImageResizeHalf(benchmark::State& state) {
  wyl::SetParallelThreadLimit(static_cast<int>(state.range(0)));
  wyl::CISImageEx out;
  for (auto _ : state) benchmark::DoNotOptimize(out.ResizeFrom(PhotoRGB(), kWidth / 2, kHeight / 2, 6, false, false));
  SetMegapixels(state, kWidth * double(kHeight) / 1e6);
  wyl::SetParallelThreadLimit(0);
}

// A 64-pixel disc tip stamped along a row of a 2400 x 1600 layer, with the
// on-screen composite refreshed, in the normal and the detail-preserving mode.
void BM_StampBrush(benchmark::State& state) {
  wyl::CDIBSection2 layer, snapshot, tip, out, back;
  for (auto* b : {&layer, &snapshot, &out, &back}) {
    b->Recreate(2400, 1600);
    b->Fill(wyl::RGB(120, 90, 60), 255);
  }
  tip.Recreate(64, 64);
  tip.Fill(wyl::RGB(30, 60, 200), 0);
  tip.MakeDiscMask(44, 44);
  const int blend = static_cast<int>(state.range(0));
  int x = 0;
  for (auto _ : state) {
    layer.StampBrush(&snapshot, &tip, x, 800, 200, blend, 0, 0, 0, 0, nullptr, 0, 0, 0, wyl::RGB(255, 0, 0), 0, 0, 255,
                     0, &out, 0, &back);
    x = (x + 7) % 2300;
  }
  state.counters["stamps/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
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

BENCHMARK(BM_FloatBlurAnisotropic)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FloatShockSharpen)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImageGaussianBlur) THREADS;
BENCHMARK(BM_ImageResizeHalf) THREADS;
BENCHMARK(BM_StampBrush)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
