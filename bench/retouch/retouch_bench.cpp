// Retouching on a 6000 x 4000 RGB picture: the spot heal (ring radius 20)
// and coherence-transport inpainting (the mask editor's parameters) of an
// elliptic region of about 12,500 pixels, as a user marks an object, of a
// small spot and (healing only) of a large region of about 94,000 pixels;
// the mask growth over the whole picture; the perspective warp (bicubic) and
// the lens correction (bicubic) of the whole picture. Prints marked pixels
// per second for the fills and megapixels per second for the whole-picture
// passes.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "imaging/coherence_inpaint.h"
#include "imaging/heal_synth.h"
#include "imaging/lens_correction.h"
#include "imaging/perspective_trans.h"

namespace {

constexpr int kWidth = 6000, kHeight = 4000;

// Smooth shading with fine grain, so that patches differ as in a photo.
const std::vector<uint8_t>& Photo() {
  static const std::vector<uint8_t> pixels = [] {
    std::vector<uint8_t> v(static_cast<size_t>(kWidth) * kHeight * 3);
    uint32_t s = 12345;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        uint8_t* p = &v[(static_cast<size_t>(y) * kWidth + x) * 3];
        for (int c = 0; c < 3; ++c) {
          s = s * 1664525u + 1013904223u;
          const double base = 120 + 60 * std::sin(x * 0.004 + c) * std::cos(y * 0.003 - c);
          p[c] = static_cast<uint8_t>(base + ((s >> 24) & 31));
        }
      }
    return v;
  }();
  return pixels;
}

struct Region {
  int cx, cy, rx, ry;
};

std::vector<uint8_t> Mask(const Region& r, int64_t* marked) {
  std::vector<uint8_t> m(static_cast<size_t>(kWidth) * kHeight, 0);
  *marked = 0;
  for (int y = r.cy - r.ry; y <= r.cy + r.ry; ++y)
    for (int x = r.cx - r.rx; x <= r.cx + r.rx; ++x) {
      const double u = double(x - r.cx) / r.rx, v = double(y - r.cy) / r.ry;
      if (u * u + v * v <= 1.0) {
        m[static_cast<size_t>(y) * kWidth + x] = 255;
        ++*marked;
      }
    }
  return m;
}

// Puts back the rows a fill may have changed.
void Restore(std::vector<uint8_t>& img, const Region& r, int margin) {
  const auto& src = Photo();
  for (int y = r.cy - r.ry - margin; y <= r.cy + r.ry + margin; ++y) {
    const size_t o = static_cast<size_t>(y) * kWidth * 3;
    std::memcpy(&img[o], &src[o], static_cast<size_t>(kWidth) * 3);
  }
}

const Region kObject{3000, 2000, 80, 50};
const Region kSpot{1200, 900, 12, 12};
const Region kLarge{4000, 2500, 200, 150};

void Heal(benchmark::State& state, const Region& region) {
  std::vector<uint8_t> img = Photo();
  int64_t marked = 0;
  const std::vector<uint8_t> mask0 = Mask(region, &marked);
  std::vector<uint8_t> mask = mask0;
  for (auto _ : state) {
    state.PauseTiming();
    Restore(img, region, 25);
    mask = mask0;
    state.ResumeTiming();
    benchmark::DoNotOptimize(
        wyl::HealArea(wyl::HealSynthParams(), img.data(), mask.data(), kWidth, kHeight, 20, nullptr, nullptr));
  }
  state.counters["marked px/s"] = benchmark::Counter(double(marked) * state.iterations(), benchmark::Counter::kIsRate);
}

void Inpaint(benchmark::State& state, const Region& region) {
  std::vector<uint8_t> img = Photo();
  int64_t marked = 0;
  const std::vector<uint8_t> mask = Mask(region, &marked);
  for (auto _ : state) {
    state.PauseTiming();
    Restore(img, region, 2);
    state.ResumeTiming();
    int status = 0;
    wyl::CoherenceInpaint(status, img.data(), kWidth, kHeight, mask.data(), 20, 100, 0.01, 10);
    benchmark::DoNotOptimize(status);
  }
  state.counters["marked px/s"] = benchmark::Counter(double(marked) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_HealObject(benchmark::State& state) { Heal(state, kObject); }
void BM_HealSpot(benchmark::State& state) { Heal(state, kSpot); }
void BM_HealLarge(benchmark::State& state) { Heal(state, kLarge); }
void BM_InpaintObject(benchmark::State& state) { Inpaint(state, kObject); }
void BM_InpaintSpot(benchmark::State& state) { Inpaint(state, kSpot); }

void BM_GrowMaskRadius20(benchmark::State& state) {
  int64_t marked = 0;
  const std::vector<uint8_t> mask0 = Mask(kObject, &marked);
  std::vector<uint8_t> mask = mask0;
  for (auto _ : state) {
    state.PauseTiming();
    mask = mask0;
    state.ResumeTiming();
    wyl::GrowMask(mask.data(), kWidth, kHeight, 20);
    benchmark::DoNotOptimize(mask.data());
  }
  state.counters["MP/s"] =
      benchmark::Counter(kWidth * double(kHeight) / 1e6 * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_PerspectiveWarpBicubic(benchmark::State& state) {
  std::vector<uint8_t> src(static_cast<size_t>(kWidth) * kHeight * 4, 0), dst(src.size());
  const auto& rgb = Photo();
  for (size_t i = 0, j = 0; i < src.size(); i += 4, j += 3) std::memcpy(&src[i], &rgb[j], 3);
  wyl::CPerspectiveTrans t;
  t.Init(src.data(), dst.data(), kWidth, kHeight);
  t.SetCorner(0, 300, 200);
  t.SetCorner(1, 5700, 50);
  t.SetCorner(2, 0, 4000);
  t.SetCorner(3, 5900, 3800);
  t.m_nInterpolation = 1;
  for (auto _ : state) {
    t.Transform(src.data(), dst.data(), kWidth, kHeight, true);
    benchmark::DoNotOptimize(dst.data());
  }
  state.counters["MP/s"] =
      benchmark::Counter(kWidth * double(kHeight) / 1e6 * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_LensCorrectionBicubic(benchmark::State& state) {
  std::vector<uint8_t> out(Photo().size());
  wyl::LensCorrection lc;
  lc.m_nAmount = 40;
  for (auto _ : state) {
    lc.ApplyCorrection(Photo().data(), out.data(), kWidth, kHeight);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["MP/s"] =
      benchmark::Counter(kWidth * double(kHeight) / 1e6 * state.iterations(), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_HealObject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HealSpot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HealLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InpaintObject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InpaintSpot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrowMaskRadius20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerspectiveWarpBicubic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LensCorrectionBicubic)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
