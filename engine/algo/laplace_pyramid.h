// Laplacian pyramid of a 32-bit image in signed 16-bit three-channel levels,
// which its owner may scale or mix before collapsing it back; and Gaussian
// pyramids of an 8-bit mask taken from the alpha bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/geometry.h"

namespace wyl::engine {

// After Build, levels 0 .. n - 2 hold signed differences and level n - 1 the
// coarsest Gaussian image; after Collapse, level 0 holds the reconstruction,
// which equals the input exactly because the same integer expand is
// subtracted and added back. Build and BuildMasks each empty both arrays, so
// one object holds either levels or masks.
//
// Level sizes: level k + 1 has ((w + 1) / 2, (h + 1) / 2) of level k; a level
// is added only while both new sides are at least 2.
class CLaplacePyramid {
 public:
  struct Level {
    int width = 0;
    int height = 0;
    std::vector<int16_t> data;  // width x height x 3 values, channels interleaved
  };

  CLaplacePyramid() = default;
  virtual ~CLaplacePyramid() = default;

  void FreeLevels() { m_levels.clear(); }
  void FreeMasks() { m_masks.clear(); }
  void Build(const uint8_t* bgra, int width, int height, int count);
  void BuildMasks(const uint8_t* bgra, int width, int height, int count);
  void Collapse();
  // Level 0 clamped to 0..255 into bytes 0, 1, 2 and 255 into byte 3, only
  // when level 0 has exactly this size.
  void GetImage(uint8_t* bgra, int width, int height) const;

  int GetWidth() const { return m_levels.empty() ? 0 : m_levels[0].width; }
  int GetHeight() const { return m_levels.empty() ? 0 : m_levels[0].height; }
  int GetLevelCount() const { return static_cast<int>(m_levels.size()); }
  int GetMaskCount() const { return static_cast<int>(m_masks.size()); }
  // Null (or (0, 0)) for an index outside the arrays, negative ones included.
  int16_t* GetLevelData(int index);
  Size GetLevelSize(int index) const;
  uint8_t* GetMaskData(int index);
  Size GetMaskSize(int index) const;
  int GetChannels() const { return m_nChannels; }

  // 5-tap binomial reduce of a three-channel level (edges clamp).
  static void Reduce(const Level& in, Level& out);
  // The same on bytes; 0 and nothing when a side of the input is below 2.
  static int ReduceMask(const uint8_t* in, int w, int h, uint8_t* out, int ow, int oh);
  // Expands one channel of coarse into fine and adds it (sign +1) or
  // subtracts it (sign -1), dividing by the weights actually used.
  static void Expand(const Level& coarse, Level& fine, int channel, int sign);

 private:
  struct Mask {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> data;
  };
  std::vector<Level> m_levels;
  std::vector<Mask> m_masks;
  const int m_nChannels = 3;
};

}  // namespace wyl::engine
