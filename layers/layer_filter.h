// Neighbourhood filter layers: Gaussian Blur, Noise-Reduction (edge
// preserving) and Dynamic Light (tiled contrast-limited equalisation of the
// luminance).
#pragma once

#include "layers/layer.h"

namespace wyl {

class CLayerBlur : public CLayer {
 public:
  CLayerBlur();
  int Process(CQuickBitmap& image, double scale) override;
};

class CLayerDenoise : public CLayer {
 public:
  CLayerDenoise();
  int Process(CQuickBitmap& image, double scale) override;
};

class CLayerDynaLight : public CLayer {
 public:
  CLayerDynaLight();
  int Process(CQuickBitmap& image, double scale) override;
};

}  // namespace wyl
