#include "content/generators/brush_sheets.h"

#include <algorithm>
#include <cmath>

namespace wyl::gen {

namespace {

struct Tip {
  std::vector<float> cover;   // 0..1
  std::vector<float> relief;  // 0..1, the paint's light and dark
  Tip() : cover(kCellSide * kCellSide, 0.f), relief(kCellSide * kCellSide, 0.5f) {}
  float& C(int x, int y) { return cover[y * kCellSide + x]; }
  float& R(int x, int y) { return relief[y * kCellSide + x]; }
};

float Smooth(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.f, 1.f);
  return t * t * (3 - 2 * t);
}

// Hairs running along x inside an outline: each hair has its own place
// across the tip, width, strength and start and end, so the dab shows
// streaks and ragged ends. `outline(x, y)` gives 0..1 for the shape.
template <typename Outline>
void Bristles(Tip& t, Rng& rng, int hairs, double across0, double across1, double len0,
              double len1, float gapDepth, float dryness, Outline outline) {
  std::vector<float> hairSum(kCellSide * kCellSide, 0.f);
  for (int k = 0; k < hairs; ++k) {
    double yc = rng.Range(across0, across1);
    double width = rng.Range(0.6, 1.5);
    double start = len0 + rng.Range(0, 10);
    double end = len1 - rng.Range(0, 14);
    float strength = float(rng.Range(0.55, 1.0));
    double breakAt = rng.Uniform() < dryness ? rng.Range(start, end) : 1e9;
    double breakLen = rng.Range(4, 18);
    for (int y = std::max(0, int(yc - 3 * width)); y <= std::min(kCellSide - 1, int(yc + 3 * width)); ++y) {
      float across = float(std::exp(-0.5 * std::pow((y + 0.5 - yc) / width, 2)));
      for (int x = std::max(0, int(start)); x <= std::min(kCellSide - 1, int(end)); ++x) {
        if (x > breakAt && x < breakAt + breakLen) continue;
        float along = Smooth(float(start), float(start + 6), float(x)) * (1 - Smooth(float(end - 8), float(end), float(x)));
        hairSum[y * kCellSide + x] += across * along * strength;
      }
    }
  }
  for (int y = 0; y < kCellSide; ++y)
    for (int x = 0; x < kCellSide; ++x) {
      // Overlapping hairs saturate softly, so the gaps between them stay visible.
      float h = 1.f - std::exp(-1.6f * hairSum[y * kCellSide + x]);
      float o = outline(x + 0.5, y + 0.5);
      t.C(x, y) = o * (1 - gapDepth + gapDepth * h);
      t.R(x, y) = 0.2f + 0.8f * h;
    }
}

// Paper or sponge grain: cover is cut where the grain is low.
void Grain(Tip& t, uint32_t seed, int cells, float cut, float soft) {
  auto oct = MakeOctaves(cells, 3, seed);
  for (int y = 0; y < kCellSide; ++y)
    for (int x = 0; x < kCellSide; ++x) {
      float g = Fbm(oct, x / double(kCellSide), y / double(kCellSide));
      t.C(x, y) *= Smooth(cut - soft, cut + soft, g);
      t.R(x, y) = t.R(x, y) * 0.5f + g * 0.5f;
    }
}

double Ellipse(double x, double y, double cx, double cy, double rx, double ry, double edge) {
  double d = std::sqrt(std::pow((x - cx) / rx, 2) + std::pow((y - cy) / ry, 2));
  return 1 - Smooth(float(1 - edge), 1.f, float(d));
}

// A hand's hatching stroke: a few long parallel lines laid side by side in
// one movement, lengthwise along x. The stroke covers the band the lines
// run in; across it the relief rises smoothly from dark on each line to light
// midway between two lines. A painting made of such strokes carries their
// line pattern along its forms, and a finish that keeps what is darker than
// a threshold keeps wide lines in a dark stroke and thin ones in a light
// stroke: the tone is drawn by the lines' width, with paper between them.
// Every line has its own start, end, bow and pressure and tapers where the
// point lands and lifts. "graphite" lines are softer and broken by the
// paper's tooth; "pen" lines are crisp and swell in the middle, as a nib
// does under pressure.
Tip MakeHatchStrokeTip(bool pen, int i, Rng& rng) {
  Tip t;
  const double c = kCellSide / 2.0;
  const int lines = pen ? 3 + rng.Int(3) : 3 + rng.Int(4);
  const double spacing = pen ? rng.Range(8.0, 11.0) : rng.Range(7.0, 10.0);
  const double slope = rng.Range(-0.04, 0.04);  // the bundle runs a little askew
  std::vector<float> ink(kCellSide * kCellSide, 0.f);
  for (int k = 0; k < lines; ++k) {
    const double across = (k - (lines - 1) / 2.0) * spacing + rng.Range(-0.8, 0.8);
    const double x0 = rng.Range(4, 14), x1 = kCellSide - rng.Range(4, 14);
    const double bow = rng.Range(-2.0, 2.0);
    const float pressure = pen ? 1.f : float(rng.Range(0.85, 1.0));
    const double wave = rng.Range(0, 6.2831853), waveFreq = rng.Range(1.5, 3.5);
    for (int x = 0; x < kCellSide; ++x) {
      const double along = (x + 0.5 - x0) / (x1 - x0);
      if (along <= 0 || along >= 1) continue;
      // Lands firmly, lifts off in a longer fade (graphite) or a sharp flick (pen).
      const double land = std::min(1.0, along * (pen ? 9 : 6)), lift = std::min(1.0, (1 - along) * (pen ? 7 : 3.5));
      double a = land * lift;
      if (pen) a = std::min(1.0, 0.5 + 0.5 * a + 0.1 * std::sin(3.14159265 * along));
      else a = std::min(1.0, 0.35 + 0.65 * a) * (0.9 + 0.1 * std::sin(wave + along * waveFreq * 6.2831853));
      const double yc = c + across + slope * (x - c) + bow * (4 * along * (1 - along) - 0.5);
      const double half = spacing * 0.5;
      for (int y = std::max(0, int(yc - half - 2)); y <= std::min(kCellSide - 1, int(yc + half + 2)); ++y) {
        const double d = std::min(1.0, std::fabs(y + 0.5 - yc) / half);
        const float line = float(a) * pressure * float(0.5 + 0.5 * std::cos(3.14159265 * d));
        float& e = ink[size_t(y) * kCellSide + size_t(x)];
        e = std::max(e, line);
        const float cover = float(std::min(1.0, land * lift * 1.5)) * (1 - Smooth(float(half - 0.5), float(half + 1.5), float(std::fabs(y + 0.5 - yc))));
        t.C(x, y) = std::max(t.C(x, y), cover);
      }
    }
  }
  // Relief 1 midway between lines, 0.3 on a line's middle: the colour's
  // shading then never flattens at the dark end, so a threshold finds a
  // line of any width.
  for (int p = 0; p < kCellSide * kCellSide; ++p) t.relief[p] = 1.f - 0.7f * ink[p];
  if (!pen) {
    // The paper's tooth breaks the graphite: the lines lighten where it is low.
    auto tooth = MakeOctaves(34, 2, 5500u + uint32_t(i));
    for (int y = 0; y < kCellSide; ++y)
      for (int x = 0; x < kCellSide; ++x) {
        const float g = Fbm(tooth, x / double(kCellSide), y / double(kCellSide));
        float& r = t.R(x, y);
        r = std::min(1.f, r + (1 - r) * 0.2f * Smooth(0.35f, 0.65f, 1 - g));
      }
  }
  return t;
}

// One tip of a kind; `i` is its cell (0..99), `rng` its own stream.
Tip MakeTip(const std::string& kind, int i, Rng& rng) {
  Tip t;
  const double c = kCellSide / 2.0;
  if (kind == "round" || kind == "filbert" || kind == "dry") {
    // A stroke, not a dab: two to three times as long as it is wide.
    double rx = rng.Range(36, 46), ry = rng.Range(kind == "filbert" ? 15 : 11, kind == "filbert" ? 24 : 20);
    double bend = rng.Range(-6, 6);
    double cx = c + rng.Range(-3, 3);
    bool filbert = kind == "filbert";
    auto outline = [&](double x, double y) {
      double yy = y - bend * std::pow((x - cx) / rx, 2);
      double e = filbert ? std::max(Ellipse(x, yy, cx, c, rx, ry, 0.25),
                                    Ellipse(x, yy, cx - rx * 0.35, c, rx * 0.65, ry * 0.98, 0.2) * (x < cx ? 1.0 : 0.0))
                         : Ellipse(x, yy, cx, c, rx, ry, 0.3);
      return float(e);
    };
    float dry = kind == "dry" ? 0.75f : 0.15f;
    Bristles(t, rng, kind == "dry" ? 34 : 60, c - ry, c + ry, cx - rx, cx + rx, kind == "dry" ? 0.95f : 0.6f, dry, outline);
    if (kind == "dry") Grain(t, 7000u + uint32_t(i), 8, 0.42f, 0.08f);
  } else if (kind == "flat") {
    // A flat brush pulled along: a band with square ends, as long as the
    // pull and as wide as the brush.
    double hw = rng.Range(32, 44), hh = rng.Range(12, 22), slant = rng.Range(-0.25, 0.25);
    auto outline = [&](double x, double y) {
      double xx = x - c - slant * (y - c);
      float a = 1 - Smooth(float(hw - 6), float(hw), float(std::fabs(xx)));
      float b = 1 - Smooth(float(hh - 3), float(hh), float(std::fabs(y - c)));
      return a * b;
    };
    Bristles(t, rng, 60, c - hh, c + hh, c - hw - 6, c + hw + 4, 0.5f, 0.2f, outline);
  } else if (kind == "fan") {
    double spread = rng.Range(0.6, 1.0), reach = rng.Range(38, 46);
    std::vector<float> sum(kCellSide * kCellSide, 0.f);
    int hairs = 26 + rng.Int(10);
    for (int k = 0; k < hairs; ++k) {
      double a = -spread + 2 * spread * (k + rng.Range(0.2, 0.8)) / hairs;
      double len = reach * rng.Range(0.7, 1.0), w = rng.Range(0.7, 1.6);
      double ox = c - reach * 0.55, oy = c;
      for (double s = len * 0.35; s < len; s += 0.5) {
        double x = ox + std::cos(a) * s, y = oy + std::sin(a) * s * 1.6;
        for (int yy = int(y - 3); yy <= int(y + 3); ++yy)
          for (int xx = int(x - 3); xx <= int(x + 3); ++xx) {
            if (xx < 0 || yy < 0 || xx >= kCellSide || yy >= kCellSide) continue;
            double d = std::hypot(xx + 0.5 - x, yy + 0.5 - y);
            sum[yy * kCellSide + xx] = std::max(sum[yy * kCellSide + xx], float(std::exp(-d * d / (2 * w * w))));
          }
      }
    }
    for (int p = 0; p < kCellSide * kCellSide; ++p) {
      t.cover[p] = sum[p];
      t.relief[p] = 0.4f + 0.6f * sum[p];
    }
  } else if (kind == "knife") {
    // A hard-edged smear: a slanted parallelogram, flat paint with a ridge
    // where the blade lifted and a few drag lines.
    double hw = rng.Range(28, 42), hh = rng.Range(14, 26), slant = rng.Range(0.2, 0.6);
    double ridge = rng.Range(0.55, 0.85);
    auto drag = MakeOctaves(3, 2, 9100u + uint32_t(i));
    for (int y = 0; y < kCellSide; ++y)
      for (int x = 0; x < kCellSide; ++x) {
        double xx = x + 0.5 - c - slant * (y + 0.5 - c), yy = y + 0.5 - c;
        float a = 1 - Smooth(float(hw - 1.5), float(hw), float(std::fabs(xx)));
        float b = 1 - Smooth(float(hh - 1.5), float(hh), float(std::fabs(yy)));
        float lines = 0.85f + 0.15f * std::sin(float(yy) * 1.7f + 3 * drag[0].At(x / 100.0, 0));
        t.C(x, y) = a * b;
        float edge = Smooth(float(hw * ridge), float(hw), float(xx));
        t.R(x, y) = (0.55f + 0.4f * edge) * lines;
      }
  } else if (kind == "wash") {
    // A watercolour wash: an irregular pool, thin and granulating inside,
    // with the pigment gathered into a darker, harder rim where it dried.
    double rx = rng.Range(32, 44), ry = rng.Range(16, 28), turn = rng.Range(0, 6.2831853);
    auto edge = MakeOctaves(3, 3, 9500u + uint32_t(i));
    auto gran = MakeOctaves(20, 2, 9700u + uint32_t(i));
    for (int y = 0; y < kCellSide; ++y)
      for (int x = 0; x < kCellSide; ++x) {
        double dx = x + 0.5 - c, dy = y + 0.5 - c;
        double a = std::atan2(dy / ry, dx / rx) + turn;
        // The pool's border wanders with the angle (noise read on a circle,
        // so the border closes on itself).
        double wob = 0.74 + 0.46 * Fbm(edge, 0.5 + 0.25 * std::cos(a), 0.5 + 0.25 * std::sin(a));
        double d = std::hypot(dx / rx, dy / ry) / wob;
        if (d >= 1) continue;
        float rim = Smooth(0.72f, 0.97f, float(d)) * (1 - Smooth(0.97f, 1.0f, float(d)));
        float g = Fbm(gran, x / double(kCellSide), y / double(kCellSide));
        float inside = (0.62f + 0.25f * g) * (1 - Smooth(0.9f, 1.0f, float(d)));
        // The rim is barely darker: washes laid over one another should
        // read as flowing layers of colour, not as rings.
        t.C(x, y) = std::clamp(inside + 0.06f * rim, 0.f, 1.f);
        t.R(x, y) = 0.62f - 0.06f * rim + 0.12f * (g - 0.5f);
      }
  } else if (kind == "airbrush") {
    double r = rng.Range(26, 46), ecc = rng.Range(0.8, 1.1);
    for (int y = 0; y < kCellSide; ++y)
      for (int x = 0; x < kCellSide; ++x) {
        double d = std::hypot((x + 0.5 - c) / ecc, (y + 0.5 - c) * ecc) / r;
        t.C(x, y) = float(std::exp(-2.6 * d * d)) * float(d < 1.4 ? 1 : 0);
        t.R(x, y) = 0.6f;
      }
  } else if (kind == "graphite" || kind == "pen") {
    t = MakeHatchStrokeTip(kind == "pen", i, rng);
  } else if (kind == "pencil" || kind == "charcoal") {
    bool pencil = kind == "pencil";
    double hw = pencil ? rng.Range(30, 44) : rng.Range(30, 44), hh = pencil ? rng.Range(3, 7) : rng.Range(10, 22);
    for (int y = 0; y < kCellSide; ++y)
      for (int x = 0; x < kCellSide; ++x) {
        double xx = x + 0.5 - c, yy = y + 0.5 - c;
        float a = 1 - Smooth(float(hw * 0.6), float(hw), float(std::fabs(xx)));
        float b = 1 - Smooth(float(hh * 0.5), float(hh), float(std::fabs(yy)));
        t.C(x, y) = a * b;
        t.R(x, y) = 0.5f;
      }
    Grain(t, (pencil ? 5000u : 6000u) + uint32_t(i), pencil ? 25 : 14, pencil ? 0.38f : 0.45f, 0.1f);
  } else if (kind == "sponge") {
    double r = rng.Range(28, 44);
    for (int y = 0; y < kCellSide; ++y)
      for (int x = 0; x < kCellSide; ++x)
        t.C(x, y) = float(Ellipse(x + 0.5, y + 0.5, c, c, r, r * rng.Range(0.97, 1.0), 0.35));
    Grain(t, 8000u + uint32_t(i), 10, 0.5f, 0.06f);
  } else {  // spatter
    int drops = 12 + rng.Int(30);
    for (int k = 0; k < drops; ++k) {
      double ang = rng.Range(0, 6.2831853), dist = std::fabs(rng.Gauss()) * 18;
      double x = c + std::cos(ang) * dist, y = c + std::sin(ang) * dist;
      double r = std::max(1.0, rng.Range(1, 7) * (1 - dist / 70));
      for (int yy = int(y - r - 1); yy <= int(y + r + 1); ++yy)
        for (int xx = int(x - r - 1); xx <= int(x + r + 1); ++xx) {
          if (xx < 0 || yy < 0 || xx >= kCellSide || yy >= kCellSide) continue;
          double d = std::hypot(xx + 0.5 - x, yy + 0.5 - y) / r;
          t.C(xx, yy) = std::max(t.C(xx, yy), 1 - Smooth(0.7f, 1.f, float(d)));
          t.R(xx, yy) = 0.55f + 0.35f * float(1 - std::min(1.0, d));
        }
    }
  }
  // The cell's border stays empty so that neighbouring tips never bleed in.
  for (int y = 0; y < kCellSide; ++y)
    for (int x = 0; x < kCellSide; ++x)
      if (x < 2 || y < 2 || x >= kCellSide - 2 || y >= kCellSide - 2) t.C(x, y) = 0;
  return t;
}

}  // namespace

const std::vector<std::string>& BrushKinds() {
  static const std::vector<std::string> kinds = {"round", "flat", "filbert", "fan", "dry", "knife",
                                                 "airbrush", "wash", "pencil", "charcoal", "sponge", "spatter",
                                                 "graphite", "pen"};
  return kinds;
}

bool IsBrushKind(const std::string& kind) {
  return std::find(BrushKinds().begin(), BrushKinds().end(), kind) != BrushKinds().end();
}

Picture MakeBrushSheet(const std::string& kind, uint32_t seed) {
  Picture sheet(kSheetCells * kCellSide, kSheetCells * kCellSide, {0, 0, 0});
  std::fill(sheet.alpha.begin(), sheet.alpha.end(), 0.f);
  for (int i = 0; i < kSheetCells * kSheetCells; ++i) {
    Rng rng(seed * 1000u + uint32_t(i) + 1u);
    Tip t = MakeTip(kind, i, rng);
    int ox = (i % kSheetCells) * kCellSide, oy = (i / kSheetCells) * kCellSide;
    for (int y = 0; y < kCellSide; ++y)
      for (int x = 0; x < kCellSide; ++x) {
        float v = 255.f * std::clamp(t.R(x, y), 0.f, 1.f);
        sheet.Set(ox + x, oy + y, {v, v, v});
        sheet.alpha[size_t(oy + y) * sheet.w + ox + x] = 255.f * std::clamp(t.C(x, y), 0.f, 1.f);
      }
  }
  return sheet;
}

namespace {

Rgb Hsl(double h, double s, double l) {
  h = std::fmod(h, 360.0);
  if (h < 0) h += 360;
  const double c = (1 - std::fabs(2 * l - 1)) * s, x = c * (1 - std::fabs(std::fmod(h / 60, 2) - 1)), m = l - c / 2;
  double r = 0, g = 0, b = 0;
  if (h < 60) { r = c; g = x; }
  else if (h < 120) { r = x; g = c; }
  else if (h < 180) { g = c; b = x; }
  else if (h < 240) { g = x; b = c; }
  else if (h < 300) { r = x; b = c; }
  else { r = c; b = x; }
  return {float((r + m) * 255), float((g + m) * 255), float((b + m) * 255)};
}

}  // namespace

const std::vector<std::string>& TipColourSets() {
  static const std::vector<std::string> s = {"chart", "vivid", "soft", "earth", "graphite", "ink"};
  return s;
}

bool IsTipColourSet(const std::string& set) {
  return std::find(TipColourSets().begin(), TipColourSets().end(), set) != TipColourSets().end();
}

Rgb TipColour(const std::string& set, int cell, uint32_t seed) {
  Rng rng(seed * 7717u + uint32_t(cell) * 31u + 5u);
  const int row = cell / kSheetCells, col = cell % kSheetCells;
  // Lightness rises down the sheet. The first eight columns go round the
  // hues in steps of 45 degrees, every other row turned by half a step, so
  // the sheet holds sixteen hues; column 8 holds warm neutrals, column 9 the
  // greys. A little jitter keeps neighbours apart.
  double l = 0.08 + 0.86 * row / double(kSheetCells - 1) + rng.Range(-0.025, 0.025);
  double h = col * 45.0 + (row % 2) * 22.5 + rng.Range(-6, 6);
  // Colour is strongest in the middle lights, as in paint.
  double bell = 1 - std::pow(std::fabs(2 * l - 1), 2.2);
  double s;
  if (set == "graphite") {
    l = 0.1 + 0.86 * cell / 99.0 + rng.Range(-0.02, 0.02);
    return Hsl(215, 0.05, std::clamp(l, 0.0, 1.0));
  } else if (set == "ink") {
    // Ink from full strength to a thin grey wash, so the paper's lights
    // need no black at all.
    l = 0.06 + 0.78 * std::pow(cell / 99.0, 1.5);
    return Hsl(cell % 2 ? 222 : 28, 0.1, l);
  } else if (set == "earth") {
    // Most tips warm (ochre, sienna, umber, flesh), a few muted greens and blues.
    static const double hues[9] = {28, 38, 18, 45, 10, 32, 95, 205, 225};
    h = hues[col % 9] + rng.Range(-6, 6);
    s = (col >= 6 ? 0.34 : 0.58) * bell + 0.06;
  } else if (set == "vivid") {
    s = 0.8 * bell + 0.1;
  } else if (set == "soft") {
    l = 0.14 + 0.82 * row / double(kSheetCells - 1) + rng.Range(-0.02, 0.02);
    s = 0.45 * bell + 0.06;
  } else {
    // The chart: every hue at a painter's strength, from which the run
    // picks the tip nearest the place it paints.
    s = 0.58 * bell + 0.06;
  }
  if (set != "earth" && col == kSheetCells - 2) {
    h = 35 + rng.Range(-10, 10);
    s = 0.12;
  }
  if (col == kSheetCells - 1) s = 0.03;
  return Hsl(h, std::clamp(s, 0.0, 1.0), std::clamp(l, 0.02, 0.98));
}

Picture ColourBrushSheet(const Picture& reliefSheet, const std::string& set, uint32_t seed, float relief) {
  Picture out = reliefSheet;
  for (int cell = 0; cell < kSheetCells * kSheetCells; ++cell) {
    const Rgb base = TipColour(set, cell, seed);
    const int ox = (cell % kSheetCells) * kCellSide, oy = (cell / kSheetCells) * kCellSide;
    for (int y = 0; y < kCellSide; ++y)
      for (int x = 0; x < kCellSide; ++x) {
        const Rgb r = reliefSheet.At(ox + x, oy + y);
        // The relief's light and dark around its middle shade the colour;
        // lights lift toward white and darks sink toward black, as paint does.
        const float k = std::clamp((r.r / 255.f - 0.6f) * 2.f * relief, -0.6f, 0.6f);
        Rgb c = k >= 0 ? Mix(base, Rgb{255, 255, 255}, k * 0.6f) : Mix(base, Rgb{0, 0, 0}, -k);
        out.Set(ox + x, oy + y, c);
      }
  }
  return out;
}

}  // namespace wyl::gen

namespace wyl::gen {

void StampTip(Picture& dst, const Picture& sheet, int cell, double x, double y, double angle,
              double size, Rgb c, float opacity, float reliefStrength) {
  const int ox = (cell % kSheetCells) * kCellSide, oy = (cell / kSheetCells) * kCellSide;
  const double scale = kCellSide / size, ca = std::cos(angle), sa = std::sin(angle);
  const double half = size * 0.75;
  for (int yy = std::max(0, int(y - half)); yy <= std::min(dst.h - 1, int(y + half)); ++yy)
    for (int xx = std::max(0, int(x - half)); xx <= std::min(dst.w - 1, int(x + half)); ++xx) {
      double dx = xx + 0.5 - x, dy = yy + 0.5 - y;
      double u = (dx * ca + dy * sa) * scale + kCellSide / 2.0;
      double v = (-dx * sa + dy * ca) * scale + kCellSide / 2.0;
      if (u < 0 || v < 0 || u >= kCellSide - 1 || v >= kCellSide - 1) continue;
      int iu = int(u), iv = int(v);
      float fu = float(u - iu), fv = float(v - iv);
      auto al = [&](int a, int b) { return sheet.alpha[size_t(oy + b) * sheet.w + ox + a]; };
      auto re = [&](int a, int b) { return sheet.rgb[(size_t(oy + b) * sheet.w + ox + a) * 3]; };
      float a = (al(iu, iv) * (1 - fu) + al(iu + 1, iv) * fu) * (1 - fv) +
                (al(iu, iv + 1) * (1 - fu) + al(iu + 1, iv + 1) * fu) * fv;
      if (a <= 0.5f) continue;
      float r = (re(iu, iv) * (1 - fu) + re(iu + 1, iv) * fu) * (1 - fv) +
                (re(iu, iv + 1) * (1 - fu) + re(iu + 1, iv + 1) * fu) * fv;
      float shade = 1 + reliefStrength * (r / 255.f - 0.6f);
      dst.Blend(xx, yy, {c.r * shade, c.g * shade, c.b * shade}, opacity * a / 255.f);
    }
}

}  // namespace wyl::gen
