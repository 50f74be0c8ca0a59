// CRandMT: the MT19937 Mersenne Twister of Matsumoto and Nishimura, in the
// form of its 2002 reference implementation, as an object so that every user
// owns an independent, reproducible generator.
#pragma once

#include <cstdint>

namespace wyl {

class CRandMT {
 public:
  CRandMT() = default;
  virtual ~CRandMT() = default;

  void InitGenRand(uint32_t seed);
  void InitByArray(const uint32_t* key, int length);
  uint32_t RandInt32();
  int32_t RandInt31() { return static_cast<int32_t>(RandInt32() >> 1); }
  double RandReal1() { return RandInt32() * (1.0 / 4294967295.0); }
  double RandReal2() { return RandInt32() * (1.0 / 4294967296.0); }
  double RandReal3() { return (static_cast<double>(RandInt32()) + 0.5) * (1.0 / 4294967296.0); }
  double RandRes53();

  static constexpr int kN = 624;

 private:
  int m_nIndex = kN + 1;  // 625: never seeded
  uint32_t m_State[kN];
};

}  // namespace wyl
