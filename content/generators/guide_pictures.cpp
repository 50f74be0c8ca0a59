#include "content/generators/guide_pictures.h"

#include <algorithm>
#include <cmath>

#include "content/generators/stroke_font.h"

namespace wyl::gen {

namespace {

// Lays colour c with coverage a over a pixel that has its own transparency.
void Over(Picture& p, int x, int y, Rgb c, float a) {
  if (x < 0 || y < 0 || x >= p.w || y >= p.h || a <= 0) return;
  a = std::min(a, 1.f);
  float& alpha = p.alpha[size_t(y) * p.w + x];
  const float below = alpha / 255.f, out = a + below * (1 - a);
  const Rgb old = p.At(x, y);
  auto mix = [&](float n, float o) { return (n * a + o * below * (1 - a)) / out; };
  p.Set(x, y, {mix(c.r, old.r), mix(c.g, old.g), mix(c.b, old.b)});
  alpha = out * 255.f;
}

// Fills a shape given by an inside test, 4 x 4 samples a pixel.
template <typename Inside>
void FillShape(Picture& p, int x0, int y0, int x1, int y1, Rgb c, Inside inside) {
  for (int y = std::max(0, y0); y < std::min(p.h, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(p.w, x1); ++x) {
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) hits += inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4) ? 1 : 0;
      Over(p, x, y, c, hits / 16.f);
    }
}

void RoundRect(Picture& p, double x0, double y0, double x1, double y1, double r, Rgb c) {
  FillShape(p, int(x0), int(y0), int(std::ceil(x1)), int(std::ceil(y1)), c, [&](double x, double y) {
    if (x < x0 || x >= x1 || y < y0 || y >= y1) return false;
    const double cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
    return std::hypot(x - cx, y - cy) <= r;
  });
}

// Text on a patch: coverage laid over the patch's own transparency.
void PatchText(Picture& p, double x, double y, const std::string& text, double cell, Rgb c) {
  StrokeText s;
  s.cell = cell;
  s.weight = 0.6;
  Picture cover(p.w, p.h, {0, 0, 0});
  std::fill(cover.alpha.begin(), cover.alpha.end(), 0.f);
  for (const GlyphSegment& g : TextSegments(text, x, y, s)) DrawSegment(cover, g, s.weight * s.cell, c, 1.0f, true);
  for (int yy = 0; yy < p.h; ++yy)
    for (int xx = 0; xx < p.w; ++xx) Over(p, xx, yy, c, cover.alpha[size_t(yy) * p.w + xx] / 255.f);
}

// A tag with centred lettering.
void Tag(Picture& p, double x0, double y0, double x1, double y1, const std::string& text, double cell, Rgb fill,
         Rgb ink) {
  RoundRect(p, x0, y0, x1, y1, 2.5, fill);
  StrokeText s;
  s.cell = cell;
  s.weight = 0.6;
  const double tw = TextWidth(text, s), th = 7 * cell + 2 * s.weight * cell;
  PatchText(p, (x0 + x1 - tw) / 2, (y0 + y1 - th) / 2, text, cell, ink);
}

void Star(Picture& p, double cx, double cy, double outer, double inner, Rgb c) {
  std::vector<std::pair<double, double>> poly;
  for (int i = 0; i < 10; ++i) {
    const double a = -M_PI / 2 + i * M_PI / 5, r = i % 2 ? inner : outer;
    poly.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  FillShape(p, int(cx - outer - 1), int(cy - outer - 1), int(cx + outer + 2), int(cy + outer + 2), c,
            [&](double x, double y) {
              bool in = false;
              for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
                const auto [xi, yi] = poly[i];
                const auto [xj, yj] = poly[j];
                if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
              }
              return in;
            });
}

Picture Transparent(int w, int h) {
  Picture p(w, h, {0, 0, 0});
  std::fill(p.alpha.begin(), p.alpha.end(), 0.f);
  return p;
}

const Rgb kHdBlue = {28, 78, 160}, kNewRed = {200, 36, 44}, kWhite = {255, 255, 255}, kGold = {245, 192, 40};

}  // namespace

const std::vector<GuidePage>& GuidePages() {
  static const std::vector<GuidePage> pages = {
      {"Welcome to Wylvora",
       "Open a photograph with the Open button, pick a style in the Presets pane and press Start. The program "
       "paints the photo stroke by stroke.\nClick this guide to make it small; the box in its corner closes it."},
      {"Your photo is open",
       "Now choose a style in the Presets pane: each thumbnail shows how it paints. Then press Start to begin "
       "the painting."},
      {"Open a photo",
       "The style is ready. Open the photograph you want painted with the Open button, or drop it onto the "
       "window."},
      {"Painter",
       "Set the size of the painting and its quality here. Larger sizes take longer and keep more detail. "
       "Press Start when you are ready."},
      {"Presets",
       "Click a style to load it. The variations under a style change its brushes and colours. Rest the mouse "
       "on a thumbnail to see a preview."},
      {"Advanced settings",
       "The fine settings of the painting run: brush sizes, stroke counts and the detail passes. Each style's "
       "own values are a good start."},
      {"Material and lights",
       "Give the finished painting the relief of thick paint. Pick a preset, drag the lights in the view, then "
       "press Apply to Painting."},
      {"Canvas",
       "Lay a canvas or paper texture under the paint. Choose a texture and its strength, then press Apply to "
       "Painting."},
      {"Layers",
       "Add finishing layers over the painting: a tint, a vignette, sharpening and more. Every layer can be "
       "switched off again."},
      {"Colour",
       "Adjust the brightness, contrast and colours of the finished painting. Changes show at once; Apply "
       "keeps them."},
      {"Final output",
       "Save the painting at its full size. The output keeps every finishing step you applied."},
      {"Outline",
       "Draw ink or pencil lines along the edges of the picture. Choose a method, a brush and a colour, then "
       "press Apply to Painting."},
      {"Starting",
       "The photo is being prepared: the style's palette and brush maps are set up. The first strokes follow "
       "in a moment."},
      {"Underpainting",
       "Broad strokes lay in the large shapes and colours first, as a painter blocks in a canvas."},
      {"Preparing",
       "The painting is being made ready for its next stage. You can press Pause at any time to look closer."},
      {"Paused",
       "The painting waits. Adjust the reveal with the bar below if you like, then press Start to go on."},
      {"Detail",
       "Smaller brushes now add detail where the photo has edges and texture. Press Stop whenever you like the "
       "result."},
      {"Finishing",
       "The style's finishing steps are being applied to the painting. This takes a moment."},
      {"Non-stop",
       "The painting goes on without pausing at its stop points. Press Stop when it looks finished to you."},
      {"Finished",
       "The painting is done. Save it with the Save button, or add canvas, lights and an outline in the side "
       "panes."},
      {"Retouch",
       "Paint over parts of the painting with the retouch brushes: bring back the photo, repaint an area or "
       "clone from another place."},
  };
  return pages;
}

Picture MakeGuidePage(const GuidePage& page) {
  const int width = 360, margin = 16;
  StrokeText title, body, hint;
  title.cell = 2.0;
  title.weight = 0.6;
  body.cell = 1.5;
  body.weight = 0.5;
  hint.cell = 1.2;
  hint.weight = 0.5;
  const std::vector<std::string> lines = WrapText(page.text, width - 2 * margin, body);
  const int titleTop = 14, bodyTop = titleTop + TextHeight(1, title) + 12;
  const int hintTop = bodyTop + TextHeight(int(lines.size()), body) + 12;
  const int height = hintTop + TextHeight(1, hint) + 10;
  Picture p(width, height, {45, 45, 48});
  // A frame in the program's blue, and the closing box at the top left.
  const Rgb frame = {86, 152, 233};
  FillRect(p, 0, 0, width, 2, frame);
  FillRect(p, 0, height - 2, width, height, frame);
  FillRect(p, 0, 0, 2, height, frame);
  FillRect(p, width - 2, 0, width, height, frame);
  FillRect(p, 2, 2, 15, 15, {70, 70, 76});
  DrawSegment(p, {5, 5, 12, 12}, 0.8, {212, 212, 212}, 1.0f);
  DrawSegment(p, {12, 5, 5, 12}, 0.8, {212, 212, 212}, 1.0f);
  DrawText(p, margin + 6, titleTop, page.title, title, {124, 191, 255});
  std::string joined;
  for (size_t i = 0; i < lines.size(); ++i) joined += (i ? "\n" : "") + lines[i];
  DrawText(p, margin, bodyTop, joined, body, {212, 212, 212});
  const std::string note = "Click to make small";
  DrawText(p, width - margin - TextWidth(note, hint), hintTop, note, hint, {140, 140, 150});
  return p;
}

const std::vector<std::string>& OverlayPatchNames() {
  static const std::vector<std::string> names = {"default_overlay.png",    "defaultR_overlay.png",
                                                 "defaultP_overlay.png",   "defaultHD2_overlay.png",
                                                 "defaultN_overlay.png",   "defaultN2_overlay.png"};
  return names;
}

Picture MakeOverlayPatch(int index) {
  Picture p = Transparent(54, 54);
  switch (index) {
    case 1:  // "HD Patch": a blue HD tag at the lower right
      Tag(p, 30, 40, 53, 53, "HD", 1.3, kHdBlue, kWhite);
      break;
    case 2:  // "Vortrel Patch": an orange V badge at the upper right
      FillShape(p, 36, 1, 53, 18, {232, 120, 30}, [](double x, double y) { return std::hypot(x - 44.5, y - 9.5) <= 8; });
      PatchText(p, 40.5, 5, "V", 1.2, kWhite);
      break;
    case 3:  // "Star Patch": a gold star at the upper right
      Star(p, 44, 10, 9, 3.8, {120, 80, 10});
      Star(p, 44, 10, 7.5, 3.1, kGold);
      break;
    case 4:  // "HD New Patch": the HD tag and a NEW tag
      Tag(p, 1, 1, 27, 14, "NEW", 1.2, kNewRed, kWhite);
      Tag(p, 30, 40, 53, 53, "HD", 1.3, kHdBlue, kWhite);
      break;
    case 5:  // "New Patch": a NEW tag at the upper left
      Tag(p, 1, 1, 27, 14, "NEW", 1.2, kNewRed, kWhite);
      break;
    case 6:  // "New H Patch": a NEW band across the bottom
      Tag(p, 0, 41, 54, 54, "NEW", 1.3, kNewRed, kWhite);
      break;
    default:
      break;
  }
  return p;
}

Picture MakeRegistrationMark(int side) {
  Picture p = Transparent(side, side);
  const double c = side / 2.0, r = side * 0.3, w = std::max(1.0, side / 40.0);
  DrawSegment(p, {float(side * 0.06), float(c), float(side * 0.94), float(c)}, w, {0, 0, 0}, 1.0f, true);
  DrawSegment(p, {float(c), float(side * 0.06), float(c), float(side * 0.94)}, w, {0, 0, 0}, 1.0f, true);
  for (int i = 0; i < 96; ++i) {
    const double a0 = i * 2 * M_PI / 96, a1 = (i + 1) * 2 * M_PI / 96;
    DrawSegment(p, {float(c + r * std::cos(a0)), float(c + r * std::sin(a0)), float(c + r * std::cos(a1)),
                    float(c + r * std::sin(a1))},
                w, {0, 0, 0}, 1.0f, true);
  }
  return p;
}

void WriteGuidePictures(const fs::path& share) {
  const std::vector<GuidePage>& pages = GuidePages();
  for (size_t i = 0; i < pages.size(); ++i)
    SavePng(MakeGuidePage(pages[i]), share / "Help" / ("onscreen" + std::to_string(i) + ".png"));
  const std::vector<std::string>& patches = OverlayPatchNames();
  for (size_t i = 0; i < patches.size(); ++i)
    SavePng(MakeOverlayPatch(int(i) + 1), share / "objectpacks" / patches[i], true);
  SavePng(MakeRegistrationMark(), share / "zozodi" / "registration.png", true);
}

}  // namespace wyl::gen
