// Tint, Vibrance and the Solid Color source layer.
#pragma once

#include "layers/layer.h"

namespace wyl {

class CLayerTint : public CLayer {
 public:
  CLayerTint();
  int Process(CQuickBitmap& image, double scale) override;
};

class CLayerVibrance : public CLayer {
 public:
  CLayerVibrance();
  int Process(CQuickBitmap& image, double scale) override;
};

class CLayerSolidColor : public CLayer {
 public:
  CLayerSolidColor();
  int Process(CQuickBitmap& image, double scale) override;
  int PrepareData() override;
};

}  // namespace wyl
