// CMyQuantize: reduces a 24-bit RGB picture in place to at most K colours.
// The distinct colours (with pixel counts) are clustered in CIE L*u*v*: an
// optimal cut of their projections on the cloud's principal axis gives the
// first clusters, then the most profitable two-way splits (an optimal cut
// along each cluster's own axis plus a two-means refinement) grow them to K.
// Each cluster mean is a palette colour; every pixel takes its nearest one.
// One object per call on the caller's stack; nothing survives a call.
#pragma once

#include <cstdint>
#include <vector>

namespace wyl {

struct QuantColor {
  double L = 0, u = 0, v = 0;
  double projection = 0;
  int count = 0;
  uint32_t rgb = 0;  // 0x00RRGGBB, for the mapping
};

struct QuantCluster {
  int first = 0, n = 0, weight = 0;
  double mean[3] = {0, 0, 0};
  uint8_t palette[3] = {0, 0, 0};
  double error = 0, gain = 0;
  uint8_t state = 0;  // 0 free, 1 trial child, 2 leaf that may split, 3 one-colour leaf
  int childA = -1, childB = -1;
};

class CMyQuantize {
 public:
  CMyQuantize();
  // image: height rows of width pixels, red, green, blue, tightly packed.
  // 0 (untouched) when it has K or fewer distinct colours, else 1.
  int Quantize(uint8_t* image, int width, int height, int K);

  void RgbToLuv(int r, int g, int b, double& L, double& u, double& v) const;
  void LuvToRgb(double L, double u, double v, int& r, int& g, int& b) const;
  // Cyclic Jacobi on a symmetric 3 x 3 matrix (destroyed): eigenvalues d,
  // eigenvectors in the columns of vec.
  static void JacobiEigen3(double a[3][3], double d[3], double vec[3][3]);
  static bool InvertMatrix3(const double m[3][3], double out[3][3]);

  static constexpr int kBins = 1024;
  static constexpr double kElongation = 1.1;
  static constexpr double kAlignCos = 0.9659258;
  static constexpr int kPassLimit = 100;
  static constexpr int kHashBuckets = 20023;

 private:
  void SetupColorSpace();
  void BuildColorTable(const uint8_t* image);
  int PartitionAlongAxis();
  // Ratio of the largest to the second-largest eigenvalue of the cluster's
  // covariance; axis = the principal eigenvector.
  double PrincipalAxis(const QuantCluster& c, double axis[3]) const;
  void SortByProjection(int first, int n, const double axis[3]);
  void ComputeError(QuantCluster& c) const;
  void SplitCluster(int c);
  int FreeRecord() const;
  void MapPixels(uint8_t* image, int j);
  void ClusterMean(QuantCluster& c) const;

  int m_width = 0, m_height = 0, m_K = 256;
  double m_rgb2xyz[3][3] = {}, m_xyz2rgb[3][3] = {};
  double m_un = 0, m_vn = 0, m_Yn = 100;
  std::vector<QuantColor> m_colors;
  std::vector<QuantCluster> m_clusters;
};

}  // namespace wyl
