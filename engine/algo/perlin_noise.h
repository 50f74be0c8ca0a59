// Coherent gradient noise in the classic reference form: 256 gradients of one,
// two and three dimensions and a permutation, drawn from the runtime's random
// generator of the calling thread, with 2-D and 3-D lookups scaled by 1.5.
#pragma once

namespace wyl::engine {

class CPerlinNoise {
 public:
  // Draws the tables from the calling thread's runtime generator.
  CPerlinNoise() { Init(); }
  void Init();

  double Noise2(double x, double y) const;
  double Noise3(double x, double y, double z) const;

 private:
  static constexpr int kB = 256, kBM = 255, kN = 4096, kSize = kB + kB + 2;
  int p[kSize];
  double g1[kSize];
  double g2[kSize][2];
  double g3[kSize][3];
};

}  // namespace wyl::engine
