// The AVX2 switch: decided once from the processor check, then as set.
#include "painting/avx2_switch.h"

#include <atomic>

#include "platform/core/process.h"

namespace wyl {

namespace {
std::atomic<int> g_avx2{-1};  // -1: not decided yet
}

bool StrokeAvx2Available() {
  static const bool available = DetectAvx2();
  return available;
}

bool StrokeAvx2Enabled() {
  int v = g_avx2.load(std::memory_order_relaxed);
  if (v < 0) {
    v = StrokeAvx2Available() ? 1 : 0;
    g_avx2.store(v, std::memory_order_relaxed);
  }
  return v != 0;
}

void SetStrokeAvx2Enabled(bool on) { g_avx2.store(on && StrokeAvx2Available() ? 1 : 0, std::memory_order_relaxed); }

}  // namespace wyl
