// FFT nodes: convolution of a picture with a kernel picture in the
// frequency domain (tile by tile, with optional blooming of bright values),
// and the two kernel generators (a soft rotated ellipse and a regular
// polygon).
#pragma once

#include "engine/nodes/effect_node.h"

namespace wyl::engine {

class CGraphFFT : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  int Process2(CQuickBitmap* in1, CQuickBitmap* in2) override;
  int OnParamChanged(int index, int value) override;
  // The kernel enters from below.
  Point GetInputPinPoint(int pin) const override;
  Point GetOutputPinPoint() const override;

 private:
  int32_t m_nCrc1 = 0, m_nCrc2 = 0;
  double m_dRadius = 0, m_dIntensity = 0;
  int m_nThreshold = 0;
};

class CGraphEllipse : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  void Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) override;
  int Process(CQuickBitmap* in) override;

 private:
  double m_dAngle = 0, m_dLength = 0, m_dWidth = 0, m_dOpacity = 0;
  int m_nExponential = 0;
};

class CGraphHexagon : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  void Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) override;

 protected:
  int Apply(const CQuickBitmap& in) override;
};

}  // namespace wyl::engine
