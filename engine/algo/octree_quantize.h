// The recursive octree colour reducer of the Reduce Colors node: an octree of
// the pixel colours built by recursive bisection of the image and merging,
// pruned of its lightest leaves round by round, then every pixel mapped to
// the nearest leaf colour (no dithering).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace wyl::engine {

// A node stands for the colours whose components agree above their `level`
// low bits; key holds the components shifted right by the level. A leaf has
// no children. Sums and weights are 64-bit so that large images neither wrap
// the colour sums nor the pruning weights (pixels x 4^level).
struct COctreeNode {
  COctreeNode* parent = nullptr;
  COctreeNode** slot = nullptr;  // the child slot of the parent that holds it
  COctreeNode* child[8] = {};
  unsigned nChildren = 0;
  int level = 0;
  uint16_t keyRG = 0;  // R key in the high byte, G key in the low byte
  uint8_t keyB = 0;
  uint64_t pixels = 0;
  uint64_t sumR = 0, sumG = 0, sumB = 0;
  int leafCount = 0;
  uint64_t weight = 0;  // 0 = not computed yet
};

// Hands out nodes from blocks of 64, 64, 128, 128, 256, ... nodes (at most 64
// blocks) and recycles freed ones; everything goes when the pool does.
class COctreeNodePool {
 public:
  COctreeNode* New();
  void Free(COctreeNode* n);

 private:
  std::vector<std::unique_ptr<COctreeNode[]>> m_blocks;
  size_t m_nUsedInLast = 0;
  size_t m_nLastSize = 0;
  COctreeNode* m_pFree = nullptr;
};

// pixels: rows of width x 4 bytes (B, G, R, A). Only B, G and R are written.
// Nothing happens when colours is below 1 or the image is empty.
void OctreeQuantize(uint8_t* pixels, int width, int height, int colours);

}  // namespace wyl::engine
