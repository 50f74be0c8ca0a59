// Layers built around filters of the imaging layer: Sharpen, Micro
// Contrast, Paint Effect and Noise Generate.
#pragma once

#include "layers/layer.h"

namespace wyl {

class CLayerSharpen : public CLayer {
 public:
  CLayerSharpen();
  int Process(CQuickBitmap& image, double scale) override;
};

class CLayerMicroSharpen : public CLayer {
 public:
  CLayerMicroSharpen();
  int Process(CQuickBitmap& image, double scale) override;
  // The integer vivid-light blend of the filtered inverted byte f into o.
  static int VividLight(int o, int f);
};

class CLayerPaintery : public CLayer {
 public:
  CLayerPaintery();
  int Process(CQuickBitmap& image, double scale) override;
};

class CLayerNoise : public CLayer {
 public:
  CLayerNoise();
  int Process(CQuickBitmap& image, double scale) override;
  static int DistributionCode(int choice);
};

}  // namespace wyl
