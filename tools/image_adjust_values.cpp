#include "tools/image_adjust_values.h"

#include <cstring>

#include "imaging/lut_func.h"
#include "imaging/my_quantize.h"
#include "platform/core/profile.h"

namespace wyl {

bool ReadAdaptiveSaturation(const Profile& profile) { return profile.GetProfileInt("Settings", "AdapSat", 0) != 0; }

void WriteAdaptiveSaturation(Profile& profile, bool on) { profile.WriteProfileInt("Settings", "AdapSat", on ? 1 : 0); }

void ApplyHueSatPreview(const HueSatValues& v, const uint8_t* source, uint8_t* preview, int width, int height) {
  if (!source || !preview || width <= 0 || height <= 0) return;
  std::memcpy(preview, source, size_t(width) * size_t(height) * 4);
  CLUTfunc::AdjustHueSaturation(preview, nullptr, width, height, 4, v.hue, v.lightness, v.saturation,
                                v.adaptive, true);
}

int ReadReduceColourCount(const Profile& profile) { return profile.GetProfileInt("Effects", "NumColors", 32); }

void WriteReduceColourCount(Profile& profile, int count) { profile.WriteProfileInt("Effects", "NumColors", count); }

bool ApplyReduceColours(const uint8_t* source, uint8_t* working, int width, int height, int count) {
  if (!source || !working || width <= 0 || height <= 0) return false;
  std::memcpy(working, source, size_t(width) * size_t(height) * 3);
  CMyQuantize q;
  q.Quantize(working, width, height, count);
  return true;
}

}  // namespace wyl
