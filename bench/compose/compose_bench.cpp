// The output composition at a poster size, 4800 x 3200: relief light from the
// paint thickness, a canvas texture and a two-layer stack over a painted-looking
// picture; one thread and all threads. Prints megapixels per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "document/wyl_doc.h"
#include "platform/core/parallel.h"
#include "tests/document/doc_test_access.h"

namespace {

constexpr int32_t kW = 4800, kH = 3200;

std::filesystem::path TextureFile() {
  static const std::filesystem::path path = [] {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "wyl_bench_compose";
    std::filesystem::create_directories(dir);
    wyl::CISImageEx t;
    t.Create(512, 512, 24);
    for (int32_t y = 0; y < 512; ++y)
      for (int32_t x = 0; x < 512; ++x) {
        uint8_t* p = t.GetPixels() + (static_cast<size_t>(y) * 512 + x) * 3;
        p[0] = 200;
        p[1] = 180;
        p[2] = static_cast<uint8_t>(170 + 40 * std::sin(x * 0.7) * std::cos(y * 0.9));
      }
    const std::filesystem::path file = dir / "weave.jpg";
    t.SaveFile(file, 0);
    return file;
  }();
  return path;
}

// A document holding a painting with brush-like thickness, ready to compose.
struct PosterDoc {
  PosterDoc() {
    painting.Create(kW, kH, 24);
    thickness.Create(kW, kH, 8);
    for (int32_t y = 0; y < kH; ++y)
      for (int32_t x = 0; x < kW; ++x) {
        uint8_t* p = painting.GetPixels() + (static_cast<size_t>(y) * kW + x) * 3;
        p[0] = static_cast<uint8_t>(x * 255 / kW);
        p[1] = static_cast<uint8_t>(y * 255 / kH);
        p[2] = static_cast<uint8_t>((x + y) & 0xFF);
        thickness.GetPixels()[static_cast<size_t>(y) * kW + x] =
            static_cast<uint8_t>(128 + 100 * std::sin(x * 0.05) * std::sin(y * 0.043));
      }
    doc.Composer().UnprocessedOutput().Copy(painting);
    doc.Output().Copy(painting);
    doc.Composer().FinalCanvasRGB().Copy(painting);
    doc.Composer().FinalThickness().Copy(thickness);
    auto light = std::make_unique<wyl::CReliefLightSource>();
    light->m_nType = wyl::CReliefLightSource::Distant;
    pane.AddLight(std::move(light));
    pane.m_nEffectChainPos = 1;
    doc.Composer().SetPaneReliefLight(&pane);
    doc.Composer().ReliefLight().CopyFrom(pane);
    doc.m_bAppliedMaterial = 1;
    wyl::DocTestAccess::CanvasTexture(doc) = TextureFile();
    wyl::DocTestAccess::CanvasMode(doc) = 0;
    doc.m_bAppliedCanvas = 1;
    doc.Composer().Layers2().ResetToDefault();
    doc.Composer().Layers2().AddLayer(10);  // invert
    doc.Composer().Layers2().AddLayer(16);  // levels
    doc.m_bAppliedLayers = 1;
  }
  wyl::CISImageEx painting, thickness;
  wyl::CReliefLight pane;
  wyl::CWYLDoc doc;
};

// args: threads (0 = all)
void BM_ComposeOutput(benchmark::State& state) {
  static PosterDoc poster;
  const int previous = wyl::GetParallelThreadLimit();
  wyl::SetParallelThreadLimit(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    poster.doc.ComposeOutput();
    benchmark::DoNotOptimize(poster.doc.Output().GetPixels());
  }
  wyl::SetParallelThreadLimit(previous);
  state.counters["MPix/s"] = benchmark::Counter(static_cast<double>(kW) * kH / 1e6 * state.iterations(),
                                               benchmark::Counter::kIsRate);
  state.counters["threads"] = state.range(0) ? state.range(0) : wyl::ParallelConcurrency();
}
BENCHMARK(BM_ComposeOutput)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
