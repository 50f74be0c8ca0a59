#include "platform/core/crt_rand.h"

namespace wyl {

namespace {
thread_local uint32_t g_crt_state = 1;
}

int crt_rand() {
  g_crt_state = g_crt_state * 214013u + 2531011u;
  return static_cast<int>((g_crt_state >> 16) & 0x7FFF);
}

void crt_srand(uint32_t seed) { g_crt_state = seed; }

}  // namespace wyl
