// Folding of positions across the edges of a horizontal cube cross.
#include "painting/cube_cross.h"

#include <algorithm>

namespace wyl {

bool IsInCubeCross(int32_t x, int32_t y, int32_t w, int32_t h) {
  const int32_t fw = w / 4, fh = h / 3;
  if (fw <= 0 || fh <= 0 || x < 0 || y < 0 || x >= w || y >= h) return false;
  const int32_t col = x / fw, row = y / fh;
  if (row == 1) return col <= 3;
  return (row == 0 || row == 2) && col == 1;
}

void WrapCubeCrossPixel(int32_t& x, int32_t& y, int32_t W, int32_t H, int32_t cx, int32_t cy) {
  const int32_t fw = W / 4, fh = H / 3;
  if (fw <= 0 || fh <= 0) {
    x = std::clamp(x, 0, std::max(0, W - 1));
    y = std::clamp(y, 0, std::max(0, H - 1));
    return;
  }
  const int32_t ccol = std::clamp(cx / fw, 0, 3), crow = std::clamp(cy / fh, 0, 2);
  // Across-edge distances scale between the face's width and height.
  auto toH = [&](int32_t u) { return static_cast<int32_t>(static_cast<int64_t>(u) * fh / fw); };
  auto toW = [&](int32_t v) { return static_cast<int32_t>(static_cast<int64_t>(v) * fw / fh); };
  if (crow != 1 && ccol != 1) {
    x = ccol == 0 ? W / 8 : W / 2 + W / 8;
    y = crow == 0 ? H / 6 : 2 * H / 3 + H / 6;
    return;
  }
  if (crow == 1) {
    x = ((x % W) + W) % W;
    const int32_t col = std::min(x / fw, 3), u = x - col * fw;
    if (y < fh) {
      const int32_t v = fh - y;  // distance above the side face
      switch (col) {
        case 0: x = fw + toW(v); y = toH(u); break;
        case 2: x = 2 * fw - toW(v); y = fh - 1 - toH(u); break;
        case 3: x = 2 * fw - 1 - u; y = v - 1; break;
        default: break;
      }
    } else if (y >= 2 * fh) {
      const int32_t v = y - 2 * fh;  // distance below the side face
      switch (col) {
        case 0: x = fw + toW(v); y = 3 * fh - 1 - toH(u); break;
        case 2: x = 2 * fw - 1 - toW(v); y = 2 * fh + toH(u); break;
        case 3: x = 2 * fw - 1 - u; y = 3 * fh - 1 - v; break;
        default: break;
      }
    }
  } else if (crow == 0) {
    if (x < fw && y < fh) {
      const int32_t d = fw - x;
      x = toW(y);
      y = fh + toH(d);
    } else if (x >= 2 * fw && y < fh) {
      const int32_t d = x - 2 * fw;
      x = 2 * fw + toW(fh - y);
      y = fh + toH(d);
    } else if (y < 0) {
      const int32_t d = -y;
      x = 3 * fw + (2 * fw - 1 - x);
      y = fh + d - 1;
    }
  } else {  // bottom face
    if (x < fw && y >= 2 * fh) {
      const int32_t d = fw - x;
      x = toW(3 * fh - 1 - y);
      y = 2 * fh - 1 - toH(d);
    } else if (x >= 2 * fw && y >= 2 * fh) {
      const int32_t d = x - 2 * fw;
      x = 2 * fw + toW(y - 2 * fh);
      y = 2 * fh - 1 - toH(d);
    } else if (y >= H) {
      const int32_t d = y - (3 * fh);
      x = 3 * fw + (2 * fw - 1 - x);
      y = 2 * fh - 1 - d;
    }
  }
  x = std::clamp(x, 0, W - 1);
  y = std::clamp(y, 0, H - 1);
}

}  // namespace wyl
