// Records of the stroke searches and the coverage pass: the candidate, the
// description of one search, the shared best guarded by the search mutex,
// the painting thread's Mersenne Twister and the hooks to the windows.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <mutex>
#include <string>

#include "imaging/rand_mt.h"

namespace wyl {

class CBrushFlowField;

// The Mersenne Twister of the searches: the sequence of CRandMT seeded with
// one 32-bit value (5489 when never seeded). The searches seed a generator
// for every task and draw only a few numbers from most, so the first block
// is made lazily: a state word is initialised only when a twist needs it and
// words are twisted a few at a time as they are drawn. Later blocks are
// twisted whole, as CRandMT does.
class SearchRandom {
 public:
  SearchRandom() { seed(5489u); }
  explicit SearchRandom(uint32_t s) { seed(s); }
  void seed(uint32_t s) {
    m_state[0] = s;
    m_init = 1;
    m_index = m_ready = 0;
  }
  // The state words a generator's first 16 numbers need.
  static constexpr int kFirstDrawWords = 16 + 397;
  // Seeds count generators at once, out[i] with seeds[i]: the same
  // sequences as seed(seeds[i]), with the first `words` words of the
  // initial state made here, up to eight seeds side by side (the word
  // recursion is one long dependency chain per seed; several chains
  // overlap). Words beyond are made lazily as usual.
  static void SeedEach(const uint32_t* seeds, int count, SearchRandom* out, int words = kFirstDrawWords);

  uint32_t operator()() {
    if (m_index >= m_ready) Refill();
    uint32_t y = m_state[m_index++];
    y ^= (y >> 11);
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    y ^= (y >> 18);
    return y;
  }

 private:
  static constexpr int kN = CRandMT::kN;
  void Refill();
  template <int N>
  static void SeedLanes(const uint32_t* seeds, SearchRandom* out, int words);
  uint32_t m_state[kN];
  int m_init = 0;   // state words initialised from the seed
  int m_index = 0;  // next word to draw
  int m_ready = 0;  // words of the current block twisted and ready
};

struct StrokeCandidate {
  int64_t score = std::numeric_limits<int64_t>::min();
  int32_t x = 0, y = 0;
  float scale = 0, angle = 0;
  int32_t slot = -1;
  int32_t task = std::numeric_limits<int32_t>::max();  // tie-break: lowest task wins
  bool valid() const { return slot >= 0; }
  // Strictly better, or equal and from an earlier task.
  bool Beats(const StrokeCandidate& o) const {
    if (!valid()) return false;
    if (!o.valid()) return true;
    return score > o.score || (score == o.score && task < o.task);
  }
};

struct StrokeSearchPlan {
  int32_t firstSlot = 2;      // bank: firstSlot, firstSlot + step, ... (count slots)
  int32_t slotCount = 0;
  int32_t slotStep = 1;
  float minScale = 1, scaleRange = 0;
  // Area the centres are drawn from (reference pixels, inclusive-exclusive).
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // Angle: from the field when given (brush tip angle subtracted), else random.
  const CBrushFlowField* field = nullptr;
  const CBrushFlowField* sweepField = nullptr;  // coherent dab angles when set
  int32_t minWeight = 6;
  bool smartSize = false;
  const uint8_t* mosaicMask = nullptr;  // drop candidates that overlap it
  int32_t maskW = 0, maskH = 0;
  const int32_t* errorMap = nullptr;
  int32_t refSlot = 1100;
  int32_t candidates = 64;      // per-candidate search: number of tasks
  int32_t samplesPerBrush = 16;  // per-brush search: positions per brush
  int32_t wave = 32;             // tasks that share one bar
  bool residualSeeding = false;
  const uint8_t* coverage = nullptr;  // with residual seeding
};

struct StrokeSearchShared {
  std::mutex lock;
  StrokeCandidate best;
  int64_t bar = 0;  // best score known when the wave started
};

// Arguments of the coverage top-up pass, with the painting run's values.
struct CoveragePassArgs {
  int32_t* errorMap = nullptr;
  int32_t firstSlot = 2;
  int32_t endSlot = 52;
  int32_t slotStep = 1;
  int32_t bankOffset = 0;
  float minScale = 0.1f;
  float scaleRange = 0.4f;
  int32_t strokeType = 0;
  int32_t fade = 0;
  int32_t mixAmount = 0;
  int32_t mixMode = 1;
  int32_t useField = 0;
  int32_t userFlow = 0;
  int32_t smartSize = 0;
  int32_t fixedSize = 0;
  int32_t borderOn = 0;
  int32_t borderWidth = 0;
  int32_t colorJitter = 0;     // m_nColorJitter
  int32_t colorJitterHue = 0;  // m_bColorJitterHUE
  // A watercolour's paper is its lights: a dab whose colour takes its
  // footprint further from the picture than the washes left it is not laid.
  int32_t keepPaperLights = 0;
};

}  // namespace wyl
