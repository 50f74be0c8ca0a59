// CLaplacePyramid: a Burt-Adelson Laplacian pyramid of 16-bit CIntImage
// levels with the 1-4-6-4-1 kernel. Every level but the coarsest holds a
// Gaussian level minus the expansion of the next coarser one; integer
// arithmetic and the same EXPAND both ways make Collapse give back the input
// exactly. Optional byte masks, one per level. Level 0 is the finest.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "imaging/int_image.h"

namespace wyl {

class CLaplacePyramid {
 public:
  CLaplacePyramid() = default;
  virtual ~CLaplacePyramid() {
    FreeLevels();
    FreeMasks();
  }
  CLaplacePyramid(const CLaplacePyramid&) = delete;
  CLaplacePyramid& operator=(const CLaplacePyramid&) = delete;

  void FreeLevels() { m_levels.clear(); }
  void FreeMasks() { m_masks.clear(); }
  // 24-bit buffer; at most `levels` levels, each new one at least 2 x 2.
  void Build(const uint8_t* buf, int width, int height, int levels, int masks);
  void BuildMasks(const uint8_t* mask, int width, int height, int levels);
  void Collapse();   // three-channel pyramids only
  void Collapse4();  // four-channel pyramids only
  void CopyFrom(const CLaplacePyramid& src);
  void CopyFrom4(const CLaplacePyramid& src);
  void CopyMasksFrom(const CLaplacePyramid& src);
  void ClearLevels();
  void BuildGaussian(const uint8_t* buf, int width, int height, int levels);
  void BuildFromRGB32(const uint8_t* buf, int width, int height, int levels);
  void RebuildWithMasks(uint8_t* buf, int width, int height, int levels, const uint8_t* mask);
  void GetImage(uint8_t* buf, int width, int height) const;
  void GetImage32(uint8_t* buf, int width, int height) const;
  void GetTopImage(uint8_t* buf, int width, int height) const;

  int GetWidth() const { return m_levels.empty() ? 0 : m_levels[0]->GetWidth(); }
  int GetHeight() const { return m_levels.empty() ? 0 : m_levels[0]->GetHeight(); }
  int GetTopWidth() const { return m_levels.empty() ? 0 : m_levels.back()->GetWidth(); }
  int GetTopHeight() const { return m_levels.empty() ? 0 : m_levels.back()->GetHeight(); }
  int GetLevelCount() const { return static_cast<int>(m_levels.size()); }
  int GetChannels() const { return m_nChannels; }
  // Null (or 0 x 0) for an index outside the levels.
  int16_t* GetLevelData(int index);
  std::pair<int, int> GetLevelSize(int index) const;
  CIntImage* GetBaseLevel() { return m_levels.empty() ? nullptr : m_levels[0].get(); }
  uint8_t* GetMaskData(int index);
  uint8_t* GetMaskDataIfComplete(int index);

  // REDUCE of a three-values-a-pixel level (or, with stride 1, a mask plane)
  // into ((W+1)>>1) x ((H+1)>>1); 0 and nothing written when W or H < 2.
  static int Reduce(const int16_t* src, int W, int H, int16_t* dst, int dstWidth);
  static int ReduceMask(const uint8_t* src, int W, int H, uint8_t* dst, int dstWidth);
  // EXPAND of one channel of a coarse level onto the finer level; mode 0
  // subtracts, 1 adds, 2 stores (16-bit, wrapping).
  static void Expand(const int16_t* coarse, int Wc, int Hc, int16_t* fine, int Wf, int Hf,
                     int stride, int channel, int mode);
  static void StoreExpanded(int16_t* fine, int64_t index, int value, int mode);

 private:
  // Appends the levels after level 0, then (with differences) turns every
  // level but the coarsest into a difference.
  void BuildLevels(int levels, bool masks, bool differences);

  int m_nChannels = 3;
  std::vector<std::unique_ptr<CIntImage>> m_levels;
  std::vector<std::vector<uint8_t>> m_masks;
};

}  // namespace wyl
