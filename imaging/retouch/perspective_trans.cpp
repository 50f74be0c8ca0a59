// The projective warp: square-to-quad solve, corner dragging, the grid and
// the nearest, bilinear and bicubic rectifying warp.
#include "imaging/perspective_trans.h"

#include "platform/core/parallel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace wyl {

namespace {

inline int ClampByte(double v) {
  // Toward zero first, then into 0..255 (NaN gives 0).
  if (!(v > 0.0)) return 0;
  if (v >= 255.0) return 255;
  return static_cast<int>(v);
}

// A sample point within rounding error of a whole pixel is that pixel: the
// identity matrix of a rectangle of width W has M00 = W x (1 / W), for some
// widths one unit of the last place below 1, and its accumulated error would
// otherwise floor every sample one column to the left.
inline double SnapToPixel(double v) {
  const double r = std::nearbyint(v);
  return std::fabs(v - r) <= 1e-9 * std::max(1.0, std::fabs(v)) ? r : v;
}

inline const uint8_t* PixelAt(const uint8_t* buf, int width, int height, int x, int y) {
  return buf + (static_cast<size_t>(height - 1 - y) * width + x) * 4;
}

}  // namespace

CPerspectiveTrans::CPerspectiveTrans() { SetIdentity(m_Matrix); }

CPerspectiveTrans::~CPerspectiveTrans() = default;

void CPerspectiveTrans::Init(const uint8_t* source, uint8_t* destination, int width, int height) {
  m_pSource = source;
  m_pDest = destination;
  m_nWidth = width;
  m_nHeight = height;
  m_Left = 0;
  m_Top = 0;
  m_Right = width;
  m_Bottom = height;
  m_Corners[0] = {0.0, 0.0};
  m_Corners[1] = {double(width), 0.0};
  m_Corners[2] = {0.0, double(height)};
  m_Corners[3] = {double(width), double(height)};
  BuildGrid();
  SetIdentity(m_Matrix);
  m_nActiveCorner = 0;
  m_bDragging = 0;
  UpdateMatrix();
}

void CPerspectiveTrans::ResetCorners() {
  m_Corners[0] = {double(m_Left), double(m_Top)};
  m_Corners[1] = {double(m_Right), double(m_Top)};
  m_Corners[2] = {double(m_Left), double(m_Bottom)};
  m_Corners[3] = {double(m_Right), double(m_Bottom)};
  SetIdentity(m_Matrix);
  m_bDragging = 0;
  UpdateMatrix();
}

void CPerspectiveTrans::SetCorner(int i, double x, double y) {
  if (i < 0 || i > 3) return;
  m_Corners[i] = {x, y};
  UpdateMatrix();
}

// --- matrices --------------------------------------------------------------------

void CPerspectiveTrans::SquareToQuad(const PointD c[4], Matrix m) {
  const double x0 = c[0].x, y0 = c[0].y, x1 = c[1].x, y1 = c[1].y;
  const double x2 = c[2].x, y2 = c[2].y, x3 = c[3].x, y3 = c[3].y;
  const double px = x0 - x1 + x3 - x2, py = y0 - y1 + y3 - y2;
  if (px == 0.0 && py == 0.0) {
    // A parallelogram: the mapping is affine.
    const double a[9] = {x1 - x0, x3 - x1, x0, y1 - y0, y3 - y1, y0, 0.0, 0.0, 1.0};
    CopyMatrix(a, m);
    return;
  }
  const double d = (y2 - y3) * (x1 - x3) - (y1 - y3) * (x2 - x3);
  const double g = ((y2 - y3) * px - (x2 - x3) * py) / d;
  const double h = (py * (x1 - x3) - (y1 - y3) * px) / d;
  const double a[9] = {x1 - x0 + g * x1, x2 - x0 + h * x2, x0, y1 - y0 + g * y1, y2 - y0 + h * y2, y0, g, h, 1.0};
  CopyMatrix(a, m);
}

void CPerspectiveTrans::Multiply(const Matrix a, const Matrix b, Matrix out) {
  double r[9];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[i * 3 + j] = a[i * 3] * b[j] + a[i * 3 + 1] * b[3 + j] + a[i * 3 + 2] * b[6 + j];
  CopyMatrix(r, out);
}

void CPerspectiveTrans::Scale(Matrix m, double sx, double sy) {
  for (int j = 0; j < 3; ++j) {
    m[j] *= sx;
    m[3 + j] *= sy;
  }
}

void CPerspectiveTrans::Translate(Matrix m, double tx, double ty) {
  for (int j = 0; j < 3; ++j) {
    m[j] += m[6 + j] * tx;
    m[3 + j] += m[6 + j] * ty;
  }
}

CPerspectiveTrans::PointD CPerspectiveTrans::MapPoint(const Matrix m, double u, double v) {
  const double x = m[0] * u + m[1] * v + m[2];
  const double y = m[3] * u + m[4] * v + m[5];
  const double w = m[6] * u + m[7] * v + m[8];
  if (w == 0.0) return {x, y};
  return {x / w, y / w};
}

void CPerspectiveTrans::SetIdentity(Matrix m) {
  const double id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  CopyMatrix(id, m);
}

void CPerspectiveTrans::CopyMatrix(const Matrix src, Matrix dst) { std::memmove(dst, src, sizeof(double) * 9); }

bool CPerspectiveTrans::IsAxisAligned(const Matrix m) {
  const int idx[4] = {0, 1, 3, 4};
  for (int k : idx) {
    const double a = std::fabs(m[k]);
    if (!(a < 1e-6 || std::fabs(a - 1.0) < 1e-6)) return false;
  }
  return true;
}

void CPerspectiveTrans::UpdateMatrix() {
  double q[9];
  SquareToQuad(m_Corners, q);
  double m[9];
  SetIdentity(m);
  Translate(m, -double(m_Left), -double(m_Top));
  const int ew = m_Right - m_Left, eh = m_Bottom - m_Top;
  Scale(m, ew != 0 ? 1.0 / ew : 1.0, eh != 0 ? 1.0 / eh : 1.0);
  Multiply(q, m, m_Matrix);
  MapGrid();
}

// --- grid ------------------------------------------------------------------------

void CPerspectiveTrans::BuildGrid() {
  const int ew = m_Right - m_Left, eh = m_Bottom - m_Top;
  m_nVLines = ew / 20;
  if (m_nVLines > 0) --m_nVLines;
  m_nHLines = eh / 20;
  if (m_nHLines > 0) --m_nHLines;
  m_Grid.clear();
  for (int i = 1; i <= m_nVLines; ++i) {
    const double x = m_Left + double(i) / (m_nVLines + 1) * ew;
    m_Grid.push_back({x, double(m_Top), x, double(m_Bottom)});
  }
  for (int i = 1; i <= m_nHLines; ++i) {
    const double y = m_Top + double(i) / (m_nHLines + 1) * eh;
    m_Grid.push_back({double(m_Left), y, double(m_Right), y});
  }
}

void CPerspectiveTrans::MapGrid() {
  const double l = m_Left, t = m_Top, r = m_Right, b = m_Bottom;
  m_Quad[0] = MapPoint(m_Matrix, l, t);
  m_Quad[1] = MapPoint(m_Matrix, r, t);
  m_Quad[2] = MapPoint(m_Matrix, l, b);
  m_Quad[3] = MapPoint(m_Matrix, r, b);
  for (int i = 0; i < 4; ++i) {
    // The fraction dropped; non-finite points (a degenerate solve) become 0.
    for (int k = 0; k < 2; ++k) {
      const double v = k == 0 ? m_Quad[i].x : m_Quad[i].y;
      m_QuadInt[i][k] = std::isfinite(v) && std::fabs(v) < 2e9 ? static_cast<int>(v) : 0;
    }
  }
  m_MappedGrid.resize(m_Grid.size());
  for (size_t i = 0; i < m_Grid.size(); ++i) {
    const PointD a = MapPoint(m_Matrix, m_Grid[i].x1, m_Grid[i].y1);
    const PointD b2 = MapPoint(m_Matrix, m_Grid[i].x2, m_Grid[i].y2);
    m_MappedGrid[i] = {a.x, a.y, b2.x, b2.y};
  }
}

std::vector<CPerspectiveTrans::Line> CPerspectiveTrans::OutlineToDraw() const {
  const PointD* p = m_Quad;
  return {{p[0].x, p[0].y, p[1].x, p[1].y},
          {p[1].x, p[1].y, p[3].x, p[3].y},
          {p[2].x, p[2].y, p[3].x, p[3].y},
          {p[2].x, p[2].y, p[0].x, p[0].y}};
}

std::vector<CPerspectiveTrans::Line> CPerspectiveTrans::GridToDraw() const {
  // The inner grid is hidden while the quadrilateral is mirrored.
  if (m_Matrix[0] >= 0.0 && m_Matrix[4] >= 0.0) return m_MappedGrid;
  return {};
}

// --- dragging --------------------------------------------------------------------

void CPerspectiveTrans::BeginDrag(int x, int y) {
  m_bDragging = 1;
  int64_t best = 0;
  for (int i = 0; i < 4; ++i) {
    const int64_t dx = int64_t(x) - m_QuadInt[i][0], dy = int64_t(y) - m_QuadInt[i][1];
    const int64_t d = dx * dx + dy * dy;
    // Strictly smaller replaces: ties go to the lower corner.
    if (i == 0 || d < best) {
      best = d;
      m_nActiveCorner = i + 1;
    }
  }
  m_CurX = m_PrevX = x;
  m_CurY = m_PrevY = y;
}

bool CPerspectiveTrans::Drag(int x, int y) {
  if (!m_bDragging) return false;
  m_CurX = x;
  m_CurY = y;
  if (m_nActiveCorner >= 1 && m_nActiveCorner <= 4) {
    PointD& c = m_Corners[m_nActiveCorner - 1];
    c.x += m_CurX - m_PrevX;
    c.y += m_CurY - m_PrevY;
  }
  if (m_bClampCorners) {
    for (PointD& c : m_Corners) {
      c.x = std::clamp(c.x, double(m_Left), double(m_Right));
      c.y = std::clamp(c.y, double(m_Top), double(m_Bottom));
    }
  }
  UpdateMatrix();
  const bool moved = x != m_PrevX || y != m_PrevY;
  m_PrevX = m_CurX;
  m_PrevY = m_CurY;
  return moved;
}

void CPerspectiveTrans::EndDrag() { m_bDragging = 0; }

// --- warp ------------------------------------------------------------------------

void CPerspectiveTrans::Transform(const uint8_t* source, uint8_t* destination, int width, int height,
                                  bool interpolate) {
  const int w0 = m_nWidth, h0 = m_nHeight;
  for (PointD& c : m_Corners) {
    if (w0 > 0) c.x = c.x * width / w0;
    if (h0 > 0) c.y = c.y * height / h0;
  }
  m_nWidth = width;
  m_nHeight = height;
  m_Left = 0;
  m_Top = 0;
  m_Right = width;
  m_Bottom = height;
  m_pSource = source;
  m_pDest = destination;
  UpdateMatrix();
  Warp(interpolate);
}

void CPerspectiveTrans::NeighbourIndices(float c, int n, int out[4]) {
  const int f = static_cast<int>(c);
  out[0] = c < 1 ? 0 : f - 1;
  out[1] = c < n - 1 ? f : n - 1;
  out[2] = c < n - 2 ? f + 1 : out[1];
  out[3] = c < n - 3 ? f + 2 : out[2];
}

int CPerspectiveTrans::SampleBicubic(const uint8_t* channel, int width, int height, float x, float y,
                                     const int cols[4], const int rows[4], int bpp) {
  (void)height;
  auto weights = [](double t, double w[4]) {
    // Cubic convolution with a = -1.
    w[0] = -t * (1 - t) * (1 - t);
    w[1] = 1 - 2 * t * t + t * t * t;
    w[2] = t + t * t - t * t * t;
    w[3] = -t * t * (1 - t);
  };
  double wx[4], wy[4];
  weights(x - std::floor(x), wx);
  weights(y - std::floor(y), wy);
  double sum = 0.0;
  for (int r = 0; r < 4; ++r) {
    const uint8_t* row = channel + static_cast<size_t>(rows[r]) * width * bpp;
    double line = 0.0;
    for (int c = 0; c < 4; ++c) line += wx[c] * row[static_cast<size_t>(cols[c]) * bpp];
    sum += wy[r] * line;
  }
  return ClampByte(sum + 0.5);
}

// The last sample point of the rows before `row`, as the serial sweep
// leaves it there: a pixel whose Z is 0 keeps the previous point, (0, 0)
// before the first. Each row is replayed with the same incremental sums.
static void SampleBefore(const double* M, int W, int row, double& x, double& y) {
  x = 0.0;
  y = 0.0;
  for (int i = row - 1; i >= 0; --i) {
    double X = M[1] * i + M[2], Y = M[4] * i + M[5], Z = M[7] * i + M[8];
    bool found = false;
    for (int j = 0; j < W; ++j, X += M[0], Y += M[3], Z += M[6]) {
      if (Z == 1.0) {
        x = X, y = Y, found = true;
      } else if (Z != 0.0) {
        x = X / Z, y = Y / Z, found = true;
      }
    }
    if (found) return;
  }
}

void CPerspectiveTrans::Warp(bool interpolate) {
  const int W = m_nWidth, H = m_nHeight;
  if (!m_pSource || !m_pDest || W <= 0 || H <= 0) return;
  // 0 nearest, 1 bilinear, 2 bicubic.
  const int mode = (!interpolate || IsAxisAligned(m_Matrix)) ? 0 : (m_nInterpolation == 0 ? 1 : 2);
  std::memset(m_pDest, 0, static_cast<size_t>(W) * H * 4);
  const double* M = m_Matrix;
  const uint8_t* src = m_pSource;
  uint8_t* dest = m_pDest;
  auto band = [&](int64_t i0, int64_t i1) {
    double x, y;  // the previous sample point, kept where Z is 0
    SampleBefore(M, W, static_cast<int>(i0), x, y);
    for (int i = static_cast<int>(i0); i < i1; ++i) {
      double X = M[1] * i + M[2], Y = M[4] * i + M[5], Z = M[7] * i + M[8];
      uint8_t* out = dest + static_cast<size_t>(H - 1 - i) * W * 4;
      for (int j = 0; j < W; ++j, X += M[0], Y += M[3], Z += M[6], out += 4) {
        if (Z == 1.0) {
          x = X;
          y = Y;
        } else if (Z != 0.0) {
          x = X / Z;
          y = Y / Z;
        }
        const double sx = SnapToPixel(x), sy = SnapToPixel(y);
        const double fx0 = std::floor(sx), fy0 = std::floor(sy);
        bool inside;
        if (!std::isfinite(fx0) || !std::isfinite(fy0))
          inside = false;
        else if (mode == 0)
          inside = fx0 >= 0 && fx0 < W && fy0 >= 0 && fy0 < H;
        else
          inside = fx0 >= -1 && fx0 <= W - 1 && fy0 >= -1 && fy0 <= H - 1;
        if (!inside) {
          out[0] = out[1] = out[2] = 255;
          out[3] = 0;
          continue;
        }
        const int bx = static_cast<int>(fx0), by = static_cast<int>(fy0);
        if (mode == 0) {
          std::memcpy(out, PixelAt(src, W, H, bx, by), 4);
        } else if (mode == 1) {
          const double fx = sx - fx0, fy = sy - fy0;
          const int c0 = std::max(bx, 0), c1 = std::max(0, std::min(c0 + 1, W - 1));
          const int r0 = std::clamp(by, 0, H - 1), r1 = std::min(r0 + 1, H - 1);
          const uint8_t* s00 = PixelAt(src, W, H, c0, r0);
          const uint8_t* s01 = PixelAt(src, W, H, c1, r0);
          const uint8_t* s10 = PixelAt(src, W, H, c0, r1);
          const uint8_t* s11 = PixelAt(src, W, H, c1, r1);
          for (int k = 0; k < 4; ++k) {
            const double v = ((double(s01[k]) - s00[k]) * fx + s00[k]) * (1 - fy) +
                             ((double(s11[k]) - s10[k]) * fx + s10[k]) * fy;
            out[k] = static_cast<uint8_t>(ClampByte(v));
          }
        } else {
          float cx = static_cast<float>(sx), cy = static_cast<float>(H - 1 - sy);
          if (cx >= W) cx = float(W - 1);
          if (cx < 0) cx = 0;
          if (cy >= H) cy = float(H - 1);
          if (cy < 0) cy = 0;
          int cols[4], rows[4];
          NeighbourIndices(cx, W, cols);
          NeighbourIndices(cy, H, rows);
          for (int k = 0; k < 4; ++k)
            out[k] = static_cast<uint8_t>(SampleBicubic(src + k, W, H, cx, cy, cols, rows, 4));
        }
      }
    }
  };
  // Rows are independent but for the carried sample point, which each band
  // recovers from the rows before it, so bands give the serial result.
  if (W >= 64 && H >= 64)
    parallel_for_chunks(0, H, band, 16);
  else
    band(0, H);
}

}  // namespace wyl
