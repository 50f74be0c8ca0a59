#include "tools/signature_render.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "imaging/is_image_ex.h"
#include "imaging/my_trace.h"

namespace wyl {

namespace {

// A fixed-point coordinate back to pixels; an exact half goes upward.
inline int ToPix(int f) { return (f + 8) >> 4; }
inline int Mid(int a, int b) { return (a + b + 1) / 2; }

struct FPoint {
  int x, y;
};

bool IsFlat(const FPoint q[4]) {
  const int dx = q[3].x - q[0].x, dy = q[3].y - q[0].y;
  const bool shallow = std::abs(dy) <= std::abs(dx);
  // Major axis a, minor axis b.
  auto a = [&](const FPoint& p) { return shallow ? p.x : p.y; };
  auto b = [&](const FPoint& p) { return shallow ? p.y : p.x; };
  const int a0 = a(q[0]), a3 = a(q[3]), b0 = b(q[0]);
  for (int i = 1; i <= 2; ++i) {
    const int ai = a(q[i]);
    if (ai >= a0 ? ai > a3 : ai < a3) return false;
  }
  const int s = ((shallow ? dx : dy) + 8) >> 4;
  if (s == 0) return true;
  const int slope = (shallow ? dy : dx) / s;
  for (int i = 1; i <= 2; ++i)
    if (std::abs(b(q[i]) - b0 - slope * ((a(q[i]) - a0 + 8) >> 4)) > 16) return false;
  return true;
}

void Subdivide(const FPoint q[4], int depth, std::vector<Point>& out) {
  if (depth == 0 || IsFlat(q)) {
    if (out.empty()) out.emplace_back(ToPix(q[0].x), ToPix(q[0].y));
    out.emplace_back(ToPix(q[3].x), ToPix(q[3].y));
    return;
  }
  auto m = [](FPoint p, FPoint r) { return FPoint{Mid(p.x, r.x), Mid(p.y, r.y)}; };
  const FPoint r3 = q[3], r2 = m(q[2], q[3]), h = m(q[1], q[2]), r1 = m(h, r2);
  const FPoint l1 = m(q[0], q[1]), l2 = m(l1, h), l3 = m(l2, r1);
  const FPoint left[4] = {q[0], l1, l2, l3}, right[4] = {l3, r1, r2, r3};
  Subdivide(left, depth - 1, out);
  Subdivide(right, depth - 1, out);
}

// The drawing as polylines in pixels of a box w x h at (ox, oy), each
// starting at a move.
std::vector<std::vector<Point>> Polylines(const CSignatureStrokes& s, double w, double h, double ox, double oy) {
  std::vector<std::vector<Point>> lines;
  const int n = s.GetCount();
  for (int i = 0; i < n; ++i) {
    const uint8_t t = s.GetType(i);
    if (t == kSigMove || lines.empty()) lines.emplace_back();
    if (t == kSigMove || t == kSigLine || t == kSigLineClose) {
      lines.back().push_back(SignatureToPixel(s, i, w, h, ox, oy));
    } else if (t == kSigCurve || t == kSigCurveClose) {
      if (i > 0 && i + 2 < n) {
        const Point p[4] = {SignatureToPixel(s, i - 1, w, h, ox, oy), SignatureToPixel(s, i, w, h, ox, oy),
                            SignatureToPixel(s, i + 1, w, h, ox, oy), SignatureToPixel(s, i + 2, w, h, ox, oy)};
        std::vector<Point> flat;
        if (FlattenBezier(p, 4, flat)) lines.back().insert(lines.back().end(), flat.begin(), flat.end());
      }
      i += 2;
    }
  }
  return lines;
}

// A round pen of width `pen` along the segment, into an 8-bit plane.
void StrokeSegment(std::vector<uint8_t>& plane, int W, int H, Point a, Point b, double pen) {
  const double r = pen / 2.0;
  const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - r)));
  const int x1 = std::min(W - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + r)));
  const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - r)));
  const int y1 = std::min(H - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + r)));
  const double vx = b.x - a.x, vy = b.y - a.y, len2 = vx * vx + vy * vy;
  const double r2 = std::max(r * r, 0.25);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      double t = len2 > 0 ? ((x - a.x) * vx + (y - a.y) * vy) / len2 : 0;
      t = std::clamp(t, 0.0, 1.0);
      const double ex = a.x + t * vx - x, ey = a.y + t * vy - y;
      if (ex * ex + ey * ey <= r2) plane[static_cast<size_t>(y) * W + x] = 255;
    }
}

bool GreyPlaneToImage(const std::vector<uint8_t>& plane, int W, int H, int w, int h, CISImageEx& image) {
  CISImageEx big;
  if (big.Create(static_cast<uint32_t>(W), static_cast<uint32_t>(H), 24) != 0) return false;
  for (int y = 0; y < H; ++y) {
    uint8_t* row = big.GetPixels() + static_cast<size_t>(y) * big.GetRowBytes();
    for (int x = 0; x < W; ++x) row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = plane[static_cast<size_t>(y) * W + x];
  }
  if (big.ResizeBilinear(w, h) != 0) return false;
  return image.Copy(big) == 0;
}

}  // namespace

Point SignatureToPixel(const CSignatureStrokes& s, int index, double w, double h, double ox, double oy) {
  const SignaturePoint* p = s.GetPoint(index);
  if (!p) return {};
  return Point(static_cast<int>(w * p->x + ox), static_cast<int>(h * p->y + oy));
}

bool FlattenBezier(const Point* pts, int n, std::vector<Point>& out) {
  out.clear();
  if (n < 1 || (n - 1) % 3 != 0) return false;
  out.reserve(20);
  for (int c = 0; c < (n - 1) / 3; ++c) {
    FPoint q[4];
    for (int i = 0; i < 4; ++i) q[i] = {pts[3 * c + i].x * 16, pts[3 * c + i].y * 16};
    Subdivide(q, 8, out);
  }
  return true;
}

bool SignatureRenderSize(const CSignatureStrokes& s, int maxW, int maxH, int* w, int* h) {
  const double a = s.GetAspect();
  int ww = maxW, hh = static_cast<int>(ww * a);
  if (hh > maxH) {
    hh = maxH;
    ww = a > 0 ? static_cast<int>(maxH / a) : 0;
  }
  if (ww < 1 || hh < 1) return false;
  *w = ww, *h = hh;
  return true;
}

bool RenderSignatureWithPen(const CSignatureStrokes& s, CISImageEx& image, int maxW, int maxH, int pen) {
  pen = std::max(pen, 1);
  int w = 0, h = 0;
  if (!SignatureRenderSize(s, maxW, maxH, &w, &h)) return false;
  const int W = 8 * w, H = 8 * h;
  int mx = static_cast<int>(W * 0.1), my = static_cast<int>(H * 0.1);
  if (W - 2 * mx < 1) mx = 1;
  if (H - 2 * my < 1) my = 1;
  std::vector<uint8_t> plane(static_cast<size_t>(W) * H, 0);
  const double bw = std::max(W - 2 * mx, 1), bh = std::max(H - 2 * my, 1);
  for (const auto& line : Polylines(s, bw, bh, mx + 0.5, my + 0.5)) {
    if (line.size() == 1) StrokeSegment(plane, W, H, line[0], line[0], pen * 8.0);
    for (size_t i = 1; i < line.size(); ++i) StrokeSegment(plane, W, H, line[i - 1], line[i], pen * 8.0);
  }
  return GreyPlaneToImage(plane, W, H, w, h, image);
}

bool RenderSignatureWithBrush(const CSignatureStrokes& s, CISImageEx& image, int maxW, int maxH,
                              const uint8_t* brush, int brushWidth, int brushHeight) {
  int w = 0, h = 0;
  if (!SignatureRenderSize(s, maxW, maxH, &w, &h) || !s.HasPoints() || !brush || brushWidth < 1 || brushHeight < 1)
    return false;
  const int W = 4 * w, H = 4 * h;
  int mx = static_cast<int>(w * 0.25), my = static_cast<int>(h * 0.25);
  if (W - 2 * mx < 1) mx = 1;
  if (H - 2 * my < 1) my = 1;
  const int cw = W - 2 * mx, ch = H - 2 * my;
  std::vector<Point> pts;
  std::vector<uint8_t> codes;
  for (int i = 0; i < s.GetCount(); ++i) {
    pts.push_back(SignatureToPixel(s, i, cw, ch, mx + 0.5, my + 0.5));
    codes.push_back(s.GetType(i));
  }
  std::vector<uint8_t> plane(static_cast<size_t>(W) * H, 0);
  CMyTrace tracer;
  tracer.RenderPaths(plane.data(), W, H, pts.data(), codes.data(), static_cast<int>(pts.size()), brush, brushWidth,
                     brushHeight, false, 1.0);
  return GreyPlaneToImage(plane, W, H, w, h, image);
}

}  // namespace wyl
