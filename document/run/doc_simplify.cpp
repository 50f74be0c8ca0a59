// Simplify segments: a segment laid over the source is cut recursively where
// its brightness profile is best fitted by two pieces, and every piece adds
// its mean colour to the accumulators along its samples.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "document/wyl_doc.h"
#include "platform/core/parallel.h"
#include "platform/core/safe_assert.h"

namespace wyl {

namespace {

// Samples of a segment: n = trunc(L), positions advanced by repeated
// addition of the unit step; wrapped with a floor modulo so that a negative
// coordinate never indexes outside the picture.
struct SegmentWalk {
  float px, py, ux, uy, len;
  int32_t n;
  SegmentWalk(float x0, float y0, float x1, float y1) {
    const float dx = x1 - x0, dy = y1 - y0;
    len = std::sqrt(dx * dx + dy * dy);
    n = static_cast<int32_t>(len);
    ux = len > 0 ? dx / len : 0;
    uy = len > 0 ? dy / len : 0;
    px = x0;
    py = y0;
  }
};

inline size_t Wrap(float x, float y, int32_t w, int32_t h, int32_t& col, int32_t& row) {
  col = static_cast<int32_t>(x) % w;
  row = static_cast<int32_t>(y) % h;
  if (col < 0) col += w;
  if (row < 0) row += h;
  return static_cast<size_t>(row) * w + col;
}

}  // namespace

int32_t CPaintingRun::FindSegmentSplit(float x0, float y0, float x1, float y1) const {
  const SimplifyBuffers& b = m_simplify;
  SegmentWalk s(x0, y0, x1, y1);
  if (!b.source || b.w <= 0 || b.h <= 0 || s.n <= 1) return 1;
  // The brightness of each sample, read once: the split search goes over
  // the same positions again (one buffer per thread, kept between calls).
  thread_local std::vector<float> values;
  if (values.size() < static_cast<size_t>(s.n)) values.resize(static_cast<size_t>(s.n));
  float sum = 0, sum2 = 0;
  float x = s.px, y = s.py;
  int32_t c, r;
  for (int32_t i = 0; i < s.n; ++i, x += s.ux, y += s.uy) {
    const uint32_t v = b.source[Wrap(x, y, b.w, b.h, c, r)];
    const float val = static_cast<float>(((v >> 16) & 0xFF) + ((v >> 8) & 0xFF) + (v & 0xFF));
    values[i] = val;
    sum += val;
    sum2 += val * val;
  }
  float l1 = 0, l2 = 0;
  float best = 1000000000.0f;
  int32_t bestM = 1;
  for (int32_t m = 1; m < s.n; ++m) {
    const float val = values[m - 1];
    l1 += val;
    l2 += val * val;
    const float r1 = sum - l1, r2 = sum2 - l2;
    const float cost = (r2 + l2) - l1 * l1 / m - r1 * r1 / (s.n - m);
    if (cost < best) {
      best = static_cast<float>(static_cast<int64_t>(cost));
      bestM = m;
    }
  }
  return bestM;
}

template <bool kAtomic>
static float Accumulate(CWYLDoc& doc, float x0, float y0, float x1, float y1) {
  CWYLDoc::SimplifyBuffers& b = doc.PaintRun().Simplify();
  SegmentWalk s(x0, y0, x1, y1);
  if (s.n <= 0 || !b.source || b.w <= 0 || b.h <= 0) return s.len;
  const size_t need = static_cast<size_t>(b.w) * b.h;
  if (b.count.size() != need || b.red.size() != need || b.green.size() != need || b.blue.size() != need)
    return s.len;
  // The sample positions, found once for both passes (one buffer per
  // thread, kept between calls).
  thread_local std::vector<size_t> where;
  thread_local std::vector<int32_t> cols, rows;
  if (where.size() < static_cast<size_t>(s.n)) {
    where.resize(static_cast<size_t>(s.n));
    cols.resize(static_cast<size_t>(s.n));
    rows.resize(static_cast<size_t>(s.n));
  }
  uint64_t sr = 0, sg = 0, sb = 0;
  float x = s.px, y = s.py;
  for (int32_t i = 0; i < s.n; ++i, x += s.ux, y += s.uy) {
    where[i] = Wrap(x, y, b.w, b.h, cols[i], rows[i]);
    const uint32_t v = b.source[where[i]];
    sr += (v >> 16) & 0xFF;
    sg += (v >> 8) & 0xFF;
    sb += v & 0xFF;
  }
  const uint32_t mr = static_cast<uint32_t>(sr / s.n), mg = static_cast<uint32_t>(sg / s.n),
                 mb = static_cast<uint32_t>(sb / s.n);
  for (int32_t i = 0; i < s.n; ++i) {
    const size_t p = where[i];
    if constexpr (kAtomic) {
      std::atomic_ref<uint32_t>(b.count[p]).fetch_add(1, std::memory_order_relaxed);
      std::atomic_ref<uint32_t>(b.red[p]).fetch_add(mr, std::memory_order_relaxed);
      std::atomic_ref<uint32_t>(b.green[p]).fetch_add(mg, std::memory_order_relaxed);
      std::atomic_ref<uint32_t>(b.blue[p]).fetch_add(mb, std::memory_order_relaxed);
    } else {
      b.count[p] += 1;
      b.red[p] += mr;
      b.green[p] += mg;
      b.blue[p] += mb;
      if (b.output && cols[i] < b.outStride) {
        const uint32_t n = b.count[p];
        b.output[static_cast<size_t>(rows[i]) * b.outStride + cols[i]] = ((b.red[p] / n) << 16) | ((b.green[p] / n) << 8) | (b.blue[p] / n);
      }
    }
  }
  return s.len;
}

float CPaintingRun::AccumulateSegmentColour(float x0, float y0, float x1, float y1) {
  return Accumulate<false>(m_doc, x0, y0, x1, y1);
}

float CPaintingRun::AccumulateSegmentColourAtomic(float x0, float y0, float x1, float y1) {
  return Accumulate<true>(m_doc, x0, y0, x1, y1);
}

template <bool kAtomic>
static float Walk(CWYLDoc& doc, float sx, float sy, float ex, float ey, int32_t depth, float e) {
  auto dist = [](float ax, float ay, float bx, float by) {
    return std::sqrt((bx - ax) * (bx - ax) + (by - ay) * (by - ay));
  };
  if (dist(sx, sy, ex, ey) > e) {
    while (depth != 0) {
      const int32_t k = doc.PaintRun().FindSegmentSplit(sx, sy, ex, ey);
      depth -= 1;
      const float L = dist(sx, sy, ex, ey);
      const float ux = (ex - sx) / L, uy = (ey - sy) / L;
      const float mx = sx + k * ux, my = sy + k * uy;
      Walk<kAtomic>(doc, sx, sy, mx, my, depth, e);
      sx = mx;
      sy = my;
      if (dist(sx, sy, ex, ey) <= e) break;
    }
  }
  return kAtomic ? doc.PaintRun().AccumulateSegmentColourAtomic(sx, sy, ex, ey) : doc.PaintRun().AccumulateSegmentColour(sx, sy, ex, ey);
}

float CPaintingRun::WalkStrokeSegment(float x0, float y0, float x1, float y1, int32_t depth, float minLength) {
  return Walk<false>(m_doc, x0, y0, x1, y1, std::max(0, depth), minLength);
}

float CPaintingRun::WalkStrokeSegmentAlt(float x0, float y0, float x1, float y1, int32_t depth, float minLength) {
  return Walk<true>(m_doc, x0, y0, x1, y1, std::max(0, depth), minLength);
}

void CPaintingRun::AverageSimplifyRow(int32_t row) {
  SimplifyBuffers& b = m_simplify;
  if (!b.output) return;
  // The rows come from the walk over the buffers set up for this pass.
  WYL_SAFE_ASSERT_RECOVER(row >= 0 && row < b.h && b.count.size() == static_cast<size_t>(b.w) * b.h) return;
  const int32_t cols = std::min(b.w, b.outStride);
  for (int32_t x = 0; x < cols; ++x) {
    const size_t p = static_cast<size_t>(row) * b.w + x;
    const uint32_t n = b.count[p];
    if (n) b.output[static_cast<size_t>(row) * b.outStride + x] = ((b.red[p] / n) << 16) | ((b.green[p] / n) << 8) | (b.blue[p] / n);
  }
}

}  // namespace wyl

// --- the simplify painting processes ------------------------------------------

namespace wyl {

namespace {

// An integer below n from the run's generator: (RandInt31 >> 15) x n >> 16.
inline int32_t RandomBelow(SearchRandom& rng, int32_t n) {
  const int64_t r = static_cast<int64_t>(rng() >> 1) >> 15;
  return static_cast<int32_t>((r * n) >> 16);
}

// The four accumulation slots of the segment walk.
constexpr int kSumSlots[4] = {2210, 2211, 2212, 2213};

}  // namespace

bool CPaintingRun::BindSimplifyBuffers(int src, int out) {
  const ImageSlot* s = m_doc.Canvas().GetImageSlot(src);
  ImageSlot* o = m_doc.Canvas().GetImageSlot(out);
  if (!s || !o || !s->pixels() || !o->pixels() || s->width != o->width || s->height != o->height) return false;
  SimplifyBuffers& b = m_simplify;
  b.source = s->pixels();
  b.w = s->width;
  b.h = s->height;
  b.output = o->pixels();
  b.outStride = o->width;
  const size_t n = static_cast<size_t>(b.w) * b.h;
  for (auto* v : {&b.count, &b.red, &b.green, &b.blue}) v->assign(n, 0);
  return true;
}

void CPaintingRun::WalkSegmentList(const std::vector<float>& lines, int32_t splitCount, float minSegment, bool parallel) {
  const int64_t n = static_cast<int64_t>(lines.size() / 4);
  if (!parallel) {
    for (int64_t i = 0; i < n; ++i)
      WalkStrokeSegment(lines[4 * i], lines[4 * i + 1], lines[4 * i + 2], lines[4 * i + 3], splitCount, minSegment);
    return;
  }
  // Integer sums with atomic additions: the totals, and so the averages,
  // do not depend on the order the lines were walked in.
  parallel_for_chunks(0, n, [&](int64_t lo, int64_t hi) {
    for (int64_t i = lo; i < hi; ++i)
      WalkStrokeSegmentAlt(lines[4 * i], lines[4 * i + 1], lines[4 * i + 2], lines[4 * i + 3], splitCount,
                           minSegment);
  }, 16);
  parallel_for(0, m_simplify.h, [&](int64_t row) { AverageSimplifyRow(static_cast<int32_t>(row)); });
}

void CPaintingRun::RunSimplifyProcessA(int32_t amount, const std::string& finalStatus, int32_t resolution,
                                  SearchRandom& rng, const CISImageEx* canvasTexture, int32_t canvasLevel,
                                  int32_t splitCount, float minSegment) {
  RunSimplifyProcess(false, amount, finalStatus, resolution, rng, canvasTexture, canvasLevel, splitCount, minSegment);
}

void CPaintingRun::RunSimplifyProcessB(int32_t amount, const std::string& finalStatus, int32_t resolution,
                                  SearchRandom& rng, const CISImageEx* canvasTexture, int32_t canvasLevel,
                                  int32_t splitCount, float minSegment) {
  RunSimplifyProcess(true, amount, finalStatus, resolution, rng, canvasTexture, canvasLevel, splitCount, minSegment);
}

void CPaintingRun::RunSimplifyProcess(bool variantB, int32_t amount, const std::string& finalStatus, int32_t resolution,
                                 SearchRandom& rng, const CISImageEx* canvasTexture, int32_t canvasLevel,
                                 int32_t splitCount, float minSegment) {
  ImageSlot* canvas = m_doc.Canvas().GetImageSlot(1110);
  if (!canvas->pixels() || m_doc.Canvas().IsImageSlotEmpty(1100)) return;
  m_bSimplifyRunning = 1;
  m_nSimplifyPasses = 0;
  ProcessOverlayText("Preparing Simplify Process..");
  if (resolution > 1) ProcessStatus("Flushing", "Memory");
  ProcessStatus("Simplify", "Starting");
  const int32_t CW = canvas->width, CH = canvas->height;
  if (!m_doc.Canvas().AllocImageSlot(2201, CW, CH) || !m_doc.Canvas().AllocImageSlot(2202, CW, CH)) throw std::bad_alloc();
  std::memcpy(m_doc.Canvas().GetImageSlot(2202)->pixels(), canvas->pixels(), static_cast<size_t>(CW) * CH * 4);
  ResampleImageSlot(2201, 1100);
  BindSimplifyBuffers(2201, 2202);
  const int32_t cw = static_cast<int32_t>(CW / 1.5), ch = static_cast<int32_t>(CH / 1.5);
  const int32_t savedCounter = m_nStrokeCounter;
  m_nStrokeCounter = 1;
  const bool mouse = m_dMouseX != 0 && m_dMouseY != 0;
  const bool parallel = m_doc.App().m_bMultithreading != 0 && !mouse;
  const int32_t lines = variantB ? amount * 10 : (amount / 2) * 100;
  const float L = static_cast<float>(std::max(cw, ch));
  std::vector<float> list;
  list.reserve(static_cast<size_t>(std::max(0, lines)) * 4);
  bool stopped = false;
  auto pass = [&](int32_t ox, int32_t oy) {
    list.clear();
    for (int32_t i = 0; i < lines; ++i) {
      if (mouse) {
        ox = static_cast<int32_t>(m_doc.Canvas().WorkWidth() * m_dMouseX - CW / 2);
        oy = static_cast<int32_t>(m_doc.Canvas().WorkHeight() * m_dMouseY - CH / 2);
      }
      float x0, y0, x1, y1;
      if (variantB) {
        x0 = static_cast<float>(RandomBelow(rng, CW) + ox);
        y0 = static_cast<float>(RandomBelow(rng, CH) + oy);
        x1 = static_cast<float>(RandomBelow(rng, CW) + CW + ox);
        y1 = static_cast<float>(RandomBelow(rng, CH) + CH + oy);
      } else {
        const float t = static_cast<float>(rng() >> 1);
        x0 = static_cast<float>(RandomBelow(rng, CW) + ox);
        y0 = static_cast<float>(RandomBelow(rng, CH) + oy);
        x1 = x0 + L * std::sin(t);
        y1 = y0 + L * std::cos(t);
      }
      x0 = std::fabs(x0), y0 = std::fabs(y0), x1 = std::fabs(x1), y1 = std::fabs(y1);
      if (y0 == y1 || x0 == x1) continue;
      list.insert(list.end(), {x0, y0, x1, y1});
    }
    WalkSegmentList(list, splitCount, minSegment, parallel);
    ++m_nStrokeCounter;
    stopped = IsStopRequestedByUser();
    std::memcpy(canvas->pixels(), m_doc.Canvas().GetImageSlot(2202)->pixels(), static_cast<size_t>(CW) * CH * 4);
    RefreshProcessDisplay(canvasTexture, canvasLevel);
    ++m_nSimplifyPasses;
  };
  if (variantB) {
    pass(-cw, -ch);
  } else {
    for (int32_t oy = -ch; oy < CH && !stopped; oy += CH)
      for (int32_t ox = -cw; ox < CW && !stopped; ox += CW) pass(ox, oy);
  }
  ProcessOverlayText(IsStopRequestedByUser() ? "Stopping..." : "Starting Painting Process...");
  m_nStrokeCounter = savedCounter;
  for (int s : {2201, 2202, 2203}) m_doc.Canvas().FreeImageSlot(s);
  for (int s : kSumSlots) m_doc.Canvas().FreeImageSlot(s);
  m_simplify = SimplifyBuffers{};
  if (resolution > 1) ProcessStatus("Loading", "Data");
  ProcessStatus(finalStatus, m_sProcessStatus2);
  m_bSimplifyRunning = 0;
}

}  // namespace wyl
