// REDUCE and EXPAND with the 1-4-6-4-1 kernel in integers, and the pyramid
// built from them.
#include "imaging/laplace_pyramid.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/core/parallel.h"

namespace wyl {

namespace {

constexpr int kTaps[5] = {1, 4, 6, 4, 1};

// Destination (i, j) = sum of k_u k_v src(clamp(2i+u), clamp(2j+v)) / 256,
// truncated; samples beyond an edge repeat the edge sample. Destination rows
// go in chunks: each chunk makes the horizontal 5-tap sums of the source rows
// it reads, then sums those vertically (exact integer sums, so any chunking
// gives the same level).
template <class T>
int ReduceT(const T* src, int W, int H, T* dst, int dstWidth, int stride, int channels) {
  if (W < 2 || H < 2) return 0;
  const int Wd = (W + 1) >> 1, Hd = (H + 1) >> 1;
  if (dstWidth < Wd) return 0;
  const size_t rowLen = static_cast<size_t>(Wd) * channels;
  // Columns 1 .. iEnd - 1 read source columns 2i - 2 .. 2i + 2 inside the row.
  const int iEnd = std::max(1, std::min(Wd, (W - 3) / 2 + 1));
  constexpr int64_t kChunkRows = 16;
  parallel_for_chunks(0, Hd, [&](int64_t j0, int64_t j1) {
    const int s0 = std::max(0, 2 * static_cast<int>(j0) - 2);
    const int s1 = std::min(H - 1, 2 * static_cast<int>(j1 - 1) + 2);
    std::vector<int> hs(static_cast<size_t>(s1 - s0 + 1) * rowLen);
    for (int y = s0; y <= s1; ++y) {
      const T* row = src + static_cast<int64_t>(y) * W * stride;
      int* out = &hs[static_cast<size_t>(y - s0) * rowLen];
      auto edge = [&](int i) {
        for (int c = 0; c < channels; ++c) {
          int sum = 0;
          for (int u = -2; u <= 2; ++u) {
            const int x = std::clamp(2 * i + u, 0, W - 1);
            sum += kTaps[u + 2] * row[static_cast<int64_t>(x) * stride + c];
          }
          out[static_cast<size_t>(i) * channels + c] = sum;
        }
      };
      int i = 0;
      for (; i < std::min(1, Wd); ++i) edge(i);
      for (; i < iEnd; ++i) {
        const T* q = row + static_cast<int64_t>(2 * i) * stride;
        for (int c = 0; c < channels; ++c)
          out[static_cast<size_t>(i) * channels + c] =
              q[c - 2 * stride] + 4 * q[c - stride] + 6 * q[c] + 4 * q[c + stride] + q[c + 2 * stride];
      }
      for (; i < Wd; ++i) edge(i);
    }
    for (int64_t j = j0; j < j1; ++j) {
      const int* r[5];
      for (int v = -2; v <= 2; ++v)
        r[v + 2] = &hs[static_cast<size_t>(std::clamp(2 * static_cast<int>(j) + v, 0, H - 1) - s0) * rowLen];
      T* d = dst + j * dstWidth * stride;
      for (int i = 0; i < Wd; ++i)
        for (int c = 0; c < channels; ++c) {
          const size_t k = static_cast<size_t>(i) * channels + c;
          const int sum = r[0][k] + 4 * r[1][k] + 6 * r[2][k] + 4 * r[3][k] + r[4][k];
          d[static_cast<int64_t>(i) * stride + c] = static_cast<T>(sum / 256);
        }
    }
  }, kChunkRows);
  return 1;
}

// Contributing coarse positions and weights of fine position x.
struct Taps {
  int first;  // coarse position of weight w[0]
  int n;
  int w[3];   // 0 where the position lies outside the coarse level
  int sum;    // sum of the weights used
};
Taps TapsFor(int x, int coarseSize) {
  const int i = x >> 1;
  Taps t{};
  int wt[3];
  if ((x & 1) == 0) {
    t.first = i - 1;
    wt[0] = 1;
    wt[1] = 6;
    wt[2] = 1;
    t.n = 3;
  } else {
    t.first = i;
    wt[0] = 4;
    wt[1] = 4;
    t.n = 2;
  }
  for (int k = 0; k < t.n; ++k) {
    const int pos = t.first + k;
    const bool inside = pos >= 0 && pos < coarseSize;
    t.w[k] = inside ? wt[k] : 0;
    if (inside) t.sum += wt[k];
  }
  return t;
}

}  // namespace

int CLaplacePyramid::Reduce(const int16_t* src, int W, int H, int16_t* dst, int dstWidth) {
  return ReduceT(src, W, H, dst, dstWidth, 3, 3);
}

int CLaplacePyramid::ReduceMask(const uint8_t* src, int W, int H, uint8_t* dst, int dstWidth) {
  return ReduceT(src, W, H, dst, dstWidth, 1, 1);
}

void CLaplacePyramid::StoreExpanded(int16_t* fine, int64_t index, int value, int mode) {
  int16_t& f = fine[index];
  if (mode == 0) f = static_cast<int16_t>(f - value);
  else if (mode == 1) f = static_cast<int16_t>(f + value);
  else f = static_cast<int16_t>(value);
}

void CLaplacePyramid::Expand(const int16_t* coarse, int Wc, int Hc, int16_t* fine, int Wf,
                             int Hf, int stride, int channel, int mode) {
  if (!coarse || !fine || Wc < 1 || Hc < 1 || Wf < 1 || Hf < 1) return;
  std::vector<Taps> tx(Wf), ty(Hf);
  for (int x = 0; x < Wf; ++x) tx[x] = TapsFor(x, Wc);
  for (int y = 0; y < Hf; ++y) ty[y] = TapsFor(y, Hc);
  // The 2-D sum is separable: each chunk of fine rows expands the coarse
  // rows it reads along x once, then sums those along y. The integer sums
  // are exact (at most 32768 x 64 in magnitude), so the result is the
  // direct sum's, and chunks write disjoint rows.
  constexpr int64_t kChunkRows = 32;
  parallel_for_chunks(0, Hf, [&](int64_t y0, int64_t y1) {
    const int r0 = std::max(0, static_cast<int>(y0 >> 1) - 1);
    const int r1 = std::min(Hc - 1, static_cast<int>((y1 - 1) >> 1) + 1);
    std::vector<int32_t> hx(static_cast<size_t>(r1 - r0 + 1) * Wf);
    for (int r = r0; r <= r1; ++r) {
      const int16_t* c = coarse + static_cast<int64_t>(r) * Wc * stride + channel;
      int32_t* out = &hx[static_cast<size_t>(r - r0) * Wf];
      auto edge = [&](int x) {
        const Taps& b = tx[x];
        int32_t sum = 0;
        for (int kx = 0; kx < b.n; ++kx)
          if (b.w[kx]) sum += b.w[kx] * c[static_cast<int64_t>(b.first + kx) * stride];
        out[x] = sum;
      };
      // Fine columns 2 .. xEnd - 1 read coarse columns inside the level:
      // even ones 1-6-1 around x / 2, odd ones 4-4 from x / 2.
      const int xEnd = std::min(Wf, 2 * Wc - 2);
      int x = 0;
      for (; x < std::min(2, Wf); ++x) edge(x);
      for (; x < xEnd; ++x) {
        const int16_t* q = c + static_cast<int64_t>(x >> 1) * stride;
        out[x] = (x & 1) ? 4 * (q[0] + q[stride]) : q[-stride] + 6 * q[0] + q[stride];
      }
      for (; x < Wf; ++x) edge(x);
    }
    for (int64_t y = y0; y < y1; ++y) {
      const Taps& a = ty[y];
      const int32_t* rows[3] = {nullptr, nullptr, nullptr};
      for (int ky = 0; ky < a.n; ++ky)
        if (a.w[ky]) rows[ky] = &hx[static_cast<size_t>(a.first + ky - r0) * Wf];
      const int64_t base = y * Wf * stride + channel;
      auto put = [&](int x, int32_t sum) {
        // Weights outside the coarse level are dropped and the divisor
        // shrinks, so a constant level expands to the same constant up to
        // every border; inside, the divisor is 64.
        const int32_t div = a.sum * tx[x].sum;
        const int32_t value = div == 64 ? sum / 64 : div != 0 ? sum / div : 0;
        StoreExpanded(fine, base + static_cast<int64_t>(x) * stride, value, mode);
      };
      if (a.sum == 8) {
        // A row with all its coarse rows inside: 1-6-1 or 4-4.
        const int32_t *p0 = rows[0], *p1 = rows[1], *p2 = rows[2];
        if (a.n == 3) {
          for (int x = 0; x < Wf; ++x) put(x, p0[x] + 6 * p1[x] + p2[x]);
        } else {
          for (int x = 0; x < Wf; ++x) put(x, 4 * (p0[x] + p1[x]));
        }
      } else {
        for (int x = 0; x < Wf; ++x) {
          int32_t sum = 0;
          for (int ky = 0; ky < a.n; ++ky)
            if (rows[ky]) sum += a.w[ky] * rows[ky][x];
          put(x, sum);
        }
      }
    }
  }, kChunkRows);
}

void CLaplacePyramid::BuildLevels(int levels, bool masks, bool differences) {
  int w = m_levels[0]->GetWidth(), h = m_levels[0]->GetHeight();
  for (int k = 1; k < levels; ++k) {
    const int nw = (w + 1) >> 1, nh = (h + 1) >> 1;
    if (nw < 2 || nh < 2) break;
    auto next = std::make_unique<CIntImage>();
    if (!next->Create(nw, nh)) throw std::bad_alloc();
    Reduce(m_levels[k - 1]->GetData(), w, h, next->GetData(), nw);
    if (masks) {
      std::vector<uint8_t> m(static_cast<size_t>(nw) * nh);
      const int16_t* d = next->GetData();
      for (size_t i = 0; i < m.size(); ++i)
        m[i] = static_cast<uint8_t>(
            static_cast<int>(0.7151 * d[3 * i + 1] + 0.21268 * d[3 * i] + 0.07217 * d[3 * i + 2]));
      m_masks.push_back(std::move(m));
    }
    m_levels.push_back(std::move(next));
    w = nw;
    h = nh;
  }
  if (!differences) return;
  for (size_t k = 0; k + 1 < m_levels.size(); ++k) {
    CIntImage& f = *m_levels[k];
    const CIntImage& c = *m_levels[k + 1];
    for (int ch = 0; ch < 3; ++ch)
      Expand(c.GetData(), c.GetWidth(), c.GetHeight(), f.GetData(), f.GetWidth(), f.GetHeight(), 3,
             ch, 0);
  }
}

void CLaplacePyramid::Build(const uint8_t* buf, int width, int height, int levels, int masks) {
  FreeLevels();
  FreeMasks();
  if (!buf || width <= 0 || height <= 0) return;
  if (masks) {
    std::vector<uint8_t> m(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < m.size(); ++i) {
      double v = 0.21268 * buf[3 * i] + 0.7151 * buf[3 * i + 1] + 0.07217 * buf[3 * i + 2];
      m[i] = static_cast<uint8_t>(static_cast<int>(std::clamp(v, 0.0, 255.0)));
    }
    m_masks.push_back(std::move(m));
  }
  auto base = std::make_unique<CIntImage>();
  base->FromRGB24(buf, width, height);
  if (!base->IsValid()) throw std::bad_alloc();
  m_levels.push_back(std::move(base));
  BuildLevels(levels, masks != 0, true);
}

void CLaplacePyramid::BuildGaussian(const uint8_t* buf, int width, int height, int levels) {
  FreeLevels();
  FreeMasks();
  if (!buf || width <= 0 || height <= 0) return;
  auto base = std::make_unique<CIntImage>();
  base->FromRGB24(buf, width, height);
  if (!base->IsValid()) throw std::bad_alloc();
  m_levels.push_back(std::move(base));
  BuildLevels(levels, false, false);
}

void CLaplacePyramid::BuildFromRGB32(const uint8_t* buf, int width, int height, int levels) {
  FreeLevels();
  FreeMasks();
  if (!buf || width <= 0 || height <= 0) return;
  auto base = std::make_unique<CIntImage>();
  base->FromRGB32(buf, width, height);
  if (!base->IsValid()) throw std::bad_alloc();
  m_levels.push_back(std::move(base));
  BuildLevels(levels, false, true);
}

void CLaplacePyramid::BuildMasks(const uint8_t* mask, int width, int height, int levels) {
  FreeMasks();
  if (!mask || width <= 0 || height <= 0) return;
  m_masks.emplace_back(mask, mask + static_cast<size_t>(width) * height);
  int w = width, h = height;
  for (int k = 1; k < levels; ++k) {
    const int nw = (w + 1) >> 1, nh = (h + 1) >> 1;
    if (nw < 2 || nh < 2) break;
    std::vector<uint8_t> m(static_cast<size_t>(nw) * nh);
    ReduceMask(m_masks.back().data(), w, h, m.data(), nw);
    m_masks.push_back(std::move(m));
    w = nw;
    h = nh;
  }
}

void CLaplacePyramid::Collapse() {
  if (m_nChannels != 3) return;
  for (int i = GetLevelCount() - 2; i >= 0; --i) {
    CIntImage& f = *m_levels[i];
    const CIntImage& c = *m_levels[i + 1];
    for (int ch = 0; ch < 3; ++ch)
      Expand(c.GetData(), c.GetWidth(), c.GetHeight(), f.GetData(), f.GetWidth(), f.GetHeight(),
             f.GetChannels(), ch, 1);
  }
}

void CLaplacePyramid::Collapse4() {
  if (m_nChannels != 4) return;
  for (int i = GetLevelCount() - 2; i >= 0; --i) {
    CIntImage& f = *m_levels[i];
    const CIntImage& c = *m_levels[i + 1];
    if (f.GetChannels() != 4 || c.GetChannels() != 4) return;
    for (int ch = 0; ch < 4; ++ch)
      Expand(c.GetData(), c.GetWidth(), c.GetHeight(), f.GetData(), f.GetWidth(), f.GetHeight(), 4,
             ch, 1);
  }
}

void CLaplacePyramid::CopyFrom(const CLaplacePyramid& src) {
  if (&src == this) return;
  FreeMasks();
  FreeLevels();
  for (const auto& l : src.m_levels) {
    auto c = std::make_unique<CIntImage>();
    c->CopyFrom(*l);
    m_levels.push_back(std::move(c));
  }
}

void CLaplacePyramid::CopyFrom4(const CLaplacePyramid& src) {
  if (&src == this) return;
  FreeMasks();
  FreeLevels();
  for (const auto& l : src.m_levels) {
    auto c = std::make_unique<CIntImage>();
    c->SetChannels(4);
    c->CopyFrom(*l);
    m_levels.push_back(std::move(c));
  }
  m_nChannels = 4;
}

void CLaplacePyramid::CopyMasksFrom(const CLaplacePyramid& src) {
  if (&src == this) return;
  FreeMasks();
  if (src.GetLevelCount() != GetLevelCount() || src.GetTopWidth() != GetTopWidth() ||
      src.GetTopHeight() != GetTopHeight())
    return;
  m_masks = src.m_masks;
}

void CLaplacePyramid::ClearLevels() {
  for (auto& l : m_levels) l->Fill(0, 0, 0, 0);
}

void CLaplacePyramid::RebuildWithMasks(uint8_t* buf, int width, int height, int levels,
                                       const uint8_t* mask) {
  FreeLevels();
  FreeMasks();
  BuildMasks(mask, width, height, levels);
  if (!buf || width <= 0 || height <= 0) return;
  auto base = std::make_unique<CIntImage>();
  base->FromRGB24(buf, width, height);
  if (!base->IsValid()) throw std::bad_alloc();
  m_levels.push_back(std::move(base));
  BuildLevels(levels, false, true);
  Collapse();
  GetImage(buf, width, height);
}

void CLaplacePyramid::GetImage(uint8_t* buf, int width, int height) const {
  if (!m_levels.empty()) m_levels[0]->ToRGB24(buf, width, height);
}

void CLaplacePyramid::GetImage32(uint8_t* buf, int width, int height) const {
  if (!m_levels.empty()) m_levels[0]->ToRGB32(buf, width, height);
}

void CLaplacePyramid::GetTopImage(uint8_t* buf, int width, int height) const {
  if (!m_levels.empty()) m_levels.back()->ToRGB24(buf, width, height);
}

int16_t* CLaplacePyramid::GetLevelData(int index) {
  if (index < 0 || index >= GetLevelCount()) return nullptr;
  return m_levels[index]->GetData();
}

std::pair<int, int> CLaplacePyramid::GetLevelSize(int index) const {
  if (index < 0 || index >= GetLevelCount()) return {0, 0};
  return {m_levels[index]->GetWidth(), m_levels[index]->GetHeight()};
}

uint8_t* CLaplacePyramid::GetMaskData(int index) {
  if (index < 0 || index >= static_cast<int>(m_masks.size())) return nullptr;
  return m_masks[index].data();
}

uint8_t* CLaplacePyramid::GetMaskDataIfComplete(int index) {
  if (m_masks.size() != m_levels.size()) return nullptr;
  return GetMaskData(index);
}

}  // namespace wyl
