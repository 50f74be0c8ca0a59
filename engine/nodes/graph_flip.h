// Geometry nodes: Flip and Rotate, Polar Coordinates, Little Planet and
// Mosaic.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/algo/perlin_noise.h"
#include "engine/nodes/effect_node.h"

namespace wyl::engine {

class CGraphFlip : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  void Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) override;

 protected:
  int Apply(const CQuickBitmap& in) override;
};

class CGraphPolar : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  void Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) override;
  // The source position of output pixel (x, y) for mode 0 (rectangular to
  // polar) or 1 (polar to rectangular).
  static void MapPoint(int mode, int x, int y, int width, int height, float& sx, float& sy);

 protected:
  int Apply(const CQuickBitmap& in) override;
};

// Little Planet: the picture as an equirectangular panorama seen in
// stereographic projection from a pole, edges blended first so that the
// seam closes.
class CGraphLittlePlanet : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;

  // Mirrors (mode 0) or overlaps (mode 1) the picture's side edges over a
  // strip of `blend` percent of a third of its width.
  static void BlendEdges(CQuickBitmap& img, double blend, int mode);

 protected:
  int Apply(const CQuickBitmap& in) override;
};

// Mosaic: cells of the nearest feature points (regular shapes or random),
// each filled with the colour under its point, with soft or solid edges.
class CGraphMosaic : public CEffectNode {
 public:
  explicit CGraphMosaic(const NodeTypeInfo& info);

  // The feature points nearest to a query: position (cell units), distance.
  struct Nearest {
    double x[3], y[3], dist[3];
  };

 protected:
  int Apply(const CQuickBitmap& in) override;

 private:
  double EvaluateCell(Nearest& n, double fx, double fy, int cx, int cy) const;
  void Evaluate(Nearest& n, double X, double Y) const;

  CPerlinNoise m_Noise;
  uint8_t m_Points[8192];
  // Settings of the current run.
  int m_nShape = 0;
  double m_dRandom = 0;
};

}  // namespace wyl::engine
