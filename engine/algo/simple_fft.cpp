#include "engine/algo/simple_fft.h"

#include <algorithm>
#include <cmath>

namespace wyl::engine {
namespace {

// log2 of n when it is a power of two, else -1 (no butterflies run).
int StagesOf(int n) {
  if (n <= 0 || (n & (n - 1)) != 0) return -1;
  int s = 0;
  while ((1 << s) < n) ++s;
  return s;
}

}  // namespace

CSimpleFFT::CSimpleFFT(int levels) : m_nLevels(std::max(levels, 0)) {
  m_sinHalf.resize(m_nLevels);
  m_cosStep.resize(m_nLevels);
  m_sinStep.resize(m_nLevels);
  for (int l = 0; l < m_nLevels; ++l) {
    const double t = -6.283185307179586 / std::ldexp(1.0, l + 1);
    const float s = static_cast<float>(std::sin(t / 2));
    m_sinHalf[l] = s;
    m_cosStep[l] = -2.0f * s * s;
    m_sinStep[l] = static_cast<float>(std::sin(t));
  }
}

void CSimpleFFT::BitReverse(float* data, int n) {
  int j = 0;
  for (int i = 0; i < n; ++i) {
    if (i > j) std::swap(data[i], data[j]);
    int b = n / 2;
    while (b <= j && b > 1) {
      j -= b;
      b /= 2;
    }
    j += b;
  }
}

void CSimpleFFT::FFT(int n, int stages, int direction, float* re, float* im) const {
  if (stages > m_nLevels) return;
  for (int s = 0; s < stages; ++s) {
    const int half = 1 << s;
    const int span = half << 1;
    const float cs = m_cosStep[s];
    const float ss = static_cast<float>(direction) * m_sinStep[s];
    float wr = 1.0f, wi = 0.0f;
    for (int k = 0; k < half; ++k) {
      for (int j = k; j + half < n; j += span) {
        const int m = j + half;
        const float tr = wr * re[m] - wi * im[m];
        const float ti = wr * im[m] + wi * re[m];
        re[m] = re[j] - tr;
        im[m] = im[j] - ti;
        re[j] += tr;
        im[j] += ti;
      }
      const float nr = wr + (wr * cs - wi * ss);
      const float ni = wi + (wi * cs + wr * ss);
      wr = nr;
      wi = ni;
    }
  }
  if (direction == -1 && n > 0) {
    const float inv = 1.0f / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
      re[i] *= inv;
      im[i] *= inv;
    }
  }
}

void CSimpleFFT::FFTRealPart(int n, int stages, int direction, float* re) const {
  if (n <= 0) return;
  std::vector<float> im(n, 0.0f);
  FFT(n, stages, direction, re, im.data());
}

void CSimpleFFT::RealFFT(float* data, int stages, int n, int forward) const {
  if (!data || n <= 0) return;
  BitReverse(data, n);
  FFTRealPart(n, stages, (forward & 0xFF) ? 1 : -1, data);
}

void CSimpleFFT::FFT2D(float* re, float* im, int width, int height, int forward) const {
  if (!re || !im || width <= 0 || height <= 0) return;
  const int dir = (forward & 0xFF) ? 1 : -1;
  const int line = std::max(width, height);
  std::vector<float> sr(line), si(line);
  const int ws = StagesOf(width), hs = StagesOf(height);
  for (int y = 0; y < height; ++y) {
    float* r = re + static_cast<size_t>(y) * width;
    float* i = im + static_cast<size_t>(y) * width;
    std::copy(r, r + width, sr.begin());
    std::copy(i, i + width, si.begin());
    BitReverse(sr.data(), width);
    BitReverse(si.data(), width);
    FFT(width, ws, dir, sr.data(), si.data());
    std::copy(sr.begin(), sr.begin() + width, r);
    std::copy(si.begin(), si.begin() + width, i);
  }
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      sr[y] = re[static_cast<size_t>(y) * width + x];
      si[y] = im[static_cast<size_t>(y) * width + x];
    }
    BitReverse(sr.data(), height);
    BitReverse(si.data(), height);
    FFT(height, hs, dir, sr.data(), si.data());
    for (int y = 0; y < height; ++y) {
      re[static_cast<size_t>(y) * width + x] = sr[y];
      im[static_cast<size_t>(y) * width + x] = si[y];
    }
  }
}

void CSimpleFFT::RealFFT2D(float* data, int width, int height, int forward) const {
  if (!data || width <= 0 || height <= 0) return;
  const int line = std::max(width, height);
  std::vector<float> s(line);
  const int ws = StagesOf(width), hs = StagesOf(height);
  for (int y = 0; y < height; ++y) {
    float* r = data + static_cast<size_t>(y) * width;
    std::copy(r, r + width, s.begin());
    RealFFT(s.data(), ws, width, forward);
    std::copy(s.begin(), s.begin() + width, r);
  }
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) s[y] = data[static_cast<size_t>(y) * width + x];
    RealFFT(s.data(), hs, height, forward);
    for (int y = 0; y < height; ++y) data[static_cast<size_t>(y) * width + x] = s[y];
  }
}

}  // namespace wyl::engine
