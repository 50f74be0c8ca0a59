// The edge-preserving bilateral filter of the imaging layer's operations.
//
// Each output sample is the mean of its neighbours weighted by
// exp(-d^2 / (2 sigma_space^2)) for the distance d in pixels and
// exp(-s^2 / (2 sigma_colour^2)) for the colour distance s, the sum of the
// absolute differences over the colour channels (red, green and blue, or the
// grey value). Edges are replicated.
//
// Small windows (radius up to 4) are filtered over the whole disc of the
// window. Larger windows cost the square of the radius per sample (a window of
// 41 pixels visits some 1300 neighbours), so they are filtered in two passes,
// first along the rows and then along the columns of the first pass's result:
// 2 x 41 neighbours instead. The two-pass form keeps edges as the full window
// does and differs from it by a few levels where an edge runs diagonally.
//
// Rows run through the layer's parallel loop; every row sums its neighbours in
// one fixed order, so the result does not depend on the number of threads.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "imglib/errors.h"
#include "imglib/ops_image.h"
#include "platform/core/parallel.h"

namespace wyl::img {

namespace {

constexpr int kMaxDiscRadius = 4;

inline uint8_t Round8(float v) { return v <= 0 ? 0 : v >= 255 ? 255 : uint8_t(v + 0.5f); }

// One neighbour of the window: the row it lies on (an index into the rows
// handed to FilterRow), its offset in bytes from the sample and its weight
// for the distance.
struct Tap {
  int row;
  int offset;
  float weight;
};

// Filters one row of packed CN-channel samples: sample x of `out` is the
// weighted mean of the bytes rows[t.row] + x * CN + t.offset over the taps,
// each weighted by its distance weight times the colour weight of its
// distance to sample x of `ctr`.
template <int CN, int N>
void FilterSamples(const uint8_t* const* rows, const Tap* taps, size_t n, const uint8_t* ctr, const float* wc,
                   uint8_t* out, int32_t x0) {
  // N samples side by side: their sums are independent chains, so the
  // additions of one sample need not wait for each other's results.
  float sum[CN][N] = {}, wsum[N] = {};
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* base = rows[taps[i].row] + size_t(x0) * CN + taps[i].offset;
    const float tw = taps[i].weight;
#pragma GCC unroll 8
    for (int j = 0; j < N; ++j) {
      const uint8_t* p = base + j * CN;
      const uint8_t* q = ctr + size_t(x0 + j) * CN;
      int d = 0;
#pragma GCC unroll 3
      for (int c = 0; c < CN; ++c) d += std::abs(int(p[c]) - int(q[c]));
      const float w = tw * wc[d];
#pragma GCC unroll 3
      for (int c = 0; c < CN; ++c) sum[c][j] += w * float(p[c]);
      wsum[j] += w;
    }
  }
  for (int j = 0; j < N; ++j)
    for (int c = 0; c < CN; ++c) out[size_t(x0 + j) * CN + c] = Round8(sum[c][j] / wsum[j]);
}

// Filters one row of packed CN-channel samples: sample x of `out` is the
// weighted mean of the bytes rows[t.row] + x * CN + t.offset over the taps,
// each weighted by its distance weight times the colour weight of its
// distance to sample x of `ctr`. Every sample sums its taps in their order.
template <int CN>
void FilterRow(const uint8_t* const* rows, const std::vector<Tap>& taps, const uint8_t* ctr, const float* wc,
               uint8_t* out, int32_t W) {
  constexpr int kBlock = 4;
  int32_t x = 0;
  for (; x + kBlock <= W; x += kBlock) FilterSamples<CN, kBlock>(rows, taps.data(), taps.size(), ctr, wc, out, x);
  for (; x < W; ++x) FilterSamples<CN, 1>(rows, taps.data(), taps.size(), ctr, wc, out, x);
}

struct Bilateral {
  int32_t W = 0, H = 0;
  int cn = 1, radius = 1;
  std::vector<float> colourWeight;  // by colour distance 0 .. 255 * cn

  void Filter(const uint8_t* const* rows, const std::vector<Tap>& taps, const uint8_t* ctr, uint8_t* out) const {
    if (cn == 3) FilterRow<3>(rows, taps, ctr, colourWeight.data(), out, W);
    else FilterRow<1>(rows, taps, ctr, colourWeight.data(), out, W);
  }
};

// Copies the colour channels of a source row into a packed row with `radius`
// replicated samples on either side.
void PadRow(const uint8_t* s, int bpp, int cn, int32_t W, int radius, uint8_t* p) {
  for (int32_t x = -radius; x < W + radius; ++x) {
    const uint8_t* a = s + size_t(std::clamp(x, 0, W - 1)) * bpp;
    for (int c = 0; c < cn; ++c) *p++ = a[c];
  }
}

}  // namespace

bool BilateralFilterImage(const ConstView& src, const ImageView& dst, int diameter, int sigma_colour,
                          double sigma_space, unsigned mask) {
  const bool apart = src.Valid() && dst.Valid() &&
                     (src.px + int64_t(src.row) * src.h <= dst.px || dst.px + int64_t(dst.row) * dst.h <= src.px);
  if (!apart || src.w != dst.w || src.h != dst.h || src.bpp != dst.bpp || diameter < 1 || diameter > 255 ||
      sigma_colour < 0 || !(sigma_space >= 0) || !std::isfinite(sigma_space)) {
    SetLastError(kErrBadParam);
    return false;
  }
  mask = src.bpp == 1 ? 1u : mask & ((1u << src.bpp) - 1);
  try {
    Bilateral b;
    b.W = src.w;
    b.H = src.h;
    b.cn = src.bpp >= 3 ? 3 : 1;  // alpha (and the second byte of grey + alpha) is carried over
    b.radius = std::max(1, diameter / 2);
    const double ss = sigma_space > 0 ? sigma_space : 1.0;
    const double sc = sigma_colour > 0 ? double(sigma_colour) : 1.0;
    b.colourWeight.resize(size_t(255 * b.cn + 1));
    for (size_t i = 0; i < b.colourWeight.size(); ++i)
      b.colourWeight[i] = float(std::exp(-0.5 * double(i) * double(i) / (sc * sc)));
    const int r = b.radius, B = src.bpp, cn = b.cn;
    const float spaceCoeff = float(-0.5 / (ss * ss));
    const size_t padded = (size_t(b.W) + 2 * size_t(r)) * cn;

    auto store = [&](int32_t y, const uint8_t* filtered) {
      const uint8_t* s = src.Row(y);
      uint8_t* d = dst.Row(y);
      for (int32_t x = 0; x < b.W; ++x)
        for (int c = 0; c < B; ++c)
          d[size_t(x) * B + c] = (c < cn && (mask & (1u << c))) ? filtered[size_t(x) * cn + c] : s[size_t(x) * B + c];
    };

    if (r <= kMaxDiscRadius) {
      // The whole disc of the window, row after row of it.
      std::vector<Tap> taps;
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
          if (dx * dx + dy * dy <= r * r)
            taps.push_back({dy + r, (dx + r) * cn, std::exp(float(dx * dx + dy * dy) * spaceCoeff)});
      parallel_for_chunks(0, b.H, [&](int64_t lo, int64_t hi) {
        std::vector<uint8_t> pad(padded * size_t(2 * r + 1)), out(size_t(b.W) * cn);
        std::vector<const uint8_t*> rows(size_t(2 * r + 1));
        for (int64_t y = lo; y < hi; ++y) {
          for (int k = -r; k <= r; ++k) {
            uint8_t* p = pad.data() + padded * size_t(k + r);
            PadRow(src.Row(std::clamp(int32_t(y) + k, 0, b.H - 1)), B, cn, b.W, r, p);
            rows[size_t(k + r)] = p;
          }
          b.Filter(rows.data(), taps, rows[size_t(r)] + size_t(r) * cn, out.data());
          store(int32_t(y), out.data());
        }
      }, 4);
    } else {
      // Along the rows into a packed buffer of the colour channels ...
      std::vector<Tap> along, across;
      for (int k = -r; k <= r; ++k) {
        const float w = std::exp(float(k * k) * spaceCoeff);
        along.push_back({0, (k + r) * cn, w});
        across.push_back({k + r, 0, w});
      }
      std::vector<uint8_t> pass(size_t(b.W) * b.H * cn);
      auto passRow = [&](int64_t y) { return pass.data() + size_t(y) * b.W * cn; };
      parallel_for_chunks(0, b.H, [&](int64_t lo, int64_t hi) {
        std::vector<uint8_t> pad(padded);
        const uint8_t* rows[1] = {pad.data()};
        for (int64_t y = lo; y < hi; ++y) {
          PadRow(src.Row(int32_t(y)), B, cn, b.W, r, pad.data());
          b.Filter(rows, along, pad.data() + size_t(r) * cn, passRow(y));
        }
      }, 4);
      // ... then along the columns of that buffer.
      parallel_for_chunks(0, b.H, [&](int64_t lo, int64_t hi) {
        std::vector<uint8_t> out(size_t(b.W) * cn);
        std::vector<const uint8_t*> rows(size_t(2 * r + 1));
        for (int64_t y = lo; y < hi; ++y) {
          for (int k = -r; k <= r; ++k) rows[size_t(k + r)] = passRow(std::clamp(y + k, int64_t(0), int64_t(b.H - 1)));
          b.Filter(rows.data(), across, passRow(y), out.data());
          store(int32_t(y), out.data());
        }
      }, 4);
    }
  } catch (const std::bad_alloc&) {
    SetLastError(kErrOutOfMemory);
    return false;
  }
  SetLastError(kErrNone);
  return true;
}

}  // namespace wyl::img
