// Fonts as the window code names them: a face, a height in the classic sense
// (negative = character height in pixels, positive = cell height in pixels),
// a weight (400 normal, 700 bold) and the style flags. The faces the system
// names ("Tahoma", "Arial", "MS Sans Serif" ...) are mapped once, here, to
// installed families with similar metrics, so that text measures the same on
// every machine.
#pragma once

#include <string>
#include <vector>

namespace wyl {

constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;

struct Font {
  std::string face = "MS Sans Serif";
  int height = -11;  // pixels; see above
  int weight = FW_NORMAL;
  bool italic = false;
  bool underline = false;
  bool strikeout = false;

  // A font of `points` at 96 pixels per inch: height = -round(points * 96 / 72).
  static Font FromPoints(const std::string& face, int points, int weight = FW_NORMAL,
                         bool italic = false);
  // The height in pixels of the characters (em size) this font is drawn at.
  int PixelSize() const;
  friend bool operator==(const Font&, const Font&) = default;
};

// The installed family a face is drawn with: "Arial" -> "Liberation Sans",
// "Tahoma" and "MS Sans Serif" -> "DejaVu Sans", and so on. Unknown faces that
// are installed map to themselves; others to "DejaVu Sans".
std::string MapFontFace(const std::string& face);

// The installed font families, sorted, each once (enumerated when first asked).
std::vector<std::string> GetInstalledFontFamilies();

struct TextMetrics {
  int height = 0;   // ascent + descent
  int ascent = 0;
  int descent = 0;
  int average_char_width = 0;  // mean advance of "A".."Z" and "a".."z", rounded
  int max_char_width = 0;
  int external_leading = 0;
};
TextMetrics GetFontMetrics(const Font& font);

}  // namespace wyl
