// Vignette, Mysterious Light, Polarizer and Orton layers: elliptical light
// masks with tone tables, and pad weights on the colour triangle.
#pragma once

#include <vector>

#include "layers/layer.h"

namespace wyl {

// The tone table T for a darkening amount k and a black point L, and its
// interpolated lookup.
void BuildToneTable(double k, int L, int T[256]);
double LookupTone(const int T[256], double v);

class CLayerVignette : public CLayer {
 public:
  CLayerVignette();
  int Process(CQuickBitmap& image, double scale) override;
  int PrepareData() override;
 private:
  int m_bLastOpaque = 0;
};

class CLayerMysterious : public CLayer {
 public:
  CLayerMysterious();
  int Process(CQuickBitmap& image, double scale) override;
};

class CLayerPolarizer : public CLayer {
 public:
  CLayerPolarizer();
  int Process(CQuickBitmap& image, double scale) override;
};

class CLayerOrton : public CLayer {
 public:
  CLayerOrton();
  int Process(CQuickBitmap& image, double scale) override;
  int Reset(int row, int button) override;
};

}  // namespace wyl
