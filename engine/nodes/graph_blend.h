// Compositing and mixing nodes: Blend Layers (31 per-channel modes with
// opacity and both alphas) and Merge Alpha (colour of A, alpha from B).
#pragma once

#include "engine/nodes/effect_node.h"

namespace wyl::engine {

class CGraphBlend : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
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
  int Process2(CQuickBitmap* in1, CQuickBitmap* in2) override;
};

}  // namespace wyl::engine
