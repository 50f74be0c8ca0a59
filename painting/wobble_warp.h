// The wobbly-edge warp: every pixel is displaced by fractal gradient noise
// whose direction follows the local image structure (a structure tensor on a
// coarse grid), so that edges wobble along themselves instead of tearing.
#pragma once

#include <cstdint>

#include "painting/stop_check.h"

namespace wyl {

struct WobbleWarpParams {
  int32_t strength = 0;       // per mille of the longer side
  int32_t noiseScale = 450;   // per mille of the longer side
  int32_t octaves = 3;        // 1..5
  int32_t isotropy = 15;      // percent: 0 across edges, 50 all ways, 100 along
  int32_t coherenceWeight = 60;
  int32_t smoothing = 90;     // per mille of the grid width, 2..300
  int32_t gridSize = 512;     // cells on the longer side, 64..2048
  int32_t seed = 1290517;
};

// A permutation of 0..255 repeated once, then 256 gradient x and y components:
// 2560 bytes.
struct GradientNoiseTable {
  uint8_t perm[512];
  float gx[256];
  float gy[256];
};
static_assert(sizeof(GradientNoiseTable) == 2560);

// strength = clamp(knob, 0, 255) * 398 / 255 + 2.
void SetWobbleStrength(int knob, WobbleWarpParams& p);
void BuildGradientNoiseTable(GradientNoiseTable& t, uint32_t seed);
float GradientNoise(const GradientNoiseTable& t, float px, float py);
float FractalNoise(const GradientNoiseTable& t, float px, float py, int octaves);
// Two passes of a running-sum box mean (rows, then columns) in place.
void SmoothFloatPlane(float* plane, int width, int height, int radius);
// Warps bytes 0..2 of every pixel in place (bpp bytes a pixel, rows with no
// gap); channelOffset is where the three bytes start.
// A stop restores the picture as it was.
void ApplyWobbleWarp(uint8_t* picture, int width, int height, int bpp, int channelOffset,
                     const WobbleWarpParams& p, const StopCheck& stop = {});

}  // namespace wyl
