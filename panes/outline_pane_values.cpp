#include "panes/outline_pane_values.h"

#include <algorithm>

namespace wyl {

double OutlinePressureOfPosition(int p) {
  if (p == 127 || p == 128) return 1.0;
  if (255 - p < 1) return 0.1;
  if (p <= 0) return 10.0;
  const double q = (255.0 - p) / p;
  if (q < 0) return 10.0;
  return std::clamp(q, 0.1, 10.0);
}

int OutlinePositionOfPressure(double d) {
  if (d <= -1.0) return 232;
  return static_cast<int>(255.0 / (d + 1.0));
}

OutlinePaneControls OutlineControlsOf(const OutlineSettings* o) {
  OutlinePaneControls c;
  if (!o) {
    // No document: strength 255, sharpness 0, simplify 5, pressure 1, brush size 1, density 15.
    c.simplify = 50, c.density = 250, c.brushSize = 100, c.strength = 255, c.pressure = 127, c.sharpness = 0;
    return c;
  }
  c.method = o->method, c.source = o->source, c.style = o->style, c.mode = o->mixMode;
  c.simplify = static_cast<int>(o->simplify * 10);
  c.density = static_cast<int>((40 - o->density) * 10);
  c.brushSize = static_cast<int>(o->brushSize * 100);
  c.strength = o->strength;
  c.pressure = o->pressure;
  c.sharpness = o->sharpness;
  c.colour = o->colour;
  c.simplify = std::clamp(c.simplify, 0, 100);
  c.density = std::clamp(c.density, 0, 200);
  c.brushSize = std::clamp(c.brushSize, 50, 300);
  c.strength = std::clamp(c.strength, 0, 255);
  c.pressure = std::clamp(c.pressure, 23, 232);
  c.sharpness = std::clamp(c.sharpness, 0, 400);
  return c;
}

void WriteOutlineControls(const OutlinePaneControls& c, OutlineSettings& o) {
  o.source = c.source;
  o.simplify = c.simplify / 10.0;
  o.density = 40 - c.density / 10.0;
  o.brushSize = c.brushSize / 100.0;
  o.sharpness = c.sharpness;
  WriteOutlineLook(c, o);
}

void WriteOutlineLook(const OutlinePaneControls& c, OutlineSettings& o) {
  o.colour = c.colour;
  o.strength = c.strength;
  o.mixMode = c.mode;
  o.pressure = OutlineRawPressure(c.pressure);
}

std::string OutlineBrushFileName(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace wyl
