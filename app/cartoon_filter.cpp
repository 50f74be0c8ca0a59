#include "app/cartoon_filter.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "imaging/gaussian_rec_blur.h"
#include "imaging/is_image_ex.h"

namespace wyl {

bool ApplyCartoonFilter(CISImageEx& image) {
  if (!image.HasImage() || image.m_nBits != 24) return false;
  const int w = int(image.m_nWidth), h = int(image.m_nHeight);
  if (w < 3 || h < 3) return false;
  const size_t rowBytes = size_t(w) * 3;
  // The blurs work on packed rows.
  std::vector<uint8_t> px(rowBytes * size_t(h));
  for (int y = 0; y < h; ++y) std::memcpy(px.data() + rowBytes * y, image.GetPixels() + size_t(y) * image.GetRowBytes(), rowBytes);
  std::vector<uint8_t> blurred = px;
  CGaussianRecBlur blur;
  blur.BlurColor8(blurred.data(), w, h, 10.0, 3);
  for (size_t i = 0; i < px.size(); ++i) {
    const int c = px[i], b = blurred[i];
    px[i] = uint8_t(std::abs(std::abs(c - b) - c));
  }
  blur.UnsharpMask(px.data(), w, h, 15.0, 1.0, 0, 3);
  blur.UnsharpMask(px.data(), w, h, 15.0, 1.0, 0, 3);
  for (int y = 0; y < h; ++y) std::memcpy(image.GetPixels() + size_t(y) * image.GetRowBytes(), px.data() + rowBytes * y, rowBytes);
  return true;
}

}  // namespace wyl
