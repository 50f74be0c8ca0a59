#include "tools/liquify_field.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/parallel.h"

namespace wyl {

namespace {
constexpr int kPatchSide = 2 * CLiquifyField::kMaxRadius + 1;
// Restore dabs shrink a displacement geometrically; once it is far below
// any visible shift it becomes exactly zero, so that the restored pixels
// are the source's bytes again (a residue of 1e-300 would still move the
// bilinear sample across a pixel boundary and change a byte by one).
constexpr double kRestoredEpsilon = 1e-9;
}  // namespace

CLiquifyField::CLiquifyField() {
  for (int i = 0; i < kFalloffSize; ++i) m_Falloff[i] = Falloff(i);
}

double CLiquifyField::Falloff(int i) {
  return std::pow((std::cos(3.14159265358979 * std::sqrt(double(i) / kFalloffSize)) + 1) / 2, 0.7);
}

void CLiquifyField::ForRows(int y0, int y1, const auto& body) const {
  if (y1 <= y0) return;
  if (!m_bParallel) {
    for (int y = y0; y < y1; ++y) body(y);
    return;
  }
  parallel_for_chunks(y0, y1, [&](int64_t lo, int64_t hi) {
    for (int64_t y = lo; y < hi; ++y) body(int(y));
  }, 8);
}

void CLiquifyField::LoadRGB(const uint8_t* rgb, int width, int height) {
  m_nWidth = width;
  m_nHeight = height;
  m_Source.assign(size_t(width) * size_t(height) * 4, 0);
  ForRows(0, height, [&](int y) {
    const uint8_t* s = rgb + size_t(height - 1 - y) * size_t(width) * 3;
    uint8_t* d = &m_Source[size_t(y) * size_t(width) * 4];
    for (int x = 0; x < width; ++x, s += 3, d += 4) {
      d[0] = s[2];
      d[1] = s[1];
      d[2] = s[0];
      d[3] = 0;
    }
  });
  m_Output = m_Source;
}

bool CLiquifyField::SetImage(const uint8_t* rgb, int width, int height) {
  if (!rgb || width <= 0 || height <= 0) return false;
  LoadRGB(rgb, width, height);
  ResetField();
  return true;
}

void CLiquifyField::ResetField() {
  m_Field.assign(size_t(m_nWidth) * size_t(m_nHeight), Vec{});
  m_Patch.assign(size_t(kPatchSide) * kPatchSide, Vec{});
}

CLiquifyField::Vec CLiquifyField::SampleDisplacement(double x, double y) const {
  if (!(x >= 0 && x < m_nWidth - 1 && y >= 0 && y < m_nHeight - 1)) return {};
  const int x0 = int(x), y0 = int(y);
  const double fx = x - x0, fy = y - y0;
  const Vec* r0 = &m_Field[size_t(y0) * size_t(m_nWidth) + size_t(x0)];
  const Vec* r1 = r0 + m_nWidth;
  const double ax = r0[0].x + (r0[1].x - r0[0].x) * fx, bx = r1[0].x + (r1[1].x - r1[0].x) * fx;
  const double ay = r0[0].y + (r0[1].y - r0[0].y) * fx, by = r1[0].y + (r1[1].y - r1[0].y) * fx;
  return {ax + (bx - ax) * fy, ay + (by - ay) * fy};
}

void CLiquifyField::SampleSource(double x, double y, uint8_t bgr[3]) const {
  const int W = m_nWidth, H = m_nHeight;
  const int x0 = int(x), y0 = int(y);
  auto px = [&](int xx, int yy) {
    xx = std::clamp(xx, 0, W - 1);
    yy = std::clamp(yy, 0, H - 1);
    return &m_Source[(size_t(yy) * size_t(W) + size_t(xx)) * 4];
  };
  if (!m_bBilinear) {
    std::memcpy(bgr, px(x0, y0), 3);
    return;
  }
  const double fx = x - x0, fy = y - y0;
  const uint8_t *p00 = px(x0, y0), *p10 = px(x0 + 1, y0), *p01 = px(x0, y0 + 1), *p11 = px(x0 + 1, y0 + 1);
  for (int c = 0; c < 3; ++c) {
    const double a = p00[c] + (p10[c] - p00[c]) * fx;
    const double b = p01[c] + (p11[c] - p01[c]) * fx;
    bgr[c] = uint8_t(a + (b - a) * fy);
  }
}

Rect CLiquifyField::ApplyBrush(int cx, int cy, Vec push) {
  const int W = m_nWidth, H = m_nHeight;
  const int R = std::clamp(m_nRadius, 1, kMaxRadius);
  if (W <= 0 || H <= 0) return {};
  const int dx0 = -std::min(cx, R), dx1 = cx + R < W ? R : W - 1 - cx;
  const int dy0 = -std::min(cy, R), dy1 = cy + R < H ? R : H - 1 - cy;
  if (dx1 < dx0 || dy1 < dy0) return {};
  const double s = m_dStrength;
  const double band = 0.2 * R;
  const int64_t R2 = int64_t(R) * R;
  auto inside = [&](int dx, int dy) { return (int64_t(dx) * dx + int64_t(dy) * dy) * kFalloffSize / R2 < kFalloffSize; };
  // The new displacements of every row go to the patch; the field is read
  // as it was before the dab.
  ForRows(dy0, dy1 + 1, [&](int dy) {
    const int Y = cy + dy;
    for (int dx = dx0; dx <= dx1; ++dx) {
      const int64_t i = (int64_t(dx) * dx + int64_t(dy) * dy) * kFalloffSize / R2;
      if (i >= kFalloffSize) continue;
      const double f = m_Falloff[i];
      const int X = cx + dx;
      Vec d;
      if (m_nMode == kRestore) {
        const Vec old = FieldAt(X, Y);
        const double k = 1 - 0.5 * s * f;
        d = {k * old.x, k * old.y};
        if (std::fabs(d.x) < kRestoredEpsilon) d.x = 0;
        if (std::fabs(d.y) < kRestoredEpsilon) d.y = 0;
      } else {
        const double k = s * f;
        Vec delta;
        switch (m_nMode) {
          case kExpand: delta = {-0.1 * k * dx, -0.1 * k * dy}; break;
          case kShrink: delta = {0.1 * k * dx, 0.1 * k * dy}; break;
          case kPush: delta = {k * push.x, k * push.y}; break;
          case kTurnClockwise: delta = {0.2 * k * -dy, 0.2 * k * dx}; break;
          case kTurnCounterClockwise: delta = {0.2 * k * dy, 0.2 * k * -dx}; break;
          default: break;
        }
        double edge = 1;
        if (band > 0) {
          if (X < band) edge = std::min(edge, X / band);
          if (Y < band) edge = std::min(edge, Y / band);
          if (W - 1 - X < band) edge = std::min(edge, (W - 1 - X) / band);
          if (H - 1 - Y < band) edge = std::min(edge, (H - 1 - Y) / band);
        }
        delta.x *= edge;
        delta.y *= edge;
        const Vec old = SampleDisplacement(X + delta.x, Y + delta.y);
        d = {old.x + delta.x, old.y + delta.y};
        d.x = std::clamp(d.x, double(-X), double(W - 1 - X));
        d.y = std::clamp(d.y, double(-Y), double(H - 1 - Y));
      }
      m_Patch[size_t(dy + R) * kPatchSide + size_t(dx + R)] = d;
      uint8_t* o = &m_Output[(size_t(Y) * size_t(W) + size_t(X)) * 4];
      SampleSource(X + d.x, Y + d.y, o);
      o[3] = 0;
    }
  });
  ForRows(dy0, dy1 + 1, [&](int dy) {
    for (int dx = dx0; dx <= dx1; ++dx)
      if (inside(dx, dy)) SetFieldAt(cx + dx, cy + dy, m_Patch[size_t(dy + R) * kPatchSide + size_t(dx + R)]);
  });
  return Rect(cx + dx0, cy + dy0, cx + dx1 + 1, cy + dy1 + 1);
}


Rect CLiquifyField::PushStroke(Vec last, Vec current) {
  const double R = std::clamp(m_nRadius, 1, kMaxRadius);
  const double h = std::hypot(current.x - last.x, current.y - last.y);
  const int n = 1 + int(std::floor(2 * h / R));
  const Vec step{(current.x - last.x) / n, (current.y - last.y) / n};
  Rect all;
  for (int k = 1; k <= n; ++k)
    all.UnionRect(all, ApplyBrush(int(last.x + k * step.x), int(last.y + k * step.y), {-step.x, -step.y}));
  return all;
}

Rect CLiquifyField::Stroke(Vec last, Vec current) {
  if (m_nMode == kPush) return PushStroke(last, current);
  return ApplyBrush(int(current.x), int(current.y), {});
}

void CLiquifyField::RenderAll() {
  const int W = m_nWidth;
  ForRows(0, m_nHeight, [&](int y) {
    for (int x = 0; x < W; ++x) {
      const Vec d = SampleDisplacement(x, y);
      uint8_t* o = &m_Output[(size_t(y) * size_t(W) + size_t(x)) * 4];
      if (d.x != 0 || d.y != 0) {
        SampleSource(x + d.x, y + d.y, o);
        o[3] = 0;
      } else {
        std::memcpy(o, &m_Source[(size_t(y) * size_t(W) + size_t(x)) * 4], 4);
      }
    }
  });
}

void CLiquifyField::WriteOutputRGB(uint8_t* rgb) const {
  if (!rgb) return;
  const int W = m_nWidth, H = m_nHeight;
  ForRows(0, H, [&](int y) {
    const uint8_t* s = &m_Output[size_t(y) * size_t(W) * 4];
    uint8_t* d = rgb + size_t(H - 1 - y) * size_t(W) * 3;
    for (int x = 0; x < W; ++x, s += 4, d += 3) {
      d[0] = s[2];
      d[1] = s[1];
      d[2] = s[0];
    }
  });
}

bool CLiquifyField::ApplyToImage(uint8_t* rgb, int width, int height) {
  if (!rgb || width <= 0 || height <= 0 || m_nWidth <= 0 || m_nHeight <= 0) return false;
  if (width == m_nWidth && height == m_nHeight) {
    WriteOutputRGB(rgb);
    return true;
  }
  const double f = double(width) / m_nWidth;
  std::vector<Vec> scaled(size_t(width) * size_t(height));
  ForRows(0, height, [&](int y) {
    for (int x = 0; x < width; ++x) {
      const Vec d = SampleDisplacement(x / f, y / f);
      scaled[size_t(y) * size_t(width) + size_t(x)] = {f * d.x, f * d.y};
    }
  });
  LoadRGB(rgb, width, height);
  m_Field = std::move(scaled);
  RenderAll();
  WriteOutputRGB(rgb);
  return true;
}

}  // namespace wyl
