// CMyQuantize: reduces a 24-bit RGB picture in place to at most K colours.
// The distinct colours (with pixel counts) are clustered in CIE L*u*v*: an
// optimal partition of their projections on the cloud's principal axis into
// slabs gives the first clusters, then the most profitable two-way splits (an
// optimal cut along each cluster's own axis plus a two-means refinement) grow
// them to K. Each cluster mean is a palette colour; every pixel takes its
// nearest one (no dithering).
//
// One class serves the program (the Reduce Colors dialog, the painting run's
// preparation) and the effect engine's Reduce Colors node; where the engine's
// build differs, the difference is an option (Options::Engine()). An object
// may be used for any number of calls; nothing but the options and the last
// wanted count survives a call. Instances share nothing.
#pragma once

#include <cstdint>
#include <vector>

namespace wyl {

// Inverts m by cofactors. A determinant whose magnitude is below 0.001 is
// reported on the standard error stream ("Near singular matrix.") and used
// all the same; a determinant of exactly 0 leaves inv as the zero matrix.
void InvertMatrix3x3(const double m[3][3], double inv[3][3]);
// Cyclic Jacobi rotations of the symmetric a (at most 25 sweeps); a is
// diagonalised in place and v receives the eigenvectors as columns.
void JacobiEigen3(double a[3][3], double v[3][3]);

class CMyQuantize {
 public:
  struct Options {
    // The cut candidates of each level of the initial partition: the
    // program's build takes the first candidate below an edge even when it
    // lies below the level (the slab partition may then leave levels empty);
    // the engine's build takes only candidates at or above the level.
    bool cuts_at_or_above_level = false;
    static Options Program() { return {}; }
    static Options Engine() {
      Options o;
      o.cuts_at_or_above_level = true;
      return o;
    }
  };

  CMyQuantize() : CMyQuantize(Options::Program()) {}
  explicit CMyQuantize(const Options& options);
  virtual ~CMyQuantize() = default;

  // pixels: rows of width x 3 bytes (R, G, B), rows back to back, rewritten
  // in place. A wanted count below 2 is taken as 2. Returns 0 and leaves the
  // buffer untouched when the image has no more distinct colours than
  // wanted, else 1.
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
  // constructor). The byte form of LuvToRgb clamps each component to
  // 0..255; the integer form gives the truncated values unclamped.
  void RgbToLuv(int r, int g, int b, double luv[3]) const;
  void RgbToLuv(int r, int g, int b, double& L, double& u, double& v) const;
  void LuvToRgb(double L, double u, double v, uint8_t rgb[3]) const;
  void LuvToRgb(double L, double u, double v, int& r, int& g, int& b) const;
  void BuildColorMatrices();

  const Options& GetOptions() const { return m_options; }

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
  void ToRgb(double L, double u, double v, double out[3]) const;

  Options m_options;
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

}  // namespace wyl
