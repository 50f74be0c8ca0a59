// The run's own processes on coffee.png at the 1600 px canvas: the simplify
// process (variant A) and four reveal steps of the segmentation brush, each
// with one thread and all threads; and the flow-line tracer of the outline.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

#include "document/wyl_doc.h"
#include "platform/core/parallel.h"

namespace {

std::filesystem::path Photo() {
  const char* env = std::getenv("WYL_TESTDATA");
  const std::filesystem::path data = env ? env : std::filesystem::path(WYL_RUN_SOURCE_DIR) / ".." / "shared" / "testdata";
  return data / "photos" / "coffee.png";
}

// A document with the run's slots at 800 x 532 filled from the photo.
struct ProcessDoc {
  bool Prepare() {
    doc.SetPainterSettings(&settings);
    settings.m_bIdle = 0;
    Fill();
    return ok;
  }
  void Fill() {
    wyl::CISImageEx photo, small;
    if (photo.LoadFile(Photo()) != 0) return;
    const int32_t W = 800, H = static_cast<int32_t>(800.0 * photo.m_nHeight / photo.m_nWidth) & ~1;
    if (small.ScaleBilinearFrom(photo, W, H) != 0 || !doc.Canvas().PrepareStrokeSlots(W, H)) return;
    auto* in = doc.Canvas().GetImageSlot(1100);
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x) {
        const uint8_t* p = small.GetPixels() + static_cast<size_t>(y) * small.GetRowBytes() + 3 * x;
        in->pixels()[static_cast<size_t>(y) * W + x] = (p[0] << 16) | (p[1] << 8) | p[2];
      }
    doc.PaintRun().ResampleImageSlot(1110, 1100);
    ok = true;
  }
  wyl::PainterSettings settings;
  wyl::CWYLDoc doc;
  bool ok = false;
};

// A check value of the canvas, so that runs can be compared.
double Checksum(ProcessDoc& p) {
  const auto* c = p.doc.Canvas().GetImageSlot(1110);
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < static_cast<size_t>(c->width) * c->height; ++i) h = (h ^ c->pixels()[i]) * 1099511628211ull;
  return static_cast<double>(h % 1000000007ull);
}

void SetThreads(ProcessDoc& p, int threads) {
  p.settings.m_bMultithreading = threads == 1 ? 0 : 1;
  wyl::SetParallelThreadLimit(threads == 1 ? 1 : 0);
}

void BM_SimplifyProcess(benchmark::State& state) {
  ProcessDoc p;
  if (!p.Prepare()) return state.SkipWithError("coffee.png not found (set WYL_TESTDATA)");
  SetThreads(p, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    wyl::SearchRandom rng(291);
    p.doc.PaintRun().RunSimplifyProcess(false, 30, "bench", 0, rng, nullptr, 128, 6, 100.0f);
  }
  state.counters["sum"] = Checksum(p);
  wyl::SetParallelThreadLimit(0);
}
BENCHMARK(BM_SimplifyProcess)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_SegmentationReveal(benchmark::State& state) {
  ProcessDoc p;
  if (!p.Prepare()) return state.SkipWithError("coffee.png not found (set WYL_TESTDATA)");
  SetThreads(p, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    wyl::SearchRandom rng(291);
    p.doc.PaintRun().RunSegmentationBrushProcess(2, 4, "bench", 0, 0, rng, nullptr, 128, 255, 255, 0, 0, 0, 6, 100.0f, 0, 0, 0,
                                      nullptr);
  }
  state.counters["sum"] = Checksum(p);
  wyl::SetParallelThreadLimit(0);
}
BENCHMARK(BM_SegmentationReveal)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The dry reveal with its soft masks: the natural border found on a canvas
// with a transparent frame, the soft border and the vignette, each roughened.
void BM_DryRevealWithBorders(benchmark::State& state) {
  ProcessDoc p;
  if (!p.Prepare()) return state.SkipWithError("coffee.png not found (set WYL_TESTDATA)");
  SetThreads(p, static_cast<int>(state.range(0)));
  p.settings.m_bBorder = 1;
  for (auto _ : state) {
    state.PauseTiming();
    p.doc.PaintRun().ResampleImageSlot(1110, 1100);
    auto* c = p.doc.Canvas().GetImageSlot(1110);
    for (int32_t y = 0; y < c->height; ++y)
      for (int32_t x = 0; x < c->width; ++x) {
        const bool frame = x < 40 || y < 40 || x >= c->width - 40 || y >= c->height - 40;
        uint32_t& px = c->pixels()[static_cast<size_t>(y) * c->width + x];
        px = frame ? (px & 0xFFFFFF) : (px | 0xFF000000u);
      }
    state.ResumeTiming();
    wyl::SearchRandom rng(291);
    p.doc.PaintRun().RunSegmentationBrushProcess(0, 4, "bench", 1, 0, rng, nullptr, 128, 190, 220, 20, 20, 0, 6, 100.0f, 0, 120,
                                      1, nullptr);
  }
  state.counters["sum"] = Checksum(p);
  wyl::SetParallelThreadLimit(0);
}
BENCHMARK(BM_DryRevealWithBorders)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Roughening one soft mask at the 3200 px canvas.
void BM_MaskWarp(benchmark::State& state) {
  wyl::PainterSettings settings;
  wyl::CWYLDoc doc;
  doc.SetPainterSettings(&settings);
  if (doc.InputImage().Create(1600, 1064, 24) != 0) return state.SkipWithError("no memory");
  const int32_t W = 3200, H = 2128;
  std::vector<uint8_t> mask(static_cast<size_t>(W) * H);
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x)
      mask[static_cast<size_t>(y) * W + x] = static_cast<uint8_t>(std::min({x, y, W - 1 - x, H - 1 - y, 255}));
  for (auto _ : state) doc.PaintRun().WarpMaskWithTurbulence(mask.data(), W, H, 200);
  state.counters["MP/s"] = benchmark::Counter(static_cast<double>(W) * H / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MaskWarp)->Unit(benchmark::kMillisecond);

void BM_TraceFlowLines(benchmark::State& state) {
  wyl::PainterSettings settings;
  wyl::CWYLDoc doc;
  doc.SetPainterSettings(&settings);
  if (!doc.LoadInput(Photo())) return state.SkipWithError("coffee.png not found (set WYL_TESTDATA)");
  const wyl::CISImageEx& in = doc.InputImage();
  std::vector<uint8_t> rgb(static_cast<size_t>(in.m_nWidth) * in.m_nHeight * 3);
  for (uint32_t y = 0; y < in.m_nHeight; ++y)
    std::copy(in.GetPixels() + y * in.GetRowBytes(), in.GetPixels() + y * in.GetRowBytes() + in.m_nWidth * 3,
              rgb.begin() + static_cast<size_t>(y) * in.m_nWidth * 3);
  for (auto _ : state) doc.Panes().TraceFlowLines(rgb.data(), static_cast<int>(in.m_nWidth), static_cast<int>(in.m_nHeight));
  state.counters["points"] = static_cast<double>(doc.Panes().Tracer().GetPoints().size());
}
BENCHMARK(BM_TraceFlowLines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
