// Small filters and helpers of the flow-ink engine: running-sum box mean,
// square maximum and minimum, Sobel magnitude, the integer hash behind its
// random choices, the sky mask lookup and the colour-ink arithmetic. Maps are
// row-major float arrays; nothing here keeps state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "painting/flow_ink_params.h"

namespace wyl {

// Separable box mean in place; the window shrinks at the borders. The
// scratch buffer is grown to max(width, height). r < 1 changes nothing.
void BoxBlurFloat(float* map, int width, int height, int r, std::vector<float>& scratch);
// Separable square maximum (never below 0) in place; r <= 0 changes nothing.
void MaxFilterFloat(float* map, int width, int height, int r, std::vector<float>& scratch);
// Separable square minimum in place; r <= 0 changes nothing.
void MinFilterFloat(float* map, int width, int height, int r, std::vector<float>& scratch);
// Sobel magnitude of the interior; borders are 0.
void GradientMagnitude(const float* in, int width, int height, std::vector<float>& out);
// The map read between its four nearest cells at (x, y), clamped to the map.
float Bilinear(const std::vector<float>& m, int w, int h, float x, float y);
// The mean of the three colour bytes of each of n words, as a grey map.
std::vector<float> MeanChannelGrey(const uint32_t* words, size_t n);

inline float ClampFloat(float v, float a, float b) { return v < a ? a : (v > b ? b : v); }
inline int ClampInt(int v, int a, int b) { return v < a ? a : (v > b ? b : v); }
// v + 0.5 truncated toward zero.
inline int RoundInk(float v) { return static_cast<int>(v + 0.5f); }

float HashToUnit(uint32_t x);
float SkyMaskAt(const FlowInkParams& p, float u, float v);
void ColorInkFactors(float a, float b, float c, float boost, float f[3]);
void ApplyColorInkFactors(int ch[3], const float f[3], float amount);
void ApplyColorInk(int ch[3], const float color[3], float amount, float boost);

}  // namespace wyl
