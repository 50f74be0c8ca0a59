// The histogram picture that Levels and Auto-Stretch show as their node
// picture: the grey histogram of every fourth pixel of every fourth row,
// drawn as light bars on a dark ground with the low and high markers.
#pragma once

#include <algorithm>
#include <cstdint>

#include "imaging/quick_bitmap.h"

namespace wyl::engine {

inline void MakeHistogramIcon(CQuickBitmap& icon, const CQuickBitmap& src, int w, int h, int low, int high) {
  if (!src.IsValid() || w <= 0 || h <= 0) return;
  int64_t hist[256] = {};
  const int sw = src.GetWidth(), sh = src.GetHeight();
  for (int y = 0; y < sh; y += 4)
    for (int x = 0; x < sw; x += 4) {
      const uint8_t* p = src.GetData() + (static_cast<int64_t>(y) * sw + x) * 4;
      ++hist[(p[0] + p[1] + p[2]) / 3];
    }
  const int64_t top = std::max<int64_t>(1, *std::max_element(hist, hist + 256));
  icon.Create(w, h);
  uint8_t* d = icon.GetData();
  for (int x = 0; x < w; ++x) {
    const int bin = x * 256 / w;
    const int bar = static_cast<int>(hist[bin] * (h - 2) / top);
    const bool marker = bin == std::clamp(low, 0, 255) || bin == std::clamp(high, 0, 255);
    for (int y = 0; y < h; ++y) {  // row 0 is the bottom
      uint8_t* p = d + (static_cast<int64_t>(y) * w + x) * 4;
      const uint8_t v = marker ? 0xC0 : (y < bar ? 0xD0 : 0x30);
      p[0] = p[1] = p[2] = v;
      p[3] = 255;
    }
  }
}

}  // namespace wyl::engine
