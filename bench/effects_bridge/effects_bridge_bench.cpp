// The step tool's compositing at real sizes: a set of step pictures of
// 2400 x 1600 flattened, masked and given swatch bands; and the exchange
// file's writer and reader.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "effects_bridge/shell_reg.h"
#include "effects_bridge/zozodi_compose.h"

namespace {

using wyl::CISImageEx;
using wyl::CZOzodiCompose;

// Step k paints a band of its own colour; the rest is transparent.
void MakeSteps(std::vector<std::unique_ptr<CISImageEx>>& steps, int n, int w, int h) {
  steps.clear();
  for (int k = 0; k < n; ++k) {
    auto s = std::make_unique<CISImageEx>();
    s->Create(uint32_t(w), uint32_t(h), 32);
    uint8_t* p = s->GetPixels();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x, p += 4) {
        const bool paint = (x / 37 + y / 23 + k) % n == 0;
        p[0] = uint8_t(40 * k + x % 7);
        p[1] = uint8_t(200 - 9 * k);
        p[2] = uint8_t(x * 255 / w);
        p[3] = paint ? 255 : uint8_t((x + y) % 20);
      }
    steps.push_back(std::move(s));
  }
}

void BM_ComposeSteps(benchmark::State& state) {
  const int style = int(state.range(0));
  const int w = 2400, h = 1600, n = 8;
  std::vector<std::unique_ptr<CISImageEx>> steps;
  for (auto _ : state) {
    state.PauseTiming();
    MakeSteps(steps, n, w, h);
    std::vector<CISImageEx*> ptrs;
    for (auto& s : steps) ptrs.push_back(s.get());
    CZOzodiCompose z;
    z.m_nStyle = style;
    z.m_bSwatches = true;
    state.ResumeTiming();
    z.ComposeSteps(ptrs);
    benchmark::DoNotOptimize(steps[0]->GetPixels());
  }
  state.counters["MPix/s"] =
      benchmark::Counter(double(w) * h * n * state.iterations() / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ComposeSteps)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_ExchangeFileRoundTrip(benchmark::State& state) {
  wyl::CShellReg w;
  for (int i = 0; i < 8; ++i) w.AddKeyValue("key" + std::to_string(i), std::string(200, 'p'));
  for (auto _ : state) {
    const std::vector<uint8_t> bytes = w.FormatExchangeFile();
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_ExchangeFileRoundTrip);

}  // namespace

BENCHMARK_MAIN();
