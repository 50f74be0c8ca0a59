// CPerspectiveTrans: the projective (eight-parameter) mapping from a working
// rectangle onto the quadrilateral of four draggable corners, the grid drawn
// inside it, and the warp that rectifies the quadrilateral: every destination
// pixel is taken from the source point the mapping assigns to it, so the part
// of the source inside the quadrilateral is stretched over the destination.
//
// Pixel (x, y) has y = 0 at the top and lives in memory row (height - 1 - y)
// of the 32-bit blue, green, red, alpha buffers, which the caller owns.
// Pixel centres are not offset: pixel (j, i) is the point (j, i).
#pragma once

#include <cstdint>
#include <vector>

namespace wyl {

class CPerspectiveTrans {
 public:
  struct Line {
    double x1, y1, x2, y2;
  };
  struct PointD {
    double x, y;
  };

  CPerspectiveTrans();
  virtual ~CPerspectiveTrans();

  // Working size and buffers; corners to the rectangle's corners, grid built,
  // matrix rebuilt. The caller sets m_bClampCorners afterwards.
  void Init(const uint8_t* source, uint8_t* destination, int width, int height);
  void ResetCorners();

  void BeginDrag(int x, int y);
  bool Drag(int x, int y);
  void EndDrag();

  // Rescales the corners from the last working size to (width, height),
  // rebuilds the matrix and warps the source into the destination.
  void Transform(const uint8_t* source, uint8_t* destination, int width, int height, bool interpolate);

  // One channel (0..255) of a bicubic sample at column x and memory row y
  // over the four neighbour columns and rows given.
  static int SampleBicubic(const uint8_t* channel, int width, int height, float x, float y, const int cols[4],
                           const int rows[4], int bytes_per_pixel);
  // The four neighbour indices of a coordinate along an extent n.
  static void NeighbourIndices(float c, int n, int out[4]);

  // 3 x 3 row-major matrix operations.
  using Matrix = double[9];
  static void SquareToQuad(const PointD corners[4], Matrix out);
  static void Multiply(const Matrix a, const Matrix b, Matrix out);  // out = a x b
  static void Scale(Matrix m, double sx, double sy);
  static void Translate(Matrix m, double tx, double ty);
  static PointD MapPoint(const Matrix m, double u, double v);
  static void SetIdentity(Matrix m);
  static void CopyMatrix(const Matrix src, Matrix dst);
  static bool IsAxisAligned(const Matrix m);

  // What DrawGrid draws: the four edges P0-P1, P1-P3, P2-P3, P2-P0, the
  // mapped grid lines unless the quadrilateral is mirrored, and the handles.
  std::vector<Line> OutlineToDraw() const;
  std::vector<Line> GridToDraw() const;

  const PointD& Corner(int i) const { return m_Corners[i]; }
  void SetCorner(int i, double x, double y);
  const PointD& QuadPoint(int i) const { return m_Quad[i]; }
  const double* GetMatrix() const { return m_Matrix; }
  int ActiveCorner() const { return m_nActiveCorner; }
  int VerticalLineCount() const { return m_nVLines; }
  int HorizontalLineCount() const { return m_nHLines; }
  const std::vector<Line>& GridLines() const { return m_Grid; }
  const std::vector<Line>& MappedGridLines() const { return m_MappedGrid; }
  int WorkingWidth() const { return m_nWidth; }
  int WorkingHeight() const { return m_nHeight; }

  int m_nInterpolation = 0;  // 0 bilinear, 1 bicubic
  int m_bClampCorners = 0;

 private:
  void BuildGrid();
  void UpdateMatrix();
  void MapGrid();
  void Warp(bool interpolate);

  int m_nWidth = 0, m_nHeight = 0;
  const uint8_t* m_pSource = nullptr;
  uint8_t* m_pDest = nullptr;
  int m_CurX = 0, m_CurY = 0, m_PrevX = 0, m_PrevY = 0;
  int m_Left = 0, m_Top = 0, m_Right = 0, m_Bottom = 0;
  PointD m_Quad[4] = {};
  int m_QuadInt[4][2] = {};
  Matrix m_Matrix = {};
  PointD m_Corners[4] = {};
  int m_nActiveCorner = 0;
  int m_bDragging = 0;
  int m_nVLines = 0, m_nHLines = 0;
  std::vector<Line> m_Grid, m_MappedGrid;
};

}  // namespace wyl
