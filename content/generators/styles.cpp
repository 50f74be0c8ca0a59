#include "content/generators/styles.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <cmath>
#include <sstream>
#include <string_view>
#include <stdexcept>
#include <utility>

#include "content/generators/brush_sheets.h"
#include "content/generators/canvases.h"
#include "content/generators/extras.h"
#include "templates/brush_angles.h"
#include "imaging/quick_bitmap.h"
#include "painting/divided_colour.h"
#include "painting/param_catalogue.h"
#include "painting/style_material.h"
#include "painting/wash_margin.h"
#include "platform/core/archive.h"
#include "templates/style_template.h"

namespace wyl::gen {

namespace {

std::string Trim(std::string s) {
  size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

[[noreturn]] void Bad(const std::string& file, int line, const std::string& what) {
  throw std::runtime_error(file + ":" + std::to_string(line) + ": " + what);
}

// A line's optional last value, lo..hi: `absent` when the line ends before
// it; a value out of range, or anything that is not one, is refused.
int OptionalLast(std::istream& vs, int lo, int hi, const std::string& file, int line, const std::string& what,
                 int absent = 0) {
  int v = 0;
  if (!(vs >> std::ws) || vs.eof()) return absent;
  if (!(vs >> v) || v < lo || v > hi || !(vs >> std::ws).eof()) Bad(file, line, what);
  return v;
}

// Whether a line's values end in the word `word` (after at least one
// value); if so it is taken off them.
bool TakeLastWord(std::string& values, std::string_view word) {
  if (values.size() <= word.size() + 1 || !values.ends_with(word) || values[values.size() - word.size() - 1] != ' ')
    return false;
  values.erase(values.size() - word.size() - 1);
  return true;
}

Rgb ParseColour(const std::string& s, const std::string& file, int line) {
  if (s.size() != 7 || s[0] != '#') Bad(file, line, "colour must be #rrggbb: " + s);
  return Hex(uint32_t(std::stoul(s.substr(1), nullptr, 16)));
}

const ParamCatalogueEntry* CatalogueEntry(const std::string& key) {
  for (const ParamCatalogueEntry& e : ParamCatalogueTable())
    if (e.kind == ParamCatalogueEntry::kParam && key == e.key) return &e;
  return nullptr;
}

// Template settings whose record holds more than the painting panel's knob
// offers: the colour mix offset is a whole byte of the settings block (the
// knob stops at 64, the template editor takes 0..255), and the canvas colour
// is a colour, not the knob's on/off value.
struct TemplateRange {
  const char* key;
  int min, max;
};
constexpr TemplateRange kTemplateRanges[] = {
    {"nArtsyOffset", 0, 255},
    {"cBGColor", 0, 0xFFFFFF},
    {"m_nLevelsMin", 0, 254},
    {"m_nLevelsMax", 1, 255},
};

void Apply(CMakeZefModel& m, const std::vector<std::pair<std::string, int>>& settings,
           const std::string& style) {
  for (const auto& setting : settings) {
    const std::string& key = setting.first;
    const int value = setting.second;
    auto refuse = [&](int lo, int hi) {
      throw std::runtime_error(style + ": " + key + " = " + std::to_string(value) + " is outside " +
                               std::to_string(lo) + ".." + std::to_string(hi));
    };
    const TemplateRange* own = nullptr;
    for (const TemplateRange& r : kTemplateRanges)
      if (key == r.key) own = &r;
    if (own && (value < own->min || value > own->max)) refuse(own->min, own->max);
    if (key == "cBGColor") {
      // 0x00RRGGBB in the definition; the template keeps the canvas colour
      // as a COLORREF and switches it on with it.
      m.cBGColor = RGB((value >> 16) & 255, (value >> 8) & 255, value & 255);
      m.bBGColor = 1;
      continue;
    }
    int32_t* field = m.IntField(key);
    if (!field) throw std::runtime_error(style + ": no integer template setting " + key);
    if (const ParamCatalogueEntry* e = CatalogueEntry(key); e && !own) {
      if (value < e->min || value > e->max) refuse(int(e->min), int(e->max));
    }
    *field = value;
  }
}

// `s` with each character that `as` names written as it says.
std::string Escaped(const std::string& s, std::initializer_list<std::pair<char, const char*>> as) {
  std::string out;
  for (char c : s) {
    const auto* hit = std::find_if(as.begin(), as.end(), [c](const auto& a) { return a.first == c; });
    if (hit != as.end()) out += hit->second;
    else out += c;
  }
  return out;
}

std::string Html(const std::string& s) { return Escaped(s, {{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}}); }

// A file name as it stands in a page's link: a space written %20, a
// character that would end or break the attribute escaped too.
std::string PathInUrl(const std::string& s) {
  return Escaped(s, {{' ', "%20"}, {'"', "%22"}, {'%', "%25"}, {'&', "&amp;"}, {'<', "%3C"}, {'>', "%3E"}});
}

}  // namespace

StyleDef ParseStyleDef(const std::string& text, const std::string& file) {
  StyleDef d;
  std::istringstream in(text);
  std::string raw;
  int line = 0;
  StyleVariationDef* var = nullptr;
  while (std::getline(in, raw)) {
    ++line;
    std::string s = Trim(raw);
    if (s.empty() || s[0] == '#') continue;
    if (s.rfind("effect ", 0) == 0) {
      size_t eq = s.find('=');
      if (eq == std::string::npos) Bad(file, line, "needs KEY = NAME.vevev");
      if (var) Bad(file, line, "effects belong to the style, not to a variation");
      std::string key = Trim(s.substr(7, eq - 7)), name = Trim(s.substr(eq + 1));
      if (name.size() < 7 || name.substr(name.size() - 6) != ".vevev" ||
          name.find_first_of("/\\") != std::string::npos)
        Bad(file, line, "an effect is a bare NAME.vevev file name");
      d.effects.emplace_back(key, name);
      continue;
    }
    const bool isSet = s.rfind("set ", 0) == 0, isPanel = s.rfind("panel ", 0) == 0;
    if (isSet || isPanel) {
      size_t eq = s.find('=');
      if (eq == std::string::npos) Bad(file, line, "needs KEY = VALUE");
      size_t from = isSet ? 4 : 6;
      std::string key = Trim(s.substr(from, eq - from));
      int value = 0;
      const std::string text = Trim(s.substr(eq + 1));
      if (!text.empty() && text[0] == '#') {
        // A colour setting (the canvas colour): #rrggbb, kept as 0x00RRGGBB.
        value = int(Packed(ParseColour(text, file, line)));
      } else {
        try { value = std::stoi(text); } catch (...) { Bad(file, line, "not a number"); }
      }
      if (isPanel && var) Bad(file, line, "panel values belong to the style, not to a variation");
      if (isPanel) {
        const ParamCatalogueEntry* e = CatalogueEntry(key);
        if (!e) Bad(file, line, "no painting parameter " + key);
        if (value < e->min || value > e->max) Bad(file, line, key + " is outside its range");
      }
      auto& target = isSet ? (var ? var->settings : d.settings) : (var ? var->panel : d.panel);
      target.emplace_back(key, value);
      continue;
    }
    size_t colon = s.find(':');
    if (colon == std::string::npos) Bad(file, line, "expected key: value");
    std::string key = Trim(s.substr(0, colon)), value = Trim(s.substr(colon + 1));
    std::istringstream vs(value);
    if (key == "name") d.name = value;
    else if (key == "title") d.title = value;
    else if (key == "description") d.description = value;
    else if (key == "keywords") d.keywords = value;
    else if (key == "help") d.help.push_back(value);
    else if (key == "brush") d.brush = value;
    else if (key == "tips") d.tips = value;
    else if (key == "relief") {
      vs >> d.tipRelief;
      if (vs.fail() || d.tipRelief < 0 || d.tipRelief > 2) Bad(file, line, "relief must be 0..2");
    }
    else if (key == "type") {
      d.paintingType = std::stoi(value);
      if (d.paintingType < 0 || d.paintingType > 9) Bad(file, line, "painting type must be 0..9");
    }
    else if (key == "cycles") {
      d.cycleType = std::stoi(value);
      if (d.cycleType < 0 || d.cycleType > 4) Bad(file, line, "cycle type must be 0..4");
    }
    else if (key == "topup") {
      d.coverageTopUp = std::stoi(value);
      if (d.coverageTopUp < 0 || d.coverageTopUp > 1) Bad(file, line, "topup must be 0 or 1");
    }
    else if (key == "seed") d.seed = uint32_t(std::stoul(value));
    else if (key == "objects") d.objects = std::stoi(value);
    else if (key == "sizes") vs >> d.minSize >> d.maxSize;
    else if (key == "shrink") {
      vs >> d.shrinkFrom >> d.shrinkTo >> d.shrinkPercent;
      if (vs.fail() || d.shrinkFrom < 0 || d.shrinkTo <= d.shrinkFrom || d.shrinkTo > 10000 ||
          d.shrinkPercent < 11 || d.shrinkPercent > 100)
        Bad(file, line, "shrink needs FROM TO(FROM+1..10000) PERCENT(11..100)");
    }
    else if (key == "canvas") d.canvas = value;
    else if (key == "hatch") {
      vs >> d.hatchSet >> d.hatchMethod >> d.hatchStrength >> d.hatchShift;
      if (vs.fail() || d.hatchSet.size() > 29 || d.hatchMethod < 0 || d.hatchMethod > 4 ||
          d.hatchStrength < 0 || d.hatchStrength > 255 || d.hatchShift < -128 || d.hatchShift > 127)
        Bad(file, line, "hatch needs SET METHOD(0..4) STRENGTH(0..255) SHIFT(-128..127)");
    }
    else if (key == "palette") {
      std::string c;
      while (vs >> c) d.palette.push_back(ParseColour(c, file, line));
    } else if (key == "material") {
      vs >> d.ambient >> d.diffuse >> d.specular >> d.shininess >> d.depth >> d.smoothing >> d.chain >> d.strokeHeight;
      if (vs.fail() || d.chain < 0 || d.chain > 2 || d.strokeHeight < 0 || d.strokeHeight > 255 || d.smoothing < 0 ||
          d.depth < -1000 || d.depth > 1000)
        Bad(file, line, "material needs A D S Q DEPTH SMOOTH CHAIN(0..2) HEIGHT(0..255)");
    } else if (key == "light") {
      StyleDef::Light l{0, 0, 0, {255, 255, 255}};
      vs >> l.angle >> l.elevation >> l.intensity;
      if (vs.fail() || l.elevation <= 0 || l.intensity < 0) Bad(file, line, "light needs ANGLE ELEVATION INTENSITY");
      std::string c;
      if (vs >> c) l.colour = ParseColour(c, file, line);
      d.lights.push_back(l);
    } else if (key == "ground") {
      vs >> d.ground >> d.groundStrength >> d.groundRelief;
      if (vs.fail() || d.groundStrength < 0 || d.groundStrength > 1000 || d.groundRelief < 0 || d.groundRelief > 1000)
        Bad(file, line, "ground needs FILE STRENGTH RELIEF [SHOW]");
      // How much of the ground shows through thin paint: optional.
      d.groundShow = OptionalLast(vs, 0, 100, file, line, "the ground shows 0..100 %");
      if (d.ground == "-") d.ground.clear();
      if (d.ground.find("..") != std::string::npos || (!d.ground.empty() && d.ground[0] == '/'))
        Bad(file, line, "the ground is a file below the program folder");
    } else if (key == "toned") {
      std::string numbers = value;
      d.toneDeep = TakeLastWord(numbers, "deep");
      std::istringstream ts(numbers);
      ts >> d.toneBlur >> d.toneMix >> d.toneLight;
      if (ts.fail() || d.toneBlur < 1 || d.toneBlur > 400 || d.toneMix < 0 || d.toneMix > 100 || d.toneLight < 0 ||
          d.toneLight > 100 || !(ts >> std::ws).eof())
        Bad(file, line, "toned needs BLUR(1..400) MIX(0..100) LIGHT(0..100) [deep]");
    } else if (key == "fine") {
      vs >> d.detailRise >> d.featureRelief;
      if (vs.fail() || d.detailRise < 0 || d.detailRise > 100 || d.featureRelief < 0 || d.featureRelief > 100)
        Bad(file, line, "fine needs RISE(0..100) KEEP(0..100) [FACE(0..100)]");
      // How much of the relief a found face keeps: optional.
      d.faceRelief = OptionalLast(vs, 0, 100, file, line, "a face keeps 0..100 % of the relief", 100);
    } else if (key == "skin") {
      vs >> d.faceSkin;
      if (!vs.fail() && !vs.eof() && !(vs >> std::ws).eof()) vs >> d.faceSkinCeiling;
      if (vs.fail() || d.faceSkin < 0 || d.faceSkin > 100 || d.faceSkinCeiling < 0 || d.faceSkinCeiling > 255 ||
          !(vs >> std::ws).eof())
        Bad(file, line, "skin needs PERCENT(0..100) [CEILING(0..255)]");
    } else if (key == "margin") {
      vs >> d.marginBand >> d.marginRagged >> d.marginRim;
      if (vs.fail() || !(vs >> std::ws).eof() || d.marginBand < 0 || d.marginBand > 250 || d.marginRagged < 0 ||
          d.marginRagged > 100 || d.marginRim < 0 || d.marginRim > 100)
        Bad(file, line, "margin needs BAND(0..250) RAGGED(0..100) RIM(0..100)");
    } else if (key == "divide") {
      const std::string what = "divide needs AMOUNT(0..100) [TOPUP(0..100)]";
      if (!(vs >> d.divideAmount) || d.divideAmount < 0 || d.divideAmount > 100) Bad(file, line, what);
      d.divideTopUp = OptionalLast(vs, 0, 100, file, line, what, d.divideAmount);
    } else if (key == "lines") {
      const std::string what = "lines needs AMOUNT(0..100) [REACH(0..100)] [smooth]";
      std::string numbers = value;
      d.thinLinesSmooth = TakeLastWord(numbers, "smooth") ? 1 : 0;
      std::istringstream ls(numbers);
      if (!(ls >> d.thinLines) || d.thinLines < 0 || d.thinLines > 100) Bad(file, line, what);
      d.thinLinesReach = OptionalLast(ls, 0, 100, file, line, what);
    } else if (key == "spare") {
      vs >> d.addonFaceKeep;
      if (vs.fail() || !(vs >> std::ws).eof() || d.addonFaceKeep < 0 || d.addonFaceKeep > 100)
        Bad(file, line, "spare needs PERCENT(0..100)");
    } else if (key == "pressure") {
      vs >> d.pressureFrom >> d.pressureTo >> d.pressureLift;
      if (vs.fail() || d.pressureFrom < 0 || d.pressureTo > 255 || d.pressureFrom >= d.pressureTo ||
          d.pressureLift < 0 || d.pressureLift > 100)
        Bad(file, line, "pressure needs FROM TO(FROM+1..255) LIFT(0..100)");
    } else if (key == "features") {
      // A last word "enclosed": only the darks a lighter place encloses.
      std::string numbers = value;
      if (TakeLastWord(numbers, "enclosed")) d.featureEnclosed = 1;
      std::istringstream fs(numbers);
      fs >> d.featureDarks >> d.featureDarksMost;
      if (fs.fail() || d.featureDarks < 0 || d.featureDarks > 1000 || d.featureDarksMost < 0 ||
          d.featureDarksMost > 100)
        Bad(file, line, "features needs AMOUNT(0..1000) MOST(0..100) [LIGHTS] [enclosed]");
      // How far the small lights are lifted: optional.
      d.featureLights = OptionalLast(fs, 0, 1000, file, line, "the small lights are lifted 0..1000 %");
    } else if (key == "look") vs >> d.lookMode >> d.lookStrokes >> d.lookSize >> d.lookOpacity;
    else if (key == "variation") {
      size_t bar = value.find('|');
      StyleVariationDef v;
      std::istringstream ns(value.substr(0, bar));
      ns >> v.number;
      std::getline(ns, v.name);
      v.name = Trim(v.name);
      v.info = bar == std::string::npos ? std::string() : Trim(value.substr(bar + 1));
      d.variations.push_back(v);
      var = &d.variations.back();
    } else Bad(file, line, "unknown key " + key);
  }
  if (d.name.empty()) Bad(file, line, "no name");
  if (d.title.empty()) d.title = d.name;
  if (!IsBrushKind(d.brush)) Bad(file, line, "unknown brush " + d.brush);
  if (!IsTipColourSet(d.tips)) Bad(file, line, "unknown tip colours " + d.tips);
  if (d.palette.size() < 5) Bad(file, line, "palette needs five colours");
  if (d.objects < 1 || d.objects > 100) Bad(file, line, "objects must be 1..100");
  // A variation that sets only what the style already sets would be listed
  // beside the style and paint exactly the same picture.
  for (const StyleVariationDef& v : d.variations) {
    auto changes = [&](const std::pair<std::string, int>& kv) {
      for (auto it = d.settings.rbegin(); it != d.settings.rend(); ++it)
        if (it->first == kv.first) return it->second != kv.second;
      return true;
    };
    if (std::none_of(v.settings.begin(), v.settings.end(), changes))
      Bad(file, line, "variation " + std::to_string(v.number) + " changes none of the style's values");
  }
  return d;
}

Picture PaintStyleThumbnail(const StyleDef& def, const Picture& sheet, int w, int h) {
  // The scene: sky, a far hill, a near meadow, a sun and a dark tree, in the
  // style's five colours; then the style's brush paints it stroke by stroke.
  const std::vector<Rgb>& pal = def.palette;
  auto scene = [&](double x, double y) {
    double u = x / w, v = y / h;
    double hill = 0.52 + 0.08 * std::sin(u * 5.1 + 0.6) + 0.03 * std::sin(u * 13.0);
    double meadow = 0.72 + 0.05 * std::sin(u * 3.3 + 2.0);
    double sun = std::hypot(u - 0.72, (v - 0.24) * h / w);
    double tree = std::hypot((u - 0.25) * 1.6, (v - 0.5) * 1.0);
    if (tree < 0.13 || (std::fabs(u - 0.25) < 0.012 && v > 0.5 && v < 0.75)) return pal[4];
    if (v > meadow) return Mix(pal[3], pal[4], float(std::min(1.0, (v - meadow) * 1.6)));
    if (v > hill) return Mix(pal[2], pal[3], float((v - hill) / (meadow - hill + 1e-9) * 0.5));
    if (sun < 0.07) return Mix(Rgb{255, 250, 235}, pal[1], float(sun / 0.07 * 0.4));
    return Mix(pal[0], pal[1], float(v / hill));
  };
  Picture canvas = MakeCanvas(def.canvas, def.seed + 5u, 200);
  Picture out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Rgb c = canvas.At(x % canvas.w, y % canvas.h);
      float g = 1.f - (1.f - c.r / 255.f) * 0.4f;  // the ground's grain, lightly
      out.Set(x, y, {250 * g, 246 * g, 236 * g});
    }
  // A thin underpainting of the scene first, as a painter tones the canvas,
  // so that gaps between strokes show colour rather than bare ground.
  const float under = def.lookMode == "hatch" ? 0.f : def.lookMode == "wash" ? 0.3f : 0.65f;
  for (int y = 0; y < h && under > 0; ++y)
    for (int x = 0; x < w; ++x) out.Blend(x, y, scene(x, y), under);
  Rng rng(def.seed * 31u + 7u);
  const int strokes = def.lookStrokes;
  const bool hatch = def.lookMode == "hatch", wash = def.lookMode == "wash";
  for (int i = 0; i < strokes; ++i) {
    double t = double(i) / strokes;  // large strokes first, detail last
    double x = rng.Range(0, w), y = rng.Range(0, h);
    Rgb c = scene(x, y);
    double size = def.lookSize * h * (0.22 - 0.16 * t) * rng.Range(0.7, 1.2);
    double angle;
    if (hatch) {
      float lum = (0.3f * c.r + 0.59f * c.g + 0.11f * c.b) / 255.f;
      // Tone is built from lines: dark places take many crossing lines,
      // light places few, and the paper's white is kept for the lights.
      if (rng.Uniform() < lum * lum * 1.15f) continue;
      angle = (i % 3 == 0) ? -0.6 : (i % 3 == 1) ? 0.75 : 0.1;
      c = Mix(Rgb{30, 28, 27}, Rgb{150, 148, 145}, lum);
      size *= 0.55;
    } else {
      // Strokes follow the scene: level across the land, curling in the sky.
      double u = x / w, v = y / h;
      angle = v > 0.5 ? 0.1 * std::sin(u * 9) : 0.5 * std::sin(u * 6 + v * 5);
      angle += rng.Range(-0.25, 0.25);
      c = Mix(c, Rgb{c.r * 1.08f, c.g * 1.02f, c.b * 0.95f}, float(rng.Uniform() * 0.5));
      // A divisionist's dots, warmer or cooler than their place, the last
      // small ones in their place's colour as the run lays them.
      if (def.divideAmount > 0 && t < 0.75) {
        c = Hex(DivideColour(Packed(c), def.divideAmount, [&] { return rng.Uniform(); }));
      }
    }
    float opacity = float(def.lookOpacity * (wash ? rng.Range(0.3, 0.6) : rng.Range(0.75, 1.0)));
    StampTip(out, sheet, rng.Int(def.objects), x, y, angle, size, c, opacity, wash ? 0.1f : 0.45f);
  }
  // A style whose washes end short of the sheet's edges shows them so.
  if (def.marginBand > 0) {
    const std::vector<uint8_t> bytes = out.Rgb8();
    std::vector<uint32_t> words(size_t(w) * h);
    for (size_t i = 0; i < words.size(); ++i)
      words[i] = uint32_t(bytes[i * 3]) << 16 | uint32_t(bytes[i * 3 + 1]) << 8 | bytes[i * 3 + 2];
    WashMargin m;
    m.paint = words.data();
    m.width = w;
    m.height = h;
    m.paper = 0xFAF6EC;
    m.band = def.marginBand;
    m.ragged = def.marginRagged;
    m.rim = def.marginRim;
    EndWashesShortOfTheEdges(m);
    for (size_t i = 0; i < words.size(); ++i)
      for (int k = 0; k < 3; ++k) out.rgb[i * 3 + k] = float((words[i] >> (16 - 8 * k)) & 255);
  }
  return out;
}

void WriteStyle(const StyleDef& def, const fs::path& objectpacks) {
  Picture sheetPic = MakeBrushSheet(def.brush, def.seed);
  const Picture coloured = ColourBrushSheet(sheetPic, def.tips, def.seed, float(def.tipRelief));
  CQuickBitmap sheet;
  std::vector<uint8_t> rgba = coloured.Rgba8();
  sheet.SetFromRGBA(rgba.data(), sheetPic.w, sheetPic.h);

  CStyleTemplate t;
  std::string error;
  if (!t.SetBrushSheet(sheet, 92, &error)) throw std::runtime_error(def.name + ": " + error);
  t.m_settings.m_nObjectCount = def.objects;
  t.m_settings.m_nMinZoom = def.minSize;
  t.m_settings.m_nMaxZoom = def.maxSize;
  Apply(t.m_settings, def.settings, def.name);
  for (const auto& [key, name] : def.effects) {
    std::string* slot = t.m_settings.EffectName(key);
    if (!slot) throw std::runtime_error(def.name + ": no effect slot " + key);
    *slot = name;
  }
  if (def.shrinkPercent < 100) {
    // The run reads the graph at stroke T from entry T / 10000 x 255; an
    // entry v sets the largest size to (v x 0.50279329 + 10.1) % of the
    // style's own.
    auto entry = [](double percent) {
      return static_cast<uint8_t>(std::clamp(std::lround((percent - 10.1) / 0.50279329), 0L, 255L));
    };
    t.m_graph.enabled = 1;
    for (int i = 0; i < 256; ++i) {
      const double T = i / 255.0 * 10000;
      const double f = std::clamp((T - def.shrinkFrom) / (def.shrinkTo - def.shrinkFrom), 0.0, 1.0);
      t.m_graph.curve[static_cast<size_t>(i)] = entry(100 + (def.shrinkPercent - 100) * f);
    }
    t.m_graph.points = {{0, entry(100)}, {def.shrinkFrom, entry(100)}, {def.shrinkTo, entry(def.shrinkPercent)},
                        {10000, entry(def.shrinkPercent)}};
    for (const auto& [key, value] : def.panel)
      if (key == "m_bBrushSmartSize") t.m_graph.smartSize = value;
  }
  t.m_settings.m_nTemplateType = def.paintingType;
  t.m_settings.m_nCycles = def.cycleType;
  t.m_settings.m_style.m_brushEngine.m_bCoverageTopUp = def.coverageTopUp;
  t.m_settings.m_sHatchStyle = def.hatchSet;
  t.m_settings.m_nHatchMethod = def.hatchMethod;
  t.m_settings.m_nHatchStrength = def.hatchStrength;
  t.m_settings.m_nHatchShift = def.hatchShift;
  t.m_sDescription = def.description;
  t.m_sKeywords = def.keywords;
  Picture thumb = PaintStyleThumbnail(def, sheetPic, 240, 180);
  t.m_thumbnail = EncodeJpeg(thumb);
  for (const StyleVariationDef& v : def.variations) {
    TemplateVariation& tv = t.AddVariation(v.number, v.name, v.info);
    Apply(tv.settings, v.settings, def.name + "." + std::to_string(v.number));
  }
  if (!t.Save(objectpacks, def.name, &error)) throw std::runtime_error(def.name + ": " + error);

  // The material companion: how the finished painting lights the paint,
  // which ground it lies on, how hard a drawing's pencil presses and how
  // darkly it draws the small features.
  if (!def.lights.empty() || !def.ground.empty() || def.pressureLift > 0 || def.featureDarks > 0 ||
      def.featureLights > 0 || def.toneBlur > 0 || def.faceSkin > 0 || def.faceSkinCeiling > 0 ||
      def.marginBand > 0 || def.divideAmount > 0 || def.thinLines > 0 || def.addonFaceKeep > 0) {
    StyleMaterial m;
    m.light.m_dStrength = 1.0;
    m.light.m_coef.m_dAmbient = def.ambient;
    m.light.m_coef.m_dDiffuse = def.diffuse;
    m.light.m_coef.m_dSpecular = def.specular;
    m.light.m_coef.m_dShininess = def.shininess;
    m.light.m_nDepthPercent = def.depth;
    m.light.m_nSmoothing = def.smoothing;
    m.light.m_nEffectChainPos = def.chain;
    for (const StyleDef::Light& l : def.lights) {
      auto src = std::make_unique<CReliefLightSource>();
      src->m_nType = CReliefLightSource::Distant;
      src->m_dAngle = l.angle;
      src->m_dElevation = l.elevation;
      src->m_dIntensity = l.intensity;
      src->m_color = uint32_t(std::lround(l.colour.r)) | uint32_t(std::lround(l.colour.g)) << 8 |
                     uint32_t(std::lround(l.colour.b)) << 16;
      m.light.AddLight(std::move(src));
    }
    m.strokeHeight = def.strokeHeight;
    m.ground = def.ground;
    m.groundStrength = def.groundStrength;
    m.groundRelief = def.groundRelief;
    m.detailRise = def.detailRise;
    m.featureRelief = def.featureRelief;
    m.faceRelief = def.faceRelief;
    m.groundShow = def.groundShow;
    m.pressureFrom = def.pressureFrom;
    m.pressureTo = def.pressureTo;
    m.pressureLift = def.pressureLift;
    m.featureDarks = def.featureDarks;
    m.featureDarksMost = def.featureDarksMost;
    m.featureLights = def.featureLights;
    m.featureEnclosed = def.featureEnclosed;
    m.tone = GroundTone{def.toneBlur, def.toneMix, def.toneLight, def.toneDeep ? 1 : 0};
    m.faceSkin = def.faceSkin;
    m.faceSkinCeiling = def.faceSkinCeiling;
    m.marginBand = def.marginBand;
    m.marginRagged = def.marginRagged;
    m.marginRim = def.marginRim;
    m.divideAmount = def.divideAmount;
    m.divideTopUp = def.divideTopUp;
    m.thinLines = def.thinLines;
    m.thinLinesReach = def.thinLinesReach;
    m.thinLinesSmooth = def.thinLinesSmooth;
    m.addonFaceKeep = def.addonFaceKeep;
    Archive ar = Archive::ForStoring();
    m.Write(ar);
    SaveBytes(objectpacks / (def.name + ".mat"), ar.TakeBuffer());
  }

  // The lengthwise angle of every tip, which curved strokes turn along.
  CBrushAngles angles;
  angles.Allocate();
  const std::array<float, 100> tipAngles = BrushTipAngles(sheetPic);
  for (int i = 0; i < CBrushAngles::kCount; ++i) angles.SetAngle(i, tipAngles[size_t(i)]);
  if (!angles.SaveFile(objectpacks / (def.name + ".br7"), &error)) throw std::runtime_error(def.name + ": " + error);

  // The painting panel's values of the style: the whole catalogue at its
  // defaults with the style's own values set, as the Painter pane loads it.
  if (!def.panel.empty()) {
    CKnobPanel panel;
    BuildParamCatalogue(panel);
    for (const auto& [key, value] : def.panel)
      if (!panel.SetValue(key, value)) throw std::runtime_error(def.name + ": the panel has no item " + key);
    if (!panel.SaveFile(objectpacks / (def.name + ".pnl")))
      throw std::runtime_error(def.name + ": cannot write " + def.name + ".pnl");
  }

  // The help page beside the template: "<Capitalised base>.htm".
  std::string page = "<html><head><meta charset=\"utf-8\"><title>" + Html(def.title) +
                     "</title></head>\n<body>\n<h1>" + Html(def.title) + "</h1>\n<p><img src=\"" +
                     PathInUrl(def.name) + ".jpg\" alt=\"\"></p>\n<p><b>" + Html(def.description) + "</b></p>\n";
  for (const std::string& p : def.help) page += "<p>" + Html(p) + "</p>\n";
  if (!def.variations.empty()) {
    page += "<h2>Variations</h2>\n<ul>\n";
    for (const StyleVariationDef& v : def.variations)
      page += "<li><b>" + Html(v.name) + "</b>: " + Html(v.info) + "</li>\n";
    page += "</ul>\n";
  }
  page += "</body></html>\n";
  std::string helpName = def.name;
  if (!helpName.empty() && helpName[0] >= 'a' && helpName[0] <= 'z') helpName[0] = char(helpName[0] - 32);
  SaveText(objectpacks / (helpName + ".htm"), page);
}

}  // namespace wyl::gen
