#include "content/generators/canvases.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace wyl::gen {

namespace {

// A number in [0, 1) for a thread and a knot along it.
float ThreadHash(uint32_t seed, int thread, int knot) {
  uint32_t h = seed * 0x9E3779B1u ^ uint32_t(thread) * 0x85EBCA77u ^ uint32_t(knot) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return float(h >> 8) / 16777216.f;
}

// How much thicker (above 1) or thinner (below) a thread is at `along`,
// counted in knots, `knots` of them over the tile so that it wraps: a
// spun thread has slubs, short thick lumps, and thin stretches between
// them, and each thread is spun a little thicker or thinner than the next.
float ThreadThickness(uint32_t seed, int thread, double along, int knots, float slubs) {
  if (slubs <= 0 || knots <= 0) return 1.f;
  const int k = int(std::floor(along));
  const float e = Smooth(0.f, 1.f, float(along - k));
  const int k0 = Wrap(k, knots), k1 = Wrap(k + 1, knots);
  const float v = ThreadHash(seed, thread, k0) * (1 - e) + ThreadHash(seed, thread, k1) * e;
  const float lump = std::clamp((v - 0.6f) / 0.4f, 0.f, 1.f), thin = std::clamp((0.3f - v) / 0.3f, 0.f, 1.f);
  const float spun = ThreadHash(seed + 1u, thread, 0) - 0.5f;
  return 1.f + slubs * (0.6f * lump - 0.35f * thin + 0.25f * spun);
}

// The rounded profile across a thread of thickness t (1 fills its pitch).
float ThreadProfile(double f, float t) {
  const double g = (f - 0.5) / t + 0.5;
  return g <= 0 || g >= 1 ? 0.f : float(std::pow(std::sin(3.14159265 * g), 0.7));
}

// Where each of `threads` threads begins across a tile of `side` pixels:
// spun threads are not all of one width, so each takes between two thirds
// and one and a third of the mean pitch, and the weave has no single period
// that reads as a grid. The last entry is the side.
std::vector<double> ThreadStarts(uint32_t seed, int threads, int side) {
  std::vector<double> widths(static_cast<size_t>(threads)), starts(static_cast<size_t>(threads) + 1, 0.0);
  double total = 0;
  for (int i = 0; i < threads; ++i) total += widths[size_t(i)] = 0.67 + 0.66 * ThreadHash(seed, i, 101);
  double at = 0;
  for (int i = 0; i < threads; ++i) {
    starts[size_t(i)] = at;
    at += widths[size_t(i)] * side / total;
  }
  starts[size_t(threads)] = side;
  return starts;
}

// The thread at place p (pixels, wrapped into the tile) and how far across
// it p lies, 0..1, over threads of uneven widths; the thread count is the
// number of tiles passed times the threads per tile, so that indices keep
// counting across the tile's edge.
double ThreadCoordinate(const std::vector<double>& starts, double p) {
  const int threads = int(starts.size()) - 1;
  const double side = starts.back();
  const double tiles = std::floor(p / side);
  const double q = p - tiles * side;
  const int i = std::clamp(int(std::upper_bound(starts.begin(), starts.end(), q) - starts.begin()) - 1, 0, threads - 1);
  const double f = (q - starts[size_t(i)]) / (starts[size_t(i) + 1] - starts[size_t(i)]);
  return tiles * threads + i + std::clamp(f, 0.0, 0.999999);
}

// Height of a plain weave at (x, y): warp threads run down, weft threads
// across, crossing over and under in turn. `period` is one thread's pitch;
// `threads` of them span the tile. `slubs` (0: even threads) makes the
// threads' thickness vary along them, as spun flax does.
// With `warpStarts` and `weftStarts` (ThreadStarts) the threads are of
// uneven widths.
float Weave(double x, double y, double period, double jx, double jy, float gap, int threads, float slubs,
            uint32_t seed, const std::vector<double>* warpStarts = nullptr,
            const std::vector<double>* weftStarts = nullptr) {
  // The wander shifts the place before the thread is found, so that a
  // thread's profile stays continuous across its neighbours.
  double tx = warpStarts ? ThreadCoordinate(*warpStarts, x + jx * period) : x / period + jx;
  double ty = weftStarts ? ThreadCoordinate(*weftStarts, y + jy * period) : y / period + jy;
  int ix = int(std::floor(tx)), iy = int(std::floor(ty));
  double fx = tx - ix, fy = ty - iy;
  // A slub lasts about five crossings.
  constexpr int kCrossingsPerKnot = 5;
  const int knots = std::max(1, threads / kCrossingsPerKnot);
  const int warpThread = Wrap(ix, threads), weftThread = Wrap(iy, threads);
  const float warpThick = ThreadThickness(seed, warpThread, ty / kCrossingsPerKnot, knots, slubs);
  const float weftThick = ThreadThickness(seed + 7u, weftThread, tx / kCrossingsPerKnot, knots, slubs);
  // Across a thread the height is a rounded profile; along it rises to the
  // crossing. A thick place stands higher than a thin one.
  float warpProfile = ThreadProfile(fx, warpThick) * (0.55f + 0.45f * warpThick);
  float weftProfile = ThreadProfile(fy, weftThick) * (0.55f + 0.45f * weftThick);
  bool warpOver = ((ix + iy) & 1) == 0;
  float warpAlong = float(0.55 + 0.45 * std::sin(3.14159265 * (ty - iy)));
  float weftAlong = float(0.55 + 0.45 * std::sin(3.14159265 * (tx - ix)));
  float warp = warpProfile * (warpOver ? warpAlong : 0.5f * warpAlong);
  float weft = weftProfile * (warpOver ? 0.5f * weftAlong : weftAlong);
  float h = std::min(1.f, std::max(warp, weft));
  return gap > 0 ? std::max(0.f, (h - gap) / (1 - gap)) : h;
}

}  // namespace

Picture MakeCanvas(const std::string& kind, uint32_t seed, int side) {
  Picture p(side, side, {255, 255, 255});
  if (kind == "zero") return p;
  auto fine = MakeOctaves(kind == "coldpress" ? 12 : kind == "paper" ? 100 : 50, 4, seed);
  auto slub = MakeOctaves(25, 2, seed + 17u);
  // Linen's threads are of uneven widths (an even count, so that over and
  // under still alternate across the tile's edge).
  const int linenThreads = 2 * std::max(1, int(std::lround(side / 8.0)));
  const std::vector<double> linenWarp = kind == "linen" ? ThreadStarts(seed + 3u, linenThreads, side) : std::vector<double>();
  const std::vector<double> linenWeft = kind == "linen" ? ThreadStarts(seed + 5u, linenThreads, side) : std::vector<double>();
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      double u = double(x) / side, v = double(y) / side;
      float h = 0.5f, level = 0.f, depth = 0.f;
      if (kind == "weave" || kind == "linen" || kind == "burlap") {
        // Over and under alternate, so the side must hold an even number of threads.
        double period = kind == "weave" ? 5 : kind == "linen" ? 4 : 20;
        // Threads wander a little, as woven cloth does.
        double jx = 0.18 * (slub[0].At(u, v) - 0.5), jy = 0.18 * (slub[1].At(u, v) - 0.5);
        float gap = kind == "burlap" ? 0.25f : 0.f;
        // Linen is spun from flax, whose threads have slubs; the cotton
        // weave and the burlap keep even threads.
        const float slubs = kind == "linen" ? 1.f : 0.f;
        h = kind == "linen" ? Weave(x, y, period, jx, jy, gap, linenThreads, slubs, seed, &linenWarp, &linenWeft)
                            : Weave(x, y, period, jx, jy, gap, int(std::lround(side / period)), slubs, seed);
        float irregular = Fbm(fine, u, v);
        h = h * (0.8f + 0.4f * irregular);
        if (kind == "linen") h = 0.7f * h + 0.3f * Fbm(slub, u, v * 4 - std::floor(v * 4));
        level = kind == "burlap" ? 212.f : kind == "linen" ? 230.f : 234.f;
        depth = kind == "burlap" ? 50.f : kind == "linen" ? 22.f : 18.f;
      } else if (kind == "paper") {
        h = Fbm(fine, u, v, 0.6f);
        level = 244.f;
        depth = 26.f;
      } else if (kind == "coldpress") {
        // Soft lumps of pressed cotton with a fine tooth on top.
        float lumps = Fbm(fine, u, v, 0.55f);
        h = 0.75f * lumps + 0.25f * slub[1].At(u * 4 - std::floor(u * 4), v * 4 - std::floor(v * 4));
        level = 238.f;
        depth = 40.f;
      } else {  // board: gesso, nearly smooth with faint sanded streaks
        h = 0.6f * Fbm(fine, u, v) + 0.4f * slub[0].At(u * 8 - std::floor(u * 8), v);
        level = 244.f;
        depth = 14.f;
      }
      float g = std::clamp(level + depth * (h - 0.5f), 0.f, 255.f);
      p.Set(x, y, {g, g, g});
    }
  return p;
}

}  // namespace wyl::gen
