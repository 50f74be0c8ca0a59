// A whole painting run: coffee.png (600 x 400, enlarged by the run) with the
// default template (its own painter values) at the 1600 px and 3200 px output
// sizes, one thread and all threads. Prints the wall time, the process's CPU
// time, the cores used on average (CPU / wall), the strokes laid and strokes
// per second. BM_StopLatency times how long a Stop takes to end the run from
// the moment it is asked, in each stage. compare_gmic.sh runs the same
// painting beside G'MIC's fx_painting.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "document/wyl_doc.h"
#include "platform/core/parallel.h"
#include "tests/document/run_template.h"

namespace {

// The stock sample photograph, or the test data's copy under WYL_TESTDATA.
std::filesystem::path Photo() {
  if (const char* env = std::getenv("WYL_TESTDATA")) return std::filesystem::path(env) / "photos" / "coffee.png";
  return std::filesystem::path(WYL_RUN_SOURCE_DIR) / "content" / "samples" / "coffee.png";
}

// CPU time of the whole process (all its threads), in seconds.
double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::filesystem::path Template() {
  static const std::filesystem::path t = [] {
    const std::filesystem::path share = std::filesystem::path(WYL_RUN_BINARY_DIR) / "share" / "wylvora";
    // The default template of the stock content, else the tests' template.
    if (std::filesystem::exists(share / "objectpacks" / "Quorrin.zef")) return share / "objectpacks" / "Quorrin.zef";
    return wyl::test::RunTemplate();
  }();
  return t;
}

struct NullReporter : wyl::DocumentHost {
  void OnRunStage(int stage) override {
    if (onRunStage) onRunStage(stage);
  }
  std::function<void(int)> onRunStage;
};

// A document with coffee.png loaded and the template chosen as the Painter
// pane chooses it (its strokes, sizes, speed and panel); false, with the
// benchmark skipped, when either is missing.
struct BenchDoc {
  wyl::PainterSettings settings;
  NullReporter reporter;  // outlives the document
  wyl::CWYLDoc doc;
  bool Ready(benchmark::State& state) {
    doc.SetPainterSettings(&settings);
    doc.SetHost(&reporter);
    if (!doc.LoadInput(Photo())) {
      state.SkipWithError("coffee.png not found (set WYL_TESTDATA)");
      return false;
    }
    if (const wyl::DocStatus selected = doc.SelectTemplateForRun(Template(), 0); !selected) {
      state.SkipWithError(selected.Message().c_str());
      return false;
    }
    return true;
  }
};

// args: resolution step (0 = 1600 px, 2 = 3200 px), threads (0 = all)
void BM_PaintingRun(benchmark::State& state) {
  const int res = static_cast<int>(state.range(0)), threads = static_cast<int>(state.range(1));
  BenchDoc b;
  if (!b.Ready(state)) return;
  wyl::PainterSettings& settings = b.settings;
  wyl::CWYLDoc& doc = b.doc;
  settings.m_nResolution = res;
  settings.m_nThreads = threads;
  settings.m_bMultithreading = threads == 1 ? 0 : 1;
  int64_t strokes = 0;
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    const double cpu0 = ProcessCpuSeconds();
    const auto wall0 = std::chrono::steady_clock::now();
    if (!doc.StartPainting()) {
      state.SkipWithError("the run did not start");
      return;
    }
    while (!doc.PaintThread().WaitForEnd(1000)) {
    }
    if (!doc.RunError().empty()) {
      state.SkipWithError(doc.RunError().c_str());
      return;
    }
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    cpu += ProcessCpuSeconds() - cpu0;
    strokes += doc.PaintRun().StrokesLaid();
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["wall_s"] = benchmark::Counter(wall / runs);
  state.counters["cpu_s"] = benchmark::Counter(cpu / runs);
  state.counters["cores"] = benchmark::Counter(wall > 0 ? cpu / wall : 0);
  state.counters["strokes"] = benchmark::Counter(static_cast<double>(strokes) / state.iterations());
  state.counters["strokes_per_s"] = benchmark::Counter(static_cast<double>(strokes), benchmark::Counter::kIsRate);
  state.counters["output_px"] = benchmark::Counter(static_cast<double>(std::max(doc.Output().m_nWidth, doc.Output().m_nHeight)));
}

BENCHMARK(BM_PaintingRun)
    ->ArgNames({"res", "threads"})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({2, 1})
    ->Args({2, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// args: the stage the stop lands in (CWYLDoc::RunStage), resolution step.
// The time from the stop request to the worker's end, the finish of the
// stopped run included.
void BM_StopLatency(benchmark::State& state) {
  const int stage = static_cast<int>(state.range(0)), res = static_cast<int>(state.range(1));
  BenchDoc b;
  if (!b.Ready(state)) return;
  wyl::CWYLDoc& doc = b.doc;
  b.settings.m_nResolution = res;
  for (auto _ : state) {
    std::atomic<bool> reached{false};
    b.reporter.onRunStage = [&reached, stage](int s) {
      if (s == stage) reached = true;
    };
    if (!doc.StartPainting()) {
      state.SkipWithError("the run did not start");
      return;
    }
    while (!reached.load() && !doc.PaintThread().WaitForEnd(1)) {
    }
    const auto t0 = std::chrono::steady_clock::now();
    doc.StopPainting(600000);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    b.reporter.onRunStage = nullptr;
  }
}

BENCHMARK(BM_StopLatency)
    ->ArgNames({"stage", "res"})
    ->Args({wyl::CWYLDoc::kStagePreparation, 0})
    ->Args({wyl::CWYLDoc::kStageUnderpaint, 0})
    ->Args({wyl::CWYLDoc::kStageDetail, 0})
    ->Args({wyl::CWYLDoc::kStageFinish, 0})
    ->Args({wyl::CWYLDoc::kStageDetail, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
