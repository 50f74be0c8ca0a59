#include "content/generators/extras.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

#include "content/generators/brush_sheets.h"
#include "content/generators/canvases.h"
#include "content/generators/styles.h"
#include "imaging/is_image_ex.h"
#include "platform/core/files_util.h"
#include "templates/brush_angles.h"

namespace wyl::gen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Coverage of a shape given as "inside" test, 4 x 4 samples per pixel, laid
// over the picture in colour c.
using Inside = std::function<bool(double, double)>;
void Fill(Picture& p, const Inside& in, Rgb c, float opacity = 1.f) {
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) {
      int n = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) n += in(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4);
      if (n) p.Blend(x, y, c, opacity * n / 16.f);
    }
}

double SegDist(double px, double py, double x0, double y0, double x1, double y1) {
  double dx = x1 - x0, dy = y1 - y0, l2 = dx * dx + dy * dy;
  double t = l2 > 0 ? std::clamp(((px - x0) * dx + (py - y0) * dy) / l2, 0.0, 1.0) : 0;
  return std::hypot(px - x0 - t * dx, py - y0 - t * dy);
}
Inside Seg(double x0, double y0, double x1, double y1, double w) {
  return [=](double x, double y) { return SegDist(x, y, x0, y0, x1, y1) <= w / 2; };
}
Inside Circle(double cx, double cy, double r) {
  return [=](double x, double y) { return std::hypot(x - cx, y - cy) <= r; };
}
Inside Ring(double cx, double cy, double r, double w) {
  return [=](double x, double y) { return std::fabs(std::hypot(x - cx, y - cy) - r) <= w / 2; };
}
Inside Box(double x0, double y0, double x1, double y1, double round = 0) {
  return [=](double x, double y) {
    double qx = std::max({x0 + round - x, 0.0, x - (x1 - round)});
    double qy = std::max({y0 + round - y, 0.0, y - (y1 - round)});
    return x >= x0 && x <= x1 && y >= y0 && y <= y1 && std::hypot(qx, qy) <= round + 1e-9;
  };
}

// The dark panel ground of the knob pictures and icons.
Picture Panel(int w, int h, Rgb top = {58, 60, 66}, Rgb bottom = {34, 35, 39}) {
  Picture p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.Set(x, y, Mix(top, bottom, float(y) / std::max(1, h - 1)));
  return p;
}

// The small scene the layer icons and the layer picture show: sky, sun, hills,
// a tree and a meadow, in plain colours.
Rgb SceneAt(double u, double v) {
  double hill = 0.55 + 0.08 * std::sin(u * 5.1 + 0.6) + 0.03 * std::sin(u * 13.0);
  double meadow = 0.75 + 0.05 * std::sin(u * 3.3 + 2.0);
  double sun = std::hypot(u - 0.72, (v - 0.26) * 0.66);
  double tree = std::hypot((u - 0.27) * 1.6, (v - 0.5) * 1.0);
  if (tree < 0.13 || (std::fabs(u - 0.27) < 0.014 && v > 0.5 && v < 0.78)) return Hex(0x2f4a2a);
  if (v > meadow) return Mix(Hex(0x7a9a3c), Hex(0x4e6b2a), float(std::min(1.0, (v - meadow) * 3)));
  if (v > hill) return Mix(Hex(0x5f7f8f), Hex(0x6f8a4a), float((v - hill) / (meadow - hill + 1e-9)));
  if (sun < 0.08) return Mix(Hex(0xfff6d8), Hex(0xf6c667), float(sun / 0.08));
  return Mix(Hex(0x4a86c5), Hex(0xe9d9b8), float(v / hill));
}

Picture Scene(int w, int h) {
  Picture p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.Set(x, y, SceneAt((x + 0.5) / w, (y + 0.5) / h));
  return p;
}

float Luma(Rgb c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }
Rgb Clamp(Rgb c) { return {std::clamp(c.r, 0.f, 255.f), std::clamp(c.g, 0.f, 255.f), std::clamp(c.b, 0.f, 255.f)}; }

Rgb Saturate(Rgb c, float f) {
  float l = Luma(c);
  return Clamp({l + (c.r - l) * f, l + (c.g - l) * f, l + (c.b - l) * f});
}
// Turns the colour about the grey axis by `deg` degrees.
Rgb HueTurn(Rgb c, double deg) {
  double a = deg * kPi / 180, cs = std::cos(a), sn = std::sin(a);
  double k = (1 - cs) / 3, s3 = sn / std::sqrt(3.0);
  double m0 = cs + k, m1 = k - s3, m2 = k + s3;
  return Clamp({float(c.r * m0 + c.g * m1 + c.b * m2), float(c.r * m2 + c.g * m0 + c.b * m1),
                float(c.r * m1 + c.g * m2 + c.b * m0)});
}
Rgb Contrast(Rgb c, float f) {
  return Clamp({128 + (c.r - 128) * f, 128 + (c.g - 128) * f, 128 + (c.b - 128) * f});
}

Picture BoxBlur(const Picture& p, int r) {
  Picture out = p;
  for (int pass = 0; pass < 2; ++pass) {
    Picture src = out;
    for (int y = 0; y < p.h; ++y)
      for (int x = 0; x < p.w; ++x) {
        Rgb s{};
        int n = 0;
        for (int k = -r; k <= r; ++k) {
          int xx = pass == 0 ? std::clamp(x + k, 0, p.w - 1) : x, yy = pass == 1 ? std::clamp(y + k, 0, p.h - 1) : y;
          Rgb c = src.At(xx, yy);
          s.r += c.r; s.g += c.g; s.b += c.b;
          ++n;
        }
        out.Set(x, y, {s.r / n, s.g / n, s.b / n});
      }
  }
  return out;
}

template <typename F>
Picture Map(const Picture& p, F f) {
  Picture out = p;
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) out.Set(x, y, Clamp(f(p.At(x, y), x, y)));
  return out;
}

void Frame(Picture& p, Rgb c) {
  Fill(p, [&](double x, double y) { return x < 1 || y < 1 || x > p.w - 1 || y > p.h - 1; }, c);
}

}  // namespace

// ---------------------------------------------------------------------------
// Cross-hatch sets

const std::vector<std::string>& HatchKinds() {
  static const std::vector<std::string> k = {"pencil", "ink", "charcoal", "graphite", "pen"};
  return k;
}

bool IsThresholdHatchSet(const std::string& kind) { return kind == "graphite" || kind == "pen"; }

std::string HatchSetName(const std::string& kind) {
  if (kind.empty()) return kind;
  std::string n = kind;
  n[0] = char(std::toupper(static_cast<unsigned char>(n[0])));
  return n;
}

namespace {

// A threshold set for paintings made of hatching strokes (the "graphite" and
// "pen" brushes): no lines of its own, only the paper's answer to each tone.
// Over the dark tones it keeps the paint, over the light ones it gives white
// paper, and in between the change is a threshold, so inside every stroke
// the dark lines stay and the light gaps turn to paper: the hatching of the
// strokes, which follow the forms, is what the finish shows, its lines
// thinning as the tone lightens. "graphite" moves the threshold with the
// paper's tooth, eases it over more tones and lifts the kept paint to grey;
// "pen" cuts clean and keeps its black.
std::array<Picture, 3> MakeThresholdSet(bool pen, uint32_t seed) {
  const int S = kHatchSide;
  auto tooth = MakeOctaves(48, 2, seed * 17u + 3u);
  // The tone level of each of the nine tones, lightest first.
  const double level[9] = {245, 217, 189, 161, 133, 105, 77, 49, 21};
  std::array<Picture, 3> set;
  for (int pic = 0; pic < 3; ++pic) set[pic] = Picture(S, S);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      // The threshold sits in the light tones: a mid tone keeps its lines
      // and the grey between them, only the lightest gaps become paper, so
      // a half-lit face or a dusk sky keeps its tone. Graphite's sits higher
      // still: a pencil drawing aims at lighter values (its darkest are kept
      // off black), and the light lines of a face's half lights stay.
      const double g = pen ? 0.5 : Fbm(tooth, (x + 0.5) / S, (y + 0.5) / S);
      const double centre = pen ? 132 : 158 + 30 * (g - 0.5);
      const double soft = pen ? 10 : 22;
      // What the kept paint is lifted by: pen keeps its black; graphite's
      // darkest lines come out a deep grey, as a pencil never reaches black,
      // with enough range left that a shadow shows its lines and the paper
      // between them instead of one flat grey.
      const float keep = pen ? 0.f : 70.f;
      float t[9];
      for (int k = 0; k < 9; ++k)
        t[k] = keep + (255.f - keep) * Smooth(float(centre - soft), float(centre + soft), float(level[k]));
      for (int pic = 0; pic < 3; ++pic) {
        const int darkest = 8 - 3 * pic;
        set[pic].Set(x, y, {t[darkest - 2], t[darkest - 1], t[darkest]});
      }
    }
  return set;
}

}  // namespace

std::array<Picture, 3> MakeHatchSet(const std::string& kind, uint32_t seed) {
  if (std::find(HatchKinds().begin(), HatchKinds().end(), kind) == HatchKinds().end())
    throw std::runtime_error("unknown hatch kind " + kind);
  if (IsThresholdHatchSet(kind)) return MakeThresholdSet(kind == "pen", seed);
  // Nine tones, added one after another from the lightest: every tone holds
  // the layers of the lighter ones and one more. A layer is drawn by hand:
  // patches of short parallel strokes, each patch at its own slant around the
  // layer's direction, with uneven spacing, tapered ends and varying
  // pressure, so the tones never read as a ruled grid. Ink starts its light
  // tones with stipple dots, the way a pen draws them.
  struct Layer {
    double angle;    // degrees, the layer's stroke direction
    double spacing;  // pixels between strokes in a patch
    double share;    // the part of the patches that are drawn
  };
  const Layer layers[9] = {{-42, 9, 0.7}, {-50, 9, 0.8}, {44, 8, 0.9},   {-36, 7, 1.0}, {14, 8, 1.0},
                           {58, 7, 1.0},   {-68, 7, 1.0}, {30, 6, 1.0},  {-45, 5, 1.0}};
  const bool ink = kind == "ink", charcoal = kind == "charcoal";
  const double width = ink ? 1.0 : charcoal ? 2.4 : 1.3;
  const float dark = ink ? 0.9f : charcoal ? 0.55f : 0.5f;
  auto grain = MakeOctaves(charcoal ? 16 : 32, 3, seed * 13u + 2u);
  const int S = kHatchSide;
  std::vector<float> value(size_t(S) * S, 1.f), layer(size_t(S) * S);
  std::vector<float> tone(size_t(S) * S * 9);
  Rng rng(seed * 13u + 5u);
  // Lays a mark of coverage `cover(d, t)` over the pixels near the segment
  // from (x0, y0) to (x1, y1); d is the distance across, t runs 0..1 along.
  // The tile wraps, so a mark over the edge goes on at the other side.
  auto mark = [&](double x0, double y0, double x1, double y1, double reach, auto cover) {
    const double dx = x1 - x0, dy = y1 - y0, len2 = std::max(1e-9, dx * dx + dy * dy);
    const int bx0 = int(std::floor(std::min(x0, x1) - reach)), bx1 = int(std::ceil(std::max(x0, x1) + reach));
    const int by0 = int(std::floor(std::min(y0, y1) - reach)), by1 = int(std::ceil(std::max(y0, y1) + reach));
    for (int y = by0; y <= by1; ++y)
      for (int x = bx0; x <= bx1; ++x) {
        const double px = x + 0.5 - x0, py = y + 0.5 - y0;
        const double t = std::clamp((px * dx + py * dy) / len2, 0.0, 1.0);
        const double d = std::hypot(px - t * dx, py - t * dy);
        if (d > reach) continue;
        float& l = layer[size_t(((y % S) + S) % S) * S + size_t(((x % S) + S) % S)];
        l = std::max(l, cover(d, t));
      }
  };
  for (int k = 0; k < 9; ++k) {
    std::fill(layer.begin(), layer.end(), 0.f);
    const Layer& L = layers[k];
    const bool dots = ink && k < 2;
    // Patches on a jittered 5 x 5 lattice, large enough to overlap.
    const int grid = 5;
    const double cell = double(S) / grid;
    for (int gy = 0; gy < grid; ++gy)
      for (int gx = 0; gx < grid; ++gx) {
        const double cx = (gx + 0.5) * cell + rng.Range(-0.3, 0.3) * cell;
        const double cy = (gy + 0.5) * cell + rng.Range(-0.3, 0.3) * cell;
        const double radius = cell * rng.Range(0.62, 0.8);
        const double slant = (L.angle + rng.Range(-9, 9)) * 3.14159265 / 180;
        const bool drawn = rng.Uniform() < L.share;
        if (dots) {
          // Stipple: dots scattered over the patch, thinning toward its border.
          const int count = int(radius * radius * 0.07 * (k + 1));
          for (int n = 0; n < count; ++n) {
            const double a = rng.Range(0, 6.2831853), r = radius * std::sqrt(rng.Uniform());
            const double x = cx + r * std::cos(a), y = cy + r * std::sin(a), size = rng.Range(0.6, 1.1);
            if (!drawn || rng.Uniform() < r / radius * 0.6) continue;
            mark(x, y, x, y, size + 1, [&](double d, double) {
              return 1.f - Smooth(float(size - 0.5), float(size + 0.5), float(d));
            });
          }
          continue;
        }
        const double ux = std::cos(slant), uy = std::sin(slant);  // along the strokes
        const double nx = -uy, ny = ux;                          // across them
        for (double across = -radius; across <= radius; across += L.spacing * rng.Range(0.75, 1.3)) {
          const double half = std::sqrt(std::max(0.0, radius * radius - across * across)) * rng.Range(0.7, 1.1);
          if (!drawn || half < 4) continue;
          const double shift = rng.Range(-0.25, 0.25) * half;
          const double bend = rng.Range(-1.2, 1.2);  // a hand's stroke bows a little
          const double sx = cx + nx * across + ux * (shift - half), sy = cy + ny * across + uy * (shift - half);
          const double ex = cx + nx * across + ux * (shift + half), ey = cy + ny * across + uy * (shift + half);
          const float pressure = ink ? 1.f : float(rng.Range(0.55, 1.0));
          const double w = width * (ink ? rng.Range(0.85, 1.15) : rng.Range(0.8, 1.25));
          // Two halves, bowed in the middle.
          const double mx = (sx + ex) / 2 + nx * bend, my = (sy + ey) / 2 + ny * bend;
          for (int part = 0; part < 2; ++part) {
            const double ax = part ? mx : sx, ay = part ? my : sy, bx = part ? ex : mx, by = part ? ey : my;
            mark(ax, ay, bx, by, w + 1.5, [&](double d, double t) {
              const double along = (part + t) / 2;  // 0..1 over the whole stroke
              // Pressure rises at the start and the stroke lifts off at the end.
              const float taper = float(std::min(1.0, along * 6) * std::min(1.0, (1 - along) * 3));
              return (1.f - Smooth(float(w * 0.5 - 0.5), float(w * 0.5 + 0.6), float(d))) * taper * pressure;
            });
          }
        }
      }
    for (int y = 0; y < S; ++y)
      for (int x = 0; x < S; ++x) {
        float cover = layer[size_t(y) * S + x];
        if (!ink) cover *= std::clamp(0.35f + 1.1f * Fbm(grain, (x + 0.5) / S, (y + 0.5) / S), 0.f, 1.f);
        float& v = value[size_t(y) * S + x];
        v *= 1.f - std::clamp(dark * cover, 0.f, 0.97f);
        tone[(size_t(y) * S + x) * 9 + k] = v;
      }
  }
  std::array<Picture, 3> set;
  for (int pic = 0; pic < 3; ++pic) {
    set[pic] = Picture(S, S);
    for (int y = 0; y < S; ++y)
      for (int x = 0; x < S; ++x) {
        const float* t = &tone[(size_t(y) * S + x) * 9];
        // Picture 1 holds tones 9, 8, 7 (blue, green, red), picture 2 tones
        // 6, 5, 4, picture 3 tones 3, 2, 1.
        int darkest = 8 - 3 * pic;
        set[pic].Set(x, y, {255 * t[darkest - 2], 255 * t[darkest - 1], 255 * t[darkest]});
      }
  }
  return set;
}

// ---------------------------------------------------------------------------
// Brush angles

std::array<float, 100> BrushTipAngles(const Picture& sheet) {
  std::array<float, 100> out{};
  for (int cell = 0; cell < 100; ++cell) {
    const int cx = (cell % kSheetCells) * kCellSide, cy = (cell / kSheetCells) * kCellSide;
    double m = 0, mx = 0, my = 0;
    for (int y = 0; y < kCellSide; ++y)
      for (int x = 0; x < kCellSide; ++x) {
        double a = sheet.alpha[size_t(cy + y) * sheet.w + cx + x] / 255.0;
        m += a; mx += a * x; my += a * y;
      }
    if (m <= 0) continue;
    mx /= m; my /= m;
    double sxx = 0, syy = 0, sxy = 0;
    for (int y = 0; y < kCellSide; ++y)
      for (int x = 0; x < kCellSide; ++x) {
        double a = sheet.alpha[size_t(cy + y) * sheet.w + cx + x] / 255.0;
        sxx += a * (x - mx) * (x - mx);
        syy += a * (y - my) * (y - my);
        sxy += a * (x - mx) * (y - my);
      }
    // A round tip has no direction of its own.
    if (std::hypot(sxx - syy, 2 * sxy) < 0.02 * (sxx + syy)) continue;
    out[cell] = float(0.5 * std::atan2(2 * sxy, sxx - syy));
  }
  return out;
}

// ---------------------------------------------------------------------------
// Knob panel element pictures (80 x 50)

const std::vector<std::string>& KnobPictureNames() {
  static const std::vector<std::string> n = {
      "knobslider", "knobknob",   "knobswitch",  "knoblabel",   "knobtext",    "knobslider2",
      "knobbutton", "knobsliderlog", "knobvrelt", "knobparent", "knobmonitor", "knobmonitor2",
      "knobmodul",  "knobmodulg", "knobrandom",  "knobbpass"};
  return n;
}

Picture MakeKnobPicture(const std::string& name) {
  const Rgb ink{225, 225, 228}, dim{120, 122, 130}, accent{240, 170, 60}, green{90, 196, 120};
  Picture p = Panel(80, 50);
  auto track = [&](double y) {
    Fill(p, Box(8, y - 2, 72, y + 2, 2), Rgb{20, 20, 24});
    Fill(p, Box(8, y - 2, 46, y + 2, 2), accent);
  };
  if (name == "knobslider") {
    track(25);
    Fill(p, Box(42, 16, 50, 34, 2), ink);
  } else if (name == "knobsliderlog") {
    track(28);
    for (int i = 0; i < 9; ++i) {
      double x = 8 + 64 * std::log10(1 + i * 9.0 / 8.0 * 1.0) / std::log10(10.0);
      Fill(p, Seg(x, 12, x, 18, 1.2), dim);
    }
    Fill(p, Box(42, 19, 50, 37, 2), ink);
  } else if (name == "knobslider2") {
    for (int i = 0; i < 10; ++i) {
      Rgb c = i < 7 ? green : i < 9 ? accent : Rgb{226, 86, 72};
      Fill(p, Box(8 + i * 6.6, 18, 12.5 + i * 6.6, 32, 1), i < 7 ? c : Mix(c, Rgb{40, 40, 44}, 0.3f));
    }
  } else if (name == "knobknob") {
    Fill(p, Circle(40, 25, 17), Rgb{24, 24, 28});
    Fill(p, Circle(40, 25, 14), Rgb{90, 92, 100});
    Fill(p, Seg(40, 25, 40 + 11 * std::cos(-0.8), 25 + 11 * std::sin(-0.8), 3), accent);
  } else if (name == "knobswitch") {
    Fill(p, Box(20, 16, 60, 34, 9), green);
    Fill(p, Circle(51, 25, 7), ink);
  } else if (name == "knoblabel") {
    Fill(p, Box(10, 16, 62, 21, 2), ink);
    Fill(p, Box(10, 28, 48, 32, 2), dim);
  } else if (name == "knobtext") {
    Fill(p, Box(8, 14, 72, 36, 3), Rgb{18, 18, 22});
    Fill(p, Box(12, 22, 50, 28, 1), ink);
    Fill(p, Box(53, 19, 55, 31), accent);
  } else if (name == "knobbutton") {
    for (int i = 0; i < 3; ++i) Fill(p, Box(8 + i * 22, 16, 26 + i * 22, 34, 3), i == 1 ? accent : Rgb{82, 84, 92});
  } else if (name == "knobvrelt") {
    Fill(p, Box(6, 14, 30, 36, 4), Rgb{72, 61, 56});
    Fill(p, Box(50, 14, 74, 36, 4), Rgb{72, 61, 56});
    Fill(p, Seg(30, 25, 50, 25, 2.5), accent);
    Fill(p, Circle(30, 25, 3), ink);
    Fill(p, Circle(50, 25, 3), ink);
  } else if (name == "knobparent") {
    Fill(p, Box(4, 12, 76, 24, 3), Rgb{90, 92, 100});
    Fill(p, [&](double x, double y) { return x >= 9 && x <= 9 + 6 * (1 - std::fabs(y - 18) / 3); }, ink);
    Fill(p, Box(14, 30, 70, 33, 1), dim);
    Fill(p, Box(14, 38, 58, 41, 1), dim);
  } else if (name == "knobmonitor" || name == "knobmonitor2") {
    const bool big = name == "knobmonitor2";
    const int x0 = big ? 6 : 18, x1 = big ? 74 : 62, y0 = big ? 5 : 10, y1 = big ? 45 : 40;
    Fill(p, Box(x0 - 2, y0 - 2, x1 + 2, y1 + 2, 2), Rgb{16, 16, 18});
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) p.Set(x, y, SceneAt(double(x - x0) / (x1 - x0), double(y - y0) / (y1 - y0)));
  } else if (name == "knobmodul" || name == "knobmodulg") {
    const Rgb c = name == "knobmodulg" ? accent : green;
    Fill(p, [&](double x, double y) { return x > 6 && x < 74 && std::fabs(y - (25 + 11 * std::sin((x - 6) / 68 * 4 * kPi))) < 1.6; }, c);
    if (name == "knobmodulg") Fill(p, Ring(66, 11, 5, 2), ink);
  } else if (name == "knobrandom") {
    Fill(p, Box(24, 9, 56, 41, 6), ink);
    for (auto [x, y] : {std::pair{32.0, 17.0}, {40.0, 25.0}, {48.0, 33.0}, {48.0, 17.0}, {32.0, 33.0}})
      Fill(p, Circle(x, y, 3), Rgb{30, 30, 34});
  } else if (name == "knobbpass") {
    Fill(p, Box(30, 18, 50, 32, 3), Rgb{82, 84, 92});
    Fill(p, Seg(6, 25, 30, 25, 2.5), dim);
    Fill(p, Seg(50, 25, 74, 25, 2.5), dim);
    Fill(p, Seg(14, 25, 14, 10, 2.5), accent);
    Fill(p, Seg(14, 10, 66, 10, 2.5), accent);
    Fill(p, Seg(66, 10, 66, 25, 2.5), accent);
  }
  Frame(p, Rgb{20, 20, 22});
  return p;
}

// ---------------------------------------------------------------------------
// Layer icons: what each layer type does, shown on the small scene.

const std::vector<std::string>& LayerIconNames() {
  static const std::vector<std::string> n = {
      "painted", "input",   "inputplus", "underpaint", "dryreveal", "mask",     "inputnoc", "canvas",   "outline",
      "bw",      "invert",  "orton",     "blur",       "curves",    "curveseq", "hueshift", "levels",   "vignette",
      "vignette2", "tint",  "sharpen",   "denoise",    "texture",   "contrast", "hue2",     "local",    "polarize",
      "noise",   "dynamic", "planet",    "vibrance",   "color",     "painter",  "drawtext", "match"};
  return n;
}

Picture MakeLayerIcon(const std::string& key) {
  const int W = 96, H = 64;
  static const Picture base = Scene(W, H);
  static const Picture painted = [] {
    StyleDef d;
    d.name = "icon";
    d.brush = "filbert";
    d.seed = 71;
    d.palette = {Hex(0x4a86c5), Hex(0xe9d9b8), Hex(0x5f7f8f), Hex(0x6f8a4a), Hex(0x2f4a2a)};
    d.lookStrokes = 900;
    return PaintStyleThumbnail(d, MakeBrushSheet("filbert", 71), W, H);
  }();
  Rng rng(std::hash<std::string>{}(key) & 0xffffff);
  auto vignette = [&](Rgb edge) {
    return Map(base, [&](Rgb c, int x, int y) {
      double d = std::hypot((x - W / 2.0) / (W / 2.0), (y - H / 2.0) / (H / 2.0));
      return Mix(c, edge, float(std::clamp((d - 0.55) * 1.6, 0.0, 1.0)));
    });
  };
  auto edges = [&](const Picture& p) {
    return Map(p, [&](Rgb, int x, int y) {
      int x1 = std::min(x + 1, W - 1), y1 = std::min(y + 1, H - 1);
      float g = std::fabs(Luma(p.At(x1, y)) - Luma(p.At(x, y))) + std::fabs(Luma(p.At(x, y1)) - Luma(p.At(x, y)));
      float v = 255 - std::min(255.f, g * 5);
      return Rgb{v, v, v};
    });
  };
  Picture p;
  if (key == "painted" || key == "painter") {
    p = painted;
    if (key == "painter") p = Map(p, [](Rgb c, int, int) { return Saturate(Contrast(c, 1.15f), 1.2f); });
  } else if (key == "input" || key == "inputnoc") {
    p = base;
    if (key == "inputnoc") p = Map(p, [](Rgb c, int, int) { return Saturate(c, 0.45f); });
  } else if (key == "inputplus") {
    p = base;
    Fill(p, Seg(70, 22, 88, 22, 5), Rgb{255, 255, 255});
    Fill(p, Seg(79, 13, 79, 31, 5), Rgb{255, 255, 255});
  } else if (key == "underpaint") {
    p = Map(BoxBlur(base, 5), [](Rgb c, int, int) { return Saturate(c, 0.8f); });
  } else if (key == "dryreveal") {
    Picture ground = MakeCanvas("weave", 9, 200);
    p = Map(painted, [&](Rgb c, int x, int y) {
      float reveal = float(std::clamp((x - W * 0.35) / (W * 0.3), 0.0, 1.0));
      Rgb g = ground.At(x % ground.w, y % ground.h);
      return Mix(c, Rgb{g.r * 0.95f, g.g * 0.92f, g.b * 0.85f}, reveal * 0.8f);
    });
  } else if (key == "mask") {
    p = Picture(W, H, {0, 0, 0});
    Fill(p, Circle(W * 0.45, H * 0.5, 22), Rgb{255, 255, 255});
    p = BoxBlur(p, 2);
  } else if (key == "canvas" || key == "texture") {
    Picture ground = MakeCanvas(key == "canvas" ? "weave" : "paper", 10, 200);
    p = Map(key == "canvas" ? Picture(W, H, {236, 230, 214}) : base, [&](Rgb c, int x, int y) {
      float g = ground.At(x, y).r / 255.f;
      float k = key == "canvas" ? 0.55f + 0.45f * g : 0.8f + 0.2f * g;
      return Rgb{c.r * k, c.g * k, c.b * k};
    });
  } else if (key == "outline") {
    p = edges(base);
  } else if (key == "bw") {
    p = Map(base, [](Rgb c, int, int) { float l = Luma(c); return Rgb{l, l, l}; });
  } else if (key == "invert") {
    p = Map(base, [](Rgb c, int, int) { return Rgb{255 - c.r, 255 - c.g, 255 - c.b}; });
  } else if (key == "orton") {
    Picture soft = BoxBlur(base, 4);
    p = Map(base, [&](Rgb c, int x, int y) {
      Rgb s = soft.At(x, y);
      return Rgb{255 - (255 - c.r) * (255 - s.r) / 255, 255 - (255 - c.g) * (255 - s.g) / 255,
                 255 - (255 - c.b) * (255 - s.b) / 255};
    });
  } else if (key == "blur" || key == "denoise") {
    p = BoxBlur(base, key == "blur" ? 4 : 1);
  } else if (key == "curves" || key == "contrast") {
    p = Map(base, [&](Rgb c, int, int) { return Contrast(c, key == "curves" ? 1.35f : 1.6f); });
  } else if (key == "curveseq" || key == "levels") {
    p = Map(base, [&](Rgb c, int, int) {
      float lo = key == "levels" ? 60 : 40, hi = key == "levels" ? 220 : 235;
      auto s = [&](float v) { return (v - lo) * 255 / (hi - lo); };
      return Rgb{s(c.r), s(c.g), s(c.b)};
    });
  } else if (key == "hueshift" || key == "hue2") {
    p = Map(base, [&](Rgb c, int, int) { return HueTurn(c, key == "hueshift" ? 60 : -90); });
  } else if (key == "vignette") {
    p = vignette({10, 10, 12});
  } else if (key == "vignette2") {
    p = vignette({250, 250, 250});
  } else if (key == "tint") {
    p = Map(base, [](Rgb c, int, int) { float l = Luma(c); return Rgb{l * 1.07f + 12, l * 0.95f + 6, l * 0.78f}; });
  } else if (key == "sharpen" || key == "local") {
    Picture soft = BoxBlur(base, key == "sharpen" ? 1 : 5);
    p = Map(base, [&](Rgb c, int x, int y) {
      Rgb s = soft.At(x, y);
      float k = key == "sharpen" ? 1.6f : 1.1f;
      return Rgb{c.r + (c.r - s.r) * k, c.g + (c.g - s.g) * k, c.b + (c.b - s.b) * k};
    });
  } else if (key == "polarize") {
    p = Map(base, [](Rgb c, int, int) {
      auto q = [](float v) { return std::round(v / 64) * 64; };
      return Rgb{q(c.r), q(c.g), q(c.b)};
    });
  } else if (key == "noise") {
    p = Map(base, [&](Rgb c, int, int) { float n = float(rng.Gauss() * 22); return Rgb{c.r + n, c.g + n, c.b + n}; });
  } else if (key == "dynamic" || key == "vibrance") {
    p = Map(base, [&](Rgb c, int, int) { return key == "dynamic" ? Saturate(Contrast(c, 1.3f), 1.4f) : Saturate(c, 1.7f); });
  } else if (key == "planet") {
    p = Picture(W, H, {20, 22, 30});
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        double dx = (x - W / 2.0) / (H / 2.0), dy = (y - H / 2.0) / (H / 2.0), r = std::hypot(dx, dy);
        if (r > 1) continue;
        double a = std::atan2(dy, dx) / (2 * kPi) + 0.5;
        p.Set(x, y, SceneAt(a, 1 - r * 0.98));
      }
  } else if (key == "color") {
    p = Map(base, [](Rgb c, int, int) { return Mix(c, Rgb{230, 120, 60}, 0.35f); });
  } else if (key == "drawtext") {
    p = base;
    Fill(p, Box(12, 40, 84, 54, 2), Rgb{20, 20, 24}, 0.7f);
    for (int i = 0; i < 6; ++i) Fill(p, Box(16 + i * 11, 44, 24 + i * 11, 50, 1), Rgb{250, 250, 250});
  } else if (key == "match") {
    p = Map(base, [&](Rgb c, int x, int) {
      return x < W / 2 ? c : Mix(HueTurn(c, 25), Rgb{c.r * 1.1f + 20, c.g * 0.95f, c.b * 0.8f}, 0.5f);
    });
    Fill(p, Seg(W / 2.0, 0, W / 2.0, H, 1.5), Rgb{255, 255, 255});
  } else {
    throw std::runtime_error("no layer icon for " + key);
  }
  Frame(p, Rgb{20, 20, 22});
  return p;
}

// ---------------------------------------------------------------------------
// Film looks

const std::vector<std::string>& FilmLookNames() {
  static const std::vector<std::string> n = {"warm_summer", "cool_morning", "faded_print", "silver_gelatin",
                                             "sepia_tone", "cross_process", "soft_pastel"};
  return n;
}

Picture MakeFilmLook(const std::string& name) {
  constexpr int L = 8, N = L * L, S = L * L * L;
  auto s = [](float v, float k) {  // contrast around the middle, ends kept
    float t = v < 0.5f ? 0.5f * std::pow(2 * v, 1 + k) : 1 - 0.5f * std::pow(2 * (1 - v), 1 + k);
    return std::clamp(t, 0.f, 1.f);
  };
  std::function<Rgb(float, float, float)> look;
  if (name == "warm_summer") {
    look = [&](float r, float g, float b) { return Rgb{s(r, 0.15f) * 1.05f + 0.02f, s(g, 0.12f) * 1.01f, s(b, 0.1f) * 0.88f}; };
  } else if (name == "cool_morning") {
    look = [&](float r, float g, float b) { return Rgb{0.03f + r * 0.9f, 0.02f + g * 0.97f, 0.05f + b * 1.0f}; };
  } else if (name == "faded_print") {
    look = [&](float r, float g, float b) {
      float l = 0.3f * r + 0.59f * g + 0.11f * b;
      auto f = [&](float c, float warm) { return 0.09f + 0.82f * (l + (c - l) * 0.7f) + warm; };
      return Rgb{f(r, 0.02f), f(g, 0.0f), f(b, -0.02f)};
    };
  } else if (name == "silver_gelatin") {
    look = [&](float r, float g, float b) {
      float l = s(0.3f * r + 0.59f * g + 0.11f * b, 0.35f);
      return Rgb{l, l, l};
    };
  } else if (name == "sepia_tone") {
    look = [&](float r, float g, float b) {
      float l = s(0.3f * r + 0.59f * g + 0.11f * b, 0.1f);
      return Rgb{0.06f + l * 0.98f, 0.03f + l * 0.86f, l * 0.66f};
    };
  } else if (name == "cross_process") {
    look = [&](float r, float g, float b) { return Rgb{s(r, 0.5f), s(g, 0.25f) * 1.03f, 0.12f + 0.72f * b}; };
  } else if (name == "soft_pastel") {
    look = [&](float r, float g, float b) {
      float l = 0.3f * r + 0.59f * g + 0.11f * b;
      auto f = [&](float c) { return 0.12f + 0.86f * (l + (c - l) * 0.6f); };
      return Rgb{f(r), f(g), f(b)};
    };
  } else {
    throw std::runtime_error("no film look " + name);
  }
  Picture p(S, S);
  for (int i = 0; i < S * S; ++i) {
    const int r = i % N, g = (i / N) % N, b = i / (N * N);
    Rgb c = look(r / float(N - 1), g / float(N - 1), b / float(N - 1));
    p.Set(i % S, i / S, Clamp({c.r * 255, c.g * 255, c.b * 255}));
  }
  return p;
}

// ---------------------------------------------------------------------------
// Group face plates

const std::vector<std::string>& FacePlateNames() {
  static const std::vector<std::string> n = {"metal", "scratched", "blueprint", "wood", "hazard", "grunge", "perforated"};
  return n;
}

Picture MakeFacePlate(const std::string& name, uint32_t seed) {
  const int W = 256, H = 160;
  Picture p(W, H);
  Rng rng(seed);
  auto fine = MakeOctaves(8, 4, seed + 1);
  auto streak = MakeOctaves(2, 3, seed + 2);
  auto brushed = [&](double x, double y) {
    float s = Fbm(streak, x / W * 0.25, y / H * 8.0);
    float v = 150 + 40 * s + 15 * Fbm(fine, x / W, y / H);
    return Rgb{v, v + 2, v + 6};
  };
  if (name == "metal" || name == "scratched") {
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) p.Set(x, y, brushed(x, y));
    if (name == "scratched")
      for (int i = 0; i < 70; ++i) {
        double x0 = rng.Range(0, W), y0 = rng.Range(0, H), a = rng.Range(-0.6, 0.6), l = rng.Range(10, 60);
        Fill(p, Seg(x0, y0, x0 + l * std::cos(a), y0 + l * std::sin(a), 0.8), rng.Uniform() < 0.5 ? Rgb{220, 222, 226} : Rgb{80, 82, 86}, 0.6f);
      }
  } else if (name == "blueprint") {
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        float n = 8 * Fbm(fine, double(x) / W, double(y) / H);
        p.Set(x, y, {28 + n, 72 + n, 140 + n});
        if (x % 16 == 0 || y % 16 == 0) p.Blend(x, y, {190, 210, 240}, x % 64 == 0 || y % 64 == 0 ? 0.55f : 0.25f);
      }
  } else if (name == "wood") {
    auto rings = MakeOctaves(3, 3, seed + 3);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        double u = double(x) / W, v = double(y) / H;
        double r = v * 18 + 2.5 * Fbm(rings, u, v) + 0.3 * Fbm(fine, u * 2, v * 0.5);
        float g = float(0.5 + 0.5 * std::sin(r * 2 * kPi));
        g = g * g;
        p.Set(x, y, Mix(Hex(0xb07a45), Hex(0x6b4423), g * 0.8f + 0.1f * Fbm(fine, u, v)));
      }
  } else if (name == "hazard") {
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        bool stripe = int(std::floor((x + y) / 32.0)) % 2 == 0;
        float n = 16 * Fbm(fine, double(x) / W, double(y) / H);
        p.Set(x, y, stripe ? Rgb{240 - n, 190 - n, 30} : Rgb{30 + n * 0.5f, 30 + n * 0.5f, 30 + n * 0.5f});
      }
  } else if (name == "grunge") {
    auto stains = MakeOctaves(4, 5, seed + 4);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        float s = Fbm(stains, double(x) / W, double(y) / H);
        float v = 30 + 70 * s * s + 18 * Fbm(fine, double(x) / W * 3, double(y) / H * 3);
        p.Set(x, y, {v * 1.05f, v, v * 0.9f});
      }
  } else if (name == "perforated") {
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) p.Set(x, y, Mix(brushed(x, y), Rgb{60, 62, 66}, 0.55f));
    for (int y = 8; y < H; y += 16)
      for (int x = (y / 16) % 2 ? 16 : 8; x < W; x += 16) {
        Fill(p, Circle(x, y, 4.5), Rgb{12, 12, 14});
        Fill(p, Ring(x, y, 5, 1.0), Rgb{150, 152, 156}, 0.5f);
      }
  } else {
    throw std::runtime_error("no face plate " + name);
  }
  return p;
}

// ---------------------------------------------------------------------------

namespace {

Picture Graticule(const std::string& name) {
  const Rgb line{90, 110, 100}, faint{45, 55, 50};
  if (name == "vectorscope") {
    Picture p(256, 256, {0, 0, 0});
    Fill(p, Ring(128, 128, 120, 1.5), line);
    Fill(p, Ring(128, 128, 60, 1), faint);
    Fill(p, Seg(8, 128, 248, 128, 1), faint);
    Fill(p, Seg(128, 8, 128, 248, 1), faint);
    // The targets of the six primary and secondary colours, and the skin line.
    const double angles[6] = {103, 167, 241, 283, 347, 61};
    for (double a : angles) {
      double r = a * kPi / 180, x = 128 + 90 * std::cos(r), y = 128 - 90 * std::sin(r);
      Fill(p, [&](double px, double py) { return std::fabs(px - x) <= 6 && std::fabs(py - y) <= 6 && (std::fabs(px - x) >= 5 || std::fabs(py - y) >= 5); }, line);
    }
    double skin = 123 * kPi / 180;
    Fill(p, Seg(128, 128, 128 + 118 * std::cos(skin), 128 - 118 * std::sin(skin), 1), Rgb{120, 100, 70});
    return p;
  }
  const bool parade = name == "rgbparade";
  Picture p(parade ? 384 : 256, 256, {0, 0, 0});
  for (int i = 0; i <= 10; ++i) {
    double y = 8 + i * 24.0;
    Fill(p, Seg(0, y, p.w, y, i % 5 == 0 ? 1.4 : 0.8), i % 5 == 0 ? line : faint);
  }
  if (parade)
    for (int k = 1; k < 3; ++k) Fill(p, Seg(k * 128.0, 0, k * 128.0, 256, 1.5), line);
  return p;
}

// The material chain pictures: where the material relief sits in the order
// of the finishing steps (before the outline, after the canvas, last).
Picture ChainPicture(int index) {
  Picture p = Panel(120, 34, {48, 50, 56}, {36, 37, 42});
  const Rgb step{96, 98, 108}, mat{240, 170, 60};
  for (int i = 0; i < 4; ++i) {
    double x0 = 6 + i * 28;
    if (i < 3) Fill(p, Seg(x0 + 20, 17, x0 + 28, 17, 2), Rgb{150, 150, 158});
    const bool material = i == index + (index > 0 ? 1 : 0);
    Fill(p, Box(x0, 8, x0 + 20, 26, 3), material ? mat : step);
    if (material) {
      Fill(p, Circle(x0 + 10, 17, 6), Rgb{250, 236, 210});
      Fill(p, Circle(x0 + 8, 15, 2.2), Rgb{255, 255, 255});
    }
  }
  return p;
}

// The icon sheet shown on a folded group: a small stack of effect cards.
Picture LibrarySheet() {
  Picture p(96, 48, {0, 0, 0});
  std::fill(p.alpha.begin(), p.alpha.end(), 0.f);
  const Rgb cards[3] = {Hex(0x6b5b52), Hex(0x7d6b60), Hex(0x94806f)};
  for (int i = 0; i < 3; ++i) {
    Picture card(96, 48, cards[i]);
    Inside in = Box(20 + i * 8, 6 + i * 6, 68 + i * 8, 30 + i * 6, 4);
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 96; ++x) {
        int n = 0;
        for (int s = 0; s < 16; ++s) n += in(x + (s % 4 + 0.5) / 4, y + (s / 4 + 0.5) / 4);
        if (!n) continue;
        float a = n / 16.f;
        size_t k = size_t(y) * 96 + x;
        Rgb c = cards[i];
        if (i == 2 && y > 20 + i * 6 && y < 24 + i * 6 && x > 30 + i * 8 && x < 58 + i * 8) c = Rgb{230, 230, 230};
        p.Blend(x, y, c, a);
        p.alpha[k] = std::max(p.alpha[k], 255.f * a);
      }
  }
  return p;
}

Picture PlugIcon(int side) {
  Picture p(side, side, {0, 0, 0});
  std::fill(p.alpha.begin(), p.alpha.end(), 0.f);
  const double s = side / 64.0;
  std::vector<Inside> parts = {Box(14 * s, 22 * s, 50 * s, 56 * s, 5 * s), Circle(32 * s, 20 * s, 9 * s),
                               Circle(52 * s, 39 * s, 8 * s)};
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      int n = 0;
      for (int k = 0; k < 16; ++k) {
        double px = x + (k % 4 + 0.5) / 4, py = y + (k / 4 + 0.5) / 4;
        n += std::any_of(parts.begin(), parts.end(), [&](const Inside& f) { return f(px, py); });
      }
      if (!n) continue;
      p.Set(x, y, Mix(Hex(0x6fb3e0), Hex(0x2f6e9e), float(y) / side));
      p.alpha[size_t(y) * side + x] = 255.f * n / 16;
    }
  return p;
}

// The picture the layered-file export points to: the painting taken apart
// into its layers (canvas, paint, outline), drawn as a slanted stack.
Picture LayerInfoPicture() {
  const int W = 480, H = 320;
  Picture out = Panel(W, H, {52, 54, 60}, {30, 31, 35});
  Picture paint = MakeLayerIcon("painted");
  Picture canvas = MakeCanvas("weave", 12, 200);
  Picture lines = Scene(96, 64);
  const int lw = 220, lh = 140;
  for (int layer = 0; layer < 3; ++layer) {
    const double ox = 30 + layer * 75, oy = 190 - layer * 75;
    for (int y = 0; y < lh; ++y)
      for (int x = 0; x < lw; ++x) {
        // A sheared sheet: each row moves right as it goes up.
        int px = int(ox + x + (lh - y) * 0.45), py = int(oy + y * 0.6);
        if (px < 0 || py < 0 || px >= W || py >= H) continue;
        double u = double(x) / lw, v = double(y) / lh;
        Rgb c;
        float a = 1.f;
        if (layer == 0) {
          c = canvas.At(x % canvas.w, y % canvas.h);
          c = {c.r * 0.96f, c.g * 0.93f, c.b * 0.86f};
        } else if (layer == 1) {
          c = paint.At(std::min(95, int(u * 96)), std::min(63, int(v * 64)));
          a = 0.92f;
        } else {
          int ix = std::min(94, int(u * 95)), iy = std::min(62, int(v * 63));
          float g = std::fabs(Luma(lines.At(ix + 1, iy)) - Luma(lines.At(ix, iy))) +
                    std::fabs(Luma(lines.At(ix, iy + 1)) - Luma(lines.At(ix, iy)));
          c = {25, 22, 20};
          a = std::min(1.f, g / 12.f);
        }
        bool edge = x == 0 || y == 0 || x == lw - 1 || y == lh - 1;
        out.Blend(px, py, edge ? Rgb{220, 220, 225} : c, edge ? 0.9f : a);
      }
  }
  return out;
}

}  // namespace

Picture SampleScene(int w, int h) { return Scene(w, h); }

std::vector<std::string> ExtrasModuleNames() {
  std::vector<std::string> n = KnobPictureNames();
  for (const auto* list : {&LayerIconNames(), &FacePlateNames()}) n.insert(n.end(), list->begin(), list->end());
  for (const char* k : {"vectorscope", "waveform", "rgbparade", "library", "plugin", "miniplug"}) n.push_back(k);
  return n;
}
Picture PanelGround(int w, int h) { return Panel(w, h); }

void WriteExtras(const fs::path& share) {
  const fs::path modules = share / "Modules";
  for (const std::string& kind : HatchKinds()) {
    std::array<Picture, 3> set = MakeHatchSet(kind, 301);
    for (int i = 0; i < 3; ++i)
      SavePng(set[i], share / "oversketch" / (HatchSetName(kind) + ".pn" + std::to_string(i + 1)));
  }
  for (const std::string& n : KnobPictureNames()) SavePng(MakeKnobPicture(n), modules / (n + ".png"));
  for (const std::string& n : LayerIconNames()) SavePng(MakeLayerIcon(n), modules / (n + ".png"));
  uint32_t plateSeed = 400;
  for (const std::string& n : FacePlateNames()) SavePng(MakeFacePlate(n, plateSeed++), modules / (n + ".png"));
  for (const char* n : {"vectorscope", "waveform", "rgbparade"}) SavePng(Graticule(n), modules / (std::string(n) + ".png"));
  for (int i = 0; i < 3; ++i) {
    CISImageEx img;
    Picture pic = ChainPicture(i);
    std::vector<uint8_t> px = pic.Rgb8();
    const fs::path file = modules / ("chain" + std::to_string(i + 1) + ".bmp");
    CreateFolders(modules);
    if (img.CreateFromRGB(px.data(), pic.w, pic.h) != kISOk || img.SaveFile(file, 2) != kISOk)
      throw std::runtime_error(file.string() + ": cannot write");
  }
  SavePng(LibrarySheet(), modules / "library.png", true);
  SavePng(PlugIcon(64), modules / "plugin.png", true);
  SavePng(PlugIcon(24), modules / "miniplug.png", true);
  SaveJpeg(LayerInfoPicture(), share / "objectpacks" / "layerinfo.jpg");
  for (const std::string& n : FilmLookNames()) SavePng(MakeFilmLook(n), share / "film" / (n + ".png"));
}

}  // namespace wyl::gen
