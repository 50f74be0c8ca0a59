// The disc build of the hand-held brush tip.
#include "painting/general_brush.h"

#include <algorithm>

#include "imaging/gaussian_rec_blur.h"

namespace wyl {

int32_t CGeneralBrush::GetInnerDiameter() const {
  return std::max(0, static_cast<int32_t>((1 - m_dSoftness / 50 * 0.5) * m_nDiameter));
}

uint8_t CGeneralBrush::GetMaskValue(int32_t col, int32_t row) const {
  if (m_mask.empty() || col < 0 || row < 0 || col >= m_nSize || row >= m_nSize) return 0;
  return m_mask[static_cast<size_t>(row) * m_nSize + col];
}

void CGeneralBrush::BuildDiscTip() {
  m_mask.clear();
  const double nd = m_dSoftness * 4 + m_nDiameter;
  // A side below 1 or beyond the limit (hostile slider or file values)
  // builds no mask.
  if (!(nd >= 1) || nd > kMaxSide) {
    m_nSize = 0;
    return;
  }
  const int32_t n = static_cast<int32_t>(nd);
  m_mask.assign(static_cast<size_t>(n) * n, 0);
  m_nSize = n;
  const int32_t c = std::max(1, (n - 1) / 2);
  const int32_t r = m_nDiameter / 2;
  int64_t t = 2 * ((static_cast<int64_t>(r) * r) / 2);
  if (r == 0 || t == 0) t = 1;
  const uint8_t v = static_cast<uint8_t>(static_cast<int>(std::max(0.1, m_nOpacity / 100.0) * 255) & 0xFF);
  const uint8_t level = m_nOpacity > 100 ? 255 : v;
  if (n == 1) {
    m_mask[0] = level;
    return;
  }
  for (int32_t j = 0; j < n; ++j)
    for (int32_t i = 0; i < n; ++i) {
      const int64_t d = static_cast<int64_t>(i - c) * (i - c) + static_cast<int64_t>(j - c) * (j - c);
      if (d < t) m_mask[static_cast<size_t>(j) * n + i] = level;
    }
  if (m_dSoftness == 0) return;
  std::vector<uint8_t> copy = m_mask;
  CGaussianRecBlur().BlurGray8(copy.data(), n, n, m_dSoftness);
  int32_t lo = n / 2, hi = n / 2;
  for (int32_t j = 0; j < n; ++j)
    for (int32_t i = 0; i < n; ++i) {
      const uint8_t b = copy[static_cast<size_t>(j) * n + i];
      m_mask[static_cast<size_t>(j) * n + i] = b;
      if (b) {
        lo = std::min(lo, std::min(i, j));
        hi = std::max(hi, std::max(i, j));
      }
    }
  const int32_t start = std::max(0, lo - 1), end = std::min(hi + 1, n);
  const int32_t m = end - start;
  if (m > 0 && m < n) {
    std::vector<uint8_t> trimmed(static_cast<size_t>(m) * m);
    for (int32_t j = 0; j < m; ++j)
      std::copy_n(copy.data() + static_cast<size_t>(start + j) * n + start, m, trimmed.data() + static_cast<size_t>(j) * m);
    m_mask.swap(trimmed);
    m_nSize = m;
  }
}

}  // namespace wyl
