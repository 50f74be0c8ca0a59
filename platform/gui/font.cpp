// Font faces mapped to installed families, and layer fonts as toolkit fonts.
#include "platform/gui/font.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/font_faces.h"
#include "platform/core/text.h"
#include "platform/gui/qt_bridge.h"

namespace wyl {

namespace {

// Pixel size per pixel of cell height (ascent + descent) of a family.
double EmPerCell(const QString& family) {
  static std::map<QString, double> cache;
  auto it = cache.find(family);
  if (it != cache.end()) return it->second;
  QFont f(family);
  f.setPixelSize(1000);
  QFontMetricsF fm(f);
  double cell = fm.ascent() + fm.descent();
  double r = cell > 0 ? 1000.0 / cell : 1.0;
  cache[family] = r;
  return r;
}

}  // namespace

Font Font::FromPoints(const std::string& face, int points, int weight, bool italic) {
  Font f;
  f.face = face;
  f.height = -int(std::lround(points * 96.0 / 72.0));
  f.weight = weight;
  f.italic = italic;
  return f;
}

int Font::PixelSize() const {
  if (height < 0) return -height;
  if (height == 0) return 11;
  QString family = ToQ(MapFontFace(face));
  return std::max(1, int(std::lround(height * EmPerCell(family))));
}

std::vector<std::string> GetInstalledFontFamilies() {
  // Kept once found (asked before the toolkit runs, the list is empty and
  // is asked for again the next time).
  static std::vector<std::string> families;
  if (families.empty()) {
    for (const QString& f : QFontDatabase::families()) families.push_back(f.toStdString());
    std::sort(families.begin(), families.end());
    families.erase(std::unique(families.begin(), families.end()), families.end());
  }
  return families;
}

std::string MapFontFace(const std::string& face) {
  if (const char* family = KnownFontFamily(face)) return family;
  std::string key = ToLowerAscii(face);
  static std::map<std::string, bool> installed;
  auto it = installed.find(key);
  if (it == installed.end()) {
    bool has = QFontDatabase::hasFamily(ToQ(face));
    it = installed.emplace(key, has).first;
  }
  return it->second ? face : kFallbackFontFamily;
}

void InstallFontSubstitutions() {
  for (const auto& m : KnownFontFaces()) QFont::insertSubstitution(m.face, m.family);
}

QFont ToQFont(const Font& f) {
  QFont q(ToQ(MapFontFace(f.face)));
  q.setPixelSize(f.PixelSize());
  q.setWeight(QFont::Weight(std::clamp(f.weight <= 0 ? 400 : f.weight, 1, 1000)));
  q.setItalic(f.italic);
  q.setUnderline(f.underline);
  q.setStrikeOut(f.strikeout);
  q.setStyleStrategy(QFont::PreferDefault);
  return q;
}

TextMetrics GetFontMetrics(const Font& font) {
  QFontMetrics fm(ToQFont(font));
  TextMetrics m;
  m.ascent = fm.ascent();
  m.descent = fm.descent();
  m.height = fm.height();
  m.external_leading = std::max(0, fm.leading());
  m.max_char_width = fm.maxWidth();
  int w = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  m.average_char_width = (w + 26) / 52;
  return m;
}

}  // namespace wyl
