// The C runtime's random numbers as the system's records and formulas expect
// them: values 0..32767 from the classic linear congruential generator, one
// generator per thread, seed 1 at thread start.
#pragma once

#include <cstdint>

namespace wyl {

constexpr int kCrtRandMax = 0x7FFF;  // 32767

int crt_rand();
void crt_srand(uint32_t seed);

}  // namespace wyl
