// Internal source layers: the painting run's own images in the stack.
// CLayerInternalSimple shows the painted image or the outline, whose buffer
// the stack builds before each render; CLayerInternalTexture loads its
// buffer itself from a named temporary image.
#pragma once

#include "layers/layer.h"

namespace wyl {

class CLayerInternalSimple : public CLayer {
 public:
  explicit CLayerInternalSimple(int typeId = 0);
  int Process(CQuickBitmap& image, double scale) override;
};

class CLayerInternalTexture : public CLayer {
 public:
  explicit CLayerInternalTexture(int typeId = 1);
  int Process(CQuickBitmap& image, double scale) override;
  void LoadBuffer(const std::string& name, int width, int height);
};

// Shared by both: the working buffer (bottom-up BGRA) into the image, whole
// or placed by the rectangle.
void DrawInternalBuffer(CLayer& layer, CQuickBitmap& image);

}  // namespace wyl
