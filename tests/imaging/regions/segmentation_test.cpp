// Graph-based segmentation: flat regions, the minimum-size and k rules,
// truncated means, the sort's partition order and its pending-range stack.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <set>
#include <vector>

#include "imaging/segmentation.h"

namespace wyl {
namespace {

std::vector<uint8_t> Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> v(static_cast<size_t>(w) * h * 3);
  for (size_t i = 0; i < v.size(); i += 3) {
    v[i] = r;
    v[i + 1] = g;
    v[i + 2] = b;
  }
  return v;
}

std::set<uint32_t> Colours(const std::vector<uint8_t>& v) {
  std::set<uint32_t> s;
  for (size_t i = 0; i < v.size(); i += 3) s.insert(v[i] << 16 | v[i + 1] << 8 | v[i + 2]);
  return s;
}

TEST(Segmentation, OneColourGivesOneRegion) {
  auto img = Solid(40, 30, 10, 200, 90);
  int regions = -1;
  CSegmentation().SegmentImage(img.data(), 40, 30, 1.2f, 180.0f, 30, &regions);
  EXPECT_EQ(regions, 1);
  EXPECT_EQ(Colours(img).size(), 1u);
  EXPECT_EQ(CSegmentation().Segment(img.data(), 40, 30, 3, 30, 1.0), 1);
}

TEST(Segmentation, KZeroMergesOnlyEqualNeighbours) {
  // Sigma 0 blurs nothing. Left half black, right half white, and a
  // checkerboard whose like squares touch along diagonals (the graph joins
  // each pixel to its lower-right and upper-right neighbour too).
  const int w = 8, h = 6;
  std::vector<uint8_t> halves(w * h * 3), checker(w * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) {
        halves[(y * w + x) * 3 + c] = x < w / 2 ? 0 : 255;
        checker[(y * w + x) * 3 + c] = (x + y) % 2 ? 0 : 255;
      }
  int regions = -1;
  CSegmentation().SegmentImage(halves.data(), w, h, 0.0f, 0.0f, 0, &regions);
  EXPECT_EQ(regions, 2);
  CSegmentation().SegmentImage(checker.data(), w, h, 0.0f, 0.0f, 0, &regions);
  EXPECT_EQ(regions, 2);
}

TEST(Segmentation, MinimumSizeRule) {
  std::mt19937 rng(4);
  std::vector<uint8_t> noise(20 * 20 * 3);
  for (auto& v : noise) v = static_cast<uint8_t>(rng() & 255);
  // Size 0: nothing merged by the small-region pass; k 0 on noise leaves
  // nearly every pixel alone.
  auto a = noise;
  int regions = -1;
  CSegmentation().SegmentImage(a.data(), 20, 20, 0.0f, 0.0f, 0, &regions);
  EXPECT_GT(regions, 300);
  // Above the pixel count: one region of the mean colour.
  auto b = noise;
  CSegmentation().SegmentImage(b.data(), 20, 20, 0.0f, 0.0f, 401, &regions);
  EXPECT_EQ(regions, 1);
  double mean0 = 0;
  for (size_t i = 0; i < noise.size(); i += 3) mean0 += noise[i];
  mean0 /= 400;
  EXPECT_EQ(Colours(b).size(), 1u);
  EXPECT_NEAR(b[0], static_cast<int>(mean0), 1);
}

TEST(Segmentation, MeansAreTruncated) {
  // Nine pixels of 128 and one of 119: mean 127.1, written as 127.
  std::vector<uint8_t> img = Solid(10, 1, 128, 128, 128);
  img[0] = img[1] = img[2] = 119;
  CSegmentation().SegmentImage(img.data(), 10, 1, 0.0f, 0.0f, 100, nullptr);
  for (uint8_t v : img) EXPECT_EQ(v, 127);
}

TEST(Segmentation, SinglePixelHasNoEdges) {
  std::vector<uint8_t> img = {1, 2, 3};
  int regions = -1;
  CSegmentation().SegmentImage(img.data(), 1, 1, 1.0f, 100.0f, 10, &regions);
  EXPECT_EQ(regions, 1);
  CSegmentation::SortEdges(0, nullptr);
}

TEST(Segmentation, RegionsCarryOneColourEach) {
  // The hue posterize's values on a structured picture.
  const int w = 120, h = 80;
  std::vector<uint8_t> img(w * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      img[(y * w + x) * 3] = static_cast<uint8_t>(x * 2);
      img[(y * w + x) * 3 + 1] = static_cast<uint8_t>((x / 30) * 60);
      img[(y * w + x) * 3 + 2] = static_cast<uint8_t>(y * 3);
    }
  int regions = 0;
  CSegmentation().SegmentImage(img.data(), w, h, 1.0f, 180.0f, 30, &regions);
  EXPECT_GE(regions, 1);
  EXPECT_LE(static_cast<int>(Colours(img).size()), regions);
}

std::vector<SegmentEdge> EdgesOf(const std::vector<float>& weights) {
  std::vector<SegmentEdge> e;
  for (size_t i = 0; i < weights.size(); ++i)
    e.push_back({weights[i], static_cast<int32_t>(i), static_cast<int32_t>(i + 1)});
  return e;
}

TEST(Segmentation, SortKeepsThePartitionOrder) {
  // Ties keep the order the partition leaves them in: equal weights come out
  // in a fixed, not a stable, order.
  auto e = EdgesOf({2, 1, 2, 1, 2});
  CSegmentation::SortEdges(5, e.data());
  std::vector<int> ids;
  for (auto& x : e) ids.push_back(x.a);
  EXPECT_EQ(ids, (std::vector<int>{3, 1, 4, 0, 2}));
  // The partition stops its left scan where it meets the right one, so an
  // edge between the two parts can stay where the scans left it.
  auto f = EdgesOf({9, 3, 8, 1, 0, 7});
  CSegmentation::SortEdges(6, f.data());
  std::vector<float> w;
  for (auto& x : f) w.push_back(x.weight);
  EXPECT_EQ(w, (std::vector<float>{0, 3, 7, 1, 8, 9}));
  // A random list: the stack form and the recursive form agree.
  std::mt19937 rng(12);
  std::vector<float> r(5000);
  for (auto& x : r) x = static_cast<float>(rng() % 50);
  auto a = EdgesOf(r), b = a;
  CSegmentation::SortEdges(5000, a.data());
  CSegmentation::SortEdgesRecursive(b.data(), 0, 4999);
  for (int i = 0; i < 5000; ++i) ASSERT_EQ(a[i].a, b[i].a);
}

// Weights on which every partition leaves a left part of three edges and
// goes on with the rest, so that left parts pile up on the stack: each step
// freezes the two first edges and the pivot at the next smallest values and
// treats every unfrozen edge as heavier than all frozen ones. Returns the
// number of ranges left waiting.
int DeepStackWeights(int n, std::vector<float>& out) {
  std::vector<int> id(n);
  std::iota(id.begin(), id.end(), 0);
  std::vector<int> value(n, -1);  // by edge id; -1 = not yet frozen (heavy)
  int next = 0, pending = 0;
  auto val = [&](int pos) { return value[id[pos]] < 0 ? INT32_MAX : value[id[pos]]; };
  int lo = 0, hi = n - 1;
  while (hi - lo >= 6) {
    const int p = lo + (hi - lo) / 2;
    for (int pos : {lo, lo + 1, p})
      if (value[id[pos]] < 0) value[id[pos]] = next++;
    const int pivot = val(p);
    int i = lo, j = hi;
    for (;;) {
      if (i < j) {
        while (i < j && pivot > val(i)) ++i;
        if (i < j)
          while (j > i && val(j) > pivot) --j;
      }
      if (i > j) break;
      std::swap(id[i], id[j]);
      ++i;
      --j;
    }
    if (lo < j) ++pending;
    lo = i;
  }
  for (int k = 0; k < n; ++k)
    if (value[k] < 0) value[k] = next++;
  out.assign(n, 0);
  for (int pos = 0; pos < n; ++pos) out[pos] = static_cast<float>(value[pos]);
  return pending;
}

TEST(Segmentation, SortDoesNotOverflowOnUnfavourableWeights) {
  std::vector<float> w;
  const int pending = DeepStackWeights(4000, w);
  ASSERT_GT(pending, 256) << "the fixture must need more than 256 waiting ranges";
  auto a = EdgesOf(w), b = a;
  CSegmentation::SortEdges(static_cast<int>(a.size()), a.data());
  CSegmentation::SortEdgesRecursive(b.data(), 0, static_cast<int>(b.size()) - 1);
  for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i].a, b[i].a);
}

TEST(Segmentation, ForestFindAndJoin) {
  CSegmentForest f(4);
  EXPECT_EQ(f.NumSets(), 4);
  f.Join(0, 1);  // equal ranks: 0 goes under 1
  EXPECT_EQ(f.Find(0), 1);
  EXPECT_EQ(f.Size(1), 2);
  f.Join(2, 1);  // rank(1) = 1 is not below rank(2) = 0: 2 goes under 1
  EXPECT_EQ(f.Find(2), 1);
  EXPECT_EQ(f.Size(1), 3);
  EXPECT_EQ(f.NumSets(), 2);
}


TEST(Segmentation, SortOnAllThreadsLeavesTheSerialOrder) {
  // Many equal weights (as colour distances of byte pixels have), on lists
  // long enough to be split among the threads.
  std::mt19937 rng(5);
  for (int distinct : {3, 40, 4000}) {
    std::vector<float> r(400000);
    for (auto& x : r) x = std::sqrt(static_cast<float>(rng() % distinct));
    auto a = EdgesOf(r), b = a;
    CSegmentation::SortEdges(static_cast<int>(a.size()), a.data());
    CSegmentation::SortEdgesRecursive(b.data(), 0, static_cast<int>(b.size()) - 1);
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i].a, b[i].a) << distinct << " at " << i;
  }
}

}  // namespace
}  // namespace wyl
