// Helpers of the colour, tone, math, input and output node tests: nodes made
// from their type ids and small images of given pixels.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/graph_node.h"
#include "engine/core/node_type.h"
#include "engine/nodes/node_types.h"
#include "imaging/quick_bitmap.h"
#include "platform/core/profile.h"
#include "tests/support/test_data.h"

namespace wyl::engine::nodes20 {

inline std::unique_ptr<CGraphNode> MakeNode(int type_id) {
  static bool once = [] {
    // The Run External App node reads its recent programs from the profile.
    const std::filesystem::path root = test::ScratchDir("nodes20_profile");
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    std::filesystem::create_directories(root, ec);
    Profile::SetProfileRootForTests(root);
    RegisterNodeTypes();
    return true;
  }();
  (void)once;
  const NodeTypeInfo* info = CNodeTypeTable::Find(type_id);
  if (!info || !info->create) return nullptr;
  std::unique_ptr<CGraphNode> n(info->create(*info));
  n->SetTypeId(type_id);
  n->Initialize();
  return n;
}

using Bgra = std::array<uint8_t, 4>;

// A width x height image (memory row 0 at the bottom) filled from a list of
// pixels, repeated.
inline void MakeImage(CQuickBitmap& img, int w, int h, const std::vector<Bgra>& pixels) {
  img.Create(w, h);
  uint8_t* d = img.GetData();
  for (int i = 0; i < w * h; ++i)
    for (int c = 0; c < 4; ++c) d[i * 4 + c] = pixels[static_cast<size_t>(i) % pixels.size()][c];
}

inline Bgra PixelOf(const CQuickBitmap& img, int i) {
  const uint8_t* p = img.GetData() + static_cast<size_t>(i) * 4;
  return {p[0], p[1], p[2], p[3]};
}

// Runs a one-input node on one pixel (b, g, r, a) and gives the result.
inline Bgra RunOnPixel(CGraphNode& n, Bgra px) {
  CQuickBitmap in;
  MakeImage(in, 1, 1, {px});
  EXPECT_EQ(n.Process(&in), 1) << n.m_sName << " " << n.GetStatusText();
  return PixelOf(n.GetOutputImage(), 0);
}

inline Bgra RGBA(int r, int g, int b, int a = 255) {
  return {static_cast<uint8_t>(b), static_cast<uint8_t>(g), static_cast<uint8_t>(r), static_cast<uint8_t>(a)};
}

}  // namespace wyl::engine::nodes20
