// Tone adjustment layers: Brightness/Contrast, Levels, Curves, Invert and
// BW Filter, pixel by pixel through the pixel accessors.
#pragma once

#include "layers/layer.h"

namespace wyl {

class CLayerBrContrast : public CLayer {
 public:
  CLayerBrContrast();
  int Process(CQuickBitmap& image, double scale) override;
  int Reset(int row, int button) override;
  // The tone transfer for x in 0..1.
  static double Transfer(double x, double b, double c);
};

class CLayerLevels : public CLayer {
 public:
  CLayerLevels();
  int Process(CQuickBitmap& image, double scale) override;
  int Reset(int row, int button) override;
};

class CLayerCurves : public CLayer {
 public:
  CLayerCurves();
  int Process(CQuickBitmap& image, double scale) override;
};

class CLayerInvert : public CLayer {
 public:
  CLayerInvert();
  int Process(CQuickBitmap& image, double scale) override;
};

class CLayerBW : public CLayer {
 public:
  CLayerBW();
  int Process(CQuickBitmap& image, double scale) override;
  int Reset(int row, int button) override;
};

// Pad weights of the colour triangle (corners (0,255), (127,0), (255,255)),
// with the rule of the BW filter (normalised only when the sum exceeds 1) or
// of the light layers (always normalised, 0.3333 each for a zero sum).
void PadWeights(double x, double y, bool alwaysNormalise, double& wA, double& wB, double& wC);
// The three corner distances of a pad point, truncated.
void PadDistances(double x, double y, int& dA, int& dB, int& dC);

}  // namespace wyl
