// Colorref: a colour in the byte order of the system's stored records:
// red in the low byte, then green, then blue; the top byte is zero.
#pragma once

#include <cstdint>

namespace wyl {

using Colorref = uint32_t;

constexpr Colorref RGB(int r, int g, int b) {
  return static_cast<Colorref>((static_cast<uint32_t>(r) & 0xFF) |
                               ((static_cast<uint32_t>(g) & 0xFF) << 8) |
                               ((static_cast<uint32_t>(b) & 0xFF) << 16));
}
constexpr uint8_t GetRValue(Colorref c) { return static_cast<uint8_t>(c & 0xFF); }
constexpr uint8_t GetGValue(Colorref c) { return static_cast<uint8_t>((c >> 8) & 0xFF); }
constexpr uint8_t GetBValue(Colorref c) { return static_cast<uint8_t>((c >> 16) & 0xFF); }

}  // namespace wyl
