// Shared pieces of the stock-content generator: a small float RGBA canvas,
// seeded tileable noise, drawing helpers and the writers that put pictures
// into the stock tree through the program's own image object. Everything is
// deterministic: the same sources give the same bytes.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "imaging/rand_mt.h"

namespace wyl::gen {

namespace fs = std::filesystem;

struct Rgb {
  float r = 0, g = 0, b = 0;
};

inline Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
inline Rgb Hex(uint32_t v) { return {float((v >> 16) & 255), float((v >> 8) & 255), float(v & 255)}; }
// The colour as 0x00RRGGBB, each channel rounded into 0..255: Hex's inverse.
inline uint32_t Packed(Rgb c) {
  const auto byte = [](float v) { return uint32_t(std::clamp(std::lround(v), 0l, 255l)); };
  return byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

// 0 below e0, 1 above e1, a smooth S between.
inline float Smooth(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.f, 1.f);
  return t * t * (3 - 2 * t);
}

// i wrapped into 0..n-1, for lattice indices that run past either end of a tile.
inline int Wrap(int i, int n) { return ((i % n) + n) % n; }

// A picture of float samples 0..255, rows top to bottom.
struct Picture {
  int w = 0, h = 0;
  std::vector<float> rgb;    // w * h * 3
  std::vector<float> alpha;  // w * h, 0..255

  Picture() = default;
  Picture(int width, int height, Rgb fill = {255, 255, 255});
  Rgb At(int x, int y) const { const float* p = &rgb[(size_t(y) * w + x) * 3]; return {p[0], p[1], p[2]}; }
  void Set(int x, int y, Rgb c) { float* p = &rgb[(size_t(y) * w + x) * 3]; p[0] = c.r; p[1] = c.g; p[2] = c.b; }
  // Lays colour c over the pixel with coverage a (0..1).
  void Blend(int x, int y, Rgb c, float a);
  std::vector<uint8_t> Rgb8() const;
  std::vector<uint8_t> Rgba8() const;
};

// Seeded random numbers (Mersenne Twister).
class Rng {
 public:
  explicit Rng(uint32_t seed) { m_mt.InitGenRand(seed); }
  double Uniform() { return m_mt.RandReal2(); }                  // [0, 1)
  double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
  int Int(int n) { return int(m_mt.RandInt32() % uint32_t(n)); }  // 0..n-1
  double Gauss();

 private:
  CRandMT m_mt;
};

// Value noise on a lattice of `cells` x `cells` that wraps at the edges, so
// a texture made from it tiles seamlessly. Returns 0..1.
class TileNoise {
 public:
  TileNoise(int cells, uint32_t seed);
  // u, v in [0, 1) over the whole tile.
  float At(double u, double v) const;

 private:
  int m_n;
  std::vector<float> m_v;
};

// Sum of octaves of tileable noise (cells doubling each octave).
float Fbm(const std::vector<TileNoise>& octaves, double u, double v, float falloff = 0.5f);
std::vector<TileNoise> MakeOctaves(int baseCells, int count, uint32_t seed);

// Draws a soft round dab of radius r at (x, y) with coverage a.
void Dab(Picture& p, double x, double y, double r, Rgb c, float a);
// A stroke along a quadratic curve made of dabs whose radius tapers at both ends.
void CurveStroke(Picture& p, double x0, double y0, double cx, double cy, double x1, double y1,
                 double r, Rgb c, float a, Rng& rng);
void FillRect(Picture& p, int x0, int y0, int x1, int y1, Rgb c);

// Writers: JPEG (quality 92) and PNG through the image object. A failure
// throws std::runtime_error with the path, which ends the generator.
void SaveJpeg(const Picture& p, const fs::path& path, int quality = 92);
void SavePng(const Picture& p, const fs::path& path, bool withAlpha = false);
std::vector<uint8_t> EncodeJpeg(const Picture& p, int quality = 92);
void SaveBytes(const fs::path& path, const std::vector<uint8_t>& bytes);
void SaveText(const fs::path& path, const std::string& text);
// Box-filtered reduction to the given size.
Picture Resize(const Picture& p, int w, int h);

}  // namespace wyl::gen
