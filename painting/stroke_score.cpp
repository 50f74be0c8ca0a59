// Footprint box and the scalar lattice sum of the candidate scorers.
#include "painting/stroke_score.h"

#include "painting/stamp_params.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace wyl {

ScoreBox MakeScoreBox(int32_t x, int32_t y, int32_t hw, int32_t hh, int32_t tw, int32_t th, float k, float theta,
                      int32_t W, int32_t H) {
  ScoreBox b;
  const float sn = std::sin(-theta), cs = std::cos(theta);
  int32_t minR = INT32_MAX, maxR = INT32_MIN, minC = INT32_MAX, maxC = INT32_MIN;
  const float us[2] = {static_cast<float>(hw), static_cast<float>(hw - tw + 1)};
  const float vs[2] = {static_cast<float>(hh), static_cast<float>(hh - th + 1)};
  for (float u : us)
    for (float v : vs) {
      const int32_t c = static_cast<int32_t>(x - (u * cs - v * sn) * k);
      const int32_t r = static_cast<int32_t>(y - (u * sn + v * cs) * k);
      minR = std::min(minR, r);
      maxR = std::max(maxR, r);
      minC = std::min(minC, c);
      maxC = std::max(maxC, c);
    }
  b.top = std::max(0, minR);
  b.bottom = std::min(H - 1, maxR);
  b.left = std::max(0, minC);
  b.right = std::min(W - 1, maxC);
  b.cutBottom = maxR > H - 1;
  b.cutRight = maxC > W - 1;
  b.U = static_cast<int32_t>(-sn / k * 65536.0f);
  b.V = static_cast<int32_t>(cs / k * 65536.0f);
  b.x = x;
  b.y = y;
  b.hw = hw;
  b.hh = hh;
  return b;
}

// The footprint is convex, so the columns a left-to-right walk reads (skip
// until on the tip, read while on it) form one interval of the lattice.
bool ScoreLatticeRow(const ScoreBox& b, const ScoreLattice& l, int32_t py, int64_t& k0, int64_t& k1, int64_t& tx,
                     int64_t& ty) {
  const int64_t lx = static_cast<int64_t>(l.fullBounds ? l.tw - 1 : l.tw) * 65536;
  const int64_t ly = static_cast<int64_t>(l.fullBounds ? l.th - 1 : l.th) * 65536;
  const int64_t tx0 = static_cast<int64_t>(b.hw) * 65536 + static_cast<int64_t>(b.left - b.x) * b.V -
                      static_cast<int64_t>(py - b.y) * b.U;
  const int64_t ty0 = static_cast<int64_t>(b.hh) * 65536 + static_cast<int64_t>(b.left - b.x) * b.U +
                      static_cast<int64_t>(py - b.y) * b.V;
  const int64_t span = static_cast<int64_t>(b.LastCol(l.inclusive)) - b.left;
  if (span < 0) return false;
  k0 = 0;
  k1 = span / l.colStep;
  const int64_t sx = b.V * l.colStep, sy = b.U * l.colStep;
  if (!StampGeometry::Interval(tx0, sx, lx, k0, k1) || !StampGeometry::Interval(ty0, sy, ly, k0, k1)) return false;
  tx = tx0 + k0 * sx;
  ty = ty0 + k0 * sy;
  return true;
}

namespace {

// Floor of n / d for d > 0.
int64_t FloorDiv(int64_t n, int64_t d) {
  int64_t q = n / d;
  if (n % d != 0 && n < 0) --q;
  return q;
}

}  // namespace

void ScoreLatticeRows::Ceil::Init(int64_t n, int64_t divisor, int64_t step) {
  d = divisor;
  q = -FloorDiv(-n, d);
  r = q * d - n;
  dq = FloorDiv(step, d);
  dr = step - dq * d;
}

void ScoreLatticeRows::Axis::Init(int64_t a0, int64_t rowStep, int64_t colStep, int64_t limit) {
  a = a0;
  da = rowStep;
  b = colStep;
  hi = limit;
  if (b > 0) {
    // a + b k >= 0 and a + b k < hi.
    lo.Init(-a, b, -da);
    up.Init(hi - a, b, -da);
  } else if (b < 0) {
    // a - |b| k >= 0 and a - |b| k < hi.
    up.Init(a + 1, -b, da);
    lo.Init(a - hi + 1, -b, da);
  }
}

ScoreLatticeRows::ScoreLatticeRows(const ScoreBox& b, const ScoreLattice& l) {
  const int64_t span = static_cast<int64_t>(b.LastCol(l.inclusive)) - b.left;
  if (span < 0) return;
  m_kMax = span / l.colStep;
  const int64_t lx = static_cast<int64_t>(l.fullBounds ? l.tw - 1 : l.tw) * 65536;
  const int64_t ly = static_cast<int64_t>(l.fullBounds ? l.th - 1 : l.th) * 65536;
  const int64_t tx0 = static_cast<int64_t>(b.hw) * 65536 + static_cast<int64_t>(b.left - b.x) * b.V -
                      static_cast<int64_t>(b.top - b.y) * b.U;
  const int64_t ty0 = static_cast<int64_t>(b.hh) * 65536 + static_cast<int64_t>(b.left - b.x) * b.U +
                      static_cast<int64_t>(b.top - b.y) * b.V;
  m_x.Init(tx0, -static_cast<int64_t>(l.rowStep) * b.U, static_cast<int64_t>(b.V) * l.colStep, lx);
  m_y.Init(ty0, static_cast<int64_t>(l.rowStep) * b.V, static_cast<int64_t>(b.U) * l.colStep, ly);
}

namespace {

// Calls f(tip pixel, reference index) for every point of the lattice.
template <class F>
void WalkLattice(const ScoreBox& b, const ScoreLattice& l, F&& f) {
  const int64_t sx = b.V * l.colStep, sy = b.U * l.colStep;
  ScoreLatticeRows rows(b, l);
  const int32_t last = b.LastRow(l.inclusive);
  for (int32_t py = b.top; py <= last; py += l.rowStep, rows.Next()) {
    int64_t k0, k1, tx, ty;
    if (!rows.Row(k0, k1, tx, ty)) continue;
    const size_t rowBase = static_cast<size_t>(py) * l.W + b.left;
    for (int64_t k = k0; k <= k1; ++k, tx += sx, ty += sy)
      f(l.tip[static_cast<size_t>(ty >> 16) * l.tw + static_cast<size_t>(tx >> 16)],
        rowBase + static_cast<size_t>(k * l.colStep));
  }
}

// The same for the opaque tip pixels only.
template <class F>
void WalkOpaqueLattice(const ScoreBox& b, const ScoreLattice& l, F&& f) {
  WalkLattice(b, l, [&](uint32_t t, size_t p) {
    if ((t >> 24) >= 201) f(t, p);
  });
}

inline int Channel(uint32_t v, int shift) { return static_cast<int>((v >> shift) & 0xFF); }

}  // namespace

int64_t SumScoreLattice(const ScoreBox& b, const ScoreLattice& l) {
  int64_t sum = 0;
  WalkLattice(b, l, [&](uint32_t t, size_t p) { sum += ScorePixelTerm(t, l.ref[p], l.D[p]); });
  return sum;
}

int64_t SumScoreLatticeLaid(const ScoreBox& b, const ScoreLattice& l, int32_t mix, uint32_t* mean) {
  if (mix <= 0) return SumScoreLattice(b, l);
  const int w = std::min(mix, 255);
  uint32_t m = mean ? *mean : 0;
  if (!(m & 0x01000000u)) {
    int64_t n = 0, sr = 0, sg = 0, sb = 0;
    WalkOpaqueLattice(b, l, [&](uint32_t, size_t p) {
      const uint32_t r = l.ref[p];
      sr += Channel(r, 16);
      sg += Channel(r, 8);
      sb += Channel(r, 0);
      ++n;
    });
    if (n == 0) return 0;
    m = 0x01000000u | static_cast<uint32_t>(sr / n) << 16 | static_cast<uint32_t>(sg / n) << 8 |
        static_cast<uint32_t>(sb / n);
    if (mean) *mean = m;
  }
  const int mr = Channel(m, 16) * w, mg = Channel(m, 8) * w, mb = Channel(m, 0) * w;
  int64_t sum = 0;
  WalkOpaqueLattice(b, l, [&](uint32_t t, size_t p) {
    const int tr = (Channel(t, 16) * (255 - w) + mr) >> 8;
    const int tg = (Channel(t, 8) * (255 - w) + mg) >> 8;
    const int tb = (Channel(t, 0) * (255 - w) + mb) >> 8;
    const uint32_t r = l.ref[p];
    const int dist = std::abs(tr - Channel(r, 16)) + std::abs(tg - Channel(r, 8)) + std::abs(tb - Channel(r, 0));
    sum += static_cast<int64_t>(l.D[p]) - dist;
  });
  return sum;
}

}  // namespace wyl

namespace wyl {

int64_t SumSweepPoint(const SweepPointSample& s) {
  int64_t sum = 0;
  for (int32_t j = 0; j < s.count; ++j) {
    const float u = s.offsets[j];
    const int32_t rx = static_cast<int32_t>(s.px + u * s.nx), ry = static_cast<int32_t>(s.py + u * s.ny);
    if (rx < 0 || ry < 0 || rx >= s.W || ry >= s.H) continue;
    const float q = u / s.scale + s.centre;
    const float tx = s.tipX0 - q * s.sinA, ty = s.tipY0 - q * s.cosA;
    const int32_t ix = static_cast<int32_t>(tx + 0.5f), iy = static_cast<int32_t>(ty + 0.5f);
    if (ix < 0 || iy < 0 || ix >= s.tw || iy >= s.th) continue;
    const size_t pi = static_cast<size_t>(ry) * s.W + rx;
    sum += ScorePixelTerm(s.tip[static_cast<size_t>(iy) * s.tw + ix], s.ref[pi], s.M[pi]);
  }
  return sum;
}

}  // namespace wyl
