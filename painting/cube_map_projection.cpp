#include "painting/cube_map_projection.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "imaging/is_image_ex.h"

namespace wyl {

namespace {

using Plane = CCubeMapProjection::Plane;
constexpr double kHalfPi = CCubeMapProjection::kHalfPi, kPi = CCubeMapProjection::kPi,
                 kThreeHalfPi = CCubeMapProjection::kThreeHalfPi;

// The four neighbour indices of a coordinate, clamped at both edges.
void Neighbours(double c, int n, int out[4]) {
  out[0] = c >= 1 ? static_cast<int>(c - 1) : 0;
  out[1] = c < n - 1 ? static_cast<int>(c) : n - 1;
  out[2] = c < n - 2 ? out[1] + 1 : out[1];
  out[3] = c < n - 3 ? out[1] + 2 : out[2];
  for (int i = 0; i < 4; ++i) out[i] = std::clamp(out[i], 0, n - 1);
}

void Weights(double f, double w[4]) {
  w[0] = -f * (1 - f) * (1 - f);
  w[1] = 1 - 2 * f * f + f * f * f;
  w[2] = f * (1 + f - f * f);
  w[3] = -f * f * (1 - f);
}

// A 24-bit picture as a plane; false when it is not one.
bool AsPlane(CISImageEx& im, Plane& p) {
  if (!im.HasImage() || im.m_nBits != 24 || im.m_nWidth == 0 || im.m_nHeight == 0) return false;
  p = {im.GetPixels(), static_cast<int>(im.m_nWidth), static_cast<int>(im.m_nHeight)};
  return true;
}

struct Buffer {
  std::vector<uint8_t> bytes;
  Plane plane{nullptr, 0, 0};
  Buffer(int w, int h) : bytes(static_cast<size_t>(w) * h * 3, 0) { plane = {bytes.data(), w, h}; }
};

// The top face's angle around the zenith (bottom: around the nadir).
double TopAngle(double x, double y, double a) {
  if (x <= a && y <= a) return std::atan2(a - y, a - x) + kHalfPi;
  if (x <= a) return std::atan2(a - x, y - a);
  if (y <= a) return std::atan2(x - a, a - y) + kPi;
  return std::atan2(y - a, x - a) + kThreeHalfPi;
}
double BottomAngle(double x, double y, double a) {
  if (x <= a && y <= a) return std::atan2(a - y, a - x) + kThreeHalfPi;
  if (x <= a) return std::atan2(a - x, y - a) + kPi;
  if (y <= a) return std::atan2(x - a, a - y);
  return std::atan2(y - a, x - a) + kHalfPi;
}
double Radius(double x, double y, double a) {
  const double sq = std::trunc((y - a) * (y - a) + (x - a) * (x - a));
  return sq > 0 ? std::sqrt(sq) : 0.0;
}

}  // namespace

uint8_t CCubeMapProjection::InterpolateChannel(const Plane& src, const int xs[4], const int ys[4], const double wx[4],
                                               const double wy[4], int channel) {
  double v = 0;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) v += wy[r] * wx[c] * src.At(xs[c], ys[r])[channel];
  return static_cast<uint8_t>(std::clamp(static_cast<int>(v + 0.5), 0, 255));
}

void CCubeMapProjection::SampleBicubic(const Plane& src, double u, double v, const Plane& dst, int x, int y) {
  if (src.width <= 0 || src.height <= 0 || dst.width <= 0 || dst.height <= 0) return;
  if (!std::isfinite(u)) u = 0;
  if (!std::isfinite(v)) v = 0;
  int xs[4], ys[4];
  Neighbours(u, src.width, xs);
  Neighbours(v, src.height, ys);
  double wx[4], wy[4];
  Weights(u - std::floor(u), wx);
  Weights(v - std::floor(v), wy);
  uint8_t* out = dst.At(std::clamp(x, 0, dst.width - 1), std::clamp(y, 0, dst.height - 1));
  for (int c = 0; c < 3; ++c) out[c] = InterpolateChannel(src, xs, ys, wx, wy, c);
}

void CCubeMapProjection::ExtractFace(const Plane& face, const Plane& cross, int x0, int y0) {
  for (int y = 0; y < face.height; ++y)
    for (int x = 0; x < face.width; ++x) {
      const int cx = x0 + x, cy = y0 + y;
      if (cx < 0 || cy < 0 || cx >= cross.width || cy >= cross.height) continue;
      std::memcpy(face.At(x, y), cross.At(cx, cy), 3);
    }
}

void CCubeMapProjection::PasteFace(const Plane& face, const Plane& cross, int x0, int y0) {
  for (int y = 0; y < face.height; ++y)
    for (int x = 0; x < face.width; ++x) {
      const int cx = x0 + x, cy = y0 + y;
      if (cx < 0 || cy < 0 || cx >= cross.width || cy >= cross.height) continue;
      std::memcpy(cross.At(cx, cy), face.At(x, y), 3);
    }
}

void CCubeMapProjection::RepairFaceEdges(const Plane& f, bool top, bool bottom, bool left, bool right) {
  if (f.width < 2 || f.height < 2) return;
  if (top) std::memcpy(f.At(0, 0), f.At(0, 1), static_cast<size_t>(f.width) * 3);
  if (bottom) std::memcpy(f.At(0, f.height - 1), f.At(0, f.height - 2), static_cast<size_t>(f.width) * 3);
  for (int y = 0; y < f.height; ++y) {
    if (left) std::memcpy(f.At(0, y), f.At(1, y), 3);
    if (right) std::memcpy(f.At(f.width - 1, y), f.At(f.width - 2, y), 3);
  }
}

bool CCubeMapProjection::EquirectToCubeCross(CISImageEx& image, int faceSize) {
  Plane src;
  const int F = 2 * (faceSize / 2);
  if (!AsPlane(image, src) || F < 2) return false;
  const double a = F / 2, W = src.width, H = src.height;
  Buffer face(F, F), cross(4 * F, 3 * F);
  enum Face { kLeft, kRight, kTop, kBottom, kFront, kBack };
  const int cells[6][2] = {{0, 1}, {2, 1}, {1, 0}, {1, 2}, {1, 1}, {3, 1}};
  for (int f = kLeft; f <= kBack; ++f) {
    for (int x = 0; x < F; ++x)
      for (int y = 0; y < F; ++y) {
        double u = 0, v = 0;
        switch (f) {
          case kLeft: {
            double L = std::atan2(x - a, a) + kThreeHalfPi;
            if (L < 0) L += kTwoPi;
            u = L / kTwoPi * W;
            const double P = std::atan2(y - a, a / std::fabs(std::sin(L)));
            v = H - (kHalfPi - P) / kPi * H;
            break;
          }
          case kRight: {
            const double L = std::atan2(x - a, a) + kHalfPi;
            u = L / kTwoPi * W;
            const double P = std::atan2(y - a, a / std::fabs(std::sin(L)));
            v = H - (0.5 - P / kPi) * H;
            break;
          }
          case kFront: {
            double L = std::atan2(x - a, a);
            if (L < 0) L += kTwoPi;
            u = L / kTwoPi * W;
            const double P = std::atan2(y - a, a / std::fabs(std::cos(L)));
            v = H - (kHalfPi - P) / kPi * H;
            break;
          }
          case kBack: {
            const double L = std::atan2(x - a, a) + kPi;
            u = L / kTwoPi * W;
            const double P = std::atan2(y - a, a / std::fabs(std::cos(L)));
            v = H - (kHalfPi - P) / kPi * H;
            break;
          }
          case kTop:
            u = W - TopAngle(x, y, a) / kTwoPi * W;
            v = std::atan2(Radius(x, y, a), a) / kPi * H;
            break;
          case kBottom:
            u = BottomAngle(x, y, a) / kTwoPi * W;
            v = H - std::atan2(Radius(x, y, a), a) / kPi * H;
            break;
        }
        SampleBicubic(src, u, v, face.plane, x, y);
      }
    PasteFace(face.plane, cross.plane, cells[f][0] * F, cells[f][1] * F);
  }
  // The empty cells: a fan of the neighbouring face edge around the cell's inner corner.
  const Plane& c = cross.plane;
  for (int y = 0; y < 3 * F; ++y)
    for (int x = 0; x < 4 * F; ++x) {
      int sx = -1, sy = -1;
      if (x < F && y < F) {
        const double d = std::sqrt(double(F - 1 - y) * (F - 1 - y) + double(F - 1 - x) * (F - 1 - x));
        sx = F, sy = std::clamp(static_cast<int>(F - d - 1), 0, 3 * F - 1);
      } else if (x < F && y >= 2 * F) {
        const double d = std::sqrt(double(y - 2 * F) * (y - 2 * F) + double(F - 1 - x) * (F - 1 - x));
        sx = F, sy = std::clamp(static_cast<int>(d + 2 * F), 0, 3 * F - 1);
      } else if (x >= 2 * F && y < F) {
        const double d = std::sqrt(double(x - 2 * F) * (x - 2 * F) + double(F - 1 - y) * (F - 1 - y));
        sx = std::clamp(static_cast<int>(d + 2 * F), 0, 4 * F - 1), sy = F;
      } else if (x >= 2 * F && y >= 2 * F) {
        const double d = std::sqrt(double(x - 2 * F) * (x - 2 * F) + double(y - 2 * F) * (y - 2 * F));
        sx = std::clamp(static_cast<int>(d + 2 * F), 0, 4 * F - 1), sy = 2 * F - 2;
      }
      if (sx >= 0) std::memcpy(c.At(x, y), c.At(sx, sy), 3);
    }
  CISImageEx result;
  if (result.Create(static_cast<uint32_t>(4 * F), static_cast<uint32_t>(3 * F), 24) != 0) return false;
  std::memcpy(result.GetPixels(), cross.bytes.data(), cross.bytes.size());
  return image.TakeOver(result) == 0;
}

bool CCubeMapProjection::CubeCrossToEquirect(CISImageEx& image, int outputWidth, bool repair) {
  Plane cross;
  if (!AsPlane(image, cross) || outputWidth < 2) return false;
  const int s = cross.width / 4, t = cross.height / 3;
  if (s < 1 || t < 1) return false;
  enum Face { kLeft, kRight, kTop, kBottom, kFront, kBack };
  const int origins[6][2] = {{0, t}, {2 * s, t}, {s, 0}, {s, 2 * t}, {s, t}, {3 * s, t}};
  std::vector<Buffer> faces;
  faces.reserve(6);
  for (int f = 0; f < 6; ++f) {
    faces.emplace_back(s, t);
    ExtractFace(faces.back().plane, cross, origins[f][0], origins[f][1]);
  }
  if (repair) {
    for (int f : {kLeft, kRight, kBack}) RepairFaceEdges(faces[static_cast<size_t>(f)].plane, true, true, false, false);
    for (int f : {kTop, kBottom}) RepairFaceEdges(faces[static_cast<size_t>(f)].plane, false, false, true, true);
  }
  const int N = outputWidth, n = N / 2;
  Buffer out(N, n);
  for (int i = 0; i < n; ++i) {
    const double C = (1 - double(i) / n) * kPi;
    for (int j = 0; j < N; ++j) {
      const double h = double(j) / N * kTwoPi + kPi;
      double X = -std::sin(h) * std::sin(C), Y = -std::cos(h) * std::sin(C), Z = std::cos(C);
      const double m = std::max({std::fabs(X), std::fabs(Y), std::fabs(Z)});
      if (m <= 0) continue;
      X /= m, Y /= m, Z /= m;
      int face = -1;
      double fx = 0, fy = 0;
      if (X == 1) face = kRight, fx = (Y + 1) / 2 - 1, fy = (Z + 1) / 2;
      else if (X == -1) face = kLeft, fx = (Y + 1) / 2, fy = (Z + 1) / 2;
      else if (Z == 1) face = kBottom, fx = (X + 1) / 2, fy = (Y + 1) / 2 - 1;
      else if (Z == -1) face = kTop, fx = (X + 1) / 2, fy = (Y + 1) / 2;
      else if (Y == 1) face = kFront, fx = (X + 1) / 2, fy = (Z + 1) / 2;
      else if (Y == -1) face = kBack, fx = (X + 1) / 2 - 1, fy = (Z + 1) / 2;
      if (face < 0) continue;
      SampleBicubic(faces[static_cast<size_t>(face)].plane, std::fabs(fx * s), std::fabs(fy * t), out.plane, j, i);
    }
  }
  CISImageEx result;
  if (result.Create(static_cast<uint32_t>(N), static_cast<uint32_t>(n), 24) != 0) return false;
  std::memcpy(result.GetPixels(), out.bytes.data(), out.bytes.size());
  return image.TakeOver(result) == 0;
}

}  // namespace wyl
