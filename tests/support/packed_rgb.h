#pragma once
// The channels of a painting's packed pixel, 0x..RRGGBB (the top byte, a
// paint's thickness or nothing, is left aside).
#include <cstdint>

namespace wyl::test {

inline int Red(uint32_t p) { return static_cast<int>((p >> 16) & 255); }
inline int Green(uint32_t p) { return static_cast<int>((p >> 8) & 255); }
inline int Blue(uint32_t p) { return static_cast<int>(p & 255); }

}  // namespace wyl::test
