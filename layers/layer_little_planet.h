// Little Planet: the image as a 360-degree panorama projected
// stereographically around its centre (planet or tunnel), after an optional
// blend of the panorama's left and right edges.
#pragma once

#include "layers/layer.h"

namespace wyl {

class CLayerLittlePlanet : public CLayer {
 public:
  CLayerLittlePlanet();
  int Process(CQuickBitmap& image, double scale) override;
  // Cubic convolution (a = -1) of one byte channel of a bottom-up BGRA image.
  static double SampleBicubic(const CQuickBitmap& s, double x, double y, int channel);
  int m_nSampling = 2;
};

}  // namespace wyl
