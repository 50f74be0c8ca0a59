// Compositing and mixing nodes: Blend Layers (31 per-channel modes with
// opacity and both alphas), Merge Alpha (colour of A, alpha from B), the
// gradient cross-fade, the harmonic (pyramid) blend, picture in picture and
// the displacement map.
#pragma once

#include <string>

#include "engine/nodes/effect_node.h"

namespace wyl::engine {

class CGraphBlend : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  void Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) override;
  int Process2(CQuickBitmap* in1, CQuickBitmap* in2) override;
  int OnParamChanged(int index, int value) override;

  // The mode value f(a, b) of one channel (modes 0..26; the HSL modes 27..30
  // work on whole pixels, see BlendPixel).
  static int ModeValue(int mode, int a, int b);
  static void RgbToHsl(int r, int g, int b, float& h, float& l, float& s);
  static void HslToRgb(float h, float l, float s, int& r, int& g, int& b);
  static float HueToChannel(float p, float q, float t);
};

class CGraphAlphaMerge : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  void Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) override;
  int Process2(CQuickBitmap* in1, CQuickBitmap* in2) override;
  // The picture enters at a third of the height, the alpha source from below.
  Point GetInputPinPoint(int pin) const override;
  Point GetOutputPinPoint() const override;
};

class CGraphGradientBlend : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  void Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) override;
  int Process2(CQuickBitmap* in1, CQuickBitmap* in2) override;
  bool IconPending() const { return m_bIconPending; }

 private:
  bool m_bIconPending = true;
};

class CGraphPyramidBlend : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  void Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) override;
  int Process2(CQuickBitmap* in1, CQuickBitmap* in2) override;
  int OnParamChanged(int index, int value) override;
  void ResetParams() override;
  int SetRenderContext(int width, int height, int main_width, int main_height, double x0, double y0, double sx,
                       double sy, double zoom) override;
};

class CGraphPip : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  void Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) override;
  int Process2(CQuickBitmap* in1, CQuickBitmap* in2) override;
  // Darkens the s pixels right of and below the rectangle (columns l..r-1,
  // memory rows t..b-1, t the lowest).
  static void DrawShadow(CQuickBitmap& img, int l, int t, int r, int b, int s);
};

class CGraphDisplacement : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  void Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) override;
  int Process2(CQuickBitmap* in1, CQuickBitmap* in2) override;
};

}  // namespace wyl::engine
