#include "content/generators/brush_sheets.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace wyl::gen {

namespace {

struct Tip {
  std::vector<float> cover;   // 0..1
  std::vector<float> relief;  // 0..1, the paint's light and dark
  Tip() : cover(kCellSide * kCellSide, 0.f), relief(kCellSide * kCellSide, 0.5f) {}
  float& C(int x, int y) { return cover[y * kCellSide + x]; }
  float& R(int x, int y) { return relief[y * kCellSide + x]; }
};

// Hairs running along x inside an outline: each hair has its own place
// across the tip, width, strength and start and end, so the dab shows
// streaks and ragged ends. `outline(x, y)` gives 0..1 for the shape; the
// ragged ends and breaks shrink with `scale`, the tip's size.
template <typename Outline>
void Bristles(Tip& t, Rng& rng, int hairs, double across0, double across1, double len0,
              double len1, float gapDepth, float dryness, Outline outline, double scale = 1.0,
              double clump = 1.0, double widthLo = 0.6, double widthHi = 1.5) {
  std::vector<float> hairSum(kCellSide * kCellSide, 0.f);
  for (int k = 0; k < hairs; ++k) {
    double yc = rng.Range(across0, across1);
    // Hairs gather in clumps, wide enough to stay visible when the tip is
    // laid at a fraction of its size.
    double width = clump * rng.Range(widthLo, widthHi);
    double start = len0 + scale * rng.Range(0, 10);
    double end = len1 - scale * rng.Range(0, 14);
    float strength = float(rng.Range(0.55, 1.0));
    double breakAt = rng.Uniform() < dryness ? rng.Range(start, end) : 1e9;
    double breakLen = scale * rng.Range(4, 18);
    for (int y = std::max(0, int(yc - 3 * width)); y <= std::min(kCellSide - 1, int(yc + 3 * width)); ++y) {
      float across = float(std::exp(-0.5 * std::pow((y + 0.5 - yc) / width, 2)));
      for (int x = std::max(0, int(start)); x <= std::min(kCellSide - 1, int(end)); ++x) {
        if (x > breakAt && x < breakAt + breakLen) continue;
        float along = Smooth(float(start), float(start + 6 * scale), float(x)) *
                      (1 - Smooth(float(end - 8 * scale), float(end), float(x)));
        hairSum[y * kCellSide + x] += across * along * strength;
      }
    }
  }
  for (int y = 0; y < kCellSide; ++y)
    for (int x = 0; x < kCellSide; ++x) {
      // Overlapping hairs saturate softly, so the gaps between them stay visible.
      float h = 1.f - std::exp(-0.9f * hairSum[y * kCellSide + x] / float(clump));
      float o = outline(x + 0.5, y + 0.5);
      t.C(x, y) = o * (1 - gapDepth + gapDepth * h);
      t.R(x, y) = 0.2f + 0.8f * h;
    }
}

// Paper or sponge grain: cover is cut where the grain is low.
// `stretch` draws the grain that many times longer along x, the tip's
// length, than across it.
void Grain(Tip& t, uint32_t seed, int cells, float cut, float soft, double stretch = 1.0) {
  auto oct = MakeOctaves(cells, 3, seed);
  for (int y = 0; y < kCellSide; ++y)
    for (int x = 0; x < kCellSide; ++x) {
      float g = Fbm(oct, x / double(kCellSide) / stretch, y / double(kCellSide));
      t.C(x, y) *= Smooth(cut - soft, cut + soft, g);
      t.R(x, y) = t.R(x, y) * 0.5f + g * 0.5f;
    }
}

double Ellipse(double x, double y, double cx, double cy, double rx, double ry, double edge) {
  double d = std::sqrt(std::pow((x - cx) / rx, 2) + std::pow((y - cy) / ry, 2));
  return 1 - Smooth(float(1 - edge), 1.f, float(d));
}

// The run paints its underpaint with the first half of a sheet and its
// detail with the second, at one size range. The painting brushes are
// therefore smaller in the second half, as a painter takes smaller brushes
// for the detail: each detail tip is drawn at 35 to 60 % of the full size.
bool IsDetailCell(int cell) { return cell >= kSheetCells * kSheetCells / 2; }

double DetailTipScale(int cell, Rng& rng) { return IsDetailCell(cell) ? rng.Range(0.35, 0.6) : 1.0; }

// Touches of paint for a divisionist picture, each laid with the tip of a
// small round brush. An underpaint tip holds a small cluster of three to
// five touches, each with its own amount of paint (its relief, so the
// touches of one stroke differ a little in tone); a detail tip is one
// smaller touch, for precision. Every touch is a short, slightly uneven oval
// with a firm edge: its paint lies nearly flat, as a brush leaves it, with
// the faint streaks of the hairs along it and a low shoulder at its rim. A
// dome of paint on every dot, lit from one side, read as a field of bubbles.
void Dots(Tip& t, int i, Rng& rng) {
  const double c = kCellSide / 2.0;
  const bool detail = IsDetailCell(i);
  const int count = detail ? 1 : 3 + rng.Int(3);
  for (int k = 0; k < count; ++k) {
    const double r = detail ? rng.Range(5.5, 8.5) : rng.Range(9, 13);
    double x = c, y = c;
    if (count > 1) {
      // Spread round the centre, far enough apart that the touches stay separate.
      const double a = 6.2831853 * (k + rng.Range(-0.15, 0.15)) / count;
      const double d = rng.Range(1.05, 1.35) * r / std::sin(3.14159265 / count);
      x += std::cos(a) * d;
      y += std::sin(a) * d;
    }
    // Longer along the stroke than across it, turned a little off it.
    const double ecc = rng.Range(1.1, 1.3), turn = rng.Range(-0.35, 0.35);
    const double w3 = rng.Range(0, 6.2831853), w5 = rng.Range(0, 6.2831853);
    const float paint = float(rng.Range(0.35, 0.85));
    const double streak = rng.Range(0, 6.2831853), hairs = rng.Range(0.9, 1.4);
    const double ct = std::cos(turn), st = std::sin(turn);
    const int reach = int(r * ecc) + 3;
    for (int yy = std::max(0, int(y) - reach); yy <= std::min(kCellSide - 1, int(y) + reach); ++yy)
      for (int xx = std::max(0, int(x) - reach); xx <= std::min(kCellSide - 1, int(x) + reach); ++xx) {
        const double dx = xx + 0.5 - x, dy = yy + 0.5 - y;
        const double u = (dx * ct + dy * st) / ecc, v = -dx * st + dy * ct;
        // An uneven rim, as the hairs leave it.
        const double angle = std::atan2(v, u);
        const double rim = r * (1 + 0.07 * std::sin(3 * angle + w3) + 0.04 * std::sin(5 * angle + w5));
        const double d = std::hypot(u, v) / rim;
        const float cover = 1 - Smooth(0.85f, 1.f, float(d));
        if (cover <= t.C(xx, yy)) continue;
        t.C(xx, yy) = cover;
        // Flat paint with a low shoulder toward the rim and the hairs'
        // streaks along the touch.
        const float shoulder = 0.1f * (1 - Smooth(0.55f, 1.f, float(d)));
        const float hair = float(0.05 * std::sin(v / r * hairs * 9 + streak) + 0.03 * std::sin(v / r * hairs * 21));
        t.R(xx, yy) = std::clamp(paint + shoulder + hair, 0.f, 1.f);
      }
  }
}

// A fan brush tapped on the canvas: a tuft of separate leaves, not a pull.
// Each leaf is a small pointed lens turned outward from the tuft's foot, with
// its own amount of paint (its relief, so the leaves of one dab differ in
// tone) and a faint midrib; the gaps between the leaves let the paint below
// show, so a mass of foliage breaks into flecks of light and shade. The
// underpaint tips hold a loose tuft of five to eight leaves; the detail tips
// two or three leaves laid nearly on one another, a compact dab that can
// follow an edge.
void LeafTuft(Tip& t, int i, Rng& rng) {
  const double c = kCellSide / 2.0;
  const bool detail = IsDetailCell(i);
  const int count = detail ? 2 + rng.Int(2) : 5 + rng.Int(4);
  const double spreadX = detail ? 6 : 26, spreadY = detail ? 5 : 19;
  // The foot of the tuft, below its middle: the leaves fan out from it.
  const double footX = c + rng.Range(-4, 4), footY = c + (detail ? 30 : 44);
  for (int k = 0; k < count; ++k) {
    // Places spread evenly round the tuft with some jitter, so that the
    // leaves overlap a little but never melt into one blob.
    const double a = 6.2831853 * (k + rng.Range(-0.3, 0.3)) / count;
    const double d = std::sqrt(rng.Range(0.15, 1.0));
    const double x = c + std::cos(a) * d * spreadX, y = c + std::sin(a) * d * spreadY;
    const double len = (detail ? rng.Range(18, 26) : rng.Range(26, 38)) * 0.5;
    const double wid = (detail ? rng.Range(8, 12) : rng.Range(10, 15)) * 0.5;
    const double turn = std::atan2(y - footY, x - footX) + rng.Range(-0.45, 0.45);
    const double ct = std::cos(turn), st = std::sin(turn);
    const float paint = float(rng.Range(0.3, 0.9));
    const int reach = int(len + 2);
    for (int yy = std::max(0, int(y) - reach); yy <= std::min(kCellSide - 1, int(y) + reach); ++yy)
      for (int xx = std::max(0, int(x) - reach); xx <= std::min(kCellSide - 1, int(x) + reach); ++xx) {
        const double dx = xx + 0.5 - x, dy = yy + 0.5 - y;
        const double u = (dx * ct + dy * st) / len, v = -dx * st + dy * ct;
        if (std::fabs(u) >= 1) continue;
        // Pointed at both ends, widest a little before the middle.
        const double half = wid * std::pow(1 - u * u, 0.75) * (1 + 0.15 * u);
        const double across = std::fabs(v) / std::max(0.3, half);
        // Full in the middle two fifths of its width, fading out over the
        // rest: neighbouring leaves melt at their borders. With a hard rim
        // they lay as chips, and a cup's rim or a helmet's light broke into
        // a ragged, speckled mosaic.
        const float cover = 1 - Smooth(0.4f, 1.f, float(across));
        if (cover <= t.C(xx, yy)) continue;
        t.C(xx, yy) = cover;
        // A dome of paint lit from the upper left, with a thin groove along
        // the middle where the hair parted.
        const float dome = float(std::max(0.0, 1 - across * across)) * 0.22f;
        const float rib = float(std::exp(-v * v * 2.5)) * 0.12f;
        t.R(xx, yy) = std::clamp(paint + dome - rib - float((dx + dy) / (len + wid)) * 0.05f, 0.f, 1.f);
      }
  }
}

// A filbert's paint is smooth and blends into its neighbours: the hairs'
// relief is kept at half strength and fades out with the coverage toward the
// edge, so the edge of a dab does not darken into an outline.
void SoftenFilbert(Tip& t) {
  for (size_t p = 0; p < t.relief.size(); ++p)
    t.relief[p] = 0.6f + 0.5f * std::clamp(t.cover[p], 0.f, 1.f) * (t.relief[p] - 0.6f);
}

// A watercolour wash: two to four touches of the brush that ran together
// into one pool with a ragged border (never an oval), the pigment settled
// toward one side and into the paper's grain, and a dried rim where the
// pool's edge held the pigment; some loose pools carry a bloom, a pale patch
// with a frilled dark edge where wetter paint crept back in. The first half of
// the sheet holds broad, loose washes; the second half smaller, compact ones
// laid last over the dry paper, with a soft border and only a trace of rim so
// that neighbouring small washes merge instead of outlining each other.
void WashTip(Tip& t, int i, Rng& rng) {
  const double c = kCellSide / 2.0;
  const bool firm = IsDetailCell(i);
  const double size = firm ? rng.Range(0.45, 0.75) : rng.Range(0.82, 1.0);
  // Loose washes are long sweeps laid along the form, firm ones compact
  // touches; the pool's reach stays inside its cell, warp and fringe included.
  const double len = firm ? rng.Range(30, 40) * size : rng.Range(40, 46) * size;
  const double wid = firm ? rng.Range(14, 28) * size : rng.Range(10, 18) * size;
  struct Touch {
    double x, y, rx, ry;
  };
  const int touches = firm ? 2 + rng.Int(3) : 3 + rng.Int(3);
  std::vector<Touch> touch;
  for (int k = 0; k < touches; ++k) {
    const double along = len * (-0.5 + (k + 0.5) / touches) + rng.Range(-3, 3) * size;
    touch.push_back({c + along, c + rng.Range(-0.3, 0.3) * wid, len * (firm ? rng.Range(0.6, 0.85) : rng.Range(0.4, 0.55)),
                     wid * rng.Range(0.6, 1.0)});
  }
  // Where the pigment pools: a direction across the wash and how strongly.
  const double poolAngle = rng.Range(0, 6.2831853), pool = rng.Range(0.03, 0.1);
  const double pdx = std::cos(poolAngle) / len, pdy = std::sin(poolAngle) / wid;
  // The body stays above the coverage the stroke search weighs (about 0.8),
  // so a wash is placed by its whole pool and not only by its rim.
  const float body = float(firm ? rng.Range(0.88, 0.94) : rng.Range(0.86, 0.92));
  const float rimGain = float(firm ? rng.Range(0.02, 0.05) : rng.Range(0.02, 0.07));
  // Softness of the border in field units: both kinds feather over a few
  // pixels, so a small wash fades into the one beside it.
  const float soft = float(firm ? rng.Range(0.06, 0.12) : rng.Range(0.05, 0.12));
  const float rimWidth = float(rng.Range(0.08, 0.16));
  const float granulation = float(firm ? rng.Range(0.1, 0.25) : rng.Range(0.15, 0.4));
  // Blooms only in the loose washes: a firm wash dried before any came back.
  const bool bloom = !firm && rng.Uniform() < 0.3;
  const Touch& bt = touch[size_t(rng.Int(touches))];
  const double ba = rng.Range(0, 6.2831853);
  const double bx = bt.x + std::cos(ba) * bt.rx * 0.55, by = bt.y + std::sin(ba) * bt.ry * 0.55;
  const double br = rng.Range(0.45, 0.75) * wid;
  const uint32_t s = 9500u + uint32_t(i) * 7u;
  auto ragged = MakeOctaves(12, 3, s + 1), grain = MakeOctaves(40, 2, s + 2), flow = MakeOctaves(4, 2, s + 3),
       frill = MakeOctaves(14, 2, s + 4), warpX = MakeOctaves(4, 2, s + 5), warpY = MakeOctaves(4, 2, s + 6);
  const double warp = rng.Range(4, 7) * size;
  constexpr float kLevel = 0.34f;
  for (int y = 0; y < kCellSide; ++y)
    for (int x = 0; x < kCellSide; ++x) {
      const double u = x / double(kCellSide), v = y / double(kCellSide);
      // The touches as a smooth field, read through a slow warp so that the
      // outline wanders off the touches' ellipses; the pool is where the
      // field passes a level, the noise on it ragging the border into bays.
      const double wx = x + 0.5 + warp * (Fbm(warpX, u, v) - 0.5) * 2, wy = y + 0.5 + warp * (Fbm(warpY, u, v) - 0.5) * 2;
      float field = 0;
      for (const Touch& k : touch) {
        const double qx = (wx - k.x) / k.rx, qy = (wy - k.y) / k.ry;
        field += float(std::exp(-1.6 * (qx * qx + qy * qy)));
      }
      field += 0.3f * (Fbm(ragged, u, v) - 0.5f);
      const float e = field - kLevel;
      if (e <= 0) continue;
      const float edge = Smooth(0, soft, e);
      const float rim = 1 - Smooth(soft, soft + rimWidth, e);
      const float g = Fbm(grain, u, v), f = Fbm(flow, u, v);
      const double side = (x + 0.5 - c) * pdx + (y + 0.5 - c) * pdy;
      // Thicker where the pool settled, thinner where the water carried the
      // paint on, and the grain catching pigment in its hollows.
      float cover = body * float(1 + pool * side) * (0.97f + 0.06f * f);
      // Grain: the paper's peaks stay paler, the hollows hold the pigment.
      cover *= 1 - granulation * Smooth(0.6f, 0.8f, g);
      if (bloom) {
        const double bd = std::hypot(x + 0.5 - bx, y + 0.5 - by) / br + 0.8 * (Fbm(frill, u, v) - 0.5);
        if (bd < 1) cover *= 0.7f + 0.3f * Smooth(0.6f, 1.0f, float(bd));
        cover += 0.2f * Smooth(0.84f, 0.96f, float(bd)) * (1 - Smooth(0.96f, 1.06f, float(bd)));
      }
      cover += rimGain * rim;
      t.C(x, y) = std::clamp(cover * edge, 0.f, 1.f);
      // The relief: the rim and the settled side a little darker, the
      // grain's peaks a little lighter.
      t.R(x, y) = std::clamp(0.62f - 0.1f * rim + 0.12f * (g - 0.5f) - 0.04f * float(side), 0.f, 1.f);
    }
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
    const float pressure = pen ? 1.f : float(rng.Range(0.92, 1.0));
    const double wave = rng.Range(0, 6.2831853), waveFreq = rng.Range(1.5, 3.5);
    for (int x = 0; x < kCellSide; ++x) {
      const double along = (x + 0.5 - x0) / (x1 - x0);
      if (along <= 0 || along >= 1) continue;
      // Lands firmly, lifts off in a longer fade (graphite) or a sharp flick (pen).
      const double land = std::min(1.0, along * (pen ? 9 : 6)), lift = std::min(1.0, (1 - along) * (pen ? 7 : 3.5));
      double a = land * lift;
      if (pen) a = std::min(1.0, 0.5 + 0.5 * a + 0.1 * std::sin(3.14159265 * along));
      else a = std::min(1.0, 0.55 + 0.45 * a) * (0.95 + 0.05 * std::sin(wave + along * waveFreq * 6.2831853));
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
  // Relief 1 midway between lines, about 0.3 on a line's middle: the colour's
  // shading then never flattens at the dark end, so a threshold finds a
  // line of any width. Graphite's softer pressure is made up by a deeper
  // groove, so its line cores stay as dark as a pen's: a core that shades its
  // colour less drops out under the threshold in all but the darkest strokes,
  // and the drawing falls apart into white mid-tones and solid darks.
  const float groove = pen ? 0.7f : 0.75f;
  for (int p = 0; p < kCellSide * kCellSide; ++p) t.relief[p] = 1.f - groove * ink[p];
  // The stroke covers its lines only: the paper, and the lines laid before,
  // stay between them, so that strokes crossing one another build the
  // darks as a draughtsman's hatching does, and a light place keeps its
  // paper instead of turning into a grey band.
  for (int p = 0; p < kCellSide * kCellSide; ++p) t.cover[p] *= Smooth(0.05f, pen ? 0.45f : 0.6f, ink[p]);
  if (!pen) {
    // The paper's tooth breaks the graphite: the lines lighten a little where
    // it is low, never so much that a core leaves the threshold's reach.
    auto tooth = MakeOctaves(34, 2, 5500u + uint32_t(i));
    for (int y = 0; y < kCellSide; ++y)
      for (int x = 0; x < kCellSide; ++x) {
        const float g = Fbm(tooth, x / double(kCellSide), y / double(kCellSide));
        float& r = t.R(x, y);
        r = std::min(1.f, r + (1 - r) * 0.08f * Smooth(0.35f, 0.65f, 1 - g));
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
    const double k = DetailTipScale(i, rng);
    double rx = k * rng.Range(36, 46), ry = k * rng.Range(kind == "filbert" ? 15 : 11, kind == "filbert" ? 24 : 20);
    double bend = k * rng.Range(-6, 6);
    double cx = c + rng.Range(-3, 3);
    bool filbert = kind == "filbert";
    auto outline = [&](double x, double y) {
      double yy = y - bend * std::pow((x - cx) / rx, 2);
      double e = filbert ? std::max(Ellipse(x, yy, cx, c, rx, ry, 0.45),
                                    Ellipse(x, yy, cx - rx * 0.35, c, rx * 0.65, ry * 0.98, 0.4) * (x < cx ? 1.0 : 0.0))
                         : Ellipse(x, yy, cx, c, rx, ry, 0.3);
      return float(e);
    };
    // A dry brush drags what little paint it holds over the canvas: most of
    // its clumps break off, and what is left catches on the weave's tops in
    // streaks that run the length of the stroke. Its small brushes, for the
    // eyes and the mouth, drag as dry as the large ones: the picture is
    // painted at half its output size, so only breaks a few pixels wide and
    // long along the drag still show as the stroke's own marks at 1:1.
    // Small brushes loaded fuller, with round holes cut across the streaks,
    // left the picture the soft, even surface of an oil.
    const bool dryKind = kind == "dry";
    // Round and filbert hairs are finer than a dry brush's clumps, so the
    // grooves between them stay apart and the light finds them.
    Bristles(t, rng, int((dryKind ? 22 : 20) * (0.4 + 0.6 * k)), c - ry, c + ry, cx - rx, cx + rx,
             dryKind ? 0.95f : 0.6f, dryKind ? 0.75f : 0.15f, outline, k, 2.0, dryKind ? 0.6 : 0.45,
             dryKind ? 1.5 : 1.0);
    // The breaks: a grain eight times longer along the stroke than across it.
    // A small tip can lie wholly in one of its low bands; the cut is then
    // eased until the tip keeps two fifths of its paint, so that no brush
    // lays an empty stroke.
    if (dryKind) {
      const Tip whole = t;
      const double kept = 0.4 * std::accumulate(whole.cover.begin(), whole.cover.end(), 0.0);
      for (float cut = 0.45f;; cut -= 0.05f) {
        Grain(t, 7000u + uint32_t(i), 14, cut, 0.08f, 8.0);
        if (cut < 0.2f || std::accumulate(t.cover.begin(), t.cover.end(), 0.0) >= kept) break;
        t = whole;
      }
    }
    if (filbert) SoftenFilbert(t);
  } else if (kind == "flat") {
    // Opaque matte colour from a flat brush: a band with square ends and a
    // clean edge, as long as the pull and as wide as the brush. The paint
    // covers evenly (gouache dries flat, with no ridges of hair), only a
    // faint trace of the hairs stays in the last part of the pull.
    const double k = DetailTipScale(i, rng);
    double hw = k * rng.Range(32, 44), hh = k * rng.Range(12, 22), slant = rng.Range(-0.25, 0.25);
    const double cornerBias = rng.Range(0.0, 1.0);
    auto trace = MakeOctaves(2, 2, 9300u + uint32_t(i));
    for (int y = 0; y < kCellSide; ++y)
      for (int x = 0; x < kCellSide; ++x) {
        double xx = x + 0.5 - c - slant * (y + 0.5 - c), yy = y + 0.5 - c;
        // Corners a little rounded, more on one side as the brush turns.
        double round = 1.5 + 2.5 * (xx > 0 ? cornerBias : 1 - cornerBias);
        double ex = std::max(0.0, std::fabs(xx) - (hw - round)), ey = std::max(0.0, std::fabs(yy) - (hh - round));
        float edge = 1 - Smooth(float(round - 1.2), float(round), float(std::hypot(ex, ey)));
        float hairs = 0.5f + 0.5f * std::sin(float(yy) * 2.3f + 4 * trace[0].At(0, y / 100.0));
        float tail = Smooth(float(hw * 0.55), float(hw), float(xx));
        t.C(x, y) = edge * (1 - 0.12f * tail * hairs);
        t.R(x, y) = 0.6f + 0.04f * (hairs - 0.5f) * tail;
      }
  } else if (kind == "fan") {
    LeafTuft(t, i, rng);
  } else if (kind == "knife") {
    // A hard-edged smear: a slanted parallelogram of flat paint with a ridge
    // where the blade lifted and the drag lines a palette knife leaves. The
    // lines are not a comb's: a few grit-scored grooves at uneven places
    // across the smear, each with its own depth and width, starting and
    // ending where the grit caught and wandering a little; the ridge's edge
    // is torn where the paint broke off the blade, and the paint thins
    // unevenly where the blade ran short of it.
    const double k = DetailTipScale(i, rng);
    double hw = k * rng.Range(28, 42), hh = k * rng.Range(14, 26), slant = rng.Range(0.2, 0.6);
    double ridge = rng.Range(0.55, 0.85);
    struct Drag {
      double across, width, depth, x0, x1, wander, phase;
    };
    std::vector<Drag> drags;
    const int count = 4 + rng.Int(6);
    for (int g = 0; g < count; ++g) {
      const double x0 = -hw + rng.Range(0, 0.6) * hw, x1 = hw - rng.Range(0, 0.5) * hw;
      drags.push_back({rng.Range(-0.9, 0.9) * hh, k * rng.Range(0.4, 2.2), rng.Range(0.1, 0.38), x0, x1,
                       k * rng.Range(0.3, 1.6), rng.Range(0, 6.2831853)});
    }
    auto torn = MakeOctaves(5, 2, 9100u + uint32_t(i)), thin = MakeOctaves(4, 2, 9150u + uint32_t(i));
    for (int y = 0; y < kCellSide; ++y)
      for (int x = 0; x < kCellSide; ++x) {
        double xx = x + 0.5 - c - slant * (y + 0.5 - c), yy = y + 0.5 - c;
        const double u = x / double(kCellSide), v = y / double(kCellSide);
        float a = 1 - Smooth(float(hw - 1.5), float(hw), float(std::fabs(xx)));
        float b = 1 - Smooth(float(hh - 1.5), float(hh), float(std::fabs(yy)));
        float lines = 1;
        for (const Drag& g : drags) {
          if (xx <= g.x0 || xx >= g.x1) continue;
          const double along = (xx - g.x0) / (g.x1 - g.x0);
          const double taper = std::min(1.0, std::min(along, 1 - along) * 6);
          const double yc = g.across + g.wander * std::sin(g.phase + along * 4.0);
          const double d = (yy - yc) / g.width;
          lines -= float(g.depth * taper * std::exp(-0.5 * d * d));
        }
        lines = std::max(lines, 0.45f);
        // Where the paint ran short: a slow unevenness over the smear.
        const float body = 0.9f + 0.2f * (Fbm(thin, u, v) - 0.5f);
        const double tear = hw * 0.18 * (Fbm(torn, u, v) - 0.5);
        float edge = Smooth(float(hw * ridge + tear), float(hw), float(xx));
        // The paint is thickest in the ridge the blade leaves where it lifts
        // and thinner in the drag lines, so its cover carries the relief.
        t.C(x, y) = a * b * std::clamp(body * (0.62f + 0.38f * std::max(edge, 0.55f) * (lines - 0.45f) / 0.55f), 0.f, 1.f);
        t.R(x, y) = std::clamp((0.55f + 0.4f * edge) * (0.7f + 0.3f * lines) * body, 0.f, 1.f);
      }
  } else if (kind == "wash") {
    WashTip(t, i, rng);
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
    // Charcoal and pastel sticks come smaller for the detail; the pencil keeps its point.
    const double k = pencil ? 1.0 : DetailTipScale(i, rng);
    double hw = pencil ? rng.Range(30, 44) : k * rng.Range(30, 44), hh = pencil ? rng.Range(3, 7) : k * rng.Range(10, 22);
    for (int y = 0; y < kCellSide; ++y)
      for (int x = 0; x < kCellSide; ++x) {
        double xx = x + 0.5 - c, yy = y + 0.5 - c;
        float a = 1 - Smooth(float(hw * 0.6), float(hw), float(std::fabs(xx)));
        float b = 1 - Smooth(float(hh * 0.5), float(hh), float(std::fabs(yy)));
        t.C(x, y) = a * b;
        t.R(x, y) = 0.5f;
      }
    // A pastel stick catches only the tops of the paper's grain: its marks
    // break up more than a pencil's, and the toned paper shows between them.
    Grain(t, (pencil ? 5000u : 6000u) + uint32_t(i), pencil ? 25 : 18, pencil ? 0.38f : 0.5f, pencil ? 0.1f : 0.07f);
  } else if (kind == "sponge") {
    double r = rng.Range(28, 44);
    for (int y = 0; y < kCellSide; ++y)
      for (int x = 0; x < kCellSide; ++x)
        t.C(x, y) = float(Ellipse(x + 0.5, y + 0.5, c, c, r, r * rng.Range(0.97, 1.0), 0.35));
    Grain(t, 8000u + uint32_t(i), 10, 0.5f, 0.06f);
  } else if (kind == "dots") {
    Dots(t, i, rng);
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
                                                 "dots", "graphite", "pen"};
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

// The lightness step (0..9) of a row of tips. The run lays its underpaint
// with the first half of a sheet and its detail with the second, so the
// paint sets give each half the whole range from dark to light: the first
// five rows take the even steps, the last five the odd ones. Ordered by
// lightness alone, a sheet underpaints in darks and lays every detail stroke
// in lights, which scatters light dabs over dark places. The wash set keeps
// the plain order.
int LightnessStep(const std::string& set, int row) {
  if (set == "soft") return row;
  const int half = kSheetCells / 2;
  return row < half ? 2 * row : 2 * (row - half) + 1;
}

}  // namespace

const std::vector<std::string>& TipColourSets() {
  static const std::vector<std::string> s = {"chart", "vivid", "soft", "earth", "graphite", "ink", "chalk"};
  return s;
}

bool IsTipColourSet(const std::string& set) {
  return std::find(TipColourSets().begin(), TipColourSets().end(), set) != TipColourSets().end();
}

Rgb TipColour(const std::string& set, int cell, uint32_t seed) {
  Rng rng(seed * 7717u + uint32_t(cell) * 31u + 5u);
  const int row = cell / kSheetCells, col = cell % kSheetCells;
  // Lightness rises down each half of the sheet (LightnessStep). The first
  // eight columns go round the hues in steps of 45 degrees, every other row
  // turned by half a step, so the sheet holds sixteen hues; column 8 holds
  // warm neutrals, column 9 the greys. A little jitter keeps neighbours apart.
  const int step = LightnessStep(set, row);
  double l = 0.08 + 0.86 * step / double(kSheetCells - 1) + rng.Range(-0.025, 0.025);
  double h = col * 45.0 + (row % 2) * 22.5 + rng.Range(-6, 6);
  // Colour is strongest in the middle lights, as in paint.
  double bell = 1 - std::pow(std::fabs(2 * l - 1), 2.2);
  double s;
  if (set == "graphite") {
    l = 0.1 + 0.86 * cell / 99.0 + rng.Range(-0.02, 0.02);
    return Hsl(215, 0.05, std::clamp(l, 0.0, 1.0));
  } else if (set == "ink") {
    // Ink from full strength to a wash so thin that its lines barely mark the
    // paper: the lights are drawn with a few pale lines, or none once a
    // paper-threshold finish drops them.
    l = 0.06 + 0.9 * std::pow(cell / 99.0, 1.5);
    return Hsl(cell % 2 ? 222 : 28, 0.1, l);
  } else if (set == "earth") {
    // Most tips warm (ochre, sienna, umber, flesh), a few muted greens and blues.
    static const double hues[9] = {28, 38, 18, 45, 10, 32, 95, 205, 225};
    h = hues[col % 9] + rng.Range(-6, 6);
    s = (col >= 6 ? 0.34 : 0.58) * bell + 0.06;
  } else if (set == "vivid") {
    s = 0.8 * bell + 0.1;
  } else if (set == "soft" || set == "chalk") {
    l = 0.14 + 0.82 * step / double(kSheetCells - 1) + rng.Range(-0.02, 0.02);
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
