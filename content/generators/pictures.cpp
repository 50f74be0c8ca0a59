#include "content/generators/pictures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <stdexcept>

#include "content/generators/brush_sheets.h"
#include "content/generators/canvases.h"
#include "content/generators/styles.h"
#include "imaging/color_match.h"
#include "platform/core/files_util.h"

namespace wyl::gen {

namespace {

void PutI32(std::vector<uint8_t>& b, int32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}
void PutF64(std::vector<uint8_t>& b, double v) {
  uint64_t u;
  std::memcpy(&u, &v, 8);
  for (int i = 0; i < 8; ++i) b.push_back(uint8_t(u >> (8 * i)));
}

uint8_t B8(float v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); }

// A folder picture: a tab and a body, optionally with an arrow pointing up.
Picture FolderPicture(int side, bool up, Rgb body) {
  Picture p(side, side, {38, 38, 40});
  int m = side / 8;
  FillRect(p, m, m * 2, side / 2, m * 3, Mix(body, Rgb{0, 0, 0}, 0.2f));
  FillRect(p, m, m * 3 - 1, side - m, side - m, body);
  for (int y = m * 3; y < side - m; ++y)  // a soft light from the top
    for (int x = m; x < side - m; ++x) p.Blend(x, y, {255, 255, 255}, 0.18f * float(side - m - y) / side);
  if (up) {
    Rgb a{245, 245, 245};
    int cx = side / 2, top = m * 4, bottom = side - m * 2;
    for (int y = top; y < bottom; ++y) {
      int half = y < top + side / 5 ? (y - top) : side / 16;
      FillRect(p, cx - half, y, cx + half + 1, y + 1, a);
    }
  }
  return p;
}

Picture Badge(int side, Rgb c, int dots) {
  Picture p(side, side, {0, 0, 0});
  std::fill(p.alpha.begin(), p.alpha.end(), 0.f);
  double r = side * 0.45, cx = side / 2.0;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      double d = std::hypot(x + 0.5 - cx, y + 0.5 - cx);
      float a = float(std::clamp(r - d + 0.5, 0.0, 1.0));
      float light = float(1.15 - 0.3 * (y / double(side)));
      p.Set(x, y, {c.r * light, c.g * light, c.b * light});
      p.alpha[size_t(y) * side + x] = 255 * a;
    }
  for (int k = 0; k < dots; ++k) {
    double x = cx + (k - (dots - 1) / 2.0) * side * 0.2;
    Dab(p, x, cx, side * 0.07, {255, 255, 255}, 1.f);
  }
  return p;
}

// A painted landscape in the given colours, with a given brush: the
// colour-match references and the stage pictures are made this way.
Picture Landscape(const std::string& brush, uint32_t seed, std::vector<Rgb> palette, int w, int h,
                  int strokes, const std::string& mode = "paint") {
  StyleDef d;
  d.name = "scene";
  d.brush = brush;
  d.seed = seed;
  d.palette = std::move(palette);
  d.canvas = "weave";
  d.lookMode = mode;
  d.lookStrokes = strokes;
  // The pictures share one sheet per brush kind; `seed` varies the painting.
  static std::map<std::string, Picture> sheets;
  auto it = sheets.find(brush);
  if (it == sheets.end()) it = sheets.emplace(brush, MakeBrushSheet(brush, 1000)).first;
  return PaintStyleThumbnail(d, it->second, w, h);
}

// A textured line for the outline painter: dark where the line lays its
// medium, white elsewhere, tapering at both ends.
Picture OutlineBrush(const std::string& kind, uint32_t seed) {
  const int w = 256, h = 32;
  Picture p(w, h, {255, 255, 255});
  auto grain = MakeOctaves(kind == "charcoal" ? 16 : 32, 3, seed);
  double thick = kind == "ink" ? 5 : kind == "pencil" ? 3.5 : 9;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double along = std::sin(3.14159265 * (x + 0.5) / w);
      double half = thick * (0.4 + 0.6 * along);
      double d = std::fabs(y + 0.5 - h / 2.0) / half;
      float cover = float(std::clamp(1.2 - d, 0.0, 1.0));
      if (kind != "ink") cover *= std::clamp((Fbm(grain, x / double(w), y / double(h)) - 0.3f) * 2.2f, 0.f, 1.f);
      float v = 255 - 230 * cover;
      p.Set(x, y, {v, v, v});
    }
  return p;
}

}  // namespace

uint8_t PellixLuma(uint8_t r, uint8_t g, uint8_t b) {
  return uint8_t(std::trunc(0.7152 * g + 0.2126 * r + 0.0722 * b));
}

std::vector<uint8_t> BuildPellixFile(const std::vector<Rgb>& colours) {
  struct C { uint8_t r, g, b, l; };
  std::vector<C> list;
  for (const Rgb& c : colours) {
    C e{B8(c.r), B8(c.g), B8(c.b), 0};
    e.l = PellixLuma(e.r, e.g, e.b);
    list.push_back(e);
  }
  std::stable_sort(list.begin(), list.end(), [](const C& a, const C& b) { return a.l < b.l; });
  std::vector<uint8_t> out;
  PutI32(out, 0);
  PutI32(out, int32_t(list.size()));
  for (const C& c : list) out.insert(out.end(), {c.r, c.g, c.b, c.l});
  PutF64(out, 2.5);   // minimum region (percent)
  PutF64(out, 20.0);  // segmentation threshold (percent)
  PutF64(out, 1.0);   // segmentation sigma
  PutF64(out, 2.5);   // edge blur sigma
  PutF64(out, 0.5);   // edge strength
  PutI32(out, 60);    // edge threshold
  PutF64(out, 1.4);   // edge boost
  PutI32(out, 0);
  return out;
}

void WritePictures(const fs::path& share) {
  const fs::path packs = share / "objectpacks";
  // Canvases: the painting run's three defaults and the extra ones of the canvas pane.
  SaveJpeg(MakeCanvas("zero", 1), packs / "canvas_zero.bgp");
  SaveJpeg(MakeCanvas("weave", 2), packs / "canvas1.bgp");
  SaveJpeg(MakeCanvas("paper", 3), packs / "canvas2.bgp");
  const std::pair<const char*, const char*> extra[] = {
      {"linen", "Linen.jpg"}, {"burlap", "Burlap.jpg"}, {"coldpress", "ColdPressed.jpg"}, {"board", "SmoothBoard.jpg"}};
  uint32_t seed = 10;
  for (auto [kind, name] : extra) SaveJpeg(MakeCanvas(kind, seed++), share / "Canvas" / name);

  // The template list's pictures.
  Picture neutral = Landscape("round", 41, {Hex(0x9fb3c8), Hex(0xe3d6bd), Hex(0x8d9a73), Hex(0x6f7d4e), Hex(0x3b3a33)}, 240, 180, 900);
  SaveJpeg(neutral, packs / "default.jpg");
  SaveJpeg(neutral, packs / "default.hdjpg");
  Picture neutralx = Landscape("flat", 42, {Hex(0xb7c4cf), Hex(0xf0e2c8), Hex(0xa0a58a), Hex(0x7b8460), Hex(0x45433b)}, 240, 180, 900);
  SaveJpeg(neutralx, packs / "defaultx.jpg");
  SaveJpeg(neutralx, packs / "defaultx.hdjpg");
  SaveJpeg(FolderPicture(96, false, Hex(0xd9a94a)), packs / "Folder.jpg");
  SaveJpeg(FolderPicture(96, true, Hex(0x8c96a3)), packs / "FolderUp.jpg");
  SavePng(Badge(24, Hex(0xd6452f), 1), packs / "new_badge.png", true);
  SavePng(Badge(24, Hex(0x3a7bd5), 3), packs / "v8_badge.png", true);
  SavePng(Badge(24, Hex(0x3aa66a), 2), packs / "v7_badge.png", true);
  SavePng(Badge(24, Hex(0x8a6bbf), 1), packs / "v6_badge.png", true);
  {
    Picture strip(256, 32);
    const uint32_t hues[] = {0x8e3b2f, 0xc46a2d, 0xe2b04a, 0x7a8f3c, 0x3d6f6b, 0x2f4f7f, 0x5b3f73, 0x2b2623};
    for (int x = 0; x < 256; ++x)
      for (int y = 0; y < 32; ++y) strip.Set(x, y, Hex(hues[x / 32]));
    SaveJpeg(strip, packs / "vortrel.jpal");
  }

  // Colour-match references at the program folder's root (PNG data).
  SavePng(Landscape("filbert", 51, {Hex(0xf2a65a), Hex(0xf7d08a), Hex(0xb5654b), Hex(0x7d4e3a), Hex(0x2e2430)}, 400, 300, 2200),
          share / "wide.cme");
  SavePng(Landscape("round", 52, {Hex(0x4a7fb5), Hex(0xcfe3ea), Hex(0x5f8f6a), Hex(0x2f5d46), Hex(0x1c2733)}, 400, 300, 2200),
          share / "wide2.cme");
  SavePng(Badge(20, Hex(0xf2c744), 0), share / "star1.cme", true);
  SavePng(Badge(20, Hex(0x6a6a6a), 0), share / "star2.cme", true);
  SavePng(FolderPicture(32, false, Hex(0xd9a94a)), share / "folder_b.cme");
  SavePng(FolderPicture(32, true, Hex(0x8c96a3)), share / "folder_c.cme");

  // Stage pictures of the colour steps and the palettes of the colour randomizer.
  const fs::path pellix = share / "pellix";
  SaveJpeg(Landscape("flat", 61, {Hex(0xe07a5f), Hex(0xf2cc8f), Hex(0x81b29a), Hex(0x3d405b), Hex(0x2b2d42)}, 320, 120, 700), pellix / "arttone.jpg");
  SaveJpeg(Landscape("sponge", 62, {Hex(0x5e60ce), Hex(0x64dfdf), Hex(0xffd166), Hex(0xef476f), Hex(0x26547c)}, 320, 120, 700), pellix / "pellix.jpg");
  SaveJpeg(Landscape("pencil", 63, {Hex(0xdde5ea), Hex(0xf5f1e8), Hex(0x9aa5a8), Hex(0x5b6770), Hex(0x1f2326)}, 320, 120, 1500, "hatch"), pellix / "flowink.jpg");
  const std::pair<const char*, std::vector<uint32_t>> palettes[] = {
      {"Earth", {0x2b2118, 0x5a3e2b, 0x8b5a3c, 0xb9835a, 0xd9b38c, 0xefe0c6, 0x6f6a3a, 0x3e4a2f}},
      {"Sea", {0x0b1d2a, 0x16384f, 0x23607a, 0x3a8ea3, 0x73bfc7, 0xbfe3e3, 0xf1f5f0, 0x2c4a3e}},
      {"Spring", {0x2f3b1f, 0x557a2e, 0x8fb84a, 0xc9e07b, 0xf4f1b0, 0xf7c6d0, 0xe58fb0, 0x9a5b8f}},
      {"Autumn", {0x2a1a14, 0x6b2a1a, 0xa8431f, 0xd9762b, 0xeeb04f, 0xf6dc9a, 0x7b6a2a, 0x4a3b2f}},
      {"Grisaille", {0x161616, 0x383634, 0x5c5955, 0x827e78, 0xa9a49c, 0xcfcac1, 0xf2eee6}},
      {"Dusk", {0x1b1630, 0x3b2c58, 0x6b3f75, 0xa34f77, 0xd9786c, 0xf2b279, 0xf9dfae}},
  };
  for (const auto& [name, hexes] : palettes) {
    std::vector<Rgb> cs;
    for (uint32_t h : hexes) cs.push_back(Hex(h));
    SaveBytes(pellix / (std::string(name) + ".pellix"), BuildPellixFile(cs));
  }

  // The side panes' default preset pictures.
  {
    Picture sphere(128, 128, {40, 40, 42}), mask(128, 128, {0, 0, 0});
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128; ++x) {
        double dx = (x + 0.5 - 64) / 52, dy = (y + 0.5 - 64) / 52, r2 = dx * dx + dy * dy;
        if (r2 >= 1) continue;
        double nz = std::sqrt(1 - r2), lit = std::max(0.0, -0.5 * dx - 0.55 * dy + 0.67 * nz);
        double specular = std::pow(std::max(0.0, lit), 24);
        float v = float(40 + 170 * lit + 60 * specular);
        sphere.Set(x, y, {v * 1.0f, v * 0.93f, v * 0.82f});
        float m = float(255 * nz);
        mask.Set(x, y, {m, m, m});
      }
    SaveJpeg(sphere, share / "lights" / "_default_.ppg");
    SaveJpeg(mask, share / "lights" / "_defaultmask_.ppg");
    // A small painting: the canvas pane shows each preset's texture on it.
    Picture painted = Landscape("knife", 71, {Hex(0x9fb8d0), Hex(0xf2e2c4), Hex(0xb0a060), Hex(0x6a7a40), Hex(0x3a3228)}, 128, 128, 400);
    SaveJpeg(painted, share / "canvas" / "_default_.ppg");
    Picture cmask(128, 128, {128, 128, 128});
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128; ++x) {
        float v = float(255 * (x + y) / 254.0);
        cmask.Set(x, y, {v, v, v});
      }
    SaveJpeg(cmask, share / "canvas" / "_defaultmask_.ppg");
    Picture layers = Landscape("knife", 72, {Hex(0xc9d6df), Hex(0xf0e6d2), Hex(0xa3a86b), Hex(0x6e7a43), Hex(0x2f2d28)}, 128, 128, 400);
    SaveJpeg(layers, share / "Layers" / "_default_.ppg");
    Picture outline = Landscape("pencil", 73, {Hex(0xeeeeee), Hex(0xffffff), Hex(0xbbbbbb), Hex(0x888888), Hex(0x222222)}, 128, 128, 900, "hatch");
    SavePng(outline, share / "outline" / "_default_.png");
  }

  // The view's state pictures while a painting runs, made of the same scene
  // at its stages, and the faces of the About cube.
  {
    const std::vector<Rgb> pal = {Hex(0x86a9cf), Hex(0xeedcb8), Hex(0x8aa06a), Hex(0x5f7a3c), Hex(0x2e2a24)};
    const fs::path help = share / "Help";
    auto stage = [&](const char* name, const std::string& brush, int strokes, const std::string& mode, Rgb mark, int markKind) {
      // Small enough to leave the painting in view: the view keeps it in a
      // corner of the canvas until a click dismisses it.
      constexpr int kW = 200, kH = 150;
      constexpr double k = kW / 320.0;  // the signs are drawn for a 320-pixel picture
      Picture p = Landscape(brush, 90, pal, kW, kH, strokes, mode);
      // A small sign in the corner says the state: 0 none, 1 bar, 2 pause, 3 stop, 4 tick.
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          const double u = (x + 0.5) / k, v = (y + 0.5) / k;  // in the 320-pixel picture
          double dx = u - 286, dy = v - 206;
          bool in = false;
          if (markKind == 1) in = v >= 226 && v < 236 && u >= 12 && u < 12 + strokes * 296 / 3000;
          if (markKind == 2) in = std::fabs(dy) < 14 && (std::fabs(dx + 7) < 4 || std::fabs(dx - 7) < 4);
          if (markKind == 3) in = std::fabs(dx) < 13 && std::fabs(dy) < 13;
          if (markKind == 4) {  // a tick: a short stroke down, a long one up
            auto seg = [&](double x0, double y0, double x1, double y1) {
              double vx = x1 - x0, vy = y1 - y0;
              double t = std::clamp(((dx - x0) * vx + (dy - y0) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
              return std::hypot(dx - x0 - t * vx, dy - y0 - t * vy);
            };
            in = seg(-12, 0, -3, 9) < 3.5 || seg(-3, 9, 13, -10) < 3.5;
          }
          if (in) p.Blend(x, y, mark, 0.9f);
        }
      SaveJpeg(p, help / name);
    };
    stage("preparation.jpg", "pencil", 700, "hatch", Hex(0xdddddd), 1);
    stage("underpaint.jpg", "flat", 250, "paint", Hex(0xdddddd), 1);
    stage("dryreveal.jpg", "dry", 800, "paint", Hex(0xdddddd), 1);
    stage("detail.jpg", "round", 1800, "paint", Hex(0xdddddd), 1);
    stage("detailns.jpg", "filbert", 1800, "paint", Hex(0xdddddd), 1);
    stage("vortrel.jpg", "sponge", 1200, "wash", Hex(0xdddddd), 1);
    stage("postprocess.jpg", "round", 3000, "paint", Hex(0xdddddd), 1);
    stage("paintfinished.jpg", "round", 3000, "paint", Hex(0x58c46e), 4);
    stage("paintstopped.jpg", "round", 1200, "paint", Hex(0xe25648), 3);
    stage("stop.jpg", "round", 1200, "paint", Hex(0xe25648), 3);
    stage("atopausedr.jpg", "dry", 800, "paint", Hex(0xf0b23c), 2);
    stage("pausedrclick.jpg", "dry", 800, "paint", Hex(0xf0b23c), 2);
    const char* kinds[] = {"round", "flat", "filbert", "fan", "knife", "airbrush", "charcoal", "sponge", "spatter"};
    for (int i = 0; i < 9; ++i) {
      Picture face = Landscape(kinds[i], 120 + uint32_t(i), pal, 256, 256, 1400, kinds[i] == std::string("airbrush") ? "wash" : "paint");
      SaveJpeg(face, help / ("image" + std::to_string(i + 1) + ".jpg"));
    }
  }

  // Pictures for the layer panel's texture and colour-match rows.
  SaveJpeg(MakeCanvas("paper", 130), share / "Textures" / "Paper.jpg");
  SaveJpeg(MakeCanvas("weave", 131), share / "Textures" / "Canvas.jpg");
  SaveJpeg(MakeCanvas("coldpress", 132), share / "Textures" / "Watercolour Paper.jpg");
  SaveJpeg(Landscape("filbert", 140, {Hex(0xf2a65a), Hex(0xf7d08a), Hex(0xb5654b), Hex(0x7d4e3a), Hex(0x2e2430)}, 400, 300, 2200),
           share / "ColorMatch" / "Sunset.jpg");
  SaveJpeg(Landscape("round", 141, {Hex(0x4a7fb5), Hex(0xcfe3ea), Hex(0x5f8f6a), Hex(0x2f5d46), Hex(0x1c2733)}, 400, 300, 2200),
           share / "ColorMatch" / "Coast.jpg");
  SaveJpeg(Landscape("flat", 142, {Hex(0xc9b8d9), Hex(0xf4e1c1), Hex(0xb39a7a), Hex(0x7f6a86), Hex(0x2b2433)}, 400, 300, 2200),
           share / "ColorMatch" / "Lavender.jpg");

  // Stock impressions for every template ("<title>.all"), made from the
  // colour-match pictures by the program's own impression maker, and the
  // picture of the "All Impressions" entry.
  {
    const fs::path profiles = packs / "Profiles";
    CreateFolders(profiles);
    for (const char* title : {"Sunset", "Coast", "Lavender"}) {
      CColorMatch match;
      if (!match.LoadDroppedReference(profiles, "all", share / "ColorMatch" / (std::string(title) + ".jpg")))
        throw std::runtime_error(std::string("cannot make the impression ") + title);
    }
    SaveJpeg(Landscape("round", 143, {Hex(0xf2a65a), Hex(0xcfe3ea), Hex(0x9bbf6a), Hex(0x7f6a86), Hex(0x2b2433)}, 176, 118, 900),
             profiles / "all.jpg");
  }

  // The effect chooser's test pictures and its default picture, the wait
  // dialogs' pictures and the badge drawn over effect previews.
  {
    const fs::path vortrel = share / "Vortrel";
    SaveJpeg(Landscape("round", 150, {Hex(0x86a9cf), Hex(0xeedcb8), Hex(0x8aa06a), Hex(0x5f7a3c), Hex(0x2e2a24)}, 400, 300, 2600),
             vortrel / "test1.jpg");
    SaveJpeg(Landscape("filbert", 151, {Hex(0xf2a65a), Hex(0xf7d08a), Hex(0xb5654b), Hex(0x7d4e3a), Hex(0x2e2430)}, 400, 300, 2600),
             vortrel / "test2.jpg");
    SaveJpeg(Landscape("flat", 152, {Hex(0x4a7fb5), Hex(0xcfe3ea), Hex(0x5f8f6a), Hex(0x2f5d46), Hex(0x1c2733)}, 400, 300, 2600),
             vortrel / "test3.jpg");
    SaveJpeg(Landscape("round", 153, {Hex(0xa8b8c8), Hex(0xe8e2d6), Hex(0x9c9a7c), Hex(0x6b6a55), Hex(0x2a2a2a)}, 300, 300, 2000),
             vortrel / "default.jpg");
    const fs::path help = share / "Help";
    SaveJpeg(Landscape("sponge", 154, {Hex(0x5e60ce), Hex(0x64dfdf), Hex(0xffd166), Hex(0xef476f), Hex(0x26547c)}, 320, 200, 1600),
             help / "vortrel1.jpg");
    SaveJpeg(Landscape("knife", 155, {Hex(0xe07a5f), Hex(0xf2cc8f), Hex(0x81b29a), Hex(0x3d405b), Hex(0x2b2d42)}, 320, 200, 1600),
             help / "tamsor.jpg");
    SaveJpeg(Badge(40, Hex(0x3a7bd5), 2), help / "getvortrel_small.jpg");
    // The artwork of an archive without a picture of its own.
    SaveJpeg(Landscape("round", 156, {Hex(0x86a9cf), Hex(0xeedcb8), Hex(0x8aa06a), Hex(0x5f7a3c), Hex(0x2e2a24)}, 256, 256, 2000),
             packs / "_defaultartwork.jpg");
  }

  // The relative brush size window's strip: six cells of one round stroke,
  // from the largest brush to the smallest, on the window's own ground.
  {
    const int cell = 64, n = 6;
    Picture strip(cell * n, cell, {37, 37, 38});
    std::fill(strip.alpha.begin(), strip.alpha.end(), 255.f);
    const Picture sheet = MakeBrushSheet("round", 1000);
    for (int k = 0; k < n; ++k) {
      const double size = cell * (1.05 - 0.16 * k);
      StampTip(strip, sheet, 44, k * cell + cell / 2.0, cell / 2.0, -0.5, size, {214, 196, 160}, 1.f, 0.6f);
    }
    SavePng(strip, packs / "brushes_show.png", true);
  }

  // Outline brushes.
  uint32_t bs = 80;
  for (const char* kind : {"pencil", "charcoal", "ink"}) SavePng(OutlineBrush(kind, bs++), share / "Brushes" / (std::string(kind) + ".png"));
}

}  // namespace wyl::gen
