// The detail field: a byte map of where a picture holds coherent, prominent
// structure (edges and lines at several scales, lowered in texture and in
// very dark or light areas), which the curved strokes consult to keep detail.
#pragma once

#include <cstdint>
#include <vector>

#include "painting/stop_check.h"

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
// A stop request ends the call early with false (result untouched).
bool ComputeDetailField(const uint32_t* pixels, int width, int height,
                        const DetailFieldParams& params, DetailFieldResult& result,
                        const StopCheck& stop = {});
// Separable Gaussian of radius ceil(3 sigma) with edge-clamped taps, each
// output summed tap by tap from the left (top); nothing for sigma <= 0.05.
// A stop leaves the plane partly blurred (callers then drop it).
void GaussianBlurPlane(float* plane, int width, int height, float sigma, const StopCheck& stop = {});
void MaxFilterPlane(float* plane, int width, int height, int radius, const StopCheck& stop = {});
// The flow smoothing of the detail map D (W x H) with the sine and cosine of
// the structure direction per pixel: each output is the mean of D along the
// edge (walks of `steps` pixels following the tangent) less `penalty` times
// the excess of the mean across it, clamped to 0..1. Rows in parallel, eight
// pixels at a time where the AVX2 switch allows it (the same values).
void SmoothAlongFlow(const float* D, const float* sn, const float* cs, int width, int height, int steps,
                     float penalty, float* out, const StopCheck& stop = {});

}  // namespace wyl
