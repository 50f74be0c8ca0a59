#include "painting/toned_ground.h"

#include <algorithm>
#include <vector>

#include "imaging/gaussian_rec_blur.h"

namespace wyl {

void ToneGroundFromPicture(const uint32_t* picture, int32_t width, int32_t height, uint32_t ground,
                           const GroundTone& tone, uint32_t* out) {
  if (!picture || !out || width <= 0 || height <= 0) return;
  const size_t n = static_cast<size_t>(width) * height;
  std::vector<uint32_t> masses(picture, picture + n);
  if (tone.blur > 0) {
    const auto r = static_cast<uint32_t>(std::max(1, std::max(width, height) / tone.blur));
    CGaussianRecBlur().StackBlurBGRA(reinterpret_cast<uint8_t*>(masses.data()), width, height, r, r);
  }
  const int mix = std::clamp(tone.mix, 0, 100), light = std::clamp(tone.light, 0, 100);
  auto lightOf = [](uint32_t c) { return static_cast<int>((c & 255) + ((c >> 8) & 255) + ((c >> 16) & 255)); };
  const int groundLight = lightOf(ground);
  for (size_t i = 0; i < n; ++i) {
    const int massLight = tone.deep ? std::min(lightOf(masses[i]), groundLight) : groundLight;
    uint32_t q = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
      const int c = static_cast<int>((masses[i] >> shift) & 255);
      const int g = groundLight > 0 ? static_cast<int>((ground >> shift) & 255) * massLight / groundLight : 0;
      q |= static_cast<uint32_t>((c * (100 - mix) + g * mix) * light / 10000) << shift;
    }
    out[i] = q;
  }
}

}  // namespace wyl
