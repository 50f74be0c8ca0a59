// Tinted noise pictures: a top-down 3-bytes-per-pixel RGB image of random
// values of one distribution, with a grain size and a base colour.
#pragma once

#include <cstdint>

namespace wyl::engine {

// Distribution codes.
enum NoiseCode { kNoisePerlin = 0, kNoiseGaussian = 2, kNoiseExponential = 3, kNoiseRayleigh = 4, kNoiseUniform = 5 };

// Fills w x h RGB pixels (row stride `row`) with noise: each channel an
// independent draw scaled by the colour's channel (COLORREF), grains of about
// size / 10 pixels (Perlin: features of `size` pixels). The same arguments
// give the same picture. False for a bad size, buffer or code.
bool GenerateColoredNoise(uint8_t* rgb, int w, int h, int row, uint32_t colour, int size, int code);

}  // namespace wyl::engine
