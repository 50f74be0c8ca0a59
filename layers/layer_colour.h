// Colour adjustment layers: Hue/Saturation/Lightness, Color Equalizer, Hue
// Shift and Match Colors.
#pragma once

#include "layers/layer.h"

namespace wyl {

class CLayerHueSat : public CLayer {
 public:
  CLayerHueSat();
  int Process(CQuickBitmap& image, double scale) override;
  int Reset(int row, int button) override;
};

// HLS on a 0..360 scale, RGB 0..255.
void RGBToHLS360(double R, double G, double B, double& H, double& L, double& S);
void HLS360ToRGB(double H, double L, double S, double& R, double& G, double& B);

class CLayerCurvesEQ : public CLayer {
 public:
  CLayerCurvesEQ();
  int Process(CQuickBitmap& image, double scale) override;
};

class CLayerCurvesHue : public CLayer {
 public:
  CLayerCurvesHue();
  int Process(CQuickBitmap& image, double scale) override;
};

class CLayerColorMatch : public CLayer {
 public:
  CLayerColorMatch();
  int Process(CQuickBitmap& image, double scale) override;
  int PrepareData() override;
  bool IsReferenceLoaded() const { return m_bLoaded; }
  double m_Ref[3][256];  // red, green, blue cumulative distributions
 private:
  bool m_bLoaded = false;
  std::string m_strLoadedName;
};

}  // namespace wyl
