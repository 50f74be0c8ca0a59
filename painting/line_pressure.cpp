#include "painting/line_pressure.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#include "imglib/pixel_ops.h"
#include "painting/color_helpers.h"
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

// A small dark is a dark only while its own light is: deepened in full while
// its brightest channel is up to the first of these levels, less above it
// and not at all from the second. An orange fleck in a lamp's white glare, a
// pore on pale skin or a crease in a white cloth lies below its bright place
// but is no accent a painter lays in dark: deepened, it turns into a black
// dot in the lamp's core and grime on a cheek.
constexpr float kDarksLightFrom = 170.0f, kDarksLightTo = 235.0f;

// A thin line set apart from its surroundings by its hue more than by its
// grey (the brown struts of a launch tower against a blue dusk sky, a wire
// across foliage) is a small dark too, though its grey lies within a few
// levels of the places beside it. Its colour is compared with the places
// this far away on both its sides (in pixels at the reference size of 800),
// in four directions.
constexpr double kHueLineReach = 2.0;
// How far the two sides may differ from each other, counted against the
// line: between two different colours (the rim of a cup between its white
// highlight and its dark inside) a band is an edge, not a line. And how far
// the line's own grey stands apart, counted against it: a dark grain in wood
// is darker already and is deepened as a grey dark, not again for its hue.
constexpr float kHueLineSidesApart = 0.6f, kHueLineGreyApart = 0.5f;
// A line holds along its length: its measure is the mean of this many places
// on either side along it (no more than its own), so that a dot of another
// hue (a pore in the wood, a fleck on a printed box) counts for little.
constexpr int kHueLineAlong = 2;
// The hue difference (in the opponent channels' levels) a line must pass to
// count, and the grey levels of depth each level beyond gives it.
constexpr float kHueLineBeyond = 20.0f, kHueLineGain = 3.0f;
// A line lighter than its sides is a light, not a dark: its depth fades out
// over this many grey levels of lightness.
constexpr float kHueLineLighterFade = 24.0f;
// Where the picture has such lines the place counts as a small feature, from
// this mean measure over about 8 pixels around, fully from twice it.
constexpr float kHueLineFeatureFrom = 6.0f;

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

// The thin lines of the picture set apart by their hue: for each place its
// measure as a line (how far its hue stands apart from both its sides, less
// the sides' own difference and its own grey's) in `line`, and the depth in
// grey levels it gives the place as a small dark.
struct HueLines {
  std::vector<float> line, depth;
};

HueLines HueLinesOf(const uint32_t* picture, const std::vector<float>& grey, int w, int h) {
  const size_t n = static_cast<size_t>(w) * h;
  // Blue, green and red: the picture's bytes are red, green, blue and a
  // fourth, so a word holds blue in its third byte and red in its first.
  std::vector<float> ch[3];
  for (int c = 0; c < 3; ++c) {
    ch[c].resize(n);
    for (size_t i = 0; i < n; ++i) ch[c][i] = static_cast<float>((picture[i] >> (16 - 8 * c)) & 0xFF);
  }
  // The hue difference of two places: two opponent channels of their
  // colours' difference, blue against green and red against the two.
  const auto hueApart = [&](size_t a, size_t b) {
    const float db = ch[0][a] - ch[0][b], dg = ch[1][a] - ch[1][b], dr = ch[2][a] - ch[2][b];
    const float bg = db - dg, rbg = (db + dg) * 0.5f - dr;
    return std::sqrt(bg * bg + rbg * rbg);
  };
  const int reach = std::max(1, static_cast<int>(std::lround(kHueLineReach * std::max(w, h) / 800.0)));
  constexpr int kDirections[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
  HueLines out;
  out.line.assign(n, 0.0f);
  std::vector<float>& measure = out.line;
  std::vector<float> lighter(n, 0.0f);
  std::vector<uint8_t> across(n, 0);
  parallel_for(0, h, [&](int64_t line) {
    const int y = static_cast<int>(line);
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y) * w + x;
      for (int d = 0; d < 4; ++d) {
        const int x0 = x - kDirections[d][0] * reach, y0 = y - kDirections[d][1] * reach;
        const int x1 = x + kDirections[d][0] * reach, y1 = y + kDirections[d][1] * reach;
        if (std::min({x0, x1, y0, y1}) < 0 || std::max(x0, x1) >= w || std::max(y0, y1) >= h) continue;
        const size_t a = static_cast<size_t>(y0) * w + x0, b = static_cast<size_t>(y1) * w + x1;
        const float eb = ch[0][a] - ch[0][b], eg = ch[1][a] - ch[1][b], er = ch[2][a] - ch[2][b];
        const float sides = 0.5f * (grey[a] + grey[b]);
        const float m = std::min(hueApart(i, a), hueApart(i, b)) -
                        kHueLineSidesApart * std::sqrt(eb * eb + eg * eg + er * er) -
                        kHueLineGreyApart * std::fabs(grey[i] - sides);
        if (m > measure[i]) {
          measure[i] = m;
          lighter[i] = grey[i] - sides;
          across[i] = static_cast<uint8_t>(d);
        }
      }
    }
  });
  out.depth.assign(n, 0.0f);
  parallel_for(0, h, [&](int64_t line) {
    const int y = static_cast<int>(line);
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y) * w + x;
      const int* d = kDirections[across[i]];
      float sum = 0.0f;
      int count = 0;
      for (int k = -kHueLineAlong; k <= kHueLineAlong; ++k) {
        const int xx = x + d[1] * k, yy = y - d[0] * k;
        if (xx < 0 || yy < 0 || xx >= w || yy >= h) continue;
        sum += measure[static_cast<size_t>(yy) * w + xx];
        ++count;
      }
      const float along = std::min(measure[i], sum / count);
      const float fade = std::clamp(1.0f - lighter[i] / kHueLineLighterFade, 0.0f, 1.0f);
      out.depth[i] = kHueLineGain * std::max(0.0f, along - kHueLineBeyond) * fade;
    }
  });
  return out;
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
  const std::vector<float> grey = MeanChannelGrey(p.picture, n);
  const int r = std::max(1, static_cast<int>(std::lround(kFeatureRadius * std::max(pw, ph) / 800.0)));
  const auto blurred = [&](std::vector<float> map, int radius) {
    std::vector<float> scratch;
    BoxBlurFloat(map.data(), pw, ph, radius, scratch);
    BoxBlurFloat(map.data(), pw, ph, radius, scratch);
    return map;
  };
  // A small light is measured against the picture as it is; a small dark
  // against the picture without its small lights: the pulp next to a juice
  // sparkle is not a dark, though the sparkle lifts the mean around it.
  const std::vector<float> aroundLights = p.lights > 0 ? blurred(grey, r) : std::vector<float>();
  std::vector<float> around;
  if (p.amount > 0) around = blurred(WithoutSmallLights(grey, pw, ph, std::max(1, r / 2)), r);
  // The surroundings of an enclosed dark: the picture closed over it, which
  // at an edge is the picture itself.
  if (p.amount > 0 && p.enclosed) {
    std::vector<float> closed = grey;
    CloseDarks(closed, pw, ph, r);
    for (size_t i = 0; i < n; ++i) around[i] = std::min(around[i], closed[i]);
  }
  // Where the picture has small features; their weights read words as the
  // image slots hold them, red in the third byte.
  std::vector<uint32_t> slotWords(p.picture, p.picture + n);
  img::SwapRedBlue(reinterpret_cast<uint8_t*>(slotWords.data()), static_cast<uint32_t>(pw), static_cast<uint32_t>(ph),
                   4, static_cast<uint32_t>(pw) * 4);
  const std::vector<uint8_t> weights = SmallFeatureWeights(slotWords.data(), pw, ph);
  // The darks are measured on the picture's grey with its thin lines of
  // another hue taken down by their depth, below their surroundings' tone or,
  // where a line is lighter than its surroundings (a lamp's glare among its
  // rays), below its own: it is a dark only as far as its hue outweighs its
  // light. Such lines count as small features.
  std::vector<float> darksTone;
  std::vector<uint8_t> darksWeights;
  if (p.amount > 0) {
    const HueLines hue = HueLinesOf(p.picture, grey, pw, ph);
    darksTone = grey;
    for (size_t i = 0; i < n; ++i)
      if (hue.depth[i] > 0) darksTone[i] = std::min(grey[i], std::max(around[i], grey[i]) - hue.depth[i]);
    const std::vector<float> spread =
        blurred(hue.line, std::max(1, static_cast<int>(std::lround(8.0 * std::max(pw, ph) / 800.0))));
    darksWeights = weights;
    for (size_t i = 0; i < n; ++i) {
      const float t = SmoothStep(kHueLineFeatureFrom, 2 * kHueLineFeatureFrom, spread[i]);
      darksWeights[i] = std::max(darksWeights[i], static_cast<uint8_t>(std::lround(255 * t)));
    }
  }
  // How far each place is darker (or lighter) than its surroundings, where
  // the picture has small features, as a share of the drawing's tone to take
  // away (or of the paper's to give back).
  const float most = std::min(100, p.most) / 100.0f;
  // `fullAt`: the depth from which a place is changed in full proportion, less
  // below it; 0 changes every place in proportion.
  const auto share = [&](const std::vector<float>& from, const std::vector<float>& tone,
                         const std::vector<uint8_t>& where, int32_t amount, float sign, float beyond, float fullAt) {
    const float gain = std::min(1000, amount) / 100.0f / 255.0f / 255.0f;
    std::vector<float> k(n);
    for (size_t i = 0; i < n; ++i) {
      const float depth = std::max(0.0f, sign * (from[i] - tone[i]) - beyond);
      const float full = fullAt > 0 ? std::min(1.0f, depth / fullAt) : 1.0f;
      k[i] = std::min(most, depth * full * gain * where[i]);
    }
    return k;
  };
  if (p.amount > 0) {
    std::vector<float> darks = share(around, darksTone, darksWeights, p.amount, 1.0f, 0.0f, kDarksFull);
    if (p.lightFlecksKept)
      for (size_t i = 0; i < n; ++i) {
        const uint32_t q = p.picture[i];
        const float light = static_cast<float>(std::max({(q >> 16) & 0xFF, (q >> 8) & 0xFF, q & 0xFF}));
        darks[i] *= 1.0f - SmoothStep(kDarksLightFrom, kDarksLightTo, light);
      }
    if (p.faces) HoldAtPictureTone(darks, grey, p.faces, pw, ph, p.paint, p.width, p.height, false);
    ChangeByMap(p.paint, p.width, p.height, darks, pw, ph, TowardBlack);
  }
  if (p.lights > 0) {
    std::vector<float> lights = share(aroundLights, grey, weights, p.lights, -1.0f, kLightsBeyond, 0.0f);
    if (p.faces) HoldAtPictureTone(lights, grey, p.faces, pw, ph, p.paint, p.width, p.height, true);
    ChangeByMap(p.paint, p.width, p.height, lights, pw, ph, TowardPaper);
  }
}

}  // namespace wyl
