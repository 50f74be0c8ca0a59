// Sizes and placements of pictures shown in small boxes: the fitting rules of
// the picture window, the preview window and the thumbnail box, and the
// stand-in pattern of a file without a thumbnail. Never enlarges.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace wyl {

struct FitSize {
  int w = 0, h = 0;
  bool operator==(const FitSize& o) const { return w == o.w && h == o.h; }
};

// The picture window's rule: shrink w x h to fit aw x ah keeping the aspect.
inline FitSize FitIntoBox(int w, int h, int aw, int ah) {
  if (w <= 0 || h <= 0) return {w, h};
  const double r = double(h) / double(w);
  int nh = aw < w ? int(std::floor(r * aw)) : h;
  int nw;
  if (ah < nh) {
    nw = int(std::floor(ah / r));
    nh = ah;
  } else {
    nw = std::min(aw, w);
  }
  return {nw, nh};
}

// The preview window's rule: the picture stretched to the window's width or
// height, centred. Returns left, top, width, height.
struct FitPlace {
  int left = 0, top = 0, w = 0, h = 0;
};
inline FitPlace PlaceStretched(int cw, int ch, int iw, int ih) {
  FitPlace p;
  if (iw <= 0 || ih <= 0) return p;
  const double r = double(ih) / double(iw);
  p.h = int(std::floor(cw * r));
  p.w = cw;
  if (ch < p.h) {
    p.h = ch;
    p.w = int(std::floor(ch / r));
  }
  p.left = (cw - p.w) / 2;
  p.top = (ch - p.h) / 2;
  return p;
}

// The thumbnail box's rule: shrink by the larger ratio when too big.
inline FitSize ShrinkToBox(int w, int h, int aw, int ah) {
  if (w <= 0 || h <= 0 || aw <= 0 || ah <= 0 || (w <= aw && h <= ah)) return {w, h};
  const double f = std::max(double(w) / aw, double(h) / ah);
  return {int(std::floor(w / f)), int(std::floor(h / f))};
}

// The stand-in of a missing thumbnail: 100 x 100 RGB, row r column c:
// red (r * c) mod 255, green (r + c) mod 255, blue c. Rows top to bottom.
inline void FillNoThumbnailPattern(uint8_t* rgb, int rowBytes) {
  for (int r = 0; r < 100; ++r) {
    uint8_t* p = rgb + size_t(r) * size_t(rowBytes);
    for (int c = 0; c < 100; ++c, p += 3) {
      p[0] = uint8_t((r * c) % 255);
      p[1] = uint8_t((r + c) % 255);
      p[2] = uint8_t(c);
    }
  }
}

}  // namespace wyl
