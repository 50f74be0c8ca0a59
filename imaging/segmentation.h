// CSegmentation: graph-based segmentation (Felzenszwalb and Huttenlocher,
// 2004) of a 24-bit picture into regions of similar colour. The picture is
// blurred, segmented, and every pixel repainted with the mean colour of its
// region, so the buffer comes back as a flat-colour poster.
#pragma once

#include <cstdint>
#include <vector>

namespace wyl {

// One edge of the pixel graph: index = y * width + x.
struct SegmentEdge {
  float weight;
  int32_t a;
  int32_t b;
};

struct SegmentNode {
  int32_t rank;
  int32_t parent;
  int32_t size;
};

// Disjoint-set forest over the pixels; every node starts as its own region.
class CSegmentForest {
 public:
  explicit CSegmentForest(int count);
  // The root of x. Every node on the way is re-pointed to its grandparent
  // (path halving): roots, ranks and sizes stay what they are.
  int Find(int x);
  // Joins two roots by rank; the region count falls by one.
  void Join(int x, int y);
  int Size(int x) const { return m_nodes[x].size; }
  int NumSets() const { return m_nNumSets; }

 private:
  std::vector<SegmentNode> m_nodes;
  int m_nNumSets;
};

class CSegmentation {
 public:
  CSegmentation() = default;
  virtual ~CSegmentation() = default;

  // buffer: width x height pixels of three bytes, rows with no gap; blurred
  // and overwritten. k = kPercent / 100 * 600, minimum region size =
  // minSizePercent / 100 * 1000 pixels. Returns 1.
  int Segment(uint8_t* buffer, int width, int height, double minSizePercent, double kPercent,
              double sigma);
  void SegmentImage(uint8_t* buffer, int width, int height, float sigma, float k, int minSize,
                    int* numRegions);
  static void SegmentGraph(CSegmentForest& forest, int numNodes, int numEdges,
                           SegmentEdge* edges, float k);
  // Quicksort with the middle element as pivot; the order it leaves equal
  // weights in decides which of them merges first. Pending ranges are kept
  // on a stack that grows as needed; large lists are partitioned and their
  // parts sorted on all threads, which leaves the same order.
  static void SortEdges(int numEdges, SegmentEdge* edges);
  // The same partition, the left part sorted by recursion; leaves the same
  // order.
  static void SortEdgesRecursive(SegmentEdge* edges, int lo, int hi);
};

}  // namespace wyl
