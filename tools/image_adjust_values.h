// The values of the Hue/Saturation and Reduce Colors dialogs and their
// previews: each preview starts again from the untouched source copy, so
// moving a slider back and forth never accumulates loss.
#pragma once

#include <cstdint>

namespace wyl {

class Profile;

struct HueSatValues {
  int hue = 0;         // -180..180 degrees
  int saturation = 0;  // -100..100 percent
  int lightness = 0;   // -100..100 percent
  bool adaptive = false;  // "Adaptive Saturation": a colorized image
  bool operator==(const HueSatValues&) const = default;
};

// The sliders' offset positions: hue + 180 on 0..360, saturation and
// lightness + 100 on 0..200.
constexpr int kHueSliderOffset = 180;
constexpr int kSatSliderOffset = 100;

// "AdapSat" of section "Settings" (default 0).
bool ReadAdaptiveSaturation(const Profile& profile);
void WriteAdaptiveSaturation(Profile& profile, bool on);

// Copies the source over the preview (width x height blue, green, red,
// alpha pixels) and adjusts it. Null buffers: nothing.
void ApplyHueSatPreview(const HueSatValues& v, const uint8_t* source, uint8_t* preview, int width, int height);

// The colour count of the Reduce Colors dialog: "NumColors" of section
// "Effects" (default 32); the slider offers 2..100.
constexpr int kReduceColoursMin = 2;
constexpr int kReduceColoursMax = 100;
int ReadReduceColourCount(const Profile& profile);
void WriteReduceColourCount(Profile& profile, int count);

// Copies the source over the working buffer (packed 24-bit RGB) and reduces
// it to the count. Returns false (nothing done) when a buffer is missing.
bool ApplyReduceColours(const uint8_t* source, uint8_t* working, int width, int height, int count);

}  // namespace wyl
