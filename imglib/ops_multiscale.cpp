// Multiscale levels, retinex, edges, differences, masks and translation.
#include "imglib/ops_multiscale.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "imglib/errors.h"

namespace wyl::img {

namespace {

inline bool Fail(uint32_t e = kErrBadParam) { SetLastError(e); return false; }
inline bool Ok() { SetLastError(kErrNone); return true; }
inline uint8_t Clamp8(double v) { return v <= 0 ? 0 : v >= 255 ? 255 : uint8_t(v + 0.5); }
bool Plane(const uint8_t* p, int32_t w, int32_t h, int32_t row) { return p && w > 0 && h > 0 && row >= w; }

// Blurs of the plane with deviations 0 (the plane), 1, 2, 4 ... as floats.
std::vector<cv::Mat> Blurs(const uint8_t* src, int32_t w, int32_t h, int32_t row, int count) {
  cv::Mat s(h, w, CV_8UC1, const_cast<uint8_t*>(src), size_t(row)), f;
  s.convertTo(f, CV_32F);
  std::vector<cv::Mat> b{f};
  for (int k = 1; k < count; ++k) {
    cv::Mat g;
    const double sigma = std::ldexp(1.0, k - 1);
    cv::GaussianBlur(f, g, cv::Size(0, 0), sigma, sigma, cv::BORDER_REPLICATE);
    b.push_back(g);
  }
  return b;
}

}  // namespace

bool MultiscaleDecompose(const uint8_t* src, int32_t w, int32_t h, int32_t row, int count, uint8_t* const* levels,
                         int32_t level_row) {
  if (!Plane(src, w, h, row) || count < 2 || count > 16 || !levels || level_row < w) return Fail();
  for (int k = 0; k < count; ++k)
    if (!levels[k]) return Fail();
  try {
    const std::vector<cv::Mat> b = Blurs(src, w, h, row, count);
    for (int k = 0; k < count; ++k)
      for (int32_t y = 0; y < h; ++y) {
        const float* p = b[size_t(k)].ptr<float>(y);
        const float* q = k + 1 < count ? b[size_t(k + 1)].ptr<float>(y) : nullptr;
        uint8_t* d = levels[k] + int64_t(y) * level_row;
        for (int32_t x = 0; x < w; ++x) d[x] = q ? Clamp8(p[x] - q[x] + 128.0) : Clamp8(p[x]);
      }
  } catch (const cv::Exception&) {
    return Fail(kErrMisc);
  } catch (const std::bad_alloc&) {
    return Fail(kErrOutOfMemory);
  }
  return Ok();
}

bool MultiscaleRecompose(const uint8_t* const* levels, int32_t w, int32_t h, int32_t level_row, int count,
                         uint8_t* dst, int32_t dst_row) {
  if (!levels || count < 2 || w <= 0 || h <= 0 || level_row < w || !dst || dst_row < w) return Fail();
  for (int k = 0; k < count; ++k)
    if (!levels[k]) return Fail();
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      int v = levels[count - 1][int64_t(y) * level_row + x];
      for (int k = 0; k + 1 < count; ++k) v += levels[k][int64_t(y) * level_row + x] - 128;
      dst[int64_t(y) * dst_row + x] = uint8_t(std::clamp(v, 0, 255));
    }
  return Ok();
}

bool MultiscaleDenoise(const uint8_t* src, int32_t w, int32_t h, int32_t row, uint8_t* dst, int32_t dst_row,
                       double threshold, double factor) {
  if (!Plane(src, w, h, row) || !Plane(dst, w, h, dst_row) || !(threshold >= 0) || !std::isfinite(threshold) ||
      !(factor >= 0) || !std::isfinite(factor))
    return Fail();
  try {
    const int count = 4;
    const std::vector<cv::Mat> b = Blurs(src, w, h, row, count);
    for (int32_t y = 0; y < h; ++y) {
      uint8_t* d = dst + int64_t(y) * dst_row;
      for (int32_t x = 0; x < w; ++x) {
        double v = b[count - 1].ptr<float>(y)[x], t = threshold;
        for (int k = 0; k + 1 < count; ++k, t *= factor) {
          const double det = b[size_t(k)].ptr<float>(y)[x] - b[size_t(k + 1)].ptr<float>(y)[x];
          v += det > t ? det - t : det < -t ? det + t : 0.0;
        }
        d[x] = Clamp8(v);
      }
    }
  } catch (const cv::Exception&) {
    return Fail(kErrMisc);
  } catch (const std::bad_alloc&) {
    return Fail(kErrOutOfMemory);
  }
  return Ok();
}

bool CombineImageChannels(const uint8_t* const planes[4], int32_t w, int32_t h, int channels, int32_t plane_row,
                          uint8_t* dst, int32_t dst_row) {
  if (!planes || (channels != 3 && channels != 4) || w <= 0 || h <= 0 || plane_row < w || !dst ||
      int64_t(dst_row) < int64_t(w) * channels)
    return Fail();
  for (int c = 0; c < channels; ++c)
    if (!planes[c]) return Fail();
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      for (int c = 0; c < channels; ++c) dst[int64_t(y) * dst_row + int64_t(x) * channels + c] = planes[c][int64_t(y) * plane_row + x];
  return Ok();
}

bool RetinexLuminance(const ImageView& im, double sigma, double gain, double offset, double amount) {
  if (!im.Valid() || im.bpp != 3 || !(sigma > 0) || !std::isfinite(sigma) || !std::isfinite(gain) ||
      !std::isfinite(offset) || !std::isfinite(amount))
    return Fail();
  try {
    cv::Mat lum(im.h, im.w, CV_32F), cb(im.h, im.w, CV_32F), cr(im.h, im.w, CV_32F);
    for (int32_t y = 0; y < im.h; ++y) {
      const uint8_t* p = im.Row(y);
      for (int32_t x = 0; x < im.w; ++x, p += 3) {
        const float Y = 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
        lum.at<float>(y, x) = Y;
        cb.at<float>(y, x) = p[2] - Y;
        cr.at<float>(y, x) = p[0] - Y;
      }
    }
    cv::Mat logl, blur, logb;
    cv::log(lum + 1.0f, logl);
    cv::GaussianBlur(lum, blur, cv::Size(0, 0), sigma, sigma, cv::BORDER_REPLICATE);
    cv::log(blur + 1.0f, logb);
    cv::Mat r = logl - logb;
    cv::Scalar mean, dev;
    cv::meanStdDev(r, mean, dev);
    const double a = std::clamp(amount, 0.0, 1.0), sd = dev[0] > 1e-6 ? dev[0] : 1.0;
    for (int32_t y = 0; y < im.h; ++y) {
      uint8_t* p = im.Row(y);
      for (int32_t x = 0; x < im.w; ++x, p += 3) {
        const double n = 128.0 + offset + gain * 64.0 * (r.at<float>(y, x) - mean[0]) / sd;
        const double Y = lum.at<float>(y, x) * (1 - a) + n * a;
        const double B = cb.at<float>(y, x) + Y, R = cr.at<float>(y, x) + Y;
        const double G = (Y - 0.299 * R - 0.114 * B) / 0.587;
        p[0] = Clamp8(R); p[1] = Clamp8(G); p[2] = Clamp8(B);
      }
    }
  } catch (const cv::Exception&) {
    return Fail(kErrMisc);
  } catch (const std::bad_alloc&) {
    return Fail(kErrOutOfMemory);
  }
  return Ok();
}

bool CannyEdgeDetector(const uint8_t* grey, int32_t w, int32_t h, int32_t row, uint8_t* out, int32_t out_row,
                       double low, double high, double sigma, int l2) {
  if (!Plane(grey, w, h, row) || !Plane(out, w, h, out_row) || !std::isfinite(low) || !std::isfinite(high) ||
      !(sigma >= 0) || !std::isfinite(sigma))
    return Fail();
  try {
    cv::Mat s(h, w, CV_8UC1, const_cast<uint8_t*>(grey), size_t(row)), g, e;
    if (sigma > 0) cv::GaussianBlur(s, g, cv::Size(0, 0), sigma, sigma, cv::BORDER_REPLICATE);
    else g = s;
    cv::Canny(g, e, std::min(low, high), std::max(low, high), 3, l2 != 0);
    for (int32_t y = 0; y < h; ++y) std::memcpy(out + int64_t(y) * out_row, e.ptr<uint8_t>(y), size_t(w));
  } catch (const cv::Exception&) {
    return Fail(kErrMisc);
  } catch (const std::bad_alloc&) {
    return Fail(kErrOutOfMemory);
  }
  return Ok();
}

bool SobelFilter(const ConstView& src, uint8_t* out, int32_t out_row) {
  if (!src.Valid() || !Plane(out, src.w, src.h, out_row)) return Fail();
  try {
    cv::Mat s(src.h, src.w, CV_8UC(src.bpp), const_cast<uint8_t*>(src.px), size_t(src.row)), g, gx, gy;
    if (src.bpp == 1) g = s;
    else cv::cvtColor(s, g, src.bpp == 4 ? cv::COLOR_RGBA2GRAY : cv::COLOR_RGB2GRAY);
    cv::Sobel(g, gx, CV_32F, 1, 0, 3, 1, 0, cv::BORDER_REPLICATE);
    cv::Sobel(g, gy, CV_32F, 0, 1, 3, 1, 0, cv::BORDER_REPLICATE);
    for (int32_t y = 0; y < src.h; ++y)
      for (int32_t x = 0; x < src.w; ++x)
        out[int64_t(y) * out_row + x] = Clamp8(std::hypot(gx.at<float>(y, x), gy.at<float>(y, x)) / 4.0);
  } catch (const cv::Exception&) {
    return Fail(kErrMisc);
  } catch (const std::bad_alloc&) {
    return Fail(kErrOutOfMemory);
  }
  return Ok();
}

bool NormalizedDifferenceImage(const uint8_t* a, const uint8_t* b, int32_t w, int32_t h, int32_t bpp, int32_t row,
                               uint8_t* out, int32_t out_row) {
  if (!a || !b || !Plane(out, w, h, out_row) || bpp < 1 || bpp > 4 || int64_t(row) < int64_t(w) * bpp) return Fail();
  std::vector<uint16_t> d(size_t(w) * h);
  uint16_t mx = 0;
  const int cc = std::min(bpp, 3);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      int s = 0;
      for (int c = 0; c < cc; ++c) s += std::abs(a[int64_t(y) * row + int64_t(x) * bpp + c] - b[int64_t(y) * row + int64_t(x) * bpp + c]);
      d[size_t(y) * w + x] = uint16_t(s);
      mx = std::max(mx, uint16_t(s));
    }
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) out[int64_t(y) * out_row + x] = mx ? uint8_t(d[size_t(y) * w + x] * 255 / mx) : 0;
  return Ok();
}

bool GetColorMatchMask(const ConstView& src, PaletteEntries pal, uint8_t* out, int32_t out_row, Colorref colour,
                       int tolerance, int softness) {
  if (!src.Valid() || !Plane(out, src.w, src.h, out_row) || tolerance < 0 || softness < 0 || (src.bpp == 1 && !pal))
    return Fail();
  const int cr = int(colour & 255), cg = int((colour >> 8) & 255), cb = int((colour >> 16) & 255);
  for (int32_t y = 0; y < src.h; ++y)
    for (int32_t x = 0; x < src.w; ++x) {
      const uint8_t* p = src.Row(y) + int64_t(x) * src.bpp;
      int r, g, b;
      if (src.bpp == 1) { r = pal[p[0]][2]; g = pal[p[0]][1]; b = pal[p[0]][0]; }
      else { r = p[0]; g = p[1]; b = p[2]; }
      const double d = std::sqrt(double((r - cr) * (r - cr) + (g - cg) * (g - cg) + (b - cb) * (b - cb)));
      double m = d <= tolerance ? 1.0 : softness > 0 ? std::max(0.0, 1.0 - (d - tolerance) / softness) : 0.0;
      out[int64_t(y) * out_row + x] = Clamp8(m * 255.0);
    }
  return Ok();
}

bool DetermineImageTranslation(const uint8_t* a, int32_t aw, int32_t ah, int32_t arow, const uint8_t* b, int32_t bw,
                               int32_t bh, int32_t brow, int32_t& dx, int32_t& dy) {
  if (!Plane(a, aw, ah, arow) || !Plane(b, bw, bh, brow)) return Fail();
  try {
    const int w = std::min(aw, bw), h = std::min(ah, bh);
    cv::Mat ma, mb;
    cv::Mat(h, w, CV_8UC1, const_cast<uint8_t*>(a), size_t(arow)).convertTo(ma, CV_32F);
    cv::Mat(h, w, CV_8UC1, const_cast<uint8_t*>(b), size_t(brow)).convertTo(mb, CV_32F);
    const cv::Point2d s = cv::phaseCorrelate(ma, mb);
    dx = int32_t(std::lround(-s.x));
    dy = int32_t(std::lround(-s.y));
  } catch (const cv::Exception&) {
    return Fail(kErrMisc);
  } catch (const std::bad_alloc&) {
    return Fail(kErrOutOfMemory);
  }
  return Ok();
}

}  // namespace wyl::img
