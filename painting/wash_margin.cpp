#include "painting/wash_margin.h"

#include <algorithm>
#include <cmath>

#include "painting/wobble_warp.h"
#include "platform/core/parallel.h"

namespace wyl {

namespace {

// The edge's wandering: gradient noise whose largest turns span a twelfth of
// the long side, with one finer octave, measured in its own standard
// deviations and cut at three. With a third, finer octave the edge read as
// torn paper rather than as where a wash stopped.
constexpr double kTurnsAcross = 12.0;
constexpr int kOctaves = 2;
constexpr double kWanderCut = 3.0;
// The fade from paint to paper takes two fifths of the band; the rim, a
// fifth of the fade wide, lies where the fade ends, and deepens a colour by
// at most this share of what separates it from black.
constexpr double kFade = 0.4, kRimAt = 0.9, kRimWidth = 0.2, kRimDepth = 0.35;
// The band is measured on the long side, but never takes more than this
// share of the short one: a long, narrow panorama keeps its picture.
constexpr double kMostOfShortSide = 0.04;

}  // namespace

void EndWashesShortOfTheEdges(const WashMargin& m) {
  if (!m.paint || m.width < 2 || m.height < 2 || m.band <= 0) return;
  const double longSide = std::max(m.width, m.height);
  const double band = std::min(m.band / 1000.0 * longSide, kMostOfShortSide * std::min(m.width, m.height));
  if (band < 1.0) return;
  const double ragged = std::clamp(m.ragged, 0, 100) / 100.0, rim = std::clamp(m.rim, 0, 100) / 100.0;
  GradientNoiseTable table;
  BuildGradientNoiseTable(table, m.seed);
  const double cell = longSide / kTurnsAcross;
  auto wander = [&](double x, double y) {
    return FractalNoise(table, static_cast<float>(x / cell), static_cast<float>(y / cell), kOctaves);
  };
  // The noise's spread over this picture, from a grid of samples across it.
  double sum = 0, squares = 0;
  constexpr int kSamples = 64;
  for (int j = 0; j < kSamples; ++j)
    for (int i = 0; i < kSamples; ++i) {
      const double v = wander((i + 0.5) * m.width / kSamples, (j + 0.5) * m.height / kSamples);
      sum += v;
      squares += v * v;
    }
  const double mean = sum / (kSamples * kSamples);
  const double sd = std::sqrt(std::max(1e-12, squares / (kSamples * kSamples) - mean * mean));
  // Past this distance from the sides nothing changes.
  const double reach = band * (1.0 + ragged * kWanderCut) + band * kFade * 2.0;
  const int pr = (m.paper >> 16) & 255, pg = (m.paper >> 8) & 255, pb = m.paper & 255;
  parallel_for(0, m.height, [&](int64_t yy) {
    const int32_t y = static_cast<int32_t>(yy);
    const double dy = std::min(y, m.height - 1 - y);
    uint32_t* row = m.paint + static_cast<size_t>(y) * m.width;
    for (int32_t x = 0; x < m.width; ++x) {
      const double d = std::min<double>(dy, std::min(x, m.width - 1 - x));
      if (d >= reach) {
        // The row lies beyond the reach until its far side's band.
        x = std::max(x, m.width - 1 - static_cast<int32_t>(std::ceil(reach)));
        continue;
      }
      const double n = std::clamp((wander(x, y) - mean) / sd, -kWanderCut, kWanderCut);
      const double e = (d - band + ragged * n * band) / (kFade * band);
      double keep = std::clamp(e, 0.0, 1.0);
      keep = keep * keep * (3.0 - 2.0 * keep);
      const double t = (e - kRimAt) / kRimWidth, deepen = rim * kRimDepth * std::exp(-t * t);
      uint32_t& p = row[x];
      const int c[3] = {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)};
      const int paper[3] = {pr, pg, pb};
      uint32_t out = p & 0xFF000000u;
      for (int k = 0; k < 3; ++k) {
        const double v = c[k] * (1.0 - deepen * (1.0 - c[k] / 255.0));
        const double mixed = paper[k] + (v - paper[k]) * keep;
        out |= static_cast<uint32_t>(std::clamp(std::lround(mixed), 0L, 255L)) << (16 - 8 * k);
      }
      p = out;
    }
  });
}

}  // namespace wyl
