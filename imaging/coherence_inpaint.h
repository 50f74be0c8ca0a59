// Coherence-transport inpainting of a 24-bit picture: the pixels a byte mask
// marks are ordered by a fast-marching front from the region's edge and then
// filled in that order, each as a weighted mean of the known pixels within
// a radius whose weights favour pixels along the local image structure (the
// leading eigenvector of a structure tensor). Synchronous; all working memory
// is allocated by the call and freed before it returns.
#pragma once

#include <cstdint>

namespace wyl {

// `status`: the caller sets 0; 6 when a parameter is out of range (epsilon
// below 1, kappa or sigma negative, rho not positive), 7 when the working
// memory could not be allocated; in both cases the picture is untouched.
// `image`: height rows of width x 3 bytes, first row first. `mask`: one byte
// a pixel, non-zero marks a pixel to fill. The mask editor passes epsilon 20,
// kappa 100, sigma 0.01 and rho 10.
//
// The work is done on the part of the picture the marked pixels can reach
// (their bounding box grown by the fill radius and the tensor's reach), which
// gives the same result as the whole picture at a fraction of its memory.
void CoherenceInpaint(int& status, uint8_t* image, int width, int height, const uint8_t* mask, double epsilon,
                      double kappa, double sigma, double rho);

constexpr int kCoherenceInpaintBadParameter = 6;
constexpr int kCoherenceInpaintNoMemory = 7;

}  // namespace wyl
