// The clipboard: images as 32-bit pixels (what comes in is checked: a size
// of at most 32767 x 32767 and 2^28 pixels, else it is refused), and text.
#pragma once

#include <string>
#include <string_view>

namespace wyl {

class Bitmap;

class Clipboard {
 public:
  static bool SetImage(const Bitmap& bmp);
  // The clipboard's image as top-down BGRA; false (and *out unchanged) when
  // there is none or it does not pass the checks.
  static bool GetImage(Bitmap* out);
  static bool HasImage();
  static void SetText(std::string_view text);
  static std::string GetText();
  static bool HasText();
  static void Clear();
};

}  // namespace wyl
