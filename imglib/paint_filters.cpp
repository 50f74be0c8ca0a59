// The oil-paint filter (a sliding brightness histogram per row of output)
// and the coloured-noise generator (counter-based draws, so rows can run in
// any order and still give the serial result).
#include "imglib/paint_filters.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "imglib/errors.h"
#include "platform/core/parallel.h"

namespace wyl::img {

namespace {

inline bool Fail(uint32_t code = kErrBadParam) { SetLastError(code); return false; }
inline bool Ok() { SetLastError(kErrNone); return true; }
inline uint8_t Clamp8(double v) { return v <= 0 ? 0 : v >= 255 ? 255 : uint8_t(v + 0.5); }

bool Overlap(const uint8_t* a, int64_t aBytes, const uint8_t* b, int64_t bBytes) {
  return !(a + aBytes <= b || b + bBytes <= a);
}

// The window's histogram: per bin the count (scanned for the fullest bin,
// kept apart so that the scan runs over one dense array) and the colour sums
// (one cache line a bin), plus the totals for the window's mean.
struct Window {
  struct Sums {
    int32_t r, g, b, pad;
  };
  std::vector<int32_t> count;
  std::vector<Sums> sums;
  int64_t n = 0, tr = 0, tg = 0, tb = 0;
  explicit Window(int levels) : count(levels), sums(levels) {}
  void Clear() {
    std::fill(count.begin(), count.end(), 0);
    std::fill(sums.begin(), sums.end(), Sums{0, 0, 0, 0});
    n = tr = tg = tb = 0;
  }
  // The first bin holding the most pixels (the darkest of equals).
  int Fullest() const {
    int32_t most = 0;
    for (int32_t c : count) most = std::max(most, c);
    int k = 0;
    while (count[size_t(k)] != most) ++k;
    return k;
  }
};

}  // namespace

bool OilPaintRGB(const uint8_t* src, int32_t W, int32_t H, int32_t srcRow, uint8_t* dst, int32_t dstRow, int radius,
                 int levels, int flags) {
  if (!src || !dst || W < 1 || H < 1 || int64_t(srcRow) < int64_t(W) * 3 || int64_t(dstRow) < int64_t(W) * 3 ||
      radius < 1 || radius > 100 || levels < 2 || levels > 256)
    return Fail();
  if (Overlap(src, int64_t(srcRow) * H, dst, int64_t(dstRow) * H)) return Fail();
  try {
    // The brightness bin of every pixel, once.
    std::vector<uint8_t> bins(size_t(W) * size_t(H));
    parallel_for(0, H, [&](int64_t y) {
      const uint8_t* s = src + y * srcRow;
      uint8_t* o = bins.data() + size_t(y) * W;
      for (int32_t x = 0; x < W; ++x, s += 3) o[x] = uint8_t((s[0] + s[1] + s[2]) / 3 * levels / 256);
    });
    const bool blend = (flags & kOilBlendEdges) != 0, contrast = (flags & kOilIncreaseContrast) != 0;
    parallel_for_chunks(0, H, [&](int64_t lo, int64_t hi) {
      Window w(levels);
      for (int64_t y = lo; y < hi; ++y) {
        const int32_t y0 = int32_t(std::max<int64_t>(0, y - radius)), y1 = int32_t(std::min<int64_t>(H - 1, y + radius));
        w.Clear();
        auto column = [&](int32_t x, int sign) {
          for (int32_t yy = y0; yy <= y1; ++yy) {
            const uint8_t* p = src + int64_t(yy) * srcRow + int64_t(x) * 3;
            const int k = bins[size_t(yy) * W + x];
            w.count[k] += sign;
            Window::Sums& sk = w.sums[k];
            sk.r += sign * p[0];
            sk.g += sign * p[1];
            sk.b += sign * p[2];
            w.n += sign;
            w.tr += sign * p[0];
            w.tg += sign * p[1];
            w.tb += sign * p[2];
          }
        };
        for (int32_t x = 0; x <= std::min(W - 1, radius); ++x) column(x, +1);
        uint8_t* o = dst + y * dstRow;
        for (int32_t x = 0; x < W; ++x, o += 3) {
          if (x > 0) {
            if (x - radius - 1 >= 0) column(x - radius - 1, -1);
            if (x + radius < W) column(x + radius, +1);
          }
          const int best = w.Fullest();
          double n = w.count[size_t(best)], R = w.sums[size_t(best)].r, G = w.sums[size_t(best)].g,
                 B = w.sums[size_t(best)].b;
          if (blend) {
            // The second fullest level, found with the first one left out.
            const int32_t keep = w.count[size_t(best)];
            w.count[size_t(best)] = -1;
            const int second = w.Fullest();
            w.count[size_t(best)] = keep;
            const int32_t c2 = w.count[size_t(second)];
            if (second != best && c2 > 0) {
              // The second level weighs by how close its count comes to the
              // first: two even regions mix, a lone speck hardly shows.
              const double k = double(c2) / double(keep);
              n += k * c2;
              R += k * w.sums[size_t(second)].r;
              G += k * w.sums[size_t(second)].g;
              B += k * w.sums[size_t(second)].b;
            }
          }
          R /= n;
          G /= n;
          B /= n;
          if (contrast) {
            const double wn = double(w.n);
            R += 0.5 * (R - double(w.tr) / wn);
            G += 0.5 * (G - double(w.tg) / wn);
            B += 0.5 * (B - double(w.tb) / wn);
          }
          o[0] = Clamp8(R);
          o[1] = Clamp8(G);
          o[2] = Clamp8(B);
        }
      }
    });
  } catch (const std::bad_alloc&) {
    return Fail(kErrOutOfMemory);
  }
  return Ok();
}

namespace {

// A 64-bit mix of the draw's coordinates (splitmix64's finaliser).
inline uint64_t Mix(uint64_t v) {
  v += 0x9E3779B97F4A7C15ull;
  v = (v ^ (v >> 30)) * 0xBF58476D1CE4E5B9ull;
  v = (v ^ (v >> 27)) * 0x94D049BB133111EBull;
  return v ^ (v >> 31);
}

// Two uniform draws in (0, 1] for sample (x, y, c).
inline void Uniforms(uint32_t seed, int32_t x, int32_t y, int c, double& u1, double& u2) {
  const uint64_t h = Mix((uint64_t(seed) << 40) ^ (uint64_t(uint32_t(y)) << 18) ^ (uint64_t(uint32_t(x)) << 2) ^
                         uint64_t(c) ^ Mix(uint64_t(uint32_t(x)) * 0x100000001B3ull + uint64_t(uint32_t(y))));
  u1 = (double(h >> 32) + 1.0) / 4294967296.0;
  u2 = (double(h & 0xFFFFFFFFull) + 1.0) / 4294967296.0;
}

// Improved Perlin noise (gradient noise with the quintic fade) over a
// permutation shuffled from the seed, summed over four octaves from a
// period of 32 pixels; about -1..1.
class Perlin {
 public:
  explicit Perlin(uint32_t seed) {
    for (int i = 0; i < 256; ++i) p_[i] = uint8_t(i);
    uint64_t state = seed;
    for (int i = 255; i > 0; --i) {
      state = Mix(state);
      std::swap(p_[i], p_[int(state % uint64_t(i + 1))]);
    }
    for (int i = 0; i < 256; ++i) p_[256 + i] = p_[i];
  }
  double Octaves(double x, double y, double z) const {
    double sum = 0, amp = 1, f = 1.0 / 32;
    for (int o = 0; o < 4; ++o, amp *= 0.5, f *= 2) sum += amp * Noise(x * f, y * f, z * f);
    return sum / 1.875;
  }

 private:
  static double Fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }
  static double Lerp(double t, double a, double b) { return a + t * (b - a); }
  static double Grad(int h, double x, double y, double z) {
    h &= 15;
    const double u = h < 8 ? x : y, v = h < 4 ? y : (h == 12 || h == 14 ? x : z);
    return ((h & 1) ? -u : u) + ((h & 2) ? -v : v);
  }
  double Noise(double x, double y, double z) const {
    const double fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
    const int X = int(int64_t(fx) & 255), Y = int(int64_t(fy) & 255), Z = int(int64_t(fz) & 255);
    x -= fx;
    y -= fy;
    z -= fz;
    const double u = Fade(x), v = Fade(y), w = Fade(z);
    const int A = p_[X] + Y, AA = p_[A] + Z, AB = p_[A + 1] + Z, B = p_[X + 1] + Y, BA = p_[B] + Z, BB = p_[B + 1] + Z;
    return Lerp(w,
                Lerp(v, Lerp(u, Grad(p_[AA], x, y, z), Grad(p_[BA], x - 1, y, z)),
                     Lerp(u, Grad(p_[AB], x, y - 1, z), Grad(p_[BB], x - 1, y - 1, z))),
                Lerp(v, Lerp(u, Grad(p_[AA + 1], x, y, z - 1), Grad(p_[BA + 1], x - 1, y, z - 1)),
                     Lerp(u, Grad(p_[AB + 1], x, y - 1, z - 1), Grad(p_[BB + 1], x - 1, y - 1, z - 1))));
  }
  uint8_t p_[512];
};

}  // namespace

bool GenerateColoredNoise(uint8_t* rgb, int32_t W, int32_t H, int32_t row, uint32_t colour, int size,
                          int distribution, uint32_t seed) {
  if (!rgb || W < 1 || H < 1 || int64_t(row) < int64_t(W) * 3 || size < 0 || size > 10000) return Fail();
  const int codes[] = {kNoisePerlin, kNoiseGaussian, kNoiseNegExponential, kNoiseRayleigh, kNoiseUniform};
  if (std::find(std::begin(codes), std::end(codes), distribution) == std::end(codes)) return Fail();
  const double base[3] = {double(colour & 255), double((colour >> 8) & 255), double((colour >> 16) & 255)};
  const double a = size;
  try {
    const Perlin perlin(seed);
    const double kRayleighMean = std::sqrt(3.14159265358979323846 / 2);
    parallel_for(0, H, [&](int64_t y) {
      uint8_t* p = rgb + y * row;
      for (int32_t x = 0; x < W; ++x, p += 3)
        for (int c = 0; c < 3; ++c) {
          double n = 0;
          if (size > 0) {
            double u1, u2;
            switch (distribution) {
              case kNoiseGaussian:
                Uniforms(seed, x, int32_t(y), c, u1, u2);
                n = a * std::sqrt(-2 * std::log(u1)) * std::cos(2 * 3.14159265358979323846 * u2);
                break;
              case kNoiseNegExponential:
                Uniforms(seed, x, int32_t(y), c, u1, u2);
                n = a * (-std::log(u1) - 1);
                break;
              case kNoiseRayleigh:
                Uniforms(seed, x, int32_t(y), c, u1, u2);
                n = a * (std::sqrt(-2 * std::log(u1)) - kRayleighMean);
                break;
              case kNoiseUniform:
                Uniforms(seed, x, int32_t(y), c, u1, u2);
                n = a * (2 * u1 - 1);
                break;
              default:  // Perlin: one depth a channel, far enough apart to be unrelated
                n = 2 * a * perlin.Octaves(x + 0.5, double(y) + 0.5, 17.25 * (c + 1));
                break;
            }
          }
          p[c] = Clamp8(base[c] + n);
        }
    });
  } catch (const std::bad_alloc&) {
    return Fail(kErrOutOfMemory);
  }
  return Ok();
}

}  // namespace wyl::img
