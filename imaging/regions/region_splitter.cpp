// Breadth-first quadtree subdivision and the width-proportional leaf map.
#include "imaging/region_splitter.h"

#include <algorithm>
#include <deque>

namespace wyl {

CRegionSplitter::CRegionSplitter(uint8_t* data, int width, int height)
    : m_data(data), m_width(width), m_height(height) {}

bool CRegionSplitter::IsNonUniform(const QuadNode& n) const {
  const int t = std::max(n.top, 0), b = std::min(n.bottom, m_height);
  const int l = std::max(n.left, 0), r = std::min(n.right, m_width);
  if (t >= b || l >= r) return false;
  int lo = 255, hi = 0;
  for (int y = t; y < b; ++y) {
    const uint8_t* row = m_data + static_cast<int64_t>(y) * m_width;
    for (int x = l; x < r; ++x) {
      lo = std::min<int>(lo, row[x]);
      hi = std::max<int>(hi, row[x]);
    }
    if (hi - lo >= 80) return true;
  }
  return hi - lo >= 80;
}

void CRegionSplitter::SplitNode(QuadNode& n) {
  const int mx = static_cast<int>((n.left + n.right) * 0.5), my = static_cast<int>((n.top + n.bottom) * 0.5);
  const int rects[4][4] = {{n.left, n.top, mx, my},
                           {mx, n.top, n.right, my},
                           {mx, my, n.right, n.bottom},
                           {n.left, my, mx, n.bottom}};
  n.split = true;
  for (int i = 0; i < 4; ++i) {
    auto c = std::make_unique<QuadNode>();
    c->left = rects[i][0];
    c->top = rects[i][1];
    c->right = rects[i][2];
    c->bottom = rects[i][3];
    n.children[i] = c.get();
    m_nodes.push_back(std::move(c));
  }
}

void CRegionSplitter::Run() {
  if (!m_data || m_width <= 0 || m_height <= 0 || m_root) return;
  m_root = std::make_unique<QuadNode>();
  m_root->right = m_width;
  m_root->bottom = m_height;
  std::deque<QuadNode*> work{m_root.get()};
  while (!work.empty()) {
    QuadNode* n = work.front();
    work.pop_front();
    const int64_t dw = n->right - n->left, dh = n->bottom - n->top;
    if (dw * dw + dh * dh > 8 && IsNonUniform(*n)) {
      SplitNode(*n);
      for (QuadNode* c : n->children) work.push_back(c);
    }
  }
  if (m_nodes.empty()) return;  // the root was not split: the grey image stays
  const int half = m_width / 2;
  int maxV = 0;
  for (const auto& np : m_nodes) {
    const QuadNode& n = *np;
    if (n.split) continue;
    const int l = std::max(n.left, 0), r = std::min(n.right, m_width);
    const int t = std::max(n.top, 0), b = std::min(n.bottom, m_height);
    // A width of 1 has no half width: such a leaf counts as full width.
    double x = half > 0 ? static_cast<double>(r - l) / half : 1.0;
    x = std::clamp(x, 0.0, 1.0);
    const int v = static_cast<int>(255 * x);
    maxV = std::max(maxV, v);
    for (int y = t; y < b; ++y)
      if (l < r) std::fill(m_data + static_cast<int64_t>(y) * m_width + l, m_data + static_cast<int64_t>(y) * m_width + r,
                           static_cast<uint8_t>(v));
  }
  if (maxV > 0) {
    const double k = 255.0 / maxV;
    const int64_t n = static_cast<int64_t>(m_width) * m_height;
    for (int64_t i = 0; i < n; ++i) m_data[i] = static_cast<uint8_t>(std::min(255, static_cast<int>(k * m_data[i])));
  }
}

void QuadTreeSizeMap(uint8_t* grey, int width, int height) {
  if (width < 2) return;
  CRegionSplitter s(grey, width, height);
  s.Run();
}

}  // namespace wyl
