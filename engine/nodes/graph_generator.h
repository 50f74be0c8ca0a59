// Pattern and noise generator nodes: the Generator's test signals, the two
// gradients, coloured and fractal noise, the two turbulence displacements,
// the Neural Pattern cellular filter and Pixel Disperse.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/algo/perlin_noise.h"
#include "engine/nodes/effect_node.h"
#include "engine/nodes/graph_captions.h"

namespace wyl::engine {

WYL_CAPTIONED_NODE(CGraphGenerator)

// Colour gradient over the picture (linear, radial, square or cone); a
// thumbnail of the result goes into the icon bitmap.
class CGraphGradient : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  void Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) override;

 protected:
  int Apply(const CQuickBitmap& in) override;
};

// Alpha ramp (linear, bi-linear or radial) placed in picture fractions.
class CGraphGradient2 : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  void Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) override;

 protected:
  int Apply(const CQuickBitmap& in) override;
};

// Coloured noise of a distribution, generated once per settings and size.
class CGraphNoise : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;

 protected:
  int Apply(const CQuickBitmap& in) override;

 private:
  std::vector<uint8_t> m_Buffer;  // top-down RGB
  int m_nBufW = 0, m_nBufH = 0;
  int m_nKeyCode = 0, m_nKeySize = 0, m_nKeyColour = 0;
};

class CGraphFractalNoise : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  void Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) override;
  int OnParamChanged(int index, int value) override;
  void ResetParams() override;

 protected:
  int Apply(const CQuickBitmap& in) override;

 private:
  CPerlinNoise m_Noise;
};

class CGraphTurbulence : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  int OnParamChanged(int index, int value) override;
  void ResetParams() override;

 protected:
  int Apply(const CQuickBitmap& in) override;

 private:
  CPerlinNoise m_Noise;
  double m_Dx[256] = {}, m_Dy[256] = {};
  double m_dTableT = -100, m_dTableA = -100;
};

class CGraphTurbulence2 : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;

 protected:
  int Apply(const CQuickBitmap& in) override;

 private:
  CPerlinNoise m_Noise;
};

// Neural Pattern: a thresholded field grown by rings of excitation and
// inhibition (the weights of the chosen pattern), on a torus.
class CGraphFur : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  void Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) override;
  int SetRenderContext(int, int, int, int, double, double, double, double, double) override { return 0; }

 protected:
  int Apply(const CQuickBitmap& in) override;
};

// Pixel Disperse: every pixel read from a random point within the radius.
class CGraphDiffuse : public CEffectNode {
 public:
  explicit CGraphDiffuse(const NodeTypeInfo& info) : CEffectNode(info) { m_dZoom = 0; }
  void Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) override;

 protected:
  int Apply(const CQuickBitmap& in) override;

 private:
  float m_Sx[256] = {}, m_Sy[256] = {};
  float m_fTableR = -100;
};

// Bilinear sample of bytes 0..2 at (x, y), the four neighbours clamped into
// the image; each channel truncated.
void SampleClamped(const CQuickBitmap& src, double x, double y, uint8_t* out);

// The thumbnail of a generator's output in its icon bitmap.
void StoreThumbnail(CQuickBitmap& icon, const CQuickBitmap& out);

}  // namespace wyl::engine
