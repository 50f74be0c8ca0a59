#include "panes/tenuity_profile.h"

#include <algorithm>
#include <cmath>

#include "imaging/is_image_ex.h"

namespace wyl {

namespace {

// Writes the columns from the pen up to `column` as a straight run from the
// pen's value to `value`, then moves the pen there.
void DrawTableSegment(std::array<uint8_t, 256>& table, int& pen, int column, int value) {
  column = std::clamp(column, 0, 255);
  value = std::clamp(value, 0, 255);
  if (column == pen) return;
  const int start = table[static_cast<size_t>(pen)], distance = column - pen;
  for (int k = 0; k < distance; ++k) table[static_cast<size_t>(pen + k)] = static_cast<uint8_t>(start + k * (value - start) / distance);
  table[static_cast<size_t>(column)] = static_cast<uint8_t>(value);
  pen = column;
}

// A spline sample in table units: truncated, but values at or below 0
// rounded and values of 256 or more pulled back by half a unit.
int SampleUnits(double v) {
  int i = static_cast<int>(v);
  if (i <= 0) i = static_cast<int>(v + 0.5);
  if (i >= 256) i = static_cast<int>(v - 0.5);
  return i;
}

}  // namespace

std::array<uint8_t, 256> BuildProfileTable(const std::vector<ProfilePoint>& points, double tension) {
  std::array<uint8_t, 256> table{};
  const size_t n = points.size();
  if (n < 2) {
    if (n == 1) table.fill(static_cast<uint8_t>(std::clamp(points[0].y * 256, 0.0, 255.0)));
    return table;
  }
  int pen = 0, lastColumn = 0;
  for (size_t i = 0; i + 1 < n; ++i) {
    const float X1 = float(points[i].x * 256), Y1 = float(points[i].y * 256);
    const float X2 = float(points[i + 1].x * 256);
    float Y2 = float(points[i + 1].y * 256);
    double s = (1 - tension) / 2;
    // Nearly level neighbours give a level segment; a vertical one no overshoot.
    if (std::abs(int(Y1 + 0.5f) - int(Y2 + 0.5f)) < 4) {
      Y2 = Y1;
      s = 0;
    }
    if (int(X1 + 0.5f) == int(X2 + 0.5f)) s = 0;
    const float X0 = i > 0 ? float(points[i - 1].x * 256) : X1, Y0 = i > 0 ? float(points[i - 1].y * 256) : Y1;
    const float X3 = i + 2 < n ? float(points[i + 2].x * 256) : X2, Y3 = i + 2 < n ? float(points[i + 2].y * 256) : Y2;
    if (i + 2 == n) table[255] = static_cast<uint8_t>(std::clamp(Y2, 0.f, 255.f));
    if (i == 0) table[0] = static_cast<uint8_t>(std::clamp(Y1, 0.f, 255.f));
    for (int k = 1; k <= 99; ++k) {
      const double t = k / 99.0, t2 = t * t, t3 = t2 * t;
      const double c0 = s * (-t3 + 2 * t2 - t);
      const double c1 = -s * t3 + s * t2 + 2 * t3 - 3 * t2 + 1;
      const double c2 = s * t3 - 2 * s * t2 + s * t - 2 * t3 + 3 * t2;
      const double c3 = s * (t3 - t2);
      const int column = SampleUnits(c0 * X0 + c1 * X1 + c2 * X2 + c3 * X3);
      const int value = SampleUnits(c0 * Y0 + c1 * Y1 + c2 * Y2 + c3 * Y3);
      // Columns never go back and never pass the segment's end.
      lastColumn = std::max(lastColumn, std::min(column, int(X2)));
      DrawTableSegment(table, pen, lastColumn, value);
    }
  }
  return table;
}

void DrawProfilePicture(const std::array<uint8_t, 256>& table, const std::vector<ProfilePoint>& points, int width,
                        int height, CISImageEx& picture) {
  picture.Create(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 24);
  const uint32_t stride = picture.GetRowBytes();
  auto put = [&](int x, int y, uint8_t r, uint8_t g, uint8_t b) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = picture.GetPixels() + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3;
    p[0] = r;
    p[1] = g;
    p[2] = b;
  };
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const bool grid = x * 4 % width < 4 || y * 4 % height < 4;
      grid ? put(x, y, 62, 62, 66) : put(x, y, 38, 38, 40);
    }
  // The curve, two pixels thick, joined column to column.
  int prev = -1;
  for (int x = 0; x < width; ++x) {
    const int v = table[static_cast<size_t>(std::min(255, x * 255 / std::max(1, width - 1)))];
    const int y = (height - 1) - v * (height - 1) / 255;
    const int from = prev < 0 ? y : std::min(prev, y), to = prev < 0 ? y : std::max(prev, y);
    for (int yy = from; yy <= to; ++yy) {
      put(x, yy, 235, 235, 235);
      put(x, yy - 1, 235, 235, 235);
    }
    prev = y;
  }
  for (const ProfilePoint& p : points) {
    const int cx = static_cast<int>(std::lround(p.x * (width - 1))), cy = static_cast<int>(std::lround((1 - p.y) * (height - 1)));
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx)
        if (dx * dx + dy * dy <= 5) put(cx + dx, cy + dy, 255, 176, 87);
  }
}

}  // namespace wyl
