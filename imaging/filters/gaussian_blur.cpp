// Separable float and integer Gaussian kernels, the square kernel and the
// mean effects of GaussianBlur.
#include "imaging/gaussian_blur.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/crt_rand.h"

namespace wyl {

namespace {
uint8_t ClampTrunc(float v) {
  if (!(v > 0.0f)) return 0;
  return v >= 255.0f ? 255 : static_cast<uint8_t>(static_cast<int>(v));
}
int KernelRadius(double s) { return static_cast<int>((s + 1.5) * 2); }
}  // namespace

void GaussianBlur::Bind(uint8_t* buf, int width, int height) {
  m_pSource = buf;
  m_nWidth = buf && width > 0 && height > 0 ? width : 0;
  m_nHeight = m_nWidth ? height : 0;
  m_work.assign(static_cast<size_t>(m_nWidth) * m_nHeight, 0);
}

int GaussianBlur::Sample(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return m_nBorder;
  return m_pSource[static_cast<size_t>(y) * m_nWidth + x];
}

void GaussianBlur::CopyWorkToSource() {
  if (m_pSource && !m_work.empty()) std::memcpy(m_pSource, m_work.data(), m_work.size());
}

void GaussianBlur::MakeKernel(double sigma) {
  m_nRadius = KernelRadius(sigma);
  const int n = 2 * m_nRadius + 1;
  m_fKernel.assign(n, 0.0f);
  double sum = 0;
  for (int j = 0; j < n; ++j) {
    const double t = (j - m_nRadius) / sigma;
    m_fKernel[j] = static_cast<float>(std::exp(-t * t / 2));
    sum += m_fKernel[j];
  }
  for (float& k : m_fKernel) k = static_cast<float>(k / sum);
}

void GaussianBlur::MakeIntKernel(double sigma) {
  m_nRadius = KernelRadius(sigma);
  const int n = 2 * m_nRadius + 1;
  std::vector<float> K(n);
  for (int j = 0; j < n; ++j) {
    const double t = (j - m_nRadius) / sigma;
    K[j] = static_cast<float>(std::exp(-t * t / 2));
  }
  m_nTapStep = std::max(1, static_cast<int>(m_nRadius / 18.0 + 0.5));
  double T = 0;
  for (int j = 0; j < n; j += m_nTapStep) T += K[j];
  m_nKernel.assign(n, 0);
  for (int j = 0; j < n; ++j)
    m_nKernel[j] = static_cast<int32_t>(static_cast<float>(K[j] / T) * 10000.0f);
  m_fKernel = K;
}

void GaussianBlur::BlurRow(int y) {
  for (int x = 0; x < m_nWidth; ++x) {
    float s = 0;
    for (int d = 0; d <= 2 * m_nRadius; ++d) s += m_fKernel[d] * Sample(x + d - m_nRadius, y);
    m_work[static_cast<size_t>(y) * m_nWidth + x] = ClampTrunc(s);
  }
}

void GaussianBlur::BlurColumn(int x) {
  for (int y = 0; y < m_nHeight; ++y) {
    float s = 0;
    for (int d = 0; d <= 2 * m_nRadius; ++d) s += m_fKernel[d] * Sample(x, y + d - m_nRadius);
    m_work[static_cast<size_t>(y) * m_nWidth + x] = ClampTrunc(s);
  }
}

namespace {
// Weights per 10000 truncate, so a sum just short of a level stays below
// it; 255 is written only for 255 and above.
uint8_t IntResult(int64_t c) {
  c /= 10000;
  return c >= 255 ? 255 : (c < 0 ? 0 : static_cast<uint8_t>(c));
}
}  // namespace

void GaussianBlur::BlurRowInt(int y) {
  for (int x = 0; x < m_nWidth; ++x) {
    int64_t c = 0;
    for (int d = 0; d <= 2 * m_nRadius; d += m_nTapStep)
      c += static_cast<int64_t>(m_nKernel[d]) * Sample(x + d - m_nRadius, y);
    m_work[static_cast<size_t>(y) * m_nWidth + x] = IntResult(c);
  }
}

void GaussianBlur::BlurColumnInt(int x) {
  for (int y = 0; y < m_nHeight; ++y) {
    int64_t c = 0;
    for (int d = 0; d <= 2 * m_nRadius; d += m_nTapStep)
      c += static_cast<int64_t>(m_nKernel[d]) * Sample(x, y + d - m_nRadius);
    m_work[static_cast<size_t>(y) * m_nWidth + x] = IntResult(c);
  }
}

void GaussianBlur::Blur(uint8_t* buf, int width, int height, double sigma) {
  if (!(sigma > 0) || !buf || width <= 0 || height <= 0) return;
  Bind(buf, width, height);
  MakeKernel(sigma);
  for (int y = 0; y < m_nHeight; ++y) BlurRow(y);
  CopyWorkToSource();
  for (int x = 0; x < m_nWidth; ++x) BlurColumn(x);
  CopyWorkToSource();
}

void GaussianBlur::BlurInt(uint8_t* buf, int width, int height, double sigma) {
  if (!(sigma > 0) || !buf || width <= 0 || height <= 0) return;
  Bind(buf, width, height);
  MakeIntKernel(sigma);
  for (int y = 0; y < m_nHeight; ++y) BlurRowInt(y);
  CopyWorkToSource();
  for (int x = 0; x < m_nWidth; ++x) BlurColumnInt(x);
  CopyWorkToSource();
}

void GaussianBlur::MakeKernel2D(double sigma) {
  m_nRadius = KernelRadius(sigma);
  const int n = 2 * m_nRadius + 1;
  m_fKernel2D.assign(static_cast<size_t>(n) * n, 0.0f);
  double sum = 0;
  // A Gaussian of the distance: the squares of the two offsets are summed.
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < n; ++k) {
      const double di = i - m_nRadius, dk = k - m_nRadius;
      const float v = static_cast<float>(std::exp(-((di * di + dk * dk) / (sigma * sigma)) / 2));
      m_fKernel2D[static_cast<size_t>(i) * n + k] = v;
      sum += v;
    }
  for (float& v : m_fKernel2D) v = static_cast<float>(v / sum);
}

void GaussianBlur::Convolve2D() {
  if (!m_pSource || m_fKernel2D.empty()) return;
  const int n = 2 * m_nRadius + 1;
  for (int y = 0; y < m_nHeight; ++y)
    for (int x = 0; x < m_nWidth; ++x) {
      float s = 0;
      for (int i = 0; i < n; ++i)
        for (int k = 0; k < n; ++k) {
          const int xx = x + k - m_nRadius, yy = y + i - m_nRadius;
          if (xx < 0 || yy < 0 || xx >= m_nWidth || yy >= m_nHeight) continue;
          s += m_fKernel2D[static_cast<size_t>(i) * n + k] * Sample(xx, yy);
        }
      m_work[static_cast<size_t>(y) * m_nWidth + x] = ClampTrunc(s);
    }
}

void GaussianBlur::MeanEffect() {
  if (!m_pSource) return;
  const double pi = 3.14159;
  for (int y = 0; y < m_nHeight; ++y)
    for (int x = 0; x < m_nWidth; ++x) {
      int sum = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          sum += Sample(std::clamp(x + dx, 0, m_nWidth - 1), std::clamp(y + dy, 0, m_nHeight - 1));
      int n = sum / 9;
      switch (m_nEffect) {
        case 1: n = static_cast<int>(n - std::cos(n * 0.7 * pi / 180) * 50); break;
        case 2: n = static_cast<int>(n - std::sin((255 - n) * 1.41 * 2 * pi / 180) * 50); break;
        case 3:
          n = static_cast<int>(crt_rand() / 32767.0 * (255 - n) + 0.5 + n - 128);
          break;
        case 4: n = n > 180 ? 360 - n : n; break;
        case 5: n = (n >= 211 && n <= 229) ? 630 - 2 * n : (n >= 230 ? n - 60 : n); break;
        case 8: n = 2 * n; break;
        case 9: n = static_cast<int>(std::sin(n * 1.41 * 2 * pi / 180) * 100); break;
        default: break;
      }
      m_work[static_cast<size_t>(y) * m_nWidth + x] = static_cast<uint8_t>(std::clamp(n, 0, 255));
    }
}

}  // namespace wyl
