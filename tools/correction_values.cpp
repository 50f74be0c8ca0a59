#include "tools/correction_values.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "imaging/2pass_scale.h"

namespace wyl {

double RatioFixFromSlider(int pos) {
  const int q = pos >= 100 ? pos : pos / 2 + 50;
  return 1.0 / (q / 100.0);
}

Size FitIntoRoom(int width, int height, int roomWidth, int roomHeight) {
  width = std::max(width, 1), height = std::max(height, 1);
  roomWidth = std::max(roomWidth, 1), roomHeight = std::max(roomHeight, 1);
  if (width <= roomWidth && height <= roomHeight) return {width, height};
  const double f = std::max(double(width) / roomWidth, double(height) / roomHeight);
  return {std::max(1, int(width / f)), std::max(1, int(height / f))};
}

int StretchedHeight(int width, int height, double factor) {
  if (width <= 0 || height <= 0 || factor <= 0) return std::max(height, 1);
  return std::max(1, int(width / ((double(width) / height) * factor)));
}

Size LensPreviewSize(int width, int height, int holderWidth, int holderHeight) {
  width = std::max(width, 1), height = std::max(height, 1);
  if (height < width) return {holderWidth, std::max(1, int(float(height) / float(width) * float(holderWidth)))};
  return {std::max(1, int(float(width) / float(height) * float(holderHeight))), holderHeight};
}

void BoxResample(const CDIBSection2& src, CDIBSection2& dst, int w, int h) {
  if (src.IsEmpty() || !src.GetBits() || w <= 0 || h <= 0) {
    dst.Reset();
    return;
  }
  if (w == src.GetWidth() && h == src.GetHeight()) {
    dst.CopyFrom(&src);
    return;
  }
  using Px = CDataRGBA_UBYTE::Pixel;
  std::vector<uint8_t> buffer(size_t(w) * size_t(h) * 4);
  C2PassScale<CBoxFilter, CDataRGBA_UBYTE>().Scale(reinterpret_cast<const Px*>(src.GetBits()),
                                                   unsigned(src.GetWidth()), unsigned(src.GetHeight()),
                                                   reinterpret_cast<Px*>(buffer.data()), unsigned(w), unsigned(h));
  dst.Recreate(w, h);
  if (!dst.IsEmpty()) std::memcpy(dst.GetBits(), buffer.data(), buffer.size());
}

}  // namespace wyl
