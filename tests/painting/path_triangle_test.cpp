// The path rasteriser's row spans against a walk of every pixel of the
// triangle's box: no pixel outside a row's span passes the inside test, for
// slanted, thin, tiny, far and nearly degenerate triangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "painting/path_triangle.h"

namespace wyl {
namespace {

struct Triangle {
  float qx[3], qy[3];
};

// Checks every row of the triangle's box as the rasteriser clips it to a
// W x H target; returns the pixels the spans leave to evaluate.
int64_t CheckSpans(const Triangle& t, int32_t W, int32_t H, int caseNo) {
  const float(&qx)[3] = t.qx;
  const float(&qy)[3] = t.qy;
  const float area = (qx[1] - qx[0]) * (qy[2] - qy[0]) - (qx[2] - qx[0]) * (qy[1] - qy[0]);
  if (std::fabs(area) < 1e-6f) return 0;
  const int32_t rx0 = std::max(0, static_cast<int32_t>(std::min({qx[0], qx[1], qx[2]})));
  const int32_t rx1 = std::min(W - 1, static_cast<int32_t>(std::max({qx[0], qx[1], qx[2]})) + 1);
  const int32_t ry0 = std::max(0, static_cast<int32_t>(std::min({qy[0], qy[1], qy[2]})));
  const int32_t ry1 = std::min(H - 1, static_cast<int32_t>(std::max({qy[0], qy[1], qy[2]})) + 1);
  const PathTriangleSpans spans(qx, qy, area, rx0, rx1, ry0, ry1);
  int64_t evaluated = 0;
  for (int32_t py = ry0; py <= ry1; ++py) {
    int32_t lo, hi;
    spans.Row(py, lo, hi);
    EXPECT_TRUE(hi < lo || (lo >= rx0 && hi <= rx1)) << "case " << caseNo << " row " << py;
    evaluated += std::max(0, hi - lo + 1);
    for (int32_t px = rx0; px <= rx1; ++px) {
      float w0, w1, w2;
      if (!PathTriangleWeights(qx, qy, area, px + 0.5f, py + 0.5f, w0, w1, w2)) continue;
      if (px < lo || px > hi) {
        ADD_FAILURE() << "case " << caseNo << " row " << py << ": column " << px << " passes outside " << lo
                      << ".." << hi << " (weights " << w0 << " " << w1 << " " << w2 << ")";
        return evaluated;
      }
    }
  }
  return evaluated;
}

// The two triangles of one quad of a path strip from a to b, half width v.
void StripQuad(float ax, float ay, float bx, float by, float v, std::vector<Triangle>& out) {
  const float tx = bx - ax, ty = by - ay, len = std::sqrt(tx * tx + ty * ty);
  const float nx = -ty / len, ny = tx / len;
  const float q0x = ax + v * nx, q0y = ay + v * ny, q1x = bx + v * nx, q1y = by + v * ny;
  const float q2x = bx - v * nx, q2y = by - v * ny, q3x = ax - v * nx, q3y = ay - v * ny;
  out.push_back({{q0x, q1x, q2x}, {q0y, q1y, q2y}});
  out.push_back({{q0x, q2x, q3x}, {q0y, q2y, q3y}});
}

TEST(PathTriangle, SpansHoldEveryPassingPixel) {
  std::vector<Triangle> table = {
      {{10, 40, 12}, {10, 12, 30}},                     // plain
      {{5.5f, 30.5f, 5.5f}, {5.5f, 5.5f, 30.5f}},       // edges through pixel centres
      {{10, 50, 10.0004f}, {20, 20, 20.0001f}},         // a sliver along a row
      {{20, 20.0001f, 20.0002f}, {5, 45, 10}},          // a sliver down a column
      {{3, 60, 60.02f}, {4, 40, 40.0f}},                // long and a hundredth wide
      {{0.2f, 0.7f, 0.4f}, {0.1f, 0.3f, 0.9f}},         // inside one pixel
      {{-5, 70, 30}, {-8, 20, 90}},                     // clipped by the target
      {{2990.25f, 2999.75f, 2991.5f}, {1990.5f, 1999.1f, 1990.6f}},  // far from the origin
      {{100, 100.001f, 130}, {100, 100.001f, 130.002f}},  // nearly collinear
  };
  // Strips at many angles, from wide to a fraction of a pixel, with short
  // and long steps, as the sweep strokes lay them.
  std::mt19937 g(23);
  for (int k = 0; k < 400; ++k) {
    const float ang = k * 0.0157f + (g() % 1000) * 1e-5f;
    const float step = 0.5f + (g() % 80) / 10.0f;
    const float v = (k % 4 == 0) ? 0.002f + (g() % 100) * 1e-4f : 0.3f + (g() % 300) / 10.0f;
    const float ax = 40 + (g() % 2000) / 10.0f + (k % 7 == 0 ? 2800 : 0), ay = 40 + (g() % 1500) / 10.0f;
    StripQuad(ax, ay, ax + step * std::cos(ang), ay + step * std::sin(ang), v, table);
  }
  int64_t evaluated = 0, boxes = 0;
  for (size_t k = 0; k < table.size(); ++k) {
    evaluated += CheckSpans(table[k], 4000, 3000, static_cast<int>(k));
    if (HasFailure()) return;
  }
  // The spans leave much less than the boxes: a slanted quad of a strip is
  // measured alone.
  std::vector<Triangle> slanted;
  StripQuad(100, 100, 103, 103, 20, slanted);
  for (const Triangle& t : slanted) {
    evaluated = CheckSpans(t, 400, 400, -1);
    const float x0 = std::min({t.qx[0], t.qx[1], t.qx[2]}), x1 = std::max({t.qx[0], t.qx[1], t.qx[2]});
    const float y0 = std::min({t.qy[0], t.qy[1], t.qy[2]}), y1 = std::max({t.qy[0], t.qy[1], t.qy[2]});
    boxes = static_cast<int64_t>((x1 - x0 + 2) * (y1 - y0 + 2));
    EXPECT_LT(evaluated * 3, boxes);
  }
}

}  // namespace
}  // namespace wyl
