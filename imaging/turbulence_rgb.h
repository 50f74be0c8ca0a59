// CTurbulenceRGB: displaces every pixel by a fixed-length step whose direction
// follows Perlin's two-dimensional gradient noise, built from the object's own
// seeded generator, and resamples the picture bilinearly (8-bit and 3-byte).
#pragma once

#include <cstdint>

namespace wyl {

class CTurbulenceRGB {
 public:
  static constexpr uint32_t kDefaultSeed = 1290517;

  CTurbulenceRGB();
  virtual ~CTurbulenceRGB() = default;

  void SetSeed(int seed);
  void WarpGray(const uint8_t* src, uint8_t* dst, int width, int height);
  void WarpRGB(const uint8_t* src, uint8_t* dst, int width, int height);
  float Noise2(float x, float y) const;
  int AngleIndex(int x, int y) const;
  void Displace(int x, int y, float& fx, float& fy) const;
  int SampleGray(const uint8_t* pic, int x, int y, int width, int height) const;
  int SampleRGB(const uint8_t* pic, int x, int y, int width, int height) const;
  int NextRandom();

  // Settings, assigned by callers before a warp.
  int m_nEdgeMode = 3;
  float m_fScale = 20.0f;
  float m_fAmplitude = 4.0f;
  float m_fTurns = 1.0f;

  uint32_t GetSeed() const { return m_nInitialSeed; }
  const int* Permutation() const { return m_p; }

 private:
  static constexpr int B = 256, kSize = B + B + 2;
  void BuildTables();
  void BuildAngleTables();
  bool Resolve(int& x, int& y, int width, int height) const;

  uint32_t m_nState = kDefaultSeed;
  uint32_t m_nInitialSeed = kDefaultSeed;
  int m_p[kSize];
  float m_g1[kSize];
  float m_g2[kSize][2];
  float m_g3[kSize][3];
  float m_xStep[256];
  float m_yStep[256];
};

}  // namespace wyl
