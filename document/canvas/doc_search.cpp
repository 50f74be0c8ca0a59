// The smart-size and structure-jitter helpers, the error map, and the
// candidate searches with their per-task Mersenne Twisters (the scorers are
// in doc_score.cpp).
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <vector>

#include "document/wyl_doc.h"
#include "painting/avx2_switch.h"
#include "painting/color_helpers.h"
#include "painting/divided_colour.h"
#include "platform/core/parallel.h"

namespace wyl {

namespace {

constexpr float kTwoPiF = 6.2831855f;

}  // namespace

float CStrokeCanvas::SampleValueMap(float x, float y, float minimum, float range, float fallback) const {
  if (m_smartSizeMap.empty() || m_nSmartSizeW <= 0 || m_nSmartSizeH <= 0 ||
      m_smartSizeMap.size() != static_cast<size_t>(m_nSmartSizeW) * m_nSmartSizeH)
    return fallback;
  if (m_doc.PaintRun().StrokeCounter() < 150) return minimum + range;
  const int32_t ix = static_cast<int32_t>(x), iy = static_cast<int32_t>(y);
  if (x >= 0 && y >= 0 && ix < m_nSmartSizeW && iy < m_nSmartSizeH)
    return minimum + range * (m_smartSizeMap[static_cast<size_t>(iy) * m_nSmartSizeW + ix] / 255.0f);
  return fallback;
}

int32_t CStrokeCanvas::ScaleJitterByStructure(int32_t jitter, int32_t x, int32_t y) const {
  if (jitter <= 0 || m_structureMap.empty() || x < 0 || y < 0 || x >= m_nStructureW || y >= m_nStructureH)
    return jitter;
  const int s = m_structureMap[static_cast<size_t>(y) * m_nStructureW + x];
  const float q = 1.0f - s / 26.0f;
  if (q > 0) return std::max(0, static_cast<int32_t>((1.0f - std::min(1.0f, q)) * jitter + 0.5f));
  return jitter;
}

void CStrokeCanvas::ComputeDifferenceMap(int32_t* map) const {
  if (!map || IsImageSlotEmpty(0) || IsImageSlotEmpty(1100)) return;
  const ImageSlot& a = m_imageSlots[1100];
  const ImageSlot& c = m_imageSlots[0];
  if (a.width != c.width || a.height != c.height) return;
  const size_t n = static_cast<size_t>(a.width) * a.height;
  const uint32_t* ap = a.pixels();
  const uint32_t* cp = c.pixels();
  for (size_t i = 0; i < n; ++i) map[i] = PackedColourDistance(ap[i], cp[i]);
}

float CStrokeCanvas::GetBrushTipAngle(int brushIndex) const {
  const int n = static_cast<int>(m_brushTipAngles.size());
  if (n == 0) return 0.0f;
  if (brushIndex >= 0 && brushIndex < 100 && brushIndex < n) return m_brushTipAngles[brushIndex];
  if (brushIndex >= 100 && brushIndex < 200 && brushIndex - 100 < n)
    return static_cast<float>(6.28318530718 - m_brushTipAngles[brushIndex - 100]);
  return 0.0f;
}

// --- searches -------------------------------------------------------------------

namespace {

// The seed of a search task's generator: the task's number and the search's
// base draw.
inline uint32_t TaskSeed(int64_t task, uint32_t base) { return static_cast<uint32_t>(task) * 7919u + base + 7919u; }

inline float Unit(SearchRandom& rng) { return static_cast<float>(rng() * (1.0 / 4294967296.0)); }

}  // namespace

// Draws one candidate's slot, centre, scale and angle (in this order).
static bool DrawCandidate(const CWYLDoc& doc, SearchRandom& rng, const StrokeSearchPlan& search, int slot,
                          StrokeCandidate& c) {
  const int32_t W = search.x1 - search.x0, H = search.y1 - search.y0;
  if (W <= 0 || H <= 0 || doc.Canvas().IsImageSlotEmpty(search.refSlot)) return false;
  const auto* ref = doc.Canvas().GetImageSlot(search.refSlot);
  c.x = search.x0 + static_cast<int32_t>(rng() % static_cast<uint32_t>(W));
  c.y = search.y0 + static_cast<int32_t>(rng() % static_cast<uint32_t>(H));
  c.scale = search.smartSize ? doc.Canvas().SampleValueMap(static_cast<float>(c.x), static_cast<float>(c.y), search.minScale,
                                                search.scaleRange, search.minScale + search.scaleRange)
                           : search.minScale + search.scaleRange * Unit(rng);
  float theta = Unit(rng) * kTwoPiF;
  if (search.field || search.sweepField) {
    const double beta = doc.Canvas().GetBrushTipAngle(slot - 2);
    if (search.sweepField)
      theta = static_cast<float>(search.sweepField->SampleAt(c.x, c.y, ref->width, ref->height, theta, beta,
                                                           search.minWeight, search.field));
    else
      theta = static_cast<float>(search.field->GetAngleAt(c.x, c.y, ref->width, ref->height, theta, beta));
  }
  c.angle = theta;
  c.slot = slot;
  return c.scale > 0;
}

static bool BrushUsable(const CWYLDoc& doc, int slot) {
  if (slot < 2 || doc.Canvas().IsImageSlotEmpty(slot)) return false;
  const int brush = slot - 2;
  if (brush >= 0 && brush < 100 && doc.m_bBrushBanned[brush]) return false;
  const auto* s = doc.Canvas().GetImageSlot(slot);
  return s->width >= 2 && s->height >= 2;
}

void CStrokeCanvas::ScoreRandomCandidateTask(int task, uint32_t base, const StrokeSearchPlan& search,
                                       StrokeSearchShared& shared) const {
  SearchRandom rng(TaskSeed(task, base));
  int64_t bar;
  {
    std::lock_guard<std::mutex> g(shared.lock);
    bar = shared.bar;
  }
  if (search.slotCount <= 0 || !search.errorMap) return;
  const int32_t step = std::max(1, search.slotStep);
  const int slot = search.firstSlot + step * static_cast<int>(rng() % static_cast<uint32_t>(search.slotCount));
  if (!BrushUsable(m_doc, slot)) return;
  StrokeCandidate c;
  if (!DrawCandidate(m_doc, rng, search, slot, c)) return;
  const ImageSlot& tip = m_imageSlots[slot];
  const int32_t hw = tip.width / 2, hh = tip.height / 2;
  if (search.mosaicMask &&
      SampleStrokeFootprint(slot, c.x, c.y, hw, hh, c.scale, c.angle, search.mosaicMask, search.maskW, search.maskH))
    return;
  c.score = ScoreStrokeFine(slot, c.x, c.y, hw, hh, c.scale, c.angle, bar, search.errorMap, search.refSlot);
  c.task = task;
  if (c.score <= bar) return;
  std::lock_guard<std::mutex> g(shared.lock);
  if (c.Beats(shared.best)) shared.best = c;
}

StrokeCandidate CStrokeCanvas::SearchBrushCandidates(int brush, SearchRandom& rng, const StrokeSearchPlan& search,
                                               StrokeCandidate best) const {
  const int32_t step = std::max(1, search.slotStep);
  const int slot = search.firstSlot + step * brush;
  if (!BrushUsable(m_doc, slot) || !search.errorMap || IsImageSlotEmpty(search.refSlot)) return best;
  const ImageSlot& tip = m_imageSlots[slot];
  const ImageSlot& ref = m_imageSlots[search.refSlot];
  const int32_t hw = tip.width / 2, hh = tip.height / 2;
  const int32_t W = search.x1 - search.x0, H = search.y1 - search.y0;
  if (W <= 0 || H <= 0) return best;
  const int samples = std::max(1, search.samplesPerBrush);
  // With residual seeding, twice the positions are drawn and the ones with
  // most error and least paint are kept.
  struct Pos { int32_t x, y; int64_t rank; };
  std::vector<Pos> pos;
  const bool rankPositions = search.residualSeeding && search.coverage;
  const int draws = rankPositions ? samples * 2 : samples;
  pos.reserve(static_cast<size_t>(draws));
  for (int i = 0; i < draws; ++i) {
    Pos p{search.x0 + static_cast<int32_t>(rng() % static_cast<uint32_t>(W)),
          search.y0 + static_cast<int32_t>(rng() % static_cast<uint32_t>(H)), 0};
    if (rankPositions) {
      const size_t k = static_cast<size_t>(p.y) * ref.width + p.x;
      p.rank = search.errorMap[k] + 255 - search.coverage[k];
    }
    pos.push_back(p);
  }
  if (rankPositions) {
    std::stable_sort(pos.begin(), pos.end(), [](const Pos& a, const Pos& b) { return a.rank > b.rank; });
    pos.resize(static_cast<size_t>(samples));
  }
  for (const Pos& p : pos) {
    StrokeCandidate c;
    c.x = p.x;
    c.y = p.y;
    c.scale = search.smartSize ? SampleValueMap(static_cast<float>(p.x), static_cast<float>(p.y), search.minScale,
                                              search.scaleRange, search.minScale + search.scaleRange)
                             : search.minScale + search.scaleRange * Unit(rng);
    float theta = Unit(rng) * kTwoPiF;
    if (search.field || search.sweepField) {
      const double beta = GetBrushTipAngle(slot - 2);
      theta = search.sweepField ? static_cast<float>(search.sweepField->SampleAt(p.x, p.y, ref.width, ref.height, theta,
                                                                            beta, search.minWeight, search.field))
                              : static_cast<float>(search.field->GetAngleAt(p.x, p.y, ref.width, ref.height, theta, beta));
    }
    c.angle = theta;
    c.slot = slot;
    c.task = best.task;
    if (!(c.scale > 0)) continue;
    if (search.mosaicMask &&
        SampleStrokeFootprint(slot, c.x, c.y, hw, hh, c.scale, c.angle, search.mosaicMask, search.maskW, search.maskH))
      continue;
    const int64_t bar = best.score == std::numeric_limits<int64_t>::min() ? 0 : best.score;
    c.score = ScoreStrokeCoarse(slot, c.x, c.y, hw, hh, c.scale, c.angle, bar, search.errorMap, search.refSlot);
    if (c.score > bar) best = c;
  }
  return best;
}

void CStrokeCanvas::BrushCandidateTask(int task, uint32_t base, const StrokeSearchPlan& search,
                                 StrokeSearchShared& shared) const {
  SearchRandom rng(TaskSeed(task, base));
  StrokeCandidate start;
  {
    std::lock_guard<std::mutex> g(shared.lock);
    start.score = shared.bar;
  }
  start.task = task;
  // The task's own best starts at the bar; it is not a candidate yet.
  StrokeCandidate own;
  own.task = task;
  own.score = start.score;
  StrokeCandidate found = SearchBrushCandidates(task, rng, search, own);
  if (!found.valid()) return;
  found.task = task;
  std::lock_guard<std::mutex> g(shared.lock);
  if (found.Beats(shared.best)) shared.best = found;
}

StrokeCandidate CStrokeCanvas::RunCandidateSearch(const StrokeSearchPlan& search, SearchRandom& threadRng, bool parallel) {
  StrokeSearchShared shared;
  const uint32_t base = threadRng();
  const int n = std::max(0, search.candidates);
  const int wave = std::max(1, search.wave);
  for (int w0 = 0; w0 < n; w0 += wave) {
    shared.bar = shared.best.valid() ? std::max<int64_t>(0, shared.best.score) : 0;
    const int w1 = std::min(n, w0 + wave);
    if (parallel)
      parallel_for(w0, w1, [&](int64_t i) { ScoreRandomCandidateTask(static_cast<int>(i), base, search, shared); });
    else
      for (int i = w0; i < w1; ++i) ScoreRandomCandidateTask(i, base, search, shared);
  }
  return shared.best;
}

StrokeCandidate CStrokeCanvas::RunBrushSearch(const StrokeSearchPlan& search, SearchRandom& threadRng, bool parallel) {
  StrokeSearchShared shared;
  const uint32_t base = threadRng();
  const int n = std::max(0, search.slotCount);
  shared.bar = 0;
  if (parallel && n >= 2)
    parallel_for(0, n, [&](int64_t i) { BrushCandidateTask(static_cast<int>(i), base, search, shared); });
  else
    for (int i = 0; i < n; ++i) BrushCandidateTask(i, base, search, shared);
  return shared.best;
}

}  // namespace wyl

// --- the run's stroke choice and laying -------------------------------------------

namespace wyl {

namespace {

// A draw below n from 31 bits: (d >> 15) x n >> 16.
inline int32_t Below(SearchRandom& rng, int32_t n) {
  const uint32_t d = rng() >> 1;
  return static_cast<int32_t>((static_cast<uint64_t>(d >> 15) * static_cast<uint32_t>(std::max(0, n))) >> 16);
}
inline float UnitDraw(SearchRandom& rng) { return static_cast<float>(((rng() >> 1) >> 15) / 65536.0); }
// An offset in span s: -s/2 .. s/2 - 1.
inline int32_t Offset(SearchRandom& rng, int32_t s) { return Below(rng, s) - s / 2; }
// The 15-bit draws the laying formulas divide by 32767.
inline int32_t Draw15(SearchRandom& rng) { return static_cast<int32_t>(rng() >> 17); }

constexpr float kDegToRad = 0.017453292519943295f;

// A drawing's fine lines laid level or upright sit exactly on the pixel rows
// or columns and leave gaps of whole rows between them. The search finds
// such a gap the best fit for another line at the same angle, so in a flat
// place each level or upright line draws more like it, and the place fills
// with blocks of level and upright hatching. A drawing's line within this
// margin of level or upright is turned to its mirror angle beyond the margin.
constexpr double kDrawingAxisMargin = 10 * 0.017453292519943295;

// `angle` turned off the pixel axes, where the line it lays (at `angle` plus
// the tip's own angle) lies within the margin of level or upright.
float KeepLineOffAxes(float angle, double tipAngle) {
  constexpr double kQuarter = 1.5707963267948966, kTurn = 4 * kQuarter;
  const double off = std::remainder(static_cast<double>(angle) + tipAngle, kQuarter);
  if (std::fabs(off) >= kDrawingAxisMargin) return angle;
  // A random draw is a large number of radians: turned within one turn, so
  // that the small change is not lost to the float's precision.
  const double turn = 2 * (kDrawingAxisMargin - std::fabs(off));
  double a = std::fmod(static_cast<double>(angle), kTurn) + (off < 0 ? -turn : turn);
  if (a < 0) a += kTurn;
  return static_cast<float>(a);
}

}  // namespace

void CStrokeCanvas::PlaceRunPosition(int32_t& x, int32_t& y) const {
  const int32_t W = m_nWorkWidth, H = m_nWorkHeight;
  if (m_nBorderMargin > 0) {
    x = std::clamp(x, m_nBorderMargin, std::max(m_nBorderMargin, W - m_nBorderMargin));
    y = std::clamp(y, m_nBorderMargin, std::max(m_nBorderMargin, H - m_nBorderMargin));
  }
  if (m_doc.PaintRun().Run().gridX > 0 && W / m_doc.PaintRun().Run().gridX > 0) {
    const int32_t cw = W / m_doc.PaintRun().Run().gridX;
    x = std::clamp(x - x % cw + cw / 2, 0, W - 1);
  }
  if (m_doc.PaintRun().Run().gridY > 0 && H / m_doc.PaintRun().Run().gridY > 0) {
    const int32_t ch = H / m_doc.PaintRun().Run().gridY;
    y = std::clamp(y - y % ch + ch / 2, 0, H - 1);
  }
}

float CStrokeCanvas::DrawRunAngle(SearchRandom& rng, int slot, int32_t x, int32_t y) const {
  const uint32_t raw = rng() >> 1;
  float angle = m_doc.PaintRun().Run().searchSetting ? 0.0f : static_cast<float>(raw);
  if (m_doc.PaintRun().RunDirectionField() && m_featureField.HasAngleMap()) {
    const double offset = GetBrushTipAngle(slot - 2);
    // The user's own field as drawn; the sweep field when the run built it
    // for straight strokes too; else the direction field.
    if (m_doc.PaintRun().RunCustomFollow())
      angle = static_cast<float>(m_featureField.GetRawAngleAt(x, y, m_nWorkWidth, m_nWorkHeight, offset));
    else if (m_doc.PaintRun().UseCustomFlow() && m_sweepField.HasAngleMap())
      angle = static_cast<float>(m_sweepField.SampleAt(x, y, m_nWorkWidth, m_nWorkHeight, angle, offset,
                                                       GetSweepAmpThreshold(), &m_featureField));
    else
      angle = static_cast<float>(m_featureField.GetAngleAt(x, y, m_nWorkWidth, m_nWorkHeight, angle, offset));
    // On a clear local edge the detail strokes lie along it.
    float along;
    if (!m_doc.PaintRun().RunCustomFollow() && EdgeTangentAt(x, y, along)) angle = static_cast<float>(along - offset);
  }
  // A monochrome drawing's lines keep off the pixel axes; a field the user
  // drew is followed as drawn.
  if (m_doc.PaintRun().PaintType() == 1 && !m_doc.PaintRun().RunCustomFollow())
    angle = KeepLineOffAxes(angle, GetBrushTipAngle(slot - 2));
  if (m_doc.m_nBrushLimitAngle < 360) {
    float deg = m_doc.m_nBrushLimitAngleOffset + UnitDraw(rng) * m_doc.m_nBrushLimitAngle;
    if (deg < 0) deg += 360;
    angle = deg * kDegToRad;
  }
  return angle;
}

StrokeCandidate CStrokeCanvas::ChooseRunStroke(const RunStrokeSettings& turn) {
  const int32_t W = m_nWorkWidth, H = m_nWorkHeight;
  StrokeCandidate none;
  if (W <= 0 || H <= 0 || m_doc.PaintRun().RunErrorMap().empty()) return none;
  const int32_t step = std::max(1, turn.step);
  int32_t brushes = std::max(0, (turn.end - (step - 1) - turn.first + step - 1) / step);
  if (brushes <= 0) return none;
  // Mouse-assisted painting: the point under the held mouse steers the
  // search; tools 2 to 5 lay the panel's selected brush there.
  const bool mouse = m_doc.PaintRun().MousePointActive();
  const int tool = mouse ? m_nMouseBrushMode : -1;
  const bool selectedTool = tool >= 2 && tool <= 5;
  const int32_t mouseX = mouse ? std::clamp(static_cast<int32_t>(W * m_doc.PaintRun().MouseX()), 0, W - 1) : 0;
  const int32_t mouseY = mouse ? std::clamp(static_cast<int32_t>(H * m_doc.PaintRun().MouseY()), 0, H - 1) : 0;
  int selectedSlot = -1;
  if (selectedTool) {
    selectedSlot = std::clamp<int32_t>(m_nSelectedBrush.load(), 0, std::max(0, m_doc.PaintRun().RunBrushCount() - 1)) + 2;
    brushes = 1;
  }
  // Uniform random placement starts every try near one point of the picture.
  const bool uniform = turn.detailPhase ? m_doc.m_bSREDetail != 0 : m_doc.m_bSREunderpaint != 0;
  int32_t sx = 0, sy = 0;
  if (uniform) {
    sx = Below(m_strokeRng, W), sy = Below(m_strokeRng, H);
    if (turn.detailPhase && m_doc.PaintRun().RunDetailMask().size() == static_cast<size_t>(W) * H)
      for (int k = 0; k < 100 && m_doc.PaintRun().RunDetailMask()[static_cast<size_t>(sy) * W + sx] < 10; ++k)
        sx = Below(m_strokeRng, W), sy = Below(m_strokeRng, H);
  }
  // A detail stroke's place: near a site drawn by the detail need.
  int32_t siteX = 0, siteY = 0;
  const bool site = !uniform && !mouse && DrawDetailPosition(m_strokeRng, siteX, siteY);
  const bool haveDetailMask = !m_doc.PaintRun().RunDetailMask().empty();
  const bool mosaic = !m_doc.PaintRun().RunMosaicMask().empty() &&
                      (m_doc.m_nEnableMosaic == 1 || m_doc.m_nEnableMosaic == 4 || (m_doc.m_nEnableMosaic == 2 && !haveDetailMask) ||
                       (m_doc.m_nEnableMosaic == 3 && haveDetailMask));
  const uint8_t* cov = m_coverageMap.size() == static_cast<size_t>(W) * H ? m_coverageMap.data() : nullptr;
  const bool coverage = turn.coverageWeight && cov;
  const int32_t tries = std::max(1, turn.speed) * std::max(1, turn.tries);
  const float m = turn.m, r = turn.r;
  const bool maxSize = m_doc.PaintRun().Run().brushLock != 0;
  // The smart size sizes the detail strokes by the picture's detail; the
  // underpaint lays its largest strokes everywhere, so that no place is
  // left to small strokes that lose every contest to the large ones.
  const bool smart = m_doc.App().m_bBrushSmartSize != 0;
  const bool smartMap = smart && turn.detailPhase;
  const int32_t* D = m_doc.PaintRun().RunErrorMap().data();
  const uint32_t base = m_strokeRng();
  // Blended strokes lay the picture's colour under them mixed into the tip
  // (LayRunStroke): the scores measure that colour.
  struct MixScope {
    int32_t& v;
    ~MixScope() { v = 0; }
  } mixScope{m_nScoreMix};
  {
    int32_t strength = turn.blendLevel;
    if (m_doc.PaintRun().PaintType() == 3) strength = std::max(0, strength - m_doc.PaintRun().Run().mixOffset - 64);
    const bool plainMix = m_doc.PaintRun().Run().mixType == 0 && m_doc.PaintRun().PaintType() != 3;
    m_nScoreMix = turn.blendLevel > 0 && plainMix ? std::clamp(strength, 0, 255) : 0;
  }

  // One brush's proposal: its best of S x T tries, each at the position of
  // highest need among up to six attempts. Each brush draws from its own
  // generator and starts from a bar of 0, so the order in which brushes run
  // changes nothing. brushTries draws brush k's tries and hands each to
  // onTry(slot, hw, hh, x, y, size, angle); false when the brush sits out.
  std::vector<StrokeCandidate> proposals(static_cast<size_t>(brushes));
  auto brushTries = [&](int64_t k, SearchRandom& rng, StrokeCandidate& point, const auto& onTry) {
    if (m_doc.PaintRun().IsStopRequestedByUser()) return false;
    const int32_t index = selectedTool ? selectedSlot - 2 : turn.first + static_cast<int32_t>(k) * step;
    const int slot = index + 2;
    if (index < 0 || index >= 200 || IsImageSlotEmpty(slot)) return false;
    const int bi = index % 100;
    if (!selectedTool) {
      if (m_doc.m_bBrushBanned[bi]) return false;
      const int skip = m_doc.m_nBrushProbability[bi];
      if (skip != 0 && skip >= (10 * Draw15(rng)) / 32767) return false;
    }
    const ImageSlot& tip = m_imageSlots[slot];
    const int32_t hw = tip.width / 2, hh = tip.height / 2;
    const uint8_t* match = m_doc.PaintRun().RunMatchMaps().size() >= static_cast<size_t>(bi + 1) * m_doc.PaintRun().MatchW() * m_doc.PaintRun().MatchH()
                               ? m_doc.PaintRun().RunMatchMaps().data() + static_cast<size_t>(bi) * m_doc.PaintRun().MatchW() * m_doc.PaintRun().MatchH()
                               : nullptr;
    const int32_t matchW = m_doc.PaintRun().MatchW(), matchH = m_doc.PaintRun().MatchH();
    // Away from the mouse and the uniform placement every attempt draws its
    // two numbers whatever it finds: the six positions are drawn first and
    // the maps they read are fetched together (the draws are the same).
    const bool predraw = !mouse && !uniform;
    int32_t ax[6], ay[6];
    for (int32_t t = 0; t < tries; ++t) {
      int32_t bx = -1, by = -1, bestNeed = -1;
      if (predraw)
        for (int a = 0; a < 6; ++a) {
          if (!(site && DrawNearDetailSite(rng, siteX, siteY, ax[a], ay[a]))) {
            ax[a] = Below(rng, W);
            ay[a] = Below(rng, H);
          }
          PlaceRunPosition(ax[a], ay[a]);
          if (match)
            __builtin_prefetch(match + static_cast<size_t>(std::min(matchH - 1, ay[a] / 2)) * matchW +
                               std::min(matchW - 1, ax[a] / 2));
          if (coverage) __builtin_prefetch(cov + static_cast<size_t>(ay[a]) * W + ax[a]);
        }
      for (int a = 0; a < 6; ++a) {
        int32_t x, y;
        if (predraw) {
          x = ax[a];
          y = ay[a];
        } else if (mouse) {
          // The mouse point, spread a little by the area tools; the
          // attempt is taken as it is.
          x = mouseX, y = mouseY;
          if (tool == 1) {
            x += Offset(rng, 52);
            y += Offset(rng, 52);
          } else if (tool == 6) {
            x += static_cast<int32_t>((rng() >> 1) >> 26) - 16;
            y += static_cast<int32_t>((rng() >> 1) >> 26) - 16;
          }
          x = std::clamp(x, 0, W - 1);
          y = std::clamp(y, 0, H - 1);
          if (tool != 4 && tool != 5) PlaceRunPosition(x, y);
          bx = x, by = y;
          break;
        }
        if (uniform) {
          x = std::clamp(sx + Offset(rng, 52), 0, W - 1);
          y = std::clamp(sy + Offset(rng, 52), 0, H - 1);
          PlaceRunPosition(x, y);
        }
        if (turn.detailPhase && m_doc.m_brushEngine.m_bProtectBlended && !m_flatBlendMap.empty() && x < m_nFlatBlendW &&
            y < m_nFlatBlendH && m_flatBlendMap[static_cast<size_t>(y) * m_nFlatBlendW + x] >= (uniform ? 8 : 40))
          continue;
        // Where the detail field is weak the detail strokes stay away.
        if (turn.detailPhase && IsDetailFieldLow(x, y)) continue;
        if (uniform) {
          bx = x, by = y;
          break;
        }
        int32_t need = match ? match[static_cast<size_t>(std::min(matchH - 1, y / 2)) * matchW + std::min(matchW - 1, x / 2)]
                             : 0;
        if (coverage) need += 255 - cov[static_cast<size_t>(y) * W + x];
        // The detail strokes go where the painting still differs from the
        // picture: the error left there counts more than the colour match.
        if (turn.detailPhase) need = need / 4 + D[static_cast<size_t>(y) * W + x];
        if (need > bestNeed) bestNeed = need, bx = x, by = y;
      }
      if (bx < 0) continue;
      float size = m + UnitDraw(rng) * r;
      if (smart) size = smartMap ? SampleValueMap(static_cast<float>(bx), static_cast<float>(by), m, r, size) : m + r;
      if (maxSize) size = m + r;
      if (tool == 6) size = std::max(m / 2, (size - m) / 2 + m / 2);
      const float angle = DrawRunAngle(rng, slot, bx, by);
      if (!(size > 0)) continue;
      if (mouse) {
        point.score = 0, point.x = bx, point.y = by, point.scale = size, point.angle = angle, point.slot = slot;
        point.task = static_cast<int32_t>(k);
      }
      onTry(slot, hw, hh, bx, by, size, angle);
    }
    return true;
  };
  const uint8_t* mosaicMask = mosaic ? m_doc.PaintRun().RunMosaicMask().data() : nullptr;
  // A try's score against the brush's best so far (its bar), the best kept.
  auto scoreTry = [&](StrokeCandidate& best, int64_t k, int slot, int32_t hw, int32_t hh, int32_t bx, int32_t by,
                      float size, float angle) {
    if (mosaic && SampleStrokeFootprint(slot, bx, by, hw, hh, size, angle, mosaicMask, W, H)) return;
    const int64_t s = ScoreStrokeSearch(slot, bx, by, hw, hh, size, angle, best.score, D, 1100);
    if (s > best.score) {
      best.score = s, best.x = bx, best.y = by, best.scale = size, best.angle = angle, best.slot = slot;
      best.task = static_cast<int32_t>(k);
    }
  };
  auto brushTask = [&](int64_t k, SearchRandom& rng) {
    StrokeCandidate best, point;
    best.score = 0;
    const bool ran = brushTries(k, rng, point, [&](int slot, int32_t hw, int32_t hh, int32_t bx, int32_t by,
                                                  float size, float angle) {
      scoreTry(best, k, slot, hw, hh, bx, by, size, angle);
    });
    // The selected-brush tools lay their brush at the point, scored or not.
    if (ran) proposals[static_cast<size_t>(k)] = selectedTool ? point : best;
  };
  // Task a's generator is seeded with a x 7919 + base + 7919; a chunk of
  // tasks seeds its generators side by side, which gives the same numbers.
  auto inChunks = [](int64_t lo, int64_t hi, uint32_t base, int words, const auto& task) {
    SearchRandom rngs[8];
    for (int64_t a0 = lo; a0 < hi; a0 += 8) {
      const int n = static_cast<int>(std::min<int64_t>(8, hi - a0));
      uint32_t seeds[8];
      for (int l = 0; l < n; ++l) seeds[l] = TaskSeed(a0 + l, base);
      SearchRandom::SeedEach(seeds, n, rngs, words);
      for (int l = 0; l < n; ++l) task(a0 + l, rngs[l]);
    }
  };
  // A brush draws numbers for every try: its whole first block is seeded.
  auto brushChunk = [&](int64_t lo, int64_t hi) { inChunks(lo, hi, base, CRandMT::kN, brushTask); };
  const bool parallel = turn.parallel && brushes >= 2 && !mouse;
  if (parallel) {
    // The brushes' tries are drawn first, each brush's from its own
    // generator, and then scored all together in batches of about equal cost,
    // each batch against a bar of its own that starts from 0. A brush's bar
    // is then followed try by try as the brush alone meets it: a try whose
    // probe the bar passes over scores its probe, any other its finer sum,
    // made now if its batch's higher bar had passed over it. So the choice
    // is the one the brushes make one after another, whatever the batches.
    struct Try {
      int32_t x, y;
      float size, angle;
    };
    struct Plan {
      bool ran = false;
      int slot = -1;
      int32_t hw = 0, hh = 0;
      size_t first = 0;
      std::vector<Try> tries;
    };
    struct Batch {
      int32_t k, t0, t1;
      int64_t cost;
    };
    // The search's buffers are kept by its thread from one search to the
    // next, so that a search allocates nothing once the first ones are done.
    // (Named through references: a thread_local named in a lambda body would
    // be the helper thread's own.)
    struct Buffers {
      std::vector<Plan> plans;
      std::vector<Batch> batches;
      std::vector<SearchPasses> passes;
      std::vector<uint8_t> masked;
      std::vector<std::atomic<int32_t>> batchesLeft;
    };
    thread_local Buffers t_buffers;
    std::vector<Plan>& plans = t_buffers.plans;
    std::vector<Batch>& batches = t_buffers.batches;
    std::vector<SearchPasses>& passes = t_buffers.passes;
    std::vector<uint8_t>& masked = t_buffers.masked;
    std::vector<std::atomic<int32_t>>& batchesLeft = t_buffers.batchesLeft;
    if (plans.size() < static_cast<size_t>(brushes)) plans.resize(static_cast<size_t>(brushes));
    for (int32_t k = 0; k < brushes; ++k) {
      Plan& plan = plans[static_cast<size_t>(k)];
      plan.ran = false, plan.slot = -1, plan.hw = plan.hh = 0, plan.first = 0;
      plan.tries.clear();
    }
    {
      parallel_burst(brushes, [&](int64_t k) {
        Plan& plan = plans[static_cast<size_t>(k)];
        plan.tries.reserve(static_cast<size_t>(tries));
        // A brush draws numbers for every try: its whole first block is seeded.
        SearchRandom rng;
        const uint32_t seed = TaskSeed(k, base);
        SearchRandom::SeedEach(&seed, 1, &rng, CRandMT::kN);
        StrokeCandidate point;
        plan.ran = brushTries(k, rng, point,
                              [&](int slot, int32_t hw, int32_t hh, int32_t bx, int32_t by, float size, float angle) {
                                plan.slot = slot, plan.hw = hw, plan.hh = hh;
                                plan.tries.push_back(Try{bx, by, size, angle});
                              });
      }, true);
    }
    // A try costs about its footprint's area; the batches are cut to a
    // quarter of a thread's share and the costliest go first.
    batches.clear();
    size_t total = 0;
    int64_t allCost = 0;
    auto tryCost = [&](const Plan& plan, const Try& t) {
      const ImageSlot& tip = m_imageSlots[plan.slot];
      return 64 + static_cast<int64_t>(static_cast<float>(tip.width) * static_cast<float>(tip.height) * t.size * t.size);
    };
    for (int32_t k = 0; k < brushes; ++k) {
      Plan& plan = plans[static_cast<size_t>(k)];
      plan.first = total;
      total += plan.tries.size();
      for (const Try& t : plan.tries) allCost += tryCost(plan, t);
    }
    const int64_t target = std::max<int64_t>(1, allCost / (4 * std::max(1, ParallelConcurrency())));
    for (int32_t k = 0; k < brushes; ++k) {
      const Plan& plan = plans[static_cast<size_t>(k)];
      const int32_t n = static_cast<int32_t>(plan.tries.size());
      int64_t cost = 0;
      for (int32_t t = 0, t0 = 0; t < n; ++t) {
        cost += tryCost(plan, plan.tries[static_cast<size_t>(t)]);
        if (cost >= target || t == n - 1) {
          batches.push_back(Batch{k, t0, t + 1, cost});
          t0 = t + 1;
          cost = 0;
        }
      }
    }
    std::stable_sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) { return a.cost > b.cost; });
    passes.assign(total, SearchPasses{});
    masked.assign(total, 0);
    // A brush follows its own bar over its tries once all of its batches are
    // scored, on the thread that scored the last of them.
    auto followBar = [&](int32_t k) {
      const Plan& plan = plans[static_cast<size_t>(k)];
      if (!plan.ran) return;
      StrokeCandidate best;
      best.score = 0;
      for (size_t t = 0; t < plan.tries.size(); ++t) {
        const size_t i = plan.first + t;
        if (masked[i]) continue;
        const Try& a = plan.tries[t];
        const SearchPasses& p = passes[i];
        const int64_t s = 4 * best.score >= 5 * p.probe ? p.probe
                          : p.finer                      ? p.full
                                                         : ScoreStrokeSearch(plan.slot, a.x, a.y, plan.hw, plan.hh,
                                                                             a.size, a.angle, best.score, D, 1100);
        if (s > best.score) {
          best.score = s, best.x = a.x, best.y = a.y, best.scale = a.size, best.angle = a.angle, best.slot = plan.slot;
          best.task = k;
        }
      }
      proposals[static_cast<size_t>(k)] = best;
    };
    if (batchesLeft.size() < static_cast<size_t>(brushes))
      batchesLeft = std::vector<std::atomic<int32_t>>(static_cast<size_t>(brushes));
    for (int32_t k = 0; k < brushes; ++k) batchesLeft[static_cast<size_t>(k)].store(0, std::memory_order_relaxed);
    for (const Batch& b : batches) batchesLeft[static_cast<size_t>(b.k)].fetch_add(1, std::memory_order_relaxed);
    parallel_burst(static_cast<int64_t>(batches.size()), [&](int64_t j) {
      const Batch& batch = batches[static_cast<size_t>(j)];
      const Plan& plan = plans[static_cast<size_t>(batch.k)];
      int64_t bar = 0;
      for (int32_t t = batch.t0; t < batch.t1; ++t) {
        const Try& a = plan.tries[static_cast<size_t>(t)];
        const size_t i = plan.first + static_cast<size_t>(t);
        if (mosaic && SampleStrokeFootprint(plan.slot, a.x, a.y, plan.hw, plan.hh, a.size, a.angle, mosaicMask, W, H)) {
          masked[i] = 1;
          continue;
        }
        bar = std::max(bar, ScoreStrokeSearch(plan.slot, a.x, a.y, plan.hw, plan.hh, a.size, a.angle, bar, D, 1100,
                                              passes[i]));
      }
      // The last batch of its brush sees every other batch's scores.
      if (batchesLeft[static_cast<size_t>(batch.k)].fetch_sub(1, std::memory_order_acq_rel) == 1) followBar(batch.k);
    }, true);
    // Brushes that drew no tries have no batch.
    for (int32_t k = 0; k < brushes; ++k)
      if (plans[static_cast<size_t>(k)].tries.empty()) followBar(k);
  } else {
    brushChunk(0, brushes);
  }
  StrokeCandidate best;
  if (selectedTool) return proposals[0];
  for (const StrokeCandidate& c : proposals)
    if (c.valid() && c.score > 0 && (!best.valid() || c.score > best.score)) best = c;
  if (!best.valid() || m_doc.PaintRun().IsStopRequestedByUser()) return best;

  // Refinement: five shrinking windows around the best position. All tries
  // of a round start from the round's best; the round keeps the highest
  // score (the lowest try on ties), so parallel and serial rounds agree.
  const ImageSlot& tip = m_imageSlots[best.slot];
  const int32_t hw = tip.width / 2, hh = tip.height / 2;
  best.score = ScoreStrokeRefine(best.slot, best.x, best.y, hw, hh, best.scale, best.angle, 0, D, 1100);
  const int32_t refine = std::max(1, turn.speed) * std::max(1, turn.refineTries);
  struct Round {
    int32_t span, tries;
  };
  const Round rounds[5] = {{52, refine}, {26, refine}, {12, refine}, {-2, refine}, {-1, 8}};
  std::vector<StrokeCandidate> found(static_cast<size_t>(refine));
  for (int ri = 0; ri < 5; ++ri) {
    if (m_doc.PaintRun().IsStopRequestedByUser()) break;
    const Round& rd = rounds[ri];
    const uint32_t roundBase = m_strokeRng();
    const StrokeCandidate start = best;
    found.assign(static_cast<size_t>(rd.tries), StrokeCandidate{});
    auto tryTask = [&](int64_t a, SearchRandom& rng) {
      if (m_doc.PaintRun().IsStopRequestedByUser()) return;
      int32_t x = start.x, y = start.y;
      if (rd.span > 0) {
        x += Offset(rng, rd.span);
        y += Offset(rng, rd.span);
      } else if (rd.span == -2) {
        x += static_cast<int32_t>((rng() >> 1) >> 29) - 2;
        y += static_cast<int32_t>((rng() >> 1) >> 29) - 2;
      } else {
        x += static_cast<int32_t>((rng() >> 1) >> 30) - 1;
        y += static_cast<int32_t>((rng() >> 1) >> 30) - 1;
      }
      PlaceRunPosition(x, y);
      float size = m + UnitDraw(rng) * r;
      if (smart) size = smartMap ? SampleValueMap(static_cast<float>(x), static_cast<float>(y), m, r, size) : m + r;
      if (maxSize) size = m + r;
      const float angle = DrawRunAngle(rng, start.slot, std::clamp(x, 0, W - 1), std::clamp(y, 0, H - 1));
      if (!(size > 0)) return;
      const int64_t s = ScoreStrokeRefine(start.slot, x, y, hw, hh, size, angle, start.score, D, 1100);
      if (s > start.score) {
        StrokeCandidate c = start;
        c.score = s, c.x = x, c.y = y, c.scale = size, c.angle = angle, c.task = static_cast<int32_t>(a);
        found[static_cast<size_t>(a)] = c;
      }
    };
    // A try draws a few numbers: the words of its first draws are seeded.
    auto tryChunk = [&](int64_t lo, int64_t hi) {
      inChunks(lo, hi, roundBase, SearchRandom::kFirstDrawWords, tryTask);
    };
    if (parallel) {
      // Tries go to the threads one by one: a round has few of them, and
      // each scores the full footprint.
      parallel_burst(rd.tries, [&](int64_t g) { tryChunk(g, g + 1); }, ri < 4);
    } else {
      tryChunk(0, rd.tries);
    }
    for (const StrokeCandidate& c : found)
      if (c.valid() && c.score > best.score) best = c;
  }
  best.x = std::clamp(best.x, 0, W - 1);
  best.y = std::clamp(best.y, 0, H - 1);
  return best;
}

bool CStrokeCanvas::LayRunStroke(const StrokeCandidate& c, const RunStrokeSettings& turn) {
  // One paint-layer stamp at a time runs behind: the one of the last
  // stroke is done before this one lays anything.
  FinishLayerStamps();
  const int tool = m_doc.PaintRun().MousePointActive() ? m_nMouseBrushMode : -1;
  const bool selectedTool = tool >= 2 && tool <= 5;
  if (!c.valid() || (c.score <= 0 && !selectedTool)) return false;
  if (tool == 2 || tool == 4 || tool == 5) return m_doc.PaintRun().LayPointToolStroke(c, turn, tool);
  const int32_t W = m_nWorkWidth, H = m_nWorkHeight;
  const int L = m_doc.PaintRun().RunPackCount() > 0 ? 300 : 0;
  int fullSlot = c.slot + (turn.step == 2 ? 1 : 0) + L;
  if (IsImageSlotEmpty(fullSlot)) fullSlot = c.slot;
  const ImageSlot& tip = m_imageSlots[c.slot];
  const ImageSlot& full = m_imageSlots[fullSlot];
  const int32_t hw = tip.width / 2, hh = tip.height / 2;
  const int32_t fhw = full.width / 2, fhh = full.height / 2;
  StampParams p;
  p.strokeType = m_doc.PaintRun().PaintType();
  // Opacity between the template's limits.
  if (m_doc.m_nOpacityMin < 255 || m_doc.m_nOpacityMax < 255)
    p.opacity = m_doc.m_nOpacityMin + (m_doc.m_nOpacityMax - m_doc.m_nOpacityMin) * Draw15(m_strokeRng) / 32767;
  if (tool == 3) p.opacity = p.opacity * std::clamp<int32_t>(m_doc.PaintRun().RevealStrength(), 0, 255) / 255;
  // Colour jitter, less where the picture is flat.
  const int32_t J = ScaleJitterByStructure(m_doc.m_nColorJitter, c.x, c.y);
  if (J > 0) {
    p.jitterRed = J * Draw15(m_strokeRng) / 32767 - J / 2;
    p.jitterGreen = J * Draw15(m_strokeRng) / 32767 - J / 2;
    p.jitterBlue = J * Draw15(m_strokeRng) / 32767 - J / 2;
    p.jitterHsl = m_doc.m_bColorJitterHUE;
  }
  const bool mosaic = !m_doc.PaintRun().RunMosaicMask().empty();
  if (mosaic && SampleStrokeFootprint(c.slot, c.x, c.y, hw, hh, c.scale, c.angle, m_doc.PaintRun().RunMosaicMask().data(), W, H))
    return false;
  int32_t* D = m_doc.PaintRun().RunErrorMap().data();
  // The full-scale stroke dries along the tip by the wetness and is held
  // back by the value map (released at the detail start unless the template
  // keeps it there) and the detail mask; the working canvas takes the stroke
  // without them.
  const size_t full4 = static_cast<size_t>(4) * W * H;
  StampParams pf = p;
  pf.fade = turn.wetness > 224 ? 255 : std::clamp(turn.wetness, 0, 255);
  if (m_doc.PaintRun().RunValueMap().size() == full4) {
    pf.valueMap = m_doc.PaintRun().RunValueMap().data();
    pf.valueTolerance = m_doc.m_dValueMaskingCutOff;
    pf.valueKind = m_doc.m_nValueMaskingType;
  }
  if (m_doc.PaintRun().RunCombinedMask().size() == full4) pf.maskMultiplier = m_doc.PaintRun().RunCombinedMask().data();
  if (turn.blendLevel <= 0) {
    // Plain strokes: the brush's own colours.
    p.mixAmount = pf.mixAmount = 0;
    StampLayerBehind({fullSlot, 2 * c.x, 2 * c.y, fhw, fhh, 2 * c.scale, c.angle, true}, pf, false);
    StampBrush({c.slot, c.x, c.y, hw, hh, c.scale, c.angle}, D, p);
  } else {
    // Blended strokes: the input's colour under the footprint, mixed into
    // the brush by the blend level.
    int32_t strength = turn.blendLevel;
    if (m_doc.PaintRun().PaintType() == 3) strength = std::max(0, strength - m_doc.PaintRun().Run().mixOffset - 64);
    p.colour = SampleFootprintMeanColour({c.slot, c.x, c.y, hw, hh, c.scale, c.angle}, GetImageSlot(1100)->pixels());
    // A divisionist's dot: a purer neighbour of its place's colour. The
    // detail cycles' small dots draw the picture's lines and features in
    // their own colour, so the drawing stays firm among the divided dots.
    if (m_nDivide > 0 && !turn.detailPhase)
      p.colour = DivideColour(p.colour, m_nDivide, [&] { return Draw15(m_strokeRng) / 32768.0; });
    p.mixAmount = std::clamp(strength, 0, 255);
    p.mixMode = m_doc.PaintRun().Run().mixType == 0 ? 1 : 0;
    if (tool != 3) p.opacity = p.opacity * std::clamp<int32_t>(m_doc.PaintRun().RevealStrength(), 0, 255) / 255;
    p.opacity = m_doc.PaintRun().TaperByValueMask(c.x, c.y, p.opacity);
    if (p.opacity <= 0) return false;
    const StampParams plain = pf;
    pf = p;
    pf.fade = plain.fade;
    pf.valueMap = plain.valueMap;
    pf.valueTolerance = plain.valueTolerance;
    pf.valueKind = plain.valueKind;
    pf.maskMultiplier = plain.maskMultiplier;
    bool curved = false;
    struct BehindScope {
      int32_t& v;
      ~BehindScope() { v = 0; }
    } behindScope{m_bLayBehind};
    m_bLayBehind = 1;
    if (m_doc.m_brushEngine.m_bSweepEnable && m_doc.PaintRun().RunDirectionField() && m_doc.m_brushAngles.HasTable() && c.slot >= 2 &&
        c.slot <= 201 && m_sweepField.HasAngleMap())
      curved = PaintCurvedStrokes(c.slot, GetBrushTipAngle(c.slot - 2), RawDetailScore(c.slot, c.scale, c.score), c.x,
                                  c.y, c.scale, c.angle, D, p, &pf) > 0;
    if (!curved) {
      StampLayerBehind({fullSlot, 2 * c.x, 2 * c.y, fhw, fhh, 2 * c.scale, c.angle, true}, pf, true);
      StampBrush({c.slot, c.x, c.y, hw, hh, c.scale, c.angle}, D, p);
    }
  }
  if (mosaic) MarkBrushFootprint({c.slot, c.x, c.y, hw, hh, c.scale, c.angle}, m_doc.PaintRun().RunMosaicMask().data(), W, H, 255);
  return true;
}

}  // namespace wyl
