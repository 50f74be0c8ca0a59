// The candidate scorers and the mosaic overlap test over a stroke footprint:
// one probe lattice, bar test and full pass, summed by the stroke engine's
// lattice sum in its scalar form or its eight-lane AVX2 form (same sums).
#include <algorithm>
#include <cmath>
#include "document/wyl_doc.h"
#include "painting/avx2_switch.h"
#include "painting/stroke_score.h"

namespace wyl {

namespace {

struct TwinSetup {
  ScoreBox box;
  ScoreLattice lattice;
};

bool SetupTwin(const CWYLDoc& doc, int s, int32_t x, int32_t y, int32_t hw, int32_t hh, float k, float theta,
               const int32_t* D, int refSlot, TwinSetup& t) {
  if (doc.Canvas().IsImageSlotEmpty(s) || doc.Canvas().IsImageSlotEmpty(refSlot) || !D || !(k > 0)) return false;
  const CWYLDoc::ImageSlot& tip = *doc.Canvas().GetImageSlot(s);
  const CWYLDoc::ImageSlot& ref = *doc.Canvas().GetImageSlot(refSlot);
  t.box = MakeScoreBox(x, y, hw, hh, tip.width, tip.height, k, theta, ref.width, ref.height);
  t.lattice.tip = tip.pixels();
  t.lattice.tw = tip.width;
  t.lattice.th = tip.height;
  t.lattice.ref = ref.pixels();
  t.lattice.D = D;
  t.lattice.W = ref.width;
  return true;
}

int64_t Sum(TwinSetup& t, int32_t step, bool inclusive, bool fullBounds, bool avx2) {
  t.lattice.rowStep = t.lattice.colStep = step;
  t.lattice.inclusive = inclusive;
  t.lattice.fullBounds = fullBounds;
  return avx2 ? SumScoreLatticeAvx2(t.box, t.lattice) : SumScoreLattice(t.box, t.lattice);
}

// A score in two passes: a probe on every probeStep-th row and column, and
// when it clears the bar, the sum on a finer lattice (every pixel of the
// footprint with `whole`, else every fullStep-th row and column inside it).
int64_t TwoPassScore(const CWYLDoc& doc, int s, int32_t x, int32_t y, int32_t hw, int32_t hh, float k, float theta,
                     int64_t bar, const int32_t* D, int refSlot, bool avx2, int32_t probeStep, int32_t fullStep,
                     bool whole) {
  TwinSetup t;
  if (!SetupTwin(doc, s, x, y, hw, hh, k, theta, D, refSlot, t)) return 0;
  int64_t probe = 0;
  if (t.box.LastRow(false) >= t.box.top) probe = Sum(t, probeStep, false, false, avx2);
  if (bar >= 5 * probe) return probe;
  if (t.box.LastRow(whole) < t.box.top) return 0;
  return Sum(t, fullStep, whole, whole, avx2);
}

// The fine score: probe every other pixel, then every pixel; the coarse
// score: probe every eighth, then every fourth.
int64_t FineScore(const CWYLDoc& doc, int s, int32_t x, int32_t y, int32_t hw, int32_t hh, float k, float theta,
                  int64_t bar, const int32_t* D, int refSlot, bool avx2) {
  return TwoPassScore(doc, s, x, y, hw, hh, k, theta, bar, D, refSlot, avx2, 2, 1, true);
}

int64_t CoarseScore(const CWYLDoc& doc, int s, int32_t x, int32_t y, int32_t hw, int32_t hh, float k, float theta,
                    int64_t bar, const int32_t* D, int refSlot, bool avx2) {
  return TwoPassScore(doc, s, x, y, hw, hh, k, theta, bar, D, refSlot, avx2, 8, 4, false);
}

}  // namespace

int64_t CStrokeCanvas::ScoreStrokeFine(int s, int32_t x, int32_t y, int32_t hw, int32_t hh, float k, float theta,
                                 int64_t bar, const int32_t* D, int refSlot) const {
  return FineScore(m_doc, s, x, y, hw, hh, k, theta, bar, D, refSlot, StrokeAvx2Enabled());
}

int64_t CStrokeCanvas::ScoreStrokeCoarse(int s, int32_t x, int32_t y, int32_t hw, int32_t hh, float k, float theta,
                                   int64_t bar, const int32_t* D, int refSlot) const {
  return CoarseScore(m_doc, s, x, y, hw, hh, k, theta, bar, D, refSlot, StrokeAvx2Enabled());
}

int64_t CStrokeCanvas::ScoreStrokeFineAvx2(int s, int32_t x, int32_t y, int32_t hw, int32_t hh, float k, float theta,
                                     int64_t bar, const int32_t* D, int refSlot) const {
  return FineScore(m_doc, s, x, y, hw, hh, k, theta, bar, D, refSlot, true);
}

int64_t CStrokeCanvas::ScoreStrokeCoarseAvx2(int s, int32_t x, int32_t y, int32_t hw, int32_t hh, float k, float theta,
                                       int64_t bar, const int32_t* D, int refSlot) const {
  return CoarseScore(m_doc, s, x, y, hw, hh, k, theta, bar, D, refSlot, true);
}

namespace {

// A lattice sum with the colour the stroke lays when mix > 0 (the tips' own
// colours at 0).
// The finer pass takes the probe's mean colour (`mean`) when it has one.
int64_t SumLaid(TwinSetup& t, int32_t step, bool inclusive, bool fullBounds, bool avx2, int32_t mix, uint32_t& mean) {
  if (mix <= 0) return Sum(t, step, inclusive, fullBounds, avx2);
  t.lattice.rowStep = t.lattice.colStep = step;
  t.lattice.inclusive = inclusive;
  t.lattice.fullBounds = fullBounds;
  return avx2 ? SumScoreLatticeLaidAvx2(t.box, t.lattice, mix, &mean) : SumScoreLatticeLaid(t.box, t.lattice, mix, &mean);
}

// The footprint the detail scores are measured against: a stroke of this
// many opaque pixels keeps its plain sum.
constexpr float kDetailArea = 256.0f;

// The factor of a detail score: the fourth root of kDetailArea / footprint, 1 while the
// detail scores are not prepared.
float DetailFactor(const std::vector<float>& area, int s, float k) {
  if (s < 0 || static_cast<size_t>(s) >= area.size() || !(area[static_cast<size_t>(s)] > 0) || !(k > 0)) return 1.0f;
  return std::sqrt(std::sqrt(kDetailArea / std::max(1.0f, area[static_cast<size_t>(s)] * k * k)));
}

int64_t Scaled(int64_t score, float f) {
  return f == 1.0f ? score : static_cast<int64_t>(std::llround(static_cast<double>(score) * f));
}

// The two-pass score in pixel units on a lattice of the given step (1: the
// fine score's lattices), the probe on twice the step; times f (the detail
// factor). With `passes` the probe and, when it was made, the finer sum are
// kept there too (both times f).
int64_t PixelScore(const CWYLDoc& doc, int s, int32_t x, int32_t y, int32_t hw, int32_t hh, float k, float theta,
                   int64_t bar, const int32_t* D, int refSlot, int32_t step, int32_t mix, float f,
                   CStrokeCanvas::SearchPasses* passes = nullptr) {
  TwinSetup t;
  if (passes) *passes = CStrokeCanvas::SearchPasses{};
  if (!SetupTwin(doc, s, x, y, hw, hh, k, theta, D, refSlot, t)) return 0;
  if (step <= 0) {
    // 4 (the coarse lattice) when the stroke's narrow side holds three or
    // more probe rows, 2 or 1 for narrower strokes.
    const float narrow = static_cast<float>(std::min(t.lattice.tw, t.lattice.th)) * k;
    step = narrow >= 24 ? 4 : narrow >= 12 ? 2 : 1;
  }
  const bool avx2 = StrokeAvx2Enabled();
  int64_t probe = 0;
  uint32_t mean = 0;
  if (t.box.LastRow(false) >= t.box.top)
    probe = Scaled(SumLaid(t, 2 * step, false, false, avx2, mix, mean) * (4 * step * step), f);
  if (passes) passes->probe = probe;
  if (4 * bar >= 5 * probe) return probe;
  if (passes) passes->finer = true;
  const bool whole = step == 1;
  if (t.box.LastRow(whole) < t.box.top) return 0;
  const int64_t sum = Scaled(SumLaid(t, step, whole, whole, avx2, mix, mean) * (step * step), f);
  if (passes) passes->full = sum;
  return sum;
}

}  // namespace

int64_t CStrokeCanvas::ScoreStrokeSearch(int s, int32_t x, int32_t y, int32_t hw, int32_t hh, float k, float theta,
                                         int64_t bar, const int32_t* D, int refSlot) const {
  return PixelScore(m_doc, s, x, y, hw, hh, k, theta, bar, D, refSlot, 0, m_nScoreMix, DetailFactor(m_detailTipArea, s, k));
}

int64_t CStrokeCanvas::ScoreStrokeSearch(int s, int32_t x, int32_t y, int32_t hw, int32_t hh, float k, float theta,
                                         int64_t bar, const int32_t* D, int refSlot, SearchPasses& passes) const {
  return PixelScore(m_doc, s, x, y, hw, hh, k, theta, bar, D, refSlot, 0, m_nScoreMix, DetailFactor(m_detailTipArea, s, k),
                    &passes);
}

int64_t CStrokeCanvas::ScoreStrokeRefine(int s, int32_t x, int32_t y, int32_t hw, int32_t hh, float k, float theta,
                                         int64_t bar, const int32_t* D, int refSlot) const {
  return PixelScore(m_doc, s, x, y, hw, hh, k, theta, bar, D, refSlot, 1, m_nScoreMix, DetailFactor(m_detailTipArea, s, k));
}

int64_t CStrokeCanvas::ScoreStrokeLaidColour(int s, int32_t x, int32_t y, int32_t hw, int32_t hh, float k, float theta,
                                             const int32_t* D, int refSlot, int32_t mix, uint32_t colour) const {
  TwinSetup t;
  if (!SetupTwin(m_doc, s, x, y, hw, hh, k, theta, D, refSlot, t) || t.box.LastRow(true) < t.box.top) return 0;
  uint32_t mean = (colour & 0x00FFFFFFu) | (1u << 24);
  return SumLaid(t, 1, true, true, StrokeAvx2Enabled(), mix, mean);
}

void CStrokeCanvas::PrepareDetailScores() {
  // Every tip slot of both banks: its pixels the scores count (alpha 201 or more).
  m_detailTipArea.assign(602, 0.0f);
  for (int s = 2; s < 602; ++s) {
    if (IsImageSlotEmpty(s)) continue;
    const ImageSlot& tip = m_imageSlots[s];
    const size_t n = static_cast<size_t>(tip.width) * tip.height;
    int64_t opaque = 0;
    for (size_t i = 0; i < n; ++i) opaque += (tip.pixels()[i] >> 24) >= 201;
    m_detailTipArea[static_cast<size_t>(s)] = static_cast<float>(opaque);
  }
}

void CStrokeCanvas::ClearDetailScores() {
  m_detailTipArea.clear();
  m_detailTipArea.shrink_to_fit();
}

int64_t CStrokeCanvas::RawDetailScore(int s, float k, int64_t score) const {
  const float f = DetailFactor(m_detailTipArea, s, k);
  return f == 1.0f ? score : static_cast<int64_t>(std::llround(static_cast<double>(score) / f));
}

int CStrokeCanvas::SampleStrokeFootprint(int s, int32_t x, int32_t y, int32_t hw, int32_t hh, float k, float theta,
                                   const uint8_t* mask, int32_t maskW, int32_t maskH) const {
  if (!mask || IsImageSlotEmpty(s) || maskW <= 0 || maskH <= 0 || !(k > 0)) return 0;
  const ImageSlot& tip = m_imageSlots[s];
  const ScoreBox b = MakeScoreBox(x, y, hw, hh, tip.width, tip.height, k, theta, maskW, maskH);
  ScoreLattice l;
  l.tw = tip.width;
  l.th = tip.height;
  const uint32_t* tp = tip.pixels();
  const int32_t tw = tip.width;
  const int64_t sx = b.V, sy = b.U;
  // Any footprint pixel (its alpha sampled between the four tip pixels)
  // over a set mask pixel is a hit.
  for (int32_t py = b.top; py <= b.bottom; ++py) {
    int64_t k0, k1, tx, ty;
    if (!ScoreLatticeRow(b, l, py, k0, k1, tx, ty)) continue;
    for (int64_t c = k0; c <= k1; ++c, tx += sx, ty += sy) {
      const int32_t px = b.left + static_cast<int32_t>(c);
      const uint32_t fx = static_cast<uint32_t>(tx >> 12) & 15, fy = static_cast<uint32_t>(ty >> 12) & 15;
      const uint32_t* t = tp + static_cast<size_t>(ty >> 16) * tw + static_cast<size_t>(tx >> 16);
      const uint32_t a00 = t[0] >> 24, a01 = t[1] >> 24, a10 = t[tw] >> 24, a11 = t[tw + 1] >> 24;
      const uint32_t a = ((a00 * (16 - fx) + a01 * fx) * (16 - fy) + (a10 * (16 - fx) + a11 * fx) * fy) / 256;
      if (a > 8 && mask[static_cast<size_t>(py) * maskW + px] > 8) return 1;
    }
  }
  return 0;
}

}  // namespace wyl
