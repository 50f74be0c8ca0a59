// Scaling and margin nodes: Scale, Resize, Scale If and Margin.
#pragma once

#include "engine/nodes/effect_node.h"

namespace wyl::engine {

class CGraphRescale : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  int OnParamChanged(int index, int value) override;

 protected:
  int Apply(const CQuickBitmap& in) override;
};

class CGraphResize : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  int SetRenderContext(int width, int height, int main_width, int main_height, double x0, double y0, double sx,
                       double sy, double zoom) override;
  int OnParamChanged(int index, int value) override;
  void UpdateParams(int index) override;

 protected:
  int Apply(const CQuickBitmap& in) override;
};

class CGraphScaleIf : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  int OnParamChanged(int index, int value) override;

 protected:
  int Apply(const CQuickBitmap& in) override;

 private:
  int m_nLastW = 100, m_nLastH = 100;
};

class CGraphMargin : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  int Process2(CQuickBitmap* in1, CQuickBitmap* in2) override;
  void UpdateParams(int index) override;

 protected:
  int Apply(const CQuickBitmap& in) override;

 private:
  void Margins(int& left, int& right, int& top, int& bottom) const;
};

}  // namespace wyl::engine
