// The float-image chains of CAnisotropicSmoothing and its disc morphology.
#include "imaging/anisotropic_smoothing.h"

#include <algorithm>
#include <cmath>

#include "imaging/float_img.h"

namespace wyl {

namespace {

bool Usable(const uint8_t* buf, int width, int height) {
  return buf && width > 0 && height > 0;
}

// Shows the wait cursor for the life of the object.
struct WaitCursor {
  WaitCursor() {
    if (auto& h = CAnisotropicSmoothing::WaitCursorHook()) h(true);
  }
  ~WaitCursor() {
    if (auto& h = CAnisotropicSmoothing::WaitCursorHook()) h(false);
  }
};

}  // namespace

std::function<void(bool)>& CAnisotropicSmoothing::WaitCursorHook() {
  static std::function<void(bool)> hook;
  return hook;
}

void CAnisotropicSmoothing::GradientOutline(uint8_t* buf, int width, int height, float sigma,
                                            float percent, float, float) {
  if (!Usable(buf, width, height)) return;
  CFloatImg img;
  img.AssignFromRGB(buf, width, height);
  img.Blur(sigma, true);
  img.EdgeMask(percent);
  img.Normalize(0, 255);
  img.CopyToRGB(buf, width, height);
}

void CAnisotropicSmoothing::GradientOutline32(uint8_t* buf, int width, int height, float sigma,
                                              float percent, float, float) {
  if (!Usable(buf, width, height)) return;
  CFloatImg img;
  img.AssignFromBGRA(buf, width, height);
  img.Blur(sigma, true);
  img.EdgeMask(percent);
  img.Normalize(0, 255);
  img.CopyToBGRA(buf, width, height);
}

void CAnisotropicSmoothing::BlurRGB32(uint8_t* buf, int width, int height, float sigma) {
  if (!Usable(buf, width, height)) return;
  CFloatImg img;
  img.AssignFromBGRA(buf, width, height);
  img.Blur(sigma, true);
  img.Normalize(0, 255);
  img.CopyToBGRA(buf, width, height);
}

void CAnisotropicSmoothing::GradientMap32(uint8_t* buf, int width, int height, float power,
                                          float sigma, float low, float high) {
  if (!Usable(buf, width, height)) return;
  CFloatImg img;
  img.AssignFromBGRA(buf, width, height);
  img.Blur(sigma, true);
  img.GradientNorm();
  img.Pow(power);
  img.CutPercent(low, high);
  img.Normalize(0, 255);
  img.Invert255();
  img.CopyToBGRA(buf, width, height);
}

void CAnisotropicSmoothing::AnisotropicSmooth(uint8_t* buf, int width, int height) {
  if (!Usable(buf, width, height)) return;
  WaitCursor wait;
  CFloatImg img;
  img.AssignFromRGB(buf, width, height);
  img.BlurAnisotropic(546, 0.3f, 1, 0, 5.27f, 0.81f, 100, 1.45f, 0, true);
  img.Normalize(0, 255);
  img.CopyToRGB(buf, width, height);
}

void CAnisotropicSmoothing::TensorSmoothSharpen(uint8_t* buf, int width, int height) {
  if (!Usable(buf, width, height)) return;
  CFloatImg I;
  I.AssignFromRGB(buf, width, height);
  CFloatImg T;
  T.CopyFrom(I);
  // The tensor field is computed at a quarter of the size.
  T.Resize(width / 4, height / 4, -100, -100, 3);
  T.DiffusionTensors(0, 1, 1.2f, 1.2f, false);
  T.Resize(width, height, -100, -100, 3);
  I.Resize(width / 2, height / 2, -100, -100, 3);
  I.Resize(width, height, -100, -100, 3);
  I.SmoothAlongTensors(T, 20, 0.8f, 30, 2, 0, true);
  I.Resize(width, height, -100, -100, 3);
  I.Sharpen(100, true, 10, 0, 0);
  I.Cut(0, 255);
  I.CopyToRGB(buf, width, height);
}

void CAnisotropicSmoothing::LocalTone(uint8_t* buf, int width, int height) {
  if (!Usable(buf, width, height)) return;
  CFloatImg img;
  img.AssignFromRGB(buf, width, height);
  img.LocalToneCurve(15, 0.63f);
  img.CopyToRGB(buf, width, height);
}

void CAnisotropicSmoothing::SmoothRegions(uint8_t* buf, int width, int height) {
  if (!Usable(buf, width, height)) return;
  CFloatImg img;
  img.AssignFromRGB(buf, width, height);
  for (int i = 0; i < 4; ++i) img.LocalToneCurve(14, 0.4f);
  img.BlurAnisotropic(250, 0.2f, 1, 2.5f, 5, 0.8f, 90, 2, 0, true);
  img.SegmentWatershed(10, 1, true);
  img.BlurAnisotropic(50, 0, 1, 1, 1, 0.8f, 30, 2, 0, true);
  img.Cut(0, 255);
  img.CopyToRGB(buf, width, height);
}

void CAnisotropicSmoothing::RegionFlatten(uint8_t* buf, int width, int height) {
  if (!Usable(buf, width, height)) return;
  CFloatImg img;
  img.AssignFromRGB(buf, width, height);
  img.SegmentWatershed(10, 2.3f, true);
  img.Cut(0, 255);
  img.CopyToRGB(buf, width, height);
}

void CAnisotropicSmoothing::ShockSharpen(uint8_t* buf, int width, int height) {
  if (!Usable(buf, width, height)) return;
  CFloatImg img;
  img.AssignFromRGB(buf, width, height);
  img.Sharpen(150, true, 0.1f, 0.8f, 1.1f);
  img.Cut(0, 255);
  img.CopyToRGB(buf, width, height);
}

void CAnisotropicSmoothing::StructureMap(uint8_t* buf, int width, int height) {
  if (!Usable(buf, width, height)) return;
  WaitCursor wait;
  CFloatImg img;
  img.AssignFromRGB(buf, width, height);
  img.PointwiseNorm();
  img.Blur(0.24f, false);
  img.Sharpen(4000, false, -1, 0, 0);
  img.BlurAnisotropic(20, 0, 1, 0.6f, 1.1f, 0.8f, 30, 2, 0, true);
  float lo = 0;
  float* hi = img.MinMax(lo);
  img.Equalize(256, lo, hi ? *hi : 0.0f);
  img.Sqrt();
  img.Normalize(0, 255);
  img.CopyToRGB(buf, width, height);
}

// ---------------------------------------------------------------------------
// Disc morphology

std::vector<int> CAnisotropicSmoothing::DiscHalfWidths(int r) {
  std::vector<int> v(r > 0 ? 2 * r + 1 : 1, 0);
  if (r <= 0) return v;
  for (int j = -r; j <= r; ++j) {
    if (j == 0) {
      v[r] = r;
      continue;
    }
    const double a = std::abs(j) - 0.5;
    v[j + r] = static_cast<int>(std::floor(std::sqrt(static_cast<double>(r) * r - a * a) + 0.5));
  }
  return v;
}

namespace {
int ByteOf(int channel, int bpp) {
  int b = channel <= 0 ? 0 : (channel > 3 ? 2 : channel - 1);
  return std::min(b, bpp - 1);
}
}  // namespace

void CAnisotropicSmoothing::ReadChannelLine(const uint8_t* row, int width, int channel, int bpp,
                                            uint8_t* out) {
  for (int x = 0; x < width; ++x) {
    const uint8_t* p = row + static_cast<int64_t>(x) * bpp;
    if (channel == 0 && bpp >= 3)
      out[x] = static_cast<uint8_t>(static_cast<int>((p[0] + p[1] + p[2]) / 3.0));
    else
      out[x] = p[ByteOf(channel, bpp)];
  }
}

void CAnisotropicSmoothing::WriteChannelLine(uint8_t* row, int width, int channel, int bpp,
                                             const uint8_t* in) {
  for (int x = 0; x < width; ++x) {
    uint8_t* p = row + static_cast<int64_t>(x) * bpp;
    if (channel == 0 && bpp >= 3)
      p[0] = p[1] = p[2] = in[x];
    else
      p[ByteOf(channel, bpp)] = in[x];
  }
}

void CAnisotropicSmoothing::DiscMorphology(uint8_t* buf, int width, int height, int r,
                                           int channel, int bpp, bool dilate) {
  if (!Usable(buf, width, height) || r <= 0 || bpp < 1) return;
  WaitCursor wait;
  const std::vector<int> V = DiscHalfWidths(r);
  const int64_t stride = static_cast<int64_t>(width) * bpp;
  // The channel of every row, read before any row is written.
  std::vector<uint8_t> in(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    ReadChannelLine(buf + y * stride, width, channel, bpp, in.data() + static_cast<size_t>(y) * width);
  auto better = [dilate](uint8_t a, uint8_t b) { return dilate ? std::max(a, b) : std::min(a, b); };
  // m[k * width + x]: extreme of column x over rows y - k .. y + k inside.
  std::vector<uint8_t> m(static_cast<size_t>(r + 1) * width), out(width);
  for (int y = 0; y < height; ++y) {
    const uint8_t* centre = in.data() + static_cast<size_t>(y) * width;
    std::copy(centre, centre + width, m.begin());
    for (int k = 1; k <= r; ++k) {
      uint8_t* mk = m.data() + static_cast<size_t>(k) * width;
      const uint8_t* prev = mk - width;
      const uint8_t* above = y - k >= 0 ? in.data() + static_cast<size_t>(y - k) * width : nullptr;
      const uint8_t* below = y + k < height ? in.data() + static_cast<size_t>(y + k) * width : nullptr;
      for (int x = 0; x < width; ++x) {
        uint8_t v = prev[x];
        if (above) v = better(v, above[x]);
        if (below) v = better(v, below[x]);
        mk[x] = v;
      }
    }
    // Pixels outside the image take no part in the extreme.
    for (int x = 0; x < width; ++x) {
      uint8_t v = m[static_cast<size_t>(V[r]) * width + x];
      const int j0 = std::max(-r, -x), j1 = std::min(r, width - 1 - x);
      for (int j = j0; j <= j1; ++j) v = better(v, m[static_cast<size_t>(V[j + r]) * width + x + j]);
      out[x] = v;
    }
    WriteChannelLine(buf + y * stride, width, channel, bpp, out.data());
  }
}

void CAnisotropicSmoothing::DilateDisc(uint8_t* buf, int width, int height, int r, int channel,
                                       int bpp) {
  DiscMorphology(buf, width, height, r, channel, bpp, true);
}

void CAnisotropicSmoothing::ErodeDisc(uint8_t* buf, int width, int height, int r, int channel,
                                      int bpp) {
  DiscMorphology(buf, width, height, r, channel, bpp, false);
}

}  // namespace wyl
