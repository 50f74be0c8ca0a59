// Placeholders of the imaging-layer filters the layer types call; they
// report "not available" until the imaging layer provides the operations.
#include "layers/layer_image_ops.h"

namespace wyl {

bool LayerBilateralFilter(const uint8_t*, int, int, int, int, uint8_t*, int, int, int, double, int) { return false; }
bool LayerOverlayRGB(uint8_t*, int, int, int, const uint8_t*, int) { return false; }
bool LayerOilPaintRGB(const uint8_t*, int, int, int, uint8_t*, int, int, int, int) { return false; }
bool LayerColoredNoise(uint8_t*, int, int, int, uint32_t, int, int) { return false; }

}  // namespace wyl
