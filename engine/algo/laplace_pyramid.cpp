// The kernel is 1 4 6 4 1 in each direction (256 in two). All arithmetic is
// integer, divisions truncate toward zero.
#include "engine/algo/laplace_pyramid.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/core/parallel.h"

namespace wyl::engine {
namespace {

constexpr int kTaps[5] = {1, 4, 6, 4, 1};

int16_t Saturate16(int32_t v) {
  return static_cast<int16_t>(std::clamp<int32_t>(v, std::numeric_limits<int16_t>::min(),
                                                  std::numeric_limits<int16_t>::max()));
}

// One-dimensional expand weights of fine position X over a coarse line of n:
// up to three (index, weight) pairs; returns the count, *sum the weight used.
int ExpandTaps(int X, int n, int idx[3], int wt[3], int* sum) {
  int k = 0;
  *sum = 0;
  auto add = [&](int i, int w) {
    if (i < 0 || i >= n) return;
    idx[k] = i;
    wt[k] = w;
    *sum += w;
    ++k;
  };
  const int i = X / 2;
  if ((X & 1) == 0) {
    add(i - 1, 1);
    add(i, 6);
    add(i + 1, 1);
  } else {
    add(i, 4);
    add(i + 1, 4);
  }
  return k;
}

}  // namespace

void CLaplacePyramid::Reduce(const Level& in, Level& out) {
  const int w = in.width, h = in.height;
  if (w < 2 || h < 2) return;
  const int C = 3;
  out.width = (w + 1) / 2;
  out.height = (h + 1) / 2;
  out.data.assign(static_cast<size_t>(out.width) * out.height * C, 0);
  const int ow = out.width;
  // Output rows are independent: chunks of them run in parallel with the
  // serial result.
  wyl::parallel_for_chunks(0, out.height, [&](int64_t y0, int64_t y1) {
    // Horizontal sums of one input row at the output's columns.
    std::vector<int32_t> rows(static_cast<size_t>(5) * ow * C);
    auto horizontal = [&](int y, int32_t* dst) {
      const int16_t* r = in.data.data() + static_cast<size_t>(y) * w * C;
      for (int x = 0; x < ow; ++x) {
        const int x0 = 2 * x;
        if (x0 >= 2 && x0 + 2 < w) {
          const int16_t* p = r + (x0 - 2) * C;
          for (int c = 0; c < C; ++c)
            dst[x * C + c] = p[c] + 4 * p[C + c] + 6 * p[2 * C + c] + 4 * p[3 * C + c] + p[4 * C + c];
          continue;
        }
        for (int c = 0; c < C; ++c) {
          int32_t s = 0;
          for (int t = -2; t <= 2; ++t) s += kTaps[t + 2] * r[std::clamp(x0 + t, 0, w - 1) * C + c];
          dst[x * C + c] = s;
        }
      }
    };
    for (int64_t y = y0; y < y1; ++y) {
      for (int t = -2; t <= 2; ++t)
        horizontal(std::clamp(2 * static_cast<int>(y) + t, 0, h - 1), &rows[(t + 2) * ow * C]);
      int16_t* o = out.data.data() + static_cast<size_t>(y) * ow * C;
      const int32_t* r0 = &rows[0];
      const int32_t* r1 = r0 + ow * C;
      const int32_t* r2 = r1 + ow * C;
      const int32_t* r3 = r2 + ow * C;
      const int32_t* r4 = r3 + ow * C;
      for (int i = 0; i < ow * C; ++i) o[i] = Saturate16((r0[i] + 4 * r1[i] + 6 * r2[i] + 4 * r3[i] + r4[i]) / 256);
    }
  }, 8);
}

int CLaplacePyramid::ReduceMask(const uint8_t* in, int w, int h, uint8_t* out, int ow, int oh) {
  if (!in || !out || w < 2 || h < 2 || ow != (w + 1) / 2 || oh != (h + 1) / 2) return 0;
  std::vector<int32_t> rows(static_cast<size_t>(5) * ow);
  for (int y = 0; y < oh; ++y) {
    for (int t = -2; t <= 2; ++t) {
      const uint8_t* r = in + static_cast<size_t>(std::clamp(2 * y + t, 0, h - 1)) * w;
      int32_t* dst = &rows[(t + 2) * ow];
      for (int x = 0; x < ow; ++x) {
        int32_t s = 0;
        for (int k = -2; k <= 2; ++k) s += kTaps[k + 2] * r[std::clamp(2 * x + k, 0, w - 1)];
        dst[x] = s;
      }
    }
    for (int x = 0; x < ow; ++x) {
      int32_t s = 0;
      for (int t = 0; t < 5; ++t) s += kTaps[t] * rows[t * ow + x];
      out[static_cast<size_t>(y) * ow + x] = static_cast<uint8_t>(s / 256);
    }
  }
  return 1;
}

namespace {

// Expand of the channels [c0, c1) of coarse into fine (added with `sign`):
// the taps of every column are found once, fine rows run in parallel.
void ExpandChannels(const CLaplacePyramid::Level& coarse, CLaplacePyramid::Level& fine, int c0, int c1, int sign) {
  const int C = 3;
  const int w = coarse.width, h = coarse.height;
  if (w <= 0 || h <= 0 || fine.width > 2 * w || fine.height > 2 * h) return;
  struct Taps {
    int n, sum;
    int idx[3], wt[3];
  };
  std::vector<Taps> cols(fine.width);
  for (int X = 0; X < fine.width; ++X) cols[X].n = ExpandTaps(X, w, cols[X].idx, cols[X].wt, &cols[X].sum);
  const int fw = fine.width;
  wyl::parallel_for_chunks(0, fine.height, [&](int64_t y0, int64_t y1) {
    // The horizontal expansion of every coarse row these fine rows read,
    // made once: hrow[(row - first) * fw * C + X * C + c].
    const int first = std::max(0, static_cast<int>(y0 / 2) - 1);
    const int last = std::min(h - 1, static_cast<int>((y1 - 1) / 2) + 1);
    std::vector<int32_t> hrow(static_cast<size_t>(last - first + 1) * fw * C);
    for (int r = first; r <= last; ++r) {
      const int16_t* row = coarse.data.data() + static_cast<size_t>(r) * w * C;
      int32_t* out = &hrow[static_cast<size_t>(r - first) * fw * C];
      for (int X = 0; X < fw; ++X) {
        const Taps& tx = cols[X];
        for (int c = c0; c < c1; ++c) {
          int32_t rs = 0;
          for (int b = 0; b < tx.n; ++b) rs += tx.wt[b] * row[tx.idx[b] * C + c];
          out[X * C + c] = rs;
        }
      }
    }
    for (int64_t Y = y0; Y < y1; ++Y) {
      Taps ty;
      ty.n = ExpandTaps(static_cast<int>(Y), h, ty.idx, ty.wt, &ty.sum);
      const int32_t* rows[3] = {nullptr, nullptr, nullptr};
      for (int a = 0; a < ty.n; ++a) rows[a] = &hrow[static_cast<size_t>(ty.idx[a] - first) * fw * C];
      int16_t* f = fine.data.data() + static_cast<size_t>(Y) * fw * C;
      for (int X = 0; X < fw; ++X) {
        const int32_t div = cols[X].sum * ty.sum;
        for (int c = c0; c < c1; ++c) {
          const int i = X * C + c;
          int32_t s = ty.wt[0] * rows[0][i];
          for (int a = 1; a < ty.n; ++a) s += ty.wt[a] * rows[a][i];
          f[i] = Saturate16(f[i] + sign * (s / div));
        }
      }
    }
  }, 8);
}

}  // namespace

void CLaplacePyramid::Expand(const Level& coarse, Level& fine, int channel, int sign) {
  if (channel < 0 || channel > 2) return;
  ExpandChannels(coarse, fine, channel, channel + 1, sign);
}

void CLaplacePyramid::Build(const uint8_t* bgra, int width, int height, int count) {
  FreeLevels();
  FreeMasks();
  if (!bgra || width <= 0 || height <= 0) return;
  Level cur;
  cur.width = width;
  cur.height = height;
  cur.data.resize(static_cast<size_t>(width) * height * 3);
  for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i)
    for (int c = 0; c < 3; ++c) cur.data[i * 3 + c] = bgra[i * 4 + c];
  for (;;) {
    m_levels.push_back(std::move(cur));
    const Level& last = m_levels.back();
    if (static_cast<int>(m_levels.size()) >= count) break;
    if ((last.width + 1) / 2 < 2 || (last.height + 1) / 2 < 2) break;
    cur = Level();
    Reduce(last, cur);
  }
  // Differences, finest first: level k + 1 is still a Gaussian image when used.
  for (size_t k = 0; k + 1 < m_levels.size(); ++k) ExpandChannels(m_levels[k + 1], m_levels[k], 0, 3, -1);
}

void CLaplacePyramid::Collapse() {
  for (int k = static_cast<int>(m_levels.size()) - 2; k >= 0; --k)
    ExpandChannels(m_levels[k + 1], m_levels[k], 0, 3, +1);
}

void CLaplacePyramid::BuildMasks(const uint8_t* bgra, int width, int height, int count) {
  FreeLevels();
  FreeMasks();
  if (!bgra || width <= 0 || height <= 0) return;
  Mask cur;
  cur.width = width;
  cur.height = height;
  cur.data.resize(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < cur.data.size(); ++i) cur.data[i] = bgra[i * 4 + 3];
  for (;;) {
    m_masks.push_back(std::move(cur));
    const Mask& last = m_masks.back();
    if (static_cast<int>(m_masks.size()) >= count) break;
    const int w = (last.width + 1) / 2, h = (last.height + 1) / 2;
    if (w < 2 || h < 2) break;
    cur = Mask();
    cur.width = w;
    cur.height = h;
    cur.data.resize(static_cast<size_t>(w) * h);
    ReduceMask(last.data.data(), last.width, last.height, cur.data.data(), w, h);
  }
}

void CLaplacePyramid::GetImage(uint8_t* bgra, int width, int height) const {
  if (!bgra || m_levels.empty() || m_levels[0].width != width || m_levels[0].height != height) return;
  const Level& l = m_levels[0];
  for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i) {
    for (int c = 0; c < 3; ++c) bgra[i * 4 + c] = static_cast<uint8_t>(std::clamp<int>(l.data[i * 3 + c], 0, 255));
    bgra[i * 4 + 3] = 255;
  }
}

int16_t* CLaplacePyramid::GetLevelData(int index) {
  if (index < 0 || index >= GetLevelCount()) return nullptr;
  return m_levels[index].data.data();
}

Size CLaplacePyramid::GetLevelSize(int index) const {
  if (index < 0 || index >= GetLevelCount()) return {0, 0};
  return {m_levels[index].width, m_levels[index].height};
}

uint8_t* CLaplacePyramid::GetMaskData(int index) {
  if (index < 0 || index >= GetMaskCount()) return nullptr;
  return m_masks[index].data.data();
}

Size CLaplacePyramid::GetMaskSize(int index) const {
  if (index < 0 || index >= GetMaskCount()) return {0, 0};
  return {m_masks[index].width, m_masks[index].height};
}

}  // namespace wyl::engine
