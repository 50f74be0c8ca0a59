#include "painting/line_pressure.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#include "painting/flow_ink_filters.h"
#include "painting/relief_at_features.h"
#include "platform/core/parallel.h"

namespace wyl {

namespace {

// The blur that gives a place its tone: two box means whose radius is this
// share of the tone map's longer side, at least one pixel.
constexpr double kBlurShare = 1.0 / 400.0;

// The surroundings a small dark is measured against: two box means of this
// radius at the reference size of 800 pixels.
constexpr double kFeatureRadius = 6.0;

// A small light counts only by how far it is lighter than its surroundings
// beyond this many grey levels: an eye's white or a catchlight stands far
// above its place, while the sunlit flecks of a forest floor or the sheen of
// a cloth, drawn lighter, would turn a hatched place into a scatter of paper.
constexpr float kLightsBeyond = 40.0f;

// A small dark is deepened in full only when it is at least this many grey
// levels darker than its surroundings, and less in proportion below that:
// an eye's iris, a nostril, the line of a mouth or the rim of glasses lie far
// below their place, while an old face's fine wrinkles, a few levels below
// the skin around them, drawn as deep would cross the face in black lines.
constexpr float kDarksFull = 30.0f;

// Changes every channel of each drawing pixel by `change(k, c)`, k read from
// `map` (mw x mh, covering the same picture) between its four nearest places;
// pixels whose k is near 0 are left alone, the top byte is kept.
template <class Change>
void ChangeByMap(uint32_t* paint, int32_t width, int32_t height, const std::vector<float>& map, int mw, int mh,
                 Change change) {
  const float sx = static_cast<float>(mw) / width, sy = static_cast<float>(mh) / height;
  parallel_for(0, height, [&](int64_t line) {
    const int32_t y = static_cast<int32_t>(line);
    const float v = (y + 0.5f) * sy - 0.5f;
    uint32_t* row = paint + static_cast<size_t>(y) * width;
    for (int32_t x = 0; x < width; ++x) {
      const float k = Bilinear(map, mw, mh, (x + 0.5f) * sx - 0.5f, v);
      if (k <= 0.001f) continue;
      const uint32_t q = row[x];
      uint32_t out = q & 0xFF000000u;
      for (int shift = 0; shift < 24; shift += 8)
        out |= static_cast<uint32_t>(ClampInt(change(k, static_cast<float>((q >> shift) & 0xFF)), 0, 255)) << shift;
      row[x] = out;
    }
  });
}

// The picture (grey levels, never below 0) closed over squares of 2r + 1:
// every dark smaller than the square (a pupil, the line of a mouth) filled
// with the tone around it, while an edge between a light and a dark place
// stays where it is.
void CloseDarks(std::vector<float>& map, int w, int h, int r) {
  std::vector<float> scratch;
  MaxFilterFloat(map.data(), w, h, r, scratch);
  MinFilterFloat(map.data(), w, h, r, scratch);
}

// The picture with its small lights taken down to the tone around them: a
// place keeps its tone only as far as a straight run of 2r + 1 places through
// it, in one of eight directions, is as light. A juice sparkle or a glint on a
// rim, small every way, goes; a light streak of wood grain, a fin or a window
// bar, long one way, stays, and so does every broad light place.
std::vector<float> WithoutSmallLights(const std::vector<float>& grey, int w, int h, int r) {
  constexpr int kDirections = 8;
  const int n = 2 * r + 1;
  std::vector<float> kept(grey.size(), 0.0f), eroded(grey.size()), opened(grey.size());
  std::vector<int> dx(n), dy(n);
  std::vector<std::ptrdiff_t> step(n);
  // The lowest (or highest) value along the run through each place, from
  // `from` into `to`; a run is cut off at the picture's borders.
  const auto sweep = [&](const std::vector<float>& from, std::vector<float>& to, auto pick) {
    parallel_for_chunks(0, h, [&](int64_t lo, int64_t hi) {
      for (int64_t line = lo; line < hi; ++line) {
        const int y = static_cast<int>(line);
        const bool rowInside = y >= r && y < h - r;
        const float* row = from.data() + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
          float v = row[x];
          if (rowInside && x >= r && x < w - r) {
            for (int s = 0; s < n; ++s) v = pick(v, row[x + step[s]]);
          } else {
            for (int s = 0; s < n; ++s) {
              const int xx = x + dx[s], yy = y + dy[s];
              if (xx >= 0 && xx < w && yy >= 0 && yy < h) v = pick(v, from[static_cast<size_t>(yy) * w + xx]);
            }
          }
          to[static_cast<size_t>(y) * w + x] = v;
        }
      }
    }, 8);
  };
  for (int a = 0; a < kDirections; ++a) {
    const double angle = a * std::numbers::pi / kDirections;
    for (int s = -r; s <= r; ++s) {
      dx[s + r] = static_cast<int>(std::lround(s * std::cos(angle)));
      dy[s + r] = static_cast<int>(std::lround(s * std::sin(angle)));
      step[s + r] = static_cast<std::ptrdiff_t>(dy[s + r]) * w + dx[s + r];
    }
    sweep(grey, eroded, [](float u, float v) { return std::min(u, v); });
    sweep(eroded, opened, [](float u, float v) { return std::max(u, v); });
    for (size_t i = 0; i < kept.size(); ++i) kept[i] = std::max(kept[i], opened[i]);
  }
  return kept;
}

// Within the faces (`faces`, 0..1 a place of the picture) the share by which
// each place of the drawing is darkened (or, `lights`, lifted toward the
// paper) is held to what brings the drawing's tone there (the mean of the
// drawing's pixels the place covers) to the picture's own `grey`, and no
// further: where the strokes are as dark (as light) as the picture already,
// they stay as they are.
void HoldAtPictureTone(std::vector<float>& shares, const std::vector<float>& grey, const float* faces, int pw, int ph,
                       const uint32_t* paint, int32_t width, int32_t height, bool lights) {
  parallel_for(0, ph, [&](int64_t line) {
    const int y = static_cast<int>(line);
    const int32_t y0 = static_cast<int32_t>(static_cast<int64_t>(y) * height / ph);
    const int32_t y1 = std::max(y0 + 1, static_cast<int32_t>(static_cast<int64_t>(y + 1) * height / ph));
    for (int x = 0; x < pw; ++x) {
      const size_t i = static_cast<size_t>(y) * pw + x;
      const float f = ClampFloat(faces[i], 0.0f, 1.0f);
      if (f <= 0.001f || shares[i] <= 0.0f) continue;
      const int32_t x0 = static_cast<int32_t>(static_cast<int64_t>(x) * width / pw);
      const int32_t x1 = std::max(x0 + 1, static_cast<int32_t>(static_cast<int64_t>(x + 1) * width / pw));
      double sum = 0;
      for (int32_t yy = y0; yy < y1; ++yy)
        for (int32_t xx = x0; xx < x1; ++xx) {
          const uint32_t q = paint[static_cast<size_t>(yy) * width + xx];
          sum += ((q >> 16) & 0xFF) + ((q >> 8) & 0xFF) + (q & 0xFF);
        }
      const float tone = static_cast<float>(sum / (3.0 * (y1 - y0) * (x1 - x0)));
      // TowardBlack scales the tone by 1 - k, TowardPaper its distance to white.
      float held = 0.0f;
      if (!lights && tone > grey[i]) held = 1.0f - grey[i] / tone;
      if (lights && tone < grey[i]) held = 1.0f - (255.0f - grey[i]) / (255.0f - tone);
      shares[i] += f * (std::min(shares[i], held) - shares[i]);
    }
  });
}

// A tone lifted toward the paper, or pressed toward black, by the share k.
int TowardPaper(float k, float c) { return static_cast<int>(255.0f - (255.0f - c) * (1.0f - k) + 0.5f); }
int TowardBlack(float k, float c) { return static_cast<int>(c * (1.0f - k) + 0.5f); }

}  // namespace

void EaseLinesInLights(const LinePressure& p) {
  if (!p.paint || p.width <= 0 || p.height <= 0 || !p.tone || p.toneWidth <= 0 || p.toneHeight <= 0 || p.lift <= 0 ||
      p.from >= p.to)
    return;
  const int tw = p.toneWidth, th = p.toneHeight;
  // How far each place of the tone map lifts its lines, 0..1.
  std::vector<float> share(static_cast<size_t>(tw) * th);
  for (int y = 0; y < th; ++y) {
    const uint8_t* row = p.tone + static_cast<size_t>(y) * p.toneStride;
    for (int x = 0; x < tw; ++x) share[static_cast<size_t>(y) * tw + x] = row[x];
  }
  std::vector<float> scratch;
  const int r = std::max(1, static_cast<int>(std::lround(std::max(tw, th) * kBlurShare)));
  BoxBlurFloat(share.data(), tw, th, r, scratch);
  BoxBlurFloat(share.data(), tw, th, r, scratch);
  const float most = std::min(100, p.lift) / 100.0f, from = static_cast<float>(p.from), span = static_cast<float>(p.to - p.from);
  for (float& s : share) {
    const float t = ClampFloat((s - from) / span, 0.0f, 1.0f);
    s = most * t * t * (3.0f - 2.0f * t);
  }
  ChangeByMap(p.paint, p.width, p.height, share, tw, th, TowardPaper);
}

void PressFeatureDarks(const FeatureDarks& p) {
  if (!p.paint || p.width <= 0 || p.height <= 0 || !p.picture || p.pictureWidth <= 0 || p.pictureHeight <= 0 ||
      (p.amount <= 0 && p.lights <= 0) || p.most <= 0)
    return;
  const int pw = p.pictureWidth, ph = p.pictureHeight;
  const size_t n = static_cast<size_t>(pw) * ph;
  std::vector<float> grey(n);
  for (size_t i = 0; i < n; ++i) {
    const uint32_t q = p.picture[i];
    grey[i] = static_cast<float>(((q >> 16) & 0xFF) + ((q >> 8) & 0xFF) + (q & 0xFF)) / 3.0f;
  }
  const int r = std::max(1, static_cast<int>(std::lround(kFeatureRadius * std::max(pw, ph) / 800.0)));
  const auto blurred = [&](std::vector<float> map) {
    std::vector<float> scratch;
    BoxBlurFloat(map.data(), pw, ph, r, scratch);
    BoxBlurFloat(map.data(), pw, ph, r, scratch);
    return map;
  };
  // A small light is measured against the picture as it is; a small dark
  // against the picture without its small lights: the pulp next to a juice
  // sparkle is not a dark, though the sparkle lifts the mean around it.
  const std::vector<float> aroundLights = p.lights > 0 ? blurred(grey) : std::vector<float>();
  std::vector<float> around;
  if (p.amount > 0) around = blurred(WithoutSmallLights(grey, pw, ph, std::max(1, r / 2)));
  // The surroundings of an enclosed dark: the picture closed over it, which
  // at an edge is the picture itself.
  if (p.amount > 0 && p.enclosed) {
    std::vector<float> closed = grey;
    CloseDarks(closed, pw, ph, r);
    for (size_t i = 0; i < n; ++i) around[i] = std::min(around[i], closed[i]);
  }
  // How far each place is darker (or lighter) than its surroundings, where
  // the picture has small features, as a share of the drawing's tone to take
  // away (or of the paper's to give back).
  const std::vector<uint8_t> weights = SmallFeatureWeights(p.picture, pw, ph);
  const float most = std::min(100, p.most) / 100.0f;
  // `fullAt`: the depth from which a place is changed in full proportion, less
  // below it; 0 changes every place in proportion.
  const auto share = [&](const std::vector<float>& from, int32_t amount, float sign, float beyond, float fullAt) {
    const float gain = std::min(1000, amount) / 100.0f / 255.0f / 255.0f;
    std::vector<float> k(n);
    for (size_t i = 0; i < n; ++i) {
      const float depth = std::max(0.0f, sign * (from[i] - grey[i]) - beyond);
      const float full = fullAt > 0 ? std::min(1.0f, depth / fullAt) : 1.0f;
      k[i] = std::min(most, depth * full * gain * weights[i]);
    }
    return k;
  };
  if (p.amount > 0) {
    std::vector<float> darks = share(around, p.amount, 1.0f, 0.0f, kDarksFull);
    if (p.faces) HoldAtPictureTone(darks, grey, p.faces, pw, ph, p.paint, p.width, p.height, false);
    ChangeByMap(p.paint, p.width, p.height, darks, pw, ph, TowardBlack);
  }
  if (p.lights > 0) {
    std::vector<float> lights = share(aroundLights, p.lights, -1.0f, kLightsBeyond, 0.0f);
    if (p.faces) HoldAtPictureTone(lights, grey, p.faces, pw, ph, p.paint, p.width, p.height, true);
    ChangeByMap(p.paint, p.width, p.height, lights, pw, ph, TowardPaper);
  }
}

}  // namespace wyl
