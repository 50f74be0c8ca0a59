// Compositing time per layer type: the base layer and one layer of the type
// over a 4800 x 3200 painting, for one thread and for all; and a stack of
// ten layers; and the blend of one layer by mode. Prints megapixels per
// second.
#include <benchmark/benchmark.h>

#include <cmath>

#include "imaging/is_image_ex.h"
#include "layers/layer_master.h"
#include "layers/layer_types.h"
#include "platform/core/parallel.h"

namespace {

constexpr int kW = 4800, kH = 3200;

const wyl::CISImageEx& Painting() {
  static wyl::CISImageEx img;
  static const bool made = [] {
    wyl::CISImageEx& p = img;
    p.Create(kW, kH, 24);
    uint8_t* d = p.GetPixels();
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        uint8_t* q = d + (size_t(y) * kW + x) * 3;
        q[0] = uint8_t(x * 255 / kW);
        q[1] = uint8_t(y * 255 / kH);
        q[2] = uint8_t(127 + 100 * std::sin(x * 0.01 + y * 0.02));
      }
    return true;
  }();
  (void)made;
  return img;
}

void RunStack(benchmark::State& state, wyl::CLayerMaster& m, int threads) {
  wyl::SetParallelThreadLimit(threads);
  wyl::CQuickBitmap dest;
  dest.SetHighPrecision(true);
  dest.Create(kW, kH);
  // One render first, so that source layers hold their cached buffers and
  // the timed renders measure the compositing of the stack.
  m.Render(&Painting(), nullptr, nullptr, dest, 1.0, 0);
  for (auto _ : state) {
    m.Render(&Painting(), nullptr, nullptr, dest, 1.0, 0);
    benchmark::DoNotOptimize(dest.GetData());
  }
  wyl::SetParallelThreadLimit(0);
  state.counters["MP/s"] = benchmark::Counter(double(kW) * kH * 1e-6 * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_LayerType(benchmark::State& state) {
  const int type = int(state.range(0)), threads = int(state.range(1));
  wyl::CLayerMaster m;
  m.ResetToDefault();
  wyl::CLayer* l = m.AddLayer(type);
  l->m_nBlendMode = 1;
  if (type == 33) l->SetParamLabel(0, "Text");
  state.SetLabel(std::string(wyl::FindLayerType(type)->name) + (threads == 1 ? ", 1 thread" : ", all threads"));
  RunStack(state, m, threads);
}

void BM_TenLayers(benchmark::State& state) {
  wyl::CLayerMaster m;
  m.ResetToDefault();
  const int types[10] = {19, 10, 31, 23, 16, 26, 30, 9, 19, 31};
  for (int i = 0; i < 10; ++i) m.AddLayer(types[i])->m_nBlendMode = 1 + 2 * i;
  state.SetLabel(state.range(0) == 1 ? "1 thread" : "all threads");
  RunStack(state, m, int(state.range(0)));
}

// The blend of one full-size layer into the base alone, by mode (opacity
// 70 %), with hundredths on both.
void BM_BlendLayer(benchmark::State& state) {
  const int mode = int(state.range(0)), threads = int(state.range(1));
  wyl::SetParallelThreadLimit(threads);
  wyl::CQuickBitmap base, layer, work;
  for (wyl::CQuickBitmap* q : {&base, &layer, &work}) {
    q->SetHighPrecision(true);
    q->Create(kW, kH);
  }
  base.SetFromRGB(Painting().GetPixels(), kW, kH);
  for (size_t i = 0; i < size_t(kW) * kH; ++i) {
    uint8_t* p = layer.GetData() + i * 4;
    const uint8_t* q = base.GetData() + i * 4;
    for (int c = 0; c < 3; ++c) {
      p[c] = uint8_t(255 - q[2 - c]);
      layer.GetFractionData()[i * 3 + c] = uint8_t((i + 37 * c) % 100);
      base.GetFractionData()[i * 3 + c] = uint8_t((i * 7 + c) % 100);
    }
    p[3] = 255;
  }
  for (auto _ : state) {
    state.PauseTiming();
    work.CopyFrom(base);
    state.ResumeTiming();
    wyl::CLayerMaster::BlendLayer(work, layer, mode, 0.7, 0);
    benchmark::DoNotOptimize(work.GetData());
  }
  wyl::SetParallelThreadLimit(0);
  state.SetLabel(std::string(wyl::GetBlendModeName(mode)) + (threads == 1 ? ", 1 thread" : ", all threads"));
  state.counters["MP/s"] = benchmark::Counter(double(kW) * kH * 1e-6 * state.iterations(), benchmark::Counter::kIsRate);
}

void TypeArgs(benchmark::internal::Benchmark* b) {
  for (int t = 0; t < wyl::kLayerTypeCount; ++t)
    for (int threads : {1, 0}) b->Args({t, threads});
}

BENCHMARK(BM_LayerType)->Apply(TypeArgs)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_BlendLayer)
    ->Args({0, 1})->Args({1, 1})->Args({3, 1})->Args({14, 1})->Args({18, 1})->Args({23, 1})
    ->Args({0, 0})->Args({3, 0})->Args({18, 0})
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TenLayers)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
