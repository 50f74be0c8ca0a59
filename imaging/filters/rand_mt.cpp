// CRandMT: initialisation by a seed or an array, regeneration and tempering.

#include "imaging/rand_mt.h"

namespace wyl {

namespace {
constexpr int kM = 397;
constexpr uint32_t kMatrixA = 0x9908b0dfu, kUpper = 0x80000000u, kLower = 0x7fffffffu;
}  // namespace

void CRandMT::InitGenRand(uint32_t s) {
  m_State[0] = s;
  for (int i = 1; i < kN; ++i)
    m_State[i] = 1812433253u * (m_State[i - 1] ^ (m_State[i - 1] >> 30)) + static_cast<uint32_t>(i);
  m_nIndex = kN;
}

void CRandMT::InitByArray(const uint32_t* key, int length) {
  InitGenRand(19650218u);
  if (!key || length <= 0) return;
  int i = 1, j = 0;
  for (int k = kN > length ? kN : length; k; --k) {
    m_State[i] = (m_State[i] ^ ((m_State[i - 1] ^ (m_State[i - 1] >> 30)) * 1664525u)) + key[j] + static_cast<uint32_t>(j);
    ++i;
    ++j;
    if (i >= kN) {
      m_State[0] = m_State[kN - 1];
      i = 1;
    }
    if (j >= length) j = 0;
  }
  for (int k = kN - 1; k; --k) {
    m_State[i] = (m_State[i] ^ ((m_State[i - 1] ^ (m_State[i - 1] >> 30)) * 1566083941u)) - static_cast<uint32_t>(i);
    ++i;
    if (i >= kN) {
      m_State[0] = m_State[kN - 1];
      i = 1;
    }
  }
  m_State[0] = 0x80000000u;
}

uint32_t CRandMT::RandInt32() {
  static constexpr uint32_t mag01[2] = {0u, kMatrixA};
  if (m_nIndex >= kN) {
    if (m_nIndex == kN + 1) InitGenRand(5489u);
    int kk = 0;
    for (; kk < kN - kM; ++kk) {
      const uint32_t y = (m_State[kk] & kUpper) | (m_State[kk + 1] & kLower);
      m_State[kk] = m_State[kk + kM] ^ (y >> 1) ^ mag01[y & 1u];
    }
    for (; kk < kN - 1; ++kk) {
      const uint32_t y = (m_State[kk] & kUpper) | (m_State[kk + 1] & kLower);
      m_State[kk] = m_State[kk + (kM - kN)] ^ (y >> 1) ^ mag01[y & 1u];
    }
    const uint32_t y = (m_State[kN - 1] & kUpper) | (m_State[0] & kLower);
    m_State[kN - 1] = m_State[kM - 1] ^ (y >> 1) ^ mag01[y & 1u];
    m_nIndex = 0;
  }
  uint32_t y = m_State[m_nIndex++];
  y ^= (y >> 11);
  y ^= (y << 7) & 0x9d2c5680u;
  y ^= (y << 15) & 0xefc60000u;
  y ^= (y >> 18);
  return y;
}

double CRandMT::RandRes53() {
  const uint32_t a = RandInt32() >> 5;
  const uint32_t b = RandInt32() >> 6;
  return (a * 67108864.0 + b) * (1.0 / 9007199254740992.0);
}

}  // namespace wyl
