// Helpers of the compositing, light, generator, geometry and filter node
// tests: nodes made from their type ids with a full-size render context, and
// small pictures drawn by a function of the pixel position.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/graph_master.h"
#include "engine/nodes/effect_node.h"
#include "engine/nodes/node_types.h"

namespace wyl::engine::nodes19 {

using Bgra = std::array<uint8_t, 4>;

// A w x h picture whose pixel at column x, memory row y is f(x, y).
inline void Draw(CQuickBitmap& b, int w, int h, const std::function<Bgra(int, int)>& f) {
  b.Create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Bgra c = f(x, y);
      uint8_t* p = PixelAt(b, x, y);
      for (int i = 0; i < 4; ++i) p[i] = c[i];
    }
}

inline void Flat(CQuickBitmap& b, int w, int h, Bgra c) {
  Draw(b, w, h, [c](int, int) { return c; });
}

inline Bgra At(const CQuickBitmap& b, int x, int y) {
  const uint8_t* p = PixelAt(b, x, y);
  return {p[0], p[1], p[2], p[3]};
}

inline bool SamePixels(const CQuickBitmap& a, const CQuickBitmap& b) {
  if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return false;
  const size_t n = static_cast<size_t>(a.GetWidth()) * a.GetHeight() * 4;
  return std::equal(a.GetData(), a.GetData() + n, b.GetData());
}

// The largest difference of any byte of two same-size pictures.
inline int MaxDiff(const CQuickBitmap& a, const CQuickBitmap& b) {
  int d = 0;
  const size_t n = static_cast<size_t>(a.GetWidth()) * a.GetHeight() * 4;
  for (size_t i = 0; i < n; ++i) d = std::max(d, std::abs(a.GetData()[i] - b.GetData()[i]));
  return d;
}

class NodeMaker : public ::testing::Test {
 protected:
  void SetUp() override { RegisterNodeTypes(); }
  // A node of the type in a full-size context of w x h (zoom 1).
  CGraphNode* Make(int type, int w = 100, int h = 100, double zoom = 1) {
    nodes.emplace_back(g.CreateNode(type, true));
    nodes.back()->SetRenderContext(static_cast<int>(w / zoom), static_cast<int>(h / zoom), w, h, 0, 0, 1, 1, zoom);
    return nodes.back().get();
  }
  // Runs a one- or two-input node and gives its output.
  const CQuickBitmap& Run(CGraphNode* n, CQuickBitmap& a, CQuickBitmap* b = nullptr) {
    EXPECT_EQ(b ? n->Process2(&a, b) : n->Process(&a), 1) << n->m_sName;
    return n->GetOutputImage();
  }
  CGraphMaster g;
  std::vector<std::unique_ptr<CGraphNode>> nodes;
};

}  // namespace wyl::engine::nodes19
