// The binary-split colour quantiser of the Reduce Colors node: in CIE
// L*u*v*, an optimal partition of the distinct colours into slabs along their
// principal axis, then greedy splitting of the cluster whose split removes
// the most weighted squared error, then nearest-mean mapping (no dithering).
#pragma once

#include <cstdint>
#include <vector>

namespace wyl::engine {

// Inverts m by cofactors; a determinant below 0.001 is reported on the
// standard error stream ("Near singular matrix.") and used all the same.
// A determinant of exactly 0 leaves inv as the zero matrix.
void InvertMatrix3x3(const double m[3][3], double inv[3][3]);
// Cyclic Jacobi rotations of the symmetric a (at most 25 sweeps); a is
// diagonalised in place and v receives the eigenvectors as columns.
void JacobiEigen3(double a[3][3], double v[3][3]);

class CMyQuantize {
 public:
  CMyQuantize();
  virtual ~CMyQuantize() = default;

  // pixels: rows of width x 3 bytes (R, G, B), rewritten in place. A wanted
  // count below 2 is taken as 2. Returns 0 and leaves the buffer untouched
  // when the image has no more distinct colours than wanted, else 1.
  int Quantize(uint8_t* pixels, int width, int height, int colours);

  struct ColorEntry {
    double L, u, v;
    double proj;
    int count;
  };
  struct Cluster {
    int start = 0;
    int entries = 0;
    int pixels = 0;
    double mean[3] = {0, 0, 0};
    uint8_t rgb[3] = {0, 0, 0};
    double error = 0;
    double gain = 0;
    uint8_t state = 0;  // 0 free, 1 reserved child, 2 split candidate, 3 single colour
    int child1 = -1;
    int child2 = -1;
  };

  // Colour conversions with the matrices of the last call (or of the
  // constructor). LuvToRgb clamps each component to 0..255.
  void RgbToLuv(int r, int g, int b, double luv[3]) const;
  void LuvToRgb(double L, double u, double v, uint8_t rgb[3]) const;
  void BuildColorMatrices();

 private:
  void BuildColorList();
  void InitialPartition();
  void ComputeMean(Cluster& c) const;
  double ComputeError(const Cluster& c) const;
  // Principal axis of the cluster's colours; returns the ratio of the largest
  // eigenvalue to the larger of the other two (1e20 when that is 0).
  double PrincipalAxis(const Cluster& c, double axis[3]) const;
  void SortAlongAxis(int start, int count, const double axis[3]);
  void TrySplit(int index);
  void MapPixels(int K);
  int FreeSlot() const;

  uint8_t* m_pPixels = nullptr;
  std::vector<uint8_t> m_work;
  int m_nWidth = 0;
  int m_nHeight = 0;
  double m_fwd[3][3] = {};
  double m_inv[3][3] = {};
  double m_dWhiteY = 100.0;
  double m_dUn = 0.0, m_dVn = 0.0;
  int m_nWanted = 256;
  std::vector<ColorEntry> m_colors;
  int m_nDistinct = 0;
  std::vector<Cluster> m_clusters;

  // Tuning values.
  const int m_nBins = 1024;
  const double m_dElongation = 1.1;
  const double m_dCosAngle;
  const int m_nPassLimit = 100;
};

}  // namespace wyl::engine
