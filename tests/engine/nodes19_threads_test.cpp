// Nodes that run on all threads paint what one thread paints: the
// segmentation's edge order (the sort on all threads leaves equal weights
// exactly where the serial quicksort does) and the mean shift.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/nodes/graph_morpho.h"
#include "nodes19_test_util.h"
#include "platform/core/parallel.h"

namespace wyl::engine {
namespace {

TEST(SegmentationEdgeOrder, AllThreadsLeaveTheSerialOrder) {
  std::mt19937 rng(3);
  for (int distinct : {2, 50, 5000}) {
    std::vector<SegEdge> a(500000);
    for (size_t i = 0; i < a.size(); ++i)
      a[i] = {std::sqrt(static_cast<float>(rng() % distinct)), static_cast<uint32_t>(i), 0};
    std::vector<SegEdge> b = a;
    SortSegEdges(a.data(), static_cast<int64_t>(a.size()));
    SortSegEdgesSerial(b.data(), 0, static_cast<int64_t>(b.size()) - 1);
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i].a, b[i].a) << distinct << " at " << i;
    for (size_t i = 1; i < a.size(); ++i) ASSERT_LE(a[i - 1].w, a[i].w) << i;
  }
  // One thread takes the serial path itself.
  std::vector<SegEdge> c = {{2, 0, 0}, {1, 1, 0}, {2, 2, 0}, {1, 3, 0}, {2, 4, 0}}, d = c;
  SetParallelThreadLimit(1);
  SortSegEdges(c.data(), 5);
  SetParallelThreadLimit(0);
  SortSegEdgesSerial(d.data(), 0, 4);
  for (size_t i = 0; i < c.size(); ++i) EXPECT_EQ(c[i].a, d[i].a);
  SortSegEdges(nullptr, 0);
}

class ThreadedNodes : public nodes19::NodeMaker {};

TEST_F(ThreadedNodes, SegmentationOnAllThreadsPaintsWhatOneThreadPaints) {
  // Bands of noisy colour: many equal edge weights, and enough edges that the
  // list is split among the threads.
  CQuickBitmap in;
  uint32_t seed = 9;
  nodes19::Draw(in, 320, 240, [&](int x, int y) {
    seed = seed * 1664525u + 1013904223u;
    const uint8_t n = static_cast<uint8_t>(seed >> 30);
    return nodes19::Bgra{uint8_t((x / 40) * 30 + n), uint8_t((y / 30) * 25 + n), uint8_t(n * 3), 255};
  });
  CGraphNode* n = Make(88, 320, 240);
  SetParallelThreadLimit(1);
  CQuickBitmap serial;
  serial.CopyFrom(Run(n, in));
  SetParallelThreadLimit(0);
  EXPECT_TRUE(nodes19::SamePixels(Run(n, in), serial));
  EXPECT_FALSE(nodes19::SamePixels(serial, in));
}

TEST_F(ThreadedNodes, MeanShiftOnAllThreadsPaintsWhatOneThreadPaints) {
  CQuickBitmap in;
  uint32_t seed = 21;
  nodes19::Draw(in, 131, 97, [&](int x, int y) {
    seed = seed * 1664525u + 1013904223u;
    const uint8_t n = static_cast<uint8_t>(seed >> 27);
    return nodes19::Bgra{uint8_t((x / 20) * 35 + n), uint8_t((y / 15) * 30 + n), uint8_t(n * 3 + x), 255};
  });
  for (double radius : {20.0, 100.0}) {  // the disc reaches past the picture's edges
    CGraphNode* n = Make(98, 131, 97);
    n->SetParam(0, radius);
    SetParallelThreadLimit(1);
    CQuickBitmap serial;
    serial.CopyFrom(Run(n, in));
    SetParallelThreadLimit(0);
    EXPECT_TRUE(nodes19::SamePixels(Run(n, in), serial)) << radius;
    EXPECT_FALSE(nodes19::SamePixels(serial, in)) << radius;
  }
}

}  // namespace
}  // namespace wyl::engine
