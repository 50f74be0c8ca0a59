#include "content/generators/gen_common.h"

#include <algorithm>
#include <stdexcept>

#include "imaging/is_image_ex.h"
#include "platform/core/files_util.h"

namespace wyl::gen {

Picture::Picture(int width, int height, Rgb fill) : w(width), h(height) {
  rgb.resize(size_t(w) * h * 3);
  alpha.assign(size_t(w) * h, 255.f);
  for (size_t i = 0; i < size_t(w) * h; ++i) {
    rgb[i * 3] = fill.r;
    rgb[i * 3 + 1] = fill.g;
    rgb[i * 3 + 2] = fill.b;
  }
}

void Picture::Blend(int x, int y, Rgb c, float a) {
  if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
  a = std::min(a, 1.f);
  float* p = &rgb[(size_t(y) * w + x) * 3];
  p[0] += (c.r - p[0]) * a;
  p[1] += (c.g - p[1]) * a;
  p[2] += (c.b - p[2]) * a;
}

static uint8_t Byte(float v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); }

std::vector<uint8_t> Picture::Rgb8() const {
  std::vector<uint8_t> out(rgb.size());
  for (size_t i = 0; i < rgb.size(); ++i) out[i] = Byte(rgb[i]);
  return out;
}

std::vector<uint8_t> Picture::Rgba8() const {
  std::vector<uint8_t> out(size_t(w) * h * 4);
  for (size_t i = 0; i < size_t(w) * h; ++i) {
    for (int k = 0; k < 3; ++k) out[i * 4 + k] = Byte(rgb[i * 3 + k]);
    out[i * 4 + 3] = Byte(alpha[i]);
  }
  return out;
}

double Rng::Gauss() {
  double u1 = std::max(Uniform(), 1e-12), u2 = Uniform();
  return std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
}

TileNoise::TileNoise(int cells, uint32_t seed) : m_n(cells), m_v(size_t(cells) * cells) {
  Rng rng(seed);
  for (float& v : m_v) v = float(rng.Uniform());
}

float TileNoise::At(double u, double v) const {
  double x = u * m_n, y = v * m_n;
  int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  float fx = float(x - x0), fy = float(y - y0);
  fx = Smooth(0.f, 1.f, fx);
  fy = Smooth(0.f, 1.f, fy);
  auto at = [&](int i, int j) { return m_v[size_t(Wrap(j, m_n)) * m_n + Wrap(i, m_n)]; };
  float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
  float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
  return a + (b - a) * fy;
}

std::vector<TileNoise> MakeOctaves(int baseCells, int count, uint32_t seed) {
  std::vector<TileNoise> o;
  for (int i = 0; i < count; ++i) o.emplace_back(baseCells << i, seed * 7919u + uint32_t(i) * 104729u + 1u);
  return o;
}

float Fbm(const std::vector<TileNoise>& octaves, double u, double v, float falloff) {
  float sum = 0, amp = 1, norm = 0;
  for (const TileNoise& n : octaves) {
    sum += n.At(u, v) * amp;
    norm += amp;
    amp *= falloff;
  }
  return sum / norm;
}

void Dab(Picture& p, double x, double y, double r, Rgb c, float a) {
  int x0 = int(std::floor(x - r - 1)), x1 = int(std::ceil(x + r + 1));
  int y0 = int(std::floor(y - r - 1)), y1 = int(std::ceil(y + r + 1));
  for (int yy = std::max(0, y0); yy <= std::min(p.h - 1, y1); ++yy)
    for (int xx = std::max(0, x0); xx <= std::min(p.w - 1, x1); ++xx) {
      double d = std::hypot(xx + 0.5 - x, yy + 0.5 - y) / std::max(r, 0.5);
      if (d >= 1) continue;
      float cov = float(1 - d * d);
      p.Blend(xx, yy, c, a * cov * cov);
    }
}

void CurveStroke(Picture& p, double x0, double y0, double cx, double cy, double x1, double y1,
                 double r, Rgb c, float a, Rng& rng) {
  double len = std::hypot(cx - x0, cy - y0) + std::hypot(x1 - cx, y1 - cy);
  int steps = std::max(4, int(len / std::max(1.0, r * 0.35)));
  for (int i = 0; i <= steps; ++i) {
    double t = double(i) / steps, s = 1 - t;
    double x = s * s * x0 + 2 * s * t * cx + t * t * x1;
    double y = s * s * y0 + 2 * s * t * cy + t * t * y1;
    double taper = std::sin(3.14159265358979 * std::clamp(t * 0.9 + 0.05, 0.0, 1.0));
    Rgb cc = Mix(c, Rgb{c.r * 0.85f, c.g * 0.85f, c.b * 0.85f}, float(rng.Uniform() * 0.3));
    Dab(p, x, y, r * (0.55 + 0.45 * taper), cc, a);
  }
}

void FillRect(Picture& p, int x0, int y0, int x1, int y1, Rgb c) {
  for (int y = std::max(0, y0); y < std::min(p.h, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(p.w, x1); ++x) p.Set(x, y, c);
}

static void Fail(const fs::path& path, const char* what) {
  throw std::runtime_error(std::string(what) + ": " + path.string());
}

std::vector<uint8_t> EncodeJpeg(const Picture& p, int quality) {
  CISImageEx img;
  std::vector<uint8_t> px = p.Rgb8();
  if (img.CreateFromRGB(px.data(), p.w, p.h) != kISOk) Fail("<memory>", "cannot make an image");
  std::vector<uint8_t> block(size_t(p.w) * p.h * 3 + 65536);
  uint32_t n = img.SaveJPGToMemory(block.data(), uint32_t(block.size()));
  if (n == 0) Fail("<memory>", "cannot encode a JPEG");
  block.resize(n);
  (void)quality;
  return block;
}

void SaveJpeg(const Picture& p, const fs::path& path, int quality) { SaveBytes(path, EncodeJpeg(p, quality)); }

void SavePng(const Picture& p, const fs::path& path, bool withAlpha) {
  CreateFolders(path.parent_path());
  CISImageEx img;
  if (withAlpha) {
    // The image object takes 32-bit pixels as a DIB does: rows bottom-up.
    std::vector<uint8_t> px = p.Rgba8();
    std::vector<uint8_t> bgra(px.size());
    const size_t row = size_t(p.w) * 4;
    for (int y = 0; y < p.h; ++y) {
      const uint8_t* s = &px[size_t(y) * row];
      uint8_t* d = &bgra[size_t(p.h - 1 - y) * row];
      for (size_t i = 0; i < row; i += 4) {
        d[i] = s[i + 2]; d[i + 1] = s[i + 1]; d[i + 2] = s[i]; d[i + 3] = s[i + 3];
      }
    }
    if (img.CreateRGBAFromBGRA(bgra.data(), p.w, p.h) != kISOk) Fail(path, "cannot make an image");
    if (img.SaveFile(path, 7) != kISOk) Fail(path, "cannot write");
    return;
  }
  std::vector<uint8_t> px = p.Rgb8();
  if (img.CreateFromRGB(px.data(), p.w, p.h) != kISOk) Fail(path, "cannot make an image");
  if (img.SaveFile(path, 6) != kISOk) Fail(path, "cannot write");
}

void SaveBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  CreateFolders(path.parent_path());
  std::string error;
  if (!AtomicSave(path, bytes, &error)) Fail(path, error.c_str());
}

void SaveText(const fs::path& path, const std::string& text) {
  SaveBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

Picture Resize(const Picture& p, int w, int h) {
  Picture out(w, h);
  for (int y = 0; y < h; ++y) {
    int sy0 = int(int64_t(y) * p.h / h), sy1 = std::max(sy0 + 1, int(int64_t(y + 1) * p.h / h));
    for (int x = 0; x < w; ++x) {
      int sx0 = int(int64_t(x) * p.w / w), sx1 = std::max(sx0 + 1, int(int64_t(x + 1) * p.w / w));
      double r = 0, g = 0, b = 0, a = 0;
      int n = 0;
      for (int yy = sy0; yy < sy1; ++yy)
        for (int xx = sx0; xx < sx1; ++xx) {
          Rgb c = p.At(xx, yy);
          r += c.r; g += c.g; b += c.b; a += p.alpha[size_t(yy) * p.w + xx];
          ++n;
        }
      out.Set(x, y, {float(r / n), float(g / n), float(b / n)});
      out.alpha[size_t(y) * w + x] = float(a / n);
    }
  }
  return out;
}

}  // namespace wyl::gen
