// The candidate scorers' lattice sums over a stroke footprint: the footprint
// box with its 16.16 inverse map, and the sum of the pixel term (error-map
// value minus the tip's colour distance to the reference, over opaque tip
// pixels) on a lattice of rows and columns, in a scalar form and an
// eight-lane AVX2 form that gives the same sum.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "painting/color_helpers.h"

namespace wyl {

struct ScoreBox {
  int32_t top = 0, bottom = -1, left = 0, right = -1;
  // The picture's edge cuts the box below or on the right: its last row or
  // column there is the picture's, not the footprint's own end.
  bool cutBottom = false, cutRight = false;
  int64_t U = 0, V = 0;
  int32_t x = 0, y = 0, hw = 0, hh = 0;

  // The last row and column a lattice walk reads: the box's ends when the
  // walk is inclusive, else the rows and columns before them (the walk keeps
  // below the footprint's end), except where the picture's edge cuts the
  // box: the picture's last row or column lies inside the footprint then and
  // is read, as the first ones are where the box is cut above or on the left.
  int32_t LastRow(bool inclusive) const { return inclusive || cutBottom ? bottom : bottom - 1; }
  int32_t LastCol(bool inclusive) const { return inclusive || cutRight ? right : right - 1; }
};

// The footprint of tip tw x th with pivot (hw, hh) at (x, y), scale k and
// angle theta, clipped to a target of W x H.
ScoreBox MakeScoreBox(int32_t x, int32_t y, int32_t hw, int32_t hh, int32_t tw, int32_t th, float k, float theta,
                      int32_t W, int32_t H);

struct ScoreLattice {
  const uint32_t* tip = nullptr;
  int32_t tw = 0, th = 0;
  const uint32_t* ref = nullptr;
  const int32_t* D = nullptr;
  int32_t W = 0;          // reference width (row stride of ref and D)
  int32_t rowStep = 1, colStep = 1;
  bool inclusive = true;  // rows and columns up to and including the box end, else ScoreBox::LastRow/LastCol
  bool fullBounds = true; // exclude the tip's last row and column
};

// Sum of the pixel term over the lattice rows top, top + rowStep, ... and in
// each row the lattice columns from the left end that lie on the tip.
int64_t SumScoreLattice(const ScoreBox& b, const ScoreLattice& l);
int64_t SumScoreLatticeAvx2(const ScoreBox& b, const ScoreLattice& l);

// The same sum with the colour a blended stroke lays: every tip pixel mixed
// by `mix` (0..255, as the stamp mixes it) toward the mean reference colour
// under the lattice's opaque tip pixels. A stroke over an edge lays a colour
// between both sides and pays on both; one that keeps to one side lays that
// side's colour. mix 0 is SumScoreLattice. `mean` (0x00RRGGBB), when given
// and valid (bit 24 set), is taken as the mean instead of measuring it, and
// a measured mean is left there with bit 24 set (none when the lattice
// holds no opaque tip pixel), so that a finer pass can reuse a probe's.
int64_t SumScoreLatticeLaid(const ScoreBox& b, const ScoreLattice& l, int32_t mix, uint32_t* mean = nullptr);
// The same sums (and the same mean) eight lanes at a time.
int64_t SumScoreLatticeLaidAvx2(const ScoreBox& b, const ScoreLattice& l, int32_t mix, uint32_t* mean = nullptr);

// The pixel term of one tip pixel t over reference pixel r with error d.
inline int64_t ScorePixelTerm(uint32_t t, uint32_t r, int32_t d) {
  if ((t >> 24) < 201) return 0;
  return static_cast<int64_t>(d) - PackedColourDistance(t, r);
}

// The lattice columns of row py that lie on the tip: columns left + k *
// colStep for k in [k0, k1], with the tip position (tx, ty) at k0. False
// when none.
bool ScoreLatticeRow(const ScoreBox& b, const ScoreLattice& l, int32_t py, int64_t& k0, int64_t& k1, int64_t& tx,
                     int64_t& ty);

// The rows of a lattice from top down: row i (py = top + i x rowStep) gives
// the interval ScoreLatticeRow gives for py. The tip position at the box's
// left end moves by a constant from row to row, so each of the four bounds
// of the interval is a ceiling quotient whose numerator moves by a constant:
// the quotients are carried from row to row with their remainders, exactly,
// instead of being divided anew.
class ScoreLatticeRows {
 public:
  ScoreLatticeRows(const ScoreBox& b, const ScoreLattice& l);
  // The interval of the current row (false when none), then the next row.
  bool Row(int64_t& k0, int64_t& k1, int64_t& tx, int64_t& ty) const;
  void Next();

 private:
  // ceil(N / d) for d > 0 with N moving by a constant step: q = ceil(N / d)
  // and r = q d - N in [0, d).
  struct Ceil {
    int64_t q = 0, r = 0, d = 1, dq = 0, dr = 0;
    void Init(int64_t n, int64_t divisor, int64_t step);
    void Next() {
      q += dq;
      r -= dr;
      if (r < 0) {
        r += d;
        ++q;
      }
    }
  };
  // One tip axis: position a at the row's left end, moving by da a row, b a
  // lattice column; the columns k with 0 <= a + b k < hi.
  struct Axis {
    int64_t a = 0, da = 0, b = 0, hi = 0;
    Ceil lo, up;  // k >= lo.q and k <= up.q - 1 (b != 0)
    void Init(int64_t a0, int64_t rowStep, int64_t colStep, int64_t limit);
    void Next() {
      a += da;
      if (b != 0) {
        lo.Next();
        up.Next();
      }
    }
  };
  Axis m_x, m_y;
  int64_t m_kMax = -1;  // -1: no row has a column
};

// Inline: the lattice sums call them for every row, and the coarse lattices'
// rows are short.
inline bool ScoreLatticeRows::Row(int64_t& k0, int64_t& k1, int64_t& tx, int64_t& ty) const {
  if (m_kMax < 0) return false;
  k0 = 0;
  k1 = m_kMax;
  for (const Axis* ax : {&m_x, &m_y}) {
    if (ax->b == 0) {
      if (!(ax->a >= 0 && ax->a < ax->hi)) return false;
    } else {
      k0 = std::max(k0, ax->lo.q);
      k1 = std::min(k1, ax->up.q - 1);
    }
  }
  if (k0 > k1) return false;
  tx = m_x.a + k0 * m_x.b;
  ty = m_y.a + k0 * m_y.b;
  return true;
}

inline void ScoreLatticeRows::Next() {
  if (m_kMax < 0) return;
  m_x.Next();
  m_y.Next();
}

}  // namespace wyl

namespace wyl {

// One sampled point of a curved stroke's score: the offsets u across the
// path (ascending, as the scalar loop accumulates them), the path point and
// its normal, and the tip point of each offset (q = u / scale + centre line;
// tx = tipX0 - q sin, ty = tipY0 - q cos, rounded to the nearest pixel).
struct SweepPointSample {
  const float* offsets = nullptr;
  int32_t count = 0;
  float px = 0, py = 0, nx = 0, ny = 0;
  float scale = 1, centre = 0;
  float tipX0 = 0, tipY0 = 0, sinA = 0, cosA = 1;
  const uint32_t* tip = nullptr;
  int32_t tw = 0, th = 0;
  const uint32_t* ref = nullptr;
  int32_t W = 0, H = 0;
  const int32_t* M = nullptr;
};

// Sum of the pixel term over the offsets whose reference pixel and tip pixel
// lie inside; the AVX2 form takes eight offsets at a time.
int64_t SumSweepPoint(const SweepPointSample& s);
int64_t SumSweepPointAvx2(const SweepPointSample& s);

}  // namespace wyl
