// Stack blur: a triangle-weighted moving window kept as running sums over a
// circular stack of the last 2r + 1 samples, normalised by the published
// multiplier and shift tables, so every sample costs the same whatever the
// radius. Integer arithmetic only.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "imaging/gaussian_rec_blur.h"
#include "platform/core/parallel.h"

namespace wyl {

// multiplier[r] * (r + 1)^2 / 2^shift[r] lies in [1, 1.0039], so
// (sum * multiplier[r]) >> shift[r] divides a weighted sum by (r + 1)^2; the
// largest sum, 255 * 255^2 at radius 254, times its multiplier fits in 32 bits.
const uint16_t CGaussianRecBlur::kStackBlurMul[255] = {
    512, 512, 456, 512, 328, 456, 335, 512, 405, 328, 271, 456, 388, 335, 292, 512,
    454, 405, 364, 328, 298, 271, 496, 456, 420, 388, 360, 335, 312, 292, 273, 512,
    482, 454, 428, 405, 383, 364, 345, 328, 312, 298, 284, 271, 259, 496, 475, 456,
    437, 420, 404, 388, 374, 360, 347, 335, 323, 312, 302, 292, 282, 273, 265, 512,
    497, 482, 468, 454, 441, 428, 417, 405, 394, 383, 373, 364, 354, 345, 337, 328,
    320, 312, 305, 298, 291, 284, 278, 271, 265, 259, 507, 496, 485, 475, 465, 456,
    446, 437, 428, 420, 412, 404, 396, 388, 381, 374, 367, 360, 354, 347, 341, 335,
    329, 323, 318, 312, 307, 302, 297, 292, 287, 282, 278, 273, 269, 265, 261, 512,
    505, 497, 489, 482, 475, 468, 461, 454, 447, 441, 435, 428, 422, 417, 411, 405,
    399, 394, 389, 383, 378, 373, 368, 364, 359, 354, 350, 345, 341, 337, 332, 328,
    324, 320, 316, 312, 309, 305, 301, 298, 294, 291, 287, 284, 281, 278, 274, 271,
    268, 265, 262, 259, 257, 507, 501, 496, 491, 485, 480, 475, 470, 465, 460, 456,
    451, 446, 442, 437, 433, 428, 424, 420, 416, 412, 408, 404, 400, 396, 392, 388,
    385, 381, 377, 374, 370, 367, 363, 360, 357, 354, 350, 347, 344, 341, 338, 335,
    332, 329, 326, 323, 320, 318, 315, 312, 310, 307, 304, 302, 299, 297, 294, 292,
    289, 287, 285, 282, 280, 278, 275, 273, 271, 269, 267, 265, 263, 261, 259,
};

const uint8_t CGaussianRecBlur::kStackBlurShift[255] = {
    9, 11, 12, 13, 13, 14, 14, 15, 15, 15, 15, 16, 16, 16, 16, 17,
    17, 17, 17, 17, 17, 17, 18, 18, 18, 18, 18, 18, 18, 18, 18, 19,
    19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 20, 20, 20,
    20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 21,
    21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21,
    21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 22, 22, 22, 22, 22, 22,
    22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22,
    22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 23,
    23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23,
    23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23,
    23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23,
    23, 23, 23, 23, 23, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24,
    24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24,
    24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24,
    24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24,
    24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24,
};

namespace {

constexpr uint32_t kMaxRadius = 254;

// Blurs L interleaved lanes of n samples in place: sample j of lane l is at
// p[j * es + l]. All lanes share the stack positions, so each lane's sums run
// exactly as on a line of its own. stack holds (2r + 1) * L values and
// sums 4 * L (three running sums and the last sample read).
void StackBlurLanes(uint8_t* p, int n, ptrdiff_t es, int L, uint32_t r, uint32_t* stack,
                    uint32_t* sums) {
  const uint32_t mul = CGaussianRecBlur::kStackBlurMul[r];
  const uint32_t shg = CGaussianRecBlur::kStackBlurShift[r];
  const int div = static_cast<int>(2 * r + 1);
  const int wm = n - 1;
  const int ri = static_cast<int>(r);
  uint32_t* sum = sums;
  uint32_t* in_sum = sums + L;
  uint32_t* out_sum = sums + 2 * L;
  // Fill positions 0..r with the first sample and r+1..2r with the next ones.
  const uint32_t tri = (r + 1) * (r + 2) / 2;
  for (int l = 0; l < L; ++l) {
    uint32_t s0 = p[l];
    for (int i = 0; i <= ri; ++i) stack[i * L + l] = s0;
    sum[l] = s0 * tri;
    out_sum[l] = s0 * (r + 1);
    in_sum[l] = 0;
  }
  int src = 0;
  for (int i = 1; i <= ri; ++i) {
    if (i <= wm) ++src;
    const uint8_t* s = p + src * es;
    uint32_t* st = stack + (ri + i) * L;
    const uint32_t wgt = r + 1 - static_cast<uint32_t>(i);
    for (int l = 0; l < L; ++l) {
      uint32_t v = s[l];
      st[l] = v;
      sum[l] += v * wgt;
      in_sum[l] += v;
    }
  }
  int sp = ri;
  int xp = std::min(ri, wm);
  // The last sample read: once xp reaches the end it is kept, never re-read
  // (in place, that sample may already hold a result).
  uint32_t* last = sums + 3 * L;
  for (int l = 0; l < L; ++l) last[l] = p[xp * es + l];
  for (int x = 0; x < n; ++x) {
    uint8_t* d = p + x * es;
    for (int l = 0; l < L; ++l) d[l] = static_cast<uint8_t>((sum[l] * mul) >> shg);
    const int t = sp + ri + 1 < div ? sp + ri + 1 : sp - ri;
    const bool advance = xp < wm;
    if (advance) ++xp;
    const uint8_t* s = p + xp * es;
    uint32_t* st = stack + t * L;
    sp = sp + 1 == div ? 0 : sp + 1;
    const uint32_t* sw = stack + sp * L;
    if (advance)
      for (int l = 0; l < L; ++l) last[l] = s[l];
    for (int l = 0; l < L; ++l) {
      const uint32_t o = st[l];
      const uint32_t v = last[l];
      st[l] = v;
      const uint32_t w = sw[l];
      sum[l] = sum[l] - out_sum[l] + in_sum[l] + v;
      in_sum[l] = in_sum[l] + v - w;
      out_sum[l] = out_sum[l] - o + w;
    }
  }
}

struct StackJob {
  uint8_t* buf;
  int width, height, step, chans;
};

// Columns per block of the column pass: the block is gathered into a
// contiguous scratch so the pass reads whole cache lines.
constexpr int kLanesPerBlock = 48;

// Rows per block of the row pass: the block's rows are interleaved into
// lanes so the running sums of many rows advance together.
void RowBlock(const StackJob& j, int y0, int count, uint32_t r, std::vector<uint8_t>& tmp,
              std::vector<uint32_t>& stack, std::vector<uint32_t>& sums) {
  const int L = count * j.chans;
  tmp.resize(static_cast<size_t>(j.width) * L);
  stack.resize(static_cast<size_t>(2 * r + 1) * L);
  sums.resize(static_cast<size_t>(4) * L);
  const int64_t stride = static_cast<int64_t>(j.width) * j.step;
  for (int i = 0; i < count; ++i) {
    const uint8_t* row = j.buf + (y0 + i) * stride;
    uint8_t* t = tmp.data() + i * j.chans;
    for (int x = 0; x < j.width; ++x)
      for (int c = 0; c < j.chans; ++c) t[static_cast<int64_t>(x) * L + c] = row[x * j.step + c];
  }
  StackBlurLanes(tmp.data(), j.width, L, L, r, stack.data(), sums.data());
  for (int i = 0; i < count; ++i) {
    uint8_t* row = j.buf + (y0 + i) * stride;
    const uint8_t* t = tmp.data() + i * j.chans;
    for (int x = 0; x < j.width; ++x)
      for (int c = 0; c < j.chans; ++c) row[x * j.step + c] = t[static_cast<int64_t>(x) * L + c];
  }
}

void ColumnBlock(const StackJob& j, int x0, int count, uint32_t r, std::vector<uint8_t>& tmp,
                 std::vector<uint32_t>& stack, std::vector<uint32_t>& sums) {
  const int L = count * j.chans;
  tmp.resize(static_cast<size_t>(j.height) * L);
  stack.resize(static_cast<size_t>(2 * r + 1) * L);
  sums.resize(static_cast<size_t>(4) * L);
  const int64_t stride = static_cast<int64_t>(j.width) * j.step;
  // Pixels without further bytes are gathered a block row at a time.
  const bool packed = j.step == j.chans;
  for (int y = 0; y < j.height; ++y) {
    const uint8_t* s = j.buf + y * stride + static_cast<int64_t>(x0) * j.step;
    uint8_t* t = tmp.data() + static_cast<int64_t>(y) * L;
    if (packed) {
      std::memcpy(t, s, static_cast<size_t>(L));
      continue;
    }
    for (int i = 0; i < count; ++i)
      for (int c = 0; c < 3; ++c) t[i * 3 + c] = s[i * j.step + c];
  }
  StackBlurLanes(tmp.data(), j.height, L, L, r, stack.data(), sums.data());
  for (int y = 0; y < j.height; ++y) {
    uint8_t* d = j.buf + y * stride + static_cast<int64_t>(x0) * j.step;
    const uint8_t* t = tmp.data() + static_cast<int64_t>(y) * L;
    if (packed) {
      std::memcpy(d, t, static_cast<size_t>(L));
      continue;
    }
    for (int i = 0; i < count; ++i)
      for (int c = 0; c < 3; ++c) d[i * j.step + c] = t[i * 3 + c];
  }
}

// Scratch of the calling thread, kept between calls.
struct StackScratch {
  std::vector<uint8_t> tmp;
  std::vector<uint32_t> stack, sums;
};
StackScratch& ThreadScratch() {
  thread_local StackScratch s;
  return s;
}

void StackBlurRun(const StackJob& j, uint32_t rx, uint32_t ry, bool parallel) {
  if (!j.buf || j.width < 1 || j.height < 1) return;
  rx = std::min(rx, kMaxRadius);
  ry = std::min(ry, kMaxRadius);
  const int per = std::max(1, kLanesPerBlock / j.chans);
  const int blocks = (j.width + per - 1) / per;
  const int rowBlocks = (j.height + per - 1) / per;
  auto rows = [&](int64_t lo, int64_t hi) {
    StackScratch& s = ThreadScratch();
    for (int64_t b = lo; b < hi; ++b) {
      const int y0 = static_cast<int>(b) * per;
      RowBlock(j, y0, std::min(per, j.height - y0), rx, s.tmp, s.stack, s.sums);
    }
  };
  auto cols = [&](int64_t lo, int64_t hi) {
    StackScratch& s = ThreadScratch();
    for (int64_t b = lo; b < hi; ++b) {
      const int x0 = static_cast<int>(b) * per;
      ColumnBlock(j, x0, std::min(per, j.width - x0), ry, s.tmp, s.stack, s.sums);
    }
  };
  if (!parallel) {
    if (rx != 0) rows(0, rowBlocks);
    if (ry != 0) cols(0, blocks);
    return;
  }
  // Every row task ends before the first column task starts.
  if (rx != 0) wyl::parallel_for_chunks(0, rowBlocks, rows, 1);
  if (ry != 0) wyl::parallel_for_chunks(0, blocks, cols, 1);
}

bool TakesParallelPath(int width, int height) {
  return g_bParallelBlur != 0 && width >= 64 && height >= 64;
}

}  // namespace

void CGaussianRecBlur::StackBlurGray8(uint8_t* buf, int width, int height, uint32_t rx,
                                      uint32_t ry) {
  if (TakesParallelPath(width, height)) return StackBlurGray8Parallel(buf, width, height, rx, ry);
  StackBlurRun({buf, width, height, 1, 1}, rx, ry, false);
}

void CGaussianRecBlur::StackBlurGray8Parallel(uint8_t* buf, int width, int height, uint32_t rx,
                                              uint32_t ry) {
  StackBlurRun({buf, width, height, 1, 1}, rx, ry, true);
}

void CGaussianRecBlur::StackBlurBGRA(uint8_t* buf, int width, int height, uint32_t rx,
                                     uint32_t ry) {
  StackBlurColor(buf, width, height, rx, ry, 4);
}

void CGaussianRecBlur::StackBlurRGB(uint8_t* buf, int width, int height, uint32_t rx,
                                    uint32_t ry) {
  StackBlurColor(buf, width, height, rx, ry, 3);
}

void CGaussianRecBlur::StackBlurColor(uint8_t* buf, int width, int height, uint32_t rx,
                                      uint32_t ry, int step) {
  if (TakesParallelPath(width, height))
    return StackBlurColorParallel(buf, width, height, rx, ry, step);
  if (step < 3) return;
  StackBlurRun({buf, width, height, step, 3}, rx, ry, false);
}

void CGaussianRecBlur::StackBlurColorParallel(uint8_t* buf, int width, int height, uint32_t rx,
                                              uint32_t ry, int step) {
  if (step < 3) return;
  StackBlurRun({buf, width, height, step, 3}, rx, ry, true);
}

}  // namespace wyl
