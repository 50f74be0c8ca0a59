#include "engine/algo/general_brush.h"

#include <algorithm>
#include <cmath>

#include "engine/algo/gaussian_rec_blur.h"
#include "imaging/2pass_scale.h"

namespace wyl::engine {

uint8_t* ScaleBytesBilinear(const uint8_t* src, int srcWidth, int srcHeight, uint8_t* dst, int dstWidth,
                            int dstHeight) {
  if (!src || !dst || srcWidth <= 0 || srcHeight <= 0 || dstWidth <= 0 || dstHeight <= 0) return nullptr;
  wyl::C2PassScale<wyl::CBilinearFilter, wyl::CDataBYTE, wyl::CEngineScaleArithmetic> scale;
  return scale.Scale(src, static_cast<unsigned>(srcWidth), static_cast<unsigned>(srcHeight), dst,
                     static_cast<unsigned>(dstWidth), static_cast<unsigned>(dstHeight));
}

void CGeneralBrush::Build() {
  if (m_bImage)
    BuildFromImage();
  else
    BuildRound();
}

void CGeneralBrush::BuildRound() {
  const float R = static_cast<float>(m_nDiameter);
  const int r = std::max(static_cast<int>(R), 0);
  m_nSize = 2 * r + 1;
  m_mask.assign(static_cast<size_t>(m_nSize) * m_nSize, 0);
  const float soft = static_cast<float>(m_dSoftness * 0.01) * R;
  const float inner = R - soft;
  const double opacity = m_nOpacity * 0.01;
  for (int j = -r; j <= r; ++j)
    for (int i = -r; i <= r; ++i) {
      const float d = std::sqrt(static_cast<float>(j * j + i * i));
      float C;
      if (d < inner)
        C = 0.0f;
      else if (d >= R || inner == R)
        C = 1.0f;
      else {
        const float t = (d - inner) / (R - inner);
        C = (3.0f - 2.0f * t) * t * t;
      }
      const double v = std::trunc(static_cast<double>((1.0f - C) * 255.0f) * opacity);
      m_mask[static_cast<size_t>(j + r) * m_nSize + (i + r)] =
          static_cast<uint8_t>(!(v > 0.0) ? 0.0 : (v > 255.0 ? 255.0 : v));
    }
}

void CGeneralBrush::BuildFromImage() {
  if (!m_image.IsValid() || m_nDiameter <= 0) {
    BuildRound();
    return;
  }
  m_nSize = m_nDiameter;
  m_mask.assign(static_cast<size_t>(m_nSize) * m_nSize, 0);
  ScaleBytesBilinear(m_image.GetData(), m_image.GetWidth(), m_image.GetHeight(), m_mask.data(), m_nSize,
                     m_nSize);
  CGaussianRecBlur().BlurGray8(m_mask.data(), m_nSize, m_nSize, m_dSoftness * 0.25);
  const auto [mn, mx] = std::minmax_element(m_mask.begin(), m_mask.end());
  const int m = *mn, M = *mx;
  if (M > 0 && m < 255 && M - m >= 1)
    for (uint8_t& v : m_mask) v = static_cast<uint8_t>((v - m) * 255 / (M - m));
}

}  // namespace wyl::engine
