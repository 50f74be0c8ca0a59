// Euclidean distance of every pixel of an 8-bit image to its nearest seed (a
// pixel on one side of a threshold), by two raster passes of nearest-seed
// propagation, rendered as grey levels into a 32-bit image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace wyl {
class CQuickBitmap;
class CQuickBitmap8;
}  // namespace wyl

namespace wyl::engine {

// Only the inner pixels (columns 1 .. width - 2, rows 1 .. height - 2) take
// part in seeding and propagation; Render fills the border ring from its
// inner neighbours. Seeds are packed as column << 16 | row, so sources wider
// or higher than 65535 pixels are refused (treated as having no seed).
class CDistanceField {
 public:
  CDistanceField() = default;
  ~CDistanceField() = default;

  // Stores the image (not owned), its size and the threshold, and
  // reallocates both arrays.
  void SetSource(const CQuickBitmap8* source, uint8_t threshold);
  // side 0: seeds are values below the threshold; side 1: at or above it.
  void Compute(int side);
  // mode 0: 0 at the seeds up to 255 at the farthest pixel; modes 1 and 2:
  // the two halves of a signed field about 128. Nothing when the image's size
  // differs from the source's; after a Compute without seeds the image is
  // cleared to 0.
  void Render(CQuickBitmap* image, int mode) const;

  float GetMaximum() const { return m_fMaximum; }
  int GetSeedCount() const { return m_nSeeds; }
  // Squared distance and packed seed of a pixel (for tests and nodes).
  float GetSquaredDistance(int x, int y) const { return m_distances[Index(x, y)]; }
  uint32_t GetSeed(int x, int y) const { return m_seeds[Index(x, y)]; }

  static constexpr uint32_t kNoSeed = 0xFFFFFFFF;

 private:
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * m_nWidth + x; }

  uint8_t m_nThreshold = 128;
  const CQuickBitmap8* m_pSource = nullptr;
  float m_fMaximum = 0.0f;
  int m_nSeeds = 0;
  int m_nWidth = 0;
  int m_nHeight = 0;
  std::vector<float> m_distances;
  std::vector<uint32_t> m_seeds;
};

}  // namespace wyl::engine
