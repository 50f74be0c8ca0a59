// Denoise and smoothing nodes: noise reduction, shock smoothing, shock
// smudge and mean shift.
#pragma once

#include "engine/core/graph_parameter.h"
#include "engine/nodes/effect_node.h"
#include "engine/nodes/graph_captions.h"

namespace wyl::engine {

WYL_CAPTIONED_NODE(CGraphDespeckle)
WYL_CAPTIONED_NODE(CGraphSmudge)
WYL_SIMPLE_NODE(CGraphMeanShift)

// Shock Smoothing: anisotropic diffusion along the structure tensors; with
// "Recalc only when necessary" a run with the same input pixels and
// parameter values keeps the previous output.
class CGraphSmooth : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  void Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) override;
  int Process(CQuickBitmap* in) override;
  int OnParamChanged(int index, int value) override;
  void ResetParams() override;

 protected:
  int Apply(const CQuickBitmap& in) override;

 private:
  CGraphParameter m_Checked;
  int32_t m_nCrc = 0;
};

}  // namespace wyl::engine
