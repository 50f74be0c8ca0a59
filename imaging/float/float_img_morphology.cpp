// CFloatImg: grey-level dilation and erosion by a box, the exact distance
// transform, the max-heap priority queue stored in an image, and the
// watershed segmentation built on it.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <vector>

#include "imaging/float_img.h"

namespace wyl {

namespace {

// Running extremum over the window [x - back, x + fwd - 1] clipped to the
// line; `better(a, b)` is true when a should replace b. A monotone queue
// gives the same values as rescanning each window.
template <class Better>
void WindowLine(float* p, size_t stride, size_t L, size_t back, size_t fwd, std::vector<float>& out,
                std::vector<size_t>& dq, Better better) {
  out.resize(L);
  dq.resize(L);
  size_t head = 0, tail = 0;  // indices into dq
  size_t next = 0;            // next element to enter
  for (size_t x = 0; x < L; ++x) {
    const size_t hi = std::min(L, x + fwd);  // exclusive
    while (next < hi) {
      const float v = p[next * stride];
      while (tail > head && !better(p[dq[tail - 1] * stride], v)) --tail;
      dq[tail++] = next++;
    }
    const size_t lo = x >= back ? x - back : 0;
    while (dq[head] < lo) ++head;
    out[x] = p[dq[head] * stride];
  }
  for (size_t x = 0; x < L; ++x) p[x * stride] = out[x];
}

template <class Better>
void Morph(CFloatImg& img, unsigned sx, unsigned sy, unsigned sz, bool dilate, Better better) {
  if (img.IsEmpty() || (sx <= 1 && sy <= 1 && sz <= 1)) return;
  const size_t w = img.Width(), h = img.Height(), d = img.Depth(), s = img.Spectrum();
  std::vector<float> out;
  std::vector<size_t> dq;
  auto split = [dilate](unsigned size, size_t& back, size_t& fwd) {
    if (dilate) {
      fwd = size / 2 + 1;
      back = size - fwd;
    } else {
      back = size / 2;
      fwd = size - back;
    }
  };
  size_t back, fwd;
  if (sx > 1 && w > 1) {
    split(sx, back, fwd);
    for (size_t line = 0; line < h * d * s; ++line) WindowLine(img.Data() + line * w, 1, w, back, fwd, out, dq, better);
  }
  if (sy > 1 && h > 1) {
    split(sy, back, fwd);
    for (size_t g = 0; g < d * s; ++g)
      for (size_t x = 0; x < w; ++x) WindowLine(img.Data() + g * w * h + x, w, h, back, fwd, out, dq, better);
  }
  if (sz > 1 && d > 1) {
    split(sz, back, fwd);
    for (size_t c = 0; c < s; ++c)
      for (size_t i = 0; i < w * h; ++i) WindowLine(img.Data() + c * w * h * d + i, w * h, d, back, fwd, out, dq, better);
  }
}

}  // namespace

CFloatImg& CFloatImg::Dilate(unsigned sx, unsigned sy, unsigned sz) {
  Morph(*this, sx, sy, sz, true, [](float a, float b) { return a > b; });
  return *this;
}

CFloatImg& CFloatImg::Erode(unsigned sx, unsigned sy, unsigned sz) {
  Morph(*this, sx, sy, sz, false, [](float a, float b) { return a < b; });
  return *this;
}

// ---------------------------------------------------------------------------
// Distance transform (lower envelopes, line by line)

namespace {

enum class Metric { Chebyshev, Manhattan, SquaredEuclidean };

// 64-bit arithmetic so that long lines cannot overflow; division truncates
// toward zero as in the 32-bit formulas.
void DistanceLine(float* p, size_t stride, long L, Metric metric, std::vector<int64_t>& g,
                  std::vector<int64_t>& s, std::vector<int64_t>& t, std::vector<int64_t>& d) {
  g.resize(L);
  s.resize(L);
  t.resize(L);
  d.resize(L);
  for (long i = 0; i < L; ++i) g[i] = static_cast<int64_t>(static_cast<int32_t>(p[i * stride]));
  auto f = [&](int64_t x, int64_t i) -> int64_t {
    switch (metric) {
      case Metric::Chebyshev: return std::max<int64_t>(std::llabs(x - i), g[i]);
      case Metric::Manhattan: return std::llabs(x - i) + g[i];
      default: return (x - i) * (x - i) + g[i];
    }
  };
  auto sep = [&](int64_t i, int64_t u) -> int64_t {
    switch (metric) {
      case Metric::Chebyshev: {
        const int64_t hh = (i + u) / 2;
        return g[i] <= g[u] ? std::max(hh, i + g[u]) : std::min(hh, u - g[i]);
      }
      case Metric::Manhattan:
        return u - i > g[u] - g[i] ? (g[u] - g[i] + u + i) / 2 : 999999999;
      default:
        return (u * u - i * i + g[u] - g[i]) / (2 * (u - i));
    }
  };
  long q = 0;
  s[0] = 0;
  t[0] = 0;
  for (long u = 1; u < L; ++u) {
    while (q >= 0 && f(t[q], s[q]) > f(t[q], u)) --q;
    if (q < 0) {
      q = 0;
      s[0] = u;
    } else {
      const int64_t w = 1 + sep(s[q], u);
      if (w < L) {
        ++q;
        s[q] = u;
        t[q] = w;
      }
    }
  }
  for (long u = L - 1; u >= 0; --u) {
    d[u] = f(u, s[q]);
    if (u == t[q]) --q;
  }
  for (long i = 0; i < L; ++i) p[i * stride] = static_cast<float>(d[i]);
}

}  // namespace

CFloatImg& CFloatImg::Distance(float value, unsigned metric) {
  if (IsEmpty()) return *this;
  bool found = false;
  const size_t n = Size();
  for (size_t i = 0; i < n; ++i) {
    if (m_pData[i] == value) {
      m_pData[i] = 0;
      found = true;
    } else {
      m_pData[i] = 999999999.0f;
    }
  }
  if (!found) return Fill(3.4e38f);
  const Metric m = metric == 0 ? Metric::Chebyshev : (metric == 1 ? Metric::Manhattan : Metric::SquaredEuclidean);
  const size_t w = m_nWidth, h = m_nHeight, d = m_nDepth;
  std::vector<int64_t> g, s, t, dd;
  for (unsigned c = 0; c < m_nSpectrum; ++c) {
    float* plane = PixelPtr(0, 0, 0, c);
    for (size_t z = 0; z < d; ++z)
      for (size_t y = 0; y < h; ++y) DistanceLine(plane + (z * h + y) * w, 1, static_cast<long>(w), m, g, s, t, dd);
    for (size_t z = 0; z < d; ++z)
      for (size_t x = 0; x < w; ++x) DistanceLine(plane + z * h * w + x, w, static_cast<long>(h), m, g, s, t, dd);
    if (d > 1)
      for (size_t i = 0; i < w * h; ++i) DistanceLine(plane + i, w * h, static_cast<long>(d), m, g, s, t, dd);
  }
  if (metric != 0 && metric != 1 && metric != 3) Sqrt();
  return *this;
}

// ---------------------------------------------------------------------------
// Priority queue: column k holds entry k (priority, x, y, z).

bool CFloatImg::QueueInsert(uint8_t* flags, unsigned fw, unsigned fh, unsigned& size, float priority, unsigned x,
                            unsigned y, unsigned z) {
  uint8_t& flag = flags[x + static_cast<size_t>(fw) * (y + static_cast<size_t>(fh) * z)];
  if (flag) return false;
  flag = 1;
  ++size;
  if (size >= m_nWidth || IsEmpty()) {
    if (IsEmpty()) Assign(64, 4, 1, 1);
    else Resize(static_cast<int>(m_nWidth * 2), 4, 1, 1, 0, 0, 0, 0, 0, 0);
    if (IsEmpty()) {
      --size;
      return false;
    }
  }
  unsigned pos = size - 1;
  (*this)(pos, 0) = priority;
  (*this)(pos, 1) = static_cast<float>(x);
  (*this)(pos, 2) = static_cast<float>(y);
  (*this)(pos, 3) = static_cast<float>(z);
  while (pos > 0) {
    const unsigned parent = (pos + 1) / 2 - 1;
    if (!(priority > (*this)(parent, 0))) break;
    for (unsigned r = 0; r < 4; ++r) std::swap((*this)(pos, r), (*this)(parent, r));
    pos = parent;
  }
  return true;
}

void CFloatImg::QueueRemove(unsigned& size) {
  if (size == 0 || IsEmpty()) return;
  --size;
  for (unsigned r = 0; r < 4; ++r) (*this)(0, r) = (*this)(size, r);
  const float v = (*this)(0, 0);
  unsigned pos = 0;
  for (;;) {
    const unsigned left = 2 * pos + 1, right = 2 * pos + 2;
    const bool l = left < size && (*this)(left, 0) > v;
    const bool r = right < size && (*this)(right, 0) > v;
    if (!l && !r) break;
    unsigned child = left;
    if (right < size) child = (*this)(left, 0) > (*this)(right, 0) ? left : right;
    for (unsigned k = 0; k < 4; ++k) std::swap((*this)(pos, k), (*this)(child, k));
    pos = child;
  }
}

// ---------------------------------------------------------------------------
// Watershed

CFloatImg& CFloatImg::Watershed(const CFloatImg& priorityIn, bool fillLines) {
  if (IsEmpty() || priorityIn.IsEmpty() || !priorityIn.SameXYZ(*this)) return *this;
  CFloatImg& priority = const_cast<CFloatImg&>(priorityIn);
  if (m_nSpectrum > 1) {
    for (unsigned c = 0; c < m_nSpectrum; ++c) {
      CFloatImg label = SharedChannel(c);
      CFloatImg prio = priority.SharedChannel(c % priority.Spectrum());
      label.Watershed(prio, fillLines);
    }
    return *this;
  }
  const int W = static_cast<int>(m_nWidth), H = static_cast<int>(m_nHeight), D = static_cast<int>(m_nDepth);
  std::vector<uint8_t> flags(static_cast<size_t>(W) * H * D, 0);
  CFloatImg queue(0, 0, 0, 0);
  unsigned size = 0;
  auto insert = [&](int x, int y, int z) {
    queue.QueueInsert(flags.data(), W, H, size, priority(x, y, z), x, y, z);
  };
  auto forNeighbours = [&](int x, int y, int z, auto fn) {
    if (x > 0) fn(x - 1, y, z);
    if (x + 1 < W) fn(x + 1, y, z);
    if (y > 0) fn(x, y - 1, z);
    if (y + 1 < H) fn(x, y + 1, z);
    if (z > 0) fn(x, y, z - 1);
    if (z + 1 < D) fn(x, y, z + 1);
  };
  for (int z = 0; z < D; ++z)
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        if ((*this)(x, y, z) > 0)
          forNeighbours(x, y, z, [&](int a, int b, int c) {
            if ((*this)(a, b, c) == 0) insert(a, b, c);
          });
  while (size) {
    const int x = static_cast<int>(queue(0, 1)), y = static_cast<int>(queue(0, 2)), z = static_cast<int>(queue(0, 3));
    queue.QueueRemove(size);
    float label = 0;
    bool same = true;
    forNeighbours(x, y, z, [&](int a, int b, int c) {
      const float v = (*this)(a, b, c);
      if (v > 0) {
        if (label == 0) label = v;
        else if (v != label) same = false;
      } else {
        insert(a, b, c);
      }
    });
    if (same) (*this)(x, y, z) = label;
  }
  if (!fillLines) return *this;
  std::fill(flags.begin(), flags.end(), 0);
  for (int z = 0; z < D; ++z)
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        if ((*this)(x, y, z) != 0) continue;
        bool touches = false;
        forNeighbours(x, y, z, [&](int a, int b, int c) { touches |= (*this)(a, b, c) != 0; });
        if (touches) insert(x, y, z);
      }
  while (size) {
    const int x = static_cast<int>(queue(0, 1)), y = static_cast<int>(queue(0, 2)), z = static_cast<int>(queue(0, 3));
    queue.QueueRemove(size);
    float best = kMinValue;
    int bx = 0, by = 0, bz = 0;
    forNeighbours(x, y, z, [&](int a, int b, int c) {
      if ((*this)(a, b, c) == 0) {
        insert(a, b, c);
      } else if (priority(a, b, c) > best) {
        best = priority(a, b, c);
        bx = a;
        by = b;
        bz = c;
      }
    });
    (*this)(x, y, z) = (*this)(bx, by, bz);
  }
  return *this;
}

CFloatImg& CFloatImg::SegmentWatershed(float percent, float sigma, bool fillLines) {
  if (IsEmpty()) return *this;
  if (sigma > 0) Blur(sigma, true);
  CFloatImg G = OwnCopy();
  G.GradientNorm();
  if (G.IsEmpty() || !G.SameXY(*this)) return *this;
  float gmin;
  const float gmax = *G.MinMax(gmin);
  const float t = (gmax - gmin) * percent / 100 + gmin;
  CFloatImg P(G, false);
  if (P.IsEmpty()) return *this;
  const int W = static_cast<int>(m_nWidth), H = static_cast<int>(m_nHeight);
  const unsigned channels = std::min(m_nSpectrum, G.Spectrum());
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      for (unsigned k = 0; k < channels; ++k) {
        const int kk = static_cast<int>(k);
        const float g = G(x, y, 0, k);
        const bool seed = g < t && g < G.PixelClamped(x - 1, y, 0, kk) && g < G.PixelClamped(x + 1, y, 0, kk) &&
                          g < G.PixelClamped(x, y - 1, 0, kk) && g < G.PixelClamped(x, y + 1, 0, kk);
        float& v = (*this)(x, y, 0, k);
        v = seed ? v + 1 : 0;
        P(x, y, 0, k) = -g;
      }
  Watershed(P, fillLines);
  return Normalize(0, 255);
}

}  // namespace wyl
