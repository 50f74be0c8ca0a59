// Stroke effects on a 4800 x 3200 canvas: the float relief lighting pass and
// the flow-ink analysis (plus the whole edge-layer engine), for one thread
// and for all; the detail field and its Gaussian on a 2400 x 1600 working
// canvas. Rates are canvas megapixels per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "painting/detail_field.h"
#include "painting/face_finder.h"
#include "painting/face_skin.h"
#include "painting/flow_ink_engine.h"
#include "painting/line_pressure.h"
#include "painting/relief_light.h"
#include "painting/sky_vortex_strokes.h"
#include "painting/thin_lines.h"
#include "painting/wash_margin.h"
#include "platform/core/parallel.h"

namespace {

constexpr int kW = 4800, kH = 3200;

// A canvas with brush-like bands of colour and a thickness map of soft ridges.
struct Canvas {
  std::vector<uint32_t> pixels;
  std::vector<uint16_t> height;
  Canvas() : pixels(size_t(kW) * kH), height(size_t(kW) * kH) {
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const double a = std::sin(x * 0.013 + std::sin(y * 0.007) * 3.0);
        const double b = std::cos(y * 0.011 - x * 0.003);
        const uint32_t r = uint32_t(128 + 100 * a), g = uint32_t(128 + 90 * b),
                       bl = uint32_t(128 + 60 * a * b);
        pixels[size_t(y) * kW + x] = 0xFF000000u | r << 16 | g << 8 | bl;
        height[size_t(y) * kW + x] = uint16_t(32767 + 30000 * std::sin(x * 0.05 + a) * b);
      }
  }
};

const Canvas& TheCanvas() {
  static Canvas c;
  return c;
}

void SetRate(benchmark::State& state) {
  state.counters["MP/s"] = benchmark::Counter(double(kW) * kH / 1e6 * double(state.iterations()),
                                              benchmark::Counter::kIsRate);
  state.counters["threads"] = wyl::ParallelConcurrency();
}

void BM_ReliefApplyFloat(benchmark::State& state) {
  wyl::SetParallelThreadLimit(int(state.range(0)));
  const Canvas& c = TheCanvas();
  wyl::CReliefLight m;
  auto add = [&](int type, double intensity, uint32_t colour) {
    auto l = std::make_unique<wyl::CReliefLightSource>();
    l->m_nType = type;
    l->m_dIntensity = intensity;
    l->m_color = colour;
    m.AddLight(std::move(l));
  };
  add(wyl::CReliefLightSource::Ambient, 0.3, 0x404040);
  add(wyl::CReliefLightSource::Distant, 0.5, 0xFFFFFF);
  add(wyl::CReliefLightSource::Point, 1.0, 0xFFFFFF);
  m.m_dStrength = 2.0;
  m.SetHeightMap(c.height.data(), kW, kH);
  std::vector<uint32_t> buf = c.pixels;
  for (auto _ : state) {
    m.ApplyFloat(reinterpret_cast<uint8_t*>(buf.data()), kW, kH);
    benchmark::DoNotOptimize(buf.data());
  }
  SetRate(state);
  wyl::SetParallelThreadLimit(0);
}

void BM_FlowInkAnalysis(benchmark::State& state) {
  wyl::SetParallelThreadLimit(int(state.range(0)));
  const Canvas& c = TheCanvas();
  wyl::FlowInkParams p;
  p.mode = 2;
  wyl::FlowInkAnalysis a;
  for (auto _ : state) {
    wyl::AnalyzeFlowInk(c.pixels.data(), kW, kH, p, a);
    benchmark::DoNotOptimize(a.E.data());
  }
  SetRate(state);
  wyl::SetParallelThreadLimit(0);
}

void BM_FlowInkEdgeLayer(benchmark::State& state) {
  wyl::SetParallelThreadLimit(int(state.range(0)));
  const Canvas& c = TheCanvas();
  wyl::FlowInkParams p;
  p.mode = 1;
  p.edgeInk = 2;
  p.edgeThickness = 2.0f;
  std::vector<uint32_t> buf = c.pixels;
  for (auto _ : state) {
    wyl::FlowInkEngine(buf.data(), kW, kH, p);
    benchmark::DoNotOptimize(buf.data());
  }
  SetRate(state);
  wyl::SetParallelThreadLimit(0);
}

// The detail field of a 2400 x 1600 working canvas (a quarter of the canvas).
std::vector<uint32_t> WorkingCanvas() {
  const Canvas& c = TheCanvas();
  std::vector<uint32_t> w(size_t(kW / 2) * (kH / 2));
  for (int y = 0; y < kH / 2; ++y)
    for (int x = 0; x < kW / 2; ++x) w[size_t(y) * (kW / 2) + x] = c.pixels[size_t(2 * y) * kW + 2 * x];
  return w;
}

void BM_DetailField(benchmark::State& state) {
  wyl::SetParallelThreadLimit(int(state.range(0)));
  const std::vector<uint32_t> w = WorkingCanvas();
  wyl::DetailFieldParams params;
  for (auto _ : state) {
    wyl::DetailFieldResult r;
    wyl::ComputeDetailField(w.data(), kW / 2, kH / 2, params, r);
    benchmark::DoNotOptimize(r.map.data());
  }
  state.counters["MP/s"] = benchmark::Counter(double(kW / 2) * (kH / 2) / 1e6 * double(state.iterations()),
                                              benchmark::Counter::kIsRate);
  state.counters["threads"] = wyl::ParallelConcurrency();
  wyl::SetParallelThreadLimit(0);
}

// One Gaussian of the detail field at 2400 x 1600; arguments: sigma in
// size units (24 = the neighbourhood spread), threads.
void BM_DetailFieldGaussian(benchmark::State& state) {
  wyl::SetParallelThreadLimit(int(state.range(1)));
  std::vector<float> plane(size_t(kW / 2) * (kH / 2));
  for (size_t i = 0; i < plane.size(); ++i) plane[i] = float(i % 977) * 0.1f;
  const float u = (kW / 2) / 900.0f;
  for (auto _ : state) {
    wyl::GaussianBlurPlane(plane.data(), kW / 2, kH / 2, float(state.range(0)) * u);
    benchmark::DoNotOptimize(plane.data());
  }
  state.counters["MP/s"] = benchmark::Counter(double(kW / 2) * (kH / 2) / 1e6 * double(state.iterations()),
                                              benchmark::Counter::kIsRate);
  wyl::SetParallelThreadLimit(0);
}

// The sky vortex strokes over the upper half of the 4800 x 3200 canvas.
void BM_SkyVortexStrokes(benchmark::State& state) {
  const Canvas& c = TheCanvas();
  const int mw = 240, mh = 160;
  std::vector<uint8_t> mask(size_t(mw) * mh, 0);
  for (int y = 0; y < mh / 2; ++y)
    for (int x = 0; x < mw; ++x) mask[size_t(y) * mw + x] = 255;
  wyl::CSwirlField field;
  wyl::SwirlParams sp;
  sp.vortexCount = 5;
  sp.seed = 3;
  field.Build(mw, mh, sp, mask.data(), nullptr, mask.data());
  wyl::SkyVortexParams v;
  v.m_nSkyStrength = 34; v.m_nSkyBand = 9; v.m_nSkyPalette = 30; v.m_nSkyGold = 7;
  v.m_nSkyLen = 130; v.m_nSkyWidth = 110; v.m_nSkyCoverage = 320; v.m_nSkyHalo = 40;
  v.m_nSkySoften = 2; v.m_nSkyPalMode = 0; v.m_nSkyPalHue = 220; v.m_nSkyFill = 20;
  v.m_nSkyLightBias = 68; v.m_nSkyPaleShare = 28; v.m_nSkyPaleLift = 0;
  std::vector<uint32_t> buf = c.pixels;
  for (auto _ : state) {
    wyl::PaintSkyVortexStrokes(reinterpret_cast<uint8_t*>(buf.data()), kW, kH, 4, 2, field, mask.data(), mw, mh,
                               v, 1);
    benchmark::DoNotOptimize(buf.data());
  }
  SetRate(state);
}

// The canvas brought down to the picture's 1600 x 1067, a third of each side.
constexpr int kPictureW = 1600, kPictureH = 1067;
std::vector<uint32_t> PictureOf(const Canvas& c) {
  std::vector<uint32_t> picture(size_t(kPictureW) * kPictureH);
  for (int y = 0; y < kPictureH; ++y)
    for (int x = 0; x < kPictureW; ++x) picture[size_t(y) * kPictureW + x] = c.pixels[size_t(y * 3) * kW + x * 3];
  return picture;
}

// The darks at the small features pressed into the 4800 x 3200 canvas from a
// picture of 1600 x 1067, every small dark counted (0) or only the enclosed
// ones (1), or every dark and the small lights with a face held over the
// middle of the picture (2).
void BM_FeatureDarks(benchmark::State& state) {
  const Canvas& c = TheCanvas();
  const int pw = kPictureW, ph = kPictureH;
  const std::vector<uint32_t> picture = PictureOf(c);
  std::vector<uint32_t> buf = c.pixels;
  wyl::FeatureDarks d;
  d.paint = buf.data();
  d.width = kW;
  d.height = kH;
  d.picture = picture.data();
  d.pictureWidth = pw;
  d.pictureHeight = ph;
  d.amount = 250;
  d.most = 50;
  d.enclosed = state.range(0) == 1;
  const std::vector<float> faces = wyl::FaceWeights({{500, 250, 600, 600}}, pw, ph);
  if (state.range(0) == 2) {
    d.lights = 120;
    d.faces = faces.data();
  }
  for (auto _ : state) {
    wyl::PressFeatureDarks(d);
    benchmark::DoNotOptimize(buf.data());
  }
  SetRate(state);
}

// The liner's thin lines drawn into the 4800 x 3200 canvas from a picture of
// 1600 x 1067, with a face held over its middle.
void BM_ThinLines(benchmark::State& state) {
  const Canvas& c = TheCanvas();
  const std::vector<uint32_t> picture = PictureOf(c);
  const std::vector<float> faces = wyl::FaceWeights({{500, 250, 600, 600}}, kPictureW, kPictureH);
  std::vector<uint32_t> buf = c.pixels;
  wyl::ThinLines t{{buf.data(), kW, kH, picture.data(), kPictureW, kPictureH, faces.data()}};
  t.amount = 80;
  for (auto _ : state) {
    wyl::DrawThinLines(t);
    benchmark::DoNotOptimize(buf.data());
  }
  SetRate(state);
}

// The faces looked for in a grey picture of 1600 x 1067 (the canvas brought
// down), with the stock cascade.
void BM_FaceFinder(benchmark::State& state) {
  wyl::FaceCascade cascade;
  std::string error;
  if (!cascade.LoadFile(std::filesystem::path(WYL_SOURCE_DIR) / "content" / "faces" / "frontal_face.xml", &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const Canvas& c = TheCanvas();
  const int pw = kPictureW, ph = kPictureH;
  const std::vector<uint32_t> picture = PictureOf(c);
  std::vector<uint8_t> grey(picture.size());
  for (size_t i = 0; i < grey.size(); ++i) grey[i] = uint8_t(picture[i] >> 8);
  for (auto _ : state) benchmark::DoNotOptimize(cascade.Find(grey.data(), pw, ph, pw));
  SetRate(state);
}

// A painting over the 4800 x 3200 canvas with a face over the middle of
// its picture of 1600 x 1067.
struct PaintedFace {
  std::vector<float> faces = wyl::FaceWeights({{500, 250, 600, 600}}, kPictureW, kPictureH);
  std::vector<uint32_t> paint = TheCanvas().pixels;
  wyl::FacesOnPaint On() { return {paint.data(), kW, kH, faces.data(), kPictureW, kPictureH}; }
};

// The skin of that face laid smooth, half way (50) or all the way (100).
void BM_FaceSkin(benchmark::State& state) {
  PaintedFace p;
  const wyl::FaceSkin s{p.On(), static_cast<int32_t>(state.range(0))};
  for (auto _ : state) {
    wyl::SmoothSkinInFaces(s);
    benchmark::DoNotOptimize(p.paint.data());
  }
  SetRate(state);
}

// Its colour held to the photo's and a natural skin's richness.
void BM_SkinColour(benchmark::State& state) {
  PaintedFace p;
  const std::vector<uint32_t> photo = PictureOf(TheCanvas());
  const wyl::SkinColour s{p.On(), photo.data(), 40};
  for (auto _ : state) {
    wyl::HoldSkinColourInFaces(s);
    benchmark::DoNotOptimize(p.paint.data());
  }
  SetRate(state);
}

// The washes ended short of the canvas's edges, 22 per mille in with a
// wandering edge and a rim.
void BM_WashMargin(benchmark::State& state) {
  std::vector<uint32_t> paint = TheCanvas().pixels;
  wyl::WashMargin m;
  m.paint = paint.data();
  m.width = kW;
  m.height = kH;
  m.paper = 0xF0ECE4;
  m.band = 22;
  m.ragged = 30;
  m.rim = 60;
  for (auto _ : state) {
    wyl::EndWashesShortOfTheEdges(m);
    benchmark::DoNotOptimize(paint.data());
  }
  SetRate(state);
}

// Argument: thread limit (1, or 0 for all the machine has).
BENCHMARK(BM_ReliefApplyFloat)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FlowInkAnalysis)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FlowInkEdgeLayer)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FeatureDarks)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ThinLines)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FaceFinder)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FaceSkin)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SkinColour)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WashMargin)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SkyVortexStrokes)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_DetailField)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DetailFieldGaussian)
    ->ArgsProduct({{1, 24}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
