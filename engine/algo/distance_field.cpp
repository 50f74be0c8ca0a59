#include "engine/algo/distance_field.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "imaging/quick_bitmap.h"
#include "imaging/quick_bitmap8.h"

namespace wyl::engine {
namespace {

constexpr int kMaxSide = 65535;
constexpr int64_t kNoDistance = std::numeric_limits<int64_t>::max();

inline uint32_t Pack(int x, int y) { return (static_cast<uint32_t>(x) << 16) | static_cast<uint32_t>(y); }
// Squared distances in 64 bits: at 65535 pixels a side they pass 2^31.
inline int64_t Dist2(int x, int y, uint32_t s) {
  const int64_t dx = x - static_cast<int>(s >> 16), dy = y - static_cast<int>(s & 0xFFFF);
  return dx * dx + dy * dy;
}

}  // namespace

void CDistanceField::SetSource(const CQuickBitmap8* source, uint8_t threshold) {
  m_pSource = source;
  m_nThreshold = threshold;
  const bool ok = source && source->IsValid() && source->GetWidth() <= kMaxSide &&
                  source->GetHeight() <= kMaxSide;
  m_nWidth = ok ? source->GetWidth() : 0;
  m_nHeight = ok ? source->GetHeight() : 0;
  m_distances.assign(static_cast<size_t>(m_nWidth) * m_nHeight, 0.0f);
  m_seeds.assign(m_distances.size(), kNoSeed);
}

void CDistanceField::Compute(int side) {
  std::fill(m_distances.begin(), m_distances.end(), std::numeric_limits<float>::max());
  std::fill(m_seeds.begin(), m_seeds.end(), kNoSeed);
  m_nSeeds = 0;
  const int w = m_nWidth, h = m_nHeight;
  if (!m_pSource || w < 3 || h < 3 || m_pSource->GetWidth() != w || m_pSource->GetHeight() != h) return;
  const uint8_t* src = m_pSource->GetData();
  for (int y = 1; y < h - 1; ++y)
    for (int x = 1; x < w - 1; ++x) {
      const uint8_t v = src[Index(x, y)];
      if (side == 0 ? v < m_nThreshold : v >= m_nThreshold) {
        m_seeds[Index(x, y)] = Pack(x, y);
        m_distances[Index(x, y)] = 0.0f;
        ++m_nSeeds;
      }
    }
  if (m_nSeeds == 0) return;

  // Candidate neighbours replace the pixel's seed only when strictly nearer,
  // so ties keep the pixel's own candidate, then the first in the order given.
  auto visit = [&](int x, int y, const int (*nb)[2], int64_t& D) {
    uint32_t s = m_seeds[Index(x, y)];
    D = s == kNoSeed ? kNoDistance : Dist2(x, y, s);
    if (D == 0) return;
    for (int k = 0; k < 4; ++k) {
      const uint32_t n = m_seeds[Index(x + nb[k][0], y + nb[k][1])];
      if (n == kNoSeed) continue;
      const int64_t d = Dist2(x, y, n);
      if (d < D) {
        s = n;
        D = d;
      }
    }
    m_seeds[Index(x, y)] = s;
    m_distances[Index(x, y)] = static_cast<float>(D);
  };
  static const int kForward[4][2] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
  static const int kBackward[4][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}};
  int64_t D = 0;
  for (int y = 1; y < h - 1; ++y)
    for (int x = 1; x < w - 1; ++x) visit(x, y, kForward, D);
  int64_t maxD = 0;
  for (int y = h - 2; y >= 1; --y)
    for (int x = w - 2; x >= 1; --x) {
      visit(x, y, kBackward, D);
      if (D != kNoDistance) maxD = std::max(maxD, D);
    }
  m_fMaximum = static_cast<float>(std::sqrt(static_cast<double>(maxD)));
}

void CDistanceField::Render(CQuickBitmap* image, int mode) const {
  if (!image || !image->IsValid() || image->GetWidth() != m_nWidth || image->GetHeight() != m_nHeight)
    return;
  const int w = m_nWidth, h = m_nHeight;
  uint8_t* px = image->GetData();
  if (m_nSeeds == 0) {
    std::memset(px, 0, static_cast<size_t>(w) * h * 4);
    return;
  }
  const int base = mode == 0 ? 0 : 128;
  const float scale = mode == 0 ? 255.0f : 127.0f;
  const float M = m_fMaximum;
  for (int y = 1; y < h - 1; ++y)
    for (int x = 1; x < w - 1; ++x) {
      uint8_t* p = px + Index(x, y) * 4;
      int g = base;
      if (M != 0.0f) {
        const float d = std::sqrt(m_distances[Index(x, y)]);
        g = base + static_cast<int>((1.0f / M) * d * scale);
      }
      g = std::clamp(g, 0, 255);
      if (mode == 2) {
        const uint8_t v = g > 128 ? static_cast<uint8_t>(255 - g) : p[0];
        p[0] = p[1] = p[2] = v;
      } else {
        p[0] = p[1] = p[2] = static_cast<uint8_t>(g);
      }
    }
  for (int y = 1; y < h - 1; ++y) {
    std::memcpy(px + Index(0, y) * 4, px + Index(1, y) * 4, 3);
    std::memcpy(px + Index(w - 1, y) * 4, px + Index(w - 2, y) * 4, 3);
  }
  for (int x = 0; x < w; ++x) {
    std::memcpy(px + Index(x, 0) * 4, px + Index(x, 1) * 4, 3);
    std::memcpy(px + Index(x, h - 1) * 4, px + Index(x, h - 2) * 4, 3);
  }
}

}  // namespace wyl::engine
