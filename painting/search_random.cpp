// The lazy first block of the searches' Mersenne Twister (see SearchRandom).
#include "painting/stroke_search.h"

namespace wyl {

namespace {
constexpr int kN = CRandMT::kN, kM = 397;
constexpr uint32_t kMatrixA = 0x9908b0dfu, kUpper = 0x80000000u, kLower = 0x7fffffffu;
// Words twisted per refill of the first block.
constexpr int kChunk = 16;

inline uint32_t Twist(uint32_t a, uint32_t b, uint32_t c) {
  const uint32_t y = (a & kUpper) | (b & kLower);
  return c ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
}
}  // namespace

static_assert(SearchRandom::kFirstDrawWords == kChunk + kM, "the first refill's words");

template <int N>
void SearchRandom::SeedLanes(const uint32_t* seeds, SearchRandom* out, int words) {
  uint32_t v[N];
  for (int l = 0; l < N; ++l) {
    v[l] = seeds[l];
    out[l].m_state[0] = v[l];
  }
  for (int i = 1; i < words; ++i)
    for (int l = 0; l < N; ++l) {
      v[l] = 1812433253u * (v[l] ^ (v[l] >> 30)) + static_cast<uint32_t>(i);
      out[l].m_state[i] = v[l];
    }
  for (int l = 0; l < N; ++l) {
    out[l].m_init = words;
    out[l].m_index = out[l].m_ready = 0;
  }
}

void SearchRandom::SeedEach(const uint32_t* seeds, int count, SearchRandom* out, int words) {
  words = words < 1 ? 1 : words > kN ? kN : words;
  int i = 0;
  for (; i + 8 <= count; i += 8) SeedLanes<8>(seeds + i, out + i, words);
  if (i + 4 <= count) SeedLanes<4>(seeds + i, out + i, words), i += 4;
  if (i + 2 <= count) SeedLanes<2>(seeds + i, out + i, words), i += 2;
  if (i < count) SeedLanes<1>(seeds + i, out + i, words);
}

void SearchRandom::Refill() {
  uint32_t* mt = m_state;
  if (m_index >= kN) {
    // A later block: all words are initialised; twist them all.
    int kk = 0;
    for (; kk < kN - kM; ++kk) mt[kk] = Twist(mt[kk], mt[kk + 1], mt[kk + kM]);
    for (; kk < kN - 1; ++kk) mt[kk] = Twist(mt[kk], mt[kk + 1], mt[kk + (kM - kN)]);
    mt[kN - 1] = Twist(mt[kN - 1], mt[0], mt[kM - 1]);
    m_index = 0;
    m_ready = kN;
    return;
  }
  // The first block, in order: word kk below kN - kM takes the seeded words
  // kk, kk + 1 and kk + kM, which are made on demand; from kN - kM on every
  // word is seeded and the rest of the block is twisted at once (word kk then
  // takes the twisted word kk + kM - kN, which comes before it).
  if (m_ready < kN - kM) {
    const int end = m_ready + kChunk < kN - kM ? m_ready + kChunk : kN - kM;
    const int need = end + kM;
    for (int i = m_init; i < need; ++i) mt[i] = 1812433253u * (mt[i - 1] ^ (mt[i - 1] >> 30)) + static_cast<uint32_t>(i);
    if (need > m_init) m_init = need;
    for (int kk = m_ready; kk < end; ++kk) mt[kk] = Twist(mt[kk], mt[kk + 1], mt[kk + kM]);
    m_ready = end;
    return;
  }
  for (int i = m_init; i < kN; ++i) mt[i] = 1812433253u * (mt[i - 1] ^ (mt[i - 1] >> 30)) + static_cast<uint32_t>(i);
  m_init = kN;
  int kk = m_ready;
  for (; kk < kN - 1; ++kk) mt[kk] = Twist(mt[kk], mt[kk + 1], mt[kk + (kM - kN)]);
  if (kk == kN - 1) mt[kk] = Twist(mt[kk], mt[0], mt[kM - 1]);
  m_ready = kN;
}

}  // namespace wyl
