// Shape, text and screen nodes: Simple Shape is built here; Draw Text,
// Halftone and Screen Mask are declared with it.
#pragma once

#include "engine/nodes/effect_node.h"

namespace wyl::engine {

class CGraphPrimitive : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  void UpdateParams(int index) override;

 protected:
  int Apply(const CQuickBitmap& in) override;
};

// Draw Text: one line of FreeType text with an optional soft shadow. The
// rendered coverage is cached and re-rendered only when the font, size or
// text change; colours, opacity and placement are applied at every run.
class CGraphDrawText : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  void Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) override;

 protected:
  int Apply(const CQuickBitmap& in) override;

 private:
  // Coverage and shadow, rows top-down, m_nCoverW x m_nCoverH.
  std::vector<uint8_t> m_Coverage, m_Shadow;
  int m_nCoverW = 0, m_nCoverH = 0;
  bool m_bKeyBold = false, m_bKeyItalic = false;
  std::string m_sKeyFace, m_sKeyText;
  int m_nKeySize = 0;
  double m_dShadowBlur = -1;
};

WYL_SIMPLE_NODE(CGraphHalftone)

// Screen Mask: the picture thresholded against a tiled mask of any size.
class CGraphLinescreen : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  void Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) override;
  int Process2(CQuickBitmap* in1, CQuickBitmap* in2) override;
  int SetRenderContext(int, int, int, int, double, double, double, double, double) override { return 0; }
};

}  // namespace wyl::engine
