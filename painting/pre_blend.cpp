// The pre-blend engine: luma and structure planes, the blend mask, the
// orientation grid and the mean-colour scrape strokes.
#include "painting/pre_blend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace wyl {

namespace {
void BoxLine8(uint8_t* p, int n, size_t stride, int r, uint8_t* out) {
  int sum = 0, lo = 0, hi = -1;
  for (int i = 0; i < n; ++i) {
    const int wl = std::max(0, i - r), wh = std::min(n - 1, i + r);
    while (hi < wh) sum += p[static_cast<size_t>(++hi) * stride];
    while (lo < wl) sum -= p[static_cast<size_t>(lo++) * stride];
    out[i] = static_cast<uint8_t>(sum / (hi - lo + 1));
  }
  for (int i = 0; i < n; ++i) p[static_cast<size_t>(i) * stride] = out[i];
}
}  // namespace

void TripleBoxBlur8(uint8_t* p, int w, int h, int r) {
  if (!p || r <= 0 || w <= 2 || h <= 2) return;
  std::vector<uint8_t> tmp(static_cast<size_t>(std::max(w, h)));
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < h; ++y) BoxLine8(p + static_cast<size_t>(y) * w, w, 1, r, tmp.data());
    for (int x = 0; x < w; ++x) BoxLine8(p + x, h, static_cast<size_t>(w), r, tmp.data());
  }
}

void BuildOrientationGrid(const uint8_t* P, int W, int H, int gw, int gh, int passes,
                          std::vector<float>& angles) {
  const size_t cells = static_cast<size_t>(gw) * gh;
  std::vector<float> xx(cells), xy(cells), yy(cells);
  auto at = [&](int x, int y) { return static_cast<float>(P[static_cast<size_t>(y) * W + x]); };
  for (int j = 0; j < gh; ++j)
    for (int i = 0; i < gw; ++i) {
      const int cx = std::clamp(static_cast<int>((i + 0.5f) * W / gw), 1, W - 2);
      const int cy = std::clamp(static_cast<int>(static_cast<float>(H) / gh * (j + 0.5f)), 1, H - 2);
      const float gx = 2 * (at(cx + 1, cy) - at(cx - 1, cy)) + at(cx + 1, cy - 1) + at(cx + 1, cy + 1) -
                       at(cx - 1, cy - 1) - at(cx - 1, cy + 1);
      const float gy = 2 * (at(cx, cy + 1) - at(cx, cy - 1)) + at(cx - 1, cy + 1) + at(cx + 1, cy + 1) -
                       at(cx - 1, cy - 1) - at(cx + 1, cy - 1);
      const size_t c = static_cast<size_t>(j) * gw + i;
      xx[c] = gx * gx;
      xy[c] = gx * gy;
      yy[c] = gy * gy;
    }
  for (int pass = 0; pass < std::max(1, passes); ++pass)
    for (std::vector<float>* g : {&xx, &xy, &yy}) {
      const std::vector<float> src = *g;
      for (int j = 1; j < gh - 1; ++j)
        for (int i = 1; i < gw - 1; ++i) {
          float s = 0;
          for (int dj = -1; dj <= 1; ++dj)
            for (int di = -1; di <= 1; ++di) s += src[static_cast<size_t>(j + dj) * gw + i + di];
          (*g)[static_cast<size_t>(j) * gw + i] = s / 9.0f;
        }
    }
  angles.resize(cells);
  for (size_t c = 0; c < cells; ++c) angles[c] = std::atan2(2 * xy[c], xx[c] - yy[c]) / 2 + 1.5707963f;
}

void ApplyPreBlend(uint8_t* px, int W, int H, int bpp, int ri, const CPreBlendParams& prm,
                   uint32_t seed, std::vector<uint8_t>* maskOut, const StopCheck& stop) {
  if (!px || W < 16 || H < 16 || bpp < 3 || (ri != 0 && ri != 2)) return;
  const float s = std::clamp(prm.strength / 100.0f, 0.0f, 1.0f);
  if (s == 0.0f) return;
  const int bi = 2 - ri;
  const int Lg = std::max(W, H), Sh = std::min(W, H);
  const int rs = std::max(1, Lg * prm.structure / 1600);
  const int Ls = std::max(4, Lg * prm.length / 1000);
  const int g = std::max(2, Ls / 9);
  const int e = std::min(std::max(2, Lg * 7 / 1600), Sh / 4);
  const int te = std::max(1, prm.edge);
  const float c = std::max(0.05f, prm.cover / 100.0f);
  const size_t n = static_cast<size_t>(W) * H;
  auto pix = [&](int x, int y) { return px + (static_cast<size_t>(y) * W + x) * bpp; };

  std::vector<uint8_t> Y(n);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const uint8_t* p = pix(x, y);
      Y[static_cast<size_t>(y) * W + x] = static_cast<uint8_t>((77 * p[ri] + 151 * p[1] + 28 * p[bi]) >> 8);
    }
  std::vector<uint8_t> fine;
  const int b0 = prm.busyThreshold;
  if (b0 > 0) {
    fine = Y;
    TripleBoxBlur8(fine.data(), W, H, 1);
  }
  std::vector<uint8_t> S = Y;
  TripleBoxBlur8(S.data(), W, H, rs);
  std::vector<uint8_t> Mk(n, 0);
  auto at = [W](const std::vector<uint8_t>& m, int x, int y) { return int(m[static_cast<size_t>(y) * W + x]); };
  for (int y = e; y <= H - e - 1; ++y)
    for (int x = e; x <= W - e - 1; ++x) {
      float f = 1.0f - float(std::abs(at(S, x + e, y) - at(S, x - e, y)) + std::abs(at(S, x, y + e) - at(S, x, y - e))) / te;
      if (f <= 0.0f) continue;
      f = std::min(f, 1.0f);
      if (b0 > 0) {
        const int b = std::max(1, e / 3);
        const int busy = std::abs(at(fine, x + b, y) - at(fine, x - b, y)) + std::abs(at(fine, x, y + b) - at(fine, x, y - b));
        f *= std::min(1.0f, float(busy) / b0);
      }
      Mk[static_cast<size_t>(y) * W + x] = static_cast<uint8_t>(static_cast<int>(f * 255.0f));
    }
  TripleBoxBlur8(Mk.data(), W, H, std::max(1, e / 2));
  if (maskOut) *maskOut = Mk;

  std::vector<float> grid;
  int gw = 0, gh = 0;
  if (!prm.freeAngles) {
    gw = std::max(16, W / 6);
    gh = std::max(16, H / 6);
    BuildOrientationGrid(S.data(), W, H, gw, gh, 2, grid);
  }
  size_t nz = 0;
  for (uint8_t v : Mk) nz += v != 0;
  if (nz < 64) return;
  int64_t N = static_cast<int64_t>(nz * c / (static_cast<double>(Ls) * g));
  if (N < 1) return;
  N = std::min<int64_t>(N, 400000);

  uint32_t xs = seed ? seed : 2463534242u;
  auto draw = [&xs]() {
    xs ^= xs << 13;
    xs ^= xs >> 17;
    xs ^= xs << 5;
    return static_cast<float>((xs & 0xFFFFFFu) / 16777216.0);
  };
  std::vector<int> pts;
  pts.reserve(static_cast<size_t>(Ls + 2) * 2);
  int64_t seeds = 0;
  for (int64_t k = 0; k < 20 * N && seeds < N; ++k) {
    // The strokes laid so far stay: each one is whole.
    if ((k & 1023) == 0 && StopRequested(stop)) return;
    const int x = static_cast<int>(draw() * (W - 1));
    const int y = static_cast<int>(draw() * (H - 1));
    if (Mk[static_cast<size_t>(y) * W + x] == 0) continue;
    ++seeds;
    float A;
    if (grid.empty()) {
      A = draw() * 6.2831855f;
    } else {
      const int cx = std::clamp(x * gw / W, 0, gw - 1), cy = std::clamp(y * gh / H, 0, gh - 1);
      A = grid[static_cast<size_t>(cy) * gw + cx];
    }
    const float dx = std::cos(A), dy = -std::sin(A);
    pts.clear();
    int64_t sr = 0, sg = 0, sb = 0;
    for (int dir = 1; dir >= -1; dir -= 2) {
      for (int i = dir == 1 ? 0 : 1; i <= Ls / 2; ++i) {
        const int qx = static_cast<int>(x + dir * i * dx + 0.5f), qy = static_cast<int>(y + dir * i * dy + 0.5f);
        if (qx < 0 || qy < 0 || qx >= W || qy >= H || Mk[static_cast<size_t>(qy) * W + qx] == 0) break;
        pts.push_back(qx);
        pts.push_back(qy);
        const uint8_t* p = pix(qx, qy);
        sr += p[ri]; sg += p[1]; sb += p[bi];
      }
    }
    const int count = static_cast<int>(pts.size() / 2);
    if (count < 4) continue;
    const int mean[3] = {int(sr / count), int(sg / count), int(sb / count)};
    const float sa = std::sin(A), ca = std::cos(A);
    for (int i = 0; i < count; ++i) {
      const int Px = pts[2 * i], Py = pts[2 * i + 1];
      for (int o = -(g / 2); o <= g / 2; ++o) {
        const int qx = static_cast<int>(Px + o * sa + 0.5f), qy = static_cast<int>(Py + o * ca + 0.5f);
        if (qx < 0 || qy < 0 || qx >= W || qy >= H) continue;
        const int m = Mk[static_cast<size_t>(qy) * W + qx];
        if (m == 0) continue;
        const float a = m / 255.0f * s;
        uint8_t* p = pix(qx, qy);
        const int idx[3] = {ri, 1, bi};
        for (int k2 = 0; k2 < 3; ++k2) {
          const int v = p[idx[k2]];
          p[idx[k2]] = static_cast<uint8_t>(std::clamp(static_cast<int>((mean[k2] - v) * a + v), 0, 255));
        }
      }
    }
  }
}

}  // namespace wyl
