// Graph-based segmentation: Deriche pre-blur, four edges a pixel, edges taken
// in rising weight, merges by the internal-difference rule, small regions
// merged away, region means painted back.
#include "imaging/segmentation.h"

#include <cmath>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "imaging/gaussian_rec_blur.h"
#include "imaging/range_sort.h"

namespace wyl {

CSegmentForest::CSegmentForest(int count) : m_nodes(count > 0 ? count : 0), m_nNumSets(count) {
  for (int i = 0; i < count; ++i) m_nodes[i] = {0, i, 1};
}

int CSegmentForest::Find(int x) {
  while (m_nodes[x].parent != x) {
    m_nodes[x].parent = m_nodes[m_nodes[x].parent].parent;
    x = m_nodes[x].parent;
  }
  return x;
}

void CSegmentForest::Join(int x, int y) {
  if (m_nodes[y].rank < m_nodes[x].rank) {
    m_nodes[y].parent = x;
    m_nodes[x].size += m_nodes[y].size;
  } else {
    m_nodes[x].parent = y;
    m_nodes[y].size += m_nodes[x].size;
    if (m_nodes[x].rank == m_nodes[y].rank) m_nodes[y].rank++;
  }
  m_nNumSets--;
}

namespace {

// One partition step over [lo, hi]; returns the two parts through j and i.
void Partition(SegmentEdge* e, int lo, int hi, int& iOut, int& jOut) {
  const float pivot = e[lo + (hi - lo) / 2].weight;
  int i = lo, j = hi;
  for (;;) {
    if (i < j) {
      while (i < j && pivot > e[i].weight) ++i;
      if (i < j)
        while (j > i && e[j].weight > pivot) --j;
    }
    if (i > j) break;
    if (i != j) std::swap(e[i], e[j]);
    ++i;
    --j;
  }
  iOut = i;
  jOut = j;
}

// Sorts [lo, hi] by partition steps; ranges are disjoint, so the order in
// which they are taken does not change the result, and a growing stack
// cannot overflow on unfavourable weights.
void SortEdgeRange(SegmentEdge* edges, int lo, int hi) {
  std::vector<std::pair<int, int>> stack;
  stack.reserve(256);
  stack.emplace_back(lo, hi);
  while (!stack.empty()) {
    auto [l, h] = stack.back();
    stack.pop_back();
    if (h - l == 0) continue;
    int i, j;
    Partition(edges, l, h, i, j);
    if (l < j) stack.emplace_back(l, j);
    if (i < h) stack.emplace_back(i, h);
  }
}

}  // namespace

void CSegmentation::SortEdges(int numEdges, SegmentEdge* edges) {
  if (!edges || numEdges < 2) return;  // a single pixel has no edges
  SortInParallel(
      0, numEdges - 1,
      [edges](int64_t lo, int64_t hi, int64_t& i, int64_t& j) {
        int ii, jj;
        Partition(edges, int(lo), int(hi), ii, jj);
        i = ii;
        j = jj;
      },
      [edges](int64_t lo, int64_t hi) { SortEdgeRange(edges, int(lo), int(hi)); });
}

void CSegmentation::SortEdgesRecursive(SegmentEdge* edges, int lo, int hi) {
  // The smaller part goes to the recursive call, so the depth stays below
  // log2 of the count; the parts are disjoint, so the order is the same.
  while (lo < hi) {
    int i, j;
    Partition(edges, lo, hi, i, j);
    if (j - lo < hi - i) {
      if (lo < j) SortEdgesRecursive(edges, lo, j);
      lo = i;
    } else {
      if (i < hi) SortEdgesRecursive(edges, i, hi);
      hi = j;
    }
  }
}

void CSegmentation::SegmentGraph(CSegmentForest& forest, int numNodes, int numEdges,
                                 SegmentEdge* edges, float k) {
  SortEdges(numEdges, edges);
  std::vector<float> threshold(numNodes > 0 ? numNodes : 0, k);
  for (int e = 0; e < numEdges; ++e) {
    const SegmentEdge& ed = edges[e];
    int a = forest.Find(ed.a);
    int b = forest.Find(ed.b);
    if (a != b && ed.weight <= threshold[a] && ed.weight <= threshold[b]) {
      forest.Join(a, b);
      int r = forest.Find(a);
      threshold[r] = ed.weight + k / static_cast<float>(forest.Size(r));
    }
  }
}

void CSegmentation::SegmentImage(uint8_t* buffer, int width, int height, float sigma, float k,
                                 int minSize, int* numRegions) {
  if (numRegions) *numRegions = 0;
  if (!buffer || width < 1 || height < 1) return;
  const int64_t n64 = static_cast<int64_t>(width) * height;
  // Indices are 32-bit: four edges a pixel must stay countable.
  if (n64 * 4 > INT32_MAX) throw std::bad_alloc();
  const int n = static_cast<int>(n64);

  CGaussianRecBlur::BlurDeriche(buffer, width, height, sigma, sigma, 3);

  std::vector<float> p0(n), p1(n), p2(n);
  for (int i = 0; i < n; ++i) {
    p0[i] = buffer[3 * static_cast<int64_t>(i)];
    p1[i] = buffer[3 * static_cast<int64_t>(i) + 1];
    p2[i] = buffer[3 * static_cast<int64_t>(i) + 2];
  }
  auto diff = [&](int a, int b) {
    float d0 = p0[a] - p0[b], d1 = p1[a] - p1[b], d2 = p2[a] - p2[b];
    float sq = d0 * d0 + d1 * d1 + d2 * d2;
    return static_cast<float>(std::sqrt(static_cast<double>(sq)));
  };
  std::vector<SegmentEdge> edges;
  edges.reserve(static_cast<size_t>(n) * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int i = y * width + x;
      if (x < width - 1) edges.push_back({diff(i, i + 1), i, i + 1});
      if (y < height - 1) edges.push_back({diff(i, i + width), i, i + width});
      if (x < width - 1 && y < height - 1)
        edges.push_back({diff(i, i + width + 1), i, i + width + 1});
      if (x < width - 1 && y > 0) edges.push_back({diff(i, i - width + 1), i, i - width + 1});
    }
  std::vector<float>().swap(p0);
  std::vector<float>().swap(p1);
  std::vector<float>().swap(p2);

  const int numEdges = static_cast<int>(edges.size());
  CSegmentForest forest(n);
  SegmentGraph(forest, n, numEdges, edges.data(), k);

  for (int e = 0; e < numEdges; ++e) {
    int a = forest.Find(edges[e].a);
    int b = forest.Find(edges[e].b);
    if (a != b && (forest.Size(a) < minSize || forest.Size(b) < minSize)) forest.Join(a, b);
  }
  if (numRegions) *numRegions = forest.NumSets();

  std::vector<int> label(n);
  std::vector<float> sums(static_cast<size_t>(n) * 3, 0.0f);
  std::vector<int> count(n, 0);
  for (int i = 0; i < n; ++i) {
    int l = forest.Find(i);
    label[i] = l;
    sums[3 * static_cast<size_t>(l)] += buffer[3 * static_cast<int64_t>(i)];
    sums[3 * static_cast<size_t>(l) + 1] += buffer[3 * static_cast<int64_t>(i) + 1];
    sums[3 * static_cast<size_t>(l) + 2] += buffer[3 * static_cast<int64_t>(i) + 2];
    count[l]++;
  }
  for (int l = 0; l < n; ++l)
    if (count[l] > 0)
      for (int c = 0; c < 3; ++c) sums[3 * static_cast<size_t>(l) + c] /= count[l];
  for (int i = 0; i < n; ++i)
    for (int c = 0; c < 3; ++c)
      buffer[3 * static_cast<int64_t>(i) + c] =
          static_cast<uint8_t>(static_cast<int>(sums[3 * static_cast<size_t>(label[i]) + c]));
}

int CSegmentation::Segment(uint8_t* buffer, int width, int height, double minSizePercent,
                           double kPercent, double sigma) {
  // The settings come from files (a Pellix palette): numbers beyond any
  // sensible setting, or not numbers at all, are held to what the types carry.
  const auto bounded = [](double v, double low, double high) { return v >= high ? high : (v > low ? v : low); };
  const float k = static_cast<float>(bounded(kPercent / 100.0 * 600.0, -1e30, 1e30));
  const int minSize = static_cast<int>(bounded(minSizePercent / 100.0 * 1000.0, 0.0, 1e9));
  SegmentImage(buffer, width, height, static_cast<float>(bounded(sigma, -1e6, 1e6)), k, minSize, nullptr);
  return 1;
}

}  // namespace wyl
