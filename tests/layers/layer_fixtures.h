// Small images shared by the layer tests.
#pragma once

#include <cmath>

#include "imaging/is_image_ex.h"
#include "imaging/quick_bitmap.h"

namespace wyl::test {

// A colour gradient with a plane of hundredths, w x h.
inline void MakeGradient(CQuickBitmap& q, int w, int h, bool hundredths = true) {
  q.Free();
  if (hundredths) q.SetHighPrecision(true);
  q.Create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      q.SetPixelRGB(x, y, 255.0 * x / std::max(1, w - 1), 255.0 * y / std::max(1, h - 1),
                    127.5 + 100 * std::sin(x * 0.3 + y * 0.2));
  q.SetAlpha(255);
}

inline void MakePainted(CISImageEx& img, int w, int h) {
  CQuickBitmap q;
  MakeGradient(q, w, h, false);
  img.CreateFromBGRA(q.GetData(), w, h);
}

inline void Pixel(const CQuickBitmap& q, int x, int y, double& r, double& g, double& b) { q.GetPixelRGB(x, y, r, g, b); }

}  // namespace wyl::test
