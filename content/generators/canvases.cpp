#include "content/generators/canvases.h"

#include <algorithm>
#include <cmath>

namespace wyl::gen {

namespace {

// Height of a plain weave at (x, y): warp threads run down, weft threads
// across, crossing over and under in turn. `period` is one thread's pitch.
float Weave(double x, double y, double period, double jx, double jy, float gap) {
  // The wander shifts the place before the thread is found, so that a
  // thread's profile stays continuous across its neighbours.
  double tx = x / period + jx, ty = y / period + jy;
  int ix = int(std::floor(tx)), iy = int(std::floor(ty));
  double fx = tx - ix, fy = ty - iy;
  // Across a thread the height is a rounded profile; along it rises to the crossing.
  float warpProfile = float(std::pow(std::sin(3.14159265 * std::clamp(fx, 0.0, 1.0)), 0.7));
  float weftProfile = float(std::pow(std::sin(3.14159265 * std::clamp(fy, 0.0, 1.0)), 0.7));
  bool warpOver = ((ix + iy) & 1) == 0;
  float warpAlong = float(0.55 + 0.45 * std::sin(3.14159265 * (ty - iy)));
  float weftAlong = float(0.55 + 0.45 * std::sin(3.14159265 * (tx - ix)));
  float warp = warpProfile * (warpOver ? warpAlong : 0.5f * warpAlong);
  float weft = weftProfile * (warpOver ? 0.5f * weftAlong : weftAlong);
  float h = std::max(warp, weft);
  return gap > 0 ? std::max(0.f, (h - gap) / (1 - gap)) : h;
}

}  // namespace

Picture MakeCanvas(const std::string& kind, uint32_t seed, int side) {
  Picture p(side, side, {255, 255, 255});
  if (kind == "zero") return p;
  auto fine = MakeOctaves(kind == "coldpress" ? 12 : kind == "paper" ? 100 : 50, 4, seed);
  auto slub = MakeOctaves(25, 2, seed + 17u);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      double u = double(x) / side, v = double(y) / side;
      float h = 0.5f, level = 0.f, depth = 0.f;
      if (kind == "weave" || kind == "linen" || kind == "burlap") {
        // Over and under alternate, so the side must hold an even number of threads.
        double period = kind == "weave" ? 10 : kind == "linen" ? 5 : 20;
        // Threads wander a little and vary in thickness (slubs), as woven cloth does.
        double jx = 0.18 * (slub[0].At(u, v) - 0.5), jy = 0.18 * (slub[1].At(u, v) - 0.5);
        float gap = kind == "burlap" ? 0.25f : 0.f;
        h = Weave(x, y, period, jx, jy, gap);
        float irregular = Fbm(fine, u, v);
        h = h * (0.8f + 0.4f * irregular);
        if (kind == "linen") h = 0.7f * h + 0.3f * Fbm(slub, u, v * 4 - std::floor(v * 4));
        level = kind == "burlap" ? 212.f : kind == "linen" ? 230.f : 234.f;
        depth = kind == "burlap" ? 50.f : kind == "linen" ? 26.f : 22.f;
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
