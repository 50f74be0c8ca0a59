// Blur nodes: Gaussian, recursive, stack, mean, median, bilateral and
// threshold and motion blurs.
#pragma once

#include <vector>

#include "engine/nodes/effect_node.h"

namespace wyl::engine {


WYL_SIMPLE_NODE(CGraphGaussianBlur)
WYL_SIMPLE_NODE(CGraphStackBlur)
WYL_SIMPLE_NODE(CGraphMean)
WYL_SIMPLE_NODE(CGraphMedian)
WYL_SIMPLE_NODE(CGraphThresholdBlur)
WYL_SIMPLE_NODE(CGraphMotionBlur)

// The recursive blur uses its radius without the zoom and ignores the context.
class CGraphGausianRecBlur : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  int SetRenderContext(int, int, int, int, double, double, double, double, double) override { return 0; }

 protected:
  int Apply(const CQuickBitmap& in) override;
};

class CGraphFastBilateral : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;

 protected:
  int Apply(const CQuickBitmap& in) override;

 private:
  std::vector<double> m_Range;   // 511 used entries, index 255 + difference
  std::vector<double> m_Kernel;  // n x n spatial weights
  int m_nCachedD = -1;
  float m_fCachedSigma = -1;
  int m_nCachedType = -1;
};

}  // namespace wyl::engine
