// Engine algorithms at real sizes: the radix-2 FFT on 4096 x 4096 against
// FFTW (single precision, one thread, FFTW_ESTIMATE and FFTW_MEASURE plans),
// and the engine's blurs on a 6000 x 4000 32-bit picture, serial and parallel,
// beside the program's own recursive blur. Prints megapixels per second and,
// at the end, the FFT speed ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/algo/gaussian_rec_blur.h"
#include "engine/algo/simple_fft.h"
#include "imaging/gaussian_rec_blur.h"
#include "platform/core/crt_rand.h"
#include "platform/core/parallel.h"

#if WYL_HAVE_FFTW3F
#include <fftw3.h>
#endif

namespace {

constexpr int kFftSide = 4096;
constexpr int kBlurW = 6000, kBlurH = 4000;

std::vector<float> RandomFloats(size_t n, uint32_t seed) {
  wyl::crt_srand(seed);
  std::vector<float> v(n);
  for (auto& x : v) x = static_cast<float>(wyl::crt_rand()) / 32767.0f;
  return v;
}

const std::vector<uint8_t>& Picture() {
  static const std::vector<uint8_t> pic = [] {
    std::vector<uint8_t> p(static_cast<size_t>(kBlurW) * kBlurH * 4);
    wyl::crt_srand(5);
    for (int y = 0; y < kBlurH; ++y)
      for (int x = 0; x < kBlurW; ++x) {
        uint8_t* q = &p[(static_cast<size_t>(y) * kBlurW + x) * 4];
        q[0] = static_cast<uint8_t>(x * 255 / kBlurW);
        q[1] = static_cast<uint8_t>(y * 255 / kBlurH);
        q[2] = static_cast<uint8_t>(((x / 40 + y / 40) & 1) ? 230 : (wyl::crt_rand() & 0xFF));
        q[3] = 255;
      }
    return p;
  }();
  return pic;
}

void SetMegapixels(benchmark::State& state, double pixels) {
  state.counters["MP/s"] = benchmark::Counter(pixels / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

// ---------------------------------------------------------------- FFT

void BM_EngineFFT2D(benchmark::State& state) {
  const int n = kFftSide;
  std::vector<float> re = RandomFloats(static_cast<size_t>(n) * n, 1);
  std::vector<float> im(re.size(), 0.0f);
  const wyl::engine::CSimpleFFT fft(12);
  for (auto _ : state) {
    fft.FFT2D(re.data(), im.data(), n, n, 1);
    benchmark::DoNotOptimize(re.data());
  }
  SetMegapixels(state, double(n) * n);
}
BENCHMARK(BM_EngineFFT2D)->Name("FFT2D/engine")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

#if WYL_HAVE_FFTW3F
void RunFftw(benchmark::State& state, unsigned flags) {
  const int n = kFftSide;
  fftwf_complex* data = fftwf_alloc_complex(static_cast<size_t>(n) * n);
  fftwf_plan plan = fftwf_plan_dft_2d(n, n, data, data, FFTW_FORWARD, flags);
  const std::vector<float> src = RandomFloats(static_cast<size_t>(n) * n, 1);
  for (size_t i = 0; i < src.size(); ++i) {
    data[i][0] = src[i];
    data[i][1] = 0.0f;
  }
  for (auto _ : state) {
    fftwf_execute(plan);
    benchmark::DoNotOptimize(data);
  }
  fftwf_destroy_plan(plan);
  fftwf_free(data);
  SetMegapixels(state, double(n) * n);
}
void BM_FftwEstimate(benchmark::State& state) { RunFftw(state, FFTW_ESTIMATE); }
void BM_FftwMeasure(benchmark::State& state) { RunFftw(state, FFTW_MEASURE); }
BENCHMARK(BM_FftwEstimate)->Name("FFT2D/fftw_estimate")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_FftwMeasure)->Name("FFT2D/fftw_measure")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
#endif

// ---------------------------------------------------------------- blurs

template <class F>
void RunBlur(benchmark::State& state, F&& f) {
  std::vector<uint8_t> img = Picture();
  for (auto _ : state) {
    f(img.data());
    benchmark::DoNotOptimize(img.data());
  }
  SetMegapixels(state, double(kBlurW) * kBlurH);
}

void BM_EngineDeriche(benchmark::State& state) {
  const wyl::engine::CGaussianRecBlur blur(state.range(0) != 0);
  RunBlur(state, [&](uint8_t* p) { blur.BlurDeriche(p, kBlurW, kBlurH, 10.0, 10.0, 4); });
}
void BM_EngineYvv(benchmark::State& state) {
  const wyl::engine::CGaussianRecBlur blur(state.range(0) != 0);
  RunBlur(state, [&](uint8_t* p) { blur.BlurColor8(p, kBlurW, kBlurH, 10.0, 4); });
}
void BM_EngineStack(benchmark::State& state) {
  const wyl::engine::CGaussianRecBlur blur(state.range(0) != 0);
  RunBlur(state, [&](uint8_t* p) { blur.StackBlurBGRA(p, kBlurW, kBlurH, 10, 10); });
}
void BM_EngineSmallKernel(benchmark::State& state) {
  const wyl::engine::CGaussianRecBlur blur(state.range(0) != 0);
  RunBlur(state, [&](uint8_t* p) { blur.BlurSmallKernel(p, kBlurW, kBlurH, 1.0, 1.0, 4); });
}
// The program's own recursive blur (Young-van Vliet). Its process-wide switch
// decides whether BlurColor8 itself goes parallel, so the serial run turns it off.
void BM_ProgramYvv(benchmark::State& state) {
  wyl::CGaussianRecBlur blur;
  const bool parallel = state.range(0) != 0;
  const int saved = wyl::g_bParallelBlur;
  wyl::g_bParallelBlur = parallel;
  RunBlur(state, [&](uint8_t* p) {
    if (parallel)
      blur.BlurColor8Parallel(p, kBlurW, kBlurH, 10.0, 4);
    else
      blur.BlurColor8(p, kBlurW, kBlurH, 10.0, 4);
  });
  wyl::g_bParallelBlur = saved;
}
void BM_ProgramDeriche(benchmark::State& state) {
  const int saved = wyl::g_bParallelBlur;
  wyl::g_bParallelBlur = state.range(0) != 0;
  RunBlur(state, [&](uint8_t* p) { wyl::CGaussianRecBlur::BlurDeriche(p, kBlurW, kBlurH, 10.0, 10.0, 4); });
  wyl::g_bParallelBlur = saved;
}

#define BLUR_BENCH(fn, name) \
  BENCHMARK(fn)->Name(name)->ArgName("parallel")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime()
BLUR_BENCH(BM_EngineDeriche, "Blur/engine_deriche_r10");
BLUR_BENCH(BM_EngineSmallKernel, "Blur/engine_small_kernel_r1");
BLUR_BENCH(BM_EngineYvv, "Blur/engine_yvv_size10");
BLUR_BENCH(BM_EngineStack, "Blur/engine_stack_r10");
BLUR_BENCH(BM_ProgramYvv, "Blur/program_yvv_size10");
BLUR_BENCH(BM_ProgramDeriche, "Blur/program_deriche_r10");

// Remembers the real time of every run so that the FFT ratio can be printed.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.iterations > 0) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatios() const {
    const auto engine = Find("FFT2D/engine");
    for (const char* peer : {"FFT2D/fftw_estimate", "FFT2D/fftw_measure"}) {
      const auto other = Find(peer);
      if (engine > 0 && other > 0)
        std::printf("FFT 4096 x 4096: engine time / %s time = %.2f\n", peer + 6, engine / other);
    }
  }

 private:
  double Find(const std::string& prefix) const {
    for (const auto& [name, t] : times_)
      if (name.rfind(prefix, 0) == 0) return t;
    return 0.0;
  }
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // WYL_THREADS=n limits the parallel paths on a shared machine.
  if (const char* t = std::getenv("WYL_THREADS")) wyl::SetParallelThreadLimit(std::atoi(t));
  std::printf("threads for parallel paths: %d\n", wyl::ParallelConcurrency());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
