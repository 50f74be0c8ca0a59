// Texture File: a source layer showing an image file of the "Textures"
// folder, stretched over the frame or placed in the rectangle, with its
// alpha kept for the second pass over the layers clipped to it.
#pragma once

#include "layers/layer.h"

namespace wyl {

class CLayerTexture : public CLayer {
 public:
  CLayerTexture();
  int Process(CQuickBitmap& image, double scale) override;
  int ProcessWithImage(CQuickBitmap& source, CQuickBitmap& dest, double scale) override;
  int PrepareData() override { return 1; }
  bool LoadTexture(int W, int H);
 private:
  std::string m_strLoadedPath;
  int m_bLastInvert = 0, m_bLastStretch = 0, m_bLastRotate = 0;
};

}  // namespace wyl
