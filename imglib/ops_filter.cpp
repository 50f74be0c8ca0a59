// Mean (running box sums) and median (running histograms) window filters.
#include "imglib/ops_filter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/core/parallel.h"

namespace wyl::img {

namespace {

bool Check(const uint8_t* src, int width, int height, int bytes_pp, int src_row, const uint8_t* dst, int dst_row) {
  return src && dst && width > 0 && height > 0 && bytes_pp >= 1 && bytes_pp <= 4 &&
         src_row >= width * bytes_pp && dst_row >= width * bytes_pp;
}

void CopyRows(const uint8_t* src, int width, int height, int bytes_pp, int src_row, uint8_t* dst, int dst_row) {
  for (int y = 0; y < height; ++y)
    std::memcpy(dst + static_cast<size_t>(y) * dst_row, src + static_cast<size_t>(y) * src_row,
                static_cast<size_t>(width) * bytes_pp);
}

// Window [i - before, i + after] along an axis of n elements.
inline void Span(int i, int n, int before, int after, int& lo, int& hi) {
  lo = std::max(0, i - before);
  hi = std::min(n - 1, i + after);
}

}  // namespace

bool MeanFilter(const uint8_t* src, int width, int height, int bytes_pp, int src_row, uint8_t* dst, int dst_row,
                int size, unsigned channel_mask) {
  if (!Check(src, width, height, bytes_pp, src_row, dst, dst_row)) return false;
  CopyRows(src, width, height, bytes_pp, src_row, dst, dst_row);
  if (size < 2) return true;
  const int before = size / 2, after = size - before - 1;
  // Column sums over the window rows, updated as the window moves down.
  std::vector<uint32_t> col(static_cast<size_t>(width) * bytes_pp);
  for (int c = 0; c < bytes_pp; ++c) {
    if (!(channel_mask & (1u << c))) continue;
    std::fill(col.begin(), col.end(), 0u);
    int lo = 0, hi = -1;
    for (int y = 0; y < height; ++y) {
      int nlo, nhi;
      Span(y, height, before, after, nlo, nhi);
      while (hi < nhi) {
        ++hi;
        const uint8_t* r = src + static_cast<size_t>(hi) * src_row;
        for (int x = 0; x < width; ++x) col[x] += r[x * bytes_pp + c];
      }
      while (lo < nlo) {
        const uint8_t* r = src + static_cast<size_t>(lo) * src_row;
        for (int x = 0; x < width; ++x) col[x] -= r[x * bytes_pp + c];
        ++lo;
      }
      const uint32_t rows = static_cast<uint32_t>(hi - lo + 1);
      uint8_t* o = dst + static_cast<size_t>(y) * dst_row;
      uint64_t sum = 0;
      int xlo = 0, xhi = -1;
      for (int x = 0; x < width; ++x) {
        int a, b;
        Span(x, width, before, after, a, b);
        while (xhi < b) sum += col[++xhi];
        while (xlo < a) sum -= col[xlo++];
        const uint64_t n = static_cast<uint64_t>(xhi - xlo + 1) * rows;
        o[x * bytes_pp + c] = static_cast<uint8_t>((sum + n / 2) / n);
      }
    }
  }
  return true;
}

bool MedianFilter(const uint8_t* src, int width, int height, int bytes_pp, int src_row, uint8_t* dst,
                  int dst_row, int size, unsigned channel_mask) {
  if (!Check(src, width, height, bytes_pp, src_row, dst, dst_row)) return false;
  CopyRows(src, width, height, bytes_pp, src_row, dst, dst_row);
  if (size < 2) return true;
  const int before = size / 2, after = size - before - 1;
  // Every row slides its own histogram along the row, so rows run in parallel.
  for (int c = 0; c < bytes_pp; ++c) {
    if (!(channel_mask & (1u << c))) continue;
    parallel_for_chunks(0, height, [&](int64_t rowLo, int64_t rowHi) {
      std::vector<uint32_t> hist(256);
      for (int y = static_cast<int>(rowLo); y < rowHi; ++y) {
        int ylo, yhi;
        Span(y, height, before, after, ylo, yhi);
        std::fill(hist.begin(), hist.end(), 0u);
        int xlo = 0, xhi = -1;
        uint32_t count = 0;
        // The median so far and how many window values lie below it; it
        // moves a few steps per pixel instead of being searched from 0.
        int med = 0;
        uint32_t below = 0;
        uint8_t* o = dst + static_cast<size_t>(y) * dst_row;
        for (int x = 0; x < width; ++x) {
          int a, b;
          Span(x, width, before, after, a, b);
          while (xhi < b) {
            ++xhi;
            for (int r = ylo; r <= yhi; ++r) {
              const uint8_t v = src[static_cast<size_t>(r) * src_row + xhi * bytes_pp + c];
              ++hist[v];
              below += v < med;
            }
            count += static_cast<uint32_t>(yhi - ylo + 1);
          }
          while (xlo < a) {
            for (int r = ylo; r <= yhi; ++r) {
              const uint8_t v = src[static_cast<size_t>(r) * src_row + xlo * bytes_pp + c];
              --hist[v];
              below -= v < med;
            }
            count -= static_cast<uint32_t>(yhi - ylo + 1);
            ++xlo;
          }
          // The smallest value whose cumulative count reaches half the window
          // (255 when none does below it).
          const uint32_t half = (count + 1) / 2;
          while (med > 0 && below >= half) below -= hist[--med];
          while (med < 255 && below + hist[med] < half) below += hist[med++];
          o[x * bytes_pp + c] = static_cast<uint8_t>(med);
        }
      }
    });
  }
  return true;
}

bool MotionBlur(const uint8_t* src, int width, int height, int bytes_pp, int src_row, uint8_t* dst, int dst_row,
                double angle, double length, bool linear, unsigned channel_mask) {
  if (!Check(src, width, height, bytes_pp, src_row, dst, dst_row)) return false;
  CopyRows(src, width, height, bytes_pp, src_row, dst, dst_row);
  const int n = static_cast<int>(std::ceil(length));
  if (n < 1) return true;
  // Taps at whole-pixel offsets along the direction (rows are stored bottom-up,
  // so a positive angle goes up the picture, which is up the stored rows).
  struct Tap {
    int dx, dy;
    float w;
  };
  std::vector<Tap> taps;
  const double c = std::cos(angle), s = std::sin(angle), sigma = std::max(length / 2.0, 0.5);
  float sum = 0;
  for (int i = -n; i <= n; ++i) {
    if (std::fabs(i) > length) continue;
    const float w = linear ? 1.0f : static_cast<float>(std::exp(-(i * i) / (2 * sigma * sigma)));
    taps.push_back({static_cast<int>(std::lround(i * c)), static_cast<int>(std::lround(i * s)), w});
    sum += w;
  }
  for (Tap& t : taps) t.w /= sum;
  for (int y = 0; y < height; ++y) {
    uint8_t* o = dst + static_cast<size_t>(y) * dst_row;
    for (int x = 0; x < width; ++x) {
      float acc[4] = {0, 0, 0, 0};
      for (const Tap& t : taps) {
        const int xx = std::clamp(x + t.dx, 0, width - 1), yy = std::clamp(y + t.dy, 0, height - 1);
        const uint8_t* p = src + static_cast<size_t>(yy) * src_row + static_cast<size_t>(xx) * bytes_pp;
        for (int k = 0; k < bytes_pp; ++k) acc[k] += t.w * p[k];
      }
      for (int k = 0; k < bytes_pp; ++k)
        if (channel_mask & (1u << k)) o[x * bytes_pp + k] = static_cast<uint8_t>(std::min(acc[k] + 0.5f, 255.0f));
    }
  }
  return true;
}

}  // namespace wyl::img
