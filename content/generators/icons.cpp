#include "content/generators/icons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace wyl::gen {

namespace {

using Shape = std::function<bool(double, double)>;  // inside test in 0..64 coordinates

struct Layer {
  Shape inside;
  Rgb colour;
};

const Rgb kInk{222, 222, 222};
const Rgb kGreen{88, 196, 110};
const Rgb kRed{226, 86, 72};
const Rgb kAmber{240, 178, 60};
const Rgb kBlue{90, 160, 235};

double SegDist(double px, double py, double x0, double y0, double x1, double y1) {
  double dx = x1 - x0, dy = y1 - y0, l2 = dx * dx + dy * dy;
  double t = l2 > 0 ? std::clamp(((px - x0) * dx + (py - y0) * dy) / l2, 0.0, 1.0) : 0;
  return std::hypot(px - x0 - t * dx, py - y0 - t * dy);
}

Shape Line(double x0, double y0, double x1, double y1, double w = 5) {
  return [=](double x, double y) { return SegDist(x, y, x0, y0, x1, y1) <= w / 2; };
}
Shape Disc(double cx, double cy, double r) {
  return [=](double x, double y) { return std::hypot(x - cx, y - cy) <= r; };
}
Shape Ring(double cx, double cy, double r, double w = 5) {
  return [=](double x, double y) { return std::fabs(std::hypot(x - cx, y - cy) - r) <= w / 2; };
}
// An arc of a ring from angle a0 to a1 (radians, clockwise from 3 o'clock, y down).
Shape Arc(double cx, double cy, double r, double a0, double a1, double w = 5) {
  return [=](double x, double y) {
    if (std::fabs(std::hypot(x - cx, y - cy) - r) > w / 2) return false;
    double a = std::atan2(y - cy, x - cx);
    for (double k = -2; k <= 2; ++k) {
      double b = a + k * 6.283185307179586;
      if (b >= a0 && b <= a1) return true;
    }
    return false;
  };
}
Shape Rect(double x0, double y0, double x1, double y1) {
  return [=](double x, double y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
}
Shape Frame(double x0, double y0, double x1, double y1, double w = 5) {
  return [=](double x, double y) {
    bool outer = x >= x0 && x <= x1 && y >= y0 && y <= y1;
    bool inner = x > x0 + w && x < x1 - w && y > y0 + w && y < y1 - w;
    return outer && !inner;
  };
}
Shape Poly(std::vector<std::pair<double, double>> pts) {
  return [pts](double x, double y) {
    bool in = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      auto [xi, yi] = pts[i];
      auto [xj, yj] = pts[j];
      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
  };
}
// A star of five points.
Shape Star(double cx, double cy, double r) {
  std::vector<std::pair<double, double>> pts;
  for (int i = 0; i < 10; ++i) {
    double a = -1.5707963 + i * 0.6283185, rr = (i % 2) ? r * 0.45 : r;
    pts.emplace_back(cx + rr * std::cos(a), cy + rr * std::sin(a));
  }
  return Poly(pts);
}
// A brush: handle, ferrule and tip, lying from lower left to upper right.
std::vector<Layer> Brush(Rgb tip) {
  return {{Line(12, 52, 34, 30, 7), kInk}, {Line(34, 30, 40, 24, 9), Rgb{170, 170, 170}},
          {Poly({{38, 20}, {46, 14}, {54, 10}, {50, 18}, {44, 26}}), tip}};
}
std::vector<Layer> Picture4() {  // a framed picture with a hill and a sun
  return {{Frame(8, 14, 56, 50, 4), kInk}, {Poly({{12, 46}, {26, 30}, {36, 40}, {44, 32}, {52, 46}}), kInk},
          {Disc(42, 23, 4), kAmber}};
}

const std::map<std::string, std::vector<Layer>>& Table() {
  static const std::map<std::string, std::vector<Layer>> t = [] {
    std::map<std::string, std::vector<Layer>> m;
    m["open"] = {{Poly({{6, 18}, {24, 18}, {28, 23}, {54, 23}, {54, 50}, {6, 50}}), kInk},
                 {Poly({{14, 30}, {60, 30}, {52, 50}, {6, 50}}), Rgb{160, 160, 160}}};
    m["browser"] = {{Frame(6, 8, 27, 29, 4), kInk}, {Frame(37, 8, 58, 29, 4), kInk},
                    {Frame(6, 35, 27, 56, 4), kInk}, {Frame(37, 35, 58, 56, 4), kInk}};
    m["save"] = {{Frame(10, 10, 54, 54, 5), kInk}, {Rect(20, 10, 44, 24), kInk}, {Rect(18, 36, 46, 54), kInk}};
    m["favorites"] = {{Star(32, 33, 24), kAmber}};
    m["view_input"] = Picture4();
    m["view_output_fit"] = {{Frame(8, 8, 56, 56, 4), kInk}, {Line(18, 18, 26, 26, 4), kInk},
                            {Line(46, 46, 38, 38, 4), kInk}, {Poly({{16, 16}, {28, 16}, {16, 28}}), kInk},
                            {Poly({{48, 48}, {36, 48}, {48, 36}}), kInk}};
    m["view_output_full"] = {{Rect(8, 8, 56, 56), Rgb{150, 150, 150}}, {Frame(8, 8, 56, 56, 4), kInk}};
    m["view_output_1to1"] = {{Line(18, 16, 18, 48, 6), kInk}, {Disc(32, 26, 3.5), kInk}, {Disc(32, 40, 3.5), kInk},
                             {Line(46, 16, 46, 48, 6), kInk}};
    m["calc100"] = {{Ring(28, 28, 16, 5), kInk}, {Line(40, 40, 54, 54, 7), kInk}, {Line(20, 28, 36, 28, 4), kInk},
                    {Line(28, 20, 28, 36, 4), kInk}};
    m["rotate_cw"] = {{Arc(32, 34, 18, -2.6, 2.0, 5), kInk}, {Poly({{8, 20}, {22, 12}, {20, 28}}), kInk}};
    m["rotate_ccw"] = {{Arc(32, 34, 18, 1.1, 5.7, 5), kInk}, {Poly({{56, 20}, {42, 12}, {44, 28}}), kInk}};
    m["crop"] = {{Line(18, 6, 18, 46, 5), kInk}, {Line(18, 46, 58, 46, 5), kInk}, {Line(6, 18, 46, 18, 5), kInk},
                 {Line(46, 18, 46, 58, 5), kInk}};
    m["stop"] = {{Rect(14, 14, 50, 50), kRed}};
    m["start"] = {{Poly({{18, 10}, {54, 32}, {18, 54}}), kGreen}};
    m["pause"] = {{Rect(16, 12, 27, 52), kAmber}, {Rect(37, 12, 48, 52), kAmber}};
    m["help_manual"] = {{Ring(32, 32, 24, 5), kInk}, {Arc(32, 24, 8, -3.3, 1.6, 5), kInk},
                        {Line(32, 32, 32, 38, 5), kInk}, {Disc(32, 46, 3.5), kInk}};
    m["update"] = {{Arc(32, 32, 20, -3.0, 1.2, 5), kBlue}, {Poly({{10, 30}, {20, 16}, {26, 32}}), kBlue},
                   {Line(32, 22, 32, 40, 5), kInk}, {Poly({{24, 36}, {40, 36}, {32, 46}}), kInk}};
    m["rp_auto"] = Brush(kAmber);
    m["rp_area_auto"] = Brush(kAmber);
    m["rp_area_auto"].push_back({Frame(4, 4, 60, 60, 3), Rgb{160, 160, 160}});
    m["rp_repaint"] = Brush(kGreen);
    m["rp_repaint"].push_back({Arc(20, 20, 12, -3.1, 0.6, 4), kInk});
    m["rp_selected_only"] = Brush(kBlue);
    m["rp_selected_only"].push_back({Ring(20, 42, 10, 3), kInk});
    m["rp_soft_reveal"] = {{Disc(32, 32, 22), Rgb{120, 120, 120}}, {Disc(32, 32, 14), Rgb{170, 170, 170}},
                           {Disc(32, 32, 7), kInk}};
    m["rp_underpaint"] = {{Rect(8, 36, 56, 54), Rgb{150, 120, 90}}, {Rect(8, 22, 56, 36), Rgb{190, 160, 120}},
                          {Frame(8, 10, 56, 54, 3), kInk}};
    m["rp_fine_auto"] = {{Line(14, 50, 46, 18, 3), kInk}, {Poly({{44, 14}, {52, 10}, {48, 20}}), kAmber},
                         {Star(18, 18, 8), kAmber}};
    m["rt_underpaint"] = m["rp_underpaint"];
    m["rt_soft_reveal"] = m["rp_soft_reveal"];
    m["rt_revert"] = {{Arc(34, 34, 18, -1.6, 3.1, 5), kInk}, {Poly({{6, 34}, {24, 34}, {15, 46}}), kInk}};
    m["rt_input_photo"] = Picture4();
    m["rt_canvas_reveal"] = {{Frame(8, 8, 56, 56, 3), kInk}};
    for (int i = 0; i < 5; ++i) {
      m["rt_canvas_reveal"].push_back({Line(14 + i * 9, 12, 14 + i * 9, 52, 2), Rgb{150, 150, 150}});
      m["rt_canvas_reveal"].push_back({Line(12, 14 + i * 9, 52, 14 + i * 9, 2), Rgb{150, 150, 150}});
    }
    m["rt_clone"] = {{Frame(8, 8, 38, 38, 4), kInk}, {Frame(26, 26, 56, 56, 4), kBlue}};
    // The mask editor's toolbar: arrow, large and small text, filled and
    // outlined rectangle.
    m["mask_arrow"] = {{Poly({{16, 8}, {16, 50}, {27, 40}, {35, 56}, {42, 53}, {34, 37}, {48, 37}}), kInk}};
    m["mask_text_large"] = {{Line(14, 12, 50, 12, 6), kInk}, {Line(32, 12, 32, 54, 6), kInk}};
    m["mask_text"] = {{Line(20, 20, 44, 20, 4), kInk}, {Line(32, 20, 32, 46, 4), kInk}};
    m["mask_rect"] = {{Rect(12, 16, 52, 48), kInk}};
    m["mask_rect_outline"] = {{Frame(12, 16, 52, 48, 4), kInk}};
    m["brush_dir"] = {{Line(10, 44, 46, 20, 5), kInk}, {Poly({{54, 14}, {40, 14}, {48, 26}}), kInk}};
    m["brush_auto"] = Brush(kGreen);
    m["brush_rnd"] = {{Line(10, 50, 22, 30, 4), kInk}, {Line(26, 52, 44, 44, 4), kInk},
                      {Line(30, 12, 40, 30, 4), kInk}, {Line(46, 14, 56, 26, 4), kInk}};
    return m;
  }();
  return t;
}

}  // namespace

std::vector<std::string> IconNames() {
  std::vector<std::string> names;
  for (const auto& [name, layers] : Table()) names.push_back(name);
  return names;
}

Picture MakeIcon(const std::string& name) {
  auto it = Table().find(name);
  if (it == Table().end()) return {};
  Picture p(kIconSide, kIconSide, {0, 0, 0});
  std::fill(p.alpha.begin(), p.alpha.end(), 0.f);
  for (int y = 0; y < kIconSide; ++y)
    for (int x = 0; x < kIconSide; ++x) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
          double px = x + (sx + 0.5) / 4, py = y + (sy + 0.5) / 4;
          // The last layer that covers a sample gives its colour.
          for (auto l = it->second.rbegin(); l != it->second.rend(); ++l)
            if (l->inside(px, py)) {
              r += l->colour.r; g += l->colour.g; b += l->colour.b; a += 1;
              break;
            }
        }
      if (a > 0) p.Set(x, y, {r / a, g / a, b / a});
      p.alpha[size_t(y) * kIconSide + x] = 255.f * a / 16.f;
    }
  return p;
}

void WriteIcons(const fs::path& resources) {
  for (const std::string& name : IconNames()) SavePng(MakeIcon(name), resources / (name + ".png"), true);
}

}  // namespace wyl::gen
