// Sharpen nodes: unsharp mask, 3 x 3 sharpen, matrix (inverse diffusion)
// sharpen, shock sharpen, harmonics, high pass, polarize and the paintery
// (oil paint) effect.
#pragma once

#include "engine/nodes/effect_node.h"
#include "engine/nodes/graph_captions.h"

namespace wyl::engine {

WYL_SIMPLE_NODE(CGraphUnsharpMask)
WYL_SIMPLE_NODE(CGraphSharpenSimple)
WYL_SIMPLE_NODE(CGraphHighPass)

// Matrix Sharpen ignores the render context.
class CGraphSharpenInv : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  void Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) override;
  int SetRenderContext(int, int, int, int, double, double, double, double, double) override { return 0; }

 protected:
  int Apply(const CQuickBitmap& in) override;
};

WYL_SIMPLE_NODE(CGraphPolarize)
WYL_CAPTIONED_NODE(CGraphScribble)

// Shock Sharpen: a shock filter on the colour planes; with "Recalc only when
// necessary" an unchanged input keeps the previous output.
class CGraphShockSharp : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  void Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) override;
  int Process(CQuickBitmap* in) override;

 protected:
  int Apply(const CQuickBitmap& in) override;

 private:
  int32_t m_nCrc = 0;
};

// Harmonics: every Laplacian pyramid level scaled by its harmonic's factor.
class CGraphHarmonicSharp : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  void Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) override;
  int SetRenderContext(int width, int height, int main_width, int main_height, double x0, double y0, double sx,
                       double sy, double zoom) override;
  int OnParamChanged(int index, int value) override;
  void ResetParams() override;

  // Pyramid levels of the full picture a preview at `zoom` cannot show.
  static int LevelOffset(double zoom);

 protected:
  int Apply(const CQuickBitmap& in) override;
};

}  // namespace wyl::engine
