// CRegionSplitter: a map of local uniformity from an 8-bit grey image. The
// image is cut into a quadtree (blocks whose grey range reaches 80 are split)
// and each leaf is painted with a value proportional to its width, so calm
// areas turn bright and busy ones dark. The map replaces the grey image.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace wyl {

struct QuadNode {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
  bool split = false;
  QuadNode* children[4] = {};  // top-left, top-right, bottom-right, bottom-left
};

// Construct, Run once, destroy. The buffer belongs to the caller; the nodes
// belong to the splitter.
class CRegionSplitter {
 public:
  CRegionSplitter(uint8_t* data, int width, int height);
  void Run();

  bool IsNonUniform(const QuadNode& n) const;
  const std::vector<std::unique_ptr<QuadNode>>& Nodes() const { return m_nodes; }

 private:
  void SplitNode(QuadNode& n);
  uint8_t* m_data;
  int m_width, m_height;
  std::unique_ptr<QuadNode> m_root;
  std::vector<std::unique_ptr<QuadNode>> m_nodes;  // creation order, root excluded
};

// The smart brush-size helper of the run: the splitter over a grey map in
// place (a width below 2 leaves the map as it is).
void QuadTreeSizeMap(uint8_t* grey, int width, int height);

}  // namespace wyl
