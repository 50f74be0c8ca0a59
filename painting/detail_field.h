// The detail field: a byte map of where a picture holds coherent, prominent
// structure (edges and lines at several scales, lowered in texture and in
// very dark or light areas), which the curved strokes consult to keep detail.
#pragma once

#include <cstdint>
#include <vector>

namespace wyl {

struct DetailFieldParams {
  float preSmoothing = 0.8f;
  int32_t scaleCount = 4;
  float baseScale = 1.2f;
  float scaleRatio = 2.0f;
  float integrationFactor = 2.0f;
  float scaleExponent = 0.5f;
  int32_t textureScales = 2;
  float edgeNormaliser = 12.0f;
  float textureNormaliser = 12.0f;
  int32_t pickIndex = 2;
  float prominenceWeight = 0.7f;
  float prominenceRatio = 1.6f;
  float prominenceFloor = 0.15f;
  float neighbourhoodSpread = 24.0f;
  float fineWeight = 0.0f;
  float fineFloor = 0.12f;
  float fineSpreadRatio = 8.0f;
  float fineContrast = 3.0f;
  float textureSuppression = 1.0f;
  int32_t flowSteps = 6;
  float flowPenalty = 0.35f;
  float midToneWeight = 0.35f;
  float dilation = 7.0f;
  float outputGamma = 0.85f;
};

struct DetailFieldResult {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> map;
};

// pixels: packed 0x00RRGGBB, row-major. False (result untouched) when the
// pixels are missing or a side is below 16.
bool ComputeDetailField(const uint32_t* pixels, int width, int height,
                        const DetailFieldParams& params, DetailFieldResult& result);
// Separable Gaussian with edge-clamped taps; nothing for sigma <= 0.05.
void GaussianBlurPlane(float* plane, int width, int height, float sigma);
void MaxFilterPlane(float* plane, int width, int height, int radius);

}  // namespace wyl
