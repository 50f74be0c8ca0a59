// The eight-lane twins of the candidate scorers: the same footprint, probe
// lattice, bar test and full pass as ScoreStrokeFine / ScoreStrokeCoarse,
// with the lattice sums taken eight columns at a time.
#include <algorithm>
#include "document/wyl_doc.h"
#include "painting/stroke_score.h"

namespace wyl {

namespace {

struct TwinSetup {
  ScoreBox box;
  ScoreLattice lattice;
};

bool SetupTwin(const CWYLDoc& doc, int s, int32_t x, int32_t y, int32_t hw, int32_t hh, float k, float theta,
               const int32_t* D, int refSlot, TwinSetup& t) {
  if (doc.IsImageSlotEmpty(s) || doc.IsImageSlotEmpty(refSlot) || !D || !(k > 0)) return false;
  const CWYLDoc::ImageSlot& tip = *doc.GetImageSlot(s);
  const CWYLDoc::ImageSlot& ref = *doc.GetImageSlot(refSlot);
  t.box = MakeScoreBox(x, y, hw, hh, tip.width, tip.height, k, theta, ref.width, ref.height);
  t.lattice.tip = tip.pixels();
  t.lattice.tw = tip.width;
  t.lattice.th = tip.height;
  t.lattice.ref = ref.pixels();
  t.lattice.D = D;
  t.lattice.W = ref.width;
  t.lattice.keep = 256 - std::clamp(doc.m_nScoreBlend, 0, 255);
  return true;
}

int64_t Sum(TwinSetup& t, int32_t step, bool inclusive, bool fullBounds) {
  t.lattice.rowStep = t.lattice.colStep = step;
  t.lattice.inclusive = inclusive;
  t.lattice.fullBounds = fullBounds;
  return SumScoreLatticeAvx2(t.box, t.lattice);
}

}  // namespace

int64_t CWYLDoc::ScoreStrokeFineAvx2(int s, int32_t x, int32_t y, int32_t hw, int32_t hh, float k, float theta,
                                     int64_t bar, const int32_t* D, int refSlot) const {
  TwinSetup t;
  if (!SetupTwin(*this, s, x, y, hw, hh, k, theta, D, refSlot, t)) return 0;
  int64_t probe = 0;
  if (t.box.top < t.box.bottom) probe = Sum(t, 2, false, false);
  if (bar >= 5 * probe) return probe;
  if (t.box.bottom < t.box.top) return 0;
  return Sum(t, 1, true, true);
}

int64_t CWYLDoc::ScoreStrokeCoarseAvx2(int s, int32_t x, int32_t y, int32_t hw, int32_t hh, float k, float theta,
                                       int64_t bar, const int32_t* D, int refSlot) const {
  TwinSetup t;
  if (!SetupTwin(*this, s, x, y, hw, hh, k, theta, D, refSlot, t)) return 0;
  int64_t sum = 0;
  if (t.box.top < t.box.bottom) sum = Sum(t, 8, false, false);
  if (bar >= 5 * sum) return sum;
  if (t.box.bottom <= t.box.top) return 0;
  return Sum(t, 4, false, false);
}

}  // namespace wyl
